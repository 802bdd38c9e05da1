/*
 * Tests a guard that turns the statements run on one connection during its scope into a single
 * transaction. The statements are not handed to the guard: they go through CAdoUtil as usual and
 * join it by the connection they use, the default one unless another is passed. Commit writes the
 * whole or, once a statement has failed, rolls it back and returns false; a scope left without
 * Commit writes nothing. The fixture's second connection tells what is committed from what the
 * guard's own connection sees.
 */
#include "AccountSetFixture.h"

#include "platform/afx/OpenTransactions.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/ScriptRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

namespace transaction_guard_test {

// Each test starts with one committed fee row, id 1 with amount 10, which the later counts and
// amounts build on.
class TransactionGuardTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        run("create table fee (id int primary key, room nvarchar(20), amount decimal(12,2))");
        run("insert into fee (id, room, amount) values (1, 'A-101', 10)");
        ASSERT_TRUE(CAdoUtil::Connect(m_observer, kConnectionText));
    }

    // What another connection sees: committed rows only.
    int committedFees() { return CAdoUtil::ExecuteInt("select count(*) from fee", &m_observer); }

    CAdoConnection m_observer;
};

TEST_F(TransactionGuardTest, CommitWritesEveryStatementAndLeavingScopeWritesNone)
{
    {
        CTransactionGuard guard;
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (2, 'A-102', 20)"));
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("update fee set amount = 11 where id = 1"));
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee"), 2);  // its own writes are seen inside
        EXPECT_EQ(committedFees(), 1);
        EXPECT_FALSE(guard.Failed());
        EXPECT_TRUE(guard.Commit());
        EXPECT_TRUE(guard.GetLastError().IsEmpty());
    }
    EXPECT_EQ(committedFees(), 2);
    EXPECT_EQ(CAdoUtil::ExecuteString("select amount from fee where id = 1", &m_observer), CString("11"));

    {
        CTransactionGuard guard;
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("delete from fee"));
        // No rows is still a successful read: true with an empty list, unlike the false a refused
        // read gives.
        CAdoRows rows;
        EXPECT_TRUE(CAdoUtil::ReadRows("select id from fee", rows));
        EXPECT_TRUE(rows.empty());
    }  // left without Commit
    EXPECT_EQ(committedFees(), 2);
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (3, 'A-103', 30)"));
    EXPECT_EQ(committedFees(), 3);  // after the guard, statements commit on their own again
}

// After the first failure nothing more runs, whatever the call; Commit rolls
// back and the guard names the first failure.
TEST_F(TransactionGuardTest, FailureStopsLaterStatementsAndRollsBackEverything)
{
    CTransactionGuard guard;
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("update fee set amount = 99 where id = 1"));
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (1, 'dup', 0)"));
    // Copied now because the refused calls below replace the connection's last error, while the
    // guard keeps the first.
    const CString first = CAdoUtil::GetLastError();
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(guard.Failed());
    EXPECT_EQ(guard.GetLastError(), first);

    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (5, 'A-105', 50)"));
    EXPECT_NE(CAdoUtil::GetLastError(), first);
    // A select that ran would give 7; 0 and the empty string are what the refused calls return.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select 7"), 0);
    EXPECT_EQ(CAdoUtil::ExecuteString("select 'x'"), CString());
    CAdoRecordSet records;
    EXPECT_FALSE(CAdoUtil::ExecuteQuery("select id from fee", records));
    EXPECT_FALSE(CAdoUtil::ExecuteProcedure("exec nosuch", records));
    // Filled beforehand, so the empty check shows that a refused read clears the caller's rows.
    CAdoRows rows{{"stale"}};
    EXPECT_FALSE(CAdoUtil::ReadRows("select id from fee", rows));
    EXPECT_TRUE(rows.empty());

    EXPECT_FALSE(guard.Commit());
    EXPECT_EQ(guard.GetLastError(), first);
    // The guard is still in scope, but its Commit has ended the transaction, so statements run
    // again and show the amount from before it.
    EXPECT_EQ(CAdoUtil::ExecuteString("select amount from fee where id = 1"), CString("10"));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee"), 1);
}

