#include "platform/rowgate/ServerStatement.h"

#include "platform/rowgate/DialectFacts.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>
#include <optional>

namespace rowgate {

namespace {

struct Piece {
    std::string text;  // as the server takes it
    TokenKind kind = TokenKind::Symbol;
    bool space = false;
    bool group = false;  // a parenthesised group: inner holds its content
    std::vector<Piece> inner;
    size_t parameter = 0;  // of a parameter $1, $2, ...: its number
    bool trimmed = false;  // a parameter compared without its trailing blanks

    bool IsWord(std::string_view word) const { return !group && kind == TokenKind::Word && EqualsNoCase(text, word); }
    bool Is(std::string_view sign) const { return !group && kind == TokenKind::Symbol && text == sign; }
};

using Pieces = std::vector<Piece>;

Piece WordPiece(std::string text, bool space = true)
{
    return {std::move(text), TokenKind::Word, space, false, {}};
}

Piece SignPiece(std::string text, bool space = false)
{
    return {std::move(text), TokenKind::Symbol, space, false, {}};
}

Piece Group(Pieces inner, bool space = false)
{
    return {"", TokenKind::Symbol, space, true, std::move(inner)};
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A quoted name in the server's form: double quotes, lower case.
std::string QuotedName(const SqlToken& token)
{
    std::string out = "\"";
    for (char c : Lower(UnquotedName(token)))
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

Piece FromToken(const SqlToken& token)
{
    Piece piece{std::string(token.text), token.kind, token.spaceBefore, false, {}};
    if (token.kind == TokenKind::QuotedName || token.kind == TokenKind::TempName)
        piece.text = QuotedName(token);
    else if (token.Is("=="))
        piece.text = "=";
    return piece;
}

// The number n of a parameter ?n; 0 past the server's limit of parameters,
// for a text the server then refuses.
size_t ParameterNumber(std::string_view digits)
{
    size_t n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return error == std::errc() && end == digits.data() + digits.size() && n <= 65535 ? n : 0;
}

Pieces Build(const std::vector<SqlToken>& tokens, size_t& i)
{
    Pieces out;
    while (i < tokens.size()) {
        const SqlToken& token = tokens[i++];
        if (token.Is(")"))
            return out;
        if (token.Is("?") && i < tokens.size() && tokens[i].kind == TokenKind::Number && !tokens[i].spaceBefore) {
            Piece parameter{"$" + std::string(tokens[i].text), TokenKind::Variable, token.spaceBefore, false, {}};
            parameter.parameter = ParameterNumber(tokens[i++].text);
            out.push_back(std::move(parameter));
            continue;
        }
        if (token.Is("(")) {
            Pieces inner = Build(tokens, i);
            out.push_back(Group(std::move(inner), token.spaceBefore));
            continue;
        }
        out.push_back(FromToken(token));
    }
    return out;
}

// How a parameter $n is used where it stands in the statement.
struct Uses {
    bool trimmed = false, untrimmed = false;

    // Trimmed by the driver: compared wherever it stands.
    bool TrimmedByDriver() const { return trimmed && !untrimmed; }
};

// uses[n] for each parameter $n.
void CollectUses(const Pieces& pieces, std::vector<Uses>& uses)
{
    for (const Piece& piece : pieces) {
        if (piece.group)
            CollectUses(piece.inner, uses);
        if (piece.parameter == 0)
            continue;
        if (uses.size() <= piece.parameter)
            uses.resize(piece.parameter + 1);
        (piece.trimmed ? uses[piece.parameter].trimmed : uses[piece.parameter].untrimmed) = true;
    }
}

// A compared parameter is trimmed by the server, unless the driver trims its value.
void Write(const Pieces& pieces, const std::vector<Uses>& uses, std::string& out)
{
    for (const Piece& piece : pieces) {
        if (piece.space && !out.empty())
            out += ' ';
        if (piece.group) {
            out += '(';
            Write(piece.inner, uses, out);
            out += ')';
        } else if (piece.trimmed) {
            out += uses[piece.parameter].TrimmedByDriver() ? piece.text + "::text" : "rtrim(" + piece.text + ")";
        } else {
            out += piece.text;
        }
    }
}

ServerSql Written(const Pieces& pieces, const std::string& suffix)
{
    std::vector<Uses> uses;
    CollectUses(pieces, uses);
    ServerSql sql;
    for (size_t n = 1; n < uses.size(); ++n)
        if (uses[n].TrimmedByDriver())
            sql.trimmed.push_back(n);
    Write(pieces, uses, sql.text);
    sql.text += suffix;
    return sql;
}

bool IsAny(const Piece& piece, std::initializer_list<std::string_view> words)
{
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return piece.IsWord(w); });
}

// Whether a word has a role of the keyword table.
bool HasRole(const Piece& p, uint64_t role)
{
    return !p.group && p.kind == TokenKind::Word && (KeywordRoles(p.text) & role);
}

bool IsComparison(const Piece& p)
{
    return p.Is("=") || p.Is("<>") || p.Is("!=") || p.Is("<") || p.Is(">") || p.Is("<=") || p.Is(">=");
}

// A literal text or a parameter, which the server reads as a text.
bool IsText(const Piece& p)
{
    return !p.group && (p.kind == TokenKind::String || p.kind == TokenKind::Variable);
}

// ---- types -------------------------------------------------------------------

// The type at s[i] (a word, perhaps followed by its size) in the server's form.
void RewriteType(Pieces& s, size_t i)
{
    if (i >= s.size() || s[i].group || s[i].kind != TokenKind::Word)
        return;
    const std::optional<SystemType> type = SystemTypeNamed(s[i].text);
    if (!type || type->server.name.empty())
        return;
    s[i].text = std::string(type->server.name);
    if (i + 1 < s.size() && s[i + 1].group)
        s.erase(s.begin() + long(i) + 1);
}

// CREATE [TEMP] TABLE name (column type ..., ...): each column's type.
// The column definitions, null for another statement.
Pieces* ColumnDefinitions(Pieces& s)
{
    size_t i = 0;
    if (!s.empty() && s[0].IsWord("CREATE"))
        ++i;
    if (i < s.size() && IsAny(s[i], {"TEMP", "TEMPORARY"}))
        ++i;
    if (i >= s.size() || !s[i].IsWord("TABLE"))
        return nullptr;
    for (++i; i < s.size() && !s[i].group; ++i)
        if (s[i].IsWord("AS"))
            return nullptr;
    return i < s.size() ? &s[i].inner : nullptr;
}

// "; COMMENT ON COLUMN ..." keeping the letter case of each column name of
// CREATE TABLE that has capitals, which the server folds; the driver names
// the results' columns by them.
std::string ColumnSpellings(Pieces& s)
{
    const Pieces* columns = ColumnDefinitions(s);
    if (!columns)
        return "";
    size_t at = 0;
    while (&s[at].inner != columns)
        ++at;
    if (at == 0 || s[at - 1].group || (at >= 2 && s[at - 2].Is(".")))
        return "";
    std::string comments;
    bool first = true;
    for (const Piece& piece : *columns) {
        if (first && piece.kind == TokenKind::Word && !piece.group && !HasRole(piece, kConstraint) &&
            Lower(piece.text) != piece.text)
            comments += "; COMMENT ON COLUMN " + s[at - 1].text + "." + piece.text + " IS " + QuoteString(piece.text);
        first = piece.Is(",");
    }
    return comments;
}

void RewriteColumnTypes(Pieces& columns)
{
    bool first = true;
    for (size_t k = 0; k < columns.size(); ++k) {
        if (first && !HasRole(columns[k], kConstraint))
            RewriteType(columns, k + 1);
        first = columns[k].Is(",");
    }
}

// CAST(value AS type)
void RewriteCastTypes(Pieces& s)
{
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (!s[i].IsWord("CAST") || !s[i + 1].group)
            continue;
        Pieces& inner = s[i + 1].inner;
        for (size_t k = inner.size(); k-- > 0;)
            if (inner[k].IsWord("AS")) {
                // The embedded engine's INTEGER holds 64 bits.
                if (k + 1 < inner.size() && inner[k + 1].IsWord("INTEGER"))
                    inner[k + 1].text = "bigint";
                RewriteType(inner, k + 1);
                break;
            }
    }
}

// ---- calls -------------------------------------------------------------------

// A conversion rg_convert('type', value[, style]) in the server's form: the
// function that converts (one with a direct path for short digit texts when
// there is no style and the type is named without a size), and the type its
// text is read back as, empty when the text is the value.
struct ServerConversion {
    std::string_view function = "rg_convert";
    std::string_view valueType;
};

ServerConversion ConversionOf(const Pieces& arguments)
{
    const std::string type = Lower(StringValue(arguments[0].text));
    const std::optional<SystemType> known = SystemTypeNamed(type.substr(0, type.find('(')));
    if (!known)
        return {};
    const bool oneValue =
        std::count_if(arguments.begin(), arguments.end(), [](const Piece& p) { return p.Is(","); }) == 1;
    const bool bare = type.find('(') == std::string::npos;
    return {oneValue && bare ? known->server.conversion : "rg_convert", known->server.valueType};
}

// The rg_* functions take values of any type: a literal text or parameter
// among their arguments is given its type, which the server would not infer.
void TypeTextArguments(Pieces& arguments)
{
    for (size_t k = 0; k < arguments.size(); ++k) {
        const bool alone =
            (k == 0 || arguments[k - 1].Is(",")) &&
            (k + 1 == arguments.size() || arguments[k + 1].Is(",") || arguments[k + 1].IsWord("COLLATE"));
        if (alone && (IsText(arguments[k]) || arguments[k].IsWord("NULL")))
            arguments[k].text += "::text";
    }
}

void RewriteCalls(Pieces& s)
{
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i].group || s[i].kind != TokenKind::Word || !s[i + 1].group || (i > 0 && s[i - 1].Is(".")))
            continue;
        if (EqualsNoCase(s[i].text, "rg_convert") && !s[i + 1].inner.empty() &&
            s[i + 1].inner[0].kind == TokenKind::String) {
            const ServerConversion conversion = ConversionOf(s[i + 1].inner);
            TypeTextArguments(s[i + 1].inner);
            if (!conversion.valueType.empty()) {
                Pieces cast{WordPiece(std::string(conversion.function), false), s[i + 1], WordPiece("AS"),
                            WordPiece(std::string(conversion.valueType))};
                const bool space = s[i].space;
                s.erase(s.begin() + long(i) + 1);
                s[i] = WordPiece("CAST", space);
                s.insert(s.begin() + long(i) + 1, Group(std::move(cast)));
            }
            continue;
        }
        if (const char* server = ServerFunction(s[i].text))
            s[i].text = server;
        if (s[i].text.rfind("rg_", 0) == 0)
            TypeTextArguments(s[i + 1].inner);
    }
}

