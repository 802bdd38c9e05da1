/*
 * Runs SQL text, one statement or several, through sqlite3_exec and exits with status 1 on the
 * first error.
 */
#include "bench/EngineStatements.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "failed: %s\n%s\n", error ? error : "", sql.c_str());
        std::exit(1);
    }
}

}  // namespace bench
