/*
 * Runs statements through CAdoUtil on an empty account set and checks what comes back: values,
 * counts, errors and the state the connection is left in. The fixture opens that account set as
 * the default connection before a test and releases it afterwards; a test that passes a
 * CAdoConnection of its own works beside it. Most tests build a table with run, then compare the
 * ways of reading it: ExecuteString and ExecuteInt for a single value, CAdoRecordSet for a cursor,
 * ReadRows and ForEachRow for texts. The later tests measure the process's heap around large
 * transactions, so there the order of writing, committing and releasing memory decides what is
 * measured.
 */
#include "AccountSetFixture.h"

#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"

#include <QRegularExpression>

#include <malloc.h>
#include <memory>
#include <set>
#include <stdexcept>

namespace ado_util_test {

#ifdef ESTATE_SANITIZE
// The address sanitizer's own count of the heap in use (its runtime's interface).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Adds nothing to the fixture but a suite name. Several tests create tables of the same name, such
// as config and fee, which works because SetUp creates the database anew for each.
class AdoUtilTest : public AccountSetFixture {};

TEST_F(AdoUtilTest, FailedStatementsGiveEmptyResultsAndLeaveTheConnectionUsable)
{
    // An assertion failing inside run marks the test as failed but returns from run alone; the
    // test's next lines still execute.
    run("create table config (id nvarchar(50) primary key, name nvarchar(50), va nvarchar(200))");
    run("insert into config (id, name, va) values ('1', 'DIGIT', '2')");
    // The first two are wrong as texts, whatever the table holds; the third is well formed and
    // fails only against the row with id '1' inserted above.
    const char* bad[] = {
        "selec va from config",                                      // syntax
        "select va from nosuchtable",                                // unknown table
        "insert into config (id, name, va) values ('1', 'x', 'y')",  // duplicate key
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql(sql));
        // These two calls have no separate sign of failure: a failed statement reads as the empty
        // text or as 0, just like a missing value.
        EXPECT_EQ(CAdoUtil::ExecuteString(sql), CString());
        EXPECT_EQ(CAdoUtil::ExecuteInt(sql), 0);
        CAdoRecordSet records;
        EXPECT_FALSE(CAdoUtil::ExecuteQuery(sql, records));
        EXPECT_TRUE(records.IsEOF());
        EXPECT_EQ(records.GetRecordCount(), 0);
        EXPECT_FALSE(records.GetLastError().IsEmpty());
        // Reading a field of a record set whose query failed is allowed and gives the empty text.
        EXPECT_EQ(records.GetCollectStr(0), CString());

        // The same connection must answer at once after each failure; va is the text '2', read
        // here as the number 2.
        EXPECT_EQ(CAdoUtil::ExecuteInt("select va from config where name = 'DIGIT'"), 2);
        // The record set that has just failed is used again, passed by pointer this time: a
        // successful query must replace its error as well as its rows.
        EXPECT_TRUE(CAdoUtil::ExecuteQuery("select name from config", &records));
        EXPECT_TRUE(records.GetLastError().IsEmpty());
        EXPECT_EQ(records.GetCollectStr(0), CString("DIGIT"));
    }
}

// The value that failed to convert may be a password or personal data: the
// error names its type only.
TEST_F(AdoUtilTest, ConversionErrorsLeaveTheValueOut)
{
    // Two explicit conversions to numbers, one that the addition implies, and one to a date, since
    // each could word its error in its own way.
    for (const char* sql : {"select convert(int, 'secret')", "select convert(float, 'secret')", "select 1 + 'secret'",
                            "select convert(datetime, 'secret')"}) {
        SCOPED_TRACE(sql);
        CAdoRecordSet records;
        EXPECT_FALSE(CAdoUtil::ExecuteQuery(sql, records));
        EXPECT_FALSE(records.GetLastError().IsEmpty());
        // The word stands in the statement as well as in the value, so an error quoting the SQL
        // text would fail here too.
        EXPECT_EQ(records.GetLastError().toStdString().find("secret"), std::string::npos)
            << records.GetLastError().toStdString();
    }
}

