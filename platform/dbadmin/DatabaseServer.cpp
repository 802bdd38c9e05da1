/*
 * Manages account-set databases on a PostgreSQL server, using rowgate's driver calls for names and
 * sessions and the tools pg_dump and pg_restore for content. Most operations first turn the given
 * name into the server's own spelling, then act through Driver, which reports SQL errors as
 * DbAdminError. A restore is the long path: under a lock on the name it clears old leftovers,
 * reads the dump into a side database and swaps names at the end. The names of side databases
 * carry the state, so a later run can tell from them what an interrupted restore left.
 */
#include "platform/dbadmin/DatabaseServer.h"

#include "platform/dbadmin/AccountSetHolders.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/RestoreLock.h"
#include "platform/dbadmin/ServerTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace dbadmin {

namespace {

std::string Std(const CString& text)
{
    return text.toStdString();
}

// A name of the moment beside the database's, kept apart from other processes'.
CString Beside(const CString& name, const char* purpose)
{
    // "Estate" with the purpose "restore" in process 4211 gives "Estate_restore_4211". LeftoverOf
    // takes this form apart again, so the two must change together.
    return name + "_" + purpose + "_" + CString(QString::number(QCoreApplication::applicationPid()));
}

struct Leftover {
    CString accountSet;
    bool replaced;  // the account set moved aside, not the dump being read
};

std::optional<Leftover> LeftoverOf(const CString& database)
{
    // The first group is greedy, so the last suffix counts: "A_restore_1_replaced_22" is the set
    // "A_restore_1" moved aside.
    static const QRegularExpression form(QStringLiteral("^(.+)_(restore|replaced)_\\d+$"));
    const QRegularExpressionMatch match = form.match(database.toQString());
    if (!match.hasMatch())
        return std::nullopt;
    return Leftover{CString(match.captured(1)), match.captured(2) == QStringLiteral("replaced")};
}

// An account set with such a name would be taken for a leftover and dropped or renamed by the next
// clean-up.
void RefuseLeftoverName(const CString& name)
{
    if (DatabaseServer::IsRestoreLeftover(name))
        Fail(QStringLiteral("数据库名“%1”以“_restore_”或“_replaced_”加数字结尾，这样的名称留给还原时的临时数据库")
                 .arg(name.toQString()));
}

}  // namespace

// The address is parsed once for the driver, while m_server keeps the text as given for
// ConnectionText.
DatabaseServer::DatabaseServer(const CString& server, const CString& login, const CString& password, bool loginSecure)
    : m_server(server), m_login{rowgate::ParseServerAddress(Std(server)), Std(login), Std(password), loginSecure}
{
}

// The return type is deduced from the step, so this definition has to stand before the first use
// in the file.
template <typename Step>
auto DatabaseServer::Driver(Step step) const
{
    try {
        return step();
    } catch (const rowgate::SqlError& error) {
        Fail(QString::fromUtf8(error.what()));
    }
}

bool DatabaseServer::IsRestoreLeftover(const CString& database)
{
    return LeftoverOf(database).has_value();
}

void DatabaseServer::CheckLogin() const
{
    // Listing the databases needs an accepted login, and the list itself is not used.
    Databases();
}

std::vector<CString> DatabaseServer::Databases() const
{
    std::vector<CString> names;
    for (const std::string& name : Driver([&] { return rowgate::ServerDatabases(m_login); }))
        names.emplace_back(name);
    return names;
}

// An exact match wins; otherwise the first one that differs just in letter case. With "Estate" and
// "ESTATE" on the server, "ESTATE" finds itself and "estate" finds whichever is listed first.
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

// Callers go on with the returned spelling, as the server tells letter cases apart.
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
    RefuseLeftoverName(name);
    // Find ignores letter case, so "ESTATE" is refused beside "Estate", which the server itself
    // would allow.
    if (!Find(name).IsEmpty())
        Fail(QStringLiteral("数据库“%1”已经存在").arg(name.toQString()));
    Driver([&] { rowgate::CreateServerDatabase(m_login, Std(name)); });
}

