#include "platform/afx/CString.h"
#include "platform/afx/HandEditedText.h"
#include "testsupport/CommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace gbk_test {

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

// Hand-edited files: each text saved as GBK, as UTF-8, and as UTF-8 behind its
// byte-order mark reads as it was written. The UTF-8 of "物业管理" and "帐套" is
// also valid GBK, and the GBK of "色" and "谢谢" is also valid UTF-8.
TEST(Gbk, TextSavedAsGbkOrAsUtf8ReadsAsWritten)
{
    const char* const texts[] = {"DataBases = 物业管理,帐套", "Skin = 色",       "谢谢", "小区·一期",
                                 "A栋101室：￥12.50",         "plain ASCII = 1", ""};
    for (const char* text : texts) {
        const QByteArray utf8 = CString(text).toUtf8();
        EXPECT_EQ(FromGbkOrUtf8(ToGbk(text)), CString(text)) << "GBK: " << text;
        EXPECT_EQ(FromGbkOrUtf8(CStringA(utf8)), CString(text)) << "UTF-8: " << text;
        EXPECT_EQ(FromGbkOrUtf8(CStringA("\xef\xbb\xbf" + utf8)), CString(text)) << "marked UTF-8: " << text;
    }
    EXPECT_EQ(FromGbkOrUtf8(CStringA("a\xff"
                                     "b",
                                     3)),
              CString("a?b"))
        << "neither: read as GBK";
}

TEST(CString, FormatUsesDecimalPointWhateverTheProcessLocale)
{
    const CommaLocale comma;
    ASSERT_TRUE(CommaLocale::IsActive());
    CString s;
    s.Format("%.2f|%f|%s", 1234.5, 0.25, "1,5");
    EXPECT_EQ(s, "1234.50|0.250000|1,5");
}

}  // namespace gbk_test
