/*
 * Checks how monthly charges turn into arrears rows. Each test writes an item, assigns it to a
 * room from a start date, adds payments where the case needs them, then runs Compute for a fixed
 * day and reads the rows back through Owed. Two results matter: the rows in oweinfo, and the
 * codate stamp on the assignment, which marks the month the next charge starts from. The helpers
 * write straight to the tables, so a loop over cases has to delete the earlier rows before it adds
 * its own.
 */
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace monthly_charge_test {

class MonthlyCharge : public DuesAccountSet {
protected:
    // A property-fee item of 2 per square metre of building area, due 10
    // days after the month date, 1 percent late fee per day.
    void AddItem(const std::string& extra = "", const std::string& name = "物业管理费")
    {
        Run("insert into chargeitem(id, name, chargetype, unitprice, countstyle, latefee, wdays, bday, eday, dis, stop) "
            "values('" +
            name + "', '" + name + "', '物业费', '2', '建筑面积', '1', '10', '', '', 100, '0')");
        // The SET clause overrides columns of the plain row just written, so a case names only
        // what differs, such as latefee = '0' to keep the amount at the bare 200.
        if (!extra.empty())
            Run("update chargeitem set " + extra + " where name = '" + name + "'");
    }
    void Assign(const std::string& start, const std::string& name = "物业管理费")
    {
        // Here chargetype takes the item's name and style takes the kind of fee, whereas in
        // chargeitem the kind stands in chargetype. The empty codate means that no month has been
        // stamped yet.
        Run("insert into usercharge(id, roomid, chargetype, style, bdate, codate) values('" + name + "', 'A-101', '" +
            name + "', '物业费', '" + start + "', '')");
    }
    static void Pay(int year, int month, const std::string& extra = "", const std::string& name = "物业管理费")
    {
        // The id joins year, month and item name, as in 200904物业管理费, so payments for different
        // months or items get different ids. The month is padded to two digits, 4 becoming 04.
        Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) values('" +
            std::to_string(year * 100 + month) + name + "', '0', '" + name + "', 'A-101', '" + std::to_string(year) +
            "', '" + (month < 10 ? "0" : "") + std::to_string(month) + "', 'o1', '物业费')");
        // This changes every payment of that year, not only the one just inserted, so a test that
        // passes extra should hold a single payment for the year.
        if (!extra.empty())
            Run("update propertyfee set " + extra + " where chargeyear = '" + std::to_string(year) + "'");
    }
    static std::string Stamp() { return Value("select codate from usercharge where roomid = 'A-101'"); }
};

struct MonthCase {
    const char* name;
    const char* start;
    const char* itemChange;         // "" or a SET clause on the item
    std::vector<std::string> owed;  // remark|charge|endtime
    const char* stamp;
};

// Today is 2009-05-15. A month dated d is due on d + 10 days (the desk's due
// day); its late fee runs from the due date at 1 percent of 200 per day.
TEST_F(MonthlyCharge, MonthsOwedFromTheStartDate)
{
    // In the first case March is due on the 20th, 56 days before today, and 56 times 2 adds 112 to
    // the 200. April is 25 days late and comes to 250. May would be due on the 20th, so it is left
    // out and becomes the stamp. At 0.9 percent a day costs 1.8, so 34 days add 61.2. A start date
    // in the future owes nothing, yet the stamp still lands in June 2009 on the start's day.
    const MonthCase cases[] = {
        {"three months, the current one not yet due",
         "2009-03-10",
         "",
         {"2009-03|312|2009-03-20", "2009-04|250|2009-04-20"},
         "2009-05-10"},
        {"the current month is owed once due",
         "2009-04-01",
         "",
         {"2009-04|268|2009-04-11", "2009-05|208|2009-05-11"},
         "2009-06-01"},
        {"start later this year", "2009-08-01", "", {}, "2009-06-01"},
        {"start in a later year", "2010-01-05", "", {}, "2009-06-05"},
        {"across a year end",
         "2008-12-20",
         "latefee = '0'",
         {"2008-12|200|2008-12-30", "2009-01|200|2009-01-30", "2009-02|200|2009-03-02", "2009-03|200|2009-03-30",
          "2009-04|200|2009-04-30"},
         "2009-05-20"},
        // A start day 31 runs on in shorter months, and stamps their last day.
        {"start day 31",
         "2009-01-31",
         "latefee = '0', wdays = '20'",
         {"2009-01|200|2009-02-20", "2009-02|200|2009-03-23", "2009-03|200|2009-04-20"},
         "2009-04-30"},
        {"a fractional late-fee rate charges its share",
         "2009-04-01",
         "latefee = '0.9'",
         {"2009-04|261.2|2009-04-11", "2009-05|207.2|2009-05-11"},
         "2009-06-01"},
        {"inner area and a discount",
         "2009-04-01",
         "countstyle = '套内面积', dis = 50, latefee = '0'",
         {"2009-04|80|2009-04-11", "2009-05|80|2009-05-11"},
         "2009-06-01"},
        {"a pay window from the 20th to the 25th",
         "2009-04-05",
         "bday = '20', eday = '25', wdays = '0', latefee = '0'",
         {"2009-04|200|2009-04-25"},
         "2009-05-05"},
        {"a stopped item", "2009-04-01", "stop = '1'", {}, ""},
    };
    // The calendar cases follow the same sum. February's 31st runs on to 3 March, and 20 more days
    // give 23 March; April's would fall due on 21 May, so April is the stamp, cut to its last day.
    // With a pay window the due date is its closing day, the 25th, whatever the start day. With
    // the discount, 2 times an inner area of 80 at 50 percent gives 80.
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stamp lives in usercharge, so deleting the assignment clears it as well and the next
        // case starts unstamped.
        Run("delete from chargeitem; delete from usercharge; delete from oweinfo");
        AddItem(c.itemChange);
        Assign(c.start);
        Compute(Day(2009, 5, 15));
        std::vector<std::string> owed;
        // The nested finds locate the third bar, which cuts the row down to month, charge and due
        // date. The remaining columns are checked in RowCarriesAreaUnitAndKey.
        for (const std::string& row : Owed("物业费"))
            owed.push_back(row.substr(0, row.find('|', row.find('|', row.find('|') + 1) + 1)));
        EXPECT_EQ(owed, c.owed);
        EXPECT_EQ(Stamp(), c.stamp);
    }
}

