/*
 * Checks CollectAtDesk, which writes one desk collection to the database as a unit: the ticked
 * pages of charges, the takings, the holder's balance and the queue of rooms. Seed lays down the
 * same unpaid rows before a run, Collection builds the matching request, and the tests alter the
 * database or the request in between to bring about success, refusal or failure. A Notice that
 * tests false means the collection was kept; a filled one means nothing of it was. The tables are
 * shared state, so a test that loops over cases calls Seed again at the start of each round.
 */
#include "estatecore/collection/DeskWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"

namespace desk_writes_test {

// The expected rows spell this time out as a literal, so a change here has to be made there too.
const char* const kNow = "2008-09-20 10:00:00";

// Room 0101 of holder O1, who carries a balance of 10: two unpaid readings
// (W1 of a meter counting up, W2 of one counting down) and an unpaid one-off
// charge X1 assigned to the room.
class DeskWritesTest : public AccountSetFixture {
protected:
    // The base set-up has to come first, because Seed fills tables it does not create itself.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Seed();
    }

    // Can be called several times within one test: it empties the tables a collection writes to
    // before inserting, so each call gives the same starting state.
    static void Seed()
    {
        // U1 assigns the one-off charge to the room by name. Collecting X1 is expected to delete
        // this row as well.
        Run("delete from WATANDELE; delete from OTHERCHARGE; delete from ONCECHARGE; delete from USERCHARGE;"
            "delete from PROPERTYFEE; delete from [statistics]; delete from account;"
            "update config set va = '' where name = 'chargeroomid';"
            "insert into WATANDELE (ID, ROOMID, TYPE, NAME, READING, STATE) values "
            "('W1', '0101', '水表', '冷水', '120', '未收'), ('W2', '0101', '电表', '电', '80', '未收');"
            "insert into ONCECHARGE (id, roomid, name, charge, sign) values ('X1', '0101', '垃圾费', '5', '未收');"
            "insert into USERCHARGE (ID, ROOMID, CHARGETYPE, STYLE) values ('U1', '0101', '垃圾费', '其它费用');"
            "insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '10', '2008-01-01 00:00:00')");
    }

    // One ticked row of every page; the period row of no periods is not written.
    static DeskCollection Collection()
    {
        DeskCollection collection;
        collection.room = "0101";
        collection.ownerId = "O1";
        collection.chargeTime = kNow;
        collection.operatorId = "OP2";
        // Due 100 less received 80 leaves 20, the balance the holder should carry afterwards in
        // place of the seeded 10.
        collection.due = "100";
        collection.received = "80";
        // The last number of a reading is its direction: W1 gives (120 - 100) * 1 = 20 and W2
        // gives (80 - 100) * -1 = 20. The closing true is the page's check flag, which asks for
        // its rows to be tested against the database before writing.
        collection.readings = {{{"W1", "31.5", "120", "100", 1}, {"W2", "12", "80", "100", -1}}, "", true};
        // The first name holds a single quote on purpose: put into a statement unescaped, it would
        // end the literal early and the write would fail.
        collection.periods = {
            {{"保洁'费", "2008-09-01", "2008-12-01", 3, "30", "80.5"}, {"绿化费", "2008-09-01", "", 0, "0", "1"}},
            "O1",
            true};
        // The charge to write is 6, while the inner braces repeat the stored name and the stored
        // charge of 5. The row must still agree with them at the time of writing, which is why a
        // charge changed to 8 elsewhere leads to a refusal.
        collection.onceCharges = {{{"X1", "垃圾费", "6", {"垃圾费", "5", "", ""}}}, "", true};
        // The first value is stored as pid: 0 for the property fee, the car space's id on the next
        // page.
        collection.propertyMonths = {{{"0", "物业管理费", "2008", "09", "100", "275", "60"}}, "O1", true};
        collection.carMonths = {{{"S1", "车位费", "2008", "09", "90", "45", "1"}}, "O1", true};
        return collection;
    }

    // For tests that look only at the outcome: the progress callback does nothing and the returned
    // time is dropped.
    static Notice Collect(const DeskCollection& collection)
    {
        CString time;
        return CollectAtDesk(
            collection, [] {}, time);
    }

    // The leading :: picks the global function; without it the member would find its own name and
    // call itself without end.
    static std::vector<std::string> Rows(const char* sql) { return ::Rows(sql); }
    static std::string Queued() { return ::Value("select va from config where name = 'chargeroomid'"); }