// ---- LIKE --------------------------------------------------------------------

bool BeforeOperand(const Piece& p)
{
    return p.Is(",") || p.Is("=") || p.Is("<>") || p.Is(";") || HasRole(p, kStartsOperand);
}

bool AfterOperand(const Piece& p)
{
    return p.Is(",") || p.Is(";") || HasRole(p, kEndsOperand);
}

size_t OperandEndAfter(const Pieces& s, size_t i)
{
    while (i < s.size() && !AfterOperand(s[i]))
        ++i;
    return i;
}

Pieces Slice(const Pieces& s, size_t from, size_t to)
{
    Pieces out(s.begin() + long(from), s.begin() + long(to));
    if (!out.empty())
        out.front().space = false;
    return out;
}

// value [NOT] LIKE pattern [ESCAPE e]  ->  [NOT] rg_like(value, pattern[, e])
void RewriteLike(Pieces& s)
{
    for (size_t i = 1; i < s.size(); ++i) {
        if (!s[i].IsWord("LIKE"))
            continue;
        const bool negated = s[i - 1].IsWord("NOT");
        const size_t valueEnd = negated ? i - 1 : i;
        size_t begin = valueEnd;
        while (begin > 0 && !BeforeOperand(s[begin - 1]))
            --begin;
        const size_t patternEnd = OperandEndAfter(s, i + 1);
        size_t end = patternEnd;
        Pieces arguments = Slice(s, begin, valueEnd);
        arguments.push_back(SignPiece(","));
        Pieces pattern = Slice(s, i + 1, patternEnd);
        pattern.front().space = true;
        arguments.insert(arguments.end(), pattern.begin(), pattern.end());
        if (end < s.size() && s[end].IsWord("ESCAPE")) {
            end = OperandEndAfter(s, end + 1);
            arguments.push_back(SignPiece(","));
            Pieces escape = Slice(s, patternEnd + 1, end);
            escape.front().space = true;
            arguments.insert(arguments.end(), escape.begin(), escape.end());
        }
        if (begin >= valueEnd || patternEnd <= i + 1)
            continue;
        Pieces call;
        if (negated)
            call.push_back(WordPiece("NOT", s[begin].space));
        call.push_back(WordPiece("rg_like", negated || s[begin].space));
        call.push_back(Group(std::move(arguments)));
        s.erase(s.begin() + long(begin), s.begin() + long(end));
        s.insert(s.begin() + long(begin), call.begin(), call.end());
        i = begin;
    }
}

