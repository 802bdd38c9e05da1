/*
 * Carries out the administration of account sets either on files in the data folder or through a
 * DatabaseServer, and Server() decides which at each call. Connect stores the name, login and
 * server that later calls rely on; an empty name means not connected. On the file side, a backup
 * or a newly restored set is built in a .part file and renamed into place, while an existing set
 * is overwritten through the engine under an exclusive lock. Engine() turns the SqlError of a step
 * into DbAdminError.
 */
#include "platform/dbadmin/ServerConnection.h"

#include "platform/afx/CFile.h"
#include "platform/afx/InstallPaths.h"
#include "platform/confstore/AppConfig.h"
#include "platform/dbadmin/AccountSetFolder.h"
#include "platform/dbadmin/AccountSetHolders.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace dbadmin {

namespace {

QString LocalPath(const CString& path)
{
    return QString::fromStdString(ToNativePath(path));
}

void RequireSafeName(const CString& name)
{
    if (!IsFileSafeName(name.toQString()))
        Fail(QStringLiteral("数据库名“%1”不能用作文件名").arg(name.toQString()));
}

QString FindDatabaseFile(const CString& name)
{
    return QString::fromStdString(rowgate::FindAccountSetFile(name.toStdString()));
}

// The part file lies in the target's own folder, so the closing rename stays within one file
// system and need not copy anything.
QString PartFilePath(const QString& path)
{
    return path + QStringLiteral(".part");
}

// Removes the database with its write-ahead log, shared memory and rollback journal. A log or
// journal left behind could be applied to a later file of the same name. Files that do not exist
// are passed over.
void RemoveDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// Renames over an existing file in one step, so the target is never half written.
void ReplaceFile(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        Fail(QStringLiteral("无法写入文件“%1”").arg(to));
}

using Database = std::unique_ptr<rowgate::SqlConnection>;

// Runs a step of the engine; its failure becomes the operator's description.
template <typename Step>
auto Engine(Step step)
{
    try {
        // Fail never returns, so the result type of Engine is that of the step alone.
        return step();
    } catch (const rowgate::SqlError& error) {
        Fail(QString::fromUtf8(error.what()));
    }
}

Database OpenFile(const QString& path, rowgate::FileAccess access)
{
    return Engine([&] { return rowgate::OpenRawDatabaseFile(QFile::encodeName(path).toStdString(), access); });
}

bool HasConfigTable(rowgate::SqlConnection& database)
{
    // sqlite_master keeps a table's name as it was written, so lower() lets Config and CONFIG
    // count as well.
    return Engine([&] {
        return !database.run("select 1 from sqlite_master where type = 'table' and lower(name) = 'config'")
                    .rows.empty();
    });
}

// Leaves the finished copy at the part path, and the caller renames it. The target connection
// closes at the end of the try block, so neither the caller's rename nor the clean-up after a
// failure meets a file still open here.
void CopyIntoNewFile(rowgate::SqlConnection& source, const QString& path, const QString& journalMode)
{
    const QString part = PartFilePath(path);
    // An interrupted earlier run may have left a part file, which must not mix with the new copy.
    RemoveDatabaseFiles(part);
    try {
        Database target = OpenFile(part, rowgate::FileAccess::Create);
        Engine([&] {
            target->copyFrom(source);
            // Set after the copy, so that the mode the caller asked for is the last one applied.
            target->run("PRAGMA journal_mode = " + journalMode.toStdString());
        });
    } catch (const DbAdminError&) {
        RemoveDatabaseFiles(part);
        throw;
    }
}

}  // namespace

std::vector<CString> ServerConnection::AvailableServers()
{
    std::vector<CString> servers{CString("(local)")};
    CAppConfig setting;
    if (!setting.Open(install::kConfigFile))
        return servers;
    // A setting of "A; B;;A" gives (local), A, B: parts are trimmed, and empty, repeated and
    // embedded names are dropped.
    for (const QString& part : setting.GetValue("Servers").toQString().split(u';')) {
        const CString name(part.trimmed());
        if (!name.IsEmpty() && !rowgate::IsEmbeddedServer(name.toStdString()) &&
            std::find(servers.begin(), servers.end(), name) == servers.end())
            servers.push_back(name);
    }
    return servers;
}