void DatabaseServer::Drop(const CString& name) const
{
    const CString database = RequireExisting(name);
    // Asked beforehand so that the operator learns that the database is in use, instead of getting
    // the server's error text.
    if (Driver([&] { return rowgate::OtherServerSessions(m_login, Std(database)); }) > 0)
        throw DatabaseInUse(Std(database), "删除");
    Driver([&] { rowgate::DropServerDatabase(m_login, Std(database)); });
}

void DatabaseServer::Backup(const CString& name, const QString& file) const
{
    const CString database = RequireExisting(name);
    // The file is made before pg_dump runs, so the dump goes into a file that already has its
    // private access rights.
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
        // --list prints the archive's table of contents and restores nothing, so the check touches
        // no database.
        contents =
            RunServerTool(QStringLiteral("pg_restore"), m_login, {QStringLiteral("--list"), info.absoluteFilePath()});
    } catch (const DbAdminError&) {
        // A file pg_restore cannot list is treated as one without a config table and gets the same
        // refusal below.
        contents.clear();
    }
    // An entry of the archive's contents: "ID; OID OID TABLE SCHEMA NAME OWNER".
    static const QRegularExpression configTable(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ config "),
                                                QRegularExpression::MultilineOption |
                                                    QRegularExpression::CaseInsensitiveOption);
    // "215; 1259 16402 TABLE public config owner" matches. The entry for the table's rows, "TABLE
    // DATA public config owner", does not, as one word alone may stand between TABLE and config.
    if (!configTable.match(QString::fromUtf8(contents)).hasMatch())
        Fail(QStringLiteral("文件“%1”不是帐套数据库的备份").arg(file));
}

void DatabaseServer::Restore(const QString& file, const CString& name) const
{
    RefuseLeftoverName(name);
    // A wrong file is refused before the lock is taken and before anything on the server changes.
    CheckDump(file);
    // Held to the end: no other restore of the name, and no pass that clears
    // leftovers, touches its databases meanwhile.
    const std::unique_ptr<RestoreLock> lock = RestoreLock::Take(m_login, name);
    if (!lock)
        throw DatabaseInUse(Std(name), "还原", "另一次还原正在进行。请等它结束，再重新还原。");
    // Has to come before Find: an account set that a broken restore moved aside may get its name
    // back here, and is then the existing one to replace.
    ClearLeftoversOf(name);
    const CString existing = Find(name);
    // An early refusal, before the long read of the dump. Sessions that connect during the read
    // are met at the renaming.
    if (!existing.IsEmpty() && Driver([&] { return rowgate::OtherServerSessions(m_login, Std(existing)); }) > 0)
        throw DatabaseInUse(Std(existing), "还原", RestoreHeldOnServer(lock->ProgramsOn(existing)));
    // The dump is read into a database of its own, which takes the name only
    // once it is whole.
    const CString incoming = Beside(name, "restore");
    // Outside the try block below, since there is nothing to drop when the creation itself fails.
    Driver([&] { rowgate::CreateServerDatabase(m_login, Std(incoming)); });
    // Swallows its own SQL error so that the caller gets the failure that stopped the restore.
    auto dropIncoming = [&] {
        try {
            rowgate::DropServerDatabase(m_login, Std(incoming));
        } catch (const rowgate::SqlError&) {
            // Left for the next restore of the name or the console to drop.
        }
    };
    // The names change together: the old set moves aside and the new one
    // takes its name in one step.
    using Renames = std::vector<std::pair<CString, CString>>;
    const CString replaced = Beside(existing, "replaced");
    // The old set must move first to free the name. The new one takes the existing spelling, not
    // the requested one: restoring "estate" over "Estate" gives "Estate" again.
    const Renames renames =
        existing.IsEmpty() ? Renames{{incoming, name}} : Renames{{existing, replaced}, {incoming, existing}};
    try {
        // --single-transaction with --exit-on-error makes the read all or nothing. Without owners
        // and privileges, the objects belong to this login and the dump's roles need not exist on
        // this server.
        RunServerTool(QStringLiteral("pg_restore"), m_login,
                      {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                       QStringLiteral("--dbname=") + incoming.toQString(), QFileInfo(file).absoluteFilePath()});
        // False means that the names could not be changed because of sessions on the database. The
        // old set still has its name then, so dropping the incoming database undoes the attempt.
        if (!lock->RenameTogether(renames)) {
            const CString held = existing.IsEmpty() ? name : existing;
            throw DatabaseInUse(Std(held), "还原", RestoreHeldOnServer(lock->ProgramsOn(held)));
        }
    } catch (const DbAdminError&) {
        dropIncoming();
        throw;
    }
    // No old set was moved aside, so there is nothing left to drop.
    if (existing.IsEmpty())
        return;
    try {
        rowgate::DropServerDatabase(m_login, Std(replaced));
    } catch (const rowgate::SqlError&) {
        // The restore is in place; the old content goes at the next restore of the name or the console's start.
    }
}

