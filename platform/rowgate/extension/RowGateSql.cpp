// The engine extension for administrators: loaded into the engine's own shell
// (".load ./libRowGateSql" in the installation folder) it registers on that
// connection the collation and the functions an account set's schema names,
// so that the shell can check, query and repair an account-set file.
//
// RowGate's registration code calls the engine library directly; the shell of
// the installation's engine links that same shared library, so both name one
// engine.

#include "platform/rowgate/Catalog.h"
#include "platform/rowgate/SqlFunctions.h"

#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_rowgatesql_init(sqlite3* db, char**,
                                                                              const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    rowgate::RegisterSqlFunctions(db);
    rowgate::RegisterCatalogFunctions(db);
    return SQLITE_OK;
}
