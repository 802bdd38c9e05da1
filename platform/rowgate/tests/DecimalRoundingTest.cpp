// Decimal conversion and rounding in the engine's functions: the exact
// results of convert(decimal(p, s), x), round() and str() for edge values,
// and agreement with the long form (print 16 digits, read back, scale, nudge)
// over many generated values.
#include "platform/afx/NumberText.h"
#include "platform/rowgate/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <variant>

namespace decimal_rounding_test {

using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

// The double rounding the functions have always given: half away from zero
// on the number's 16 significant digits.
double LongFormRound(double value, int digits)
{
    // Infinities, NaN and more than 15 places come back unchanged.
    if (!std::isfinite(value) || digits > 15)
        return value;
    // One digit before the point and 15 after it make 16 significant digits. The double nearest
    // 2.675 lies just below it but prints as 2.675000000000000e+00, so for two places the scaled
    // value is 267.5 and not 267.4999.
    long double scaled = ReadLongNumber(PrintNumber("%.15e", value).c_str()) * std::pow(10.0L, digits);
    // Relative to the value, so it grows with it: about 2.7e-13 for 267.5, but about 1235 for
    // 123456789012345.7 scaled by four places, which is why that result ends in .83.
    const long double nudge = std::fabs(scaled) * 1e-15L;
    // The nudge points away from zero, as std::round does on a half, so 267.5 gives 268 and -267.5
    // gives -268. A scaled -0 becomes 0 by adding 0, while -0.4 rounds to -0 and keeps its sign.
    scaled = std::round(scaled + (scaled < 0 ? -nudge : nudge));
    return double(scaled / std::pow(10.0L, digits));
}

// A double as its shortest exact text ("-0" keeps its sign).
std::string Exact(double d)
{
    char text[40];
    // std::to_chars writes no closing zero, so the string is built from the end pointer. It picks
    // the shorter of plain and exponent form, hence -1e-04 for -0.0001 in the tables.
    return std::string(text, std::to_chars(text, text + sizeof text, d).ptr);
}

// Each test gets its own in-memory database with the SQL functions registered. Statements go
// straight to SQLite, without the dialect's translation, so the functions are called by the names
// they are registered under.
class DecimalRoundingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        rowgate::RegisterSqlFunctions(db_);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The result of sql with ?1 bound to value: "int 3", "real 2.68", "text ...", "null" or "error".
    std::string Eval(const std::string& sql, const Value& value)
    {
        sqlite3_stmt* stmt = nullptr;
        // A statement that does not compile gives a text no case expects, so a misspelt function
        // cannot pass for an expected "error".
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return "prepare: " + std::string(sqlite3_errmsg(db_));
        // A null value binds nothing, since SQLite reads an unbound parameter as NULL.
        if (const auto* i = std::get_if<int64_t>(&value))
            sqlite3_bind_int64(stmt, 1, *i);
        else if (const auto* d = std::get_if<double>(&value))
            sqlite3_bind_double(stmt, 1, *d);
        else if (const auto* s = std::get_if<std::string>(&value))
            sqlite3_bind_text(stmt, 1, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
        // Stays as it is when the step yields no row, which is how an error raised inside a
        // function shows up.
        std::string result = "error";
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The kind goes into the result because it is part of what is checked: decimal(19, 0)
            // gives "int -3", and round keeps an integer an integer.
            switch (sqlite3_column_type(stmt, 0)) {
            case SQLITE_INTEGER: result = "int " + std::to_string(sqlite3_column_int64(stmt, 0)); break;
            case SQLITE_FLOAT: result = "real " + Exact(sqlite3_column_double(stmt, 0)); break;
            case SQLITE_NULL: result = "null"; break;
            default: result = "text " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            }
        }
        // Needed on this path before TearDown, because sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(stmt);
        return result;
    }

    // Null until opened. GoogleTest runs TearDown even when the ASSERT in SetUp fails, and
    // sqlite3_close accepts a null handle.
    sqlite3* db_ = nullptr;
};

