// Result values as the programs read them: texts built in place must be,
// byte for byte, what converting to a std::string and then to a CString gave.
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ResultSet.h"
#include "platform/rowgate/Session.h"
#include "testsupport/AccountSetFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace value_text_test {

using rowgate::SqlValue;

// The conversion as it was before the texts were written in place.
std::optional<std::string> OldCentsText(double value)
{
    constexpr double kMaxCents = 1e15;
    const double cents = std::round(value * 100);
    // A value passes only if dividing its rounded cents by 100 gives it back and they stay below
    // the limit; the negated comparison also turns away NaN and infinities. 0.1 + 0.2 rounds to 30
    // cents, but 30 / 100 is a different double, so it is refused. Zero is answered here as 0,
    // while minus zero is left to the general form.
    if (value == 0 || !(std::fabs(cents) < kMaxCents) || cents / 100 != value)
        return value == 0 && !std::signbit(value) ? std::optional<std::string>("0") : std::nullopt;
    const int64_t whole = static_cast<int64_t>(cents);
    std::string text = std::to_string(whole / 100);
    // Integer division loses the sign under one unit: -5 cents gives -5 / 100 = 0, so the minus is
    // put back for -0.05.
    if (whole < 0 && whole > -100)
        text.insert(text.begin(), '-');
    const int64_t fraction = std::abs(whole % 100);
    if (fraction != 0) {
        text += '.';
        // The tens digit is written even when it is 0, the last digit only when it is not: 5 cents
        // gives .05 and 50 cents gives .5.
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text;
}

// The reference the texts under test are measured against, so it must not call their code. Null
// gives an empty string, text its bytes unchanged.
std::string OldText(const SqlValue& value)
{
    switch (value.type) {
    case SqlValue::Type::Null: return {};
    case SqlValue::Type::Integer: return std::to_string(value.integer);
    case SqlValue::Type::Real: {
        if (std::optional<std::string> text = OldCentsText(value.real))
            return *text;
        char buffer[40];
        // Fifteen significant digits, so 0.1 + 0.2 reads 0.3. The longest such texts, like
        // -1.79769313486232e+308, have 22 characters and fit the buffer, so the error code is not
        // looked at.
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value.real, std::chars_format::general, 15).ptr;
        return std::string(buffer, end);
    }
    case SqlValue::Type::Text: return value.text;
    }
    return {};
}

SqlValue Integer(int64_t integer)
{
    return {SqlValue::Type::Integer, integer, 0.0, {}};
}

SqlValue Real(double real)
{
    return {SqlValue::Type::Real, 0, real, {}};
}

SqlValue Text(std::string text)
{
    return {SqlValue::Type::Text, 0, 0.0, std::move(text)};
}

// Both texts of the value, std::string and CString, against the old ones;
// false on the first difference.
bool GivesOldText(const SqlValue& value)
{
    const std::string old = OldText(value);
    EXPECT_EQ(value.toText(), old);
    const QString expected = CString(old).toQString();
    const QString text = rowgate::ValueText(value).toQString();
    EXPECT_EQ(text, expected);
    // QString counts a null and an empty string as equal, so their nullness is compared apart.
    EXPECT_EQ(text.isNull(), expected.isNull());
    // The checks above record a failure without stopping; the result lets a long loop stop at the
    // first difference.
    return value.toText() == old && text == expected && text.isNull() == expected.isNull();
}

TEST(ValueTextTest, EveryKindOfValueReadsAsBefore)
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // The reals sit on both sides of the choices in OldCentsText: 0.125 rounds to 13 cents and is
    // refused, and 1e13 makes 1e15 cents, which just reaches the limit. The blob is given its
    // length of 6, or the text would end at its NUL.
    const struct {
        const char* what;
        SqlValue value;
    } cases[] = {
        {"null", SqlValue()},
        {"zero", Integer(0)},
        {"negative", Integer(-42)},
        {"smallest integer", Integer(std::numeric_limits<int64_t>::min())},
        {"largest integer", Integer(std::numeric_limits<int64_t>::max())},
        {"real zero", Real(0.0)},
        {"negative zero", Real(-0.0)},
        {"whole real", Real(100.0)},
        {"cents", Real(12.5)},
        {"negative cents under one", Real(-0.05)},
        {"negative half", Real(-0.5)},
        {"negative cents over one", Real(-1.25)},
        {"sum with binary error", Real(0.1 + 0.2)},
        {"third", Real(1.0 / 3)},
        {"halfway between cents", Real(0.125)},
        {"just below a halfway cent", Real(2.675)},
        {"large halfway", Real(1234567.895)},
        {"largest cents", Real(9999999999999.99)},
        {"at the cents limit", Real(1e13)},
        {"past the cents limit", Real(1e16)},
        {"large", Real(123456789012345678.0)},
        {"largest", Real(std::numeric_limits<double>::max())},
        {"negative largest", Real(-std::numeric_limits<double>::max())},
        {"tiny", Real(1e-7)},
        {"smallest normal", Real(std::numeric_limits<double>::min())},
        {"subnormal", Real(std::numeric_limits<double>::denorm_min())},
        {"infinite", Real(kInfinity)},
        {"negative infinite", Real(-kInfinity)},
        {"not a number", Real(std::numeric_limits<double>::quiet_NaN())},
        {"empty text", Text("")},
        {"text", Text("DIGIT")},
        {"non-ASCII text", Text("房间 101 ñ 😀")},
        {"long text", Text(std::string(300, 'x') + "业主")},
        {"date", Text("2024-02-29 13:45:00.000")},
        {"blob with NUL and invalid UTF-8", Text(std::string("a\0b\xff\xfe\x80", 6))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GivesOldText(c.value);
    }
}