// The secure setting is read during this call, so SetLoginSecure has to come first to count for
// the login.
void ServerConnection::Connect(const CString& server, const CString& login, const CString& password)
{
    if (server.IsEmpty())
        Fail(QStringLiteral("服务器名不能为空"));
    if (!rowgate::IsEmbeddedServer(server.toStdString())) {
        // The login is tried on a candidate: when it is refused, the exception leaves before a
        // member is changed, and the earlier connection stays in use.
        DatabaseServer candidate(server, login, password, m_loginSecure);
        candidate.CheckLogin();
        m_server = std::move(candidate);
        m_name = server;
        m_login = login;
        m_password = password;
        return;
    }
    m_server.reset();
    const QString folder = CurrentDataFolder();
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isWritable())
        Fail(QStringLiteral("数据文件夹“%1”不存在或不可读写").arg(folder));
    m_name = server;
    m_login = login;
    m_password = password;
}

CString ServerConnection::ConnectFor(const CString& connectionText)
{
    rowgate::ConnectionText text;
    try {
        text = rowgate::ParseConnectionText(connectionText.toStdString());
    } catch (const rowgate::SqlError& error) {
        Fail(QString::fromStdString(error.what()));
    }
    // Has to come before Connect, which hands the flag to the new DatabaseServer.
    SetLoginSecure(text.integratedSecurity);
    Connect(text.server, text.user, text.password);
    return text.catalog;
}

// Login and password stay readable afterwards, but with the name emptied Reconnect refuses, so a
// new Connect is needed.
void ServerConnection::Disconnect()
{
    m_name.Empty();
    m_server.reset();
}

void ServerConnection::Reconnect()
{
    if (m_name.IsEmpty())
        Fail(QStringLiteral("尚未连接服务器"));
    Connect(m_name, m_login, m_password);
}

void ServerConnection::RequireConnected() const
{
    if (m_name.IsEmpty())
        Fail(QStringLiteral("尚未连接服务器"));
}

// Null means either not connected or connected to the embedded engine. Methods that go on to the
// file side therefore need RequireConnected as well, directly or through RequireDatabaseFile.
const DatabaseServer* ServerConnection::Server() const
{
    return m_server && !m_name.IsEmpty() ? &*m_server : nullptr;
}

bool ServerConnection::IsServerAccountSet(const CString& database) const
{
    const DatabaseServer* server = Server();
    return server && server->IsAccountSet(database);
}

CString ServerConnection::ConnectionText(const CString& database) const
{
    if (const DatabaseServer* server = Server())
        return server->ConnectionText(database);
    // The embedded engine asks for no login, so the text carries none. Database Demo on (local)
    // gives "Provider=SQLOLEDB.1;Initial Catalog=Demo;Data Source=(local)".
    return "Provider=SQLOLEDB.1;Initial Catalog=" + database + ";Data Source=" + m_name;
}

// The one gate for file operations on an existing set: it checks the connection, then the name,
// then that the file is there, so callers get a path that is never empty.
QString ServerConnection::RequireDatabaseFile(const CString& name) const
{
    RequireConnected();
    RequireSafeName(name);
    const QString file = FindDatabaseFile(name);
    if (file.isEmpty())
        Fail(QStringLiteral("数据库“%1”不存在").arg(name.toQString()));
    return file;
}

std::vector<DatabaseInfo> ServerConnection::Databases() const
{
    RequireConnected();
    std::vector<DatabaseInfo> databases;
    if (const DatabaseServer* server = Server()) {
        for (const CString& name : server->Databases()) {
            if (!DatabaseServer::IsRestoreLeftover(name))
                databases.push_back({name, false});
        }
        return databases;
    }
    for (const QString& name : AccountSetNames())
        databases.push_back({CString(name), false});
    return databases;
}

void ServerConnection::ClearRestoreLeftovers() const
{
    RequireConnected();
    if (const DatabaseServer* server = Server())
        server->ClearRestoreLeftovers();
}

bool ServerConnection::HasDatabase(const CString& name) const
{
    RequireConnected();
    if (const DatabaseServer* server = Server())
        return !server->Find(name).IsEmpty();
    return !FindDatabaseFile(name).isEmpty();
}

void ServerConnection::CreateDatabase(const CString& name)
{
    RequireSafeName(name);
    RequireConnected();
    if (const DatabaseServer* server = Server())
        return server->Create(name);
    // The lookup disregards letter case, so an existing Demo also stands in the way of demo.
    if (HasDatabase(name))
        Fail(QStringLiteral("数据库“%1”已经存在").arg(name.toQString()));
    const QString path = NewAccountSetFilePath(name.toQString());
    try {
        rowgate::CreateDatabaseFile(QFile::encodeName(path).toStdString());
    } catch (const rowgate::SqlError& error) {
        RemoveDatabaseFiles(path);
        Fail(QString::fromUtf8(error.what()));
    }
}

