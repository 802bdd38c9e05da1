#pragma once
// Statements the benchmarks run on the engine's own interface, beside the
// system's database layer.

#include <string>

struct sqlite3;

namespace bench {

// Runs the statement; a failure ends the program.
void Exec(sqlite3* db, const std::string& sql);

}  // namespace bench
