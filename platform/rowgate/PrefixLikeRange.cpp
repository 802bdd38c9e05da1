#include "platform/rowgate/PrefixLikeRange.h"

#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

namespace rowgate {

namespace {

using Tokens = std::vector<SqlToken>;

bool IsAnyWord(const Tokens& tokens, size_t i, std::initializer_list<std::string_view> words)
{
    return i < tokens.size() &&
           std::any_of(words.begin(), words.end(), [&](std::string_view word) { return tokens[i].IsWord(word); });
}

bool IsName(const Tokens& tokens, size_t i)
{
    return i < tokens.size() && (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::QuotedName);
}

// Statements that run, perhaps explained; a view or trigger keeps the text
// it was given.
bool IsDataStatement(const Tokens& tokens)
{
    size_t first = 0;
    if (IsAnyWord(tokens, 0, {"EXPLAIN"}))
        first = IsAnyWord(tokens, 1, {"QUERY"}) ? 3 : 1;
    return first < tokens.size() && (tokens[first].Is("(") || tokens[first].Has(kStartsRowStatement));
}

// Whether the lexer read a block comment between the tokens: it nests them,
// the engine does not, so the two may read the rest of the text apart.
bool HoldsBlockComment(std::string_view sql, const Tokens& tokens)
{
    size_t gap = 0;
    for (const SqlToken& token : tokens) {
        if (sql.substr(gap, token.offset - gap).find(kBlockCommentOpen) != std::string_view::npos)
            return true;
        gap = token.end;
    }
    return sql.substr(gap).find(kBlockCommentOpen) != std::string_view::npos;
}

// The ANDs that close a BETWEEN: "x BETWEEN a AND c LIKE p" tests
// (x BETWEEN a AND c) LIKE p.
std::vector<bool> BetweenAnds(const Tokens& tokens)
{
    std::vector<bool> closes(tokens.size(), false);
    std::vector<int> open{0};  // BETWEENs waiting for their AND, per parenthesis level
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].Is("(")) {
            open.push_back(0);
        } else if (tokens[i].Is(")") && open.size() > 1) {
            open.pop_back();
        } else if (tokens[i].IsWord("BETWEEN")) {
            ++open.back();
        } else if (tokens[i].IsWord("AND") && open.back() > 0) {
            --open.back();
            closes[i] = true;
        }
    }
    return closes;
}

// The end of the column name a LIKE's left side holds, before a COLLATE the
// translator may have added (it does not change the value LIKE reads).
size_t ColumnEnd(const Tokens& tokens, size_t like)
{
    return like >= 3 && tokens[like - 2].IsWord("COLLATE") && IsName(tokens, like - 1) ? like - 2 : like;
}

// Where a LIKE's left side begins when it is a bare, perhaps qualified, column
// name that nothing before it binds more tightly; npos otherwise.
size_t ColumnStart(const Tokens& tokens, size_t columnEnd, const std::vector<bool>& betweenAnds)
{
    if (columnEnd == 0 || !IsName(tokens, columnEnd - 1) || IsAnyWord(tokens, columnEnd - 1, {"NOT", "COLLATE"}))
        return std::string_view::npos;
    size_t start = columnEnd - 1;
    while (start >= 2 && tokens[start - 1].Is(".") && IsName(tokens, start - 2))
        start -= 2;
    if (start == 0)
        return std::string_view::npos;
    const size_t before = start - 1;
    const bool opens = tokens[before].Is("(") || tokens[before].Is(",") ||
                       (tokens[before].Has(kStartsCondition) && !betweenAnds[before]);
    return opens ? start : std::string_view::npos;
}

// Whether a pattern begins with a character, not with a wildcard: with none,
// the range would cover the whole index.
bool HasPrefix(std::string_view pattern)
{
    return !pattern.empty() && pattern.front() != '%' && pattern.front() != '_' && pattern.front() != '[';
}

// The end of a value that is a text literal or a parameter ?N starting at
// at; npos for anything else.
size_t ValueEnd(const Tokens& tokens, size_t at)
{
    if (at < tokens.size() && tokens[at].kind == TokenKind::String)
        return at + 1;
    const bool parameter = at + 1 < tokens.size() && tokens[at].Is("?") && tokens[at + 1].kind == TokenKind::Number &&
                           !tokens[at + 1].spaceBefore &&
                           tokens[at + 1].text.find_first_not_of("0123456789") == std::string_view::npos;
    return parameter ? at + 2 : std::string_view::npos;
}

// A value's text when it is known: a literal's, or the one bound to ?N.
std::optional<std::string_view> KnownValue(const Tokens& tokens, size_t at, const std::vector<std::string>& parameters)
{
    if (tokens[at].kind == TokenKind::String) {
        const std::string_view text = tokens[at].text;
        return text.substr(1, text.size() - 2);  // a doubled quote inside stays doubled: no wildcard
    }
    const size_t number = std::strtoul(std::string(tokens[at + 1].text).c_str(), nullptr, 10);
    if (number == 0 || number > parameters.size())
        return std::nullopt;
    return parameters[number - 1];
}

