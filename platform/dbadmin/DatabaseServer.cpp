#include "platform/dbadmin/DatabaseServer.h"

#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace dbadmin {

namespace {

std::string Std(const CString& text)
{
    return text.toStdString();
}

// A name of the moment beside the database's, kept apart from other processes'.
CString Beside(const CString& name, const char* purpose)
{
    return name + "_" + purpose + "_" + CString(QString::number(QCoreApplication::applicationPid()));
}

}  // namespace

DatabaseServer::DatabaseServer(const CString& server, const CString& login, const CString& password, bool loginSecure)
    : m_server(server), m_login{rowgate::ParseServerAddress(Std(server)), Std(login), Std(password), loginSecure}
{
}

template <typename Step>
auto DatabaseServer::Driver(Step step) const
{
    try {
        return step();
    } catch (const rowgate::SqlError& error) {
        Fail(QString::fromUtf8(error.what()));
    }
}

void DatabaseServer::CheckLogin() const
{
    Databases();
}

std::vector<CString> DatabaseServer::Databases() const
{
    std::vector<CString> names;
    for (const std::string& name : Driver([&] { return rowgate::ServerDatabases(m_login); }))
        names.emplace_back(name);
    return names;
}

CString DatabaseServer::Find(const CString& name) const
{
    CString found;
    for (const CString& database : Databases()) {
        if (database == name)
            return database;
        if (found.IsEmpty() && database.CompareNoCase(name) == 0)
            found = database;
    }
    return found;
}

CString DatabaseServer::RequireExisting(const CString& name) const
{
    const CString found = Find(name);
    if (found.IsEmpty())
        Fail(QStringLiteral("数据库“%1”不存在").arg(name.toQString()));
    return found;
}

bool DatabaseServer::IsAccountSet(const CString& name) const
{
    const CString database = RequireExisting(name);
    return Driver([&] { return rowgate::ServerDatabaseHasTable(m_login, Std(database), "config"); });
}

void DatabaseServer::Create(const CString& name) const
{
    if (!Find(name).IsEmpty())
        Fail(QStringLiteral("数据库“%1”已经存在").arg(name.toQString()));
    Driver([&] { rowgate::CreateServerDatabase(m_login, Std(name)); });
}

void DatabaseServer::Drop(const CString& name) const
{
    const CString database = RequireExisting(name);
    if (Driver([&] { return rowgate::OtherServerSessions(m_login, Std(database)); }) > 0)
        throw DatabaseInUse(Std(database), "删除");
    Driver([&] { rowgate::DropServerDatabase(m_login, Std(database)); });
}

void DatabaseServer::Backup(const CString& name, const QString& file) const
{
    const CString database = RequireExisting(name);
    Driver([&] { rowgate::CreatePrivateFile(QFile::encodeName(file).toStdString()); });
    RunServerTool(QStringLiteral("pg_dump"), m_login,
                  {QStringLiteral("--format=custom"), QStringLiteral("--file=") + QFileInfo(file).absoluteFilePath(),
                   QStringLiteral("--dbname=") + database.toQString()});
}

void DatabaseServer::CheckDump(const QString& file) const
{
    const QFileInfo info(file);
    if (!info.isFile())
        Fail(QStringLiteral("文件“%1”不存在").arg(file));
    QByteArray contents;
    try {
        contents =
            RunServerTool(QStringLiteral("pg_restore"), m_login, {QStringLiteral("--list"), info.absoluteFilePath()});
    } catch (const DbAdminError&) {
        contents.clear();
    }
    // An entry of the archive's contents: "ID; OID OID TABLE SCHEMA NAME OWNER".
    static const QRegularExpression configTable(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ config "),
                                                QRegularExpression::MultilineOption |
                                                    QRegularExpression::CaseInsensitiveOption);
    if (!configTable.match(QString::fromUtf8(contents)).hasMatch())
        Fail(QStringLiteral("文件“%1”不是帐套数据库的备份").arg(file));
}

void DatabaseServer::Restore(const QString& file, const CString& name) const
{
    CheckDump(file);
    const CString existing = Find(name);
    if (!existing.IsEmpty() && Driver([&] { return rowgate::OtherServerSessions(m_login, Std(existing)); }) > 0)
        throw DatabaseInUse(Std(existing), "还原");
    // The dump is read into a database of its own, which takes the name only
    // once it is whole.
    const CString incoming = Beside(name, "restore");
    if (!Find(incoming).IsEmpty())
        Driver([&] { rowgate::DropServerDatabase(m_login, Std(incoming)); });
    Driver([&] { rowgate::CreateServerDatabase(m_login, Std(incoming)); });
    auto dropIncoming = [&] {
        try {
            rowgate::DropServerDatabase(m_login, Std(incoming));
        } catch (const rowgate::SqlError&) {
            // Left for the next restore of the same name to drop.
        }
    };
    try {
        RunServerTool(QStringLiteral("pg_restore"), m_login,
                      {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                       QStringLiteral("--dbname=") + incoming.toQString(), QFileInfo(file).absoluteFilePath()});
    } catch (const DbAdminError&) {
        dropIncoming();
        throw;
    }
    if (existing.IsEmpty()) {
        Driver([&] { rowgate::RenameServerDatabase(m_login, Std(incoming), Std(name)); });
        return;
    }
    const CString replaced = Beside(existing, "replaced");
    try {
        rowgate::RenameServerDatabase(m_login, Std(existing), Std(replaced));
    } catch (const rowgate::SqlError&) {
        dropIncoming();
        throw DatabaseInUse(Std(existing), "还原");
    }
    try {
        rowgate::RenameServerDatabase(m_login, Std(incoming), Std(existing));
    } catch (const rowgate::SqlError& error) {
        Driver([&] { rowgate::RenameServerDatabase(m_login, Std(replaced), Std(existing)); });
        dropIncoming();
        Fail(QString::fromUtf8(error.what()));
    }
    try {
        rowgate::DropServerDatabase(m_login, Std(replaced));
    } catch (const rowgate::SqlError&) {
        // The restore is in place; the old content stays under its other name.
    }
}

CString DatabaseServer::ConnectionText(const CString& database) const
{
    auto value = [](const std::string& text) { return CString(rowgate::ConnectionValue(text)); };
    CString text =
        "Provider=SQLOLEDB.1;Initial Catalog=" + value(Std(database)) + ";Data Source=" + value(Std(m_server));
    if (m_login.integratedSecurity)
        return text + ";Integrated Security=SSPI";
    text += ";User ID=" + value(m_login.user);
    if (!m_login.password.empty())
        text += ";Password=" + value(m_login.password);
    return text;
}

}  // namespace dbadmin