void DatabaseServer::ClearRestoreLeftovers() const
{
    // Each name is collected once, whatever its letter case, as one call clears all leftovers of a
    // name: "Estate_restore_11" and "estate_replaced_12" give one entry.
    std::vector<CString> names;
    for (const CString& database : Databases()) {
        const std::optional<Leftover> leftover = LeftoverOf(database);
        if (leftover && std::none_of(names.begin(), names.end(), [&](const CString& name) {
                return name.CompareNoCase(leftover->accountSet) == 0;
            }))
            names.push_back(leftover->accountSet);
    }
    // The lock is held in the if statement and released after each name. A name that is locked
    // elsewhere is passed over without holding up the rest.
    for (const CString& name : names) {
        // A restore of the name running anywhere holds the lock: its databases stay.
        if (const std::unique_ptr<RestoreLock> lock = RestoreLock::TryTake(m_login, name))
            ClearLeftoversOf(name);
    }
}

void DatabaseServer::ClearLeftoversOf(const CString& name) const
{
    // The account sets moved aside first: one whose name is free takes it back.
    for (const bool replaced : {true, false}) {
        // Listed again for the second pass, as the first one may have renamed or dropped
        // databases.
        for (const CString& database : Databases()) {
            const std::optional<Leftover> leftover = LeftoverOf(database);
            if (!leftover || leftover->replaced != replaced || leftover->accountSet.CompareNoCase(name) != 0)
                continue;
            // Inside the loop, so that one database that cannot be dropped or renamed does not
            // keep the others from being cleared.
            try {
                // Looked up anew for each database. Of two sets moved aside, the first takes the
                // free name back, and the second then finds it taken and is dropped.
                if (replaced && Find(leftover->accountSet).IsEmpty())
                    rowgate::RenameServerDatabase(m_login, Std(database), Std(leftover->accountSet));
                else
                    rowgate::DropServerDatabase(m_login, Std(database));
            } catch (const rowgate::SqlError&) {
                // A session still on it: tried again next time.
            }
        }
    }
}

CString DatabaseServer::ConnectionText(const CString& database) const
{
    // Quotes a value where needed, so that a ";" or "=" in a password or name does not start a new
    // part of the text.
    auto value = [](const std::string& text) { return CString(rowgate::ConnectionValue(text)); };
    CString text =
        "Provider=SQLOLEDB.1;Initial Catalog=" + value(Std(database)) + ";Data Source=" + value(Std(m_server));
    // With integrated security the text carries neither user nor password, even if the login holds
    // them.
    if (m_login.integratedSecurity)
        return text + ";Integrated Security=SSPI";
    text += ";User ID=" + value(m_login.user);
    if (!m_login.password.empty())
        text += ";Password=" + value(m_login.password);
    return text;
}

}  // namespace dbadmin
