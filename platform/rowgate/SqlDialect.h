#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include "platform/rowgate/Collation.h"
#include "platform/rowgate/SqlFunctions.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

struct SqlStatement {
    std::string sql;                         // the statement in the engine's dialect (SQLite)
    std::string procedure;                   // set for "exec name args": the procedure's name, sql empty
    std::vector<std::string> arguments;      // the procedure's literal arguments, unquoted
    std::vector<std::string> argumentNames;  // each argument's "@name", "" for one passed by position
    bool returnsRows = false;                // a select (or an exec)
};

struct SqlDialectError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One batch as the business code writes it (statements separated by ";")
// -> its statements in the engine's dialect. Throws SqlDialectError (e.g. "IN ()").
std::vector<SqlStatement> TranslateBatch(std::string_view batch);

// A script -> its batches, split at lines holding only "GO" (any letter case, blanks around).
std::vector<std::string> SplitScript(std::string_view script);

}  // namespace rowgate