TEST_F(DecimalRoundingTest, EdgeValuesGiveTheirKnownResults)
{
    // At 16 digits it still reads 2.675, so the cases expect 2.68 where rounding the exact binary
    // value would give 2.67.
    const double belowHalf = 2.675;  // its double is 2.67499999999999982236431605997495353221893310546875
    struct Case {
        const char* sql;
        Value value;
        const char* expected;
    };
    // The range is checked after rounding: fifteen nines before the point fit decimal(19, 4), but
    // .99995 carries them to 16 whole digits and gives "error", while fourteen nines carry to 15
    // and pass. Large results show the nudge: 4503599627370495.5 becomes ...496 at 16 digits,
    // gains about 4.5 and rounds to ...501.
    const Case cases[] = {
        // texts, as the fee columns hold them
        {"select rg_convert('decimal(19, 4)', ?1)", "90.00", "real 90"},
        {"select rg_convert('decimal(19, 4)', ?1)", "  12.34565\t", "real 12.3457"},
        {"select rg_convert('decimal(19, 4)', ?1)", "-12.34565", "real -12.3457"},
        {"select rg_convert('decimal(19, 4)', ?1)", "12.34564999", "real 12.3456"},
        {"select rg_convert('decimal(19, 4)', ?1)", "+.5", "real 0.5"},
        {"select rg_convert('decimal(19, 4)', ?1)", "5.", "real 5"},
        {"select rg_convert('decimal(19, 4)', ?1)", "-0.00", "real 0"},
        {"select rg_convert('decimal(19, 4)', ?1)", "-0.00004", "real -0"},
        {"select rg_convert('decimal(19, 4)', ?1)", "-0.00005", "real -1e-04"},
        {"select rg_convert('decimal(19, 4)', ?1)", "0.000000000000000000000000000001", "real 0"},
        {"select rg_convert('decimal(19, 4)', ?1)", "0007.25000000000000000000", "real 7.25"},
        {"select rg_convert('decimal(19, 4)', ?1)", "123456789012345.6789", "real 123456789012345.83"},
        {"select rg_convert('decimal(19, 4)', ?1)", "99999999999999.99995", "real 100000000000000.1"},
        {"select rg_convert('decimal(19, 4)', ?1)", "999999999999999.99995", "error"},
        {"select rg_convert('decimal(19, 0)', ?1)", "9999999999999999999", "error"},
        {"select rg_convert('decimal(19, 0)', ?1)", "-2.5", "int -3"},
        {"select rg_convert('decimal(10, 2)', ?1)", "2.675", "real 2.68"},
        {"select rg_convert('decimal(10, 2)', ?1)", "-2.665", "real -2.67"},
        {"select rg_convert('decimal(10, 2)', ?1)", "1.005", "real 1.01"},
        {"select rg_convert('decimal(19, 4)', ?1)", "1e3", "error"},
        {"select rg_convert('decimal(19, 4)', ?1)", "1 2", "error"},
        {"select rg_convert('decimal(19, 4)', ?1)", "", "error"},
        {"select rg_convert('decimal(19, 4)', ?1)", "abc", "error"},
        {"select rg_convert('money', ?1)", "-1234.56785", "real -1234.5679"},
        {"select rg_convert('decimal(19, 4)', ?1)", nullptr, "null"},
        // numbers
        {"select rg_convert('decimal(10, 2)', ?1)", belowHalf, "real 2.68"},
        {"select rg_convert('decimal(10, 2)', ?1)", std::nextafter(belowHalf, 0.0), "real 2.68"},
        {"select rg_convert('decimal(10, 2)', ?1)", std::nextafter(belowHalf, 3.0), "real 2.68"},
        {"select rg_convert('decimal(10, 2)', ?1)", std::nextafter(2.665, 0.0), "real 2.67"},
        {"select rg_convert('decimal(10, 2)', ?1)", -0.125, "real -0.13"},
        {"select rg_convert('decimal(19, 4)', ?1)", 1.00005, "real 1.0001"},
        {"select rg_convert('decimal(19, 4)', ?1)", std::nextafter(1.00005, 0.0), "real 1.0001"},
        {"select rg_convert('decimal(19, 4)', ?1)", -0.0, "real 0"},
        {"select rg_convert('decimal(19, 4)', ?1)", 1e-320, "real 0"},
        {"select rg_convert('decimal(38, 4)', ?1)", 1e20, "real 100000000000000098304"},
        {"select rg_convert('decimal(19, 0)', ?1)", 1234567890123456.5, "int 1234567890123457"},
        {"select rg_convert('decimal(19, 0)', ?1)", 4503599627370495.5, "int 4503599627370501"},
        {"select rg_convert('decimal(19, 2)', ?1)", 0.1 + 0.2, "real 0.3"},
        {"select rg_convert('decimal(19, 4)', ?1)", int64_t{42}, "real 42"},
        {"select rg_convert('decimal(19, 0)', ?1)", int64_t{-7}, "int -7"},
        {"select rg_convert('decimal(19, 0)', ?1)", int64_t{9223372036854775807}, "real 9223372036854786048"},
        {"select rg_convert('decimal(5, 2)', ?1)", int64_t{1000}, "error"},
        // round() and str() round the same way
        {"select round(?1, 2)", belowHalf, "real 2.68"},
        {"select round(?1, 2)", -belowHalf, "real -2.68"},
        {"select round(?1, 2)", 0.285, "real 0.29"},
        {"select round(?1, 2, 1)", 0.29, "real 0.29"},
        {"select round(?1, 2, 1)", -2.679, "real -2.67"},
        {"select round(?1, -2)", 1250.0, "real 1300"},
        {"select round(?1, -2)", int64_t{1250}, "int 1300"},
        {"select round(?1, 0)", "-2.5", "real -3"},
        {"select round(?1, 16)", 0.1, "real 0.1"},
        {"select str(?1, 6, 2)", belowHalf, "text   2.68"},
        {"select str(?1, 5)", -0.5, "text    -1"},
        {"select str(?1, 3, 1)", 99.96, "text ***"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(c.sql, c.value), c.expected) << c.sql;
}

// Generated decimal texts and their doubles, neighbours of half-way values
// included, round as the long form does, to the bit.
TEST_F(DecimalRoundingTest, GeneratedValuesAgreeWithTheLongForm)
{
    // A fixed seed gives the same values in each run, so a reported difference can be reproduced.
    std::mt19937_64 random(20261215);
    int differing = 0;
    // Stops once ten differences are counted, to keep a broken build's log readable.
    for (int n = 0; n < 60000 && differing < 10; ++n) {
        const int wholeDigits = int(random() % 16);
        const int places = int(random() % 8);
        const int scale = int(random() % 7);
        std::string text = random() % 2 ? "-" : "";
        // With zero whole digits the modulus is 1, never 0, and the whole part is "0".
        text += std::to_string(random() % uint64_t(std::pow(10.0, wholeDigits)));
        if (places > 0) {
            // The digits are padded on the left to the chosen number of places: 45 with four
            // places must become .0045, not .45.
            const std::string fraction = std::to_string(random() % uint64_t(std::pow(10.0, places)));
            text += "." + std::string(size_t(places) - fraction.size(), '0') + fraction;
        }
        const double value = ReadNumber(text.c_str());
        const std::string type = "select rg_convert('decimal(38, " + std::to_string(scale) + ")', ?1)";
        const std::string round = "select round(?1, " + std::to_string(scale) + ")";
        const std::string expected = "real " + Exact(LongFormRound(value, scale));
        // The neighbours one step below and above catch code that treats only the exact half-way
        // double rightly. The huge second arguments just give the direction.
        for (const double near : {value, std::nextafter(value, -1e300), std::nextafter(value, 1e300)}) {
            const std::string want = near == value ? expected : "real " + Exact(LongFormRound(near, scale));
            const std::string got = Eval(round, near);
            // The count rises only when the results differ, and its new value is never zero, so
            // the condition then holds.
            if (got != want && ++differing)
                ADD_FAILURE() << "round(" << Exact(near) << ", " << scale << ") gave " << got << ", not " << want;
        }
        // Scale 0 is left out because the conversion then gives an integer, while the expected
        // text starts with "real". The text itself is passed here, so reading digits and reading
        // the double must agree; 38 digits leave ample room for 15 whole ones.
        if (scale > 0 && Eval(type, text) != expected && ++differing)
            ADD_FAILURE() << type << " of '" << text << "' gave " << Eval(type, text) << ", not " << expected;
    }
}

}  // namespace decimal_rounding_test