// ---- one level, then the groups in it -----------------------------------------

// The server's columns carry the collation: a value compares, sorts and
// groups under its column's, and the server refuses COLLATE on a value
// that is not a text. BINARY compares bytes, as "C" does. A literal text
// keeps its collation, in parentheses (BETWEEN takes no COLLATE otherwise);
// compared, it loses its trailing blanks, which a comparison ignores. In a
// SET list a value is stored as it is, into a column of any type.
void DropCollations(Pieces& s)
{
    bool assigning = false;
    for (size_t i = 0; i + 1 < s.size();) {
        if (s[i].IsWord("SET"))
            assigning = true;
        else if (s[i].IsWord("WHERE") || s[i].IsWord("FROM"))
            assigning = false;
        if (s[i].IsWord("COLLATE") && s[i + 1].IsWord("BINARY")) {
            s[i++ + 1].text = "\"C\"";
        } else if (s[i].IsWord("COLLATE") && !s[i + 1].group && i > 0 && IsText(s[i - 1]) && !assigning) {
            const bool compared = (i >= 2 && IsComparison(s[i - 2])) || (i + 2 < s.size() && IsComparison(s[i + 2]));
            Pieces collated{s[i - 1], s[i], s[i + 1]};
            collated[0].space = false;
            if (compared && collated[0].parameter)
                collated[0].trimmed = true;
            else if (compared)
                collated = {WordPiece("rtrim", false), Group({collated[0]}), s[i], s[i + 1]};
            const bool space = s[i - 1].space;
            s.erase(s.begin() + long(i) - 1, s.begin() + long(i) + 2);
            s.insert(s.begin() + long(i) - 1, Group(std::move(collated), space));
        } else if (s[i].IsWord("COLLATE") && !s[i + 1].group) {
            s.erase(s.begin() + long(i), s.begin() + long(i) + 2);
        } else {
            ++i;
        }
    }
}

