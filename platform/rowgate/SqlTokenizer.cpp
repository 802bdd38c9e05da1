#include "platform/rowgate/SqlTokenizer.h"

#include "platform/rowgate/SqlDialect.h"

#include <cctype>

namespace rowgate {

namespace {

bool IsNameByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

class Scanner {
public:
    Scanner(std::string_view sql, size_t pos) : sql_(sql), pos_(pos) {}

    bool Read(SqlTokenView& token)
    {
        bool space = false;
        while (pos_ < sql_.size() && SkipBlankOrComment())
            space = true;
        if (pos_ >= sql_.size())
            return false;
        token = Next();
        token.spaceBefore = space;
        return true;
    }

    size_t Position() const { return pos_; }

private:
    char At(size_t i) const { return i < sql_.size() ? sql_[i] : '\0'; }

    bool SkipBlankOrComment()
    {
        char c = sql_[pos_];
        if (IsBlank(c)) {
            ++pos_;
            return true;
        }
        if (c == '-' && At(pos_ + 1) == '-') {
            while (pos_ < sql_.size() && sql_[pos_] != '\n')
                ++pos_;
            return true;
        }
        if (c == '/' && At(pos_ + 1) == '*') {
            SkipBlockComment();
            return true;
        }
        return false;
    }

    // Block comments nest in the business dialect.
    void SkipBlockComment()
    {
        int depth = 0;
        do {
            if (pos_ >= sql_.size())
                throw SqlDialectError("Missing end comment mark '*/'.");
            if (sql_[pos_] == '/' && At(pos_ + 1) == '*') {
                ++depth;
                pos_ += 2;
            } else if (sql_[pos_] == '*' && At(pos_ + 1) == '/') {
                --depth;
                pos_ += 2;
            } else {
                ++pos_;
            }
        } while (depth > 0);
    }

    SqlTokenView Make(TokenKind kind, size_t start)
    {
        return SqlTokenView{kind, sql_.substr(start, pos_ - start), false, start, pos_};
    }

    // Reads up to the closing character; a doubled closing character stands for itself.
    void ReadQuoted(char close, const char* what)
    {
        ++pos_;
        for (;;) {
            if (pos_ >= sql_.size())
                throw SqlDialectError(std::string("Unclosed ") + what + " near: " +
                                      std::string(sql_.substr(0, 60)));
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

    SqlTokenView Next()
    {
        const size_t start = pos_;
        const unsigned char c = static_cast<unsigned char>(sql_[pos_]);
        if ((c == 'N' || c == 'n') && At(pos_ + 1) == '\'') {
            ++pos_;
            ReadQuoted('\'', "quotation mark");
            SqlTokenView token = Make(TokenKind::String, start + 1);
            token.offset = start;
            return token;
        }
        if (c == '\'') {
            ReadQuoted('\'', "quotation mark");
            return Make(TokenKind::String, start);
        }
        if (c == '[') {
            ReadQuoted(']', "bracket");
            return Make(TokenKind::QuotedName, start);
        }
        if (c == '"' || c == '`') {
            ReadQuoted(static_cast<char>(c), "quoted name");
            return Make(TokenKind::QuotedName, start);
        }
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(At(pos_ + 1)))))
            return ReadNumber(start);
        if (c == '@' || c == '#') {
            ++pos_;
            while (pos_ < sql_.size() && (IsNameByte(sql_[pos_]) || sql_[pos_] == c))
                ++pos_;
            return Make(c == '@' ? TokenKind::Variable : TokenKind::TempName, start);
        }
        if (IsNameByte(c)) {
            while (pos_ < sql_.size() && IsNameByte(sql_[pos_]))
                ++pos_;
            return Make(TokenKind::Word, start);
        }
        return ReadSymbol(start);
    }

    SqlTokenView ReadNumber(size_t start)
    {
        auto digits = [&] {
            while (std::isdigit(static_cast<unsigned char>(At(pos_))))
                ++pos_;
        };
        digits();
        if (At(pos_) == '.') {
            ++pos_;
            digits();
        }
        if ((At(pos_) == 'e' || At(pos_) == 'E') &&
            (std::isdigit(static_cast<unsigned char>(At(pos_ + 1))) ||
             ((At(pos_ + 1) == '+' || At(pos_ + 1) == '-') &&
              std::isdigit(static_cast<unsigned char>(At(pos_ + 2)))))) {
            pos_ += 2;
            digits();
        }
        return Make(TokenKind::Number, start);
    }

    SqlTokenView ReadSymbol(size_t start)
    {
        static const char* const pairs[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||", "==", "::"};
        for (const char* pair : pairs) {
            if (sql_[pos_] == pair[0] && At(pos_ + 1) == pair[1]) {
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

} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool SqlToken::IsWord(std::string_view keyword) const
{
    return kind == TokenKind::Word && EqualsNoCase(text, keyword);
}

bool SqlTokenView::IsWord(std::string_view keyword) const
{
    return kind == TokenKind::Word && EqualsNoCase(text, keyword);
}

bool NextToken(std::string_view sql, size_t& position, SqlTokenView& token)
{
    Scanner scanner(sql, position);
    const bool found = scanner.Read(token);
    position = scanner.Position();
    return found;
}

std::vector<SqlTokenView> ScanTokens(std::string_view sql)
{
    std::vector<SqlTokenView> tokens;
    size_t position = 0;
    for (SqlTokenView token; NextToken(sql, position, token);)
        tokens.push_back(token);
    return tokens;
}

std::vector<SqlToken> Tokenize(std::string_view sql)
{
    std::vector<SqlToken> tokens;
    for (const SqlTokenView& view : ScanTokens(sql))
        tokens.push_back({view.kind, std::string(view.text), view.spaceBefore, view.offset, view.end});
    return tokens;
}

std::string UnquotedName(const SqlToken& token)
{
    if (token.kind != TokenKind::QuotedName)
        return token.text;
    const char close = token.text.front() == '[' ? ']' : token.text.front();
    std::string name;
    for (size_t i = 1; i + 1 < token.text.size(); ++i) {
        name += token.text[i];
        if (token.text[i] == close)
            ++i;
    }
    return name;
}

std::string StringValue(const SqlToken& token)
{
    std::string value;
    for (size_t i = 1; i + 1 < token.text.size(); ++i) {
        value += token.text[i];
        if (token.text[i] == '\'')
            ++i;
    }
    return value;
}

std::string QuoteString(std::string_view value)
{
    std::string quoted = "'";
    for (char c : value) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    quoted += '\'';
    return quoted;
}

std::string WithoutLiterals(std::string_view sql)
{
    std::string shown;
    size_t copied = 0;
    try {
        size_t position = 0;
        for (SqlTokenView token; NextToken(sql, position, token);) {
            if (token.kind != TokenKind::String)
                continue;
            const size_t quote = token.end - token.text.size();
            shown.append(sql, copied, quote - copied);
            shown += "'...'";
            copied = token.end;
        }
    } catch (const SqlDialectError&) {
        const size_t quote = sql.find('\'', copied);
        shown.append(sql, copied, quote - copied);
        return shown + "...";
    }
    shown.append(sql, copied);
    return shown;
}

} // namespace rowgate
