#pragma once
// One engine connection to a database file, closed with the object; every
// failure throws DbAdminError with the engine's description.

#include <QString>

struct sqlite3;

namespace dbadmin {

class SqliteFile {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    SqliteFile(const QString& path, Mode mode);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    void Execute(const QString& sql);
    // Ends an open transaction without its changes; nothing when none is open.
    void RollbackIfOpen() noexcept;
    bool HasTable(const QString& name);
    // Copies the whole content of source into this database in one step of the
    // online backup: a consistent snapshot of source, written under this
    // database's write lock, so its other connections see the new content.
    void CopyFrom(SqliteFile& source);
    // Takes the database for this connection alone, at once: false while any
    // other connection, of this process or another, has it open.
    bool TakeExclusively();

private:
    [[noreturn]] void Fail(const QString& what) const;

    sqlite3* m_db = nullptr;
};

} // namespace dbadmin
