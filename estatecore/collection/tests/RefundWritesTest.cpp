/*
 * Refunds five listed lines of one owner against a seeded database and reads the tables back. The
 * first test follows a refund that succeeds; the others change a source row beforehand or let a
 * trigger refuse a write, and expect the tables as they were before the call. A Notice that tests
 * false means success, otherwise it carries the message for the operator. Seed sets the starting
 * rows, Refund lists the same rows as a desk would, and Sources and Queued show what a call
 * changed.
 */
#include "estatecore/collection/RefundWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"

namespace refund_writes_test {

// Handed in as the refund's time, so redate and qdate can be compared with a fixed text.
const char* const kNow = "2008-09-20 10:00:00";

// Room 0101 (80.5 m²) of holder O1 with a property month P1 and a month P2
// of its car space S1 ("1号"), a periodic charge C1, a deposit D1 and a
// refund item I1 entered by hand.
class RefundWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Seed();
    }

    // Empties the tables and the room queue before filling them, because one test calls it again
    // for every case: without the deletes the rows of the previous case would remain.
    static void Seed()
    {
        Run("delete from room; delete from chargeitem; delete from carbarn; delete from propertyfee;"
            "delete from othercharge; delete from foregiftmng; delete from refundment;"
            "delete from refundmentc; update config set va = '' where name = 'chargeroomid';"
            "insert into room (id, pid, num, name, ownerid, buildarea) values ('R1', 'C1', '0101', '0101', 'O1', "
            "'80.5');"
            "insert into chargeitem (id, name, chargetype) values ('CI1', '物业管理费', '物业费');"
            "insert into carbarn (id, num, name, ownerid) values ('B1', 'S1', '1号', 'O1');"
            "insert into propertyfee (id, pid, name, roomid, style, charge) values "
            "('P1', '0', '物业管理费', '0101', '物业费', '1275.5'), ('P2', 'S1', '车位费', '0101', '车位费', '45');"
            "insert into othercharge (id, roomid, name, charge) values ('C1', '0101', '保洁费', '30');"
            "insert into foregiftmng (id, name, paysum, state) values ('D1', '装修押金', '500', '0');"
            "insert into refundmentc (id, pid, name, charge) values ('I1', 'O1', '多收', '12')");
    }

    // The total is the sum of the lines: 1275.5 + 45 + 30 + 500 + 12 = 1862.50. The comma in
    // "1,275.5" must not reach the stored charge, and the apostrophes in I1 must survive being
    // written by SQL. Names are given as listed, so P2 carries its car space's name before the
    // fee's.
    static OwnerRefund Refund()
    {
        return {"0101",
                "O1",
                "1862.50",
                kNow,
                "OP2",
                {{"P1", "物业管理费", "2.5", "1,275.5", "2008-01-05 09:00:00", "2008-10", "2008-10"},
                 {"P2", "1号车位费", "45", "45", "2008-01-05 09:00:00", "2008-10", "2008-10"},
                 {"C1", "保洁费", "10", "30", "2008-01-05 09:00:00", "2008-09-01至2008-12-01", "2008-01-05 09:00:00"},
                 {"D1", "装修押金", "", "500", "2008-01-05 09:00:00", "", "2008-01-05 09:00:00"},
                 {"I1", "多'收", "12", "12", "", "退'款", "2008-06-17"}}};
    }

    static Notice RefundLines(const std::function<void()>& step)
    {
        CString time;
        return RefundOwnerLines(Refund(), step, time);
    }

    // Hides the global function of the same name and takes only a const char*, so the statement
    // joined from strings below has to call ::Rows.
    static std::vector<std::string> Rows(const char* sql) { return ::Rows(sql); }
    static std::string Queued() { return ::Value("select va from config where name = 'chargeroomid'"); }

    // The sources as listed: nothing refunded, the item still pending.
    static std::vector<std::string> Sources()
    {
        // For a refund item the second column is its pid: the owner O1 while it is pending, the
        // refund's id once it has become a line.
        return Rows("select id, isrefundment from propertyfee union all select id, isrefundment from othercharge "
                    "union all select id, state from foregiftmng union all select id, pid from refundmentc order by 1");
    }
};

