#include "platform/rowgate/StatementShape.h"

#include "platform/rowgate/SqlTokenizer.h"

#include <cctype>

namespace rowgate {

namespace {

// Stands in a marker literal '<kMarker><number>'; a batch holding this byte
// keeps its literals.
constexpr char kMarker = '\x01';

bool IsAnyWord(const SqlTokenView& token, std::initializer_list<std::string_view> keywords)
{
    for (std::string_view keyword : keywords)
        if (token.IsWord(keyword))
            return true;
    return false;
}

// Whether a literal after this token stands where a value is expected.
bool IntroducesValue(const SqlTokenView& token)
{
    if (token.kind == TokenKind::Symbol) {
        for (std::string_view op : {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>", "==", "+", "-", "*", "/",
                                    "%", "(", ",", "||"})
            if (token.text == op)
                return true;
        return false;
    }
    return IsAnyWord(token, {"AND", "OR", "NOT", "WHEN", "THEN", "ELSE", "LIKE", "BETWEEN", "ESCAPE", "WHERE",
                             "ON", "HAVING"});
}

bool StartsDataStatement(const SqlTokenView& token)
{
    return IsAnyWord(token, {"SELECT", "INSERT", "UPDATE", "DELETE"});
}

bool EndsSelectList(const SqlTokenView& token)
{
    return IsAnyWord(token, {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION", "EXCEPT", "INTERSECT", "INTO",
                             "LIMIT"});
}

std::string LiteralValue(std::string_view literal)
{
    std::string value;
    value.reserve(literal.size());
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        value += literal[i];
        if (literal[i] == '\'')
            ++i;
    }
    return value;
}

// Which open parentheses hold a select list the scan is in.
class SelectLists {
public:
    void See(const SqlTokenView& token)
    {
        if (token.Is("(")) {
            levels_.push_back(false);
        } else if (token.Is(")") && levels_.size() > 1) {
            open_ -= levels_.back();
            levels_.pop_back();
        } else if (token.IsWord("SELECT")) {
            Set(true);
        } else if (EndsSelectList(token) || (token.Is(";") && AtOuterLevel())) {
            Set(false);
        }
    }
    bool Inside() const { return open_ > 0; }
    bool AtOuterLevel() const { return levels_.size() == 1; }

private:
    void Set(bool inList)
    {
        open_ += int(inList) - int(levels_.back());
        levels_.back() = inList;
    }

    std::vector<bool> levels_{false};
    int open_ = 0;
};

bool IsDataStatementText(std::string_view sql)
{
    size_t begin = sql.find_first_not_of(' ');
    if (begin == std::string_view::npos)
        return false;
    size_t end = begin;
    while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end])))
        ++end;
    SqlTokenView word{TokenKind::Word, sql.substr(begin, end - begin)};
    return StartsDataStatement(word);
}

// Replaces the statement's markers by ?1, ?2, ...; false when one is not a whole literal.
bool ReplaceMarkers(std::string& sql, std::vector<uint32_t>& sources)
{
    std::string out;
    out.reserve(sql.size());
    size_t copied = 0;
    const std::string opening{'\'', kMarker};
    for (size_t at; (at = sql.find(opening, copied)) != std::string::npos;) {
        size_t end = at + 2;
        uint32_t number = 0;
        while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
            number = number * 10 + uint32_t(sql[end++] - '0');
        if (end == at + 2 || end >= sql.size() || sql[end] != '\'')
            return false;
        out.append(sql, copied, at - copied);
        sources.push_back(number);
        out += '?';
        out += std::to_string(sources.size());
        copied = end + 1;
    }
    out.append(sql, copied);
    if (out.find(kMarker) != std::string::npos)
        return false;
    sql = std::move(out);
    return true;
}

} // namespace

std::optional<StatementShape> ShapeOf(std::string_view batch)
{
    if (batch.find(kMarker) != std::string_view::npos)
        return std::nullopt;
    std::vector<SqlTokenView> tokens;
    try {
        tokens = ScanTokens(batch);
    } catch (const SqlDialectError&) {
        return std::nullopt;
    }
    StatementShape shape;
    SelectLists lists;
    bool dataStatement = false;
    size_t copied = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlTokenView& token = tokens[i];
        if (i == 0 || (tokens[i - 1].Is(";") && lists.AtOuterLevel()))
            dataStatement = StartsDataStatement(token);
        lists.See(token);
        if (token.kind != TokenKind::String || !dataStatement || lists.Inside() || i == 0 ||
            !IntroducesValue(tokens[i - 1]))
            continue;
        shape.key.append(batch, copied, token.offset - copied);
        shape.key += '\'';
        shape.key += kMarker;
        shape.key += std::to_string(shape.values.size());
        shape.key += '\'';
        shape.values.push_back(LiteralValue(token.text));
        copied = token.end;
    }
    if (shape.values.empty())
        return std::nullopt;
    shape.key.append(batch, copied);
    return shape;
}

bool MarkersToParameters(std::vector<SqlStatement>& statements, std::vector<std::vector<uint32_t>>& sources)
{
    sources.assign(statements.size(), {});
    for (size_t k = 0; k < statements.size(); ++k) {
        SqlStatement& statement = statements[k];
        for (const std::string& argument : statement.arguments)
            if (argument.find(kMarker) != std::string::npos)
                return false;
        if (statement.sql.find(kMarker) == std::string::npos)
            continue;
        if (!IsDataStatementText(statement.sql) || !ReplaceMarkers(statement.sql, sources[k]))
            return false;
    }
    return true;
}

} // namespace rowgate
