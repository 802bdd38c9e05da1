#pragma once
// Account sets created by the installation's scripts (data/<name>.db) in a
// temporary installation folder, opened through their connection texts.
// With ESTATE_TEST_SERVER set ("HOST" or "HOST,PORT"; a host beginning with
// "/" is the folder of the server's socket) the account sets are databases
// on that server instead, reached as the operating-system user, each named
// for this process so that test programs running at once keep apart, and
// with ESTATE_TEST_ISOLATION's default isolation when that is set.

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/ServerDriver.h"
#include "platform/rowgate/SqlDriver.h"
#include "testsupport/TemporaryInstallation.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The server of the test run's account sets, "" for the embedded engine.
inline std::string TestServer()
{
    const char* server = std::getenv("ESTATE_TEST_SERVER");
    return server ? server : "";
}

inline rowgate::ServerLogin TestServerLogin()
{
    return {rowgate::ParseServerAddress(TestServer()), "", "", true};
}

// The server database of an account set: its name and the id of the test
// process, which the programs it starts inherit.
inline std::string ServerDatabaseName(const std::string& accountSet)
{
    if (!std::getenv("ESTATE_TEST_PROCESS"))
        setenv("ESTATE_TEST_PROCESS", std::to_string(::getpid()).c_str(), 0);
    return accountSet + "_" + std::getenv("ESTATE_TEST_PROCESS");
}

inline std::string ConnectionText(const std::string& accountSet)
{
    if (!TestServer().empty())
        return "Provider=SQLOLEDB.1;Initial Catalog=" + ServerDatabaseName(accountSet) +
               ";Data Source=" + TestServer() + ";Integrated Security=SSPI";
    return "Provider=SQLOLEDB.1;Initial Catalog=" + accountSet + ";Data Source=(local)";
}

// The test process that made a server database, 0 for another database.
inline pid_t MakerOf(const std::string& database)
{
    const size_t mark = database.rfind('_');
    if (mark == std::string::npos || database.find_first_not_of("0123456789", mark + 1) != std::string::npos)
        return 0;
    return pid_t(std::atol(database.c_str() + mark + 1));
}

// Drops a test database. The connections of an earlier test of this process
// may still be closing on the server, so the process's own database is tried
// again for a while; another process's may have been dropped by a third.
inline void DropTestServerDatabase(const std::string& database, bool own)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return rowgate::DropServerDatabase(TestServerLogin(), database);
        } catch (const rowgate::SqlError&) {
            if (!own || attempt == 50)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// With ESTATE_TEST_ISOLATION set ("repeatable read", say) a new test
// database has that default isolation instead of the server's, as a server
// or login an office set up may have; connections opened later take it.
inline void SetTestIsolation(const std::string& database)
{
    const char* isolation = std::getenv("ESTATE_TEST_ISOLATION");
    if (!isolation)
        return;
    rowgate::OpenServerDatabase(TestServerLogin(), database)
        ->run("ALTER DATABASE \"" + database + "\" SET default_transaction_isolation = '" + isolation + "'");
}

// Makes a server database for this test process, empty or as a copy of
// another, first dropping the one of the same name and those of test
// processes that have ended, so that the server holds only the databases of
// running tests.
inline void CreateTestServerDatabase(const std::string& database, const std::string& copyOf = "")
{
    for (const std::string& existing : rowgate::ServerDatabases(TestServerLogin())) {
        const pid_t maker = MakerOf(existing);
        if (existing != database && (maker <= 0 || ::kill(maker, 0) == 0 || errno != ESRCH))
            continue;
        DropTestServerDatabase(existing, existing == database);
    }
    if (copyOf.empty())
        rowgate::CreateServerDatabase(TestServerLogin(), database);
    else
        rowgate::CopyServerDatabase(TestServerLogin(), copyOf, database);
    SetTestIsolation(database);
}

// Makes the empty database of an account set on the engine of the run.
inline void CreateEmptyDatabase(const std::string& name)
{
    if (TestServer().empty())
        return rowgate::CreateDatabaseFile("data/" + name + ".db");
    CreateTestServerDatabase(ServerDatabaseName(name));
}

// Gives the account set "from" the name "to" in one step, so that a program
// waiting for "to" never sees it half made: "" or what failed. On a server
// nobody may be connected to "from".
inline std::string MoveAccountSet(const std::string& from, const std::string& to)
{
    if (TestServer().empty()) {
        std::error_code error;
        std::filesystem::rename("data/" + from + ".db", "data/" + to + ".db", error);
        return error ? error.message() : "";
    }
    try {
        rowgate::RenameServerDatabase(TestServerLogin(), ServerDatabaseName(from), ServerDatabaseName(to));
    } catch (const rowgate::SqlError& error) {
        return error.what();
    }
    return "";
}

// The text of a script of the installation's config folder.
inline std::string ReadScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the account set's database and runs the scripts on it: "" or what failed.
inline std::string RunScripts(const std::string& name, const std::vector<std::string>& scripts)
{
    CreateEmptyDatabase(name);
    CAdoConnection connection;
    if (!CAdoUtil::Connect(connection, ConnectionText(name)))
        return "cannot open " + name;
    for (const std::string& script : scripts) {
        CString error;
        if (!RunScript(CString(ReadScript(script)), &connection, &error))
            return script + ": " + error.toStdString();
    }
    return "";
}

// The test scripts give a run a folder of its own in ESTATE_TEST_TEMPLATES.
// The first test of the run to make an account set from some scripts keeps a
// copy of it there, and later tests copy that in place of running the scripts
// again, which is most of a short test's time on a server. The copy is a file
// of the folder, or on a server a database named after the folder and the
// scripts. The build does not change during a run, so one program's copy
// serves every program.
inline std::string TemplateFolder()
{
    const char* folder = std::getenv("ESTATE_TEST_TEMPLATES");
    return folder ? folder : "";
}

inline std::string TemplateFile(const std::vector<std::string>& scripts)
{
    std::string name;
    for (const std::string& script : scripts)
        name += script + "+";
    return TemplateFolder() + "/" + name + "db";
}

// Ends in letters, so that no test takes it for the database of a test
// process that ended (MakerOf).
inline std::string TemplateDatabase(const std::vector<std::string>& scripts)
{
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(TemplateFile(scripts)));
    return std::string("template_") + hash + "_kept";
}

