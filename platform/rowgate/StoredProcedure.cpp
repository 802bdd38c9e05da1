#include "platform/rowgate/StoredProcedure.h"

#include "platform/afx/NumberText.h"
#include "platform/rowgate/Catalog.h"
#include "platform/rowgate/ProcedureBody.h"

#include <array>
#include <cstdlib>

namespace rowgate {

namespace {

std::string quoted(std::string_view text)
{
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        if (c == '\'')
            literal += '\'';
    }
    return literal + "'";
}

std::string unbracketed(std::string_view name)
{
    if (name.size() >= 2 && (name.front() == '[' || name.front() == '"'))
        return std::string(name.substr(1, name.size() - 2));
    return std::string(name);
}

bool isNumericType(std::string_view type)
{
    static constexpr std::array numeric{"int", "bigint", "smallint", "tinyint", "bit", "float",
                                        "real", "decimal", "numeric", "money"};
    std::string base;
    for (char c : type) {
        if (c == '(' || c == ' ')
            break;
        base += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* name : numeric)
        if (base == name)
            return true;
    return false;
}

bool isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    ReadNumber(text.c_str(), &end);
    return *end == '\0' && text.find_first_of("xXnN") == std::string::npos;
}

std::string argumentLiteral(const StoredProcedure& procedure, const ProcedureParameter& parameter,
                            const std::string& argument)
{
    if (!isNumericType(parameter.type))
        return quoted(argument);
    if (argument.empty())
        return "0";
    if (!isNumber(argument))
        throw SqlError("procedure " + procedure.name + ": error converting the argument " + parameter.name +
                       " to " + parameter.type);
    return argument;
}

// The index of each parameter's argument, -1 for none.
std::vector<int> argumentOrder(const StoredProcedure& procedure, const std::vector<std::string>& names)
{
    std::vector<int> order(procedure.parameters.size(), -1);
    for (size_t k = 0; k < names.size(); ++k) {
        size_t i = k;
        if (!names[k].empty()) {
            i = 0;
            while (i < procedure.parameters.size() && !SameWord(procedure.parameters[i].name, names[k]))
                ++i;
            if (i == procedure.parameters.size())
                throw SqlError("procedure " + procedure.name + " has no parameter named " + names[k]);
        }
        if (i >= procedure.parameters.size())
            throw SqlError("procedure " + procedure.name + " takes " + std::to_string(procedure.parameters.size()) +
                           " arguments, " + std::to_string(names.size()) + " given");
        if (order[i] >= 0)
            throw SqlError("procedure " + procedure.name + ": " + procedure.parameters[i].name + " given twice");
        order[i] = int(k);
    }
    return order;
}

class DefinitionReader {
public:
    explicit DefinitionReader(std::string_view text) : text_(text), tokens_(TokenizeProcedure(text)) {}

    StoredProcedure read()
    {
        expect("CREATE");
        if (!accept("PROC"))
            expect("PROCEDURE");
        StoredProcedure procedure;
        procedure.name = readName();
        bool parenthesised = acceptSign('(');
        while (peek() && peek()->text.front() == '@') {
            procedure.parameters.push_back(readParameter());
            if (!acceptSign(','))
                break;
        }
        if (parenthesised && !acceptSign(')'))
            throw SqlError("procedure " + procedure.name + ": \")\" missing after the parameters");
        if (!peek() || !peek()->is("AS"))
            throw SqlError("procedure " + procedure.name + ": AS missing before the body");
        procedure.body = std::string(text_.substr(peek()->offset + 2));
        return procedure;
    }

    // The name in "DROP PROC[EDURE] name".
    std::string readDroppedName()
    {
        expect("DROP");
        if (!accept("PROC"))
            expect("PROCEDURE");
        return readName();
    }

private:
    const ProcedureToken* peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
    bool accept(std::string_view word)
    {
        if (!peek() || !peek()->is(word))
            return false;
        ++position_;
        return true;
    }
    bool acceptSign(char sign)
    {
        if (!peek() || peek()->kind != ProcedureToken::Kind::Sign || peek()->text[0] != sign)
            return false;
        ++position_;
        return true;
    }
    void expect(std::string_view word)
    {
        if (!accept(word))
            throw SqlError("not a procedure statement: " + std::string(word) + " expected");
    }

