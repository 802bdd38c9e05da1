#include "platform/rowgate/ProcedureBody.h"

#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rowgate {

namespace {

// Keywords that begin a statement: the end of an IF condition.
bool beginsStatement(const ProcedureToken& token)
{
    static constexpr std::array keywords{"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "EXEC",
                                         "EXECUTE", "TRUNCATE", "IF", "BEGIN", "ALTER", "RETURN"};
    return std::any_of(keywords.begin(), keywords.end(), [&](const char* k) { return token.is(k); });
}

std::string trimmedText(std::string_view text)
{
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

class BodyParser {
public:
    explicit BodyParser(std::string_view text) : text_(text), tokens_(TokenizeProcedure(text)) {}

    ProcedureStep parseAll()
    {
        ProcedureStep block = parseSteps();
        if (position_ < tokens_.size())
            throw SqlError("procedure body: END without BEGIN");
        return block;
    }

private:
    const ProcedureToken* peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
    bool peekIs(std::string_view word) const { return peek() && peek()->is(word); }
    bool peekSign(char sign) const
    {
        return peek() && peek()->kind == ProcedureToken::Kind::Sign && peek()->text[0] == sign;
    }
    void skipSemicolons()
    {
        while (peekSign(';'))
            ++position_;
    }
    size_t offsetHere() const { return peek() ? peek()->offset : text_.size(); }

    // Steps up to an END (left for the caller) or the end of the text.
    ProcedureStep parseSteps()
    {
        ProcedureStep block;
        block.kind = ProcedureStep::Kind::Block;
        for (skipSemicolons(); peek() && !peekIs("END"); skipSemicolons()) {
            ProcedureStep step = parseStep();
            if (step.kind != ProcedureStep::Kind::Statement || !step.text.empty())
                block.steps.push_back(std::move(step));
        }
        return block;
    }

    ProcedureStep parseStep()
    {
        if (peekIs("IF")) {
            ++position_;
            return parseIf();
        }
        if (peekIs("BEGIN")) {
            ++position_;
            ProcedureStep block = parseSteps();
            if (!peekIs("END"))
                throw SqlError("procedure body: BEGIN without END");
            ++position_;
            return block;
        }
        if (peekIs("ELSE"))
            throw SqlError("procedure body: ELSE without IF");
        ProcedureStep statement;
        statement.text = statementText();
        return statement;
    }

    ProcedureStep parseIf()
    {
        ProcedureStep step;
        step.kind = ProcedureStep::Kind::If;
        size_t begin = offsetHere();
        int depth = 0;
        while (peek() && (depth > 0 || !beginsStatement(*peek()))) {
            depth += peekSign('(') ? 1 : peekSign(')') ? -1 : 0;
            ++position_;
        }
        step.text = trimmedText(text_.substr(begin, offsetHere() - begin));
        if (step.text.empty() || !peek())
            throw SqlError("procedure body: IF without a condition and a statement");
        step.steps.push_back(parseStep());
        size_t afterThen = position_;
        skipSemicolons();
        if (peekIs("ELSE")) {
            ++position_;
            step.steps.push_back(parseStep());
        } else {
            position_ = afterThen;
        }
        return step;
    }

    // A statement ends at ";" or before an ELSE or END that belongs to an
    // IF or a block (not to a CASE).
    std::string statementText()
    {
        size_t begin = offsetHere();
        int depth = 0;
        int cases = 0;
        for (; peek(); ++position_) {
            const ProcedureToken& token = *peek();
            if (token.kind == ProcedureToken::Kind::Sign) {
                char sign = token.text[0];
                depth += sign == '(' ? 1 : sign == ')' ? -1 : 0;
                if (sign == ';' && depth == 0)
                    break;
            } else if (token.is("CASE")) {
                ++cases;
            } else if (token.is("END") && cases > 0) {
                --cases;
            } else if (depth == 0 && cases == 0 && (token.is("END") || token.is("ELSE"))) {
                break;
            }
        }
        return trimmedText(text_.substr(begin, offsetHere() - begin));
    }

    std::string_view text_;
    std::vector<ProcedureToken> tokens_;
    size_t position_ = 0;
};

}  // namespace

bool ProcedureToken::is(std::string_view keyword) const
{
    return kind == Kind::Word && SameWord(text, keyword);
}

std::vector<ProcedureToken> TokenizeProcedure(std::string_view text)
{
    std::vector<ProcedureToken> tokens;
    try {
        size_t position = 0;
        for (SqlTokenView token; NextToken(text, position, token);) {
            const ProcedureToken::Kind kind = token.kind == TokenKind::String ? ProcedureToken::Kind::Literal
                                              : token.kind == TokenKind::Symbol ? ProcedureToken::Kind::Sign
                                                                                 : ProcedureToken::Kind::Word;
            tokens.push_back({kind, text.substr(token.offset, token.end - token.offset), token.offset});
        }
    } catch (const SqlDialectError& e) {
        throw SqlError(e.what());
    }
    return tokens;
}

ProcedureStep ParseProcedureBody(std::string_view body)
{
    return BodyParser(body).parseAll();
}

std::pair<std::string_view, std::string_view> LeadingWords(std::string_view text)
{
    std::string_view words[2];
    size_t position = 0;
    SqlTokenView token;
    try {
        for (std::string_view& word : words) {
            if (!NextToken(text, position, token) || token.kind != TokenKind::Word)
                break;
            size_t length = 0;
            while (length < token.text.size() && std::isalpha(static_cast<unsigned char>(token.text[length])))
                ++length;
            word = token.text.substr(0, length);
        }
    } catch (const SqlDialectError&) {
        // the words found before the unclosed part
    }
    return {words[0], words[1]};
}

bool SameWord(std::string_view word, std::string_view keyword)
{
    return word.size() == keyword.size() &&
           std::equal(word.begin(), word.end(), keyword.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
           });
}

bool IsControlFlowBatch(std::string_view batch)
{
    return SameWord(LeadingWords(batch).first, "IF");
}

}  // namespace rowgate
