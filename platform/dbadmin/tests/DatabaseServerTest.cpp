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

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace {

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
        EXPECT_EQ(ErrorOf([&] { server.RestoreDatabase(file, name); }),
                  "数据库“" + name.toStdString() + "”正在使用，无法还原");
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

}  // namespace
