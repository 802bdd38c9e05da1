#pragma once

struct sqlite3;

namespace rowgate {

// Registers on one engine connection every function and the collation the
// translated text uses.
void RegisterSqlFunctions(sqlite3* db);

} // namespace rowgate
