/*
 * Splits SQL text into tokens and converts names and string literals between their quoted and
 * plain forms. NextToken sets a Scanner at the caller's position; Read skips blanks and comments,
 * Next picks a reader by the class of the first byte, and Make cuts the text and looks up its
 * roles. The position is the only state carried from one token to the next, so a scan can stop and
 * go on at will. An unclosed literal, quoted name or block comment ends the scan with
 * SqlDialectError.
 */
#include "platform/rowgate/SqlTokenizer.h"

#include "platform/rowgate/SqlDialect.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rowgate {

namespace {

// Each byte's class: the scanner switches on it once per token.
enum CharClass : uint8_t {
    kOther,   // a sign of one character
    kLetter,  // letters, _, $ and the bytes of non-ASCII characters
    kDigit,
    kSpace,
    kQuote,       // '
    kQuotedName,  // " and `
    kBracket,     // [
    kAt,          // @
    kHash,        // #
    kMinus,       // - or the start of -- comment
    kSlash,       // / or the start of /* comment
    kDot,         // . or the start of .5
    kLetterN,     // N, n: a word or the N of N'...'
    kPairStart,   // the first character of a two-character sign
};

constexpr std::array<CharClass, 256> MakeClasses()
{
    // Bytes that no line below claims stay kOther. Later assignments win, so the order matters:
    // "N" is first a kLetter and must become kLetterN after the loop, and the single-character
    // classes replace kPairStart where both apply.
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c) {
        if (IsWordStart(char(c)))
            classes[c] = kLetter;
        else if (IsDigit(char(c)))
            classes[c] = kDigit;
        else if (IsBlank(char(c)))
            classes[c] = kSpace;
    }
    for (std::string_view sign : kTwoCharacterSigns)
        classes[static_cast<unsigned char>(sign[0])] = kPairStart;
    classes[static_cast<unsigned char>(kStringQuote)] = kQuote;
    classes['"'] = kQuotedName;
    classes['`'] = kQuotedName;
    classes['['] = kBracket;
    classes['@'] = kAt;
    classes['#'] = kHash;
    classes[static_cast<unsigned char>(kLineComment[0])] = kMinus;
    classes[static_cast<unsigned char>(kBlockCommentOpen[0])] = kSlash;
    classes['.'] = kDot;
    classes['N'] = kLetterN;
    classes['n'] = kLetterN;
    return classes;
}

constexpr std::array<CharClass, 256> kClasses = MakeClasses();

CharClass ClassOf(char c)
{
    // The cast keeps bytes from 0x80 up, negative where char is signed, from indexing before the
    // table.
    return kClasses[static_cast<unsigned char>(c)];
}

class Scanner {
public:
    Scanner(std::string_view sql, size_t pos) : sql_(sql), pos_(pos) {}

    bool Read(SqlToken& token)
    {
        // The end of the previous token, when called through NextToken; a token that starts later
        // had blanks or a comment before it. In "a  b" the second read begins at 1 and finds b at
        // 3. Blanks that open the text count too.
        const size_t before = pos_;
        SkipBlanksAndComments();
        if (pos_ >= sql_.size())
            return false;
        token = Next();
        token.spaceBefore = pos_ > 0 && token.offset > before;
        return true;
    }

    size_t Position() const { return pos_; }

private:
    // Lets the readers look ahead without checking the length: past the end they get '\0', which
    // is no digit, quote or comment mark.
    char At(size_t i) const { return i < sql_.size() ? sql_[i] : '\0'; }

    void SkipBlanksAndComments()
    {
        while (pos_ < sql_.size()) {
            const CharClass cls = ClassOf(sql_[pos_]);
            if (cls == kSpace) {
                ++pos_;
            } else if (cls == kMinus && At(pos_ + 1) == kLineComment[1]) {
                // Stops on the line break, which the outer loop then skips as a blank; a comment
                // on the last line may end with the text.
                while (pos_ < sql_.size() && sql_[pos_] != '\n')
                    ++pos_;
            } else if (cls == kSlash && At(pos_ + 1) == kBlockCommentOpen[1]) {
                SkipBlockComment();
            } else {
                return;
            }
        }
    }

    // Block comments nest in the business dialect.
    void SkipBlockComment()
    {
        int depth = 0;
        do {
            if (pos_ >= sql_.size())
                throw SqlDialectError("Missing end comment mark '*/'.");
            if (sql_[pos_] == kBlockCommentOpen[0] && At(pos_ + 1) == kBlockCommentOpen[1]) {
                ++depth;
                pos_ += 2;
            } else if (sql_[pos_] == kBlockCommentClose[0] && At(pos_ + 1) == kBlockCommentClose[1]) {
                --depth;
                pos_ += 2;
            } else {
                ++pos_;
            }
        } while (depth > 0);
    }

