#include "platform/rowgate/Collation.h"

#include "platform/rowgate/SqlFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uscript.h>

#include <random>
#include <string>
#include <vector>

namespace collation_test {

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

// Texts in their collated order, a row of texts that compare equal per line:
// ASCII with shared prefixes, mixed case and width, blanks and signs, and
// Chinese of the GBK range alone and after or before ASCII.
const std::vector<std::vector<std::string>> kOrdered = {
    {"", " "},
    {" a"},
    {"_x"},
    {"-1"},
    {"0"},
    {"01", "０１"},
    {"1"},
    {"10"},
    {"2"},
    {"a", "A", "Ａ", "a  "},
    {"a-01", "A-01"},
    {"a-01安"},
    {"a-02"},
    {"ab", "AB"},
    {"abc"},
    {"ab李"},
    {"ab李四"},
    {"aB王"},
    {"E1-01-1-001", "e1-01-1-001"},
    {"E1-01-1-001a"},
    {"E1-01-1-002"},
    {"E1-10-1-001"},
    {"Mgr"},
    {"MRName", "mrname"},
    {"o"},
    {"ö"},
    {"z", "Z"},
    {"阿"},
    {"安"},
    {"安a"},
    {"安B", "安b"},
    {"公司0"},
    {"公司120"},
    {"号"},
    {"李"},
    {"李四"},
    {"水费"},
    {"王五"},
    {"物业管理费"},
    {"鑫"},
    {"业主1"},
    {"业主10"},
    {"业主2"},
    {"张三", "张三 "},
};

// Every pair of the table, through the function and through the engine's
// ORDER BY under the registered collation.
TEST(CollationTest, KeepsTheOrderOfMixedTexts)
{
    std::vector<std::pair<std::string, size_t>> texts;
    for (size_t rank = 0; rank < kOrdered.size(); ++rank)
        for (const std::string& text : kOrdered[rank])
            texts.emplace_back(text, rank);
    for (const auto& [a, rankA] : texts)
        for (const auto& [b, rankB] : texts)
            EXPECT_EQ(Sign(rowgate::CollationCompare(a, b)), (rankA > rankB) - (rankA < rankB))
                << "[" << a << "] vs [" << b << "]";

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    rowgate::RegisterSqlFunctions(db);
    ASSERT_EQ(
        sqlite3_exec(db, "create table t (s text collate Chinese_PRC_CI_AS, rank int)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into t values (?1, ?2)", -1, &insert, nullptr);
    for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
        sqlite3_bind_text(insert, 1, it->first.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, int64_t(it->second));
        ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "select s, rank from t order by s", -1, &select, nullptr);
    int64_t previous = -1;
    while (sqlite3_step(select) == SQLITE_ROW) {
        const int64_t rank = sqlite3_column_int64(select, 1);
        EXPECT_GE(rank, previous) << reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        previous = rank;
    }
    EXPECT_EQ(previous, int64_t(kOrdered.size() - 1));
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// The ASCII fast path must order exactly as the collator itself does, or
// indexes built under one would be searched under the other; texts with a
// character beyond ASCII anywhere, before or after a shared prefix, are the
// collator's.
TEST(CollationTest, OrderMatchesTheCollatorExactly)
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
    std::vector<std::string> characters;
    for (const char c : std::string("aAbBzZ09-_ .,'%$#@!~()[]{}|/\\:;\"\t\x01\x7F") + "mMnN")
        characters.emplace_back(1, c);
    const size_t ascii = characters.size();
    for (const char* c : {"安", "李", "é", "Ａ", "\xE5"})
        characters.emplace_back(c);
    for (int round = 0; round < 40000; ++round) {
        // Every other round draws from ASCII alone; half the rounds draw texts
        // longer than a machine word.
        const size_t drawn = round % 2 ? characters.size() : ascii;
        const unsigned longest = round % 4 < 2 ? 6 : 20;
        std::string a, b;
        for (std::string* s : {&a, &b}) {
            const int length = int(random() % longest);
            for (int k = 0; k < length; ++k)
                *s += characters[random() % drawn];
        }
        if (round % 3 == 0)
            b = a.substr(0, a.size() / 2) + b;
        ASSERT_EQ(Sign(rowgate::CollationCompare(a, b)), Sign(reference(a, b))) << "[" << a << "] vs [" << b << "]";
    }
    // Two characters after a shared prefix, which ends before, on or after a
    // machine word's end.
    const std::string prefix = "E1-01-1-0012";
    for (size_t shared = 0; shared <= prefix.size(); ++shared) {
        for (const std::string& c : characters) {
            for (const std::string& d : characters) {
                const std::string a = prefix.substr(0, shared) + c, b = prefix.substr(0, shared) + d;
                ASSERT_EQ(Sign(rowgate::CollationCompare(a, b)), Sign(reference(a, b)))
                    << "[" << a << "] vs [" << b << "]";
            }
        }
    }
    for (int c = 0; c < 128; ++c) {
        for (int d = 0; d < 128; ++d) {
            const std::string a(1, char(c)), b(1, char(d));
            ASSERT_EQ(Sign(rowgate::CollationCompare(a, b)), Sign(reference(a, b))) << c << " vs " << d;
        }
    }
    ucol_close(collator);
}

}  // namespace collation_test