    // Nothing of the collection was kept.
    static void ExpectNothingWritten()
    {
        // Compares with the rows exactly as Seed leaves them, so it holds only if the test changed
        // none of them in between. New rows are recognised by OP2, the operator of Collection.
        EXPECT_EQ(Rows("select STATE from WATANDELE order by ID"), (std::vector<std::string>{"未收", "未收"}));
        EXPECT_EQ(Rows("select NAME from OTHERCHARGE where opid = 'OP2'"), std::vector<std::string>{});
        EXPECT_EQ(Rows("select sign from ONCECHARGE"), std::vector<std::string>{"未收"});
        EXPECT_EQ(Rows("select CHARGETYPE from USERCHARGE"), std::vector<std::string>{"垃圾费"});
        EXPECT_EQ(Rows("select id from PROPERTYFEE where opid = 'OP2'"), std::vector<std::string>{});
        EXPECT_EQ(Rows("select id from [statistics]"), std::vector<std::string>{});
        EXPECT_EQ(Rows("select ownerid, money from account"), std::vector<std::string>{"O1|10"});
        EXPECT_EQ(Queued(), "");
    }
};

TEST_F(DeskWritesTest, WritesEveryPageTheTakingsAndTheQueue)
{
    int steps = 0;
    CString time;
    EXPECT_FALSE(CollectAtDesk(
        Collection(), [&] { ++steps; }, time));
    EXPECT_EQ(time, "2008-09-20 10:00:00");
    EXPECT_EQ(steps, 2);
    // The amount is the usage in the meter's direction.
    EXPECT_EQ(Rows("select ID, CHARGE, CHARGETIME, STATE, OPID, READING, ENDDATA, BEGINDATA, AMOUNT from WATANDELE "
                   "order by ID"),
              (std::vector<std::string>{"W1|31.5|2008-09-20 10:00:00|已收|OP2|120|120|100|20",
                                        "W2|12|2008-09-20 10:00:00|已收|OP2|80|80|100|20"}));
    EXPECT_EQ(Rows("select ROOMID, TYPE, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, opid, ownerid, amount "
                   "from OTHERCHARGE"),
              std::vector<std::string>{"0101|收入|保洁'费|2008-09-01|2008-12-01|30|2008-09-20 10:00:00|OP2|O1|80.5"});
    // The charge of 6 from the request replaces the stored 5.
    EXPECT_EQ(Rows("select sign, charge, chargetime, opid from ONCECHARGE"),
              std::vector<std::string>{"已收|6|2008-09-20 10:00:00|OP2"});
    EXPECT_EQ(Rows("select id from USERCHARGE"), std::vector<std::string>{});
    EXPECT_EQ(Rows("select pid, name, roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, ownerid, "
                   "style, amount from PROPERTYFEE order by style desc"),
              (std::vector<std::string>{"0|物业管理费|0101|2008|09|100|275|2008-09-20 10:00:00|OP2|O1|物业费|60",
                                        "S1|车位费|0101|2008|09|90|45|2008-09-20 10:00:00|OP2|O1|车位费|1"}));
    EXPECT_EQ(Rows("select smoney, fmoney, chargetime, roomid from [statistics]"),
              std::vector<std::string>{"100|80|2008-09-20 10:00:00|0101"});
    // One row of 20 stands in place of the old 10, dated with the charge time.
    EXPECT_EQ(Rows("select ownerid, money, cdate from account"), std::vector<std::string>{"O1|20|2008-09-20 10:00:00"});
    EXPECT_EQ(Queued(), "0101,");
}

// With 100 received nothing is left over and O1 has no account row; with 130 the difference of -30
// is kept as a negative balance; without a holder the account table stays as it was, so O1 still
// has 10. The 7 of O2 has to survive each case.
TEST_F(DeskWritesTest, TheNewBalanceIsDueLessReceivedAndOnlyAHolderKeepsOne)
{
    struct Case {
        const char* ownerId;
        const char* received;
        std::vector<std::string> accounts;
    };
    for (const Case& c :
         {Case{"O1", "100", {"O2|7"}}, Case{"O1", "130", {"O1|-30", "O2|7"}}, Case{"", "80", {"O1|10", "O2|7"}}}) {
        SCOPED_TRACE(std::string(c.ownerId) + " " + c.received);
        Seed();
        // Has to follow Seed, which empties the account table.
        Run("insert into account (id, ownerid, money) values ('A0', 'O2', '7')");
        DeskCollection collection = Collection();
        collection.ownerId = c.ownerId;
        collection.received = c.received;
        EXPECT_FALSE(Collect(collection));
        EXPECT_EQ(Rows("select ownerid, money from account order by ownerid"), c.accounts);
    }
}