TEST_F(MonthlyCharge, RowCarriesAreaUnitAndKey)
{
    AddItem("latefee = '0'");
    Assign("2009-05-01");
    Compute(Day(2009, 5, 15));
    // The tail is the building area of 100, its unit, then chargeid and pid, both 0 here. For a
    // car space those two carry the number of the space instead.
    EXPECT_EQ(Owed("物业费"), std::vector<std::string>{"2009-05|200|2009-05-11|100|平方米|0|0"});
    EXPECT_EQ(Rows("select ownername, unitprice, name from oweinfo"), std::vector<std::string>{"张三|2|物业管理费"});
}

struct PaymentCase {
    const char* name;
    const char* extra;      // change to the April payment
    const char* payerName;  // item name on the payment
    std::vector<std::string> remarks;
};

TEST_F(MonthlyCharge, PaymentsSettleTheirOwnMonthAndItem)
{
    // Only April is paid in these cases. A valid payment by the owner for this item leaves just
    // March, and each of the other four leaves April owed too. May stays out because it is due on
    // the 20th.
    const PaymentCase cases[] = {
        {"paid", "", "物业管理费", {"2009-03"}},
        {"refunded", "isrefundment = '已退'", "物业管理费", {"2009-03", "2009-04"}},
        {"void", "isblank = '1'", "物业管理费", {"2009-03", "2009-04"}},
        {"another owner paid", "ownerid = 'o2'", "物业管理费", {"2009-03", "2009-04"}},
        {"another item paid", "", "清洁费", {"2009-03", "2009-04"}},
    };
    for (const PaymentCase& c : cases) {
        SCOPED_TRACE(c.name);
        Run("delete from chargeitem; delete from usercharge; delete from oweinfo; delete from propertyfee");
        AddItem();
        Assign("2009-03-10");
        Pay(2009, 4, c.extra, c.payerName);
        Compute(Day(2009, 5, 15));
        std::vector<std::string> remarks;
        for (const std::string& row : Owed("物业费"))
            remarks.push_back(row.substr(0, 7));
        EXPECT_EQ(remarks, c.remarks);
    }
}

TEST_F(MonthlyCharge, ASettledCountOfOtherMonthsDoesNotSettleAYear)
{
    // Eleven payments in 2008, none of them for March: March is still owed.
    AddItem("latefee = '0'");
    // From January 2008 to April 2009 sixteen months fall due, and the loops below write eleven
    // plus five, also sixteen payments. Comparing totals would therefore hide the gap in March;
    // each month has to be matched with its own payment.
    Assign("2008-01-10");
    for (int month = 1; month <= 12; ++month)
        if (month != 3)
            Pay(2008, month);
    for (int month = 1; month <= 5; ++month)
        Pay(2009, month);
    Compute(Day(2009, 5, 15));
    EXPECT_EQ(Owed("物业费"), std::vector<std::string>{"2008-03|200|2008-03-20|100|平方米|0|0"});
}

