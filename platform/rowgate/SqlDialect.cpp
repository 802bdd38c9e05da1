/*
 * Translates batches of the business dialect into statements the engine runs. TranslateBatch scans
 * the tokens, SplitStatements cuts them into ranges, and TranslateStatement builds a tree of each
 * range that StatementRewriter and LevelRewriter change in place before NodesText writes it out.
 * Triggers are copied as they stand, and exec becomes a procedure name with literal arguments.
 * Tokens only view their text, so the batch and the TextStore must live until the statement is
 * written. The passes of LevelRewriter depend on their order, as later ones read forms that
 * earlier ones leave. SplitScript works apart from all this and cuts a script into batches at its
 * GO lines.
 */
#include "platform/rowgate/SqlDialect.h"

#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <initializer_list>

namespace rowgate {

namespace {

// A statement as a tree: a parenthesised group holds its content as children,
// so each rewrite works on one level and sees sub-selects as single nodes.
struct Node {
    // For a CASE ... END group this is the word CASE; the END is not kept, and WriteNodes writes
    // it back.
    SqlToken token;           // for a group: its "("
    std::vector<Node> inner;  // a group's content
    bool group = false;
    bool closeSpace = false;  // blanks before the group's ")"
};
using Nodes = std::vector<Node>;

const char* const kCollate = "Chinese_PRC_CI_AS";

// Keeps the texts of the tokens a translation makes up, which its tokens view.
class TextStore {
public:
    std::string_view Keep(std::string text) { return texts_.emplace_back(std::move(text)); }

private:
    // A deque, because adding at its end does not move the strings already there. In a vector a
    // growing buffer would move them, and views of short strings would dangle.
    std::deque<std::string> texts_;
};

// ---- building and writing the tree ---------------------------------------

enum class Closer { None, Parenthesis, End };

bool IsCaseNode(const Node& node)
{
    return node.group && node.token.IsWord("CASE");
}

// Parentheses and CASE ... END both become groups.
Nodes BuildTree(const std::vector<SqlToken>& tokens, size_t& i, Closer closer)
{
    Nodes nodes;
    while (i < tokens.size()) {
        // i is shared with the recursive calls and steps past the token at once, so a call that
        // ends at its closer leaves i just behind it.
        const SqlToken& token = tokens[i++];
        // Tested against the innermost open group, so a crossing such as (CASE WHEN 1 ) is refused
        // here: inside the CASE only END may close.
        if (token.Is(")")) {
            if (closer != Closer::Parenthesis)
                throw SqlDialectError("Incorrect syntax near ')'.");
            return nodes;
        }
        // Outside a CASE an END is an ordinary word and stays in the list.
        if (token.IsWord("END") && closer == Closer::End)
            return nodes;
        Node node{token, {}};
        if (token.Is("(") || token.IsWord("CASE")) {
            node.group = true;
            node.inner = BuildTree(tokens, i, token.Is("(") ? Closer::Parenthesis : Closer::End);
            // The recursive call stopped just past the closer, so tokens[i - 1] is the ")" or END
            // itself.
            node.closeSpace = tokens[i - 1].spaceBefore;
        }
        nodes.push_back(std::move(node));
    }
    if (closer == Closer::Parenthesis)
        throw SqlDialectError("Incorrect syntax: a '(' is not closed.");
    if (closer == Closer::End)
        throw SqlDialectError("Incorrect syntax: CASE without END.");
    return nodes;
}

void WriteNodes(const Nodes& nodes, std::string& out)
{
    for (const Node& node : nodes) {
        // Rewrites may put two words side by side with no blank recorded between them. Since out
        // is shared with the groups around, this also catches a word that follows a group's
        // opening CASE.
        const bool glued = !out.empty() && IsNameByte(out.back()) && IsNameByte(node.token.text.front());
        if ((node.token.spaceBefore || glued) && !out.empty())
            out += ' ';
        out += node.token.text;
        if (node.group) {
            WriteNodes(node.inner, out);
            // The END gets its own blank, so closeSpace plays no part for a CASE.
            if (IsCaseNode(node)) {
                out += " END";
                continue;
            }
            if (node.closeSpace)
                out += ' ';
            out += ')';
        }
    }
}

std::string NodesText(const Nodes& nodes)
{
    std::string out;
    WriteNodes(nodes, out);
    return out;
}

// The text must outlive the node: a literal, the statement's or kept in a TextStore.
Node MakeNode(TokenKind kind, std::string_view text, bool space = true)
{
    return Node{MakeToken(kind, text, space), {}};
}

Node Word(std::string_view text, bool space = true)
{
    return MakeNode(TokenKind::Word, text, space);
}

Node Symbol(std::string_view text, bool space = true)
{
    return MakeNode(TokenKind::Symbol, text, space);
}

Node GroupNode(Nodes inner, bool space = true)
{
    Node node = Symbol("(", space);
    node.group = true;
    node.inner = std::move(inner);
    // The first node often comes from the middle of a list; clearing its blank writes (a, b)
    // rather than ( a, b).
    if (!node.inner.empty())
        node.inner.front().token.spaceBefore = false;
    return node;
}

// ---- looking at nodes -----------------------------------------------------

bool IsWord(const Nodes& s, size_t i, std::string_view keyword)
{
    // Past the end the answer is false, so callers look ahead without a bounds check. An index of
    // 0 - 1 wraps to a huge value and fails the same test. The helpers below keep the same rule.
    return i < s.size() && !s[i].group && s[i].token.IsWord(keyword);
}

// Whether the node at i is a keyword or sign with role (DialectFacts.h).
bool Has(const Nodes& s, size_t i, uint64_t role)
{
    return i < s.size() && !s[i].group && s[i].token.Has(role);
}

bool IsAnyWordAt(const Nodes& s, size_t i, std::initializer_list<std::string_view> keywords)
{
    return std::any_of(keywords.begin(), keywords.end(), [&](std::string_view k) { return IsWord(s, i, k); });
}

bool IsSymbol(const Nodes& s, size_t i, std::string_view symbol)
{
    return i < s.size() && !s[i].group && s[i].token.Is(symbol);
}

bool IsGroup(const Nodes& s, size_t i)
{
    return i < s.size() && s[i].group;
}

// The parenthesised arguments of a call (not a CASE ... END).
bool IsCallGroup(const Nodes& s, size_t i)
{
    return IsGroup(s, i) && s[i].token.Is("(");
}

bool IsKind(const Nodes& s, size_t i, TokenKind kind)
{
    return i < s.size() && !s[i].group && s[i].token.kind == kind;
}

bool IsSelectGroup(const Nodes& s, size_t i)
{
    return IsGroup(s, i) && IsWord(s[i].inner, 0, "SELECT");
}

bool IsCompoundWord(const Nodes& s, size_t i)
{
    return Has(s, i, kCompound);
}

// The first keyword in [from, to), or to when there is none.
size_t FindWord(const Nodes& s, std::string_view keyword, size_t from = 0, size_t to = std::string::npos)
{
    // Clamped first, so that "not found" equals the size when the search runs to the end; callers
    // compare with the size for that reason.
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i)
        if (IsWord(s, i, keyword))
            return i;
    return to;
}

bool IsComparisonAt(const Nodes& s, size_t i)
{
    return Has(s, i, kComparison);
}

// Words that never start or continue an operand of an expression.
bool IsReserved(const Nodes& s, size_t i)
{
    return Has(s, i, kReserved);
}

// Splits s at the commas of its own level.
std::vector<Nodes> SplitAtCommas(const Nodes& s, size_t from = 0, size_t to = std::string::npos)
{
    to = std::min(to, s.size());
    // There is at least one part: an empty range gives one empty part, and a,,b gives three with
    // an empty middle. Commas inside groups are out of sight, so f(a, b), c gives two parts.
    std::vector<Nodes> parts(1);
    for (size_t i = from; i < to; ++i) {
        if (IsSymbol(s, i, ","))
            parts.emplace_back();
        else
            parts.back().push_back(s[i]);
    }
    return parts;
}

Nodes JoinWithCommas(const std::vector<Nodes>& parts)
{
    Nodes out;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0)
            out.push_back(Symbol(",", false));
        out.insert(out.end(), parts[k].begin(), parts[k].end());
    }
    return out;
}