// SELECT RAISE(ABORT, 'message') in a trigger's body fails the statement.
void RewriteRaise(Pieces& s)
{
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        if (!s[i].IsWord("SELECT") || !s[i + 1].IsWord("RAISE") || !s[i + 2].group)
            continue;
        const Pieces& inner = s[i + 2].inner;
        if (inner.size() != 3 || !inner[0].IsWord("ABORT") || inner[2].kind != TokenKind::String)
            continue;
        Pieces raise{WordPiece("RAISE", s[i].space), WordPiece("EXCEPTION"), WordPiece("USING"),
                     WordPiece("MESSAGE"),           SignPiece("=", true),   inner[2]};
        raise.back().space = true;
        s.erase(s.begin() + long(i), s.begin() + long(i) + 3);
        s.insert(s.begin() + long(i), raise.begin(), raise.end());
    }
}

void RewriteNames(Pieces& s)
{
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i].IsWord("temp") && s[i + 1].Is("."))
            s[i].text = "pg_temp";
}

// "AS 'name'" names a column as "AS name" does.
void RewriteAliases(Pieces& s)
{
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i].IsWord("AS") && !s[i + 1].group && s[i + 1].kind == TokenKind::String) {
            std::string name = Lower(StringValue(s[i + 1].text));
            std::string quoted = "\"";
            for (const char c : name)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            s[i + 1].text = quoted + "\"";
            s[i + 1].kind = TokenKind::QuotedName;
        }
}