    // Expects pos_ just past the token. Only words and symbols get roles, so [select] is never
    // taken for the keyword; spaceBefore is left to Read.
    SqlToken Make(TokenKind kind, size_t start)
    {
        SqlToken token;
        token.kind = kind;
        token.text = sql_.substr(start, pos_ - start);
        token.offset = start;
        token.end = pos_;
        if (kind == TokenKind::Word)
            token.roles = KeywordRoles(token.text);
        else if (kind == TokenKind::Symbol)
            token.roles = SymbolRoles(token.text);
        return token;
    }

    // Reads up to the closing character; a doubled closing character stands for itself.
    void ReadQuoted(char close, const char* what)
    {
        // Starts on the opening character. In 'it''s' the quote after "it" has another behind it,
        // so both are stepped over and the literal ends at the last quote.
        const size_t start = pos_;
        ++pos_;
        for (;;) {
            if (pos_ >= sql_.size())
                throw SqlDialectError(std::string("Unclosed ") + what +
                                      " near: " + std::string(sql_.substr(start, 60)));
            if (sql_[pos_] == close) {
                if (At(pos_ + 1) != close) {
                    ++pos_;
                    return;
                }
                ++pos_;
            }
            ++pos_;
        }
    }

    SqlToken Next()
    {
        const size_t start = pos_;
        switch (ClassOf(sql_[pos_])) {
        case kLetterN:
            // The quote must follow directly: N'x' is a string, while "Name" and the N of "N 'x'"
            // are words.
            if (At(pos_ + 1) != kStringQuote)
                return ReadWord(start);
            ++pos_;
            return ReadString(start);
        case kQuote: return ReadString(start);
        case kBracket: ReadQuoted(']', "bracket"); return Make(TokenKind::QuotedName, start);
        case kQuotedName: ReadQuoted(sql_[pos_], "quoted name"); return Make(TokenKind::QuotedName, start);
        case kDigit: return ReadNumber(start);
        case kDot:
            if (ClassOf(At(pos_ + 1)) == kDigit)
                return ReadNumber(start);
            break;
        case kAt:
        case kHash: {
            // The mark may recur, so "@@name" and "##name" are one token each; the first character
            // alone decides the kind.
            const char mark = sql_[pos_++];
            while (pos_ < sql_.size() && (IsNameByte(sql_[pos_]) || sql_[pos_] == mark))
                ++pos_;
            return Make(mark == '@' ? TokenKind::Variable : TokenKind::TempName, start);
        }
        case kLetter: return ReadWord(start);
        default: break;
        }
        // A minus or slash that gets here opens no comment, since Read has skipped those; a dot
        // here has no digit after it.
        return ReadSign(start);
    }

    SqlToken ReadWord(size_t start)
    {
        while (pos_ < sql_.size() && IsNameByte(sql_[pos_]))
            ++pos_;
        return Make(TokenKind::Word, start);
    }

    // The token's text holds the quotes; its range also holds an N before them.
    SqlToken ReadString(size_t start)
    {
        // For N'ab' the text is 'ab' while offset points at the N. Code that needs the opening
        // quote takes end minus the text's length, as WithoutLiterals does.
        const size_t quote = pos_;
        ReadQuoted(kStringQuote, "quotation mark");
        SqlToken token = Make(TokenKind::String, quote);
        token.offset = start;
        return token;
    }

    SqlToken ReadNumber(size_t start)
    {
        auto digits = [&] {
            while (ClassOf(At(pos_)) == kDigit)
                ++pos_;
        };
        // Reads nothing for ".5", which starts at its dot; "1." is a number too.
        digits();
        if (At(pos_) == '.') {
            ++pos_;
            digits();
        }
        // An "e" belongs to the number only when digits follow, with or without a sign: "1e-5" is
        // one token, but "1else" is the number 1 and a word. The step of 2 passes the "e" and the
        // sign or first digit.
        if ((At(pos_) == 'e' || At(pos_) == 'E') &&
            (ClassOf(At(pos_ + 1)) == kDigit ||
             ((At(pos_ + 1) == '+' || At(pos_ + 1) == '-') && ClassOf(At(pos_ + 2)) == kDigit))) {
            pos_ += 2;
            digits();
        }
        return Make(TokenKind::Number, start);
    }