// The end of the operand starting at i (i itself when none starts there):
// unary signs, then a literal, a name (dotted, maybe called) or a group
// (parenthesised or CASE ... END), then an optional COLLATE.
size_t OperandEnd(const Nodes& s, size_t i)
{
    // Example: in - a.b(1) COLLATE x + 2 the sign is node 0, the name takes nodes 1 to 3, the call
    // group node 4 and the collation nodes 5 and 6, so the answer is 7, the place of the "+".
    const size_t start = i;
    while (IsSymbol(s, i, "-") || IsSymbol(s, i, "+") || IsSymbol(s, i, "~"))
        ++i;
    if (i >= s.size())
        return start;
    size_t j = i + 1;
    const bool name =
        IsKind(s, i, TokenKind::Word) || IsKind(s, i, TokenKind::QuotedName) || IsKind(s, i, TokenKind::TempName);
    const bool value = IsGroup(s, i) || IsKind(s, i, TokenKind::String) || IsKind(s, i, TokenKind::Number) ||
                       IsKind(s, i, TokenKind::Variable);
    if (!name && !value)
        return start;
    if (name) {
        // A reserved word starts no operand, but LEFT and RIGHT before call parentheses are
        // functions and not the start of a join.
        if (IsReserved(s, i) && !(IsAnyWordAt(s, i, {"LEFT", "RIGHT"}) && IsCallGroup(s, j)))
            return start;
        while (IsSymbol(s, j, ".") && (IsKind(s, j + 1, TokenKind::Word) || IsKind(s, j + 1, TokenKind::QuotedName) ||
                                       IsSymbol(s, j + 1, "*")))
            j += 2;
        if (IsCallGroup(s, j))
            ++j;
    }
    if (IsWord(s, j, "COLLATE"))
        j += 2;
    // A COLLATE at the very end has no name after it; the clamp keeps the answer within the list.
    return std::min(j, s.size());
}

bool IsBinaryOperator(const Nodes& s, size_t i)
{
    return Has(s, i, kArithmetic);
}

// The end of the expression starting at i: operands joined by arithmetic operators.
size_t ExpressionEnd(const Nodes& s, size_t i)
{
    size_t end = OperandEnd(s, i);
    // An operator joins only when an operand follows it; otherwise the expression ends before the
    // operator. When no operand starts at i, the answer is i itself.
    while (end > i && IsBinaryOperator(s, end) && OperandEnd(s, end + 1) > end + 1)
        end = OperandEnd(s, end + 1);
    return end;
}

// The start of the operand that ends at end, end itself when none ends there.
size_t OperandStart(const Nodes& s, size_t end)
{
    size_t k = end;
    // Works backwards and does not take in leading signs, which ExpressionStart handles. COLLATE
    // and its name are stepped over first.
    if (k >= 2 && IsWord(s, k - 2, "COLLATE"))
        k -= 2;
    if (k == 0)
        return end;
    --k;
    const bool name =
        IsKind(s, k, TokenKind::Word) || IsKind(s, k, TokenKind::QuotedName) || IsKind(s, k, TokenKind::TempName);
    // A call's name belongs to its operand, but a keyword before parentheses does not: for x IN
    // (1, 2) the operand that ends the list is the group alone.
    if (IsCallGroup(s, k) && k > 0 && (IsKind(s, k - 1, TokenKind::Word) || IsKind(s, k - 1, TokenKind::QuotedName)) &&
        !IsReserved(s, k - 1))
        --k;
    else if (name && IsReserved(s, k))
        return end;
    else if (!name && !IsGroup(s, k) && !IsKind(s, k, TokenKind::Number) && !IsKind(s, k, TokenKind::String) &&
             !IsKind(s, k, TokenKind::Variable))
        return end;
    // Steps back over the qualifiers, two nodes at a time, so that t.a starts at t.
    while (k >= 2 && IsSymbol(s, k - 1, ".") &&
           (IsKind(s, k - 2, TokenKind::Word) || IsKind(s, k - 2, TokenKind::QuotedName)))
        k -= 2;
    return k;
}

// The start of the expression that ends at end.
size_t ExpressionStart(const Nodes& s, size_t end)
{
    size_t start = OperandStart(s, end);
    while (start < end && start > 0 && IsBinaryOperator(s, start - 1)) {
        // Example: for x = a - b the end is 5; b starts at 4, the "-" at 3 has the operand a
        // before it at 2, and the "=" at 1 stops the walk. For x = -5 nothing ends before the "-",
        // so it is a sign and the expression starts there.
        const size_t before = OperandStart(s, start - 1);
        if (before == start - 1)
            return start - 1;  // a sign
        start = before;
    }
    return start;
}

// The end of the select list that starts at begin.
size_t SelectListEnd(const Nodes& s, size_t begin)
{
    size_t end = begin;
    while (end < s.size() && !Has(s, end, kEndsSelectList))
        ++end;
    return end;
}

// What a value is known to be before it is computed.
enum class ValueKind { Unknown, Integer, Number, Date };

// Declared ahead because it and KindOfOperand call each other for parenthesised values.
ValueKind KindOfRange(const Nodes& s, size_t from, size_t to);

ValueKind KindOfOperand(const Nodes& s, size_t from, size_t to)
{
    while (from < to && (IsSymbol(s, from, "-") || IsSymbol(s, from, "+")))
        ++from;
    if (to - from == 1 && IsKind(s, from, TokenKind::Number)) {
        const std::string_view number = s[from].token.text;
        // 12 is an Integer; a point or an exponent, as in 1.5 or 2e3, makes a Number.
        return number.find_first_of(".eE") == std::string::npos ? ValueKind::Integer : ValueKind::Number;
    }
    if (to - from == 1 && IsGroup(s, from) && s[from].token.Is("(")) {
        const Nodes& inner = s[from].inner;
        if (!IsWord(inner, 0, "SELECT"))
            return KindOfRange(inner, 0, inner.size());
        // A scalar subquery has the kind of its first selected value. Its select was rewritten
        // before, so 5 already reads 5 COLLATE Chinese_PRC_CI_AS AS and a name; the scan stops at
        // AS and KindOfRange drops the collation.
        size_t begin = IsAnyWordAt(inner, 1, {"DISTINCT", "ALL"}) ? 2 : 1;
        size_t end = begin;
        while (end < inner.size() && !IsSymbol(inner, end, ",") && !IsWord(inner, end, "AS") &&
               (!IsReserved(inner, end) || IsWord(inner, end, "COLLATE")))
            ++end;
        return KindOfRange(inner, begin, end);
    }
    if (to - from != 2 || !IsCallGroup(s, from + 1))
        return ValueKind::Unknown;
    if (Has(s, from, kIntegerFunction))
        return ValueKind::Integer;
    if (Has(s, from, kNumberFunction))
        return ValueKind::Number;
    const Nodes& inner = s[from + 1].inner;
    // From here the CAST forms that ReplaceByConversion leaves are read: the last word of the
    // group is the engine's type.
    if (!IsWord(s, from, "CAST") || inner.empty())
        return ValueKind::Unknown;
    if (IsWord(inner, inner.size() - 1, "INTEGER"))
        return ValueKind::Integer;
    if (IsWord(inner, inner.size() - 1, "REAL"))
        return ValueKind::Number;
    // A date is not visible in the engine's type, so it is recognised by the type name handed to
    // rg_convert as its first argument.
    if (IsWord(inner, 0, "rg_convert") && IsCallGroup(inner, 1) && IsKind(inner[1].inner, 0, TokenKind::String)) {
        std::string type = StringValue(inner[1].inner[0].token.text);
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
        if (type.starts_with("date") || type.starts_with("smalldatetime"))
            return ValueKind::Date;
    }
    return ValueKind::Unknown;
}

// The kind of the expression [from, to): one operand, or operands joined by
// arithmetic, which gives a number when every operand is one.
ValueKind KindOfRange(const Nodes& s, size_t from, size_t to)
{
    if (to >= from + 2 && IsWord(s, to - 2, "COLLATE"))
        to -= 2;
    ValueKind kind = ValueKind::Integer;
    bool single = true;
    for (size_t i = from; i < to;) {
        const size_t end = std::min(OperandEnd(s, i), to);
        if (end == i)
            return ValueKind::Unknown;
        const ValueKind operand = KindOfOperand(s, i, end);
        // A lone operand keeps its kind, a date included. Once there are several, only Integer and
        // Number may take part: 2 * 1.5 gives Number, and a column in the sum gives Unknown.
        if (single && end == to)
            return operand;
        single = false;
        if (operand != ValueKind::Integer && operand != ValueKind::Number)
            return ValueKind::Unknown;
        if (operand == ValueKind::Number)
            kind = ValueKind::Number;
        if (end < to && !IsBinaryOperator(s, end))
            return ValueKind::Unknown;
        i = end + 1;
    }
    // single is still true only when the loop did not run, that is for an empty range.
    return single ? ValueKind::Unknown : kind;
}

// ---- one level of a statement ----------------------------------------------

class LevelRewriter {
public:
    // Changes s in place. inGroup says that s is the content of a group, which decides whether a
    // subquery at its very start stands for a value (IsValuePosition).
    LevelRewriter(Nodes& s, bool inGroup, TextStore& store) : s_(s), inGroup_(inGroup), store_(store) {}

