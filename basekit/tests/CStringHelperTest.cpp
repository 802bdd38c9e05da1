/*
 * Exercises the text helpers for lists, flags, amounts, integers, dates and time spans, mostly
 * with tables that pair an input with the exact result. Tests that depend on local time create a
 * LocalZone first, and it has to stay in scope while the helpers run. Several helpers rewrite
 * their argument, so such a test copies the text into a CString and examines it after the call.
 * Str turns results into std::string for comparison and for readable failure messages.
 */
#include "basekit/CStringHelper.h"
#include "platform/afx/NumberText.h"
#include "testsupport/CommaLocale.h"
#include "testsupport/LocalZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace c_string_helper_test {

// Dates are read and written in the local time zone: the tests pin it.
constexpr const char* kChinaZone = "CST-8";
// One hour ahead of UTC, with summer time from the last Sunday in March to the last Sunday in
// October. The rule is spelled out, so it needs no entry in a zone database.
constexpr const char* kCentralEuropeZone = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr std::time_t k20090307At0805 = 1236384300;  // 2009-03-07 08:05:00 in China

std::string Str(const CString& text)
{
    return text.toStdString();
}

// Collects the heads until the text is used up; text is a copy because each step shortens it. The
// separator must not be empty: DismemberCString then leaves the text as it is, and this loop would
// not end.
std::vector<std::string> Walk(CString text, const CString& separator)
{
    std::vector<std::string> heads;
    CString head;
    while (!text.IsEmpty()) {
        CStringHelper::DismemberCString(head, text, separator);
        heads.push_back(Str(head));
    }
    return heads;
}

TEST(StringHelperTest, DismemberWalksListsElementByElement)
{
    using Heads = std::vector<std::string>;
    // A separator at the end adds no empty element, because the walk stops once the text is empty.
    // One between two separators does count, as the next case shows.
    EXPECT_EQ(Walk("a,b,", ","), (Heads{"a", "b"}));
    EXPECT_EQ(Walk("a,,b", ","), (Heads{"a", "", "b"}));
    EXPECT_EQ(Walk("x||y", "||"), (Heads{"x", "y"}));
    EXPECT_EQ(Walk("物业费,水费", ","), (Heads{"物业费", "水费"}));

    CString head = "old";
    CString text = "abc";
    // An empty separator clears the head and keeps the text. One that does not occur, as in the
    // second call, moves the whole text into the head, which is how a list's last element comes
    // out.
    CStringHelper::DismemberCString(head, text, "");
    EXPECT_EQ(Str(head), "");
    EXPECT_EQ(Str(text), "abc");
    CStringHelper::DismemberCString(head, text, ";");
    EXPECT_EQ(Str(head), "abc");
    EXPECT_EQ(Str(text), "");
}

TEST(StringHelperTest, SmallTextConversions)
{
    EXPECT_TRUE(CStringHelper::CheckEmpty(" \t\r\n"));
    EXPECT_FALSE(CStringHelper::CheckEmpty("  x"));
    // The ideographic space does not count as blank, unlike the ASCII blanks above.
    EXPECT_FALSE(CStringHelper::CheckEmpty("\u3000"));
    // Only the upper-case spelling is accepted as true, whereas BOOLToString below writes TRUE for
    // a nonzero value such as 5.
    EXPECT_TRUE(CStringHelper::StringToBOOL("TRUE"));
    EXPECT_FALSE(CStringHelper::StringToBOOL("true"));
    EXPECT_EQ(Str(CStringHelper::BOOLToString(5)), "TRUE");
    EXPECT_EQ(Str(CStringHelper::BOOLToString(FALSE)), "FALSE");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type than the rest of the list.
    for (const int value : {0, 7, -7, 31500, 2147483647, -2147483647 - 1})
        EXPECT_EQ(Str(CStringHelper::IntToString(value)), std::to_string(value));
    EXPECT_EQ(Str(CStringHelper::IntToString(-42)), "-42");
}

