/*
 * Tests the database operations on the local server, where each database is an SQLite file in the
 * data folder of a temporary installation. Each test connects, works through ServerConnection, and
 * then looks past it at the files themselves: their names, modes, locks and content. Where a case
 * needs a second user of a database, the test opens another connection to it in the same process
 * and keeps it open across the call being tested.
 */
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerConnection.h"
#include "platform/rowgate/CAdoUtil.h"
#include "testsupport/FileLocks.h"
#include "testsupport/TemporaryInstallation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace server_connection_test {

using dbadmin::DbAdminError;
using dbadmin::ServerConnection;

class ServerConnectionTest : public TemporaryInstallation {
protected:
    QString DataFile(const QString& name) const { return Home().filePath("data/" + name); }
    // Lists plain files only; subfolders are left out, so a test that makes one has to look into
    // it separately.
    QStringList DataFiles() const { return QDir(Home().filePath("data")).entryList(QDir::Files); }
    QDir Home() const { return QDir(QString::fromStdString(m_folder.string())); }

    static ServerConnection Connected()
    {
        ServerConnection server;
        server.Connect("(local)", "", "");
        return server;
    }
};

TEST_F(ServerConnectionTest, ConnectsOnlyTheLocalServerWithAUsableDataFolder)
{
    struct Case {
        const char* server;
        bool connects;
    };
    // Letter case does not matter, and a backslash must separate an instance name: "(LOCAL)\VTDB"
    // connects, "(local)VTDB" does not.
    const Case cases[] = {
        {"(local)", true}, {"(LOCAL)\\VTDB", true}, {"(local)VTDB", false}, {"otherhost", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        ServerConnection server;
        if (c.connects) {
            server.Connect(c.server, "sa", "pw");
            EXPECT_EQ(server.Name(), CString(c.server));
        } else {
            EXPECT_THROW(server.Connect(c.server, "sa", "pw"), DbAdminError);
            // A refused login leaves the object unconnected, with no name.
            EXPECT_TRUE(server.Name().IsEmpty());
        }
    }

    ServerConnection server = Connected();
    server.Disconnect();
    EXPECT_TRUE(server.Name().IsEmpty());
    EXPECT_THROW(server.Databases(), DbAdminError);

    // rmdir removes only an empty folder, which works here because no database has been created
    // yet. The server name stays valid, so the refusal below comes from the missing folder.
    ASSERT_TRUE(Home().rmdir("data"));
    EXPECT_THROW(server.Connect("(local)", "", ""), DbAdminError);
}

TEST_F(ServerConnectionTest, CreatesEachNameOnceWhateverItsLetterCase)
{
    ServerConnection server = Connected();
    server.CreateDatabase("Estate");
    EXPECT_THROW(server.CreateDatabase("ESTATE"), DbAdminError);
    server.CreateDatabase("账套二");

    // Two entries, not three: the refused "ESTATE" left nothing behind, and the first keeps the
    // spelling it was created with.
    ASSERT_EQ(server.Databases().size(), 2u);
    EXPECT_EQ(server.Databases()[0].name, CString("Estate"));
    EXPECT_TRUE(server.HasDatabase("estate"));
    // A mere beginning of a name must not match.
    EXPECT_FALSE(server.HasDatabase("estat"));

    QFile file(DataFile("Estate.db"));
    // The file must already carry the engine's header, so creating a database writes a real one
    // and not just an empty file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(16).startsWith("SQLite format 3"));
}

TEST_F(ServerConnectionTest, NamesThatWouldLeaveTheDataFolderReachNoFile)
{
    ServerConnection server = Connected();
    // Besides path separators and "..", the list has ";" and "=", which delimit the fields of a
    // connection text such as "Initial Catalog=name;Data Source=(local)".
    for (const char* name : {"../outside", "a/b", "a\\b", "a;b", "a=b", "a\nb", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(server.CreateDatabase(name), DbAdminError);
        EXPECT_THROW(server.RestoreDatabase("x.bak", name), DbAdminError);
    }
    // The longest name still leaves room for the engine's own files beside it.
    const std::string longest(239, 'n');
    // 240 characters are refused and 239 accepted: with ".db" and the engine's longest suffix,
    // "-journal", that makes 250, within the usual limit of 255 bytes for a file name.
    EXPECT_THROW(server.CreateDatabase(longest + "n"), DbAdminError);
    server.CreateDatabase(longest);
    server.ExecuteImmediate(longest, "create table config (name nvarchar(50)); insert into config (name) values ('x')");
    server.BackupDatabase(longest, Home().filePath("long.bak"));
    server.RestoreDatabase(Home().filePath("long.bak"), longest);
    server.DropDatabase(longest);
    EXPECT_TRUE(DataFiles().isEmpty());
    // "../outside" taken from the data folder would have landed here.
    EXPECT_FALSE(QFile::exists(Home().filePath("outside.db")));
}

TEST_F(ServerConnectionTest, DropIsRefusedWhileAnotherConnectionHasTheDatabaseOpen)
{
    ServerConnection server = Connected();
    server.CreateDatabase("busy");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DataFile("busy.db").toUtf8().constData(), &other), SQLITE_OK);
    // sqlite3_open alone puts off reading the file, so the statements make the connection really
    // use it. No transaction stays open afterwards: an idle connection is enough to refuse the
    // drop.
    ASSERT_EQ(sqlite3_exec(other, "create table t (x); insert into t values (1);", nullptr, nullptr, nullptr),
              SQLITE_OK);

    EXPECT_THROW(server.DropDatabase("BUSY"), DbAdminError);
    EXPECT_TRUE(QFile::exists(DataFile("busy.db")));

    sqlite3_close(other);
    server.DropDatabase("BUSY");
    EXPECT_TRUE(DataFiles().isEmpty());
    EXPECT_THROW(server.DropDatabase("busy"), DbAdminError);
}

