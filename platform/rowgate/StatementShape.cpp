/*
 * Lets batches that differ only in their literal values share one key, and turns those values into
 * statement parameters. ShapeOf scans the tokens and puts numbered markers in place of the
 * literals it can lift, keeping their values in order. MarkersToParameters later rewrites the
 * markers left in the statements as ?1, ?2 and so on, and records which value each one takes.
 * SkeletonOf makes a cheaper key by looking at quotes alone; SkeletonMatches tells whether it saw
 * the same literals as the token scan.
 */
#include "platform/rowgate/StatementShape.h"

#include "platform/rowgate/SqlTokenizer.h"

namespace rowgate {

namespace {

// Stands in a marker literal '<kMarker><number>'; a batch holding this byte
// keeps its literals.
constexpr char kMarker = '\x01';

// Which open parentheses hold a select list the scan is in.
class SelectLists {
public:
    void See(uint64_t roles)
    {
        if (roles & kOpens) {
            levels_.push_back(false);
        } else if ((roles & kCloses) && levels_.size() > 1) {
            // open_ counts the levels that are in a select list, so a closed level takes its own
            // share away. The outermost level is never popped, which keeps levels_.back() valid
            // after a stray closing parenthesis.
            open_ -= levels_.back();
            levels_.pop_back();
        } else if (roles & kStartsSelectList) {
            Set(true);
        } else if ((roles & kEndsSelectList) || ((roles & kEndsStatement) && AtOuterLevel())) {
            // A statement end inside parentheses leaves the list as it is.
            Set(false);
        }
    }
    bool Inside() const { return open_ > 0; }
    bool AtOuterLevel() const { return levels_.size() == 1; }

private:
    void Set(bool inList)
    {
        // Adds the change only, 1, 0 or -1, so setting the same state twice does not count twice.
        open_ += int(inList) - int(levels_.back());
        levels_.back() = inList;
    }

