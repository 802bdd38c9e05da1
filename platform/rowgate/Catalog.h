#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// The engine's own objects on every connection: the table of stored
// procedures, the object catalog (sysobjects, object_id, objectproperty)
// and the connection's own copies of the scratch tables.

#include "platform/rowgate/SqlDriver.h"

#include <cstdint>

struct sqlite3;

namespace rowgate {

// The table where CREATE PROCEDURE keeps each procedure's definition.
inline constexpr const char* kProceduresTable = "rowgate_procedures";

// object_id(name) and objectproperty(id, property) on one connection.
void RegisterCatalogFunctions(sqlite3* db);

// Makes the procedures table when the database lacks it and rebuilds the
// indexes of text columns when the collator's version changed.
void PrepareDatabase(SqlConnection& connection, uint32_t collatorVersion);

// The TEMP view sysobjects (name, id, xtype 'U', 'V', 'P' or 'TR').
void CreateCatalogView(SqlConnection& connection);

// For each table named in sessiontables, a TEMP table of the same
// definition, so that each connection sees only its own rows.
void CreateSessionTables(SqlConnection& connection);

}  // namespace rowgate
