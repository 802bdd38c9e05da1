#include "estatecore/core/ListLayout.h"

#include <gtest/gtest.h>

namespace list_layout_test {

TEST(ListLayoutTest, SortListHeadingsPairEveryTitleWithTheWidth)
{
    EXPECT_EQ(SortListHeadings("编号", 50), CString("编号,50"));
    EXPECT_EQ(SortListHeadings("a,b,c", 80), CString("a,80;b,80;c,80"));
}

TEST(ListLayoutTest, PrintedColumnsAreAsWideAsTheirTitlesInBytes)
{
    // "编号" is 4 GBK bytes, "ID" 2; 10 units per character.
    const auto positions = PrintColumnPositions({"编号", "ID", "名称"}, 10, 100);
    ASSERT_TRUE(positions);
    EXPECT_EQ(*positions, (std::vector<int>{0, 50, 80}));
    // The titles take exactly 100 units: one unit less does not fit.
    EXPECT_FALSE(PrintColumnPositions({"编号", "ID", "名称"}, 10, 99));
}

TEST(ListLayoutTest, LongCellTextsBreakOnCharacterBoundaries)
{
    struct Case {
        const char* text;
        int bytes;
        std::vector<CString> lines;
    };
    const Case cases[] = {
        {"abcdef", 4, {"abcd", "ef"}}, {"ab", 4, {"ab"}}, {"", 4, {""}},
        {"a名称b", 4, {"a名", "称b"}},  // never half a character
        {"名称", 1, {"名", "称"}},      // at least one character per line
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitByGbkBytes(c.text, c.bytes), c.lines) << c.text;
}

}  // namespace list_layout_test
