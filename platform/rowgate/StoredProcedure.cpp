/*
 * Parses CREATE PROCEDURE and DROP PROCEDURE text, keeps definitions as rows of a table in the
 * connected database, and puts a call's arguments into a procedure's body. Saving parses the
 * definition and its body before touching the table, then stores the whole text. Loading parses
 * that text again, so parameters and body are derived anew from the stored definition each time.
 * Binding needs no connection: it matches arguments to parameters, turns them into SQL literals
 * and splices these into the body by token position. Failures found here are thrown as SqlError.
 */
#include "platform/rowgate/StoredProcedure.h"

#include "platform/afx/NumberText.h"
#include "platform/rowgate/Catalog.h"
#include "platform/rowgate/DialectFacts.h"
#include "platform/rowgate/ProcedureBody.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <cstdlib>

namespace rowgate {

namespace {

// Looks up only the leading name, so "decimal(10, 2)" is judged by "decimal". A type
// SystemTypeNamed does not know counts as not numeric, and its arguments are then quoted.
bool isNumericType(std::string_view type)
{
    const std::optional<SystemType> known =
        SystemTypeNamed(type.substr(0, size_t(std::find_if_not(type.begin(), type.end(), IsNameByte) - type.begin())));
    return known && known->kind != SystemType::Text && known->kind != SystemType::Date &&
           known->kind != SystemType::DateTime;
}

// The whole text must be read as one number, so "12abc" fails at the "a". Refusing the letters x
// and n keeps out spellings such as 0x1F, nan and inf, whatever ReadNumber makes of them; 1e5 has
// neither letter.
bool isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    ReadNumber(text.c_str(), &end);
    return *end == '\0' && text.find_first_of("xXnN") == std::string::npos;
}

// A numeric argument goes into the SQL as it was written, without quotes, which is why it must
// pass isNumber first. An empty one becomes 0, since nothing at all would leave a gap in the
// statement.
std::string argumentLiteral(const StoredProcedure& procedure, const ProcedureParameter& parameter,
                            const std::string& argument)
{
    if (!isNumericType(parameter.type))
        return QuoteString(argument);
    if (argument.empty())
        return "0";
    if (!isNumber(argument))
        throw SqlError("procedure " + procedure.name + ": error converting the argument " + parameter.name + " to " +
                       parameter.type);
    return argument;
}

// The index of each parameter's argument, -1 for none.
std::vector<int> argumentOrder(const StoredProcedure& procedure, const std::vector<std::string>& names)
{
    std::vector<int> order(procedure.parameters.size(), -1);
    for (size_t k = 0; k < names.size(); ++k) {
        // An unnamed argument belongs to the parameter at its own index, even after a named one.
        // With parameters @a and @b, the names {"", "@b"} give the order {0, 1}, and {"@b", "@a"}
        // give {1, 0}.
        size_t i = k;
        if (!names[k].empty()) {
            i = 0;
            while (i < procedure.parameters.size() && !EqualsNoCase(procedure.parameters[i].name, names[k]))
                ++i;
            if (i == procedure.parameters.size())
                throw SqlError("procedure " + procedure.name + " has no parameter named " + names[k]);
        }
        // Only an unnamed argument can get here with i out of range; an unknown name has already
        // thrown.
        if (i >= procedure.parameters.size())
            throw SqlError("procedure " + procedure.name + " takes " + std::to_string(procedure.parameters.size()) +
                           " arguments, " + std::to_string(names.size()) + " given");
        // Catches a parameter reached both by position and by name: {"", "@a"} sends both
        // arguments to the first parameter.
        if (order[i] >= 0)
            throw SqlError("procedure " + procedure.name + ": " + procedure.parameters[i].name + " given twice");
        order[i] = int(k);
    }
    return order;
}

// Reads one statement from front to back with a single cursor over its tokens, so an instance
// serves one call of read or readDroppedName. It holds only a view of the text, which must outlive
// it.
class DefinitionReader {
public:
    explicit DefinitionReader(std::string_view text) : text_(text), tokens_(ScanTokens(text)) {}