// A subquery in FROM without a name gets one: the server requires it.
void NameDerivedTables(Pieces& s, int& count)
{
    bool from = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].IsWord("FROM") || s[i].IsWord("JOIN"))
            from = true;
        else if (HasRole(s[i], kEndsTableTerm) || s[i].IsWord("SET") || s[i].IsWord("SELECT"))
            from = false;
        if (!from || !s[i].group || s[i].inner.empty() || !s[i].inner[0].IsWord("SELECT") || i == 0 ||
            !(s[i - 1].IsWord("FROM") || s[i - 1].IsWord("JOIN") || s[i - 1].Is(",")))
            continue;
        const bool named =
            i + 1 < s.size() &&
            (s[i + 1].IsWord("AS") ||
             (!s[i + 1].group && (s[i + 1].kind == TokenKind::QuotedName ||
                                  (s[i + 1].kind == TokenKind::Word && !HasRole(s[i + 1], kEndsTableTerm | kJoin)))));
        if (!named)
            s.insert(s.begin() + long(i) + 1, WordPiece("rg_derived" + std::to_string(++count)));
    }
}

// SELECT DISTINCT ... ORDER BY: the server sorts a distinct select only by
// what it selects; grouped by every item instead, the rows are the same and
// may be sorted by any expression of them.
void GroupDistinct(Pieces& s)
{
    if (s.size() < 2 || !s[0].IsWord("SELECT") || !s[1].IsWord("DISTINCT"))
        return;
    size_t from = s.size(), order = s.size();
    for (size_t i = 2; i < s.size(); ++i) {
        if (s[i].IsWord("GROUP") || HasRole(s[i], kCompound))
            return;
        if (s[i].IsWord("FROM") && from == s.size())
            from = i;
        if (s[i].IsWord("ORDER"))
            order = i;
    }
    if (order == s.size() || from == s.size())
        return;
    Pieces group{WordPiece("GROUP"), WordPiece("BY")};
    for (size_t i = 2; i < from; ++i) {
        if (s[i].IsWord("AS")) {
            while (i + 1 < from && !s[i + 1].Is(","))
                ++i;
            continue;
        }
        group.push_back(s[i]);
    }
    group[2].space = true;
    s.insert(s.begin() + long(order), group.begin(), group.end());
    s.erase(s.begin() + 1);
}

void RewriteLevel(Pieces& s, const Pieces* keepCollations, int& derived)
{
    for (Piece& piece : s)
        if (piece.group)
            RewriteLevel(piece.inner, keepCollations, derived);
    if (&s != keepCollations)
        DropCollations(s);
    RewriteNames(s);
    RewriteRaise(s);
    RewriteAliases(s);
    NameDerivedTables(s, derived);
    RewriteCastTypes(s);
    RewriteCalls(s);
    RewriteLike(s);
    GroupDistinct(s);
}

ServerSql Rewritten(std::string_view sql)
{
    const std::vector<SqlToken> tokens = ScanTokens(sql);
    size_t i = 0;
    Pieces pieces = Build(tokens, i);
    const std::string spellings = ColumnSpellings(pieces);
    Pieces* columns = ColumnDefinitions(pieces);
    if (columns)
        RewriteColumnTypes(*columns);
    int derived = 0;
    RewriteLevel(pieces, columns, derived);
    return Written(pieces, spellings);
}

