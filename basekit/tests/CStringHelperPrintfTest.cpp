// The amount, number and date texts are written without vsnprintf; these
// tests hold them to what the printf forms and the C library give, input for
// input, the edges included.
#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/afx/NumberText.h"
#include "testsupport/LocalZone.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace c_string_helper_printf_test {

// The rounding as it was written with printf: two decimals more than kept,
// cut, and rounded away from zero on the first cut digit.
std::string PrintfAmount(double amount, int decimals)
{
    // One unit of the last kept digit, indexed by decimals. The two early returns below leave only
    // 0 to 5, which keeps the index inside the six entries.
    static const double units[] = {1, 0.1, 0.01, 0.001, 0.0001, 0.00001};
    if (decimals < -1)
        return PrintNumber("%f", amount);
    // These choices print three decimals and drop what is idle at the end: 12.5 goes from "12.500"
    // to "12.5", and 100 from "100.000" to "100", losing the point as well.
    if (decimals == -1 || decimals > 5) {
        std::string text = PrintNumber("%.3f", amount);
        const size_t point = text.find('.');
        // Only text with a point is trimmed, so infinity and NaN pass through as printed.
        if (point != std::string::npos && point != 0) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.')
                text.pop_back();
        }
        return text;
    }
    // For 2.675 with 2 decimals this prints "2.6750"; "2.67" is kept, the first cut digit is 5,
    // and 2.67 + 0.01 gives "2.68". With 0 decimals the kept part ends in the point, as in "12."
    // from "12.56".
    const std::string printed = PrintNumber("%.*f", decimals + 2, amount);
    const size_t kept = printed.size() - 2;
    double rounded = static_cast<double>(CStringHelper::atold(CString(printed.substr(0, kept))));
    const char firstCut = printed[kept];
    // The range test turns away letters, such as the 'n' cut from "inf". The sign comes from the
    // text because -0.005 keeps "-0.00", whose value no longer compares below zero, and must still
    // become -0.01.
    if (firstCut >= '5' && firstCut <= '9')
        rounded = printed[0] == '-' ? rounded - units[decimals] : rounded + units[decimals];
    // Even 4 or 5 decimals end in the three-decimal form: 1.23456 with 4 is rounded to 1.2346 and
    // printed as "1.235". The -1 branch returns directly, so the recursion is one level deep.
    return PrintfAmount(rounded, -1);
}

