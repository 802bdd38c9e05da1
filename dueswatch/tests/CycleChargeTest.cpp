/*
 * Checks how many cycles of a recurring fee are owed since the last paid-to date, and what each of
 * them costs. A table of cases runs through one test: each case replaces the charge item and the
 * payment records of room A-101, runs a full pass on 2009-05-15 and compares the arrears rows. A
 * second test covers a fee priced by area, which depends on the room having an owner.
 */
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cycle_charge_test {

using CycleCharge = DuesAccountSet;

// The settings are strings because they are pasted into the SQL text as they stand.
struct CycleCase {
    // Shown through SCOPED_TRACE when the case fails.
    const char* name;
    const char* unit;
    // Number of units in one cycle: "7" with the unit 天 makes a cycle of seven days.
    const char* cycle;
    // Percent of the cycle's price per day overdue.
    const char* latefee;
    std::vector<std::string> paidTo;  // end dates of the records; "!" in front: refunded
    std::vector<std::string> owed;    // remark|charge|endtime|amount|unit|chargeid|pid
};

// Today is 2009-05-15; 100 a cycle, due on the paid-to date.
TEST_F(CycleCharge, CyclesBegunSinceThePaidToDate)
{
    // Months are counted by days, not by the calendar: 45 days hold one month of 30, 60 days hold
    // two. A fee that is due owes at least one cycle, even after 14 days. Each row charges a
    // single cycle, while its amount column repeats the total count.
    const CycleCase cases[] = {
        {"one month", "月", "1", "0", {"2009-04-15"}, {"2009-04-15-2009-04-15|100|2009-04-15|1|月||0"}},
        {"45 days is still one month",
         "月",
         "1",
         "0",
         {"2009-03-31"},
         {"2009-03-31-2009-03-31|100|2009-03-31|1|月||0"}},
        {"sixty days are two months",
         "月",
         "1",
         "0",
         {"2009-03-16"},
         {"2009-03-16-2009-03-16|100|2009-03-16|2|月||0", "2009-03-16-2009-04-16|100|2009-04-16|2|月||0"}},
        {"400 days are one year", "年", "1", "0", {"2008-04-10"}, {"2008-04-10-2008-04-10|100|2008-04-10|1|年||0"}},
        {"two years",
         "年",
         "1",
         "0",
         {"2007-05-15"},
         {"2007-05-15-2007-05-15|100|2007-05-15|2|年||0", "2007-05-15-2008-05-15|100|2008-05-15|2|年||0"}},
        // Ten day-cycles counted, two of them begun: the quantity is what is owed.
        {"days of 7",
         "天",
         "7",
         "0",
         {"2009-05-05"},
         {"2009-05-05-2009-05-05|100|2009-05-05|2|天||0", "2009-05-05-2009-05-12|100|2009-05-12|2|天||0"}},
        {"first due date after today", "月", "1", "0", {"2009-05-20"}, {}},
        {"a cycle length of 0 counts as 1",
         "月",
         "0",
         "0",
         {"2009-04-15"},
         {"2009-04-15-2009-04-15|100|2009-04-15|1|月||0"}},
        // Each cycle's late fee runs from its own start: 60 and 29 days.
        {"late fee per cycle",
         "月",
         "1",
         "1",
         {"2009-03-16"},
         {"2009-03-16-2009-03-16|160|2009-03-16|2|月||0", "2009-03-16-2009-04-16|129|2009-04-16|2|月||0"}},
        {"a fractional late fee per cycle",
         "月",
         "1",
         "0.5",
         {"2009-03-16"},
         {"2009-03-16-2009-03-16|130|2009-03-16|2|月||0", "2009-03-16-2009-04-16|114.5|2009-04-16|2|月||0"}},
        {"a refunded later record is not the paid-to date",
         "月",
         "1",
         "0",
         {"2009-04-15", "!2009-05-10"},
         {"2009-04-15-2009-04-15|100|2009-04-15|1|月||0"}},
        {"the starting row seeded at assignment",
         "月",
         "1",
         "0",
         {"2009-05-01"},
         {"2009-05-01-2009-05-01|100|2009-05-01|1|月||0"}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the case before have to go first; this also
        // frees the ids c1 and oc1 for reuse.
        Run("delete from chargeitem; delete from othercharge; delete from oweinfo");
        // Zero charge and wait days make the paid-to date itself the due date, and the empty count
        // style makes 100 the price of a whole cycle.
        Run(std::string("insert into chargeitem(id, name, chargetype, unitprice, countstyle, countunit, chargecyc, "
                        "latefee, wdays, cdays, bday, eday, dis, stop) values('c1', '车库管理', '周期性费用', '100', "
                        "'', '") +
            c.unit + "', '" + c.cycle + "', '" + c.latefee + "', '0', '0', '', '', 100, '0')");
        int n = 0;
        // Taken by value, because the refund mark is cut off before the date goes into the SQL.
        for (std::string end : c.paidTo) {
            const bool refunded = end[0] == '!';
            if (refunded)
                end = end.substr(1);
            Run("insert into othercharge(id, pid, roomid, name, endtime, charge, ownerid, isrefundment) values('oc" +
                std::to_string(++n) + "', '0', 'A-101', '车库管理', '" + end + "', '0', 'o1', '" +
                (refunded ? "已退" : "未退") + "')");
        }
        Compute(Day(2009, 5, 15));
        EXPECT_EQ(Owed("周期性费用"), c.owed);
    }
}

// With the building area as count style, the price 1 is multiplied by the 100 of A-101, giving 100
// a cycle.
TEST_F(CycleCharge, AreaPricedCyclesNeedTheRoomsOwner)
{
    Run("insert into chargeitem(id, name, chargetype, unitprice, countstyle, countunit, chargecyc, latefee, wdays, "
        "cdays, bday, eday, dis, stop) values('c1', '车库管理', '周期性费用', '1', '建筑面积', '月', '1', '0', '0', "
        "'0', '', '', 100, '0')");
    Run("insert into othercharge(id, pid, roomid, name, endtime, charge, ownerid) "
        "values('oc1', '0', 'A-101', '车库管理', '2009-04-15', '0', 'o1')");
    Compute(Day(2009, 5, 15));
    EXPECT_EQ(Owed("周期性费用"), std::vector<std::string>{"2009-04-15-2009-04-15|100|2009-04-15|1|月||0"});
    // The arrears are not cleared here, so the second pass itself has to remove the row written
    // while the room had an owner.
    Run("update room set ownerid = ''");
    Compute(Day(2009, 5, 15));
    EXPECT_TRUE(Owed("周期性费用").empty());
}

}  // namespace cycle_charge_test