    StoredProcedure read()
    {
        expect("CREATE");
        expectProcedureWord();
        StoredProcedure procedure;
        procedure.name = readName();
        bool parenthesised = acceptSign("(");
        while (peek() && peek()->kind == TokenKind::Variable) {
            procedure.parameters.push_back(readParameter());
            if (!acceptSign(","))
                break;
        }
        if (parenthesised && !acceptSign(")"))
            throw SqlError("procedure " + procedure.name + ": \")\" missing after the parameters");
        // AS is looked at but not consumed, because its offset marks where the body starts: two
        // characters further on, the length of the word. The body is thus cut from the source text
        // unchanged, not rebuilt from tokens.
        if (!peek() || !peek()->IsWord("AS"))
            throw SqlError("procedure " + procedure.name + ": AS missing before the body");
        procedure.body = std::string(text_.substr(peek()->offset + 2));
        return procedure;
    }

    // The name in "DROP PROC[EDURE] name".
    std::string readDroppedName()
    {
        expect("DROP");
        expectProcedureWord();
        return readName();
    }

private:
    const SqlToken* peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
    // Moves on only when the word matches, so optional words can be tried one after another.
    bool accept(std::string_view word)
    {
        if (!peek() || !peek()->IsWord(word))
            return false;
        ++position_;
        return true;
    }
    bool acceptSign(std::string_view sign)
    {
        if (!peek() || !peek()->Is(sign))
            return false;
        ++position_;
        return true;
    }
    void expect(std::string_view word)
    {
        if (!accept(word))
            throw SqlError("not a procedure statement: " + std::string(word) + " expected");
    }
    void expectProcedureWord()
    {
        if (!peek() || !peek()->Has(kNamesProcedure))
            throw SqlError("not a procedure statement: PROCEDURE expected");
        ++position_;
    }

    bool peekName() const
    {
        return peek() && (peek()->kind == TokenKind::Word || peek()->kind == TokenKind::QuotedName);
    }

    // With an owner prefix only the second part is returned, so dbo.p and p name the same
    // procedure in the table.
    std::string readName()
    {
        if (!peekName())
            throw SqlError("procedure definition without a name");
        std::string name = UnquotedName(tokens_[position_++]);
        if (acceptSign(".")) {  // an owner prefix such as dbo.
            if (!peekName())
                throw SqlError("procedure definition without a name");
            name = UnquotedName(tokens_[position_++]);
        }
        return name;
    }

    // Up to the next "," ")" "=" AS or OUTPUT outside brackets.
    std::string_view readUntilParameterEnd()
    {
        size_t begin = peek() ? peek()->offset : text_.size();
        size_t end = begin;
        // In "@a decimal(10, 2), @b int" the first comma stands at depth 1 and stays in the type;
        // the second, at depth 0, ends it.
        int depth = 0;
        for (; peek(); ++position_) {
            const SqlToken& token = *peek();
            if (depth == 0 && (token.Is(",") || token.Is(")") || token.Is("=") || token.IsWord("AS") ||
                               token.IsWord("OUTPUT") || token.IsWord("OUT")))
                break;
            depth += token.Is("(") ? 1 : token.Is(")") ? -1 : 0;
            // Taking the end of the last token consumed leaves out the blanks before the
            // terminator.
            end = token.end;
        }
        return text_.substr(begin, end - begin);
    }

    // The caller has checked that the cursor stands on a Variable token.
    ProcedureParameter readParameter()
    {
        ProcedureParameter parameter;
        parameter.name = std::string(tokens_[position_++].text);
        parameter.type = std::string(readUntilParameterEnd());
        if (acceptSign("="))
            parameter.defaultValue = std::string(readUntilParameterEnd());
        if (!accept("OUTPUT"))
            accept("OUT");
        return parameter;
    }

    std::string_view text_;
    std::vector<SqlToken> tokens_;
    size_t position_ = 0;
};

}  // namespace

// Looks at two words only: a malformed definition still gives true, and the error comes from
// ParseProcedure.
bool IsCreateProcedure(std::string_view batch)
{
    auto [first, second] = LeadingWords(batch);
    return first.IsWord("CREATE") && second.Has(kNamesProcedure);
}