// Each statement stands for another desk saving between the moment this desk read its rows and the
// moment it writes. A clash on one page has to hold back the other pages too, although nothing is
// wrong with them.
TEST_F(DeskWritesTest, ARowAnotherDeskCollectedMeanwhileRefusesTheWholeCollection)
{
    struct Case {
        const char* meanwhile;
        const char* refusal;
    };
    // In the second case the other desk's period runs to 2008-10-01, past the 2008-09-01 on which
    // the one in Collection begins, so the two overlap. The quote is doubled only for SQL; the
    // message shows it once.
    const Case cases[] = {
        {"update WATANDELE set STATE = '已收' where ID = 'W2'",
         "水电等费用中有读数已经收过费，本次收费没有保存，请重新核对。"},
        {"insert into OTHERCHARGE (ID, ROOMID, NAME, ENDTIME, opid, ownerid) values "
         "('OX', '0101', '保洁''费', '2008-10-01', 'OP1', 'O1')",
         "周期性费用“保洁'费”的这段时间已经收过费，本次收费没有保存，请重新核对。"},
        {"update ONCECHARGE set sign = '已收'",
         "其它费用“垃圾费”已经收过费、被修改或删除，本次收费没有保存，请重新核对。"},
        {"update ONCECHARGE set charge = '8'",
         "其它费用“垃圾费”已经收过费、被修改或删除，本次收费没有保存，请重新核对。"},
        {"delete from ONCECHARGE", "其它费用“垃圾费”已经收过费、被修改或删除，本次收费没有保存，请重新核对。"},
        // A month is the same month however its number is written.
        {"insert into PROPERTYFEE (id, roomid, chargeyear, chargemonth, ownerid, style) values "
         "('PX', '0101', '2008', '9', 'O1', '物业费')",
         "2008年09月的物业费已经收取，可能是其他收费台刚刚收过。\n本次收费没有保存，请核对后重新收费。"},
        {"insert into PROPERTYFEE (id, pid, roomid, chargeyear, chargemonth, ownerid, style) values "
         "('PX', 'S1', '0101', '2008', '09', 'O1', '车位费')",
         "2008年09月的车位费已经收取，可能是其他收费台刚刚收过。\n本次收费没有保存，请核对后重新收费。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        Seed();
        Run(c.meanwhile);
        // Taken after the interfering statement, because the first case itself marks W2 as
        // collected. The later comparison then asks only whether the refused collection changed a
        // state.
        const std::vector<std::string> meanwhile = Rows("select STATE from WATANDELE order by ID");
        const Notice notice = Collect(Collection());
        EXPECT_EQ(notice.text, c.refusal);
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
        EXPECT_EQ(notice.caption, "提示");
        EXPECT_EQ(Rows("select id from [statistics]"), std::vector<std::string>{});
        EXPECT_EQ(Rows("select ownerid, money from account"), std::vector<std::string>{"O1|10"});
        EXPECT_EQ(Rows("select STATE from WATANDELE order by ID"), meanwhile);
        EXPECT_EQ(Rows("select id from PROPERTYFEE where opid = 'OP2'"), std::vector<std::string>{});
        EXPECT_EQ(Queued(), "");
    }
}

// P0 differs from the requested month in its holder and S2 in its pid, so a match has to take both
// into account.
TEST_F(DeskWritesTest, MonthsOfAnotherHolderOrCarSpaceAndPagesWithoutTotalDoNotRefuse)
{
    // The previous holder's September, another car space's September.
    Run("insert into PROPERTYFEE (id, pid, roomid, chargeyear, chargemonth, ownerid, style) values "
        "('P0', '0', '0101', '2008', '09', 'O0', '物业费'), ('S2', 'S2', '0101', '2008', '09', 'O1', '车位费')");
    DeskCollection collection = Collection();
    // A page showing a total of 0 is written unasked.
    collection.onceCharges.check = false;
    // The row is already collected by OP1 at 5. With the check off this no longer refuses the
    // collection, but the write still must not turn it into 6 under OP2.
    Run("update ONCECHARGE set sign = '已收', charge = '5', opid = 'OP1'");
    EXPECT_FALSE(Collect(collection));
    EXPECT_EQ(Rows("select count(*) from PROPERTYFEE where opid = 'OP2'"), std::vector<std::string>{"2"});
    // Another desk's collection stays as that desk wrote it.
    EXPECT_EQ(Rows("select charge, opid from ONCECHARGE"), std::vector<std::string>{"5|OP1"});
}

// The trigger makes the database itself reject an insert, so the failure comes during the writing
// and not from the checks before it. Whatever was written by then has to be undone.
TEST_F(DeskWritesTest, AFailedWriteKeepsNothing)
{
    for (const char* table : {"OTHERCHARGE", "account"}) {
        SCOPED_TRACE(table);
        Seed();
        CString sql;
        sql.Format("create trigger refuse before insert on %s begin select raise(abort, 'refused'); end", table);
        Run(sql);
        const Notice notice = Collect(Collection());
        // Has to go before the next round, which creates a trigger of the same name.
        Run("drop trigger refuse");
        const std::string shown = notice.text.toStdString();
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. The database's own message has to appear in the text as well.
        EXPECT_EQ(shown.rfind("收取费用失败！\n", 0), 0u) << shown;
        EXPECT_NE(shown.find("refused"), std::string::npos) << shown;
        ExpectNothingWritten();
    }
}

}  // namespace desk_writes_test