// A batch inside a guard is a savepoint: its failure undoes it and fails
// the guard; a whole batch stays until the guard ends.
TEST_F(TransactionGuardTest, BatchIsASavepointWhoseFailureFailsTheGuard)
{
    {
        CTransactionGuard guard;
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (2, 'A-102', 20);"
                                                 "update fee set amount = 21 where id = 2"));
        EXPECT_TRUE(guard.Commit());
    }
    EXPECT_EQ(CAdoUtil::ExecuteString("select amount from fee where id = 2"), CString("21"));

    CTransactionGuard guard;
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("update fee set amount = 0 where id = 1"));
    // The second insert repeats primary key 3, so the batch fails after its first insert has
    // succeeded.
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (3, 'A-103', 30);"
                                              "insert into fee (id, room, amount) values (3, 'A-103', 30)"));
    EXPECT_TRUE(guard.Failed());
    EXPECT_FALSE(guard.Commit());
    // Ids 1 and 2 remain: the rollback took the batch's row 3 and also the update made before the
    // batch, so the amount is 10 again.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee"), 2);
    EXPECT_EQ(CAdoUtil::ExecuteString("select amount from fee where id = 1"), CString("10"));
}

TEST_F(TransactionGuardTest, NestedGuardJoinsTheOuterOne)
{
    // innerCommits says whether the inner guard calls Commit; outerCommitted is the result
    // expected of the outer Commit, and of the inner one when it is called.
    struct Case {
        const char* name;
        const char* innerStatement;
        bool innerCommits;
        bool outerCommitted;
    } cases[] = {
        {"inner commits, outer commits both", "insert into fee (id, room, amount) values (2, 'A-102', 20)", true, true},
        {"inner fails, nothing is written", "insert into fee (id, room, amount) values (1, 'dup', 0)", true, false},
        {"inner left without commit fails the whole", "insert into fee (id, room, amount) values (2, 'A-102', 20)",
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case commits id 2, which the third inserts again; without this reset the
        // primary key would refuse it.
        run("delete from fee where id <> 1");
        run("update fee set amount = 10");
        {
            CTransactionGuard outer;
            EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("update fee set amount = 12 where id = 1"));
            {
                CTransactionGuard inner;
                CAdoUtil::ExecuteNonQuerySql(c.innerStatement);
                if (c.innerCommits) {
                    EXPECT_EQ(bool(inner.Commit()), c.outerCommitted);
                }
                EXPECT_EQ(committedFees(), 1);  // the inner guard commits nothing itself
            }
            // The inner guard has ended by now, so in the third case its destructor has already
            // failed the outer one.
            EXPECT_EQ(bool(outer.Failed()), !c.outerCommitted);
            EXPECT_EQ(bool(outer.Commit()), c.outerCommitted);
            EXPECT_EQ(outer.GetLastError().IsEmpty(), c.outerCommitted);
        }
        EXPECT_EQ(CAdoUtil::ExecuteString("select amount from fee where id = 1", &m_observer),
                  CString(c.outerCommitted ? "12" : "10"));
        EXPECT_EQ(committedFees(), c.outerCommitted ? 2 : 1);
    }
}

// Procedures, control-flow batches and scripts run inside the guard too.
// While a guard holds its transaction the thread may not wait for the
// operator: it holds one from the outer guard's making to its Commit (or
// its end), whatever the guards joining it do.
TEST_F(TransactionGuardTest, TheThreadHoldsATransactionFromTheGuardsMakingToItsCommit)
{
    EXPECT_FALSE(AfxTransactionOpen());
    {
        CTransactionGuard guard;
        EXPECT_TRUE(AfxTransactionOpen());
        {
            CTransactionGuard inner;
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(AfxTransactionOpen());
        EXPECT_TRUE(guard.Commit());
        EXPECT_FALSE(AfxTransactionOpen());
    }
    {
        CTransactionGuard left;
    }
    EXPECT_FALSE(AfxTransactionOpen());
}

TEST_F(TransactionGuardTest, ProceduresAndScriptsRunInsideTheGuard)
{
    // The procedure inserts and then counts, so one call both writes in the guard and returns a
    // result: 2 with the row from SetUp.
    run("create procedure addfee @id int, @room nvarchar(20) as "
        "begin insert into fee (id, room, amount) values (@id, @room, 1); select count(*) from fee end");
    {
        CTransactionGuard guard;
        CAdoRecordSet records;
        EXPECT_TRUE(CAdoUtil::ExecuteProcedure("exec addfee 2, 'A-102'", records));
        EXPECT_EQ(records.GetCollectInt(0), 2);
        // Row 2 is not committed yet; the condition holds because the batch runs inside the same
        // transaction.
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("if exists (select 1 from fee where id = 2) "
                                                 "insert into fee (id, room, amount) values (3, 'A-103', 3)"));
        CString error;
        // The go line splits the script into two batches, and the second updates the row the first
        // wrote.
        EXPECT_TRUE(RunScript("insert into fee (id, room, amount) values (4, 'A-104', 4)\ngo\n"
                              "update fee set amount = 5 where id = 4\n",
                              nullptr, &error))
            << error.toStdString();
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee"), 4);
    }
    // The guard was left without Commit, so the three added rows are gone and the one from SetUp
    // remains.
    EXPECT_EQ(committedFees(), 1);
}

