#pragma once
// RowGate's driver interface: for the platform layer and the test fixtures;
// business code uses RowGate.h.

#include "platform/rowgate/ResultSet.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rowgate {

// A failure reported by the engine or by RowGate itself.
struct SqlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One open connection of the engine. Statements are in the engine's own
// dialect; the connection keeps their compiled form for the next run.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement and returns its rows (none for a statement that
    // gives none). Throws SqlError.
    ResultSet run(const std::string& sql) { return run(sql, {}); }
    // The same with texts bound to its parameters ?1, ?2, ...
    ResultSet run(const std::string& sql, const std::vector<std::string>& parameters);
    // Runs one statement as run does, giving its rows to reader as the
    // engine reads them; the rows it changed itself.
    virtual int64_t read(const std::string& sql, const std::vector<std::string>& parameters, RowReader& reader) = 0;
    virtual bool inTransaction() const = 0;
    // Copies the whole content of source into this database in one step of
    // the online backup: a consistent snapshot of source, written under this
    // database's write lock, so its other connections see the new content.
    virtual void copyFrom(SqlConnection& source) = 0;
    // Takes the database for this connection alone, at once: false while any
    // other connection, of this process or another, has it open.
    virtual bool takeExclusively() = 0;
    // The names of this connection's temporary tables.
    virtual std::vector<std::string> temporaryTables() = 0;
    // Gives back the memory of the pages the connection's cache holds
    // unchanged; a long run of transactions would otherwise keep every page
    // it touched, up to the cache's limit.
    virtual void releaseMemory() = 0;
    // Caps the connection's page cache at that many KiB (0: the usual
    // size); changed pages beyond it go out to the log before the commit.
    virtual void limitCache(int kibibytes) = 0;
};

inline ResultSet SqlConnection::run(const std::string& sql, const std::vector<std::string>& parameters)
{
    return CollectRows([&](RowReader& reader) { return read(sql, parameters, reader); });
}

// Opens the account-set database in the file at path; never creates one.
// A read-only connection refuses every change. Throws SqlError when the
// file is missing or is not a database.
std::unique_ptr<SqlConnection> OpenDatabaseFile(const std::string& path, bool readOnly = false);

// Creates an empty file for an account set or a copy of one, readable and
// writable by its owner alone (0600), or also by the group of its folder
// (0660) when the folder has its set-group-ID bit: the mark of a folder an
// office shares with a group. The engine's journals beside a database file
// take the file's mode. Throws SqlError, also when the path exists.
void CreatePrivateFile(const std::string& path);

// Create makes a new file with CreatePrivateFile.
enum class FileAccess { ReadOnly, ReadWrite, Create };

// Opens a database file as it is, for the tools that handle account sets
// whole (copies, checks, removal): statements in the engine's own dialect,
// nothing set up or changed on opening. Throws SqlError.
std::unique_ptr<SqlConnection> OpenRawDatabaseFile(const std::string& path, FileAccess access);

// Whether the file holds a database (an empty file does not). The engine
// reads the file: account-set files are never opened otherwise, since
// closing such a descriptor would drop the locks of the process's
// connections to the file.
bool IsDatabaseFile(const std::string& path);

// Creates an empty database file at path, as CreatePrivateFile does; fails
// when the path exists. Used only where account sets are made.
void CreateDatabaseFile(const std::string& path);

}  // namespace rowgate