    std::vector<bool> levels_{false};
    int open_ = 0;
};

bool IsDataStatementText(std::string_view sql)
{
    size_t position = 0;
    SqlToken first;
    return NextToken(sql, position, first) && first.Has(kStartsData);
}

// Whether the engine would read a parameter of its own in sql (?, :name,
// @name, $name), which would take the numbers of the lifted values.
bool HasOwnParameters(std::string_view sql)
{
    // Goes by tokens, so a "?" within a literal or comment does not count.
    size_t position = 0;
    for (SqlToken token; NextToken(sql, position, token);) {
        const bool parameter = token.kind == TokenKind::Variable || token.Is("?") || token.Is(":") ||
                               (token.kind == TokenKind::Word && token.text.front() == '$');
        if (parameter)
            return true;
    }
    return false;
}

// Replaces the statement's markers by ?1, ?2, ...; false when one is not a whole literal.
bool ReplaceMarkers(std::string& sql, std::vector<uint32_t>& sources)
{
    // Built aside, so sql keeps its text on false; sources may have grown by then.
    std::string out;
    out.reserve(sql.size());
    size_t copied = 0;
    const std::string opening{kStringQuote, kMarker};
    for (size_t at; (at = sql.find(opening, copied)) != std::string::npos;) {
        size_t end = at + 2;
        uint32_t number = 0;
        while (end < sql.size() && IsDigit(sql[end]))
            number = number * 10 + uint32_t(sql[end++] - '0');
        // Digits and then a quote must follow the marker. Markers 3 and 0, in that order, become
        // ?1 and ?2 with sources 3 and 0.
        if (end == at + 2 || end >= sql.size() || sql[end] != kStringQuote)
            return false;
        out.append(sql, copied, at - copied);
        sources.push_back(number);
        out += '?';
        out += std::to_string(sources.size());
        copied = end + 1;
    }
    out.append(sql, copied);
    // A marker still here sits in a longer literal, such as one joined with other text, and cannot
    // become a parameter.
    if (out.find(kMarker) != std::string::npos)
        return false;
    sql = std::move(out);
    return true;
}

// Lifts the literals that stand in value positions of data statements,
// outside select lists.
std::optional<StatementShape> LiftLiterals(std::string_view batch)
{
    StatementShape shape;
    shape.key.reserve(batch.size() + 16);
    SelectLists lists;
    bool dataStatement = false;
    // Set so that the first token counts as the start of a statement.
    uint64_t previous = kEndsStatement;  // the roles of the token before
    size_t copied = 0;
    size_t position = 0;
    for (SqlToken token; NextToken(batch, position, token);) {
        const uint64_t roles = token.roles;
        // Decided at the first token of each statement and kept until the next one; a statement
        // end inside parentheses starts nothing new.
        if ((previous & kEndsStatement) && lists.AtOuterLevel())
            dataStatement = roles & kStartsData;
        lists.See(roles);
        const bool lift =
            token.kind == TokenKind::String && dataStatement && (previous & kIntroducesValue) && !lists.Inside();
        previous = roles;
        // Records literals that stay as well, by their opening quote, since SkeletonMatches
        // compares the full list.
        if (token.kind == TokenKind::String)
            shape.literals.emplace_back(token.end - token.text.size(), lift);
        if (!lift)
            continue;
        // Copies up to offset, which leaves out an N prefix: "a = N'x' and b = 'y'" gets markers 0
        // and 1, with x and y in values.
        shape.key.append(batch, copied, token.offset - copied);
        shape.key += kStringQuote;
        shape.key += kMarker;
        shape.key += std::to_string(shape.values.size());
        shape.key += kStringQuote;
        shape.values.push_back(StringValue(token.text));
        copied = token.end;
    }
    // Nothing was lifted, so there is no shape to share.
    if (shape.values.empty())
        return std::nullopt;
    shape.key.append(batch, copied);
    return shape;
}

}  // namespace

std::optional<StatementShape> ShapeOf(std::string_view batch)
{
    // A marker byte already in the batch could not be told from those put in by LiftLiterals.
    if (batch.find(kMarker) != std::string_view::npos)
        return std::nullopt;
    try {
        return LiftLiterals(batch);
    } catch (const SqlDialectError&) {
        return std::nullopt;  // the translation reports it
    }
}

std::optional<LiteralSkeleton> SkeletonOf(std::string_view batch)
{
    // Most statements carry fewer literals than this: one allocation, not one per doubling.
    constexpr size_t kUsualLiterals = 32;
    // Knows no comments or bracketed names: an apostrophe in either passes for a literal's quote
    // here, which is why the result has to pass SkeletonMatches.
    LiteralSkeleton skeleton;
    skeleton.key.reserve(batch.size());
    skeleton.quoted.reserve(kUsualLiterals);
    size_t copied = 0;
    for (size_t open; (open = batch.find(kStringQuote, copied)) != std::string_view::npos;) {
        size_t close = open + 1;
        for (;; close += 2) {
            close = batch.find(kStringQuote, close);
            if (close == std::string_view::npos)
                return std::nullopt;
            // A doubled quote is stepped over by the loop's 2; a single one, or one at the end of
            // the batch, closes the literal.
            if (close + 1 >= batch.size() || batch[close + 1] != kStringQuote)
                break;
        }
        skeleton.key.append(batch, copied, open - copied);
        // Every literal shrinks to '', so "id = 'a'" and "id = 'b'" have the same key. An N before
        // it stays in the key.
        skeleton.key.append(2, kStringQuote);
        skeleton.quoted.emplace_back(open, close + 1);
        copied = close + 1;
    }
    skeleton.key.append(batch, copied);
    return skeleton;
}

bool SkeletonMatches(const LiteralSkeleton& skeleton, const StatementShape& shape)
{
    // Equal counts and equal opening quotes mean that both scans found the same literals; an
    // apostrophe in a comment shifts one or the other.
    if (skeleton.quoted.size() != shape.literals.size())
        return false;
    for (size_t k = 0; k < shape.literals.size(); ++k)
        if (skeleton.quoted[k].first != shape.literals[k].first)
            return false;
    return true;
}

bool MarkersToParameters(std::vector<SqlStatement>& statements, std::vector<std::vector<uint32_t>>& sources)
{
    // One list per statement, under the same index; it stays empty for a statement without
    // markers.
    sources.assign(statements.size(), {});
    for (size_t k = 0; k < statements.size(); ++k) {
        SqlStatement& statement = statements[k];
        // Only the SQL text can take parameters, so a marker in an argument rules the lifting out.
        for (const std::string& argument : statement.arguments)
            if (argument.find(kMarker) != std::string::npos)
                return false;
        if (statement.sql.find(kMarker) == std::string::npos)
            continue;
        // HasOwnParameters must run first, as ReplaceMarkers writes "?" itself. On false, earlier
        // statements may already be rewritten, so the caller cannot go on with them as they were.
        if (!IsDataStatementText(statement.sql) || HasOwnParameters(statement.sql) ||
            !ReplaceMarkers(statement.sql, sources[k]))
            return false;
    }
    return true;
}

}  // namespace rowgate
