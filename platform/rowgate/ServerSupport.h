#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// What a database on a server holds for RowGate: the collation, the
// dialect's functions (rg_*), its comparisons of texts with numbers, the
// object catalog (sysobjects, object_id, objectproperty) and the table of
// stored procedures.

#include "platform/rowgate/ResultSet.h"

#include <functional>
#include <string>

namespace rowgate {

// Runs statements in the server's own form on one connection.
using ServerRun = std::function<ResultSet(const std::string&)>;

// Creates or renews those objects when the database lacks their current
// version. The first connection to a new database does it; others wait.
void PrepareServerDatabase(const ServerRun& run);

// For each table named in sessiontables, a temporary table of the same
// columns, so that each connection sees only its own rows.
void CreateServerSessionTables(const ServerRun& run);

}  // namespace rowgate