// Texts that differ only in their values share one compiled statement; a
// failing run leaves nothing behind for the next one.
TEST_F(AdoUtilTest, TextsDifferingOnlyInTheirValuesGiveTheirOwnResults)
{
    run("create table config (id nvarchar(50) primary key, name nvarchar(50), va nvarchar(200))");
    // The steps depend on their order. The third repeats id '2' and is refused, so no row named
    // 'c' exists and the later query for it succeeds without a row. Row 'a' holds '5', giving 5 +
    // 1 = "6"; names compare without regard to case or trailing blanks, so 'A' and 'a ' find it
    // too. Row 'b' holds 'x', which does not convert.
    struct Step {
        const char* sql;
        bool succeeds;
        const char* firstValue;  // null when no row comes back
    } steps[] = {
        {"insert into config (id, name, va) values ('1', 'a', '5')", true, nullptr},
        {"insert into config (id, name, va) values ('2', 'b', 'x')", true, nullptr},
        {"insert into config (id, name, va) values ('2', 'c', '7')", false, nullptr},
        {"select convert(int, va) + 1 from config where name = 'A'", true, "6"},
        {"select convert(int, va) + 1 from config where name = 'b'", false, nullptr},
        {"select convert(int, va) + 1 from config where name = 'c'", true, nullptr},
        {"select convert(int, va) + 1 from config where name = 'a '", true, "6"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.sql);
        CAdoRecordSet records;
        EXPECT_EQ(bool(CAdoUtil::ExecuteQuery(step.sql, records)), step.succeeds);
        // A failed query and one that found nothing both stand at the end; only the returned flag
        // tells them apart.
        EXPECT_EQ(bool(records.IsEOF()), step.firstValue == nullptr);
        if (step.firstValue) {
            EXPECT_EQ(records.GetCollectStr(0), CString(step.firstValue));
        }
    }
}

// A text of several statements takes effect as a whole or not at all, without a transaction guard
// around it.
TEST_F(AdoUtilTest, BatchFailingInItsThirdStatementLeavesNothing)
{
    run("create table room (num nvarchar(50) primary key, ownerid nvarchar(50))");
    // The last insert repeats the key '1-1' after the first two statements have succeeded, so both
    // must be undone.
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into room (num, ownerid) values ('1-1', 'a');"
                                              "update room set ownerid = 'b' where num = '1-1';"
                                              "insert into room (num, ownerid) values ('1-1', 'c')"));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from room"), 0);

    // The same first two statements again: the insert would be refused if the failed batch had
    // left its row behind.
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into room (num, ownerid) values ('1-1', 'a');"
                                             "update room set ownerid = 'b' where num = '1-1'"));
    EXPECT_EQ(CAdoUtil::ExecuteString("select ownerid from room"), CString("b"));
}

TEST_F(AdoUtilTest, RecordSetCountsBeforeReadingAndReadsNullAsEmpty)
{
    run("create table fee (room nvarchar(50), charge float, months int)");
    run("insert into fee values ('1-1', 12.5, 3); insert into fee values ('1-2', null, null);"
        "insert into fee values (null, 0.1, 1)");
    CAdoRecordSet records;
    // Nulls sort first, so the rows come as '1-2' (null charge), the row without a room (0.1),
    // then '1-1' (12.5).
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select room, charge, months from fee order by charge", records));
    // The count is known before the first MoveNext, and asking for it does not move the cursor:
    // the first row is still read below.
    EXPECT_EQ(records.GetRecordCount(), 3);
    EXPECT_EQ(records.GetFieldCount(), 3);
    ASSERT_FALSE(records.IsEOF());
    EXPECT_EQ(records.GetCollectStr(0), CString("1-2"));
    EXPECT_EQ(records.GetCollectStr(1), CString());
    // Text and number readers turn null into "" and 0, so IsNull is the way to tell a null from a
    // real empty text or zero.
    EXPECT_TRUE(records.IsNull(1));
    EXPECT_FALSE(records.IsNull(0));
    EXPECT_EQ(records.GetCollectInt(2), 0);
    EXPECT_EQ(records.GetCollectDouble(1), 0.0);
    records.MoveNext();
    EXPECT_EQ(records.GetCollectStr(0), CString());
    EXPECT_TRUE(records.IsNull(0));
    EXPECT_EQ(records.GetCollectDouble(1), 0.1);
    records.MoveNext();
    EXPECT_EQ(records.GetCollectStr(1), CString("12.5"));
    EXPECT_EQ(records.GetCollectInt(2), 3);
    // The result has columns 0 to 2; an index beyond them reads as the empty text.
    EXPECT_EQ(records.GetCollectStr(7), CString());
    records.MoveNext();
    EXPECT_TRUE(records.IsEOF());

    CAdoRecordSet empty;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select room from fee where room = 'none'", empty));
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_EQ(empty.GetRecordCount(), 0);
    // A result without rows still knows its columns.
    EXPECT_EQ(empty.GetFieldCount(), 1);
}

