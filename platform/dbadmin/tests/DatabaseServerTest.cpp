// The database operations on a database server. Run when the test run names
// one (ESTATE_TEST_SERVER); the role estate_password may log in only with its
// password there.
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerConnection.h"
#include "platform/dbadmin/ServerTools.h"
#include "testsupport/AccountSetFixture.h"
#include "testsupport/ServerOwner.h"

#include <QDir>
#include <QFile>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace database_server_test {

using dbadmin::DbAdminError;
using dbadmin::ServerConnection;

CString Upper(CString text)
{
    return text.MakeUpper();
}

std::string FileBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string ErrorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const DbAdminError& error) {
        return error.what();
    }
    return "";
}

class DatabaseServerTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        if (TestServer().empty())
            GTEST_SKIP() << "no database server named in ESTATE_TEST_SERVER";
        ASSERT_EQ(MakePasswordRole(), "");
    }

    // Connected with the role's password.
    static ServerConnection WithPassword()
    {
        ServerConnection server;
        server.Connect(CString(TestServer()), kPasswordRole, kRolePassword);
        return server;
    }

    static std::string Setting(ServerConnection& server, const CString& database)
    {
        CAdoConnection connection;
        if (!CAdoUtil::Connect(connection, server.ConnectionText(database)))
            return "cannot connect";
        return Value("select va from config where name = 'DIGIT'", &connection);
    }

    static void MakeAccountSet(ServerConnection& server, const CString& name)
    {
        server.CreateDatabase(name);
        server.ExecuteImmediate(name, CString(ReadScript("CreateDB.txt")));
        server.ExecuteImmediate(name, CString(ReadScript("insertdata.txt")));
    }
};

TEST_F(DatabaseServerTest, TheLoginIsCheckedAndDatabasesAreListedCreatedAndDropped)
{
    for (const char* wrong : {"", "wrong"}) {
        ServerConnection server;
        EXPECT_THROW(server.Connect(CString(TestServer()), kPasswordRole, wrong), DbAdminError) << wrong;
        EXPECT_TRUE(server.Name().IsEmpty());
    }
    ServerConnection server = WithPassword();
    EXPECT_TRUE(server.IsDatabaseServer());

    const CString name(ServerDatabaseName("adm"));
    server.CreateDatabase(name);
    EXPECT_TRUE(server.HasDatabase(Upper(name)));
    EXPECT_NE(ErrorOf([&] { server.CreateDatabase(Upper(name)); }).find("已经存在"), std::string::npos);
    const auto databases = server.Databases();
    EXPECT_TRUE(std::any_of(databases.begin(), databases.end(),
                            [&](const dbadmin::DatabaseInfo& database) { return database.name == name; }));
    {
        CAdoConnection open;
        ASSERT_TRUE(CAdoUtil::Connect(open, server.ConnectionText(name)));
        EXPECT_EQ(ErrorOf([&] { server.DropDatabase(name); }), "数据库“" + name.toStdString() + "”正在使用，无法删除");
    }
    server.DropDatabase(name);
    EXPECT_FALSE(server.HasDatabase(name));
    EXPECT_NE(ErrorOf([&] { server.DropDatabase(name); }).find("不存在"), std::string::npos);
}

