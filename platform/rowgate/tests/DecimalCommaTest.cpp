// Number texts in statements and results keep the decimal point under a
// desktop locale that writes a decimal comma.
#include "AccountSetFixture.h"

#include "platform/rowgate/CAdoRecordSet.h"
#include "testsupport/CommaLocale.h"

namespace decimal_comma_test {

class DecimalCommaTest : public AccountSetFixture {};

TEST_F(DecimalCommaTest, NumbersKeepTheDecimalPoint)
{
    run("create table fee (id nvarchar(50), amount nvarchar(20))");
    run("insert into fee values ('f1', '2.5')");
    run("create procedure twice @amount float as select @amount * 2");
    // Declared after the set-up statements, so the table, row and procedure are made before the
    // comma locale comes into force.
    const CommaLocale comma;
    // If the locale did not take hold, every case below would pass without testing anything.
    ASSERT_TRUE(CommaLocale::IsActive());

    struct Case {
        const char* sql;
        const char* expected;
    };
    // A locale-bound reader would stop at the point and take '2.5' as 2, giving 4 in the first
    // case, and a locale-bound printer would write 2,5 in the second.
    const Case cases[] = {
        {"select convert(float, '2.5') * 2", "5"},
        {"select convert(varchar, 2.5)", "2.5"},
        {"select convert(varchar(20), convert(float, amount) + 0.25) from fee", "2.75"},
        {"select str(2.5, 5, 1)", "  2.5"},
        {"select round(2.675, 2)", "2.68"},
        {"select isnumeric('2.5')", "1"},
        {"exec twice '1.25'", "2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAdoUtil::ExecuteString(c.sql).toStdString(), c.expected) << c.sql;

    CAdoRecordSet records;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select amount from fee", records));
    // The text-to-number reading in the record set is a separate path from the SQL functions
    // above.
    EXPECT_EQ(records.GetCollectDouble(0), 2.5);
}

}  // namespace decimal_comma_test