TEST_F(AdoUtilTest, EveryRowOfALargeResultReadsItsOwnValues)
{
    // More values than one block of the record set holds, with rows across blocks.
    constexpr int kRows = 600;
    run("create table fee (n int, room nvarchar(50))");
    std::string inserts;
    // All the inserts go as one text, so the 600 rows are written together.
    for (int n = 0; n < kRows; ++n)
        inserts += "insert into fee values (" + std::to_string(n) + ", '房间" + std::to_string(n) + "');";
    run(inserts.c_str());
    CAdoRecordSet records;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select n, room, n * 2 from fee order by n desc", records));
    EXPECT_EQ(records.GetRecordCount(), kRows);
    // The query sorts downwards, so n runs from 599 to 0 in step with the cursor; three values a
    // row make 1800 in all.
    for (int n = kRows - 1; n >= 0; --n, records.MoveNext()) {
        ASSERT_FALSE(records.IsEOF());
        EXPECT_EQ(records.GetCollectInt(0), n);
        EXPECT_EQ(records.GetCollectStr(1), CString("房间" + std::to_string(n)));
        EXPECT_EQ(records.GetCollectInt(2), 2 * n);
    }
    EXPECT_TRUE(records.IsEOF());
    // Both single-value calls take the first column of the first row: 房间599 in falling order, then
    // 0 in rising order, whatever other columns and rows follow.
    EXPECT_EQ(CAdoUtil::ExecuteString("select room from fee order by n desc"),
              CString("房间" + std::to_string(kRows - 1)));
    EXPECT_EQ(CAdoUtil::ExecuteInt("select n, room from fee order by n"), 0);
}

TEST_F(AdoUtilTest, NumbersReadAsTextTheWayTheyWereShown)
{
    struct Case {
        const char* expression;
        const char* text;
        int integer;
    };
    // Whole floats lose their decimal point (100.0 gives "100") and others show at most 15
    // significant digits, so 0.1 + 0.2 reads "0.3". A value that is already text keeps its form,
    // as '12.80' does. As integers the fraction is cut off, not rounded: 12.80 gives 12; a text
    // without a number gives 0.
    const Case cases[] = {
        {"42", "42", 42},         {"-7", "-7", -7},        {"2.5", "2.5", 2},
        {"100.0", "100", 100},    {"0.1 + 0.2", "0.3", 0}, {"1.0 / 3", "0.333333333333333", 0},
        {"'12.80'", "12.80", 12}, {"'房间'", "房间", 0},
    };
    for (const Case& c : cases) {
        CString sql = CString("select ") + c.expression;
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(CAdoUtil::ExecuteString(sql), CString(c.text));
        EXPECT_EQ(CAdoUtil::ExecuteInt(sql), c.integer);
    }
}

TEST_F(AdoUtilTest, RepeatedTextsFollowTableChanges)
{
    struct Shape {
        const char* columns;
        long count;
    };
    // The select's text is the same in both rounds while the table has one column, then two:
    // nothing remembered from the first round may decide the second one's columns.
    for (const Shape& shape : {Shape{"(a int)", 1}, Shape{"(a int, b nvarchar(10))", 2}}) {
        SCOPED_TRACE(shape.columns);
        run((std::string("create table #work ") + shape.columns).c_str());
        run("insert into #work (a) values (7)");
        CAdoRecordSet records;
        ASSERT_TRUE(CAdoUtil::ExecuteQuery("select * from #work", records));
        EXPECT_EQ(records.GetFieldCount(), shape.count);
        EXPECT_EQ(records.GetCollectInt(0), 7);
        // The drop lets the next round create the table again; the text that has just worked must
        // now fail.
        run("drop table #work");
        EXPECT_FALSE(CAdoUtil::ExecuteQuery("select * from #work", records));
    }
}

TEST_F(AdoUtilTest, ChineseTextRoundTrips)
{
    run("create table owner (name nvarchar(50))");
    run("insert into owner values ('张三丰')");
    EXPECT_EQ(CAdoUtil::ExecuteString("select name from owner where name = '张三丰'"), CString("张三丰"));
    // Length counts characters: the name has 3, though it takes 9 bytes in UTF-8.
    EXPECT_EQ(CAdoUtil::ExecuteInt("select length(name) from owner"), 3);
}