// Account sets and their backups hold the owners' identity numbers and the
// operators' password hashes: readable by their owner alone, or also by the
// group of a folder the office shares (set-group-ID), whatever the umask.
TEST_F(ServerConnectionTest, AccountSetsAndBackupsAreReadableByTheirOwnerOrTheSharedFoldersGroup)
{
    // Under 022 a file created with 0666 would come out as 0644, and 0660 would lose its group
    // write bit, so the modes expected below cannot come from the umask. It belongs to the whole
    // process and is put back at the end.
    const mode_t umaskBefore = umask(022);
    auto mode = [](const QString& path) {
        struct stat status {};
        // A missing file gives 0, which matches none of the expected modes, so absent journals
        // fail the test too.
        return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    };
    // A written account set, open in this process: its journals beside it exist.
    auto write = [](const CString& name, CAdoConnection& open) {
        // The connection belongs to the caller and stays open after the lambda returns; closing
        // the last one would let the engine remove the -wal and -shm files.
        ASSERT_TRUE(CAdoUtil::Connect(open, "Provider=SQLOLEDB.1;Initial Catalog=" + name + ";Data Source=(local)"));
        ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("create table config (name nvarchar(50)); insert into config "
                                                 "values ('x')",
                                                 &open));
    };
    ServerConnection server = Connected();
    server.CreateDatabase("estate");
    CAdoConnection estate;
    write("estate", estate);
    ASSERT_TRUE(Home().mkdir("shared"));
    // Set with chmod because the mode of a new folder is cut by the umask; 02770 is the
    // set-group-ID bit plus full access for owner and group.
    ASSERT_EQ(chmod(QFile::encodeName(Home().filePath("shared")).constData(), 02770), 0);
    server.BackupDatabase("estate", Home().filePath("estate.bak"));
    server.BackupDatabase("estate", Home().filePath("shared/estate.bak"));
    server.RestoreDatabase(Home().filePath("estate.bak"), "copy");
    // Shared only from here on: "estate" and "copy" were made while the folder was private and are
    // expected to keep 0600, while "office", created next, gets 0660.
    ASSERT_EQ(chmod(QFile::encodeName(Home().filePath("data")).constData(), 02770), 0);
    server.CreateDatabase("office");
    CAdoConnection office;
    write("office", office);

    const struct {
        const char* file;
        mode_t mode;
    } cases[] = {
        {"data/estate.db", 0600}, {"data/estate.db-wal", 0600}, {"data/estate.db-shm", 0600},
        {"estate.bak", 0600},     {"data/copy.db", 0600},       {"shared/estate.bak", 0660},
        {"data/office.db", 0660}, {"data/office.db-wal", 0660}, {"data/office.db-shm", 0660},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mode(Home().filePath(c.file)), c.mode) << c.file;
    umask(umaskBefore);
}

