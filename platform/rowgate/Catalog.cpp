/*
 * Gives a connection its catalog: the procedures table, the sysobjects view, the lookup functions
 * over it and temporary copies of the scratch tables. object_id and objectproperty read
 * temp.sysobjects, so CreateCatalogView must have run before a statement uses them, and that view
 * in turn reads the table PrepareDatabase makes. The database's user_version holds the collator
 * version its indexes were built with; a difference makes PrepareDatabase rebuild them.
 */
#include "platform/rowgate/Catalog.h"

#include <sqlite3.h>

#include <string>

namespace rowgate {

namespace {

// The name goes into the statement as it stands, so it must hold no single quote; the callers here
// pass constants.
bool tableExists(SqlConnection& connection, const std::string& name)
{
    return !connection
                .run("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = '" + name + "' COLLATE NOCASE")
                .rows.empty();
}

// The engine keeps the number as a signed 32-bit value.
uint32_t storedCollatorVersion(SqlConnection& connection)
{
    // The cast undoes the sign: version 0xFFFFFFFF is stored as -1 and read back as 4294967295.
    return static_cast<uint32_t>(connection.run("PRAGMA main.user_version").rows.at(0).at(0).integer);
}

// Indexes on rg_fold(...) hold texts folded with the collator's character
// data, which changes with the collator's version.
void reindexFoldedTexts(SqlConnection& connection)
{
    const ResultSet indexes =
        connection.run("SELECT name FROM main.sqlite_master WHERE type = 'index' AND instr(sql, 'rg_fold(') > 0");
    for (const auto& row : indexes.rows) {
        std::string quoted;
        for (const char c : row.at(0).text)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        connection.run("REINDEX main.\"" + quoted + "\"");
    }
}

// "[dbo].[name]", "dbo.name" and "[name]" all name the object "name".
std::string plainObjectName(std::string name)
{
    // The owner goes before the brackets: "[dbo].[Item]" becomes "[Item]", then "Item". A text
    // that is nothing but the owner stays as it is.
    for (const char* owner : {"[dbo].", "dbo."}) {
        size_t length = std::char_traits<char>::length(owner);
        if (name.size() > length && sqlite3_strnicmp(name.c_str(), owner, static_cast<int>(length)) == 0)
            name.erase(0, length);
    }
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Runs a one-value catalog query whose parameter ?1 bind() sets; the
// function's result is that value, NULL when there is no row.
template <typename Bind>
void resultOfLookup(sqlite3_context* context, const char* sql, Bind bind)
{
    sqlite3* db = sqlite3_context_db_handle(context);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_result_error(context, sqlite3_errmsg(db), -1);
        return;
    }
    bind(statement);
    // sqlite3_result_value copies the value, so this must come before finalize, which ends the row
    // it belongs to.
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else
        sqlite3_result_null(context);
    sqlite3_finalize(statement);
}

void objectIdFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    std::string name = plainObjectName(text);
    resultOfLookup(context, "SELECT id FROM temp.sysobjects WHERE name = ?1", [&](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 1, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    });
}

// Answers 1 or 0 by comparing the object's xtype: for a view's id, "IsView" gives 1 and
// "IsUserTable" 0. An unknown property, a NULL id or an id not in sysobjects gives NULL. Only the
// fixed literals below enter the statement's text; the id is bound.
void objectPropertyFunction(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const auto* property = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
    const char* xtype = nullptr;
    if (property && sqlite3_stricmp(property, "IsUserTable") == 0)
        xtype = "'U'";
    else if (property && sqlite3_stricmp(property, "IsView") == 0)
        xtype = "'V'";
    else if (property && sqlite3_stricmp(property, "IsProcedure") == 0)
        xtype = "'P'";
    if (!xtype || sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    std::string sql = std::string("SELECT xtype = ") + xtype + " FROM temp.sysobjects WHERE id = ?1";
    resultOfLookup(context, sql.c_str(),
                   [&](sqlite3_stmt* statement) { sqlite3_bind_value(statement, 1, arguments[0]); });
}

}  // namespace

void RegisterCatalogFunctions(sqlite3* db)
{
    // Not marked deterministic, since the answers change as objects are created and dropped.
    sqlite3_create_function_v2(db, "object_id", 1, SQLITE_UTF8, nullptr, objectIdFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "objectproperty", 2, SQLITE_UTF8, nullptr, objectPropertyFunction, nullptr, nullptr,
                               nullptr);
}

void PrepareDatabase(SqlConnection& connection, uint32_t collatorVersion)
{
    // The usual case ends here without taking the write lock.
    if (tableExists(connection, kProceduresTable) && storedCollatorVersion(connection) == collatorVersion)
        return;
    connection.run("BEGIN IMMEDIATE");
    try {
        connection.run(std::string("CREATE TABLE IF NOT EXISTS ") + kProceduresTable +
                       " (name TEXT PRIMARY KEY COLLATE NOCASE, definition TEXT NOT NULL)");
        // Asked again under the write lock: another process may have finished the rebuild between
        // the first check and BEGIN IMMEDIATE.
        if (storedCollatorVersion(connection) != collatorVersion) {
            // Rebuilds the indexes that use this collation, which must already be registered on
            // the connection. Indexes over rg_fold depend on a function's result instead, so they
            // are found by their text and rebuilt separately.
            connection.run("REINDEX Chinese_PRC_CI_AS");
            reindexFoldedTexts(connection);
            // Written in the same transaction as the rebuild: if that fails, the old number stays
            // and the next call tries again.
            connection.run("PRAGMA main.user_version = " + std::to_string(static_cast<int32_t>(collatorVersion)));
        }
        connection.run("COMMIT");
    } catch (const SqlError&) {
        connection.run("ROLLBACK");
        throw;
    }
}

// Procedures get negative ids so that they cannot meet those of schema objects: a table in row 3
// has id 3, a procedure in row 3 has id -3. The view has no IF NOT EXISTS, so this runs once for a
// connection.
void CreateCatalogView(SqlConnection& connection)
{
    connection.run(std::string("CREATE TEMP VIEW sysobjects AS "
                               "SELECT name COLLATE NOCASE AS name, rowid AS id, "
                               "CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END AS xtype "
                               "FROM main.sqlite_master "
                               "WHERE type IN ('table', 'view', 'trigger') AND substr(name, 1, 7) <> 'sqlite_' "
                               "AND name <> '") +
                   kProceduresTable + "' UNION ALL SELECT name, -rowid, 'P' FROM main." + kProceduresTable);
}

// Copies the structure without rows: "CREATE TABLE Work (a INT)" runs again as "CREATE TEMP TABLE
// Work (a INT)". SQLite looks up an unqualified name among the temporary tables first, so
// statements naming Work then reach the connection's own copy. Names in sessiontables without a
// table drop out in the join.
void CreateSessionTables(SqlConnection& connection)
{
    if (!tableExists(connection, "sessiontables"))
        return;
    static const std::string prefix = "CREATE TABLE ";
    ResultSet tables = connection.run("SELECT m.sql FROM main.sessiontables s JOIN main.sqlite_master m "
                                      "ON m.type = 'table' AND m.name = s.name COLLATE NOCASE");
    for (const auto& row : tables.rows) {
        const std::string& definition = row.at(0).text;
        if (sqlite3_strnicmp(definition.c_str(), prefix.c_str(), static_cast<int>(prefix.size())) == 0)
            connection.run("CREATE TEMP TABLE " + definition.substr(prefix.size()));
    }
}

}  // namespace rowgate
