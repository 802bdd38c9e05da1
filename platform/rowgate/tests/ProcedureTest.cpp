/*
 * Checks how batches of SQL are split, stored and run: procedures called with exec, batches that
 * begin with IF, and scripts cut at GO lines. Most tests start from kScript, which SetUp runs so
 * that the charge table and the procedures stat, shape and listed exist; the last two tests build
 * their own small tables on the plain fixture. Calls go through CAdoUtil or RunScript, and results
 * are read back as joined text, a single value or an error message. Expected values rest on the
 * three charge rows of kScript, so a change to those rows changes results in several tests.
 */
#include "AccountSetFixture.h"

#include "platform/rowgate/ScriptRunner.h"

#include <vector>

namespace procedure_test {

// Rows of a record set, columns joined by "|".
std::vector<std::string> rowsOf(CAdoRecordSet& records)
{
    // The loop moves the record set itself, so it stands at its end afterwards and a second call
    // would give no rows. An empty set gives an empty vector.
    std::vector<std::string> rows;
    for (; !records.IsEOF(); records.MoveNext()) {
        std::string row;
        // The bar goes before every column but the first, so a row of one column has none: "water"
        // and 10 give "water|10".
        for (long column = 0; column < records.GetFieldCount(); ++column)
            row += (column ? "|" : "") + records.GetCollectStr(column).toStdString();
        rows.push_back(row);
    }
    return rows;
}

// The separators are written GO, indented go and Go on purpose, and a note holds END and a nested
// note, so splitting and block matching are tested by the setup alone. In stat, @kind and @least
// have defaults and @room has none, which the calls below rely on. Both stat and listed fill a #
// table of a fixed name, so a second call works only if the first call's table is gone.
const char* const kScript = R"(
create table charge (room nvarchar(50), name nvarchar(50), amount float)
GO
insert into charge values ('1-1', 'water', 10); insert into charge values ('1-1', 'power', 25);
insert into charge values ('1-2', 'water', 5)
  go
/* totals by fee */
-- kinds: 0 sums, 1 counts
CREATE PROCEDURE stat @room nvarchar(50), @kind int = 0, @least float = 0
AS
create table #t (name nvarchar(50), amount float);
insert into #t select name, amount from charge where (room = @room or @room = '%') and amount >= @least;
-- the shape of the result depends on @kind
IF @kind = 0
    select name, sum(amount) from #t group by name order by 2;
ELSE BEGIN
    delete from #t where amount < 10;
    IF @room = '%' select count(*), 'all' from #t ELSE select count(*), 'one' from #t;
END
Go
create procedure shape (@k int)
as
begin
    /* a note /* inside a note */ that ends here; END */
    IF @k = 1 BEGIN
        select case when amount > 9 then 'big' else 'small' end, case room when '1-2' then 'b' end from charge
        where room = '1-2';
    END
    ELSE IF @k = 2 select 'two' ELSE BEGIN select 'other' END
end
GO
create procedure listed @room nvarchar(50)
as
create table #l (name nvarchar(50), amount float);
insert into #l select name, amount from charge where room = @room;
select name from #l order by amount desc
GO
)";

// Each test gets the charge rows and the three procedures made anew, so tests may drop or replace
// them. The script creates charge without looking for an old one, so the base SetUp has to leave a
// database that lacks it.
class ProcedureTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the script needs its database. A failed ASSERT in SetUp
        // keeps the test body from running, so a broken script shows up as its own error text.
        AccountSetFixture::SetUp();
        CString error;
        ASSERT_TRUE(RunScript(kScript, nullptr, &error)) << error.toStdString();
    }
};