    void Run()
    {
        // Inner groups are finished first, so the passes below can look into them, as
        // KindOfOperand and GuardSubquery do, and find their final form.
        for (Node& node : s_)
            if (node.group)
                LevelRewriter(node.inner, true, store_).Run();
        StripHintsAndOwners();
        RewriteNamesAndCalls();
        RefuseEmptyIn();
        UnwrapCompoundMembers();
        // Before the select items are collated, because TOP n would otherwise be read as part of
        // the first item.
        RewriteTop();
        // Needs the CAST forms that RewriteNamesAndCalls leaves and the operators that
        // RewriteArithmetic takes away, so it stands between the two.
        ConvertLiteralsAgainstTypedValues();
        GuardScalarSubqueries();
        // Before the collations go in, so that in a + b = 'x' the COLLATE follows the whole call
        // rg_plus(a, b) and not just b.
        RewriteArithmetic();
        CollateLiterals();
        CollateSelectItems();
        CollateOrderTerms("ORDER");
        CollateOrderTerms("GROUP");
        WrapLimitedMembers();
    }

private:
    static bool IsHintGroup(const Node& node)
    {
        // Empty parentheses are no hint, so a call without arguments keeps its own.
        if (!node.group || node.inner.empty())
            return false;
        for (size_t k = 0; k < node.inner.size(); ++k) {
            const bool hint = Has(node.inner, k, kTableHint);
            if (!hint && !IsSymbol(node.inner, k, ","))
                return false;
        }
        return true;
    }

    // with(nolock), (nolock) and the dbo. owner prefix go.
    void StripHintsAndOwners()
    {
        // After an erase i stays where it is, since the next node has moved into its place and may
        // need the same treatment.
        for (size_t i = 0; i < s_.size();) {
            if (IsWord(s_, i, "WITH") && i + 1 < s_.size() && IsHintGroup(s_[i + 1])) {
                s_.erase(s_.begin() + long(i), s_.begin() + long(i) + 2);
            } else if (i > 0 && IsHintGroup(s_[i])) {
                s_.erase(s_.begin() + long(i));
            } else if ((IsKind(s_, i, TokenKind::Word) || IsKind(s_, i, TokenKind::QuotedName)) &&
                       EqualsNoCase(UnquotedName(s_[i].token), "dbo") && IsSymbol(s_, i + 1, ".")) {
                // The name after the dot has no blank of its own; it takes the one of dbo, so that
                // FROM dbo.t becomes FROM t.
                const bool space = s_[i].token.spaceBefore;
                s_.erase(s_.begin() + long(i), s_.begin() + long(i) + 2);
                if (i < s_.size())
                    s_[i].token.spaceBefore = space;
            } else {
                ++i;
            }
        }
    }

    void RewriteNamesAndCalls()
    {
        for (size_t i = 0; i < s_.size(); ++i) {
            SqlToken& token = s_[i].token;
            if (IsKind(s_, i, TokenKind::TempName)) {
                // #t becomes the quoted name "#t". Later passes then treat it as any other name,
                // and IsTempName knows it by its first two characters.
                token.kind = TokenKind::QuotedName;
                token.text = store_.Keep("\"" + std::string(token.text) + "\"");
            }
            if (!IsCallGroup(s_, i + 1))
                continue;
            const char* engine = IsKind(s_, i, TokenKind::Word) ? EngineFunction(token.text) : nullptr;
            if (engine) {
                token.text = engine;
            } else if (IsAnyWordAt(s_, i, {"LEFT", "RIGHT"})) {
                // Quoted, so that the engine reads a function's name and not a join word.
                token.text = IsWord(s_, i, "LEFT") ? "\"left\"" : "\"right\"";
                token.kind = TokenKind::QuotedName;
            } else if (IsWord(s_, i, "CONVERT")) {
                // Like RewriteCast this replaces two nodes by two, so i stays valid. The new inner
                // calls lie in a group that has had its pass and are not looked at again.
                RewriteConvert(i);
            } else if (IsWord(s_, i, "CAST")) {
                RewriteCast(i);
            }
        }
    }

    struct Affinity {
        std::string type;       // as rg_convert reads it
        std::string_view cast;  // the engine's type the result carries
    };

    static Affinity AffinityOf(const Nodes& typeNodes)
    {
        std::string type;
        // The parts are written together without blanks, so decimal (10, 2) becomes decimal(10,2)
        // and its base decimal.
        for (const Node& node : typeNodes) {
            type += node.group ? "(" + NodesText(node.inner) + ")" : UnquotedName(node.token);
        }
        std::erase(type, ' ');
        const std::string base = type.substr(0, type.find('('));
        const std::optional<SystemType> known = SystemTypeNamed(base);
        if (!known)
            throw SqlDialectError("Type " + type + " is not a defined system type.");
        const size_t comma = type.find(',');
        // decimal(10) and decimal(10,0) keep no fraction and carry INTEGER. For decimal(10,2) the
        // number after the comma is 2, so the type's own affinity is used.
        const bool wholeDecimal = known->kind == SystemType::Decimal && type.find("money") == std::string::npos &&
                                  (comma == std::string::npos || std::atoi(type.c_str() + comma + 1) == 0);
        return {type, wholeDecimal ? std::string_view("INTEGER") : known->affinity};
    }

    // CAST(rg_convert('type', value[, style]) AS affinity): the conversion fails
    // as the business dialect's does, and the result compares as a number or a text.
    void ReplaceByConversion(size_t i, const Nodes& typeNodes, Nodes value, const Nodes* style)
    {
        const Affinity affinity = AffinityOf(typeNodes);
        // The quoted type name is made here and exists nowhere in the batch, so the store has to
        // keep it for the token to view.
        Nodes args{MakeNode(TokenKind::String, store_.Keep(QuoteString(affinity.type))), Symbol(",", false)};
        args.insert(args.end(), value.begin(), value.end());
        if (style) {
            args.push_back(Symbol(",", false));
            args.insert(args.end(), style->begin(), style->end());
        }
        Nodes castInner{Word("rg_convert", false), GroupNode(std::move(args), false), Word("AS"), Word(affinity.cast)};
        s_[i].token.text = "CAST";
        s_[i + 1] = GroupNode(std::move(castInner), false);
    }