// A guard on a connection of its own leaves the default connection's calls
// outside it.
TEST_F(TransactionGuardTest, GuardOnANamedConnectionCoversThatConnectionOnly)
{
    CAdoConnection own;
    ASSERT_TRUE(CAdoUtil::Connect(own, kConnectionText));
    {
        CTransactionGuard guard(&own);
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into fee (id, room, amount) values (2, 'A-102', 20)", &own));
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee", &own), 2);
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from fee"), 1);
        // The unknown column fails on this connection alone: the error and the failed guard stay
        // with it, and the default connection's last error is empty.
        EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("select nosuchcolumn from fee", &own));
        EXPECT_FALSE(CAdoUtil::GetLastError(&own).IsEmpty());
        EXPECT_TRUE(CAdoUtil::GetLastError().IsEmpty());
        EXPECT_FALSE(guard.Commit());
    }
    EXPECT_EQ(committedFees(), 1);

    // Never connected, so the guard has failed from its making, before a statement runs.
    CAdoConnection closed;
    CTransactionGuard guard(&closed);
    EXPECT_TRUE(guard.Failed());
    EXPECT_FALSE(guard.GetLastError().IsEmpty());
    EXPECT_FALSE(guard.Commit());
}

// Two processes, each taking a number as one more than the largest and
// writing it under a guard, pause inside their guards so that they overlap:
// the second waits for the first instead of failing, the re-check inside
// sees the other's row, and every number is taken once.
TEST_F(TransactionGuardTest, GuardsOfTwoProcessesTakeTurnsAndBothWriteWhole)
{
    constexpr int kRounds = 15;
    run("create table receipt (num int primary key, writer int)");
    // Both of the parent's connections are closed before fork, or the children would share them.
    CAdoUtil::ReleaseConnection();
    m_observer.Close();

    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            CAdoConnection connection;
            int failures = CAdoUtil::Connect(connection, kConnectionText) ? 0 : 1;
            for (int round = 0; round < kRounds; ++round) {
                // Made before the largest number is read, so that reading and inserting form one
                // transaction; a guard around the insert alone would let both writers compute the
                // same next number.
                CTransactionGuard guard(&connection);
                // An empty table gives a null maximum, which isnull turns into 0, so the first
                // number is 1.
                const int next = CAdoUtil::ExecuteInt("select isnull(max(num), 0) + 1 from receipt", &connection);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                CString sql;
                sql.Format("insert into receipt (num, writer) values (%d, %d)", next, writer);
                CAdoUtil::ExecuteNonQuerySql(sql, &connection);
                // The insert's own result is not looked at, since a failed insert makes Commit
                // return false.
                failures += guard.Commit() ? 0 : 1;
            }
            // At most 1 + 15 = 16, which fits an exit status; _exit also keeps the child from
            // going on with the parent's test run.
            _exit(failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }

    ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("select num, writer from receipt order by num", rows));
    ASSERT_EQ(rows.size(), size_t(2 * kRounds));
    std::set<std::string> writers;
    for (size_t k = 0; k < rows.size(); ++k) {
        // Thirty rows ordered by number must read 1 to 30, which shows neither a gap nor a repeat.
        EXPECT_EQ(rows[k][0], CString(std::to_string(k + 1)));
        writers.insert(rows[k][1].toStdString());
    }
    EXPECT_EQ(writers.size(), 2u);
}

}  // namespace transaction_guard_test