TEST_F(ProcedureTest, ExecRunsTheBodyWithItsArgumentsAndGivesTheLastSelect)
{
    // The sums follow from the charge rows. For '%' water is 10 + 5 = 15 and sorts before power
    // with 25; with @least '6' the row of 5 is left out, so water is 10. With @kind 1, amounts
    // below 10 are deleted before the count: '1-2' has only 5 and gives 0, while '%' keeps 10 and
    // 25 and gives 2. None of the calls changes charge itself, so the cases don't depend on their
    // order.
    struct Case {
        const char* call;
        std::vector<std::string> rows;
    } cases[] = {
        {"exec stat '1-1'", {"water|10", "power|25"}},
        {"EXEC stat '%', 0", {"water|15", "power|25"}},
        {"exec stat '%', '0', '6'", {"water|10", "power|25"}},
        {"execute stat '1-2', 1", {"0|one"}},
        {"exec stat '%', 1", {"2|all"}},
        {"exec stat 'O''Brien'", {}},
        {"exec stat '1-1'", {"water|10", "power|25"}},  // its #temp table went with the first run
        {"exec shape 1", {"small|b"}},
        {"exec shape 2", {"two"}},
        {"exec shape '3'", {"other"}},
        {"exec stat @kind = 1, @room = '%'", {"2|all"}},
        {"exec stat '%', @least = 20", {"power|25"}},
        {"exec listed '1-1'", {"power", "water"}},
        {"exec listed '1-1'; exec listed '1-2'", {"water"}},  // the last exec's rows, its #temp table made anew
        {"exec listed '1-2'; select count(*) from charge", {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        CAdoRecordSet records;
        // ASSERT leaves the whole test at the first call that fails, since its record set would
        // have nothing to compare.
        ASSERT_TRUE(CAdoUtil::ExecuteProcedure(c.call, records)) << records.GetLastError().toStdString();
        EXPECT_TRUE(records.GetLastError().IsEmpty());
        // The count is taken before rowsOf walks the records to their end.
        EXPECT_EQ(records.GetRecordCount(), static_cast<long>(c.rows.size()));
        EXPECT_EQ(rowsOf(records), c.rows);
    }
}

TEST_F(ProcedureTest, BadCallsFailAndTheConnectionGoesOn)
{
    // In order: the required @room is missing, the procedure is unknown, there are four arguments
    // for three parameters, a text is no int, the parameter name is unknown, and a named @kind
    // still leaves @room without a value.
    const char* calls[] = {"exec stat",
                           "exec nosuch '1'",
                           "exec stat '1', 0, 0, 'extra'",
                           "exec stat '1-1', 'x'",
                           "exec stat @nosuch = '1'",
                           "exec stat @kind = 1"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        CAdoRecordSet records;
        EXPECT_FALSE(CAdoUtil::ExecuteQuery(call, records));
        EXPECT_FALSE(records.GetLastError().IsEmpty());
        EXPECT_TRUE(records.IsEOF());
        // Asked after each failure, this shows that the next statement still works and that charge
        // keeps its three rows.
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from charge"), 3);
    }
    CString error;
    // Procedure names are compared without regard to case, so STAT collides with the stat of
    // kScript. The message has to hold the name as this batch spells it.
    EXPECT_FALSE(RunScript("create procedure STAT @a int as select 1", nullptr, &error));
    EXPECT_NE(error.toStdString().find("STAT"), std::string::npos) << error.toStdString();
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("drop procedure nosuch"));
}

TEST_F(ProcedureTest, ProcedureIsReplacedAfterItsDrop)
{
    CString error;
    // The lookup finds 'stat' and the drop names it [dbo].[Stat], so brackets, owner and another
    // letter case must all lead to the same procedure. If the drop did not take effect, the create
    // in the second batch would fail on the existing name.
    ASSERT_TRUE(
        RunScript("if exists (select * from sysobjects where name = 'stat' and xtype = 'P')\n"
                  "    drop procedure [dbo].[Stat]\n"
                  "GO\n"
                  "create procedure stat @room nvarchar(50) as select count(*) from charge where room = @room\n",
                  nullptr, &error))
        << error.toStdString();
    // Room 1-1 has two charges. The old body would have given the sums by name instead, so a 2
    // shows that the new one runs.
    EXPECT_EQ(CAdoUtil::ExecuteInt("exec stat '1-1'"), 2);
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("DROP PROC stat"));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from sysobjects where xtype = 'P'"), 2);  // shape and listed stay
}

TEST_F(ProcedureTest, ProcedureReadsTheScratchTablesOfItsConnection)
{
    CString error;
    // Naming temptable in sessiontables makes it a scratch table, with rows that belong to one
    // connection. The procedure is stored once and must read the rows of whichever connection
    // calls it.
    ASSERT_TRUE(RunScript("create table temptable (info nvarchar(50))\n"
                          "go\n"
                          "create table sessiontables (name nvarchar(50) primary key)\n"
                          "GO\n"
                          "insert into sessiontables values ('temptable')\n"
                          "GO\n"
                          "create procedure rooms as select count(*) from charge where room in "
                          "(select info from temptable)\n",
                          nullptr, &error))
        << error.toStdString();
    CAdoConnection first;
    CAdoConnection second;
    ASSERT_TRUE(CAdoUtil::Connect(first, kConnectionText));
    ASSERT_TRUE(CAdoUtil::Connect(second, kConnectionText));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into temptable values ('1-1')", &first));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into temptable values ('1-2')", &second));
    // Room 1-1 has two charges and room 1-2 has one. Were temptable shared, both calls would see
    // both rooms and give 3.
    EXPECT_EQ(CAdoUtil::ExecuteInt("exec rooms", &first), 2);
    EXPECT_EQ(CAdoUtil::ExecuteInt("exec rooms", &second), 1);
}