    void RewriteConvert(size_t i)
    {
        // A type's own comma lies inside its group, so decimal(10, 2) stays one part.
        // CONVERT(decimal(10), x) gives two parts and becomes CAST(rg_convert('decimal(10)', x) AS
        // INTEGER).
        std::vector<Nodes> parts = SplitAtCommas(s_[i + 1].inner);
        if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty())
            throw SqlDialectError("Incorrect syntax near 'CONVERT'.");
        ReplaceByConversion(i, parts[0], parts[1], parts.size() == 3 ? &parts[2] : nullptr);
    }

    void RewriteCast(size_t i)
    {
        const Nodes& inner = s_[i + 1].inner;
        // The last AS of this level parts the value from the type. Those of nested casts lie in
        // groups and are not seen. Both sides must hold something.
        size_t as = inner.size();
        for (size_t k = 0; k < inner.size(); ++k)
            if (IsWord(inner, k, "AS"))
                as = k;
        if (as == 0 || as + 1 >= inner.size())
            throw SqlDialectError("Incorrect syntax near 'CAST'.");
        // The parts are copied out first, because ReplaceByConversion overwrites the group that
        // inner refers to.
        ReplaceByConversion(i, Nodes(inner.begin() + long(as) + 1, inner.end()),
                            Nodes(inner.begin(), inner.begin() + long(as)), nullptr);
    }

    // SQLite accepts x IN () as an empty list, while the business dialect calls it a syntax error;
    // refusing it here keeps the two alike.
    void RefuseEmptyIn()
    {
        for (size_t i = 0; i + 1 < s_.size(); ++i)
            if (IsWord(s_, i, "IN") && IsGroup(s_, i + 1) && s_[i + 1].inner.empty())
                throw SqlDialectError("Incorrect syntax near ')'.");
    }

    static bool HasOwnOrderOrLimit(const Nodes& select)
    {
        return FindWord(select, "ORDER") < select.size() || FindWord(select, "LIMIT") < select.size();
    }

    // (SELECT ...) UNION ALL (SELECT ...): the engine takes the members bare.
    void UnwrapCompoundMembers()
    {
        // Decided in a pass of its own before anything changes, so that a select in parentheses
        // with no compound word beside it is left as it is.
        bool compound = false;
        for (size_t i = 0; i < s_.size(); ++i)
            compound = compound ||
                       (IsCompoundWord(s_, i) && ((i > 0 && IsSelectGroup(s_, i - 1)) || IsSelectGroup(s_, i + 1) ||
                                                  (IsWord(s_, i + 1, "ALL") && IsSelectGroup(s_, i + 2))));
        if (!compound)
            return;
        for (size_t i = 0; i < s_.size(); ++i) {
            // Groups in other places, such as the subquery of an IN, are not members and keep
            // their parentheses.
            if (!IsSelectGroup(s_, i) || !(i == 0 || IsMemberStart(i)))
                continue;
            Node member = std::move(s_[i]);
            s_.erase(s_.begin() + long(i));
            Nodes replacement;
            // Bare, such a member's ORDER BY or LIMIT would apply to the whole compound, so it
            // becomes SELECT * FROM (...). Its TOP has already turned into LIMIT when the group
            // was rewritten.
            if (HasOwnOrderOrLimit(member.inner)) {
                replacement = {Word("SELECT", member.token.spaceBefore), Symbol("*"), Word("FROM")};
                member.token.spaceBefore = true;
                replacement.push_back(std::move(member));
            } else {
                replacement = std::move(member.inner);
                // Without this blank a member written directly after its keyword, as in ALL(SELECT
                // a), would lose the separation its parenthesis gave.
                if (!replacement.empty())
                    replacement.front().token.spaceBefore = member.token.spaceBefore || i > 0;
            }
            s_.insert(s_.begin() + long(i), replacement.begin(), replacement.end());
            // Steps to the last inserted node. The replacement holds at least a SELECT, so the
            // subtraction cannot wrap.
            i += replacement.size() - 1;
        }
    }

    // Whether a compound member may start at i: right after UNION [ALL], EXCEPT or INTERSECT.
    bool IsMemberStart(size_t i) const
    {
        if (i == 0)
            return false;
        if (IsCompoundWord(s_, i - 1))
            return true;
        return IsWord(s_, i - 1, "ALL") && i >= 2 && IsCompoundWord(s_, i - 2);
    }

    // SELECT [DISTINCT] TOP n ... -> SELECT [DISTINCT] ... LIMIT n at the end of
    // that select; a member of a compound select is wrapped, so that its limit
    // stays its own. The ORDER BY after the last member orders the compound.
    void RewriteTop()
    {
        for (size_t p = 0; p < s_.size(); ++p) {
            if (!IsWord(s_, p, "SELECT"))
                continue;
            size_t q = p + 1;
            if (IsAnyWordAt(s_, q, {"DISTINCT", "ALL"}))
                ++q;
            if (!IsWord(s_, q, "TOP") || q + 1 >= s_.size())
                continue;
            // The count is one node whether written 10 or (10). It is copied because the erase
            // below removes it.
            Node count = s_[q + 1];
            count.token.spaceBefore = true;
            s_.erase(s_.begin() + long(q), s_.begin() + long(q) + 2);
            size_t end = p + 1;
            while (end < s_.size() && !IsCompoundWord(s_, end))
                ++end;
            const bool member = end < s_.size() || IsMemberStart(p);
            // The last member's limit goes before the ORDER BY, which belongs to the compound. A
            // select on its own keeps the order first: SELECT TOP 2 a FROM t ORDER BY a becomes
            // SELECT a FROM t ORDER BY a LIMIT 2.
            if (member && end == s_.size())
                end = FindWord(s_, "ORDER", p + 1);
            s_.insert(s_.begin() + long(end), {Word("LIMIT"), count});
        }
    }

    // A compound member with a limit of its own is wrapped, so that the limit
    // stays its own; this comes last, when the member's own rewrites are done.
    void WrapLimitedMembers()
    {
        for (size_t p = 0; p < s_.size(); ++p) {
            if (!IsWord(s_, p, "SELECT"))
                continue;
            size_t end = p + 1;
            while (end < s_.size() && !IsCompoundWord(s_, end))
                ++end;
            const bool member = end < s_.size() || IsMemberStart(p);
            if (member && end == s_.size())
                end = FindWord(s_, "ORDER", p + 1);
            if (!member || FindWord(s_, "LIMIT", p, end) == end)
                continue;
            // Example: SELECT a FROM t LIMIT 2 UNION SELECT b FROM u becomes SELECT * FROM (SELECT
            // a FROM t LIMIT 2) UNION SELECT b FROM u, and the limit no longer touches the second
            // member.
            Nodes select(s_.begin() + long(p), s_.begin() + long(end));
            const bool space = select.front().token.spaceBefore;
            s_.erase(s_.begin() + long(p), s_.begin() + long(end));
            const Nodes wrapped{Word("SELECT", space), Symbol("*"), Word("FROM"), GroupNode(std::move(select))};
            s_.insert(s_.begin() + long(p), wrapped.begin(), wrapped.end());
            // p lands on the new group, so the select moved into it is not met again.
            p += wrapped.size() - 1;
        }
    }

    // Whether a group at i stands where a value is expected (a scalar subquery)
    // rather than after IN, EXISTS, FROM or JOIN or in a FROM list.
    bool IsValuePosition(size_t i) const
    {
        // At the start of a group, as in ((SELECT ...) + 1), the subquery is a value; at the start
        // of the statement it is the statement itself.
        if (i == 0)
            return inGroup_;
        if (Has(s_, i - 1, kPrecedesSubquery) || IsComparisonAt(s_, i - 1) || IsBinaryOperator(s_, i - 1))
            return true;
        if (!IsSymbol(s_, i - 1, ","))
            return false;
        // After a comma the nearest clause word to the left decides: one that names tables means a
        // FROM list, one that starts a value list means a value. When neither is found, the comma
        // parts a call's arguments if this level is a group.
        for (size_t k = i; k-- > 0;) {
            if (Has(s_, k, kNamesTables))
                return false;
            if (Has(s_, k, kStartsValueList))
                return true;
        }
        return inGroup_;
    }

    static bool HasAggregate(const Nodes& s)
    {
        for (size_t k = 0; k < s.size(); ++k) {
            if (IsCallGroup(s, k + 1) && Has(s, k, kAggregate))
                return true;
            // Looks into groups too, so that an aggregate among the arguments of another call is
            // found.
            if (s[k].group && HasAggregate(s[k].inner))
                return true;
        }
        return false;
    }

    // The select list of the select starting at 0: [begin, end).
    static std::pair<size_t, size_t> SelectList(const Nodes& select) { return {1, SelectListEnd(select, 1)}; }

    // Makes a scalar subquery that yields a second row fail, as the business
    // dialect does, instead of the engine's taking the first row.
    void GuardScalarSubqueries()
    {
        for (size_t i = 0; i < s_.size(); ++i) {
            if (IsSelectGroup(s_, i) && IsValuePosition(i))
                GuardSubquery(s_[i].inner);
        }
    }

    // A plain select takes rg_single around its value; one that may yield
    // several rows otherwise (a compound, DISTINCT, GROUP BY, a limit, an
    // order) is read through rg_single from outside. An aggregate without
    // GROUP BY yields one row.
    static void GuardSubquery(Nodes& select)
    {
        auto [begin, end] = SelectList(select);
        const bool distinct = IsWord(select, begin, "DISTINCT");
        if (distinct || IsWord(select, begin, "ALL"))
            ++begin;
        // Only a single named value can be wrapped; a longer list or * is left to the engine.
        if (begin == end || SplitAtCommas(select, begin, end).size() != 1 || IsSymbol(select, begin, "*"))
            return;
        bool compound = false;
        // Searched from the end of the first select list onwards, where a compound word of this
        // level has to stand.
        for (size_t k = end; k < select.size(); ++k)
            compound = compound || IsCompoundWord(select, k);
        const bool grouped = FindWord(select, "GROUP") < select.size();
        // rg_single inside such a select would be worked out before the limit, per group, or for
        // the first member only, so it has to read the finished rows from outside.
        if (compound || distinct || grouped || HasOwnOrderOrLimit(select))
            GuardFromOutside(select, begin, end);
        else if (!HasAggregate(select))
            GuardSimple(select, begin, end);
    }

    static void GuardSimple(Nodes& select, size_t begin, size_t end)
    {
        // The select was collated before, so SELECT a FROM t arrives as SELECT a COLLATE
        // Chinese_PRC_CI_AS AS a FROM t. What stands before AS goes into the call and the name is
        // dropped, as a scalar value needs none.
        const size_t as = FindWord(select, "AS", begin, end);
        Nodes list(select.begin() + long(begin), select.begin() + long(as));
        select.erase(select.begin() + long(begin), select.begin() + long(end));
        select.insert(select.begin() + long(begin), {Word("rg_single"), GroupNode(std::move(list), false)});
    }

    static void GuardFromOutside(Nodes& select, size_t begin, size_t end)
    {
        const size_t as = FindWord(select, "AS", begin, end);
        select.erase(select.begin() + long(as), select.begin() + long(end));
        // The value gets a fixed name that the outer select can refer to: SELECT DISTINCT a FROM t
        // becomes SELECT rg_single(rg_value) FROM (SELECT DISTINCT a COLLATE Chinese_PRC_CI_AS AS
        // rg_value FROM t).
        select.insert(select.begin() + long(as), {Word("AS"), Word("rg_value")});
        select = {Word("SELECT", false), Word("rg_single"), GroupNode({Word("rg_value")}, false), Word("FROM"),
                  GroupNode(std::move(select))};
    }

    static Nodes Apply(const Node& op, Nodes left, Nodes right)
    {
        const bool space = left.empty() || left.front().token.spaceBefore;
        if (!right.empty())
            right.front().token.spaceBefore = true;
        // An operator without a function of its own stays between its operands as it was.
        const char* function = ArithmeticFunction(op.token.text);
        if (!function) {
            left.push_back(op);
            left.insert(left.end(), right.begin(), right.end());
            return left;
        }
        Nodes args = std::move(left);
        args.push_back(Symbol(",", false));
        args.insert(args.end(), right.begin(), right.end());
        return {Word(function, space), GroupNode(std::move(args), false)};
    }

    // a + b becomes rg_plus(a, b), which decides at run time between joining
    // texts and adding numbers; a - b, a * b, a / b and a % b likewise. * / %
    // bind tighter; operators of one level associate left.
    void RewriteArithmetic()
    {
        for (size_t i = 0; i < s_.size();) {
            size_t end = OperandEnd(s_, i);
            if (end == i) {
                ++i;
                continue;
            }
            std::vector<size_t> operators;
            while (IsBinaryOperator(s_, end)) {
                const size_t next = OperandEnd(s_, end + 1);
                // An operator with no operand after it ends the chain, and the part before it is
                // folded alone.
                if (next == end + 1)
                    break;
                operators.push_back(end);
                end = next;
            }
            if (!operators.empty())
                end = FoldArithmetic(i, operators, end);
            i = end;
        }
    }

    // Rebuilds the expression [begin, end) with its operators at [operators]; returns its new end.
    size_t FoldArithmetic(size_t begin, const std::vector<size_t>& operators, size_t end)
    {
        const bool space = s_[begin].token.spaceBefore;
        std::vector<Nodes> operands;
        std::vector<Node> ops;
        size_t from = begin;
        for (size_t op : operators) {
            operands.emplace_back(s_.begin() + long(from), s_.begin() + long(op));
            ops.push_back(s_[op]);
            from = op + 1;
        }
        operands.emplace_back(s_.begin() + long(from), s_.begin() + long(end));
        // Example: for a + b * c - d the first loop makes the terms a, b * c and d with the
        // operators + and - left over. The second loop joins them from the left: first a with the
        // product, then that sum with d.
        std::vector<Nodes> terms{std::move(operands[0])};
        std::vector<Node> additive;
        for (size_t k = 0; k < ops.size(); ++k) {
            if (ops[k].token.Has(kMultiplicative)) {
                terms.back() = Apply(ops[k], std::move(terms.back()), std::move(operands[k + 1]));
            } else {
                additive.push_back(ops[k]);
                terms.push_back(std::move(operands[k + 1]));
            }
        }
        Nodes acc = std::move(terms[0]);
        for (size_t k = 0; k < additive.size(); ++k)
            acc = Apply(additive[k], std::move(acc), std::move(terms[k + 1]));
        // The outermost call takes the blank that stood before the first operand, so SELECT a + b
        // keeps its separation.
        acc.front().token.spaceBefore = space;
        s_.erase(s_.begin() + long(begin), s_.begin() + long(end));
        s_.insert(s_.begin() + long(begin), acc.begin(), acc.end());
        return begin + acc.size();
    }

    // A text literal compared with a number or a date becomes one, as the
    // business dialect converts it to the other side's type.
    void ConvertLiteralsAgainstTypedValues()
    {
        for (size_t i = 1; i + 1 < s_.size(); ++i) {
            if (IsComparisonAt(s_, i)) {
                // Example: in 1 + 1 = '2' the left side is an Integer, so the literal becomes
                // rg_convert('int', '2').
                if (IsLoneLiteral(s_, i + 1))
                    ConvertLiteral(s_, i + 1, KindBefore(i));
                else if (IsKind(s_, i - 1, TokenKind::String) && !(i >= 2 && IsBinaryOperator(s_, i - 2)))
                    ConvertLiteral(s_, i - 1, KindOfRange(s_, i + 1, ExpressionEnd(s_, i + 1)));
            } else if (IsWord(s_, i, "BETWEEN") && IsLoneLiteral(s_, i + 1) && IsWord(s_, i + 2, "AND") &&
                       IsLoneLiteral(s_, i + 3)) {
                const ValueKind kind = KindBefore(i);
                // The upper bound goes first: converting a literal inserts a node, which would
                // shift the place of the upper bound if the lower one were done before it.
                ConvertLiteral(s_, i + 3, kind);
                ConvertLiteral(s_, i + 1, kind);
            } else if (IsWord(s_, i, "IN") && IsCallGroup(s_, i + 1) && !IsSelectGroup(s_, i + 1)) {
                const ValueKind kind = KindBefore(i);
                Nodes& list = s_[i + 1].inner;
                // From the back for the same reason: an insertion moves only what lies behind it,
                // which is already done. Literals that are part of an expression, without a comma
                // or the list's edge on both sides, are left alone.
                for (size_t k = list.size(); k-- > 0;)
                    if (IsKind(list, k, TokenKind::String) && (k == 0 || IsSymbol(list, k - 1, ",")) &&
                        (k + 1 == list.size() || IsSymbol(list, k + 1, ",")))
                        ConvertLiteral(list, k, kind);
            }
        }
    }

    static bool IsLoneLiteral(const Nodes& s, size_t i)
    {
        // A literal followed by an operator is part of an expression, and one with a COLLATE is
        // marked as text on purpose.
        return IsKind(s, i, TokenKind::String) && !IsBinaryOperator(s, i + 1) && !IsWord(s, i + 1, "COLLATE");
    }

    // The kind of the expression before the operator at i (a NOT before it left out).
    ValueKind KindBefore(size_t i) const
    {
        // In x NOT IN (...) and x NOT BETWEEN ... the expression ends before the NOT.
        const size_t end = IsWord(s_, i - 1, "NOT") ? i - 1 : i;
        return KindOfRange(s_, ExpressionStart(s_, end), end);
    }

    static void ConvertLiteral(Nodes& s, size_t i, ValueKind kind)
    {
        // Indexed by ValueKind, so the order must follow the enum: Unknown, Integer, Number, Date.
        // Unknown converts nothing.
        static constexpr const char* types[] = {nullptr, "'int'", "'float'", "'datetime'"};
        const char* type = types[int(kind)];
        if (!type)
            return;
        Node literal = s[i];
        const bool space = literal.token.spaceBefore;
        literal.token.spaceBefore = true;
        s[i] = GroupNode({MakeNode(TokenKind::String, type), Symbol(",", false), literal}, false);
        s.insert(s.begin() + long(i), Word("rg_convert", space));
    }

    // Text literals, computed values and columns of tables made by SELECT INTO
    // compare under the collation; the engine would compare them byte by byte.
    void CollateLiterals()
    {
        // Positions are only collected at first and the collations written in one go at the end,
        // so that no insertion shifts a position noted before.
        std::vector<size_t> marks;
        auto markLiteral = [&](size_t k) {
            if (IsKind(s_, k, TokenKind::String) && !IsWord(s_, k + 1, "COLLATE"))
                marks.push_back(k);
        };
        // A column assigned in SET stays as it is.
        auto assigned = [&](size_t k) {
            // The operand's start is looked up so that a qualified column counts as well: in SET
            // t.a = 1 the walk from a goes back to t, before which SET stands. UnqualifySetColumns
            // later relies on the "=" following such a name directly.
            const size_t start = OperandStart(s_, k + 1);
            return start > 0 && start <= k && (IsWord(s_, start - 1, "SET") || IsSymbol(s_, start - 1, ","));
        };
        auto markComputed = [&](size_t k) {
            const bool name =
                ((IsKind(s_, k, TokenKind::Word) && !IsReserved(s_, k)) || IsKind(s_, k, TokenKind::QuotedName)) &&
                !assigned(k);
            if ((IsGroup(s_, k) || name) && !IsWord(s_, k + 1, "COLLATE"))
                marks.push_back(k);
        };
        for (size_t i = 0; i < s_.size(); ++i) {
            const bool compare = IsComparisonAt(s_, i) || IsAnyWordAt(s_, i, {"LIKE", "BETWEEN"});
            // For IN only the left side is marked here; the literals of its list are not.
            if (compare || IsWord(s_, i, "IN")) {
                if (i > 0) {
                    markLiteral(i - 1);
                    markComputed(i - 1);
                }
            }
            // AND reaches the upper bound of a BETWEEN, and WHEN the literals of a CASE x WHEN
            // 'a'.
            if (compare || IsAnyWordAt(s_, i, {"AND", "WHEN"}))
                markLiteral(i + 1);
        }
        if (marks.empty())
            return;
        std::sort(marks.begin(), marks.end());
        Nodes out;
        out.reserve(s_.size() + 2 * marks.size());
        size_t next = 0;
        for (size_t k = 0; k < s_.size(); ++k) {
            out.push_back(std::move(s_[k]));
            if (next < marks.size() && marks[next] == k) {
                out.push_back(Word("COLLATE"));
                out.push_back(Word(kCollate));
                // One node can be marked twice, like 'a' in WHEN 'a' = b, once for the WHEN and
                // once for the "=". Passing over the repeats writes a single COLLATE.
                while (next < marks.size() && marks[next] == k)
                    ++next;
            }
        }
        s_ = std::move(out);
    }

    // Every selected value carries the collation, so that DISTINCT, UNION,
    // derived tables and tables made by SELECT INTO compare texts as columns
    // do. A column keeps its name.
    void CollateSelectItems()
    {
        for (size_t p = 0; p < s_.size(); ++p) {
            if (!IsWord(s_, p, "SELECT"))
                continue;
            const size_t begin = IsAnyWordAt(s_, p + 1, {"DISTINCT", "ALL"}) ? p + 2 : p + 1;
            const size_t end = SelectListEnd(s_, begin);
            if (begin == end)
                continue;
            std::vector<Nodes> items = SplitAtCommas(s_, begin, end);
            for (Nodes& item : items)
                CollateItem(item);
            const Nodes joined = JoinWithCommas(items);
            s_.erase(s_.begin() + long(begin), s_.begin() + long(end));
            s_.insert(s_.begin() + long(begin), joined.begin(), joined.end());
            // Goes on behind the rewritten list, so that other selects of a compound on this level
            // are found too.
            p = begin + joined.size() - 1;
        }
    }

    static bool IsName(const Nodes& s, size_t i)
    {
        return (IsKind(s, i, TokenKind::Word) && !IsReserved(s, i) && !Has(s, i, kValueWord)) ||
               IsKind(s, i, TokenKind::QuotedName);
    }

    void CollateItem(Nodes& item)
    {
        // An item that already names a collation is left alone, which also covers a compound
        // member whose group was rewritten before it was unwrapped.
        if (item.empty() || IsSymbol(item, item.size() - 1, "*") || FindWord(item, "COLLATE") < item.size())
            return;
        // Items of the form name = value and those that are or use a variable at this level stay
        // as they are.
        for (size_t k = 0; k < item.size(); ++k)
            if (IsSymbol(item, k, "=") || IsKind(item, k, TokenKind::Variable))
                return;
        size_t expressionEnd = FindWord(item, "AS");
        // A name or text after a complete operand is an alias even without AS: in a b an operand
        // ends before b. In t.a the "." before the last name shows that it is part of the column.
        const bool alias =
            expressionEnd < item.size() ||
            (item.size() >= 2 && (IsName(item, item.size() - 1) || IsKind(item, item.size() - 1, TokenKind::String)) &&
             OperandStart(item, item.size() - 1) < item.size() - 1 && !IsSymbol(item, item.size() - 2, "."));
        if (alias && expressionEnd == item.size())
            expressionEnd = item.size() - 1;
        Nodes collate{Word("COLLATE"), Word(kCollate)};
        if (alias) {
            // The alias was written without AS, so the word is added: a b becomes a COLLATE
            // Chinese_PRC_CI_AS AS b. With an AS present only the collation goes in before it.
            if (expressionEnd == item.size() - 1)
                collate.push_back(Word("AS"));
        } else if (IsName(item, item.size() - 1) && OperandStart(item, item.size()) == 0) {
            collate.push_back(Word("AS"));
            collate.push_back(item.back());
            collate.back().token.spaceBefore = true;
        } else {
            // The name the engine gives a value without one.
            collate.push_back(Word("AS"));
            // The name is made up here from the item's text and does not appear in the batch,
            // hence the store.
            collate.push_back(MakeNode(TokenKind::QuotedName, store_.Keep(QuoteIdentifier(NodesText(item)))));
        }
        item.insert(item.begin() + long(expressionEnd), collate.begin(), collate.end());
    }

    // ORDER BY and GROUP BY terms sort and group under the collation too.
    void CollateOrderTerms(std::string_view clause)
    {
        for (size_t i = 0; i + 1 < s_.size(); ++i) {
            if (!IsWord(s_, i, clause) || !IsWord(s_, i + 1, "BY"))
                continue;
            size_t end = i + 2;
            while (end < s_.size() && !Has(s_, end, kEndsOrderTerms))
                ++end;
            std::vector<Nodes> terms = SplitAtCommas(s_, i + 2, end);
            for (Nodes& term : terms)
                CollateTerm(term);
            const Nodes joined = JoinWithCommas(terms);
            s_.erase(s_.begin() + long(i) + 2, s_.begin() + long(end));
            s_.insert(s_.begin() + long(i) + 2, joined.begin(), joined.end());
            // Together with the loop's own step this moves past BY and the terms just written.
            i += 1 + joined.size();
        }
    }

    static void CollateTerm(Nodes& term)
    {
        // A lone number is the position of a select item and not a value, so it stays.
        if (term.empty() || FindWord(term, "COLLATE") < term.size() ||
            (term.size() == 1 && IsKind(term, 0, TokenKind::Number)))
            return;
        size_t at = term.size();
        // The direction must stay last: a DESC becomes a COLLATE Chinese_PRC_CI_AS DESC. The next
        // test leaves 2 DESC alone for the same reason as a bare 2.
        if (IsAnyWordAt(term, at - 1, {"ASC", "DESC"}))
            --at;
        if (at == 1 && IsKind(term, 0, TokenKind::Number))
            return;
        term.insert(term.begin() + long(at), {Word("COLLATE"), Word(kCollate)});
    }

    Nodes& s_;
    bool inGroup_;
    TextStore& store_;
};

