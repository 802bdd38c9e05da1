#include "estatecore/core/ListLayout.h"

#include <gtest/gtest.h>

namespace {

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

TEST(ListLayoutTest, DraggedRowsLandAfterTheDropRowInTheirOrder)
{
    struct Case {
        std::vector<int> dragged;
        int drop;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{1, 3}, 4, {0, 2, 4, 1, 3}},  {{1, 3}, 0, {0, 1, 3, 2, 4}},
        {{1, 3}, -1, {1, 3, 0, 2, 4}},  // no row ever highlighted: to the top
        {{0, 4}, 2, {1, 2, 0, 4, 3}},  {{2}, 2, {0, 1, 2, 3, 4}},
        {{1, 9}, 4, {0, 2, 3, 4, 1}},  // an index outside the rows is skipped
    };
    for (const Case& c : cases) {
        std::vector<int> rows{0, 1, 2, 3, 4};
        MoveDraggedRows(rows, c.dragged, c.drop);
        EXPECT_EQ(rows, c.order) << "drop " << c.drop;
    }
}

}  // namespace
