#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

struct sqlite3;

namespace rowgate {

// Registers on one engine connection every function and the collation the
// translated text uses.
void RegisterSqlFunctions(sqlite3* db);

}  // namespace rowgate