// ---- whole statements ---------------------------------------------------------

bool IsTempName(const Node& node)
{
    // Holds only after RewriteNamesAndCalls, which turns temporary names into quoted ones that
    // begin this way.
    return !node.group && node.token.kind == TokenKind::QuotedName && node.token.text.rfind("\"#", 0) == 0;
}

// The nodes of a possibly dotted name starting at i; returns its end.
size_t NameEnd(const Nodes& s, size_t i)
{
    // Takes the first node and then pairs of a dot and a part, so for db.t x starting at 0 the
    // answer is 3, the place of x.
    size_t j = i + 1;
    while (IsSymbol(s, j, ".") && j + 1 < s.size())
        j += 2;
    return j;
}

class StatementRewriter {
public:
    StatementRewriter(Nodes& s, TextStore& store) : s_(s), store_(store) {}

    void Run()
    {
        if (IsWord(s_, 0, "PRAGMA"))
            return;  // the engine's own statement
        // DELETE t and INSERT t are allowed in the business dialect without FROM and INTO. The
        // words go in first, so that the passes below see one form. INSERT OR ... is the engine's
        // own form and stays.
        if (IsWord(s_, 0, "DELETE") && !IsWord(s_, 1, "FROM"))
            s_.insert(s_.begin() + 1, Word("FROM"));
        if (IsWord(s_, 0, "INSERT") && !IsAnyWordAt(s_, 1, {"INTO", "OR"}))
            s_.insert(s_.begin() + 1, Word("INTO"));
        LevelRewriter(s_, false, store_).Run();
        // Stripping hints and owner names can leave nothing, and the steps below, like the caller,
        // read the first node.
        if (s_.empty())
            throw SqlDialectError("Incorrect syntax: the statement holds nothing but hints or owner names.");
        if (IsWord(s_, 0, "CREATE") && IsWord(s_, 1, "TABLE"))
            RewriteCreateTable();
        else if (IsWord(s_, 0, "SELECT"))
            RewriteSelectInto();
        else if (IsWord(s_, 0, "UPDATE"))
            RewriteUpdate();
    }

private:
    // Text columns of a new table take the collation, as the database's default.
    void RewriteCreateTable()
    {
        // CREATE TABLE #t becomes CREATE TEMP TABLE "#t". The added word moves the name from place
        // 2 to 3, which the next line allows for.
        if (s_.size() > 2 && IsTempName(s_[2]))
            s_.insert(s_.begin() + 1, Word("TEMP"));
        const size_t columns = NameEnd(s_, IsWord(s_, 1, "TEMP") ? 3 : 2);
        if (!IsCallGroup(s_, columns))
            return;
        std::vector<Nodes> definitions = SplitAtCommas(s_[columns].inner);
        for (Nodes& definition : definitions) {
            // Table constraints are no columns, and a column that names its own collation keeps
            // it.
            if (definition.size() < 2 || FindWord(definition, "COLLATE") < definition.size() ||
                Has(definition, 0, kConstraint))
                continue;
            const std::optional<SystemType> type = SystemTypeNamed(UnquotedName(definition[1].token));
            if (!type || type->kind != SystemType::Text)
                continue;
            // The collation comes after the type's length: name varchar(20) NOT NULL gets it at
            // place 3, between (20) and NOT.
            const size_t at = IsGroup(definition, 2) ? 3 : 2;
            definition.insert(definition.begin() + long(at), {Word("COLLATE"), Word(kCollate)});
        }
        s_[columns].inner = JoinWithCommas(definitions);
    }

