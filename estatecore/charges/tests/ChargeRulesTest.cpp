#include "estatecore/charges/ChargeRules.h"
#include "testsupport/LocalZone.h"

#include "basekit/CStringHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace charge_rules_test {

TEST(ChargeRulesTest, MonthlyLateFeeDayAndTheMonthsDueDate)
{
    struct Case {
        const char* cdays;
        const char* bday;
        const char* eday;
        const char* wdays;
        int startDay;
        int day;
        int year;
        int month;
        const char* due;
    };
    for (const Case c : {
             Case{"", "1", "10", "5", 15, 10, 2008, 6, "2008-06-10"},
             // bday after eday: the window ends in the following month.
             Case{"", "25", "5", "", 1, 35, 2008, 6, "2008-07-05"},
             // Equal days count as a window into the next month.
             Case{"", "10", "10", "", 1, 40, 2008, 12, "2009-01-09"},
             // Without bday: cdays + wait days + the start day.
             Case{"5", "", "", "3", 15, 23, 2008, 2, "2008-02-23"},
             Case{"5", "", "", "3", 28, 36, 2008, 2, "2008-03-07"},
         }) {
        const int day = MonthlyLateFeeDay(c.cdays, c.bday, c.eday, c.wdays, c.startDay);
        EXPECT_EQ(day, c.day) << c.bday << "/" << c.eday;
        EXPECT_EQ(MonthDueDate(c.year, c.month, day), CString(c.due)) << c.bday << "/" << c.eday;
    }
}

TEST(ChargeRulesTest, AMonthsDueDateRollsOverMonthEndsAndLeapYears)
{
    struct Case {
        int year;
        int month;
        int day;
        const char* due;
    };
    for (const Case c : {
             Case{2008, 2, 29, "2008-02-29"},
             Case{2008, 2, 30, "2008-03-01"},
             Case{2009, 2, 29, "2009-03-01"},
             Case{2000, 2, 30, "2000-03-01"},
             Case{1900, 2, 29, "1900-03-01"},
             Case{2008, 1, 31, "2008-01-31"},
             Case{2008, 4, 31, "2008-05-01"},
             Case{2008, 12, 32, "2009-01-01"},
             Case{2008, 12, 61, "2009-01-30"},
             Case{2008, 11, 91, "2009-01-30"},
             Case{2008, 3, 0, "2008-02-29"},
             Case{2009, 1, -1, "2008-12-30"},
             Case{999, 6, 5, "0999-06-05"},
             // A negative year reads back from "-005-06-01" as year 0, month 5, day 6.
             Case{-5, 6, 5, "0000-05-10"},
         }) {
        EXPECT_EQ(MonthDueDate(c.year, c.month, c.day), CString(c.due)) << c.year << "-" << c.month << " day " << c.day;
    }
}

TEST(ChargeRulesTest, LateFeeDateOfADatedCharge)
{
    struct Case {
        const char* date;
        const char* cdays;
        const char* bday;
        const char* eday;
        const char* wdays;
        const char* due;
    };
    for (const Case c : {
             Case{"2008-06-15", "10", "", "", "5", "2008-06-30"},
             Case{"2008-12-25", "10", "", "", "", "2009-01-04"},
             // Within the window: the (e + 1)-th day of the charge's month.
             Case{"2008-06-05", "", "1", "10", "", "2008-06-11"},
             // After e: the (e + 1)-th day of the next month, December into January.
             Case{"2008-06-15", "", "1", "10", "", "2008-07-11"},
             Case{"2008-12-15", "", "1", "10", "", "2009-01-11"},
             // The (e + 1)-th day of a short month runs into the next one.
             Case{"2008-01-31", "", "1", "30", "", "2008-03-02"},
             Case{"2009-01-31", "", "1", "29", "", "2009-03-02"},
             // bday after eday adds 30; equal days add nothing.
             Case{"2008-06-15", "", "25", "5", "", "2008-07-06"},
             Case{"2008-06-05", "", "10", "10", "", "2008-06-11"},
         }) {
        EXPECT_EQ(GetLateFeeDate(c.date, c.cdays, c.bday, c.eday, c.wdays), CString(c.due)) << c.date << " " << c.bday;
    }
}

// The days as they were counted: both dates made local times by mktime, the
// seconds between them cut to whole days.
long MktimeOverdueDays(int todayYear, int todayMonth, int todayDay, int dueYear, int dueMonth, int dueDay)
{
    auto local = [](int year, int month, int day) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_isdst = -1;
        return std::mktime(&fields);
    };
    const long days =
        static_cast<long>(local(todayYear, todayMonth, todayDay) - local(dueYear, dueMonth, dueDay)) / 86400;
    return days > 0 ? days : 0;
}

