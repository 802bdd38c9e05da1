#pragma once
// The account set of the arrears benchmarks, written set-based on the
// engine's own interface: rooms A-00001 .. A-<rooms>, each with an owner,
// monthly property fees from the start month (two months in three paid), two
// meters read monthly (the last two readings unpaid), a periodic item from
// its starting row, and some rooms one-off or apportioned charges.

#include "bench/EngineStatements.h"

#include <string>

namespace bench {

struct DuesAccountSet {
    int rooms = 10000;
    int years = 5;
    std::string start;      // the first fee month's first day, "yyyy-mm-dd"
    bool withItems = true;  // replace the charge items by the set's own
};

// Writes the set in one transaction and analyzes the database.
void SeedDuesAccountSet(sqlite3* db, const DuesAccountSet& set);

}  // namespace bench