    // SELECT ... INTO name FROM ... -> CREATE [TEMP] TABLE name AS SELECT ...
    // FROM ...: columns take the types of what they receive, values known to
    // be numbers included; their texts compare under the collation the select
    // list and the comparisons name.
    void RewriteSelectInto()
    {
        // Without INTO the search gives the size and the next test leaves the select as it is.
        const size_t into = FindWord(s_, "INTO");
        if (into + 1 >= s_.size())
            return;
        const size_t nameEnd = NameEnd(s_, into + 1);
        Nodes name(s_.begin() + long(into) + 1, s_.begin() + long(nameEnd));
        // Example: SELECT a INTO #t FROM u ends as CREATE TEMP TABLE "#t" AS SELECT a COLLATE
        // Chinese_PRC_CI_AS AS a FROM u.
        const bool temp = IsTempName(name.front());
        s_.erase(s_.begin() + long(into), s_.begin() + long(nameEnd));
        // Called once INTO and the name are gone, so that the select list reaches exactly up to
        // the place where INTO stood.
        TypeNumericItems(into);
        s_.front().token.spaceBefore = true;
        name.front().token.spaceBefore = true;
        Nodes create{Word("CREATE", false)};
        if (temp)
            create.push_back(Word("TEMP"));
        create.push_back(Word("TABLE"));
        create.insert(create.end(), name.begin(), name.end());
        create.push_back(Word("AS"));
        s_.insert(s_.begin(), create.begin(), create.end());
    }

