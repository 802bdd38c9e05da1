/*
 * Checks CTime and CTimeSpan: splitting a time into parts, formatting, arithmetic and comparison.
 * The fixture sets the process time zone before a test and puts the former one back afterwards,
 * because the conversion between calendar fields and seconds depends on it. Most results are
 * compared as text through stamp, which shows a carry in any field at once.
 */
#include "platform/afx/CTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace c_time_test {

// Local time is fixed to UTC+8 without daylight saving, so results do not
// depend on the machine's zone.
class CTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        const char* zone = std::getenv("TZ");
        m_savedZone = zone ? zone : "";
        m_hadZone = zone != nullptr;
        // POSIX zone strings give the hours to add to local time to reach UTC, so zones east of
        // Greenwich carry a minus sign: "CST-8" is UTC+8.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    void TearDown() override
    {
        // An unset variable and an empty one are different states, hence the separate flag.
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        // The C library needs tzset to take over the changed variable.
        tzset();
    }

private:
    std::string m_savedZone;
    bool m_hadZone = false;
};

CString stamp(const CTime& t)
{
    return t.Format("%Y-%m-%d %H:%M:%S");
}

TEST_F(CTimeTest, PartsAndFormat)
{
    const CTime t(2024, 2, 29, 8, 5, 9);
    EXPECT_EQ(t.GetYear(), 2024);
    EXPECT_EQ(t.GetMonth(), 2);
    EXPECT_EQ(t.GetDay(), 29);
    EXPECT_EQ(t.GetHour(), 8);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    EXPECT_EQ(t.GetDayOfWeek(), 5) << "Thursday; Sunday is 1";
    EXPECT_EQ(CTime(2024, 3, 3, 0, 0, 0).GetDayOfWeek(), 1);
    // %j is the day of the year in three digits: 31 days of January plus 29 make 060.
    EXPECT_EQ(t.Format("%Y-%m-%d %H:%M:%S %y %B %A %b %a %j %%"),
              CString("2024-02-29 08:05:09 24 February Thursday Feb Thu 060 %"));
    EXPECT_EQ(t.Format("%Y年%m月%d日"), CString("2024年02月29日"));
    EXPECT_EQ(t.Format(""), CString());
    // 08:00 at UTC+8 is midnight UTC, the start of the count.
    EXPECT_EQ(CTime(1970, 1, 1, 8, 0, 0).GetTime(), 0) << "seconds since 1970 UTC";
}

TEST_F(CTimeTest, ArithmeticAndCarryAcrossMonthEnds)
{
    const CTimeSpan day(1, 0, 0, 0);
    // Four span arguments are days, hours, minutes and seconds; a single one is seconds. Fields
    // outside their range carry over: 32 January is 1 February, and day 0 of March is the last day
    // of February.
    const struct {
        CTime time;
        const char* expected;
    } cases[] = {
        {CTime(2024, 1, 31, 12, 0, 0) + day, "2024-02-01 12:00:00"},
        {CTime(2024, 3, 1, 0, 0, 0) - day, "2024-02-29 00:00:00"},
        {CTime(2023, 3, 1, 0, 0, 0) - day, "2023-02-28 00:00:00"},
        {CTime(2024, 12, 31, 23, 59, 59) + CTimeSpan(1), "2025-01-01 00:00:00"},
        {CTime(2024, 1, 32, 0, 0, 0), "2024-02-01 00:00:00"},
        {CTime(2024, 13, 1, 0, 0, 0), "2025-01-01 00:00:00"},
        {CTime(2024, 3, 0, 0, 0, 0), "2024-02-29 00:00:00"},
        {CTime(2024, 1, 1, 0, 0, -1), "2023-12-31 23:59:59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stamp(c.time), CString(c.expected));

    CTime t(2024, 1, 31, 0, 0, 0);
    t += day;
    t -= CTimeSpan(0, 1, 0, 0);
    EXPECT_EQ(stamp(t), CString("2024-01-31 23:00:00"));
    EXPECT_LT(CTime(2024, 1, 1, 0, 0, 0), CTime(2024, 1, 1, 0, 0, 1));
    EXPECT_EQ(CTime(2024, 2, 1, 0, 0, 0), CTime(2024, 1, 32, 0, 0, 0));
}

TEST_F(CTimeTest, SpansBetweenTimes)
{
    // Days are full 24-hour periods, not calendar dates: from 08:00 to 06:00 the next morning is
    // 22 hours and so 0 days.
    const CTimeSpan span = CTime(2009, 3, 8, 6, 0, 0) - CTime(2009, 3, 7, 8, 0, 0);
    EXPECT_EQ(span.GetDays(), 0);
    EXPECT_EQ(span.GetTotalHours(), 22);
    EXPECT_EQ(span.GetTotalSeconds(), 22 * 3600);

    const CTimeSpan parts(1, 2, 3, 4);
    EXPECT_EQ(parts.GetDays(), 1);
    EXPECT_EQ(parts.GetHours(), 2);
    EXPECT_EQ(parts.GetMinutes(), 3);
    EXPECT_EQ(parts.GetSeconds(), 4);
    // 1440 + 120 + 3 = 1563; the 4 remaining seconds are dropped.
    EXPECT_EQ(parts.GetTotalMinutes(), 24 * 60 + 2 * 60 + 3);
    EXPECT_EQ(parts.Format("%D %H:%M:%S"), CString("1 02:03:04"));

    const CTimeSpan back = -parts;
    // In a negative span the parts carry the sign themselves: minus 1 day 2 hours reads as -1 and
    // -2.
    EXPECT_EQ(back.GetDays(), -1);
    EXPECT_EQ(back.GetHours(), -2);
    EXPECT_EQ(CTimeSpan(0, 0, 0, 90) + CTimeSpan(30), CTimeSpan(0, 0, 2, 0));
}

TEST_F(CTimeTest, CurrentTimeIsNow)
{
    // Reading the clock before and after brackets the result, so a second that ticks over in
    // between does no harm.
    const std::time_t before = std::time(nullptr);
    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetTime(), before);
    EXPECT_LE(now.GetTime(), std::time(nullptr));
}

}  // namespace c_time_test