TEST(StringHelperTest, FormateFloatRoundsTwiceAndTrims)
{
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    // Two roundings meet here. 0.125 with 2 decimals rounds away from zero on the cut 5 and gives
    // 0.13, but 0.0625 with -1 goes straight to three decimals, where the exact tie falls to the
    // even digit: 0.062. A negative amount that rounds to nothing keeps its sign as "-0".
    const Case cases[] = {
        {12.5, 2, "12.5"},     {100, 2, "100"},      {60, 2, "60"},          {100.0 / 3, 2, "33.33"},
        {2.675, 2, "2.68"},    {19.995, 2, "20"},    {0.125, 2, "0.13"},     {0.004, 2, "0"},
        {-12.56, 0, "-13"},    {-0.005, 2, "-0.01"}, {-0.004, 2, "-0"},      {-0.0004, -1, "-0"},
        {7, 0, "7"},           {12.56, 0, "13"},     {12.34, 0, "12"},       {1.23456, 4, "1.235"},
        {1.23456, 5, "1.235"}, {0.99999, 3, "1"},    {3.14159, -1, "3.142"}, {4567.891, -1, "4567.891"},
        {12.5, 6, "12.5"},     {0, -1, "0"},         {0.0625, -1, "0.062"},  {1234567.5, 0, "1234568"},
        {1.5, -2, "1.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " with " + std::to_string(c.decimals));
        EXPECT_EQ(Str(CStringHelper::FormateFloat(c.value, c.decimals)), c.expected);
    }
}

// Totals add the lines as printed, read back as numbers: over many lines and
// large amounts the binary sum must still print the decimal subtotal.
TEST(StringHelperTest, SumsOfPrintedLinesPrintTheirSubtotal)
{
    struct Lines {
        const char* amount;
        int count;
    };
    struct Case {
        std::vector<Lines> lines;
        int decimals;
        const char* subtotal;
    };
    // Each group is one printed amount repeated count times. The seventh case adds 100 times 12.34
    // and 100 times -0.34, that is 1234 - 34 = 1200.
    const Case cases[] = {
        {{{"0.1", 1000}}, 2, "100"},
        {{{"0.01", 10000}}, 2, "100"},
        {{{"0.35", 365}}, 2, "127.75"},
        {{{"1.15", 7}}, 2, "8.05"},
        {{{"33.33", 3}}, 2, "99.99"},
        {{{"19.99", 500}}, 2, "9995"},
        {{{"12.34", 100}, {"-0.34", 100}}, 2, "1200"},
        {{{"1234567.89", 12}}, 2, "14814814.68"},
        {{{"99999999.99", 1}, {"0.01", 1}}, 2, "100000000"},
        {{{"9999999999.99", 1}, {"0.01", 1}}, 2, "10000000000"},
        {{{"123456789012.34", 3}}, 2, "370370367037.02"},
        {{{"0.001", 1000}}, -1, "1"},
        {{{"2.345", 200}}, -1, "469"},
        {{{"4567.891", 1000}}, -1, "4567891"},
    };
    for (const Case& c : cases) {
        // The sum need not be exact. A thousand additions of 0.1 may miss 100 by a tiny amount,
        // but the error lies far beyond the digits examined for rounding, so "100" is printed.
        long double sum = 0;
        for (const Lines& line : c.lines) {
            for (int k = 0; k < line.count; ++k)
                sum += CStringHelper::atold(line.amount);
        }
        SCOPED_TRACE(std::string(c.lines.front().amount) + " x " + std::to_string(c.lines.front().count));
        EXPECT_EQ(Str(CStringHelper::FormateFloat(sum, c.decimals)), c.subtotal);
    }
}

TEST(StringHelperTest, NumbersReadFromText)
{
    struct Case {
        const char* text;
        double value;
        const char* formatted;  // in place with 2 decimals
    };
    // Reading stops at the first character that cannot continue a decimal number: "1,000" is 1 and
    // "0x10" is 0, while the exponent in "1e3" is taken. Text with no number at its start reads as
    // 0, and so do the names of special values such as "inf".
    const Case cases[] = {
        {"", 0, "0"},
        {"abc", 0, "0"},
        {"12.345元", 12.345, "12.35"},
        {"  -3.25x", -3.25, "-3.25"},
        {"1,000", 1, "1"},
        {"1e3", 1000, "1000"},
        {".5", 0.5, "0.5"},
        {"0x10", 0, "0"},
        {"inf", 0, "0"},
        {"-", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<double>(CStringHelper::atold(c.text)), c.value);
        // This overload reads the number out of the CString and puts the formatted text in its
        // place, so trailing text such as 元 is gone afterwards.
        CString amount = c.text;
        CStringHelper::FormateFloat(amount, 2);
        EXPECT_EQ(Str(amount), c.formatted);
    }
}

// Every decimal text reads as the C library's strtod reads it, to the last
// bit: amounts sum and compare on these values.
TEST(StringHelperTest, NumbersReadAsTheCLibraryReadsThem)
{
    // Aims at the limits of double: overflow and underflow, the smallest denormal, a value just
    // below the normal range, and 9007199254740993, which is 2^53 + 1 and lies halfway between two
    // doubles.
    std::vector<std::string> texts{"+1.5",
                                   "-0",
                                   "+0.0",
                                   "1e400",
                                   "-1e400",
                                   "1e-400",
                                   "4.9e-324",
                                   "2.2250738585072011e-308",
                                   "9007199254740993",
                                   "0.1",
                                   "5.",
                                   "00012.3400",
                                   "1234567.891",
                                   "+.5e+3"};
    // The constant seed makes a failing text come back on the next run.
    std::mt19937 random(20261216);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        // Up to 11 digits stand before the point; after it come up to 3 in odd rounds and up to 19
        // in even ones. Either side may be empty, so a bare "." can occur too.
        std::string text = std::string(random() % 3 == 0   ? "-"
                                       : random() % 4 == 0 ? "+"
                                                           : "") +
                           digits(int(random() % 12)) + "." + digits(int(random() % (round % 2 ? 4 : 20)));
        // Exponents run from -350 to 349, past the range of double at both ends.
        if (round % 5 == 0)
            text += "e" + std::to_string(int(random() % 700) - 350);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double expected = ReadNumber(text.c_str());
        const double read = static_cast<double>(CStringHelper::atold(CString(text)));
        ASSERT_EQ(read, expected) << text;
        // -0.0 and 0.0 compare equal, so a lost sign would slip through the check above.
        ASSERT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

TEST(StringHelperTest, IsNumberAcceptsPlainDecimalsOnly)
{
    // The empty text and a lone point are accepted. Six decimals pass, while the seven of
    // "1.1000001" below do not. A zero before another digit, a plus sign, a leading blank or an
    // exponent refuses the text.
    for (const char* text : {"", "12", "12.50", "-5", "5.", "0.0", "1.10", ".", "-0", "1.000001", "120"})
        EXPECT_TRUE(CStringHelper::IsNumber(text)) << text;
    for (const char* text : {"abc", "05", "+5", ".5", " 5", "1,000", "1.1000001", "inf", "12元", "1e3"})
        EXPECT_FALSE(CStringHelper::IsNumber(text)) << text;
}

TEST(StringHelperTest, FormateIntPadsToTheWidth)
{
    struct Case {
        int value;
        int width;
        const char* expected;
    };
    // The width includes the minus sign, so -42 at width 5 has just four digits. A number longer
    // than its width is not cut, and widths of 12 and -1 both fall back to ten digits.
    const Case cases[] = {
        {42, 0, "42"},         {42, 5, "00042"}, {42, 12, "0000000042"}, {42, -1, "0000000042"},
        {123456, 3, "123456"}, {7, 1, "7"},      {-42, 5, "-0042"},      {0, 9, "000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(CStringHelper::FormateInt(c.value, c.width)), c.expected) << c.value << "/" << c.width;
}

TEST(StringHelperTest, NumberTextsIgnoreADecimalCommaLocale)
{
    const CommaLocale comma;
    char check[16];
    // Proves that the locale really prints a comma. Without this check the expectations below
    // would also pass where the locale had not taken effect, and would show nothing.
    std::snprintf(check, sizeof check, "%.1f", 12.5);
    ASSERT_STREQ(check, "12,5") << "the locale should print a decimal comma";

    EXPECT_EQ(Str(CStringHelper::FormateFloat(12.5, 2)), "12.5");
    EXPECT_EQ(Str(CStringHelper::FormateFloat(2.675, 2)), "2.68");
    EXPECT_EQ(static_cast<double>(CStringHelper::atold("12.5")), 12.5);
    EXPECT_TRUE(CStringHelper::IsNumber("12.50"));
    CString amount = "1234.5678";
    CStringHelper::FormateFloat(amount, 3);
    EXPECT_EQ(Str(amount), "1234.568");
}

// The present time in each of its forms, read between two looks at the
// clock: the text is the one of either, never a mixture of forms or zones.
TEST(StringHelperTest, ThePresentTimeInEachForm)
{
    LocalZone zone(kChinaZone);
    // Each row names the function to call and how to build its expected text: the flag passed on
    // to TimeToString, and whether the result is the stamp without separators.
    const struct {
        CString (*now)();
        int withTimeOfDay;
        bool stamp;
    } forms[] = {
        {CStringHelper::GetCurTime, 1, false},
        {CStringHelper::GetCurDate, 0, false},
        {CStringHelper::GetCurStamp, 1, true},
    };
    for (const auto& form : forms) {
        const CTime before = CTime::GetCurrentTime();
        const std::string text = Str(form.now());
        const CTime after = CTime::GetCurrentTime();
        std::vector<std::string> expected;
        for (const CTime& time : {before, after}) {
            CString at = CStringHelper::TimeToString(time, form.withTimeOfDay);
            // Format replaces the text from TimeToString with fourteen digits in a row, for
            // example 20090307080500.
            if (form.stamp) {
                at.Format("%04d%02d%02d%02d%02d%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
                          time.GetMinute(), time.GetSecond());
            }
            expected.push_back(Str(at));
        }
        EXPECT_TRUE(text == expected[0] || text == expected[1]) << text << " " << expected[0];
    }
}

TEST(StringHelperTest, TimeTextsInBothDirections)
{
    LocalZone zone(kChinaZone);
    const CTime time(k20090307At0805);
    // The overload taking a pointer accepts null and answers with an empty text, as the third line
    // shows.
    EXPECT_EQ(Str(CStringHelper::TimeToString(&time, 0)), "2009-03-07");
    EXPECT_EQ(Str(CStringHelper::TimeToString(time, 1)), "2009-03-07 08:05:00");
    EXPECT_EQ(Str(CStringHelper::TimeToString(nullptr, 1)), "");

    struct Case {
        const char* text;
        std::time_t expected;
    };
    // Parts need no leading zeros, and a missing time means midnight, 29100 seconds before 08:05.
    // Hour 32 of 6 March rolls over into 08:00 of the 7th.
    const Case cases[] = {
        {"2009-3-7 8:5:0", k20090307At0805},
        {"2009-03-07 08:05:00", k20090307At0805},
        {"2009-03-07", k20090307At0805 - (8 * 3600 + 5 * 60)},
        {"2009-03-06 32:05:00", k20090307At0805},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringHelper::StringToTime(c.text).GetTime(), c.expected) << c.text;
    // StringsToTime reads digits without separators: eight give midnight of the day, fourteen the
    // full time.
    EXPECT_EQ(CStringHelper::StringsToTime("20090307").GetTime(), k20090307At0805 - (8 * 3600 + 5 * 60));
    EXPECT_EQ(CStringHelper::StringsToTime("20090307080500").GetTime(), k20090307At0805);
}

TEST(StringHelperTest, DaylightSavingIsDecidedByTheZone)
{
    LocalZone zone(kCentralEuropeZone);
    // This is 10:00 UTC, as July is two hours ahead there; taking the winter offset would be an
    // hour off.
    EXPECT_EQ(CStringHelper::StringToTime("2009-07-01 12:00:00").GetTime(), 1246442400);
    // The night the clocks go forward has 23 hours.
    EXPECT_EQ(CStringHelper::GetTimeSpan("2009-03-30 00:00:00", "2009-03-29 00:00:00", "h"), 23);
    EXPECT_EQ(Str(CStringHelper::GetDate("2009-03-28", 0, 0, 1)), "2009-03-29");
}

// Dates asked for one after another under changing zones are each the zone's
// own: Apia skipped 2011-12-30, and a date asked again after the zone changed
// is not the one the other zone gave. Which neighbour the C library gives for
// the skipped day depends on the time of day and its previous calls, so that
// case asks only for another day, the same one when asked again.
TEST(StringHelperTest, DatesFollowTheZoneTheyAreAskedIn)
{
    struct Case {
        const char* zone;
        int year, month, day;
        const char* expected;  // null: a day beside the one asked, which the zone skipped
    };
    // The order matters: 2011-12-30 is asked under UTC, Apia and UTC again, so a date carried over
    // from the previous zone would show. Other rows need normalising: month 14, day 0 of 2009 is
    // the day before 1 February 2010, and month 0 is December of the year before.
    const Case cases[] = {
        {"UTC", 2011, 12, 30, "2011-12-30"},
        {"Pacific/Apia", 2011, 12, 30, nullptr},
        {"Pacific/Apia", 2011, 12, 29, "2011-12-29"},
        {"UTC", 2011, 12, 30, "2011-12-30"},
        {kCentralEuropeZone, 2009, 3, 29, "2009-03-29"},
        {kCentralEuropeZone, 2009, 10, 25, "2009-10-25"},
        {kCentralEuropeZone, 2009, 14, 0, "2010-01-31"},
        {kChinaZone, 2008, 2, 30, "2008-03-01"},
        {kChinaZone, 2009, 0, 1, "2008-12-01"},
        {"Pacific/Apia", 2011, 12, 30, nullptr},
    };
    // The second round starts with UTC straight after Apia, so the first row also follows a zone
    // with a different answer.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            // Created inside the loop so that the zone changes between cases but holds for both
            // calls of one case.
            LocalZone zone(c.zone);
            const std::string first = Str(CStringHelper::DateOf(c.year, c.month, c.day));
            if (c.expected)
                EXPECT_EQ(first, c.expected) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
            else
                EXPECT_TRUE(first == "2011-12-29" || first == "2011-12-31") << c.zone << " " << first;
            EXPECT_EQ(Str(CStringHelper::DateOf(c.year, c.month, c.day)), first) << c.zone << " again";
        }
    }
}

// The same two dates asked for again under another zone are measured in it:
// the night the clocks go forward in Central Europe has 23 hours, in China 24.
TEST(StringHelperTest, TimeSpansFollowTheZoneTheyAreAskedIn)
{
    // The first zone returns after another one has measured the same texts, so a remembered span
    // would be wrong there.
    const struct {
        const char* zone;
        long hours;
    } cases[] = {{kCentralEuropeZone, 23}, {kChinaZone, 24}, {kCentralEuropeZone, 23}, {"UTC", 24}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            LocalZone zone(c.zone);
            EXPECT_EQ(CStringHelper::GetTimeSpan("2009-03-30 00:00:00", "2009-03-29 00:00:00", "h"), c.hours) << c.zone;
            // Swapping the two times changes nothing but the sign.
            EXPECT_EQ(CStringHelper::GetTimeSpan("2009-03-29 00:00:00", "2009-03-30 00:00:00", "h"), -c.hours)
                << c.zone;
        }
    }
}

TEST(StringHelperTest, TimeSpansTruncateTowardZero)
{
    LocalZone zone(kChinaZone);
    struct Case {
        const char* first;
        const char* second;
        const char* unit;
        long expected;
    };
    // The first pair is 22 hours apart, which is 0 whole days; the fifth is -25 hours, which is -1
    // day and not -2. Days need a capital D: "d" gives 0, as does an unknown unit. The last span
    // is 367 days because it contains 29 February 2008.
    const Case cases[] = {
        {"2009-03-08 06:00:00", "2009-03-07 08:00:00", "D", 0},
        {"2009-03-08 06:00:00", "2009-03-07 08:00:00", "h", 22},
        {"2009-03-08 06:00:00", "2009-03-07 08:00:00", "m", 1320},
        {"2009-03-08 06:00:00", "2009-03-07 08:00:00", "s", 79200},
        {"2009-03-07 08:00:00", "2009-03-08 09:00:00", "D", -1},
        {"2009-03-08", "2009-03-07", "d", 0},
        {"2009-03-08", "2009-03-07", "x", 0},
        {"2009-03-01", "2008-02-28", "D", 367},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CStringHelper::GetTimeSpan(c.first, c.second, c.unit), c.expected)
            << c.first << " - " << c.second << " in " << c.unit;
}

TEST(StringHelperTest, DateArithmeticRollsOverLikeTheCalendar)
{
    LocalZone zone(kChinaZone);
    struct Case {
        const char* date;
        int years, months, days;
        const char* expected;
    };
    // Offsets are added to the fields first and the result is normalised afterwards. 31 January
    // plus a month is 31 February, three days past the end of a 28-day month, hence 3 March. In
    // the same way 29 February 2008 plus a year becomes 1 March 2009.
    const Case cases[] = {
        {"2009-01-31", 0, 1, 0, "2009-03-03"},  {"2009-12-15", 0, 0, 20, "2010-01-04"},
        {"2009-03-01", 0, 0, -1, "2009-02-28"}, {"2008-03-01", 0, 0, -1, "2008-02-29"},
        {"2008-02-29", 1, 0, 0, "2009-03-01"},  {"2008-12-31", 0, 0, 1, "2009-01-01"},
        {"2009-11-30", 0, 2, 0, "2010-01-30"},  {"2009-01-15", 0, -1, 0, "2008-12-15"},
        {"2009-3-7", 0, 0, 0, "2009-03-07"},    {"2009-03-07", -10, 0, 0, "1999-03-07"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(CStringHelper::GetDate(c.date, c.years, c.months, c.days)), c.expected) << c.date;

    // With six offsets the time of day is read and returned too, and minutes carry into the date:
    // 23:30 plus 90 minutes is 01:00 of the next day, here in the next year.
    EXPECT_EQ(Str(CStringHelper::GetDate("2009-12-31 23:30:00", 0, 0, 0, 0, 90, 0)), "2010-01-01 01:00:00");
    EXPECT_EQ(Str(CStringHelper::GetDate("2008-02-28 23:59:59", 0, 0, 0, 0, 0, 1)), "2008-02-29 00:00:00");
    EXPECT_EQ(Str(CStringHelper::GetDate("2009-03-07 08:05:00", 0, 0, -7, -9, 0, 0)), "2009-02-27 23:05:00");
    // GetTime has no date to carry into, so it wraps at midnight in both directions.
    EXPECT_EQ(Str(CStringHelper::GetTime("23:30:00", 0, 90, 0)), "01:00:00");
    EXPECT_EQ(Str(CStringHelper::GetTime("08:05:00", -9, 0, 0)), "23:05:00");
    EXPECT_EQ(Str(CStringHelper::GetTime("08:05:59", 0, 0, 1)), "08:06:00");
}

TEST(StringHelperTest, DateAndTimeTextsAreNormalised)
{
    struct Case {
        const char* date;
        const char* pattern;
        const char* expected;
    };
    // Patterns are matched by exact case; "YYYY-MM-DD" is handled like "other" and gives parts
    // without leading zeros. A missing or unreadable day is left out of the result, and an empty
    // date becomes "0000-00". A time of day after the date is dropped.
    const Case cases[] = {
        {"2009-3-7", "yyyy-mm-dd", "2009-03-07"},
        {"2009-3-7", "yy-mm-dd", "09-03-07"},
        {"2009-3-7", "yy-m-d", "09-3-7"},
        {"2009-03-07", "other", "2009-3-7"},
        {"2009-03", "yyyy-mm-dd", "2009-03"},
        {"2009-03", "other", "2009-3"},
        {"", "yyyy-mm-dd", "0000-00"},
        {"2009-03-07 08:00:00", "yyyy-mm-dd", "2009-03-07"},
        {"2009-03-xx", "yyyy-mm-dd", "2009-03"},
        {"2009-3-7", "YYYY-MM-DD", "2009-3-7"},
    };
    for (const Case& c : cases) {
        CString date = c.date;
        CStringHelper::DateFormate(date, c.pattern);
        EXPECT_EQ(Str(date), c.expected) << c.date << " / " << c.pattern;
    }

    // Missing or unreadable parts count as zero: "9:5" gains seconds, and "x:7" keeps its minutes
    // under hour 00.
    for (auto [text, expected] :
         {std::pair{"9:5", "09:05:00"}, {"8:5:3", "08:05:03"}, {"", "00:00:00"}, {"x:7", "00:07:00"}}) {
        CString time = text;
        CStringHelper::TimeFormate(time, 24);
        EXPECT_EQ(Str(time), expected) << text;
    }
    CString dateTime = "2009-3-7 8:5";
    CStringHelper::DateTimeFormate(dateTime);
    EXPECT_EQ(Str(dateTime), "2009-03-07 08:05:00");
}

}  // namespace c_string_helper_test
