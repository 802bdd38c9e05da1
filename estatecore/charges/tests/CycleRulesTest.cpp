/*
 * Checks the date and fee arithmetic of recurring charges against literal tables, without a
 * database. The functions under test follow one another: a season gives a start and an end, the
 * end limits how many periods a run has, and a period then gets its fee and its own late fee.
 * Dates go in and come out as yyyy-mm-dd text and follow the real calendar, so month lengths
 * matter when a row is added.
 */
#include "estatecore/charges/CycleRules.h"

#include <gtest/gtest.h>

namespace cycle_rules_test {

TEST(CycleRulesTest, HeatingSeasonFromAMonthAheadToItsLastDay)
{
    struct Case {
        const char *btime, *etime, *today;
        BOOL inSeason;
        const char *start, *end;
    };
    // A season opens one month before its start: for 11-15 that is 10-15, so 2008-10-20 is in and
    // 2008-10-14 is out. When the end comes earlier in the year than the start, a date early in
    // the year belongs to the season begun the year before: 2009-02-01 gives 2008-11-15.
    const Case cases[] = {
        // Across the year end.
        {"11-15", "03-15", "2008-10-20", TRUE, "2008-11-15", "2009-03-15"},
        {"11-15", "03-15", "2008-10-14", FALSE, "", ""},
        {"11-15", "03-15", "2008-12-20", TRUE, "2008-11-15", "2009-03-15"},
        {"11-15", "03-15", "2009-02-01", TRUE, "2008-11-15", "2009-03-15"},
        {"11-15", "03-15", "2009-03-15", TRUE, "2008-11-15", "2009-03-15"},
        {"11-15", "03-15", "2009-06-01", FALSE, "", ""},
        {"11-15", "03-15", "2009-10-20", TRUE, "2009-11-15", "2010-03-15"},
        // Inside one year.
        {"03-01", "05-31", "2009-01-31", FALSE, "", ""},
        {"03-01", "05-31", "2009-02-01", TRUE, "2009-03-01", "2009-05-31"},
        {"03-01", "05-31", "2009-05-31", TRUE, "2009-03-01", "2009-05-31"},
        {"03-01", "05-31", "2009-06-01", FALSE, "", ""},
    };
    for (const Case& c : cases) {
        CString start, end;
        EXPECT_EQ(HeatingSeason(c.btime, c.etime, c.today, start, end), c.inSeason) << c.btime << " " << c.today;
        // Outside the season both dates must still be empty.
        EXPECT_EQ(start, CString(c.start)) << c.btime << " " << c.today;
        EXPECT_EQ(end, CString(c.end)) << c.btime << " " << c.today;
    }
}

TEST(CycleRulesTest, PeriodsOfARunNeverDivideByAZeroCycle)
{
    struct Case {
        const char* chargecyc;
        int cycle;
    };
    // Text that is empty, zero, negative or no number falls back to 1, which keeps the later
    // division by the cycle defined.
    for (const Case c : {Case{"", 1}, Case{"0", 1}, Case{"abc", 1}, Case{"3", 3}, Case{"-2", 1}})
        EXPECT_EQ(CycleLength(c.chargecyc), c.cycle) << c.chargecyc;

    struct Periods {
        const char *start, *seasonEnd;
        int cycle;
        const char* unit;
        int periods;
    };
    // Part periods are dropped: 16 + 31 + 31 + 28 + 15 = 121 days hold two two-month periods, and
    // the 43 days from 2009-02-01 hold one month.
    const Periods cases[] = {
        {"2008-11-15", "", 1, "月", 1},
        // 121 days to the season's end inclusive.
        {"2008-11-15", "2009-03-15", 1, "月", 4},
        {"2008-11-15", "2009-03-15", 2, "月", 2},
        {"2008-11-15", "2009-03-15", 1, "天", 121},
        {"2009-02-01", "2009-03-15", 1, "月", 1},
        {"2008-01-01", "2010-12-31", 1, "年", 3},
        // Past the season's end still one period.
        {"2009-04-01", "2009-03-15", 1, "月", 1},
    };
    for (const Periods& c : cases)
        EXPECT_EQ(PeriodsToSeasonEnd(c.start, c.seasonEnd, c.cycle, c.unit), c.periods)
            << c.start << " " << c.seasonEnd << " " << c.unit;
}

TEST(CycleRulesTest, PeriodEndsFeesAndLateFees)
{
    EXPECT_EQ(AddPeriods("2009-03-01", 3, 1, "月"), CString("2009-06-01"));
    EXPECT_EQ(AddPeriods("2009-03-01", 2, 1, "年"), CString("2011-03-01"));
    EXPECT_EQ(AddPeriods("2009-03-01", 2, 15, "天"), CString("2009-03-31"));

    struct Fee {
        const char *price, *dis, *style;
        double fee;
    };
    // 10 x 80 at 100 percent is 800 and 10 x 60 at 50 percent is 300; 按户 takes the price without
    // an area. An empty discount counts as 0, not as 100.
    for (const Fee c : {Fee{"10", "100", "建筑面积", 800}, Fee{"10", "50", "套内面积", 300},
                        Fee{"2.5", "100", "按户", 2.5}, Fee{"10", "", "建筑面积", 0}})
        EXPECT_DOUBLE_EQ(PeriodFee(c.price, c.dis, c.style, 80, 60), c.fee) << c.style << " " << c.dis;

    // Three monthly periods from 2009-03-01 on 2009-04-10: each late from its own date.
    struct Late {
        const char *cdays, *bday, *eday, *latefee, *unit;
        int cycle;
        double lateFee;
    };
    // In the first row the periods fall due on 03-11, 04-11 and 05-11, so on 04-10 just the first
    // is late: 30 days x 1 percent x 100 = 30. The ten-day periods start on 03-01, 03-11 and
    // 03-21.
    const Late cases[] = {
        // Ten days after each start: 30 days, then not yet.
        {"10", "", "", "1", "月", 1, 30},
        // The 6th of the month: 35 and 4 days.
        {"0", "1", "5", "1", "月", 1, 39},
        // Half a percent a day: 30 days on 100 charge 15.
        {"10", "", "", "0.5", "月", 1, 15},
        // Ten-day periods: 30, 20 and 10 days.
        {"10", "", "", "1", "天", 10, 60},
    };
    for (const Late& c : cases) {
        CycleItem item;
        item.cdays = c.cdays;
        item.bday = c.bday;
        item.eday = c.eday;
        item.wdays = "0";
        item.latefee = c.latefee;
        item.unit = c.unit;
        item.cycle = c.cycle;
        EXPECT_DOUBLE_EQ(PeriodsLateFee("2009-03-01", 3, 100, item, "2009-04-10"), c.lateFee)
            << c.cdays << " " << c.bday << " " << c.latefee << " " << c.unit;
    }
}

}  // namespace cycle_rules_test