// Reals of every exponent, and amounts of up to 15 digits with at most two
// decimals, the cases the quick way for amounts takes.
TEST(ValueTextTest, RealsOfEveryRangeReadAsBefore)
{
    // A fixed seed gives the same values on each run of a build, so a failure can be repeated.
    std::mt19937_64 random(20240229);
    std::uniform_int_distribution<int64_t> cents(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int64_t> smallCents(-100000, 100000);
    for (int k = 0; k < 100000; ++k) {
        // Random bits can reach every exponent, NaN and infinities too; dividing by 1000 gives a
        // third decimal unless the last digit is 0, and so leads to the general form.
        const double values[] = {std::bit_cast<double>(random()), double(cents(random)) / 100,
                                 double(smallCents(random)) / 100, double(cents(random)) / 1000};
        for (double value : values)
            if (!GivesOldText(Real(value)))
                FAIL() << "first difference at " << std::bit_cast<uint64_t>(value);
    }
}

// On the engine of the run: every way of reading a value as text gives the
// old text of the value the engine gave.
class EngineValueTextTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        CreateEmptyDatabase("valuetext");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(CString(ConnectionText("valuetext"))));
        for (const char* sql :
             {"create table kinds (id int primary key, i int, b bigint, f float, d decimal(18, 2), "
              "t nvarchar(50), w datetime)",
              "insert into kinds values (1, 0, 9223372036854775807, -0.0, 12.50, N'房间 ñ', '2024-02-29 13:45:00')",
              "insert into kinds values (2, -2147483648, -9223372036854775808, 1e300, -0.05, N'', '1900-01-01')",
              "insert into kinds values (3, 7, 1, 0.30000000000000004, 1234567.89, N'DIGIT', null)",
              "insert into kinds values (4, null, null, 2.675, null, null, null)",
              "insert into kinds values (5, 1, 2, 1e-300, 0, N'😀', '2024-12-31 23:59:59')"})
            ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql;
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse: the connection goes before the base class tears down.
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }
};

TEST_F(EngineValueTextTest, RowsReadAsTheOldTextsOfTheEnginesValues)
{
    // Computed columns stand beside stored ones, and the order by lets the rows of three separate
    // runs be matched by position.
    const char* const sql = "select i, b, f, d, t, w, f * 3, d + 1 from kinds order by id";
    // The engine's values before they become text. The expected texts are made from these and not
    // from the inserted literals, so what the engine does to a value on storing it does not
    // matter.
    const rowgate::ResultSet values = rowgate::SessionFor(nullptr)->runBatch(sql);
    ASSERT_EQ(values.rows.size(), 5u);

    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows(sql, rows));
    CAdoRecordSet records;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery(sql, records));
    ASSERT_EQ(rows.size(), values.rows.size());
    // The record set has a cursor of its own, moved in the loop header so that it stays on the row
    // the other two are indexed by.
    for (size_t row = 0; row < values.rows.size(); ++row, records.MoveNext()) {
        ASSERT_EQ(rows[row].size(), values.rows[row].size());
        for (size_t column = 0; column < values.rows[row].size(); ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const QString old = CString(OldText(values.rows[row][column])).toQString();
            EXPECT_EQ(rows[row][column].toQString(), old);
            EXPECT_EQ(records.GetCollectStr(long(column)).toQString(), old);
        }
    }
    // Rows count from 0, so id 2 is row 1, and f is column 2 of the select list.
    EXPECT_EQ(CAdoUtil::ExecuteString("select f from kinds where id = 2").toQString(),
              CString(OldText(values.rows[1][2])).toQString());
}

}  // namespace value_text_test
