#include "platform/rowgate/Collation.h"

#include <gtest/gtest.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <random>
#include <string>

namespace {

int Sign(int x)
{
    return (x > 0) - (x < 0);
}

struct Comparison {
    const char* a;
    const char* b;
    int expected;  // sign of the comparison
};

TEST(CollationTest, IgnoresCaseWidthAndTrailingBlanksAndSortsChineseByPinyin)
{
    const Comparison cases[] = {
        {"abc", "ABC", 0},       {"abc", "abc   ", 0},
        {"ＡＢＣ", "abc", 0},    {" abc", "abc", -1},  // leading blanks count
        {"a", "b", -1},          {"Mgr", "MRName", -1},
        {"MRName", "MRNum", -1}, {"MRRemark", "MRTel", -1},
        {"安", "李", -1},      // an < li
        {"李四", "王五", -1},  // li < wang
        {"王五", "张三", -1},  // wang < zhang
        {"张三", "张三 ", 0},    {"A-01", "a-01", 0},
        {"2", "10", 1},  // texts, not numbers
        {"ö", "o", 1},   // accents count
        {"9", "a", -1},  // digits, then Latin letters, then Chinese
        {"Zed", "安", -1},       {"abc", "王五", -1},
        {"1", "安", -1},
    };
    for (const Comparison& c : cases)
        EXPECT_EQ(Sign(rowgate::CollationCompare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
}

// The ASCII fast path must order exactly as the collator itself does, or
// indexes built under one would be searched under the other.
TEST(CollationTest, AsciiOrderMatchesTheCollatorExactly)
{
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("zh", &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ucol_setStrength(collator, UCOL_SECONDARY);
    const int32_t order[] = {USCRIPT_LATIN, USCRIPT_HAN};
    ucol_setReorderCodes(collator, order, 2, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    auto reference = [&](const std::string& a, const std::string& b) {
        auto trimmed = [](std::string s) {
            while (!s.empty() && s.back() == ' ')
                s.pop_back();
            return s;
        };
        const std::string x = trimmed(a), y = trimmed(b);
        UErrorCode error = U_ZERO_ERROR;
        return int(ucol_strcollUTF8(collator, x.data(), int32_t(x.size()), y.data(), int32_t(y.size()), &error));
    };
    std::mt19937 random(20081106);
    const std::string alphabet = std::string("aAbBzZ09-_ .,'%$#@!~()[]{}|/\\:;\"\t\x01\x7F") + "mMnN";
    for (int round = 0; round < 20000; ++round) {
        std::string a, b;
        for (std::string* s : {&a, &b}) {
            const int length = int(random() % 6);
            for (int k = 0; k < length; ++k)
                *s += alphabet[random() % alphabet.size()];
        }
        if (round % 3 == 0)
            b = a.substr(0, a.size() / 2) + b;
        ASSERT_EQ(Sign(rowgate::CollationCompare(a, b)), Sign(reference(a, b))) << "[" << a << "] vs [" << b << "]";
    }
    for (int c = 0; c < 128; ++c) {
        for (int d = 0; d < 128; ++d) {
            const std::string a(1, char(c)), b(1, char(d));
            ASSERT_EQ(Sign(rowgate::CollationCompare(a, b)), Sign(reference(a, b))) << c << " vs " << d;
        }
    }
    ucol_close(collator);
}

}  // namespace
