/*
 * Splits a stored procedure body into a tree of steps and tells cheaply how a batch begins. The
 * parser scans the whole text into tokens once, then descends recursively over them with one
 * shared position: each parse method starts at the current token and leaves the position behind
 * what it took. Step texts are cut from the original text by token offsets, so the spacing inside
 * a statement survives. The functions at the end look only at a batch's first words and build no
 * tree.
 */
#include "platform/rowgate/ProcedureBody.h"

#include "platform/rowgate/SqlDialect.h"
#include "platform/rowgate/SqlDriver.h"
#include "platform/rowgate/SqlTokenizer.h"

#include <algorithm>

namespace rowgate {

namespace {

// Returns a copy, so a step keeps its text after the body it was cut from is gone.
std::string trimmedText(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

class BodyParser {
public:
    explicit BodyParser(std::string_view text) : text_(text), tokens_(ScanTokens(text)) {}

    ProcedureStep parseAll()
    {
        ProcedureStep block = parseSteps();
        // parseSteps stops only at the end of the text or at an END, so a token left over is an
        // END that no BEGIN opened.
        if (position_ < tokens_.size())
            throw SqlError("procedure body: END without BEGIN");
        return block;
    }

private:
    const SqlToken* peek() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
    bool peekIs(std::string_view word) const { return peek() && peek()->IsWord(word); }
    bool peekSign(std::string_view sign) const { return peek() && peek()->Is(sign); }
    void skipSemicolons()
    {
        while (peekSign(";"))
            ++position_;
    }
    // At the end of the tokens this is the text's length, so a cut up to here takes the whole
    // rest.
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
        // The condition has no closing word: it runs to the first token outside parentheses that
        // can start a statement. In IF EXISTS (SELECT 1 FROM t) DELETE FROM t the SELECT stands at
        // depth 1 and is passed over, so with DELETE in that role the condition is "EXISTS (SELECT
        // 1 FROM t)".
        while (peek() && (depth > 0 || !peek()->Has(kBodyStatement))) {
            depth += peekSign("(") ? 1 : peekSign(")") ? -1 : 0;
            ++position_;
        }
        step.text = trimmedText(text_.substr(begin, offsetHere() - begin));
        if (step.text.empty() || !peek())
            throw SqlError("procedure body: IF without a condition and a statement");
        step.steps.push_back(parseStep());
        // A ";" may stand between the first statement and its ELSE, so the search looks past it
        // and comes back here when no ELSE follows. In nested IFs the inner one looks first and
        // takes the ELSE.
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
        // Open CASE expressions, counted inside parentheses too, so that their ELSE and END are
        // not taken for those of an IF or a block.
        int cases = 0;
        for (; peek(); ++position_) {
            const SqlToken& token = *peek();
            if (token.kind == TokenKind::Symbol) {
                depth += token.Is("(") ? 1 : token.Is(")") ? -1 : 0;
                if (token.Is(";") && depth == 0)
                    break;
            } else if (token.IsWord("CASE")) {
                ++cases;
            } else if (token.IsWord("END") && cases > 0) {
                --cases;
            } else if (depth == 0 && cases == 0 && (token.IsWord("END") || token.IsWord("ELSE"))) {
                // In "SET a = CASE WHEN b THEN 1 ELSE 2 END END" the ELSE is passed with cases at
                // 1, the first END brings it to 0 and the second stops here, left for the block.
                break;
            }
        }
        return trimmedText(text_.substr(begin, offsetHere() - begin));
    }

    std::string_view text_;
    std::vector<SqlToken> tokens_;
    size_t position_ = 0;
};

}  // namespace

// The outermost step is a Block even for a single statement; an empty body gives one without
// steps.
ProcedureStep ParseProcedureBody(std::string_view body)
{
    return BodyParser(body).parseAll();
}

std::pair<SqlToken, SqlToken> LeadingWords(std::string_view text)
{
    SqlToken words[2];
    size_t position = 0;
    try {
        for (SqlToken& word : words) {
            SqlToken token;
            if (!NextToken(text, position, token) || token.kind != TokenKind::Word)
                break;
            // Stored only after the kind is checked, so a token that is no word never reaches the
            // caller.
            word = token;
        }
    } catch (const SqlDialectError&) {
        // the words found before the unclosed part
    }
    return {words[0], words[1]};
}

// Every batch passes here: most are done with at their first letter.
bool MayDefineOrBranch(std::string_view batch)
{
    const std::string_view rest =
        batch.substr(size_t(std::find_if_not(batch.begin(), batch.end(), IsBlank) - batch.begin()));
    if (rest.starts_with(kLineComment) || rest.starts_with(kBlockCommentOpen))
        return true;  // its first word lies past a comment
    // The initial can only rule a batch out; one that passes still has its whole word looked up
    // below.
    if (rest.empty() || !(KeywordRolesByInitial(rest.front()) & kDefinesOrBranches))
        return false;
    const std::string_view word =
        rest.substr(0, size_t(std::find_if_not(rest.begin(), rest.end(), IsNameByte) - rest.begin()));
    return KeywordRoles(word) & kDefinesOrBranches;
}

bool IsControlFlowBatch(std::string_view batch)
{
    return LeadingWords(batch).first.IsWord("IF");
}

}  // namespace rowgate