// The last field of each listed line becomes belongdate, set to the first of its month: 2008-06-17
// is stored as 2008-06-01 and 2008-10 as 2008-10-01. The amount is not the charge divided by the
// price: C1 has 30 at a price of 10 and still counts 1.
TEST_F(RefundWritesTest, WritesTheRefundItsLinesAndMarksTheirRows)
{
    int steps = 0;
    EXPECT_FALSE(RefundLines([&] { ++steps; }));
    EXPECT_EQ(steps, 5);
    const std::vector<std::string> refund = Rows("select id, opid, charge, redate, roomid, ownerid from refundment");
    ASSERT_EQ(refund.size(), 1u);
    // The id is made during the call, so it is taken from the row, up to the first separator, and
    // then used to find the lines.
    const std::string id = refund[0].substr(0, refund[0].find('|'));
    EXPECT_EQ(refund[0], id + "|OP2|1862.50|2008-09-20 10:00:00|0101|O1");
    // A car-space line names its car space; a property line's quantity is the building area.
    EXPECT_EQ(::Rows("select name, charge, remark, chargetime, belongdate, unprice, carnum, chargeid, amount from "
                     "refundmentc where pid = '" +
                     id + "' order by chargeid"),
              (std::vector<std::string>{"保洁费|30|2008-09-01至2008-12-01|2008-01-05 09:00:00|2008-01-01|10||C1|1",
                                        "装修押金|500||2008-01-05 09:00:00|2008-01-01|||D1|1",
                                        "多'收|12|退'款||2008-06-01|12||I1|1",
                                        "物业管理费|1275.5|2008-10|2008-01-05 09:00:00|2008-10-01|2.5||P1|80.5",
                                        "1号车位费|45|2008-10|2008-01-05 09:00:00|2008-10-01|45|S1|P2|1"}));
    // Five in the whole table, not just under this refund: the pending I1 became a line and left
    // no second row behind.
    EXPECT_EQ(Rows("select count(*) from refundmentc"), std::vector<std::string>{"5"});
    EXPECT_EQ(Rows("select id, isrefundment from propertyfee union all select id, isrefundment from othercharge "
                   "order by 1"),
              (std::vector<std::string>{"C1|已退", "P1|已退", "P2|已退"}));
    EXPECT_EQ(Rows("select qsum, qdate, state from foregiftmng"),
              std::vector<std::string>{"500|2008-09-20 10:00:00|1"});
    EXPECT_EQ(Queued(), "0101,");
}

// One stale line refuses all five. In the first case P2 is already refunded, and P1, listed before
// it, must stay unmarked too.
TEST_F(RefundWritesTest, ALineRefundedVoidedOrRemovedMeanwhileRefusesTheRefund)
{
    struct Case {
        const char* meanwhile;
        const char* line;
    };
    const Case cases[] = {
        {"update propertyfee set isrefundment = '已退' where id = 'P2'", "1号车位费"},
        {"update othercharge set isblank = '1'", "保洁费"},
        {"update foregiftmng set state = '1'", "装修押金"},
        {"delete from refundmentc", "多'收"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Seed();
        Run(c.meanwhile);
        // Taken after the other desk's change, so the later comparison shows only what the refused
        // call itself did.
        const std::vector<std::string> meanwhile = Sources();
        const Notice notice = RefundLines([] {});
        EXPECT_EQ(notice.text,
                  CString(c.line) + "已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新载入。");
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_EQ(Sources(), meanwhile);
        EXPECT_EQ(Rows("select id from refundment"), std::vector<std::string>{});
        EXPECT_EQ(Queued(), "");
    }
}

TEST_F(RefundWritesTest, AFailedWriteKeepsNothing)
{
    const std::vector<std::string> listed = Sources();
    // raise(abort) undoes only the failing insert, in SQLite, and leaves an open transaction
    // standing. Whatever was written before it disappears only if the refund rolls back as a
    // whole.
    Run("create trigger refuse before insert on refundmentc begin select raise(abort, 'refused'); end");
    const std::string refused = RefundLines([] {}).text.toStdString();
    // rfind with position 0 tests for a prefix; the database's own reason follows it in the
    // message.
    EXPECT_EQ(refused.rfind("退款失败！\n", 0), 0u) << refused;
    EXPECT_NE(refused.find("refused"), std::string::npos) << refused;
    EXPECT_EQ(Sources(), listed);
    EXPECT_EQ(Rows("select id from refundment"), std::vector<std::string>{});
    EXPECT_EQ(Queued(), "");
}

TEST_F(RefundWritesTest, DeletedItemsGoTogetherOrNotAtAll)
{
    Run("insert into refundmentc (id, pid, name, charge) values ('I2', 'O1', '多收', '3'), ('I3', 'O1', '多收', '4')");
    // Only I3 is refused, so I1 could be deleted by itself; finding it afterwards proves the two
    // go together. I2 is never asked for and must outlast both calls.
    Run("create trigger refuse before delete on refundmentc when old.id = 'I3' begin select raise(abort, "
        "'refused'); end");
    const std::string refused = DeleteRefundItems({"I1", "I3"}).text.toStdString();
    EXPECT_EQ(refused.rfind("删除失败！\n", 0), 0u) << refused;
    EXPECT_EQ(Rows("select id from refundmentc order by id"), (std::vector<std::string>{"I1", "I2", "I3"}));
    Run("drop trigger refuse");
    EXPECT_FALSE(DeleteRefundItems({"I1", "I3"}));
    EXPECT_EQ(Rows("select id from refundmentc"), std::vector<std::string>{"I2"});
}

}  // namespace refund_writes_test