    // A number computed in the select list [1, end) is cast to its type, which
    // the new table's column then takes.
    void TypeNumericItems(size_t end)
    {
        const size_t begin = IsAnyWordAt(s_, 1, {"DISTINCT", "ALL"}) ? 2 : 1;
        std::vector<Nodes> items = SplitAtCommas(s_, begin, end);
        for (Nodes& item : items) {
            // The items were collated before, so the expression ends at whichever of COLLATE and
            // AS comes first: 5 COLLATE Chinese_PRC_CI_AS AS n becomes CAST(5 AS INTEGER) COLLATE
            // Chinese_PRC_CI_AS AS n.
            const size_t expressionEnd = std::min(FindWord(item, "COLLATE"), FindWord(item, "AS"));
            const ValueKind kind = KindOfRange(item, 0, expressionEnd);
            // Columns and other values of unknown kind keep their form. An empty item is Unknown
            // too, so front() below has a node to read.
            if (kind != ValueKind::Integer && kind != ValueKind::Number)
                continue;
            const bool space = item.front().token.spaceBefore;
            Nodes inner(item.begin(), item.begin() + long(expressionEnd));
            inner.push_back(Word("AS"));
            inner.push_back(Word(kind == ValueKind::Integer ? "INTEGER" : "NUMERIC"));
            item.erase(item.begin(), item.begin() + long(expressionEnd));
            item.insert(item.begin(), {Word("CAST", space), GroupNode(std::move(inner), false)});
        }
        const Nodes joined = JoinWithCommas(items);
        s_.erase(s_.begin() + long(begin), s_.begin() + long(end));
        s_.insert(s_.begin() + long(begin), joined.begin(), joined.end());
    }

    // UPDATE alias SET alias.col = ... FROM t1 alias, t2 WHERE ...
    //   -> UPDATE t1 SET col = ... FROM t2 WHERE ... with alias.x read as t1.x.
    void RewriteUpdate()
    {
        const size_t set = FindWord(s_, "SET");
        if (set >= s_.size() || set < 2)
            return;
        // The last part of the name between UPDATE and SET, which may be a table or an alias from
        // the FROM list.
        const std::string target = UnquotedName(s_[set - 1].token);
        const size_t from = FindWord(s_, "FROM", set);
        if (from < s_.size())
            MoveTargetOutOfFrom(set, from, target);
        UnqualifySetColumns();
    }

    void MoveTargetOutOfFrom(size_t set, size_t from, const std::string& target)
    {
        // Example, collations aside: UPDATE a SET a.x = b.y FROM t1 a, t2 b WHERE a.id = b.id. The
        // item t1 a matches the target a and leaves the list, and the result is UPDATE t1 SET x =
        // b.y FROM t2 b WHERE t1.id = b.id.
        size_t end = from + 1;
        while (end < s_.size() && !Has(s_, end, kEndsUpdateSources))
            ++end;
        std::vector<Nodes> items = SplitAtCommas(s_, from + 1, end);
        for (size_t k = 0; k < items.size(); ++k) {
            const Nodes& item = items[k];
            // A derived table cannot be the target, and an item with a JOIN cannot be taken out of
            // the list as a whole.
            if (item.empty() || item.front().group || FindWord(item, "JOIN") < item.size())
                continue;
            const size_t tableEnd = NameEnd(item, 0);
            const size_t aliasAt = IsWord(item, tableEnd, "AS") ? tableEnd + 1 : tableEnd;
            const bool aliased = aliasAt < item.size();
            const std::string alias = aliased ? UnquotedName(item[aliasAt].token) : std::string();
            // The target may be named by the alias or by the last part of the table's name.
            // Without an alias the first comparison is against an empty text.
            if (!EqualsNoCase(alias, target) && !EqualsNoCase(UnquotedName(item[tableEnd - 1].token), target))
                continue;
            Nodes table(item.begin(), item.begin() + long(tableEnd));
            table.front().token.spaceBefore = true;
            items.erase(items.begin() + long(k));
            Nodes rest = JoinWithCommas(items);
            if (!rest.empty())
                rest.front().token.spaceBefore = true;
            // When no other table remains, FROM goes too; otherwise it stays and the erase starts
            // one node later.
            s_.erase(s_.begin() + long(from) + (rest.empty() ? 0 : 1), s_.begin() + long(end));
            s_.insert(s_.begin() + long(from) + (rest.empty() ? 0 : 1), rest.begin(), rest.end());
            // The part before SET is changed last: the FROM list lies behind it, so the position
            // of SET is still right at this point.
            s_.erase(s_.begin() + 1, s_.begin() + long(set));
            s_.insert(s_.begin() + 1, table.begin(), table.end());
            if (aliased)
                RenameQualifier(s_, alias, table.back().token);
            return;
        }
    }

    static void RenameQualifier(Nodes& s, const std::string& alias, const SqlToken& table)
    {
        for (size_t i = 0; i < s.size(); ++i) {
            // Sub-selects may refer to the updated table as well, so the renaming goes into the
            // groups.
            if (s[i].group)
                RenameQualifier(s[i].inner, alias, table);
            else if (IsSymbol(s, i + 1, ".") &&
                     (IsKind(s, i, TokenKind::Word) || IsKind(s, i, TokenKind::QuotedName)) &&
                     EqualsNoCase(UnquotedName(s[i].token), alias) && !(i > 0 && IsSymbol(s, i - 1, "."))) {
                const bool space = s[i].token.spaceBefore;
                s[i].token = table;
                s[i].token.spaceBefore = space;
            }
        }
    }

    // SET t.col = ... -> SET col = ...: the engine takes bare column names only.
    void UnqualifySetColumns()
    {
        // Looked up again, since the target before SET may have changed its length.
        const size_t set = FindWord(s_, "SET");
        size_t end = set + 1;
        while (end < s_.size() && !IsAnyWordAt(s_, end, {"FROM", "WHERE"}))
            ++end;
        bool assignmentStart = true;
        for (size_t i = set + 1; i < end; ++i) {
            // Only the name right after SET or after a comma of this level is an assigned column;
            // t.x on the right of an "=" keeps its qualifier. Two nodes go, so end moves with
            // them.
            if (assignmentStart && IsSymbol(s_, i + 1, ".") && i + 3 < end && IsSymbol(s_, i + 3, "=")) {
                const bool space = s_[i].token.spaceBefore;
                s_.erase(s_.begin() + long(i), s_.begin() + long(i) + 2);
                s_[i].token.spaceBefore = space;
                end -= 2;
            }
            assignmentStart = IsSymbol(s_, i, ",");
        }
    }