    std::string readName()
    {
        if (!peek() || peek()->kind != ProcedureToken::Kind::Word)
            throw SqlError("procedure definition without a name");
        std::string name = unbracketed(tokens_[position_++].text);
        if (acceptSign('.')) {  // an owner prefix such as dbo.
            if (!peek() || peek()->kind != ProcedureToken::Kind::Word)
                throw SqlError("procedure definition without a name");
            name = unbracketed(tokens_[position_++].text);
        }
        return name;
    }

    // Up to the next "," ")" "=" AS or OUTPUT outside brackets.
    std::string_view readUntilParameterEnd()
    {
        size_t begin = peek() ? peek()->offset : text_.size();
        size_t end = begin;
        int depth = 0;
        for (; peek(); ++position_) {
            const ProcedureToken& token = *peek();
            bool sign = token.kind == ProcedureToken::Kind::Sign;
            if (depth == 0 && ((sign && (token.text[0] == ',' || token.text[0] == ')' || token.text[0] == '=')) ||
                               token.is("AS") || token.is("OUTPUT") || token.is("OUT")))
                break;
            depth += sign && token.text[0] == '(' ? 1 : sign && token.text[0] == ')' ? -1 : 0;
            end = token.offset + token.text.size();
        }
        return text_.substr(begin, end - begin);
    }

    ProcedureParameter readParameter()
    {
        ProcedureParameter parameter;
        parameter.name = std::string(tokens_[position_++].text);
        parameter.type = std::string(readUntilParameterEnd());
        if (acceptSign('='))
            parameter.defaultValue = std::string(readUntilParameterEnd());
        if (!accept("OUTPUT"))
            accept("OUT");
        return parameter;
    }

    std::string_view text_;
    std::vector<ProcedureToken> tokens_;
    size_t position_ = 0;
};

}  // namespace

bool IsCreateProcedure(std::string_view batch)
{
    auto [first, second] = LeadingWords(batch);
    return SameWord(first, "CREATE") && (SameWord(second, "PROC") || SameWord(second, "PROCEDURE"));
}

bool IsDropProcedure(std::string_view statement)
{
    auto [first, second] = LeadingWords(statement);
    return SameWord(first, "DROP") && (SameWord(second, "PROC") || SameWord(second, "PROCEDURE"));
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
    if (!connection.run("SELECT 1 FROM " + table + " WHERE name = " + quoted(procedure.name)).rows.empty())
        throw SqlError("there is already a procedure named " + procedure.name);
    connection.run("INSERT INTO " + table + " (name, definition) VALUES (" + quoted(procedure.name) + ", " +
                   quoted(definition) + ")");
}

void DropProcedure(SqlConnection& connection, std::string_view statement)
{
    std::string name = DefinitionReader(statement).readDroppedName();
    std::string table = kProceduresTable;
    if (connection.run("SELECT 1 FROM " + table + " WHERE name = " + quoted(name)).rows.empty())
        throw SqlError("cannot drop the procedure " + name + ": there is none");
    connection.run("DELETE FROM " + table + " WHERE name = " + quoted(name));
}

StoredProcedure LoadProcedure(SqlConnection& connection, const std::string& name)
{
    ResultSet found = connection.run(std::string("SELECT definition FROM ") + kProceduresTable +
                                     " WHERE name = " + quoted(name));
    if (found.rows.empty())
        throw SqlError("there is no procedure named " + name);
    return ParseProcedure(found.rows[0][0].text);
}

std::string BindArguments(const StoredProcedure& procedure, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& names)
{
    std::vector<std::string> positional(arguments.size());
    const std::vector<int> order = argumentOrder(procedure, names.empty() ? positional : names);
    std::vector<std::string> values;
    for (size_t i = 0; i < procedure.parameters.size(); ++i) {
        const ProcedureParameter& parameter = procedure.parameters[i];
        if (order[i] >= 0)
            values.push_back(argumentLiteral(procedure, parameter, arguments[size_t(order[i])]));
        else if (parameter.defaultValue)
            values.push_back(*parameter.defaultValue);
        else
            throw SqlError("procedure " + procedure.name + " expects the argument " + parameter.name);
    }
    std::string bound;
    size_t copied = 0;
    for (const ProcedureToken& token : TokenizeProcedure(procedure.body)) {
        for (size_t i = 0; i < procedure.parameters.size(); ++i) {
            if (token.kind != ProcedureToken::Kind::Word || !token.is(procedure.parameters[i].name))
                continue;
            bound.append(procedure.body, copied, token.offset - copied);
            bound += values[i];
            copied = token.offset + token.text.size();
            break;
        }
    }
    bound.append(procedure.body, copied);
    return bound;
}

}  // namespace rowgate
