/*
 * Wraps one SQLite handle that the constructor opens, the methods share and the destructor closes.
 * Engine errors leave as DbAdminError with SQLite's own text, except that RollbackIfOpen ignores
 * its result and TakeExclusively answers false for a busy database. Lock waits last up to 30
 * seconds until TakeExclusively sets the wait to zero for the rest of the connection's life.
 */
#include "platform/dbadmin/SqliteFile.h"

#include "platform/dbadmin/DbAdminError.h"

#include <sqlite3.h>

namespace dbadmin {

namespace {

constexpr int kBusyTimeoutMs = 30000;

int OpenFlags(SqliteFile::Mode mode)
{
    switch (mode) {
    case SqliteFile::Mode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case SqliteFile::Mode::ReadWrite:
        return SQLITE_OPEN_READWRITE;
    case SqliteFile::Mode::Create:
        break;
    }
    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

} // namespace

SqliteFile::SqliteFile(const QString& path, Mode mode)
{
    // NOMUTEX leaves out the engine's per-connection lock, so two threads must not use one object
    // at the same time.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, OpenFlags(mode) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle that carries the message, so it is read
        // before the close; the destructor does not run after a throwing constructor.
        const QString description = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        throw DbAdminError((path + QStringLiteral(": ") + description).toStdString());
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

SqliteFile::~SqliteFile()
{
    sqlite3_close(m_db);
}

void SqliteFile::Fail(const QString& what) const
{
    throw DbAdminError((what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db))).toStdString());
}

void SqliteFile::Execute(const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return;
    const QString description = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
    sqlite3_free(error);
    throw DbAdminError(description.toStdString());
}

void SqliteFile::RollbackIfOpen() noexcept
{
    // Autocommit is off exactly while a transaction is open.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteFile::HasTable(const QString& name)
{
    sqlite3_stmt* statement = nullptr;
    const char* sql = "select 1 from sqlite_master where type = 'table' and lower(name) = lower(?)";
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("sqlite_master"));
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    // Finalized before any throw, so the statement cannot outlive this call and hold up the close.
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Fail(QStringLiteral("sqlite_master"));
    return rc == SQLITE_ROW;
}

void SqliteFile::CopyFrom(SqliteFile& source)
{
    sqlite3_backup* backup = sqlite3_backup_init(m_db, "main", source.m_db, "main");
    if (!backup)
        Fail(QStringLiteral("backup"));
    // Waiting for the locks is the busy timeout's job.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw DbAdminError(sqlite3_errstr(rc));
}

bool SqliteFile::TakeExclusively()
{
    // Every open connection to a WAL database keeps a shared lock on its file.
    sqlite3_busy_timeout(m_db, 0);
    // In exclusive locking mode COMMIT keeps the file lock, so the database stays taken after the
    // transaction ends.
    const int rc = sqlite3_exec(m_db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_BUSY)
        return false;
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("locking"));
    return true;
}

} // namespace dbadmin
