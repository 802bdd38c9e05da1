// The rows a write changed, as ExecuteChanges counts them, on the engine of
// the run (the server pass runs it on the database server).
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "testsupport/AccountSetFixture.h"

#include <gtest/gtest.h>

namespace changed_rows_test {

class ChangedRowsTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        CreateEmptyDatabase("changes");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("changes"))));
        for (const char* sql :
             {"create table deposit (id int primary key, state nvarchar(1), paysum nvarchar(20))",
              "create table changelog (id int)", "insert into deposit (id, state, paysum) values (1, '0', '100')",
              "insert into deposit (id, state, paysum) values (2, '0', '50')",
              "insert into deposit (id, state, paysum) values (3, '1', '80')",
              "create trigger logged after update on deposit for each row begin "
              "insert into changelog (id) values (new.id); end"})
            ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql;
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }
};

// Each write in turn, on the rows the writes before it left.
TEST_F(ChangedRowsTest, CountsTheRowsEachWriteChangedItselfNotItsTriggers)
{
    struct Case {
        const char* sql;
        long changed;
    } cases[] = {
        {"update deposit set state = '1' where id = 1 and paysum = '100' and state = '0'", 1},
        // Someone else refunded it first: its condition holds for no row.
        {"update deposit set state = '1' where id = 1 and paysum = '100' and state = '0'", 0},
        {"update deposit set paysum = paysum where state = '1'", 2},  // the trigger's two rows not counted
        {"delete from deposit where id = 9", 0},
        {"insert into deposit (id, state, paysum) values (4, '0', '10')", 1},
        {"insert into deposit (id, state, paysum) select id + 10, state, paysum from deposit where state = '0'", 2},
        {"update deposit set state = '1' where id = 2; delete from deposit where id >= 10", 3},
        {"select count(*) from deposit", 0},
        {"update deposit set nosuch = '1'", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(CAdoUtil::ExecuteChanges(c.sql), c.changed);
    }
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from changelog"), 4);
}

TEST_F(ChangedRowsTest, CountsInsideATransactionWhereOnlyAFailureFailsIt)
{
    CTransactionGuard guard;
    EXPECT_EQ(CAdoUtil::ExecuteChanges("update deposit set state = '1' where id = 3 and state = '0'"), 0);
    EXPECT_EQ(CAdoUtil::ExecuteChanges("update deposit set state = '1' where state = '0'; delete from changelog"), 4);
    EXPECT_FALSE(guard.Failed());
    EXPECT_EQ(CAdoUtil::ExecuteChanges("update deposit set nosuch = '1'"), -1);
    EXPECT_TRUE(guard.Failed());
}

}  // namespace changed_rows_test
