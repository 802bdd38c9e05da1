#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The language of stored procedure bodies: statements in the business
// code's dialect ended by ";", IF condition statement [ELSE statement], and
// BEGIN ... END blocks wherever a statement may stand.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rowgate {

// A word, literal or sign of a procedure's text, with where it lies.
struct ProcedureToken {
    enum class Kind { Word, Literal, Sign };
    Kind kind;
    std::string_view text;
    size_t offset;

    bool is(std::string_view keyword) const;  // a word, letter case ignored
};

// Splits text into tokens; comments and blanks are left out. Literals keep
// their quotes; [names] and "names" are words.
std::vector<ProcedureToken> TokenizeProcedure(std::string_view text);

struct ProcedureStep {
    enum class Kind { Statement, If, Block };
    Kind kind = Kind::Statement;
    std::string text;                 // Statement: its text; If: the condition
    std::vector<ProcedureStep> steps;  // Block: its steps; If: then [, else]
};

// The body as a block of steps. Throws SqlError on an unbalanced block.
ProcedureStep ParseProcedureBody(std::string_view body);

// The first two words of text after blanks and comments, empty when there
// are none. Looks no further: every batch passes here.
std::pair<std::string_view, std::string_view> LeadingWords(std::string_view text);

// True when word is keyword, letter case ignored.
bool SameWord(std::string_view word, std::string_view keyword);

// A batch that begins with IF runs as a procedure body does.
bool IsControlFlowBatch(std::string_view batch);

}  // namespace rowgate
