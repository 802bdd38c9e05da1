#include "platform/dbadmin/ServerConnection.h"

#include "platform/afx/CFile.h"
#include "platform/dbadmin/AccountSetFolder.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ConnectionText.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace dbadmin {

namespace {

[[noreturn]] void Fail(const QString& description)
{
    throw DbAdminError(description.toStdString());
}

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

QString PartFilePath(const QString& path)
{
    return path + QStringLiteral(".part");
}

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
    return Engine([&] {
        return !database.run("select 1 from sqlite_master where type = 'table' and lower(name) = 'config'")
                    .rows.empty();
    });
}

void CopyIntoNewFile(rowgate::SqlConnection& source, const QString& path, const QString& journalMode)
{
    const QString part = PartFilePath(path);
    RemoveDatabaseFiles(part);
    try {
        Database target = OpenFile(part, rowgate::FileAccess::Create);
        Engine([&] {
            target->copyFrom(source);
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
    return {CString("(local)")};
}

void ServerConnection::Connect(const CString& server, const CString& login, const CString& password)
{
    if (!rowgate::IsEmbeddedServer(server.toStdString()))
        Fail(QStringLiteral("服务器“%1”不存在或拒绝访问").arg(server.toQString()));
    const QString folder = CurrentDataFolder();
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable() || !info.isWritable())
        Fail(QStringLiteral("数据文件夹“%1”不存在或不可读写").arg(folder));
    m_name = server;
    m_login = login;
    m_password = password;
}

void ServerConnection::Disconnect()
{
    m_name.Empty();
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
    for (const QString& name : AccountSetNames())
        databases.push_back({CString(name), false});
    return databases;
}

bool ServerConnection::HasDatabase(const CString& name) const
{
    RequireConnected();
    return !FindDatabaseFile(name).isEmpty();
}

void ServerConnection::CreateDatabase(const CString& name)
{
    RequireSafeName(name);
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
    const QString path = RequireDatabaseFile(name);
    Database database = OpenFile(path, rowgate::FileAccess::ReadWrite);
    if (!Engine([&] { return database->takeExclusively(); }))
        Fail(QStringLiteral("数据库“%1”正在使用，无法删除").arg(name.toQString()));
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
    Database source = OpenFile(RequireDatabaseFile(name), rowgate::FileAccess::ReadWrite);
    CopyIntoNewFile(*source, target, QStringLiteral("DELETE"));
    ReplaceFile(PartFilePath(target), target);
}

void ServerConnection::CheckAccountSetFile(const CString& file) const
{
    const QString path = LocalPath(file);
    if (!QFileInfo(path).isFile())
        Fail(QStringLiteral("文件“%1”不存在").arg(path));
    if (!rowgate::IsDatabaseFile(QFile::encodeName(path).toStdString()) ||
        !HasConfigTable(*OpenFile(path, rowgate::FileAccess::ReadOnly)))
        Fail(QStringLiteral("文件“%1”不是帐套数据库的备份").arg(path));
}

void ServerConnection::RestoreDatabase(const CString& file, const CString& name)
{
    RequireConnected();
    RequireSafeName(name);
    CheckAccountSetFile(file);
    Database source = OpenFile(LocalPath(file), rowgate::FileAccess::ReadOnly);
    const QString existing = FindDatabaseFile(name);
    if (!existing.isEmpty()) {
        Database database = OpenFile(existing, rowgate::FileAccess::ReadWrite);
        Engine([&] { database->copyFrom(*source); });
        return;
    }
    const QString path = NewAccountSetFilePath(name.toQString());
    CopyIntoNewFile(*source, path, QStringLiteral("WAL"));
    if (!QFile::rename(PartFilePath(path), path)) {
        RemoveDatabaseFiles(PartFilePath(path));
        Fail(QStringLiteral("无法创建文件“%1”").arg(path));
    }
}

void ServerConnection::ExecuteImmediate(const CString& database, const CString& script)
{
    RequireDatabaseFile(database);
    CAdoConnection connection;
    if (!CAdoUtil::Connect(connection, "Provider=SQLOLEDB.1;Initial Catalog=" + database + ";Data Source=" + m_name))
        Fail(QStringLiteral("无法连接数据库“%1”").arg(database.toQString()));
    CString error;
    if (!RunScript(script, &connection, &error))
        Fail(error.toQString());
}

}  // namespace dbadmin