size_t AfterCollate(const Tokens& tokens, size_t at)
{
    return tokens.size() > at + 1 && tokens[at].IsWord("COLLATE") && IsName(tokens, at + 1) ? at + 2 : at;
}

// One "column LIKE pattern [ESCAPE character]" test, as token positions.
struct LikeTest {
    size_t column, columnEnd, pattern, escape, end;  // escape: npos when there is none
};

// The test around a LIKE when its pattern and escape character are literals
// or parameters and nothing after them binds more tightly.
std::optional<LikeTest> TestAt(const Tokens& tokens, size_t like, const std::vector<bool>& betweenAnds)
{
    const size_t columnEnd = ColumnEnd(tokens, like);
    LikeTest test{ColumnStart(tokens, columnEnd, betweenAnds), columnEnd, like + 1, std::string_view::npos,
                  ValueEnd(tokens, like + 1)};
    if (test.column == std::string_view::npos || test.end == std::string_view::npos)
        return std::nullopt;
    test.end = AfterCollate(tokens, test.end);
    if (IsAnyWord(tokens, test.end, {"ESCAPE"})) {
        test.escape = test.end + 1;
        test.end = ValueEnd(tokens, test.escape);
        if (test.end == std::string_view::npos)
            return std::nullopt;
        test.end = AfterCollate(tokens, test.end);
    }
    const size_t end = test.end;
    const bool closes = end == tokens.size() || tokens[end].Is(")") || tokens[end].Is(",") || tokens[end].Is(";") ||
                        tokens[end].Has(kEndsCondition);
    return closes ? std::optional<LikeTest>(test) : std::nullopt;
}

// The arguments of the range's bounds: the pattern, and the escape character
// when the LIKE names one; none when the range would not narrow the search or
// the escape character is not one plain character (LIKE itself refuses most).
std::optional<std::string> BoundArguments(std::string_view sql, const Tokens& tokens, const LikeTest& test,
                                          const std::vector<std::string>& parameters)
{
    auto text = [&](size_t at) {
        const size_t end = ValueEnd(tokens, at);
        return std::string(sql.substr(tokens[at].offset, tokens[end - 1].end - tokens[at].offset));
    };
    const std::optional<std::string_view> pattern = KnownValue(tokens, test.pattern, parameters);
    if (!pattern || !HasPrefix(*pattern))
        return std::nullopt;
    if (test.escape == std::string_view::npos)
        return text(test.pattern);
    const std::optional<std::string_view> escape = KnownValue(tokens, test.escape, parameters);
    if (!escape || escape->size() != 1 || static_cast<unsigned char>(escape->front()) >= 0x80)
        return std::nullopt;
    return text(test.pattern) + ", " + text(test.escape);
}

}  // namespace

// Every statement passes here. The text is searched for the letter K, which
// the engine's texts seldom hold, with the library's vectorised search; only
// around a K are the other letters looked at. The 0x20 bit folds letter case.
bool MayHoldLike(std::string_view sql)
{
    for (const char k : {'k', 'K'})
        for (size_t i = sql.find(k, 2); i != std::string_view::npos && i + 1 < sql.size(); i = sql.find(k, i + 1))
            if ((sql[i - 2] | 0x20) == 'l' && (sql[i - 1] | 0x20) == 'i' && (sql[i + 1] | 0x20) == 'e')
                return true;
    return false;
}

std::string WithPrefixLikeRanges(std::string_view sql, const std::vector<std::string>& parameters)
{
    if (!MayHoldLike(sql))
        return std::string(sql);
    Tokens tokens;
    try {
        tokens = ScanTokens(sql);
    } catch (const SqlDialectError&) {
        return std::string(sql);  // the engine reports it
    }
    if (!IsDataStatement(tokens) || HoldsBlockComment(sql, tokens))
        return std::string(sql);
    const std::vector<bool> betweenAnds = BetweenAnds(tokens);
    std::string out;
    size_t copied = 0;
    for (size_t like = 0; like < tokens.size(); ++like) {
        if (!tokens[like].IsWord("LIKE"))
            continue;
        const std::optional<LikeTest> test = TestAt(tokens, like, betweenAnds);
        const std::optional<std::string> bounds = test ? BoundArguments(sql, tokens, *test, parameters) : std::nullopt;
        if (!bounds)
            continue;
        const size_t from = tokens[test->column].offset;
        const std::string fold =
            "rg_fold(" + std::string(sql.substr(from, tokens[test->columnEnd - 1].end - from)) + ")";
        out.append(sql, copied, from - copied);
        out += '(';
        out.append(sql, from, tokens[test->end - 1].end - from);
        out += " AND " + fold + " BETWEEN rg_like_low(" + *bounds + ") AND rg_like_high(" + *bounds + "))";
        copied = tokens[test->end - 1].end;
    }
    out.append(sql, copied);
    return out;
}

}  // namespace rowgate
