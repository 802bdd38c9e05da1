/*
 * Checks how CPrintCom::GetBigMoney writes an amount text in Chinese capitals, and which texts it
 * refuses. Both tests preset the output to a marker, which shows that success overwrites it even
 * when the result is empty, and that a refusal leaves it untouched.
 */
#include "estatecore/bills/CPrintCom.h"

#include <gtest/gtest.h>

namespace c_print_com_test {

TEST(CPrintComTest, AmountsInCapitals)
{
    struct Case {
        const char* amount;
        const char* capitals;
    };
    // Decimals after the second are cut off: 12.345 ends in 肆分.
    const Case cases[] = {
        {"1001.00", "壹仟零壹圆整"},
        {"100000.00", "壹拾万圆整"},
        {"1050000.00", "壹佰零伍万圆整"},
        {"10.50", "壹拾圆伍角"},
        {"10.05", "壹拾圆零伍分"},
        {"0.50", "零圆伍角"},
        {"0.00", "零圆整"},
        {"", ""},
        // Whole amounts as the amount formatter gives them, without point or decimals.
        {"60", "陆拾圆整"},
        {"100", "壹佰圆整"},
        {"100000000", "壹亿圆整"},
        {"100000001", "壹亿零壹圆整"},
        {"  20.5 ", "贰拾圆伍角"},
        {"0.05", "零圆零伍分"},
        {"12.345", "壹拾贰圆叁角肆分"},
        {"1234567890123456", "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌亿玖仟零壹拾贰万叁仟肆佰伍拾陆圆整"},
    };
    for (const Case& c : cases) {
        CString capitals = "unchanged";
        EXPECT_TRUE(CPrintCom::GetBigMoney(c.amount, capitals)) << c.amount;
        EXPECT_EQ(capitals, CString(c.capitals)) << c.amount;
    }
}

TEST(CPrintComTest, TextsThatAreNotAmountsAreRefused)
{
    // The seventeen-digit text is one digit longer than the longest whole amount accepted above.
    for (const char* text : {"12a", "-5", "1,000.00", "1.2.3", "12345678901234567", "元"}) {
        CString capitals = "unchanged";
        EXPECT_FALSE(CPrintCom::GetBigMoney(text, capitals)) << text;
        EXPECT_EQ(capitals, CString("unchanged")) << text;
    }
}

}  // namespace c_print_com_test
