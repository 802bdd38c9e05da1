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

using Tokens = std::vector<SqlTokenView>;

bool IsAnyWord(const Tokens& tokens, size_t i, std::initializer_list<std::string_view> words)
{
    return i < tokens.size() &&
           std::any_of(words.begin(), words.end(), [&](std::string_view word) { return tokens[i].IsWord(word); });
}

bool IsName(const Tokens& tokens, size_t i)
{
    return i < tokens.size() && (tokens[i].kind == TokenKind::Word || tokens[i].kind == TokenKind::QuotedName);
}

bool MayHoldLike(std::string_view sql)
{
    for (size_t i = 0; i + 4 <= sql.size(); ++i)
        if ((sql[i] == 'l' || sql[i] == 'L') && EqualsNoCase(sql.substr(i, 4), "like"))
            return true;
    return false;
}

// Statements that run, perhaps explained; a view or trigger keeps the text
// it was given.
bool IsDataStatement(const Tokens& tokens)
{
    size_t first = 0;
    if (IsAnyWord(tokens, 0, {"EXPLAIN"}))
        first = IsAnyWord(tokens, 1, {"QUERY"}) ? 3 : 1;
    return first < tokens.size() &&
           (tokens[first].Is("(") ||
            IsAnyWord(tokens, first, {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "REPLACE"}));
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

// Where a LIKE's left side begins when it is a bare, perhaps qualified, column
// name that nothing before it binds more tightly; npos otherwise.
size_t ColumnStart(const Tokens& tokens, size_t like, const std::vector<bool>& betweenAnds)
{
    if (like == 0 || !IsName(tokens, like - 1) || tokens[like - 1].IsWord("NOT"))
        return std::string_view::npos;
    size_t start = like - 1;
    while (start >= 2 && tokens[start - 1].Is(".") && IsName(tokens, start - 2))
        start -= 2;
    if (start == 0)
        return std::string_view::npos;
    const size_t before = start - 1;
    const bool opens = tokens[before].Is("(") || tokens[before].Is(",") ||
                       IsAnyWord(tokens, before, {"OR", "NOT", "WHERE", "ON", "WHEN", "THEN", "ELSE", "HAVING", "SELECT"}) ||
                       (tokens[before].IsWord("AND") && !betweenAnds[before]);
    return opens ? start : std::string_view::npos;
}

// Whether a pattern begins with a character, not with a wildcard: with none,
// the range would cover the whole index.
bool HasPrefix(std::string_view pattern)
{
    return !pattern.empty() && pattern.front() != '%' && pattern.front() != '_' && pattern.front() != '[';
}

// The pattern's value when it is known: a literal's text, or the value bound
// to ?N; none otherwise.
std::optional<std::string_view> PatternValue(const Tokens& tokens, size_t at,
                                             const std::vector<std::string>& parameters)
{
    if (tokens[at].kind == TokenKind::String) {
        const std::string_view text = tokens[at].text;
        return text.substr(1, text.size() - 2);  // a doubled quote inside is no wildcard
    }
    const size_t number = std::strtoul(std::string(tokens[at + 1].text).c_str(), nullptr, 10);
    if (number == 0 || number > parameters.size())
        return std::nullopt;
    return parameters[number - 1];
}

// The end of a LIKE's pattern (a literal or ?N, perhaps with COLLATE) when
// nothing after it binds more tightly; npos otherwise.
size_t PatternEnd(const Tokens& tokens, size_t like)
{
    size_t end = like + 1;
    if (end < tokens.size() && tokens[end].kind == TokenKind::String)
        end += 1;
    else if (end + 1 < tokens.size() && tokens[end].Is("?") && tokens[end + 1].kind == TokenKind::Number &&
             !tokens[end + 1].spaceBefore &&
             tokens[end + 1].text.find_first_not_of("0123456789") == std::string_view::npos)
        end += 2;
    else
        return std::string_view::npos;
    if (tokens.size() > end + 1 && tokens[end].IsWord("COLLATE") && IsName(tokens, end + 1))
        end += 2;
    const bool closes = end == tokens.size() || tokens[end].Is(")") || tokens[end].Is(",") ||
                        tokens[end].Is(";") ||
                        IsAnyWord(tokens, end, {"AND", "OR", "THEN", "ELSE", "END", "WHEN", "FROM", "AS", "ORDER",
                                                "GROUP", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT"});
    return closes ? end : std::string_view::npos;
}

}  // namespace

std::string WithPrefixLikeRanges(std::string_view sql, const std::vector<std::string>& parameters)
{
    // The lexer nests block comments, the engine does not.
    if (!MayHoldLike(sql) || sql.find("/*") != std::string_view::npos)
        return std::string(sql);
    Tokens tokens;
    try {
        tokens = ScanTokens(sql);
    } catch (const SqlDialectError&) {
        return std::string(sql);  // the engine reports it
    }
    if (!IsDataStatement(tokens))
        return std::string(sql);
    const std::vector<bool> betweenAnds = BetweenAnds(tokens);
    std::string out;
    size_t copied = 0;
    for (size_t like = 0; like < tokens.size(); ++like) {
        if (!tokens[like].IsWord("LIKE"))
            continue;
        const size_t start = ColumnStart(tokens, like, betweenAnds);
        const size_t end = PatternEnd(tokens, like);
        if (start == std::string_view::npos || end == std::string_view::npos)
            continue;
        const std::optional<std::string_view> value = PatternValue(tokens, like + 1, parameters);
        if (!value || !HasPrefix(*value))
            continue;
        const size_t from = tokens[start].offset;
        const std::string_view column = sql.substr(from, tokens[like - 1].end - from);
        const size_t last = tokens[like + 1].Is("?") ? like + 2 : like + 1;
        const std::string_view pattern =
            sql.substr(tokens[like + 1].offset, tokens[last].end - tokens[like + 1].offset);
        out.append(sql, copied, from - copied);
        out += '(';
        out.append(sql, from, tokens[end - 1].end - from);
        const std::string fold = "rg_fold(" + std::string(column) + ")";
        out += " AND " + fold + " >= rg_like_low(" + std::string(pattern) + ") AND " + fold + " < rg_like_high(" +
               std::string(pattern) + "))";
        copied = tokens[end - 1].end;
    }
    out.append(sql, copied);
    return out;
}

}  // namespace rowgate