// Date arithmetic as it was written: atoi-like parts, mktime, printf.
int AtoiPart(const CString& text)
{
    // Text without leading digits reads as 0, and values beyond int stop at its limits, so
    // 99999999999 becomes INT_MAX.
    const std::string bytes = text.toStdString();
    const long value = std::strtol(bytes.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
}

// Returns the part before the first dash and leaves the rest in text. Without a dash the head is
// empty and text stays whole, so "2009" alone ends up as year 0, month 0 and day 2009.
CString CutAtDash(CString& text)
{
    const int pos = text.Find(u'-');
    const CString head = pos < 0 ? CString() : text.Left(pos);
    text = text.Mid(pos + 1);
    return head;
}

std::string MktimeDate(CString date, int years, int months, int days)
{
    // The order of these three reads matters, since each cut shortens date for the next one.
    // Adding in long long keeps a clamped part plus its offset from overflowing before the range
    // check.
    const long long year = static_cast<long long>(AtoiPart(CutAtDash(date))) + years;
    const long long month = static_cast<long long>(AtoiPart(CutAtDash(date))) + months;
    const long long day = static_cast<long long>(AtoiPart(date)) + days;
    // Parts that leave int's range, before or after the calendar's offsets, give no date rather than wrap.
    for (const long long part : {year, month, day, year - 1900, month - 1})
        if (part < INT_MIN || part > INT_MAX)
            return "";
    // The time of day is that of the present moment; just the date fields are replaced. With
    // tm_isdst at -1, mktime works out from the zone whether summer time applies on the computed
    // day.
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    fields.tm_year = static_cast<int>(year - 1900);
    fields.tm_mon = static_cast<int>(month - 1);
    fields.tm_mday = static_cast<int>(day);
    fields.tm_isdst = -1;
    // mktime may carry into the next year: 2147483647-12-31 plus one day gives a tm_year one above
    // INT_MAX - 1900, and adding 1900 for printing would overflow.
    if (std::mktime(&fields) == static_cast<std::time_t>(-1) || fields.tm_year > INT_MAX - 1900)
        return "";
    return PrintNumber("%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
}

TEST(StringHelperPrintfTest, IntegersPadAsPrintfDoes)
{
    for (int value : {INT_MIN, INT_MIN + 1, -1000000000, -123456, -99, -5, -1, 0, 1, 7, 42, 2026, 99999, INT_MAX}) {
        for (int width : {-4, -1, 0, 1, 2, 3, 4, 5, 9, 10, 11, 12}) {
            // Width 0 prints the bare number, 1 to 9 pad with zeros, and everything else, negative
            // widths included, pads to ten. The width counts the sign: -5 at width 4 is "-005".
            const std::string printed = width == 0                 ? PrintNumber("%d", value)
                                        : width >= 1 && width <= 9 ? PrintNumber("%0*d", width, value)
                                                                   : PrintNumber("%010d", value);
            EXPECT_EQ(CStringHelper::FormateInt(value, width).toStdString(), printed) << value << " / " << width;
        }
    }
}

TEST(StringHelperPrintfTest, AmountsRoundAsPrintfDoes)
{
    // Mixes signed zeros, decimal halves that binary holds slightly off (2.675, 1.005), sizes at
    // which a double has little or no fraction left, and the values that are not finite.
    const double edges[] = {0.0,
                            -0.0,
                            0.005,
                            -0.005,
                            0.015,
                            2.675,
                            1.005,
                            147.75,
                            0.1 + 0.2,
                            123456.785,
                            -2.5,
                            0.0004999,
                            0.00005,
                            1e-7,
                            -1e-7,
                            9.9995,
                            99999.99999,
                            1e15 + 0.5,
                            4503599627370497.0,
                            1e22,
                            1e300,
                            -1e308,
                            DBL_MAX,
                            -DBL_MAX,
                            DBL_MIN,
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN()};
    // Reaches each branch of PrintfAmount: -5 and -2 print six decimals, -1, 6 and 9 trim three,
    // and 0 to 5 round on the cut digit.
    const int decimalChoices[] = {-5, -2, -1, 0, 1, 2, 3, 4, 5, 6, 9};
    for (double value : edges) {
        for (int decimals : decimalChoices)
            EXPECT_EQ(CStringHelper::FormateFloat(value, decimals).toStdString(), PrintfAmount(value, decimals))
                << value << " to " << decimals;
    }
    // Amounts of every size, many of them halfway in their last kept digit.
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    // The seed starts from a constant and wraps as an unsigned number, so a failing draw comes
    // back on the next run.
    for (int draw = 0; draw < 20000; ++draw) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves at most 53 bits, which stay positive in the signed type. The result has
        // three decimals and lies between 0 and 99999.999; the next line scales it by a power of
        // two from -20 to 20 and gives odd seeds a minus.
        const double cents = static_cast<double>(static_cast<std::int64_t>(seed >> 11) % 100000000) / 1000;
        const double value = std::ldexp(cents, static_cast<int>(seed % 41) - 20) * (seed & 1 ? -1 : 1);
        const int decimals = decimalChoices[seed % std::size(decimalChoices)];
        ASSERT_EQ(CStringHelper::FormateFloat(value, decimals).toStdString(), PrintfAmount(value, decimals))
            << value << " to " << decimals;
    }
}

TEST(StringHelperPrintfTest, DateArithmeticAgreesWithMktime)
{
    // Includes parts that are missing, signed, blank-padded, out of range or not digits. An
    // unreadable part counts as 0, so "2009-x-5" is month 0 of 2009, which the calendar turns into
    // 2008-12-05.
    const char* const dates[] = {"2009-3-7",   "2008-02-29", "2009-12-31",         "2009-01-31",       "",
                                 "2009",       "2009-02",    " 2009- 02 -\t30",    "+2009-+1--1",      "-5-1-1",
                                 "0-0-0",      "９９-01-01", "2009-01-01 08",      "99999999999-1-1",  "2009-x-5",
                                 "1901-12-13", "2038-01-19", "-2147483648-13-400", "2147483647-12-31", "2009--1"};
    struct Offset {
        int years, months, days;
    };
    const Offset offsets[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -13, 0}, {1, 0, 0}, {0, 0, 400}};
    // In these zone texts the sign is reversed, so CST-8 is eight hours ahead of UTC. The last
    // zone changes its clocks at midnight, which catches arithmetic that relies on 00:00 existing
    // on each day.
    for (const char* zone : {"CST-8", "CET-1CEST,M3.5.0,M10.5.0/3", "UTC0", "EST5EDT,M3.2.0/0,M11.1.0/0"}) {
        LocalZone local(zone);
        for (const char* date : dates) {
            for (const Offset& o : offsets)
                EXPECT_EQ(CStringHelper::GetDate(date, o.years, o.months, o.days).toStdString(),
                          MktimeDate(date, o.years, o.months, o.days))
                    << zone << ": " << date << " + " << o.years << "/" << o.months << "/" << o.days;
        }
    }
}

TEST(StringHelperPrintfTest, TimeTextsAgreeWithLocaltime)
{
    LocalZone local("CST-8");
    // Years before 1000, after 9999 and before the common era included.
    for (std::time_t value : {std::time_t{0}, std::time_t{-1}, std::time_t{1236384300}, std::time_t{951782400},
                              std::time_t{-62135596800}, std::time_t{-62198755200}, std::time_t{-80000000000},
                              std::time_t{253402300799}, std::time_t{253402300800}, std::time_t{4102444799}}) {
        // The expected text is built from localtime_r under the same pinned zone, so both sides
        // break the value into fields by the same rules.
        std::tm fields{};
        localtime_r(&value, &fields);
        const std::string date =
            PrintNumber("%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
        const std::string time = PrintNumber("%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
        // Flag 0 gives the date alone; flag 1 adds a blank and the time of day.
        EXPECT_EQ(CStringHelper::TimeToString(CTime(value), 0).toStdString(), date) << value;
        EXPECT_EQ(CStringHelper::TimeToString(CTime(value), 1).toStdString(), date + " " + time) << value;
    }
}

}  // namespace c_string_helper_printf_test
