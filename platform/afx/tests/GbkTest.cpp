#include "platform/afx/CString.h"
#include "testsupport/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

TEST(Gbk, RoundTripKeepsExactByteLengths)
{
    const struct {
        const char* text;
        int gbkBytes;
    } cases[] = {
        {"", 0}, {"abc 123", 7}, {"物业管理", 8}, {"A栋101室：￥12.50", 17}, {"\r\n", 2},
    };
    for (const auto& c : cases) {
        const CStringA bytes = ToGbk(c.text);
        EXPECT_EQ(bytes.GetLength(), c.gbkBytes) << c.text;
        EXPECT_EQ(FromGbk(bytes), CString(c.text)) << c.text;
    }
    EXPECT_EQ(ToGbk("物"), CStringA("\xce\xef"));
}

TEST(Gbk, UnrepresentableAndBrokenInputBecomeQuestionMarks)
{
    EXPECT_EQ(ToGbk("a😀b"), CStringA("a?b"));
    EXPECT_EQ(ToGbk("x\u0E01y"), CStringA("x?y")) << "Thai is outside GBK";
    EXPECT_EQ(FromGbk(CStringA("a\xff"
                               "b",
                               3)),
              CString("a?b"));
    EXPECT_EQ(FromGbk(CStringA("ab\xce", 3)), CString("ab?")) << "cut inside a character";
    const CStringA withZero("a\0b", 3);
    EXPECT_EQ(FromGbk(withZero).GetLength(), 3);
}

TEST(CString, FormatUsesDecimalPointWhateverTheProcessLocale)
{
    const CommaLocale comma;
    ASSERT_TRUE(CommaLocale::IsActive());
    CString s;
    s.Format("%.2f|%f|%s", 1234.5, 0.25, "1,5");
    EXPECT_EQ(s, "1234.50|0.250000|1,5");
}
