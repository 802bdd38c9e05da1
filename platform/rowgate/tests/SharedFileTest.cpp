/*
 * Checks that two processes, each adding to the same column value over a connection of its own,
 * lose no update: the parent counts the characters left after both have ended.
 */
#include "AccountSetFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace shared_file_test {

constexpr int kAppends = 500;

// In a child process: its own connection, kAppends appends; the exit code
// counts the appends that failed.
[[noreturn]] void appendInChild()
{
    CAdoConnection connection;
    int failures = CAdoUtil::Connect(connection, AccountSetFixture::kConnectionText, 4000) ? 0 : kAppends;
    for (int i = 0; i < kAppends && failures == 0; ++i)
        if (!CAdoUtil::ExecuteNonQuerySql("update config set va = va + 'x,' where name = 'k'", &connection))
            ++failures;
    // _exit runs no destructors, so the connection is closed by hand; the status is cut to 0 or 1
    // because only its low eight bits reach the parent (500 would arrive as 244).
    connection.Close();
    _exit(failures > 0 ? 1 : 0);
}

class SharedFileTest : public AccountSetFixture {};

TEST_F(SharedFileTest, TwoProcessesAppendingToOneValueLoseNothing)
{
    run("create table config (id nvarchar(50), pid nvarchar(50), name nvarchar(50), va nvarchar(4000))");
    run("insert into config (id, pid, name, va) values ('1', '0', 'k', '')");
    CAdoUtil::ReleaseConnection();  // the children must not inherit an open connection

    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            appendInChild();
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child lost appends";
    }
    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    // Each append adds the two characters of 'x,', so 2 * 500 * 2 = 2000 are expected, which fits
    // the column's 4000.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select len(va) from config where name = 'k'"), 2 * kAppends * 2);
}

}  // namespace shared_file_test