TEST_F(AdoUtilTest, OwnConnectionWorksBesideTheDefaultAndCloses)
{
    CAdoConnection connection;
    EXPECT_FALSE(connection.IsOpen());
    ASSERT_TRUE(CAdoUtil::Connect(&connection, kConnectionText, 4000));
    EXPECT_TRUE(connection.IsOpen());
    // The table is created on one connection, filled on the other and read back on the first: both
    // are open on the same account set and see each other's writes.
    EXPECT_TRUE(CAdoUtil::ExecuteNonQuerySql("create table t1 (a int)", &connection));
    run("insert into t1 values (5)");
    EXPECT_EQ(CAdoUtil::ExecuteInt("select a from t1", &connection), 5);
    connection.Close();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into t1 values (6)", &connection));

    // TearDown releases the default connection once more, so a second release must do no harm.
    CAdoUtil::ReleaseConnection();
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into t1 values (6)"));
    EXPECT_EQ(CAdoUtil::ExecuteString("select a from t1"), CString());
}

// The last call's outcome per connection: the error's text, never the
// statement's values; "" once a call succeeds.
TEST_F(AdoUtilTest, LastErrorFollowsEachConnectionsLastCall)
{
    run("create table config (id nvarchar(50) primary key, va nvarchar(200))");
    run("insert into config (id, va) values ('1', 'x')");
    EXPECT_TRUE(CAdoUtil::GetLastError().IsEmpty());

    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("insert into config (id, va) values ('1', 'secret-word')"));
    const CString error = CAdoUtil::GetLastError();
    EXPECT_FALSE(error.IsEmpty());
    // Find gives a negative result when the text does not occur.
    EXPECT_LT(error.Find("secret-word"), 0) << error.toStdString();

    CAdoConnection own;
    // No account set named missing exists in the temporary installation, so connecting fails; the
    // error is kept on the connection object even though it never opened.
    EXPECT_FALSE(CAdoUtil::Connect(own, "Provider=SQLOLEDB.1;Initial Catalog=missing;Data Source=(local)"));
    EXPECT_FALSE(CAdoUtil::GetLastError(&own).IsEmpty());
    // This must fail and not fall back to the default connection, where it would empty config; the
    // count of 1 further down shows that the row is still there.
    EXPECT_FALSE(CAdoUtil::ExecuteNonQuerySql("delete from config", &own));
    EXPECT_FALSE(CAdoUtil::GetLastError(&own).IsEmpty());
    EXPECT_EQ(CAdoUtil::GetLastError(), error);  // the default connection keeps its own

    // The object that failed to connect can be connected again, which clears its error.
    ASSERT_TRUE(CAdoUtil::Connect(own, kConnectionText));
    EXPECT_TRUE(CAdoUtil::GetLastError(&own).IsEmpty());
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from config"), 1);
    EXPECT_TRUE(CAdoUtil::GetLastError().IsEmpty());
}

