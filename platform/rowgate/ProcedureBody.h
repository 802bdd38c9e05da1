#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The language of stored procedure bodies: statements in the business
// code's dialect ended by ";", IF condition statement [ELSE statement], and
// BEGIN ... END blocks wherever a statement may stand.

#include "platform/rowgate/SqlTokenizer.h"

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

// The first two tokens of text when they are words, as the lexer reads them;
// a token that is none, or missing, is left empty (no text, no roles).
std::pair<SqlToken, SqlToken> LeadingWords(std::string_view text);

// False when the batch's first word, after blanks, has not the role
// kDefinesOrBranches: IsCreateProcedure, IsDropProcedure and
// IsControlFlowBatch are then false too. True when a comment comes first.
bool MayDefineOrBranch(std::string_view batch);

// A batch that begins with IF runs as a procedure body does.
bool IsControlFlowBatch(std::string_view batch);

}  // namespace rowgate