    Nodes& s_;
    TextStore& store_;
};

bool ReturnsRows(const Nodes& s)
{
    return Has(s, 0, kReturnsRows) || IsSelectGroup(s, 0);
}

// The argument's value; name takes its "@name" when it is passed by name.
std::string ProcedureArgument(const Nodes& arg, std::string& name)
{
    // Example: for @n = -5 the name is "@n", i moves to 2, and the sign and number that remain
    // give "-5". Text literals lose their quotes. Expressions and bare words are refused.
    size_t i = 0;
    name.clear();
    if (IsKind(arg, 0, TokenKind::Variable) && IsSymbol(arg, 1, "=")) {
        name = arg[0].token.text;
        i = 2;
    }
    if (arg.size() == i + 1 && IsKind(arg, i, TokenKind::String))
        return StringValue(arg[i].token.text);
    if (arg.size() == i + 1 && IsKind(arg, i, TokenKind::Number))
        return std::string(arg[i].token.text);
    if (arg.size() == i + 2 && IsSymbol(arg, i, "-") && IsKind(arg, i + 1, TokenKind::Number))
        return "-" + std::string(arg[i + 1].token.text);
    throw SqlDialectError("Procedure arguments must be literals: " + NodesText(arg));
}

SqlStatement TranslateExec(const Nodes& s)
{
    size_t i = 1;
    if (IsSymbol(s, i + 1, ".") && EqualsNoCase(UnquotedName(s[i].token), "dbo"))
        i += 2;
    // The form EXEC('...') has a group here and is refused.
    if (i >= s.size() || s[i].group || !(IsKind(s, i, TokenKind::Word) || IsKind(s, i, TokenKind::QuotedName)))
        throw SqlDialectError("exec runs a stored procedure by name only.");
    SqlStatement statement;
    statement.procedure = UnquotedName(s[i].token);
    statement.returnsRows = true;
    if (i + 1 < s.size()) {
        // arguments and argumentNames grow together; a positional argument has an empty name.
        for (const Nodes& arg : SplitAtCommas(s, i + 1)) {
            std::string name;
            statement.arguments.push_back(ProcedureArgument(arg, name));
            statement.argumentNames.push_back(std::move(name));
        }
    }
    return statement;
}

bool IsTrigger(const std::vector<SqlToken>& tokens, size_t begin)
{
    if (begin >= tokens.size() || !tokens[begin].IsWord("CREATE"))
        return false;
    size_t i = begin + 1;
    if (i < tokens.size() && (tokens[i].IsWord("TEMP") || tokens[i].IsWord("TEMPORARY")))
        ++i;
    return i < tokens.size() && tokens[i].IsWord("TRIGGER");
}

// Half open, [begin, end). SplitStatements stores none that is empty, so tokens[end - 1] exists.
struct TokenRange {
    size_t begin, end;
};

// Where a new statement starts without a ";" before it, as the business
// dialect allows: a data-changing keyword at the outer level, or a SELECT
// after a statement that cannot continue with one.
bool StartsStatement(const std::vector<SqlToken>& tokens, size_t i, size_t begin, bool valuesSeen)
{
    const SqlToken& t = tokens[i];
    const SqlToken& previous = tokens[i - 1];
    // After such a word the next keyword continues the statement. The caller makes sure that i
    // lies behind begin, so there is a previous token.
    if (previous.Has(kKeepsNextKeyword))
        return false;
    if (t.Has(kStartsStatement))
        return true;
    if (!t.IsWord("SELECT"))
        return false;
    const SqlToken& first = tokens[begin];
    // INSERT INTO t SELECT ... is one statement, but in INSERT INTO t VALUES (1) SELECT 2 the
    // SELECT starts a second one, because the values have been seen.
    return first.IsWord("UPDATE") || first.IsWord("DELETE") || first.IsWord("DROP") ||
           (first.IsWord("INSERT") && valuesSeen);
}

std::vector<TokenRange> SplitStatements(const std::vector<SqlToken>& tokens)
{
    std::vector<TokenRange> ranges;
    size_t begin = 0;
    int depth = 0, blocks = 0;
    bool trigger = false, valuesSeen = false;
    auto close = [&](size_t end) {
        // Skips empty ranges, as a doubled or trailing ";" would give.
        if (end > begin)
            ranges.push_back({begin, end});
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const SqlToken& t = tokens[i];
        // The first token of a range sets the state anew. This happens here for the start of the
        // batch and after a ";".
        if (i == begin) {
            trigger = IsTrigger(tokens, i);
            valuesSeen = false;
            blocks = 0;
        }
        if (t.Is("("))
            ++depth;
        else if (t.Is(")"))
            --depth;
        else if (trigger && (t.IsWord("BEGIN") || t.IsWord("CASE")))
            ++blocks;
        else if (trigger && t.IsWord("END"))
            --blocks;
        else if (depth == 0 && t.IsWord("VALUES"))
            valuesSeen = true;
        // Inside a trigger's BEGIN ... END the ";" ends only a statement of its body. CASE is
        // counted too because it closes with the same END.
        if (t.Is(";") && depth == 0 && blocks <= 0) {
            close(i);
            begin = i + 1;
        } else if (!trigger && depth == 0 && i > begin && StartsStatement(tokens, i, begin, valuesSeen)) {
            close(i);
            // The test at the top of the loop has already passed for this token, so the state of
            // the new statement is set here.
            begin = i;
            trigger = IsTrigger(tokens, i);
            valuesSeen = false;
        }
    }
    close(tokens.size());
    return ranges;
}

void TranslateStatement(std::string_view batch, const std::vector<SqlToken>& tokens, TokenRange range,
                        std::vector<SqlStatement>& out)
{
    if (IsTrigger(tokens, range.begin)) {
        // Taken from the batch by offsets, with its spacing and ";" as written and no rewriting.
        const size_t from = tokens[range.begin].offset;
        out.push_back({std::string(batch.substr(from, tokens[range.end - 1].end - from)), {}, {}, {}, false});
        return;
    }
    const std::vector<SqlToken> own(tokens.begin() + long(range.begin), tokens.begin() + long(range.end));
    size_t i = 0;
    Nodes nodes = BuildTree(own, i, Closer::None);
    if (IsAnyWordAt(nodes, 0, {"EXEC", "EXECUTE"})) {
        out.push_back(TranslateExec(nodes));
        return;
    }
    // Decided before the rewriting, because RewriteSelectInto removes the INTO that tells a
    // table-making select from one that returns rows.
    const bool rows = ReturnsRows(nodes) && FindWord(nodes, "INTO") == nodes.size();
    // Must live until NodesText has run, as tokens made by the rewriters view its texts.
    TextStore store;
    StatementRewriter rewriter(nodes, store);
    rewriter.Run();
    nodes.front().token.spaceBefore = false;
    out.push_back({NodesText(nodes), {}, {}, {}, rows});
}

std::string_view TrimLine(std::string_view line)
{
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    return line;
}

}  // namespace

// An empty batch gives an empty list. A SqlDialectError in one statement gives up the whole list,
// so no earlier statement is handed out alone.
std::vector<SqlStatement> TranslateBatch(std::string_view batch)
{
    const std::vector<SqlToken> tokens = ScanTokens(batch);
    std::vector<SqlStatement> statements;
    for (const TokenRange& range : SplitStatements(tokens))
        TranslateStatement(batch, tokens, range, statements);
    return statements;
}

std::vector<std::string> SplitScript(std::string_view script)
{
    std::vector<std::string> batches;
    std::string current;
    auto flush = [&] {
        // Batches of blanks alone are dropped; others keep their text unchanged, blank lines
        // included.
        if (!TrimLine(current).empty())
            batches.push_back(current);
        current.clear();
    };
    while (!script.empty()) {
        const size_t newline = script.find('\n');
        // The newline stays with its line, so the joined lines give the script's exact text. The
        // last line may have none.
        const std::string_view line = script.substr(0, newline == std::string_view::npos ? script.size() : newline + 1);
        script.remove_prefix(line.size());
        // The word must stand alone on its line, in upper or lower case, with blanks around it
        // allowed; GO 5 is an ordinary line.
        if (EqualsNoCase(TrimLine(line), "GO"))
            flush();
        else
            current += line;
    }
    // The last batch usually has no GO after it.
    flush();
    return batches;
}

}  // namespace rowgate