TEST_F(AdoUtilTest, ReadRowsGivesEveryValueAsTextAndNothingOnFailure)
{
    run("create table fee (room nvarchar(50), charge float, months int)");
    run("insert into fee values ('1-1', 12.5, 3); insert into fee values ('王五', null, null)");
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("select room, charge, months from fee order by months", rows));
    // Nulls sort first, so 王五 leads; its null charge and months are given as empty texts.
    const CAdoRows expected{{"王五", "", ""}, {"1-1", "12.5", "3"}};
    EXPECT_EQ(rows, expected);

    // rows still holds the two rows read above; a successful read that finds none must clear them.
    ASSERT_TRUE(CAdoUtil::ReadRows("select room from fee where room = 'none'", rows));
    EXPECT_TRUE(rows.empty());

    // Filled beforehand so that the emptiness after the failure shows that ReadRows cleared it.
    rows = expected;
    EXPECT_FALSE(CAdoUtil::ReadRows("select nosuchcolumn from fee", rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(CAdoUtil::GetLastError().IsEmpty());

    // The rows read before a later row fails are not given either.
    run("create table step (v nvarchar(10))");
    run("insert into step values ('1'); insert into step values ('2'); insert into step values ('x')");
    rows = expected;
    EXPECT_FALSE(CAdoUtil::ReadRows("select convert(int, v) from step", rows));
    EXPECT_TRUE(rows.empty());
}

// ForEachRow gives the rows ReadRows would, one by one; a read that fails
// partway says so, and gives none of the rows after the failure.
TEST_F(AdoUtilTest, ForEachRowGivesEachRowAsTextsAndSaysWhenTheReadFailed)
{
    run("create table step (v nvarchar(10), note nvarchar(10))");
    run("insert into step values ('1', 'a'); insert into step values ('2', null); insert into step values ('x', 'a')");
    CAdoRows given;
    // Copies each row, so what is kept does not depend on the row given staying valid after the
    // call.
    const auto keep = [&given](const std::vector<CString>& row) { given.push_back(row); };
    ASSERT_TRUE(CAdoUtil::ForEachRow("select v, note from step", keep));
    EXPECT_EQ(given, (CAdoRows{{"1", "a"}, {"2", ""}, {"x", "a"}}));

    // The embedded engine fails at the third row, the server before the first.
    given.clear();
    EXPECT_FALSE(CAdoUtil::ForEachRow("select convert(int, v) from step", keep));
    EXPECT_FALSE(CAdoUtil::GetLastError().IsEmpty());
    const CAdoRows before{{"1"}, {"2"}};
    // Asserted, not merely expected: a larger count would carry the iterator below past the end of
    // before.
    ASSERT_LE(given.size(), before.size());
    // Whatever was given must be the leading part of the good rows: none of them, or "1" and then
    // "2", in that order.
    EXPECT_EQ(given, CAdoRows(before.begin(), before.begin() + static_cast<ptrdiff_t>(given.size())));
}

// A reader that stops partway, here by throwing, leaves the statement ready
// to run again from its first row.
TEST_F(AdoUtilTest, AReadStoppedPartwayLeavesItsStatementReadyToRunAgain)
{
    struct StopAtTheSecondRow final : rowgate::RowReader {
        void begin(std::vector<std::string>) override {}
        void row(const std::vector<rowgate::SqlValueView>&) override
        {
            // Throws on the second of three rows, while the statement still has one to give.
            if (++rows == 2)
                throw std::runtime_error("stopped");
        }
        int rows = 0;
    } stop;
    // Works below CAdoUtil, on a SqlConnection with a file of its own, because it is read there
    // that takes a RowReader.
    const std::unique_ptr<rowgate::SqlConnection> connection =
        rowgate::OpenRawDatabaseFile("data/counted.db", rowgate::FileAccess::Create);
    connection->run("create table counted (n int)");
    connection->run("insert into counted values (1), (2), (3)");
    const std::string sql = "select n from counted order by n";
    EXPECT_THROW(connection->read(sql, {}, stop), std::runtime_error);
    // The same text again: a statement that had merely been continued would give only the row 3,
    // not three rows from 1 on.
    const rowgate::ResultSet again = connection->run(sql);
    ASSERT_EQ(again.rows.size(), 3u);
    EXPECT_EQ(again.rows[0][0].integer, 1);
    EXPECT_EQ(again.columns, std::vector<std::string>{"n"});
}

// Texts repeat down a column in runs and in cycles longer than the texts
// ReadRows keeps to share; each row still reads its own value (an empty one
// first of all), and changing one read text changes no other.
TEST_F(AdoUtilTest, ReadRowsGivesRepeatedTextsUnchanged)
{
    run("create table fee (n int, name nvarchar(50), room nvarchar(50))");
    // 水费 stands here twice and once more with a trailing blank, which the collation ignores but a
    // read must keep.
    const std::vector<std::string> names{"", "水费", "物业管理费", "水费 ", "1", "电费", "水费", "车位费"};
    CAdoRows expected;
    for (int n = 0; n < 40; ++n) {
        // Evaluated from left to right as ((n * 5) / 2) % 8, so the index moves by 2 and 3 in
        // turn: 0, 2, 5, 7, 2, 4 and so on, repeating after 16 rows. Rooms instead repeat in runs
        // of three.
        const std::string& name = names[n * 5 / 2 % names.size()];
        const std::string room = "R" + std::to_string(n / 3);
        // Rows 5, 16, 27 and 38 get a null in place of the name and are expected back as empty
        // texts.
        const std::string value = n % 11 == 5 ? "null" : "'" + name + "'";
        run(("insert into fee values (" + std::to_string(n) + ", " + value + ", '" + room + "')").c_str());
        expected.push_back({CString(n % 11 == 5 ? std::string() : name), CString(room)});
    }
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("select name, room from fee order by n", rows));
    EXPECT_EQ(rows, expected);
    // An empty text is a text: a list shows it, unlike a cell never set.
    for (const auto& row : rows)
        EXPECT_FALSE(row[0].toQString().isNull());

    // Rows 7 and 9 both hold 水费 (indexes 17 % 8 = 1 and 22 % 8 = 6), so they may share one stored
    // text; appending to one must not show in the other.
    rows[7][0] += "x";
    EXPECT_EQ(rows[9][0], CString("水费"));
}

