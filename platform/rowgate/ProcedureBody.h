#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The language of stored procedure bodies: statements in the business
// code's dialect ended by ";", IF condition statement [ELSE statement], and
// BEGIN ... END blocks wherever a statement may stand.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rowgate {

struct ProcedureStep {
    enum class Kind { Statement, If, Block };
    Kind kind = Kind::Statement;
    std::string text;                  // Statement: its text; If: the condition
    std::vector<ProcedureStep> steps;  // Block: its steps; If: then [, else]
};

// The body as a block of steps. Throws SqlError on an unbalanced block,
// SqlDialectError on an unclosed literal or comment.
ProcedureStep ParseProcedureBody(std::string_view body);

// The first two words of text after blanks and comments, empty when there
// are none. Looks no further: every batch passes here.
std::pair<std::string_view, std::string_view> LeadingWords(std::string_view text);

// A batch that begins with IF runs as a procedure body does.
bool IsControlFlowBatch(std::string_view batch);

}  // namespace rowgate