void ServerConnection::DropDatabase(const CString& name)
{
    // A server that is not null already proves the connection; on the file side
    // RequireDatabaseFile checks it.
    if (const DatabaseServer* server = Server()) {
        RequireSafeName(name);
        return server->Drop(name);
    }
    const QString path = RequireDatabaseFile(name);
    Database database = OpenFile(path, rowgate::FileAccess::ReadWrite);
    if (!Engine([&] { return database->takeExclusively(); }))
        throw DatabaseInUse(name.toStdString(), "删除");
    // The exclusive lock keeps newcomers out until the files are gone.
    RemoveDatabaseFiles(path);
}

void ServerConnection::BackupDatabase(const CString& name, const CString& file)
{
    const QString target = LocalPath(file);
    // Renaming the copy over a live account set or one of the engine's files
    // beside it would pull that file away from the programs that have it open.
    if (IsInDataFolder(target))
        Fail(QStringLiteral("备份文件“%1”不能放在数据文件夹中").arg(target));
    if (const DatabaseServer* server = Server()) {
        RequireSafeName(name);
        // The dump is written to the part file, so a failed run costs only that file and an
        // earlier backup at the target stays whole.
        const QString part = PartFilePath(target);
        QFile::remove(part);
        try {
            server->Backup(name, part);
        } catch (const DbAdminError&) {
            QFile::remove(part);
            throw;
        }
        return ReplaceFile(part, target);
    }
    Database source = OpenFile(RequireDatabaseFile(name), rowgate::FileAccess::ReadWrite);
    // Journal mode DELETE keeps the backup in a single file that can be moved or read without a
    // -wal file beside it.
    CopyIntoNewFile(*source, target, QStringLiteral("DELETE"));
    ReplaceFile(PartFilePath(target), target);
}

void ServerConnection::CheckAccountSetFile(const CString& file) const
{
    const QString path = LocalPath(file);
    if (const DatabaseServer* server = Server())
        return server->CheckDump(path);
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("文件“%1”不存在").arg(path));
    // The order matters: a file that is no database is turned down by the first test and not
    // opened, so the operator reads this message and not an error of the engine.
    if (!rowgate::IsDatabaseFile(QFile::encodeName(path).toStdString()) ||
        !HasConfigTable(*OpenFile(path, rowgate::FileAccess::ReadOnly)))
        Fail(QStringLiteral("文件“%1”不是帐套数据库的备份").arg(path));
}

void ServerConnection::RestoreDatabase(const CString& file, const CString& name)
{
    RequireConnected();
    RequireSafeName(name);
    if (const DatabaseServer* server = Server())
        return server->Restore(LocalPath(file), name);
    // Checked before the target is touched, so a wrong file leaves an existing set as it was.
    CheckAccountSetFile(file);
    Database source = OpenFile(LocalPath(file), rowgate::FileAccess::ReadOnly);
    const QString existing = FindDatabaseFile(name);
    if (!existing.isEmpty()) {
        // The set is overwritten through this open connection and not swapped for another file,
        // because the exclusive lock belongs to the file that is open.
        Database database = OpenFile(existing, rowgate::FileAccess::ReadWrite);
        // Held until the copy is in, so that no program opens the set meanwhile.
        if (!Engine([&] { return database->takeExclusively(); }))
            throw DatabaseInUse(name.toStdString(), "还原", RestoreHeldHere(ProgramsRunningHere()));
        Engine([&] { database->copyFrom(*source); });
        return;
    }
    const QString path = NewAccountSetFilePath(name.toQString());
    CopyIntoNewFile(*source, path, QStringLiteral("WAL"));
    // Unlike ReplaceFile, QFile::rename refuses to replace an existing file, so a set that has
    // appeared under this name meanwhile is kept and the copy is dropped.
    if (!QFile::rename(PartFilePath(path), path)) {
        RemoveDatabaseFiles(PartFilePath(path));
        Fail(QStringLiteral("无法创建文件“%1”").arg(path));
    }
}

void ServerConnection::ExecuteImmediate(const CString& database, const CString& script)
{
    CString name = database;
    if (const DatabaseServer* server = Server()) {
        RequireSafeName(database);
        // From here on the name is the one Find answered, since the request may differ from it in
        // letter case.
        name = server->Find(database);
        if (name.IsEmpty())
            Fail(QStringLiteral("数据库“%1”不存在").arg(database.toQString()));
    } else {
        // Called for its checks alone; the connection below finds the set by its name, not by this
        // path.
        RequireDatabaseFile(database);
    }
    CAdoConnection connection;
    if (!CAdoUtil::Connect(connection, ConnectionText(name)))
        Fail(QStringLiteral("无法连接数据库“%1”：%2")
                 .arg(database.toQString(), CAdoUtil::GetLastError(&connection).toQString()));
    CString error;
    if (!RunScript(script, &connection, &error))
        Fail(error.toQString());
}

}  // namespace dbadmin