// Makes the account set as a copy of the run's: false while there is none.
// The file is made as the scripts' way makes it (refused when it exists, with
// the folder's mode), and only its bytes are copied.
inline bool CopyTemplate(const std::string& name, const std::vector<std::string>& scripts)
{
    if (TestServer().empty()) {
        std::ifstream kept(TemplateFile(scripts), std::ios::binary);
        if (!kept)
            return false;
        const std::string path = "data/" + name + ".db";
        rowgate::CreatePrivateFile(path);
        std::ofstream copy(path, std::ios::binary);
        copy << kept.rdbuf();
        copy.close();
        if (copy)
            return true;
        std::filesystem::remove(path);
        return false;
    }
    try {
        CreateTestServerDatabase(ServerDatabaseName(name), TemplateDatabase(scripts));
        return true;
    } catch (const rowgate::SqlError&) {
        return false;
    }
}

// Keeps the account set just made as the run's copy. The file is written aside
// and renamed, so that no test copies half of it; it is kept only whole, with
// no write-ahead log beside it. On a server, a copy another test kept first
// stays.
inline void KeepTemplate(const std::string& name, const std::vector<std::string>& scripts)
{
    if (!TestServer().empty()) {
        try {
            rowgate::CopyServerDatabase(TestServerLogin(), ServerDatabaseName(name), TemplateDatabase(scripts));
        } catch (const rowgate::SqlError&) {
        }
        return;
    }
    const std::string made = "data/" + name + ".db";
    const std::string part = TemplateFile(scripts) + "." + std::to_string(::getpid());
    std::error_code error;
    if (!std::filesystem::exists(made + "-wal") && std::filesystem::copy_file(made, part, error))
        std::filesystem::rename(part, TemplateFile(scripts), error);
}

// Makes data/<name>.db (or its server database) from the scripts: "" or what
// failed.
inline std::string CreateDatabase(const std::string& name, const std::vector<std::string>& scripts)
{
    if (TemplateFolder().empty())
        return RunScripts(name, scripts);
    if (CopyTemplate(name, scripts))
        return "";
    const std::string error = RunScripts(name, scripts);
    if (error.empty())
        KeepTemplate(name, scripts);
    return error;
}

inline std::string CreateAccountSet(const std::string& name)
{
    return CreateDatabase(name, {"CreateDB.txt", "insertdata.txt"});
}

// Every row of a query, its columns joined by "|"; a failed query gives one
// row naming the error.
inline std::vector<std::string> Rows(const std::string& sql, CAdoConnection* connection = nullptr)
{
    CAdoRecordSet records;
    std::vector<std::string> rows;
    if (!CAdoUtil::ExecuteQuery(CString(sql), records, connection))
        return {"failed: " + records.GetLastError().toStdString()};
    for (; !records.IsEOF(); records.MoveNext()) {
        std::string row;
        for (long column = 0; column < records.GetFieldCount(); ++column)
            row += (column ? "|" : "") + records.GetCollectStr(column).toStdString();
        rows.push_back(row);
    }
    return rows;
}

inline std::string Value(const std::string& sql, CAdoConnection* connection = nullptr)
{
    return CAdoUtil::ExecuteString(CString(sql), connection).toStdString();
}

// The account set "estate", fresh from the scripts, as the default connection.
class NewAccountSet : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        ASSERT_EQ(CreateAccountSet("estate"), "");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("estate"))));
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    static void Run(const std::string& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(sql))) << sql; }
};