TEST_F(DatabaseServerTest, ARestoredBackupBringsTheDataBackOnlyWhenNoOneElseIsConnected)
{
    ServerConnection server = WithPassword();
    const CString name(ServerDatabaseName("books"));
    MakeAccountSet(server, name);
    ASSERT_EQ(Setting(server, name), "2");

    QDir().mkpath("backup");
    const CString file = "backup/books.bak";
    std::ofstream("backup/books.bak") << "an older backup";
    EXPECT_THROW(server.BackupDatabase(CString(ServerDatabaseName("missing")), file), DbAdminError);
    EXPECT_EQ(FileBytes("backup/books.bak"), "an older backup");
    server.BackupDatabase(name, file);
    EXPECT_EQ(FileBytes("backup/books.bak").substr(0, 5), "PGDMP");
    EXPECT_EQ(QDir("backup").entryList(QDir::Files), QStringList{"books.bak"});
    struct stat status {};
    ASSERT_EQ(stat("backup/books.bak", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);  // readable by its owner alone

    server.ExecuteImmediate(name, "UPDATE config SET va = '4' WHERE name = 'DIGIT'");
    server.CheckAccountSetFile(file);
    {
        CAdoConnection open;
        ASSERT_TRUE(CAdoUtil::Connect(open, server.ConnectionText(name)));
        // The connection is named by the program that made it.
        EXPECT_EQ(ErrorOf([&] { server.RestoreDatabase(file, name); }),
                  "数据库“" + name.toStdString() + "”正在使用，无法还原：服务器上还有程序 " +
                      program_invocation_short_name + " 连接着它。请先关闭它，再重新还原。");
    }
    EXPECT_EQ(Setting(server, name), "4");
    // A dump cut short fails part way through its data and changes nothing.
    const std::string whole = FileBytes("backup/books.bak");
    std::ofstream("backup/cut.bak", std::ios::binary) << whole.substr(0, whole.size() * 3 / 4);
    EXPECT_THROW(server.RestoreDatabase("backup/cut.bak", name), DbAdminError);
    EXPECT_EQ(Setting(server, name), "4");
    server.RestoreDatabase(file, Upper(name));
    EXPECT_EQ(Setting(server, name), "2");

    const CString copy(ServerDatabaseName("copy"));
    server.RestoreDatabase(file, copy);
    EXPECT_EQ(Setting(server, copy), "2");
    for (const dbadmin::DatabaseInfo& database : server.Databases()) {
        EXPECT_EQ(database.name.Find("_restore_"), -1) << database.name.toStdString();
        EXPECT_EQ(database.name.Find("_replaced_"), -1) << database.name.toStdString();
    }
    server.DropDatabase(name);
    server.DropDatabase(copy);
}

TEST_F(DatabaseServerTest, OnlyADumpOfAnAccountSetIsRestored)
{
    ServerConnection server = WithPassword();
    const CString plain(ServerDatabaseName("plain"));
    server.CreateDatabase(plain);
    server.ExecuteImmediate(plain, "CREATE TABLE other (id int)");
    server.BackupDatabase(plain, "plain.bak");
    std::ofstream("notes.bak") << "not a backup at all";
    for (const char* file : {"plain.bak", "notes.bak", "missing.bak"}) {
        SCOPED_TRACE(file);
        EXPECT_THROW(server.CheckAccountSetFile(file), DbAdminError);
        EXPECT_THROW(server.RestoreDatabase(file, plain), DbAdminError);
    }
    CAdoConnection connection;
    ASSERT_TRUE(CAdoUtil::Connect(connection, server.ConnectionText(plain)));
    EXPECT_EQ(Value("select count(*) from other", &connection), "0");
    connection.Close();
    server.DropDatabase(plain);
}

// A password reaches the server's programs only in a file of the moment, never among their arguments.
TEST(ServerToolsTest, ThePasswordStaysOutOfTheArguments)
{
    const rowgate::ServerLogin login{{"/tmp/socket folder", "5433"}, "office", "p:a\\ss", false};
    const QStringList arguments = dbadmin::ServerToolLogin(login);
    EXPECT_EQ(arguments,
              (QStringList{"--host=/tmp/socket folder", "--port=5433", "--username=office", "--no-password"}));
    EXPECT_EQ(dbadmin::PasswordFileLine(login.password), QByteArray("*:*:*:*:p\\:a\\\\ss\n"));
    const rowgate::ServerLogin secure{{"db", ""}, "office", "secret", true};
    EXPECT_EQ(dbadmin::ServerToolLogin(secure), (QStringList{"--host=db", "--no-password"}));
}

// Whether the process has ended: gone, or a zombie nobody has reaped yet.
bool HasEnded(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const size_t name = line.rfind(')');
    return name != std::string::npos && line.compare(name + 1, 3, " Z ") == 0;
}

bool Waits(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return done();
}

// A program that ends its session just before a drop: the server takes a
// moment to end the session's process, and the drop waits for it.
TEST_F(DatabaseServerTest, ASessionEndingMeanwhileDoesNotStopADrop)
{
    ServerConnection server = WithPassword();
    const CString name(ServerDatabaseName("ending"));
    server.CreateDatabase(name);
    const CString connection = server.ConnectionText(name);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        CAdoConnection open;
        if (CAdoUtil::Connect(open, connection))
            std::ofstream("connected") << "yes";
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        _exit(0);
    }
    const bool connected = Waits([] { return QFile::exists("connected"); });
    EXPECT_TRUE(connected);
    EXPECT_EQ(ErrorOf([&] { server.DropDatabase(name); }), "");
    waitpid(program, nullptr, 0);
    EXPECT_FALSE(server.HasDatabase(name));
}

