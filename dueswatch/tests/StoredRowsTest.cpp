#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stored_rows_test {

// A recompute writes only the rows that differ from the stored ones; what
// the room owes afterwards is what a computation from nothing gives.
class StoredRows : public DuesAccountSet {
protected:
    void SetUp() override
    {
        DuesAccountSet::SetUp();
        Run("insert into chargeitem(id, name, chargetype, unitprice, countstyle, latefee, wdays, bday, eday, dis, stop) "
            "values('i1', '物业管理费', '物业费', '2', '建筑面积', '1', '10', '', '', 100, '0')");
        Run("insert into chargeitem(id, name, chargetype, unitprice, latefee, wdays, bday, eday, dis, stop) "
            "values('i2', '维修费', '其它费用', '', '0', '0', '', '', 100, '0')");
        Run("insert into usercharge(id, roomid, chargetype, style, bdate, codate) "
            "values('u1', 'A-101', '物业管理费', '物业费', '2009-03-10', '')");
        Run("insert into oncecharge(id, pid, roomid, name, charge, readtime, sign) "
            "values('q1', '0', 'A-101', '维修费', '50', '2009-05-01', '未收')");
    }
    // id|charge|isup|remark or NULL, by month and item.
    static std::vector<std::string> Stored()
    {
        return Rows("select id, charge, isup, isnull(remark, 'NULL') from oweinfo order by type, remark");
    }
    // A fresh computation of the same day, for comparison.
    static std::vector<std::string> FromNothing(CTime day)
    {
        Run("create table kept as select * from oweinfo; delete from oweinfo");
        Compute(day);
        auto rows = Rows("select charge, isnull(remark, 'NULL') from oweinfo order by type, remark");
        Run("delete from oweinfo; insert into oweinfo select * from kept; drop table kept");
        return rows;
    }
    static std::vector<std::string> Content()
    {
        return Rows("select charge, isnull(remark, 'NULL') from oweinfo order by type, remark");
    }
};

TEST_F(StoredRows, OnlyChangedRowsAreWritten)
{
    Compute(Day(2009, 5, 15));
    Run("update oweinfo set isup = 1");
    const std::vector<std::string> first = Stored();
    ASSERT_EQ(first.size(), 3u);

    // The same day again: nothing to write, the upload marks stay.
    Compute(Day(2009, 5, 15));
    EXPECT_EQ(Stored(), first);

    // A day later the late fees grew: those rows are rewritten and marked
    // for upload again; the one-off charge, unchanged, keeps its NULL remark.
    const std::vector<std::string> expected = FromNothing(Day(2009, 5, 16));
    Compute(Day(2009, 5, 16));
    EXPECT_EQ(Content(), expected);
    const std::vector<std::string> later = Stored();
    ASSERT_EQ(later.size(), 3u);
    for (size_t row = 0; row < later.size(); ++row) {
        const bool changed = later[row] != first[row];
        EXPECT_EQ(later[row].find("|0|") != std::string::npos, changed) << later[row];
    }
    EXPECT_EQ(later[0], first[0]);  // the one-off charge

    // A month paid and a one-off charge changed: one row goes, one is rewritten.
    Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) "
        "values('p1', '0', '物业管理费', 'A-101', '2009', '03', 'o1', '物业费')");
    Run("update oncecharge set charge = '70'");
    const std::vector<std::string> paid = FromNothing(Day(2009, 5, 16));
    Compute(Day(2009, 5, 16));
    EXPECT_EQ(Content(), paid);
    EXPECT_EQ(Content().size(), 2u);
    EXPECT_EQ(Value("select isnull(remark, 'NULL') from oweinfo where type = '其它费用'"), "NULL");
}

// One statement of a room's writing fails: the pass stops there, runs
// nothing after it, and the batch writes nothing, neither the rows written
// before the failure nor the fee's next-look stamp.
TEST_F(StoredRows, AFailingStatementEndsTheBatchWithNothingWritten)
{
    struct Case {
        const char* statement;
        const char* stale;  // written before the failing pass
        const char* refusal;
        int day;
        const char* error;
        const char* undo;
    };
    const Case cases[] = {
        // Two rows with a remark and one without: two inserts.
        {"insert", "", "create trigger refuse before insert on oweinfo begin select raise(abort, 'refused'); end", 15,
         "refused", "drop trigger refuse"},
        // The late fees grew a day later: both property months are rewritten.
        {"update", "", "create trigger refuse before update on oweinfo begin select raise(abort, 'refused'); end", 16,
         "refused", "drop trigger refuse"},
        {"delete",
         "insert into oweinfo(id, roomid, type, charge) values('old1', 'A-101', 'x', '1'), ('old2', 'A-101', 'x', '2')",
         "create trigger refuse before delete on oweinfo begin select raise(abort, 'refused'); end", 15, "refused",
         "drop trigger refuse"},
        // The read of the stored rows misses a column; the inserts would follow it.
        {"read", "",
         "alter table oweinfo rename to kept; create view oweinfo as select id, pid, name, roomid, charge, endtime, "
         "type, ownername, amount, unit, chargeid, remark, isup from kept",
         16, "unitprice", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Run("delete from oweinfo");
        if (std::string(c.statement) != "insert")
            Compute(Day(2009, 5, 15));
        if (*c.stale)
            Run(c.stale);
        Run("update usercharge set codate = ''");
        const std::vector<std::string> before = Stored();
        Run(c.refusal);

        COweOperation operation(ClockAt(Day(2009, 5, c.day)));
        testing::internal::CaptureStderr();
        const BOOL computed = operation.Compute("%");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(computed);
        EXPECT_EQ(log.find("not run"), std::string::npos) << log;
        EXPECT_NE(CAdoUtil::GetLastError().Find(c.error), -1);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Value("select codate from usercharge"), "");
        if (*c.undo)
            Run(c.undo);
    }
}

}  // namespace stored_rows_test