    SqlToken ReadSign(size_t start)
    {
        // Pairs are tried before single characters, and for whatever class led here, so a pair
        // whose first character has a class of its own is still found.
        for (std::string_view sign : kTwoCharacterSigns) {
            if (sql_[pos_] == sign[0] && At(pos_ + 1) == sign[1]) {
                pos_ += 2;
                return Make(TokenKind::Symbol, start);
            }
        }
        ++pos_;
        return Make(TokenKind::Symbol, start);
    }

    std::string_view sql_;
    size_t pos_ = 0;
};

// The bytes of UTF-8 beyond ASCII have no case of their own.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool SqlToken::IsWord(std::string_view keyword) const
{
    // A quoted name never matches, even when it spells the keyword.
    return kind == TokenKind::Word && EqualsNoCase(text, keyword);
}

SqlToken MakeToken(TokenKind kind, std::string_view text, bool spaceBefore)
{
    // Offset and end stay 0, as the token has no place in a scanned text; the caller keeps the
    // viewed text alive.
    SqlToken token;
    token.kind = kind;
    token.text = text;
    token.spaceBefore = spaceBefore;
    token.roles = kind == TokenKind::Word ? KeywordRoles(text) : kind == TokenKind::Symbol ? SymbolRoles(text) : 0;
    return token;
}

bool NextToken(std::string_view sql, size_t& position, SqlToken& token)
{
    Scanner scanner(sql, position);
    const bool found = scanner.Read(token);
    // Not reached when Read throws, so the caller's position then still stands at the end of the
    // last good token.
    position = scanner.Position();
    return found;
}

std::vector<SqlToken> ScanTokens(std::string_view sql)
{
    std::vector<SqlToken> tokens;
    size_t position = 0;
    for (SqlToken token; NextToken(sql, position, token);)
        tokens.push_back(token);
    return tokens;
}

std::string UnquotedName(const SqlToken& token)
{
    if (token.kind != TokenKind::QuotedName)
        return std::string(token.text);
    const char close = token.text.front() == '[' ? ']' : token.text.front();
    std::string name;
    // Leaves out the first and last characters and skips the second of a doubled closing mark:
    // [a]]b] gives a]b.
    for (size_t i = 1; i + 1 < token.text.size(); ++i) {
        name += token.text[i];
        if (token.text[i] == close)
            ++i;
    }
    return name;
}

std::string StringValue(std::string_view literal)
{
    std::string value;
    // Too short to hold both quotes: the value is empty.
    if (literal.size() < 2)
        return value;
    std::string_view rest = literal.substr(1, literal.size() - 2);
    value.reserve(rest.size());
    // Each round copies up to and including the first quote of a pair and drops the second: it''s
    // yields it' and then s. The min keeps the cut within the text when a lone quote ends it.
    for (size_t quote; (quote = rest.find(kStringQuote)) != std::string_view::npos;) {
        value.append(rest.substr(0, quote + 1));
        rest.remove_prefix(std::min(quote + 2, rest.size()));
    }
    value.append(rest);
    return value;
}

std::string QuoteString(std::string_view value)
{
    std::string quoted(1, kStringQuote);
    for (char c : value) {
        // The mirror of StringValue: it's becomes 'it''s'.
        quoted += c;
        if (c == kStringQuote)
            quoted += kStringQuote;
    }
    quoted += kStringQuote;
    return quoted;
}

std::string QuoteIdentifier(std::string_view name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string WithoutLiterals(std::string_view sql)
{
    std::string shown;
    size_t copied = 0;
    try {
        size_t position = 0;
        for (SqlToken token; NextToken(sql, position, token);) {
            if (token.kind != TokenKind::String)
                continue;
            // Counted back from the end so that an N prefix stays in view: N'abc' is shown as
            // N'...'.
            const size_t quote = token.end - token.text.size();
            shown.append(sql, copied, quote - copied);
            shown += "'...'";
            copied = token.end;
        }
    } catch (const SqlDialectError&) {
        // Cuts at the first quote after the last finished literal, even if that quote stands in a
        // comment or a name, so more may be hidden than the literal. With no quote left, quote is
        // npos and append copies the whole rest.
        const size_t quote = sql.find(kStringQuote, copied);
        shown.append(sql, copied, quote - copied);
        return shown + "...";
    }
    shown.append(sql, copied);
    return shown;
}

}  // namespace rowgate