bool IsDropProcedure(std::string_view statement)
{
    auto [first, second] = LeadingWords(statement);
    return first.IsWord("DROP") && second.Has(kNamesProcedure);
}

StoredProcedure ParseProcedure(std::string_view definition)
{
    return DefinitionReader(definition).read();
}

void SaveProcedure(SqlConnection& connection, std::string_view definition)
{
    StoredProcedure procedure = ParseProcedure(definition);
    ParseProcedureBody(procedure.body);  // refuse a body that cannot run
    std::string table = kProceduresTable;
    if (!connection.run("SELECT 1 FROM " + table + " WHERE name = " + QuoteString(procedure.name)).rows.empty())
        throw SqlError("there is already a procedure named " + procedure.name);
    // The full definition is stored, not just the body, since LoadProcedure needs the parameter
    // list as well.
    connection.run("INSERT INTO " + table + " (name, definition) VALUES (" + QuoteString(procedure.name) + ", " +
                   QuoteString(definition) + ")");
}

void DropProcedure(SqlConnection& connection, std::string_view statement)
{
    std::string name = DefinitionReader(statement).readDroppedName();
    std::string table = kProceduresTable;
    // A DELETE that matches no row is no error in SQL, so the row is looked for first.
    if (connection.run("SELECT 1 FROM " + table + " WHERE name = " + QuoteString(name)).rows.empty())
        throw SqlError("cannot drop the procedure " + name + ": there is none");
    connection.run("DELETE FROM " + table + " WHERE name = " + QuoteString(name));
}

// The name is compared as given and must come without an owner prefix, as SaveProcedure stores it.
StoredProcedure LoadProcedure(SqlConnection& connection, const std::string& name)
{
    ResultSet found = connection.run(std::string("SELECT definition FROM ") + kProceduresTable +
                                     " WHERE name = " + QuoteString(name));
    if (found.rows.empty())
        throw SqlError("there is no procedure named " + name);
    return ParseProcedure(found.rows[0][0].text);
}

std::string BindArguments(const StoredProcedure& procedure, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& names)
{
    // No names at all means every argument is positional. Otherwise names must have one entry per
    // argument, because the indices found in it are used on arguments.
    std::vector<std::string> positional(arguments.size());
    const std::vector<int> order = argumentOrder(procedure, names.empty() ? positional : names);
    std::vector<std::string> values;
    for (size_t i = 0; i < procedure.parameters.size(); ++i) {
        const ProcedureParameter& parameter = procedure.parameters[i];
        // A given argument is checked and made a literal; a default is already SQL text and goes
        // in as written.
        if (order[i] >= 0)
            values.push_back(argumentLiteral(procedure, parameter, arguments[size_t(order[i])]));
        else if (parameter.defaultValue)
            values.push_back(*parameter.defaultValue);
        else
            throw SqlError("procedure " + procedure.name + " expects the argument " + parameter.name);
    }
    // Copies the stretches between parameters and puts the values in their place. For the body "
    // SELECT @a + 1" and the value 5, the first 8 characters are copied, then "5", then the rest
    // from offset 10. Inserted values are not scanned again, so an argument containing "@b" stays
    // as it is.
    std::string bound;
    size_t copied = 0;
    for (const SqlToken& token : ScanTokens(procedure.body)) {
        for (size_t i = 0; i < procedure.parameters.size(); ++i) {
            // Whole tokens are compared, so @a does not match inside @ab, and variables that are
            // no parameters remain in the body.
            if (token.kind != TokenKind::Variable || !EqualsNoCase(token.text, procedure.parameters[i].name))
                continue;
            bound.append(procedure.body, copied, token.offset - copied);
            bound += values[i];
            copied = token.end;
            // A token is replaced once at most. After a replacement copied lies past token.offset,
            // and a second match would make the unsigned difference wrap round.
            break;
        }
    }
    bound.append(procedure.body, copied);
    return bound;
}

}  // namespace rowgate