TEST(ChargeRulesTest, OverdueDaysCountAsMktimeDoesInZonesWithDaylightSaving)
{
    struct Today {
        int year;
        int month;
        int day;
    };
    // Days next to the switches of each zone, so a day's span is 23 or 25 hours;
    // each today is counted in every zone in turn: a today read in one zone must not serve another.
    const Today todays[] = {{2024, 3, 10}, {2024, 3, 11}, {2024, 11, 4}, {2024, 4, 7}, {2024, 10, 7}, {2025, 1, 1}};
    for (const Today& t : todays) {
        const CString today = CStringHelper::DateOf(t.year, t.month, t.day);
        for (const char* zone : {"America/New_York", "Australia/Sydney", "UTC", "Europe/Berlin"}) {
            LocalZone local(zone);
            for (int offset = -3; offset <= 400; ++offset) {
                std::tm due{};
                due.tm_year = t.year - 1900;
                due.tm_mon = t.month - 1;
                due.tm_mday = t.day - offset;
                due.tm_hour = 12;
                timegm(&due);
                const int y = due.tm_year + 1900, m = due.tm_mon + 1, d = due.tm_mday;
                ASSERT_EQ(OverdueDays(today, CStringHelper::DateOf(y, m, d)),
                          MktimeOverdueDays(t.year, t.month, t.day, y, m, d))
                    << zone << " " << today << " " << y << "-" << m << "-" << d;
            }
        }
    }
}

TEST(ChargeRulesTest, FeesOverdueDaysAndLateFeesToTheCent)
{
    EXPECT_EQ(OverdueDays("2008-09-20", "2008-06-10"), 102);
    EXPECT_EQ(OverdueDays("2008-06-09", "2008-06-10"), 0);
    EXPECT_EQ(OverdueDays("2008-03-01", "2008-02-28"), 2);

    struct Case {
        const char* price;
        int itemDiscount;
        double discount;
        const char* basis;
        long days;
        const char* rate;
        const char* fee;
        const char* late;
        const char* total2;
        const char* total0;
    };
    for (const Case& c : {
             Case{"2.5", 100, 100, "建筑面积", 102, "1", "250", "255", "505", "505"},
             Case{"2.5", 100, 100, "建筑面积", 41, "1", "250", "102.5", "352.5", "353"},
             Case{"1.23", 90, 50, "套内面积", 3, "2", "44.28", "2.657", "46.94", "47"},
             // Any other basis has no area; an empty item discount charges nothing.
             Case{"30", 100, 100, "个数", 0, "1", "30", "0", "30", "30"},
             Case{"30", 0, 100, "建筑面积", 9, "1", "0", "0", "0", "0"},
             // The rate is a decimal: half a percent a day over 30 days on 100 is 15.
             Case{"100", 100, 100, "个数", 30, "0.5", "100", "15", "115", "115"},
             Case{"2.5", 100, 100, "建筑面积", 10, "0.5", "250", "12.5", "262.5", "263"},
             Case{"2.5", 100, 100, "建筑面积", 10, "1.9", "250", "47.5", "297.5", "298"},
             Case{"1.23", 90, 50, "套内面积", 3, "0.25", "44.28", "0.332", "44.61", "45"},
         }) {
        const double fee = PropertyMonthFee(c.price, c.itemDiscount, c.discount, c.basis, 100, 80);
        const double late = LateFee(c.days, c.rate, fee);
        EXPECT_EQ(CStringHelper::FormateFloat(fee, -1), CString(c.fee)) << c.price << " " << c.basis;
        EXPECT_EQ(CStringHelper::FormateFloat(late, -1), CString(c.late)) << c.price << " " << c.days;
        EXPECT_EQ(CStringHelper::FormateFloat(fee + late, 2), CString(c.total2)) << c.price << " " << c.days;
        EXPECT_EQ(CStringHelper::FormateFloat(fee + late, 0), CString(c.total0)) << c.price << " " << c.days;
    }
    EXPECT_EQ(CStringHelper::FormateFloat(CarMonthFee("150", 100, "车位", 100, 80), -1), CString("150"));
    EXPECT_EQ(CStringHelper::FormateFloat(CarMonthFee("1.5", 80, "套内面积", 100, 80), -1), CString("96"));
}

}  // namespace charge_rules_test