TEST_F(ProcedureTest, BatchBeginningWithIfRunsOneBranch)
{
    const char* upsert = "IF NOT EXISTS (select 1 from charge where room = '2-1') "
                         "insert into charge values ('2-1', 'gas', 1) "
                         "ELSE update charge set amount = amount + 1 where room = '2-1'";
    const char* dropCharge = "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[charge]')"
                             "and OBJECTPROPERTY(id, N'IsUserTable') = 1) drop table [dbo].[charge]";
    // The steps build on each other, so their order matters. The first upsert finds no room 2-1
    // and inserts amount 1, the second finds it and raises the amount to 2. The second drop finds
    // no table, and its batch must still succeed without doing anything.
    struct Step {
        const char* batch;
        const char* check;
        const char* expected;
    } steps[] = {
        {upsert, "select amount from charge where room = '2-1'", "1"},
        {upsert, "select amount from charge where room = '2-1'", "2"},
        {dropCharge, "select count(*) from sysobjects where name = 'charge'", "0"},
        {dropCharge, "select count(*) from sysobjects where name = 'charge'", "0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.batch);
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql(step.batch));
        EXPECT_EQ(CAdoUtil::ExecuteString(step.check), CString(step.expected));
    }
}

// Whatever blanks the lexer takes (form feeds and vertical tabs too) or
// comments come before its first word, a batch is stored, dropped or run as a
// body as that word says.
TEST_F(ProcedureTest, BatchIsReadByItsFirstWordAfterAnyBlanksAndComments)
{
    const char* const leads[] = {"\f", "\v", " \t\f\r\n\v", "/* a note */\f", "-- a note\n\v"};
    for (const std::string lead : leads) {
        // PrintToString writes the control characters as escapes, so a failing lead can be told
        // from the others.
        SCOPED_TRACE(::testing::PrintToString(lead));
        ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql((lead + "create procedure fed @n int as select @n + 1").c_str()));
        EXPECT_EQ(CAdoUtil::ExecuteInt("exec fed 41"), 42);
        // Only the first lead inserts the row; the later ones find it and must succeed all the
        // same. The count after the loop is therefore 1.
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql((lead + "if not exists (select 1 from charge where room = '9-9') "
                                                         "insert into charge values ('9-9', 'gas', 1)")
                                                     .c_str()));
        // The drop is also what lets the next lead create fed again.
        EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql((lead + "drop procedure fed").c_str()));
        EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from sysobjects where name = 'fed'"), 0);
    }
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from charge where room = '9-9'"), 1);
}

TEST_F(AccountSetFixture, ScriptStopsAtTheFailingBatchAndKeepsTheOnesBefore)
{
    CString error;
    // The third batch inserts 2 before it fails on nosuch. Reading back only "1" shows that the
    // failed batch is undone as a whole while the second batch stays, and the missing table b
    // shows that nothing after the failure runs.
    EXPECT_FALSE(RunScript("create table a (x int)\n"
                           "GO\n"
                           "insert into a values (1)\n"
                           " gO \n"
                           "insert into a values (2); insert into nosuch values (3)\n"
                           "GO\n"
                           "create table b (x int)\n",
                           nullptr, &error));
    EXPECT_NE(error.toStdString().find("batch 3"), std::string::npos) << error.toStdString();
    EXPECT_EQ(CAdoUtil::ExecuteString("select group_concat(x) from a"), CString("1"));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from sysobjects where name = 'b'"), 0);
}

TEST_F(AccountSetFixture, ScriptFailureLeavesLiteralValuesOut)
{
    CString error;
    EXPECT_FALSE(
        RunScript("create table a (x nvarchar(10))\nGO\ninsert into nosuch values ('secret')\n", nullptr, &error));
    // Batches are counted from 1, and the message quotes the failing one with '...' in place of
    // the literal, so 'secret' does not reach the error text.
    EXPECT_NE(error.toStdString().find("batch 2 (insert into nosuch values ('...'))"), std::string::npos)
        << error.toStdString();
}

}  // namespace procedure_test