// CREATE TRIGGER name BEFORE|AFTER event ON table [FOR EACH ROW] [WHEN condition]
// BEGIN body END -> a trigger function running the body and the trigger
// calling it for each row.
std::string TriggerStatement(std::string_view sql)
{
    const std::vector<SqlToken> tokens = ScanTokens(sql);
    size_t begin = 0;
    while (begin < tokens.size() && !tokens[begin].IsWord("BEGIN"))
        ++begin;
    size_t end = tokens.size();
    while (end > begin && !tokens[end - 1].IsWord("END"))
        --end;
    size_t on = 0;
    while (on < begin && !tokens[on].IsWord("ON"))
        ++on;
    if (begin + 1 >= end || on + 1 >= begin || tokens.size() < 3)
        return Rewritten(sql).text;
    size_t headEnd = on + 2;  // after the table
    size_t when = headEnd;
    while (when < begin && !tokens[when].IsWord("WHEN"))
        ++when;
    const std::string name = Lower(UnquotedName(tokens[2]));
    const std::string function = "\"" + name + "_run\"";
    const std::string head(sql.substr(0, tokens[headEnd - 1].end));
    std::string condition;
    if (when < begin)
        condition =
            " WHEN (" +
            Rewritten(sql.substr(tokens[when + 1].offset, tokens[begin].offset - tokens[when + 1].offset)).text + ")";
    std::string body = Rewritten(sql.substr(tokens[begin].end, tokens[end - 1].offset - tokens[begin].end)).text;
    while (!body.empty() && (body.back() == ';' || body.back() == ' '))
        body.pop_back();
    return "CREATE OR REPLACE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $rg$ BEGIN " + body +
           "; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $rg$; " + Rewritten(head).text +
           " FOR EACH ROW" + condition + " EXECUTE FUNCTION " + function + "()";
}

// DROP TRIGGER name: the server names the trigger with its table.
std::string DropTriggerStatement(const std::vector<SqlToken>& tokens)
{
    const std::string name = Lower(UnquotedName(tokens[2]));
    return "DO $rg$ DECLARE target regclass; BEGIN SELECT tgrelid::regclass INTO target FROM pg_trigger "
           "WHERE tgname = " +
           QuoteString(name) + " AND NOT tgisinternal; IF target IS NULL THEN RAISE EXCEPTION 'no such trigger: %', " +
           QuoteString(name) + "; END IF; EXECUTE format('DROP TRIGGER %I ON %s', " + QuoteString(name) +
           ", target); END $rg$";
}

// CREATE TRIGGER or DROP TRIGGER: 1 or 2; 0 for any other statement.
int TriggerKind(std::string_view sql, std::vector<SqlToken>& tokens)
{
    size_t position = 0;
    SqlToken token;
    for (int k = 0; k < 3 && NextToken(sql, position, token); ++k)
        tokens.push_back(token);
    if (tokens.size() < 3 || !tokens[1].IsWord("TRIGGER"))
        return 0;
    return tokens[0].IsWord("CREATE") ? 1 : tokens[0].IsWord("DROP") ? 2 : 0;
}

}  // namespace

std::vector<std::string> ServerResultNames(std::string_view engineSql)
{
    const std::vector<SqlToken> tokens = ScanTokens(engineSql);
    std::vector<std::string> names;
    if (tokens.empty() || !tokens[0].IsWord("SELECT"))
        return names;
    int depth = 0;
    for (size_t start = 1, i = 1; i <= tokens.size(); ++i) {
        if (i < tokens.size() && (depth > 0 || !(tokens[i].Is(",") || (tokens[i].roles & kEndsSelectList)))) {
            depth += tokens[i].Is("(") ? 1 : tokens[i].Is(")") ? -1 : 0;
            continue;
        }
        if (i == start || tokens[i - 1].Is("*"))
            break;  // the columns a star stands for come in the table's order
        std::string name;
        if (i - start >= 3 && tokens[i - 2].IsWord("AS"))
            name =
                tokens[i - 1].kind == TokenKind::String ? StringValue(tokens[i - 1].text) : UnquotedName(tokens[i - 1]);
        names.push_back(name);
        if (i == tokens.size() || !tokens[i].Is(","))
            break;
        start = i + 1;
    }
    return names;
}

ServerSql ServerStatement(std::string_view engineSql)
{
    std::vector<SqlToken> head;
    switch (TriggerKind(engineSql, head)) {
    case 1: return {TriggerStatement(engineSql), {}};
    case 2: return {DropTriggerStatement(head), {}};
    default: return Rewritten(engineSql);
    }
}

}  // namespace rowgate