using KilledBackupTest = TemporaryInstallation;

// A backup killed while the server's program runs: no file holds the
// password, during the run or after it, and the program ends with it.
TEST_F(KilledBackupTest, LeavesNeitherThePasswordNorTheServersProgramBehind)
{
    // Stands in for the dump program: tells its process id and the password
    // it was given, then waits to be ended.
    ASSERT_TRUE(QDir().mkpath("bin") && QDir().mkpath("tmp"));
    std::ofstream("bin/estate-tool") << "#!/bin/sh\necho $$ > pid\ncat \"$PGPASSFILE\" > password.part\n"
                                        "mv password.part password\nexec sleep 600\n";
    ASSERT_EQ(chmod("bin/estate-tool", 0755), 0);
    const rowgate::ServerLogin login{{"db", ""}, "office", "s3cret", false};

    const pid_t backup = fork();
    ASSERT_GE(backup, 0);
    if (backup == 0) {
        setenv("PATH", (QDir::current().filePath("bin") + ":" + qEnvironmentVariable("PATH")).toUtf8().constData(), 1);
        setenv("TMPDIR", QDir::current().filePath("tmp").toUtf8().constData(), 1);
        try {
            dbadmin::RunServerTool("estate-tool", login, {});
        } catch (const DbAdminError&) {
        }
        _exit(0);
    }
    const bool started = Waits([] { return QFile::exists("password"); });
    const pid_t tool = std::atoi(FileBytes("pid").c_str());
    EXPECT_TRUE(started);
    EXPECT_EQ(FileBytes("password"), dbadmin::PasswordFileLine(login.password).toStdString());
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));

    kill(backup, SIGKILL);
    waitpid(backup, nullptr, 0);
    EXPECT_TRUE(tool > 0 && Waits([&] { return HasEnded(tool); }));
    EXPECT_TRUE(std::filesystem::is_empty("tmp"));
    if (tool > 0 && !HasEnded(tool))
        kill(tool, SIGKILL);
}

// Whether the server holds the database, whatever the console lists.
bool Holds(const std::string& database)
{
    const std::vector<std::string> databases = rowgate::ServerDatabases(TestServerLogin());
    return std::find(databases.begin(), databases.end(), database) != databases.end();
}

int SessionsOn(const std::string& database)
{
    return std::atoi(AsServerOwner("SELECT count(*) FROM pg_stat_activity WHERE datname = '" + database + "'").c_str());
}

bool Lists(const ServerConnection& server, const std::string& database)
{
    for (const dbadmin::DatabaseInfo& listed : server.Databases()) {
        if (listed.name.toStdString() == database)
            return true;
    }
    return false;
}

class RestoreLeftoverTest : public DatabaseServerTest {
protected:
    // An account set whose backup says DIGIT 2 and whose content says 4.
    void SetUp() override
    {
        DatabaseServerTest::SetUp();
        if (IsSkipped())
            return;
        m_turn.emplace();
        m_server = WithPassword();
        MakeAccountSet(m_server, m_name);
        m_server.BackupDatabase(m_name, "set.bak");
        m_server.ExecuteImmediate(m_name, "UPDATE config SET va = '4' WHERE name = 'DIGIT'");
    }

    void TearDown() override
    {
        if (!m_server.Name().IsEmpty() && m_server.HasDatabase(m_name))
            m_server.DropDatabase(m_name);
        DatabaseServerTest::TearDown();
    }

    // The restore of the backup in a process of its own, which ends with 0
    // when the restore succeeded.
    pid_t RestoreElsewhere() const
    {
        const pid_t restore = fork();
        if (restore == 0) {
            int status = 1;
            try {
                WithPassword().RestoreDatabase("set.bak", m_name);
                status = 0;
            } catch (const DbAdminError&) {
            }
            _exit(status);
        }
        return restore;
    }

    // The database a restore by that process reads the dump into.
    std::string ReadInto(pid_t restore) const { return Name() + "_restore_" + std::to_string(restore); }
    std::string Name() const { return m_name.toStdString(); }

    std::optional<RestoreLeftoverTurn> m_turn;
    ServerConnection m_server;
    const CString m_name = CString(ServerDatabaseName("set"));
};