// The bytes of the process's heap in use: the engine's page cache lives there.
long long HeapInUse()
{
#ifdef ESTATE_SANITIZE
    // The sanitizer brings its own allocator, so the C library's figures would miss these
    // allocations.
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped separately and counted apart from the rest, so both figures are
    // needed.
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
#endif
}

// A power of two, because WritePages reaches it by doubling; the bodies come to 2048 * 3000 bytes,
// about 5.9 MiB, which the limits in the tests below are set against.
constexpr int kPages = 2048;
constexpr long long kMebibyte = 1 << 20;

// Writes kPages rows of 3000 bytes, ids from first on, in a dozen statements,
// so that what the statements themselves keep stays small beside the pages.
bool WritePages(int first)
{
    CString sql;
    sql.Format("insert into page (id, body) values (%d, '%s')", first, std::string(3000, 'x').c_str());
    bool written = CAdoUtil::ExecuteNonQuerySql(sql);
    // Each step copies all rows from first on, with ids moved up by the number already there: 1
    // row becomes 2, then 4, and after 11 steps 2048, with ids first to first + 2047. No row with
    // an id of first or above may exist beforehand, or it would be copied too.
    for (int done = 1; done < kPages; done *= 2) {
        sql.Format("insert into page (id, body) select id + %d, body from page where id >= %d", done, first);
        // The call stands before the && so that it runs even after an earlier failure, which
        // written still remembers.
        written = CAdoUtil::ExecuteNonQuerySql(sql) && written;
    }
    return written;
}

// The pages a committed transaction wrote stay in the engine's cache until
// given back; the rows read the same afterwards.
TEST_F(AdoUtilTest, ReleaseMemoryGivesBackTheCachedPagesOfCommittedWrites)
{
    run("create table page (id int, body nvarchar(4000))");
    const long long before = HeapInUse();
    {
        // The guard's scope ends before the heap is measured, so the transaction is over by then.
        CTransactionGuard guard;
        ASSERT_TRUE(WritePages(0));
        ASSERT_TRUE(guard.Commit());
    }
    const long long written = HeapInUse() - before;
    // Asserted because the next comparison takes a quarter of this amount: without a large cache
    // to give back it would show nothing.
    ASSERT_GT(written, 4 * kMebibyte);

    CAdoUtil::ReleaseMemory();
    EXPECT_LT(HeapInUse() - before, written / 4);
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from page where len(body) = 3000"), kPages);
}

// Under a capped cache a long transaction's changed pages go out to the log
// before its commit; the rows commit all the same, and 0 gives the cache
// back its usual size.
TEST_F(AdoUtilTest, LimitCacheKeepsALongTransactionsChangedPagesOutOfMemory)
{
    run("create table page (id int, body nvarchar(4000))");
    auto write = [&](int first) {
        const long long before = HeapInUse();
        CTransactionGuard guard;
        EXPECT_TRUE(WritePages(first));
        // Measured before the commit, while the transaction still has its changed pages to keep
        // somewhere.
        const long long held = HeapInUse() - before;
        EXPECT_TRUE(guard.Commit());
        // Gives the cache back so that the next call's starting figure does not already contain
        // these pages.
        CAdoUtil::ReleaseMemory();
        return held;
    };
    CAdoUtil::LimitCache(1024);
    // Less than 3 MiB held against some 5.9 MiB written: a good part of the pages cannot be in
    // memory.
    EXPECT_LT(write(0), 3 * kMebibyte);
    CAdoUtil::LimitCache(0);
    // The same amount of writing with ids from 2048 on, clear of the first rows; now more than 4
    // MiB stays in memory, so the cap is really gone.
    EXPECT_GT(write(kPages), 4 * kMebibyte);
    EXPECT_EQ(CAdoUtil::ExecuteInt("select count(*) from page where len(body) = 3000"), 2 * kPages);
}

// Uses no fixture, since making an id needs neither an installation folder nor a connection.
TEST(CreateGuidTest, GivesDistinctThirtyTwoHexDigitIds)
{
    // Capital hex digits only, without hyphens or braces.
    QRegularExpression form("^[0-9A-F]{32}$");
    std::set<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        QString id = CMyHelper::CreateGUID().toQString();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 1000 means that no id came twice.
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace ado_util_test
