#pragma once
// The account set of the fee-query benchmarks: estates E1 and E2 of 10,000
// rooms with five years of collections (about 1.5 million fee rows) and three
// months of arrears for every room.

struct sqlite3;

namespace bench {

// Opens data/bench.db of the current folder on the engine's own interface,
// with the system's SQL functions and the page cache and memory map RowGate
// gives its own connections; a failure ends the program.
sqlite3* OpenEngine();

// Writes the fees and the arrears into the account set the installation's
// scripts made, on the engine's own interface, and analyzes the database.
void SeedFeeAccountSet(sqlite3* db);

// The rows of the four fee tables.
long long FeeRows(sqlite3* db);

}  // namespace bench
