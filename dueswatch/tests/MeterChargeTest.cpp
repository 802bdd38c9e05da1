/*
 * Checks what an unpaid meter reading costs: the usage since the reading before it, the
 * multiplier, the due date and the late fee. Each case of the table replaces the meter item, the
 * meters and the readings of room A-101, runs a full pass on 2009-05-15 and compares the arrears
 * rows of the matching type. The cases differ mostly in which earlier reading is accepted as the
 * previous one.
 */
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meter_charge_test {

using MeterCharge = DuesAccountSet;

// One watandele row. An unpaid reading may give an arrears row, while a paid one serves only as a
// starting point for later usage.
struct Reading {
    std::string id, time, value, state, refund;
};

struct MeterCase {
    const char* name;
    const char* meterType;
    // Direction of the meter: with "DOWN" the usage is the previous reading minus the present one,
    // 100 - 70 = 30.
    const char* rorder;
    // An empty multiplier counts as 1, and a fraction is cut off: "2.5" charges 30 x 1.5 x 2 = 90.
    const char* mul;
    // Days from the reading to the due date, from which the late fee runs too.
    const char* wdays;
    const char* latefee;
    std::vector<Reading> readings;
    // Adds a second usermeter row for the same charge, which must not double the arrears.
    bool listedTwice;
    std::vector<std::string> owed;  // remark|charge|endtime|amount|unit|chargeid|pid
};

// Today is 2009-05-15; unit price 1.5.
TEST_F(MeterCharge, UsageSinceThePreviousReading)
{
    // A previous reading must be earlier, not refunded and, on a meter counting up, not above the
    // present one: with 100, 140 and then 130, usage is counted from 100. Without one, the whole
    // reading is charged, 130 x 1.5 = 195, and the remark starts with the dash. The late fee is a
    // simple percentage: 45 x (1 + 39 x 1%) = 62.55, and at 0.2 percent 48.51.
    const MeterCase cases[] = {
        {"counting up, times the multiplier",
         "水表",
         "UP",
         "2",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|90|2009-04-01|30|立方|r2|0"}},
        {"counting down",
         "水表",
         "DOWN",
         "",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "70", "未收", "未退"}},
         false,
         {"100-70|45|2009-04-01|30|立方|r2|0"}},
        {"no previous reading",
         "电表",
         "UP",
         "1",
         "0",
         "0",
         {{"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"-130|195|2009-04-01|130|度|r2|0"}},
        {"an earlier reading above is not the previous one",
         "水表",
         "UP",
         "1",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"},
          {"r0", "2009-03-15", "140", "已收", "未退"},
          {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|45|2009-04-01|30|立方|r2|0"}},
        {"a refunded reading is not the previous one",
         "水表",
         "UP",
         "1",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"},
          {"r0", "2009-03-15", "120", "已收", "已退"},
          {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|45|2009-04-01|30|立方|r2|0"}},
        {"the multiplier's whole part",
         "水表",
         "UP",
         "2.5",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|90|2009-04-01|30|立方|r2|0"}},
        {"not yet due",
         "水表",
         "UP",
         "1",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "未收", "未退"}, {"r3", "2009-05-20", "150", "未收", "未退"}},
         false,
         {"-100|150|2009-03-01|100|立方|r1|0"}},
        {"a meter listed twice gives one row",
         "水表",
         "UP",
         "1",
         "0",
         "0",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "130", "未收", "未退"}},
         true,
         {"100-130|45|2009-04-01|30|立方|r2|0"}},
        // Due 04-06, and the late fee runs from then: 39 days at 1 percent.
        {"late fee",
         "水表",
         "UP",
         "1",
         "5",
         "1",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|62.55|2009-04-06|30|立方|r2|0"}},
        {"a fractional late fee",
         "水表",
         "UP",
         "1",
         "5",
         "0.2",
         {{"r1", "2009-03-01", "100", "已收", "未退"}, {"r2", "2009-04-01", "130", "未收", "未退"}},
         false,
         {"100-130|48.51|2009-04-06|30|立方|r2|0"}},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Readings and meters reuse the same ids in each case, and leftover readings could be
        // taken as previous ones.
        Run("delete from waterchargeitem; delete from usermeter; delete from watandele; delete from oweinfo");
        // The begin day stays empty, so the due date is the reading's date plus the wait days.
        Run(std::string("insert into waterchargeitem(id, chargename, type, unitprice, isapportion, latefee, wdays, "
                        "bday, mul, rorder, stop) values('w1', '冷水', '") +
            c.meterType + "', '1.5', '0', '" + c.latefee + "', '" + c.wdays + "', '', '" + c.mul + "', '" + c.rorder +
            "', '0')");
        Run("insert into usermeter(id, roomid, chargename) values('m1', 'A-101', '冷水')");
        if (c.listedTwice)
            Run("insert into usermeter(id, roomid, chargename) values('m2', 'A-101', '冷水')");
        // Readings carry the item's meter type and name, which link them to the item and the meter
        // above.
        for (const Reading& r : c.readings)
            Run("insert into watandele(id, roomid, ownerid, type, name, readtime, reading, state, isrefundment) "
                "values('" +
                r.id + "', 'A-101', 'o1', '" + c.meterType + "', '冷水', '" + r.time + "', '" + r.value + "', '" +
                r.state + "', '" + r.refund + "')");
        Compute(Day(2009, 5, 15));
        // The arrears are filed under the fee's type, not the meter's, so the name has to be
        // translated. Wrapping the literal in std::string compares the text; two plain const char
        // pointers would compare addresses.
        EXPECT_EQ(Owed(c.meterType == std::string("电表") ? "电费" : "水费"), c.owed);
    }
}

}  // namespace meter_charge_test