TEST_F(MonthlyCharge, AMonthPaidAfterItWasOwedDisappearsOnRecompute)
{
    AddItem();
    Assign("2009-03-10");
    Compute(Day(2009, 5, 15));
    ASSERT_EQ(Owed("物业费").size(), 2u);
    Pay(2009, 3);
    // Naming the room recomputes it and replaces its earlier rows, so the paid month vanishes
    // instead of staying behind as a stale row.
    Compute(Day(2009, 5, 15), "A-101");
    ASSERT_EQ(Owed("物业费").size(), 1u);
    EXPECT_EQ(Owed("物业费")[0].substr(0, 7), "2009-04");
    // Refunded later: owed again at the next computation, even though the stamp is past it.
    Run("update propertyfee set isrefundment = '已退'");
    Compute(Day(2009, 5, 16), "A-101");
    EXPECT_EQ(Owed("物业费").size(), 2u);
}

// A queue entry is a room number, in whatever case the desk wrote it, or a
// pattern; only the rooms it names are recomputed.
TEST_F(MonthlyCharge, APatternRecomputesTheRoomsItNames)
{
    AddItem();
    Assign("2009-03-10");
    Run("insert into room(id, num, buildarea, ownerid) values('r2', 'A-1011', '50', 'o1')");
    Run("insert into usercharge(id, roomid, chargetype, style, bdate) "
        "values('u2', 'A-1011', '物业管理费', '物业费', '2009-04-10')");
    // March and April are due for A-101 and April alone for A-1011, which gives the counts 2 and
    // 1. The plain number A-101 must not reach A-1011 although it is a prefix of it, while A-101%
    // must reach both.
    const struct {
        const char* pattern;
        size_t first, second;
    } cases[] = {{"a-101", 2, 0}, {"A-101", 2, 0}, {"A-101%", 2, 1}, {"%", 2, 1}, {"A-1011", 0, 1}};
    for (const auto& c : cases) {
        // With the table emptied, a count of 0 proves that a room was passed over. The stamps of
        // earlier cases stay, so the owed months have to be found again behind them.
        Run("delete from oweinfo");
        Compute(Day(2009, 5, 15), c.pattern);
        EXPECT_EQ(Owed("物业费").size(), c.first) << c.pattern;
        EXPECT_EQ(Owed("物业费", "A-1011").size(), c.second) << c.pattern;
    }
}

TEST_F(MonthlyCharge, RoomWithoutOwnerIsLeftAlone)
{
    AddItem();
    Assign("2009-03-10");
    Run("update room set ownerid = ''");
    Compute(Day(2009, 5, 15));
    EXPECT_TRUE(Owed("物业费").empty());
    // The empty stamp shows that the assignment itself was not touched, not merely that its months
    // produced no rows.
    EXPECT_EQ(Stamp(), "");
}

TEST_F(MonthlyCharge, CarSpaceMonthsArePaidByCarSpaceNumber)
{
    // The car space item leaves bday, eday and cdays empty, so the 5 days of this row set the due
    // date: a month dated the 1st is due on the 6th.
    Run("insert into warnset(id, name, days) values('0', '车位费', '5')");
    Run("insert into carbarn(id, num) values('c1', 'P1-01')");
    Run("insert into carchargeitem(id, carid, unprice, latefee, unit, cyc, bday, eday, cdays) "
        "values('f1', 'P1-01', '150', '0', '月', '1', '', '', '')");
    Run("insert into usercharge(id, roomid, chargetype, style, bdate, codate, pid) "
        "values('u1', 'A-101', 'P1-01', '车位费', '2009-03-01', '', '0')");
    // The number of the space in pid is what ties this payment to P1-01, so April is settled and
    // March and May remain.
    Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) "
        "values('p1', 'P1-01', '车位费', 'A-101', '2009', '04', 'o1', '车位费')");
    // A property-fee payment of the same month does not settle the car space.
    Run("insert into propertyfee(id, pid, name, roomid, chargeyear, chargemonth, ownerid, style) "
        "values('p2', '0', '物业管理费', 'A-101', '2009', '03', 'o1', '物业费')");
    Compute(Day(2009, 5, 15));
    EXPECT_EQ(Owed("车位费"), (std::vector<std::string>{"2009-03|150|2009-03-06|100|平方米|P1-01|P1-01",
                                                        "2009-05|150|2009-05-06|100|平方米|P1-01|P1-01"}));
    EXPECT_EQ(Value("select name from oweinfo where type = '车位费' group by name"), "车位费");
}

}  // namespace monthly_charge_test
