/*
 * Checks the text functions behind the list helpers and the factories that build records. The text
 * tests run tables of inputs and expected results without a window or database. The factory test
 * also covers ownership: two kinds of record belong to the caller, while tree node records belong
 * to a static list that is emptied when a helper object is destroyed.
 */
#include "viewkit/CViewKitHelper.h"
#include "viewkit/ViewKitText.h"

#include <gtest/gtest.h>

#include <vector>

namespace view_kit_text_test {

using namespace viewkit;

struct SplitCase {
    const char* list;
    const char* separator;
    std::vector<CString> items;
};

TEST(ViewKitTextTest, SplitsSeparatedListsAsTheFillHelpersDo)
{
    // A separator ends an item, so "," is one empty item and "" is none, while "a,," gives "a" and
    // "". The two characters of "||" count as one separator.
    const SplitCase cases[] = {
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,,", ",", {"a", ""}},
        {"", ",", {}},
        {",", ",", {""}},
        {"甲||乙||丙", "||", {"甲", "乙", "丙"}},
        {"no separator", ";", {"no separator"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(SplitSeparatedList(c.list, c.separator), c.items) << c.list;
}

TEST(ViewKitTextTest, SortHeadingsPairEveryTitleWithTheWidth)
{
    // Each title is followed by a comma and the width, with semicolons between the pairs and none
    // at the end.
    EXPECT_EQ(SortHeadings("a,b,c", 80), CString("a,80;b,80;c,80"));
    EXPECT_EQ(SortHeadings("房间号", 60), CString("房间号,60"));
}

struct ReplaceCase {
    CString before;
    std::vector<CString> texts;
    CString after;
};

TEST(ViewKitTextTest, GetReplaceStringQuotesAndJoinsWithoutTrailingComma)
{
    // The text already in the string is kept and added to, then commas at the end are trimmed, so
    // "x,," without new texts becomes "x". The comma in "a," survives because it lies inside the
    // quotes, and a quote within a text is doubled.
    const ReplaceCase cases[] = {
        {"", {"a", "b", "c"}, "'a','b','c'"}, {"x,,", {}, "x"},
        {"", {"O'Brien"}, "'O''Brien'"},      {"'z',", {"a"}, "'z','a'"},
        {"", {"a,", ""}, "'a,',''"},
    };
    for (const ReplaceCase& c : cases) {
        CString out = c.before;
        CViewKitHelper::GetReplaceString(out, c.texts.data(), static_cast<int>(c.texts.size()));
        EXPECT_EQ(out, c.after) << c.before;
    }
}

TEST(ViewKitTextTest, RecordFactoriesPlaceTheirArgumentsInFieldOrder)
{
    std::unique_ptr<tagTreeTableInfo> table(
        CViewKitHelper::CreateTreeTableInfo("BUILDING", "ID", "NAME", "PID", "extra"));
    EXPECT_EQ(table->strOther, CString("extra"));
    EXPECT_EQ(table->strParentKeyColumn, CString("PID"));

    std::unique_ptr<tagDropDownListTableInfo> dropDown(CViewKitHelper::CreateDropDownListTableInfo("1", "2", "3"));
    // The last two arguments land crosswise: the second goes to strText3 and the third to
    // strText2.
    EXPECT_EQ(dropDown->strText2, CString("3"));
    EXPECT_EQ(dropDown->strText3, CString("2"));

    // This record is held by a plain pointer because m_lstNodeInfo owns it. Deleting it here would
    // make the helper's destructor free it twice.
    tagTreeNodeInfo* node = CViewKitHelper::CreateTreeNodeInfo("一号楼", "b1", "e1", "BUILDING");
    EXPECT_EQ(node->strKey, CString("b1"));
    EXPECT_EQ(node->strParentKey, CString("e1"));
    EXPECT_EQ(node->strDisplay, CString("一号楼"));
    ASSERT_FALSE(CViewKitHelper::m_lstNodeInfo.IsEmpty());
    EXPECT_EQ(CViewKitHelper::m_lstNodeInfo.GetTail(), node);

    {
        CViewKitHelper helper;
    }  // destroying any helper object frees the records
    EXPECT_TRUE(CViewKitHelper::m_lstNodeInfo.IsEmpty());
}

}  // namespace view_kit_text_test