TEST_F(RestoreLeftoverTest, WhatARestoreKilledWhileTheServersProgramRunsLeavesIsHiddenAndClearedByTheNextRestore)
{
    const pid_t restore = RestoreElsewhere();
    ASSERT_GT(restore, 0);
    const std::string incoming = ReadInto(restore);
    ASSERT_TRUE(Waits([&] { return SessionsOn(incoming) > 0; })) << "the server's restore program never started";
    kill(restore, SIGKILL);
    // The process is reaped only at the end, so that no other test takes its id for ended.
    EXPECT_TRUE(Waits([&] { return SessionsOn(incoming) == 0; })) << "the restore program outlived its process";
    ASSERT_TRUE(Holds(incoming));
    EXPECT_EQ(Setting(m_server, m_name), "4");
    EXPECT_FALSE(Lists(m_server, incoming));

    m_server.RestoreDatabase("set.bak", m_name);
    EXPECT_FALSE(Holds(incoming));
    EXPECT_EQ(Setting(m_server, m_name), "2");
    waitpid(restore, nullptr, 0);
}

// What a restore cut short between its renames or before its last drop left:
// the account set under another name, its own name free or taken by the set
// that replaced it.
TEST_F(RestoreLeftoverTest, AnAccountSetMovedAsideTakesItsNameBackAndAReplacedOneIsDropped)
{
    // Of a running process, so that no other test takes it for a database of its own to drop.
    const std::string aside = Name() + "_replaced_" + std::to_string(getpid());
    rowgate::RenameServerDatabase(TestServerLogin(), Name(), aside);
    EXPECT_FALSE(Lists(m_server, aside));
    // The next restore of the name puts the set back before it reads the dump,
    // so that a dump that fails as it is read (its last bytes missing) leaves it as it was.
    const std::string whole = FileBytes("set.bak");
    std::ofstream("cut.bak", std::ios::binary) << whole.substr(0, whole.size() - 16);
    const std::string error = ErrorOf([&] { m_server.RestoreDatabase("cut.bak", m_name); });
    EXPECT_NE(error.find("end of file"), std::string::npos) << error;
    EXPECT_FALSE(Holds(aside));
    EXPECT_EQ(Setting(m_server, m_name), "4");

    const rowgate::ServerLogin role{rowgate::ParseServerAddress(TestServer()), kPasswordRole, kRolePassword, false};
    rowgate::CreateServerDatabase(role, aside);
    EXPECT_FALSE(Lists(m_server, aside));
    m_server.ClearRestoreLeftovers();
    EXPECT_FALSE(Holds(aside));
    EXPECT_EQ(Setting(m_server, m_name), "4");
}

TEST_F(RestoreLeftoverTest, ARestoreRunningInAnotherProcessKeepsItsDatabaseAndItsName)
{
    const pid_t restore = RestoreElsewhere();
    ASSERT_GT(restore, 0);
    const std::string incoming = ReadInto(restore);
    ASSERT_TRUE(Waits([&] { return SessionsOn(incoming) > 0; })) << "the server's restore program never started";
    // The restoring process stops where it is; its server program reads on,
    // and its session keeps the restore's lock.
    kill(restore, SIGSTOP);
    m_server.ClearRestoreLeftovers();
    EXPECT_TRUE(Holds(incoming));
    EXPECT_EQ(ErrorOf([&] { m_server.RestoreDatabase("set.bak", m_name); }),
              "数据库“" + Name() + "”正在使用，无法还原：另一次还原正在进行。请等它结束，再重新还原。");
    EXPECT_TRUE(Holds(incoming));
    EXPECT_EQ(Setting(m_server, m_name), "4");

    kill(restore, SIGCONT);
    int status = -1;
    waitpid(restore, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Setting(m_server, m_name), "2");
    EXPECT_FALSE(Holds(incoming));
}

TEST_F(DatabaseServerTest, NoAccountSetTakesANameARestoreGivesItsDatabases)
{
    ServerConnection server = WithPassword();
    const std::string name = ServerDatabaseName("books");
    for (const std::string& taken : {name + "_restore_12", name + "_replaced_7"}) {
        SCOPED_TRACE(taken);
        EXPECT_NE(ErrorOf([&] { server.CreateDatabase(CString(taken)); }).find("留给还原时的临时数据库"),
                  std::string::npos);
        EXPECT_FALSE(Holds(taken));
    }
    // Only the exact form is taken.
    const CString near(name + "_restore_1a");
    server.CreateDatabase(near);
    EXPECT_TRUE(Lists(server, near.toStdString()));
    server.DropDatabase(near);
}

}  // namespace database_server_test