// Checking the file of an account set this process has open keeps the
// process's hold on it.
TEST_F(ServerConnectionTest, CheckingAnOpenAccountSetKeepsItsLock)
{
    ServerConnection server = Connected();
    server.CreateDatabase("held");
    server.ExecuteImmediate("held", "create table config (name nvarchar(50))");
    CAdoConnection shell;
    ASSERT_TRUE(CAdoUtil::Connect(shell, "Provider=SQLOLEDB.1;Initial Catalog=held;Data Source=(local)"));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into config (name) values ('x')", &shell));
    // Checked beforehand as well, so that the last line proves the lock was kept and not that
    // there was one to begin with.
    ASSERT_TRUE(HoldsSharedLock("data/held.db"));
    // POSIX record locks go when the process closes any descriptor of the file, even one opened
    // just to read it, so a check that opened and closed this file on its own would drop the lock
    // the shell connection relies on.
    server.CheckAccountSetFile(DataFile("held.db"));
    EXPECT_TRUE(HoldsSharedLock("data/held.db"));
}

// A backup never lands in the data folder, where it could replace a live
// account set or one of the engine's files beside it.
TEST_F(ServerConnectionTest, BackupIsRefusedEverywhereInTheDataFolder)
{
    ServerConnection server = Connected();
    server.CreateDatabase("live");
    server.ExecuteImmediate("live", "create table config (name nvarchar(50))");
    CAdoConnection shell;
    ASSERT_TRUE(CAdoUtil::Connect(shell, "Provider=SQLOLEDB.1;Initial Catalog=live;Data Source=(local)"));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into config (name) values ('first')", &shell));
    ASSERT_TRUE(QDir(Home()).mkpath("data/sub"));
    // A second path to the same folder: "alias/x.bak" does not mention data, so comparing path
    // text alone would let it through.
    ASSERT_TRUE(QFile::link(Home().filePath("data"), Home().filePath("alias")));
    const std::string before = DataFiles().join(' ').toStdString();

    // The targets cover both separators, another letter case, the engine's side files, a new name,
    // a subfolder, dot segments and the link.
    for (const char* target : {"data\\live.db-wal", "data/live.db-shm", "data\\LIVE.DB", "data/other.bak",
                               "data/sub/x.bak", "data/../data/x.bak", "./data/x", "alias/x.bak"}) {
        SCOPED_TRACE(target);
        EXPECT_THROW(server.BackupDatabase("live", target), DbAdminError);
        // The shell connection is still open, so the list compared here includes the engine's
        // files beside live.db.
        EXPECT_EQ(DataFiles().join(' ').toStdString(), before);
        EXPECT_TRUE(QDir(Home().filePath("data/sub")).isEmpty());
    }
    // The same database backs up without error to a place outside the folder, so the refusals
    // above were due to their targets.
    server.BackupDatabase("live", "live.bak");

    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into config (name) values ('second')", &shell));
    shell.Close();
    ASSERT_TRUE(CAdoUtil::Connect(shell, "Provider=SQLOLEDB.1;Initial Catalog=live;Data Source=(local)"));
    // One row from before the refused backups and one from after, read through a fresh connection:
    // the account set and its journal came through intact.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from config", &shell), 2);
}

}  // namespace server_connection_test
