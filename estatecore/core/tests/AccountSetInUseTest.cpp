// The shell's hold on its account set, seen from a second process: after a
// mistyped and a good login the console can neither delete the set nor, by
// backing it up or restoring an older backup over it, take committed rows
// away from it.
#include "AccountSetFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/OperatorLogin.h"
#include "platform/confstore/AppConfig.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerConnection.h"

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace account_set_in_use_test {

// One byte each way between the test and its child.
struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(pipe(ends), 0); }
    ~Pipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
    void Send(char c) const { EXPECT_EQ(write(ends[1], &c, 1), 1); }
    char Receive() const
    {
        char c = 0;
        return read(ends[0], &c, 1) == 1 ? c : 0;
    }
};

bool Insert(const char* id)
{
    return CAdoUtil::ExecuteNonQuerySql(CString("insert into config (id, pid, name, va) values ('") + id +
                                        "', '0', 'held " + id + "', '" + id + "')");
}

// The shell's part, in the child: a mistyped password, then the right one,
// each login opening the set anew, then a row; a second row on request.
[[noreturn]] void LogInAndWrite(const Pipe& toChild, const Pipe& toTest)
{
    CAppConfig& config = CAppConfig::GetAppConfig();
    bool ok = config.Open("config.txt") && !OpenAccountSet("estate") &&
              CheckLogin("clerk", "wrong") == LoginOutcome::WrongPassword && !OpenAccountSet("estate") &&
              CheckLogin("clerk", "right") == LoginOutcome::Accepted && Insert("before");
    toTest.Send(ok ? 'r' : 'f');
    if (toChild.Receive() == 'w')
        toTest.Send(ok && Insert("after") ? 'r' : 'f');
    pause();
    _exit(0);
}

// The database of the account set on the engine of the test run.
CString DatabaseOf(const std::string& accountSet)
{
    return TestServer().empty() ? accountSet : ServerDatabaseName(accountSet);
}

using AccountSetInUseTest = AccountSetFixture;

TEST_F(AccountSetInUseTest, ConsoleCannotTakeTheSetFromALoggedInShell)
{
    Run("insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('C1', '0', 'clerk', '文员', '" +
        CPasswordHash::Hash("right") + "', '1', '', '0')");
    std::ofstream("config.txt") << "DatabaseConnectionestate = " << kConnectionText << "\n";
    CAdoUtil::ReleaseConnection();  // the child must not inherit an open connection

    Pipe toChild;
    Pipe toTest;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        LogInAndWrite(toChild, toTest);
    const char loggedIn = toTest.Receive();

    dbadmin::ServerConnection console;
    console.SetLoginSecure(true);
    console.Connect(TestServer().empty() ? "(local)" : TestServer(), "", "");
    EXPECT_THROW(console.DropDatabase(DatabaseOf("estate")), dbadmin::DbAdminError);
    std::filesystem::create_directory("backup");
    EXPECT_NO_THROW(console.BackupDatabase(DatabaseOf("estate"), "backup\\estate.bak"));
    toChild.Send('w');
    const char wroteAfterBackup = toTest.Receive();
    EXPECT_THROW(console.RestoreDatabase("backup\\estate.bak", DatabaseOf("estate")), dbadmin::DatabaseInUse);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    ASSERT_EQ(loggedIn, 'r');
    EXPECT_EQ(wroteAfterBackup, 'r');
    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    EXPECT_EQ(Value("select count(*) from config where name like 'held %'"), CString("2"));
    CAdoConnection backup;
    ASSERT_NO_THROW(console.RestoreDatabase("backup\\estate.bak", DatabaseOf("copy")));
    ASSERT_TRUE(CAdoUtil::Connect(backup, CString(ConnectionText("copy"))));
    EXPECT_EQ(CAdoUtil::ExecuteString("select va from config where name like 'held %'", &backup), CString("before"));
}

}  // namespace account_set_in_use_test
