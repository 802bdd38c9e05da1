/*
 * Exercises the CViewKitHelper functions for list controls: headers, rows from cell lists or
 * queries, selection, and deletion tied to SQL statements. The fixture creates one report list on
 * the ControlHost window and reads it back by heading or by column. Tests set up the columns
 * before reading cells, then add rows, select some and call the helper. Deleting tests also read a
 * database table to see which statements ran and in what order.
 */
#include "viewkit/CViewKitHelper.h"

#include "ControlHost.h"

#include <vector>

namespace list_helpers_test {

class ListHelpersTest : public ControlHost {
protected:
    void SetUp() override
    {
        ControlHost::SetUp();
        Make(list, 4154, LVS_REPORT);
    }

    std::vector<CString> Headings()
    {
        std::vector<CString> headings;
        for (int i = 0; i < list.GetHeaderCtrl()->GetItemCount(); ++i)
            headings.push_back(list.GetColumnHeading(i));
        return headings;
    }

    std::vector<CString> Column(int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }

    // Each name becomes a cell list such as "a,p1,", which puts the name in column 0 and "p1" in
    // column 1. Position -1 appends, so the rows keep the order of the vector.
    void AddRows(const std::vector<CString>& names)
    {
        for (const CString& name : names)
            CViewKitHelper::AddListCtrlItem(&list, name + ",p1,", nullptr, 0, -1);
    }

    // Adds to the selection without clearing it, so rows selected earlier stay selected.
    void Select(const std::vector<int>& rows)
    {
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    CListCtrl list;
};

struct HeaderCase {
    const char* titles;
    std::vector<CString> headings;
};

TEST_F(ListHelpersTest, FillListHeaderReplacesEveryColumnAndKeepsRows)
{
    // Brackets are dropped, and a run of commas and zeros at the end is cut before splitting. That
    // removes a closing ",0" but also shortens "金额100" to "金额1", and ",0,0" leaves no column. An
    // empty title between two others still makes a column.
    const HeaderCase cases[] = {
        {"[房间号],名称,", {"房间号", "名称"}},
        {"用户帐号,用户姓名,用户权限,停用,用户备注,0", {"用户帐号", "用户姓名", "用户权限", "停用", "用户备注"}},
        {"序号,费用名称,应收总额,实收总额,欠费总额", {"序号", "费用名称", "应收总额", "实收总额", "欠费总额"}},
        {"序号,金额100", {"序号", "金额1"}},
        {"[[a]],b]]", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"", {}},
        {",0,0", {}},
    };
    // The row is added before there are columns, and the same one has to survive every change of
    // header below.
    AddRows({"101"});
    for (const HeaderCase& c : cases) {
        CViewKitHelper::FillListHeader(&list, c.titles, 80);
        EXPECT_EQ(Headings(), c.headings) << c.titles;
        for (size_t i = 0; i < c.headings.size(); ++i)
            EXPECT_EQ(list.GetColumnWidth(static_cast<int>(i)), 80);
        EXPECT_EQ(list.GetItemCount(), 1);
    }
}

TEST_F(ListHelpersTest, FillSortHeaderGivesEveryTitleTheWidth)
{
    CSortListCtrl sortable;
    Make(sortable, 4155, LVS_REPORT);
    CViewKitHelper::FillSortHeader(&sortable, "房间号,名称,面积", 70);
    ASSERT_EQ(sortable.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(sortable.GetColumnHeading(0), CString("房间号"));
    EXPECT_EQ(sortable.GetColumnHeading(2), CString("面积"));
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(sortable.GetColumnWidth(column), 70);
}

TEST_F(ListHelpersTest, SetStyleGivesExactlyGridLinesAndFullRowSelect)
{
    // A style outside the expected pair is set first, so the exact comparison shows that SetStyle
    // replaces the old styles instead of adding to them.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    CViewKitHelper::SetStyle(&list, 16763799, 16763799, 0);
    EXPECT_EQ(list.GetExtendedStyle(), static_cast<DWORD>(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT));
}

TEST_F(ListHelpersTest, FillListCtrlReplacesRowsByTheQueryAndAFailedQueryEmptiesTheList)
{
    CViewKitHelper::FillListHeader(&list, "名称,序号,备注", 60);
    AddRows({"old"});
    Run("INSERT INTO ENUMERATEVALUE (ID, PID, NAME, REMARK, SEQUENCE) VALUES "
        "('v1', 'e', '南', 'r1', 2), ('v2', 'e', '东', '', 1)");
    // Query columns fill list columns by position, and rows keep the order of the query: SEQUENCE
    // 1 comes before 2. The "old" row must be gone.
    CViewKitHelper::FillListCtrl(&list, "SELECT NAME, SEQUENCE, REMARK FROM ENUMERATEVALUE ORDER BY SEQUENCE");
    EXPECT_EQ(Column(0), (std::vector<CString>{"东", "南"}));
    EXPECT_EQ(Column(1), (std::vector<CString>{"1", "2"}));
    EXPECT_EQ(Column(2), (std::vector<CString>{"", "r1"}));
    EXPECT_EQ(list.GetItemData(0), 0u);

    // The list is emptied even though the query fails, so an empty list doesn't tell a failed
    // query from one without rows.
    CViewKitHelper::FillListCtrlItem(&list, "SELECT NOTHING FROM NOWHERE");
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListHelpersTest, AddAndSetRowsFromCellLists)
{
    CViewKitHelper::FillListHeader(&list, "a,b,c", 50);
    list.SetExtendedStyle(LVS_EX_CHECKBOXES);
    int data = 0;
    CViewKitHelper::AddListCtrlItem(&list, "1,x,,,", &data, 1, -1);
    // Position 0 inserts ahead of the first row, which moves to index 1 and takes its data pointer
    // and check along. The surplus commas of that row's list do no harm.
    CViewKitHelper::AddListCtrlItem(&list, "0,y", nullptr, 0, 0);
    EXPECT_EQ(Column(0), (std::vector<CString>{"0", "1"}));
    EXPECT_EQ(Column(1), (std::vector<CString>{"y", "x"}));
    EXPECT_EQ(list.GetItemData(1), reinterpret_cast<DWORD_PTR>(&data));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(list.GetCheck(0));

    // The empty middle cell overwrites the "x" that stood there instead of leaving it, and the 0
    // at the end clears the check.
    CViewKitHelper::SetListCtrlItem(&list, "9,,z", 1, nullptr, 0);
    EXPECT_EQ(list.GetItemText(1, 0), CString("9"));
    EXPECT_EQ(list.GetItemText(1, 1), CString(""));
    EXPECT_EQ(list.GetItemText(1, 2), CString("z"));
    EXPECT_FALSE(list.GetCheck(1));
}

TEST_F(ListHelpersTest, SelectionHelpers)
{
    CViewKitHelper::FillListHeader(&list, "名称,上级", 50);
    AddRows({"a", "b", "c"});
    EXPECT_EQ(CViewKitHelper::GetSelectListCtrlItem(&list), -1);
    EXPECT_EQ(CViewKitHelper::GetListItemText(&list, 0), CString());

    Select({1, 2});
    // With several rows selected, the topmost one counts.
    EXPECT_EQ(CViewKitHelper::GetSelectListCtrlItem(&list), 1);
    EXPECT_EQ(CViewKitHelper::GetListItemText(&list, 0), CString("b"));
    CViewKitHelper::CancelSelectListCtrlItem(&list);
    // Cancelling deselects only the first selected row, so row 2 is now the first. Clearing a
    // whole selection takes one call per row.
    EXPECT_EQ(CViewKitHelper::GetSelectListCtrlItem(&list), 2);

    // With nothing selected, every row loses its focus.
    CViewKitHelper::CancelSelectListCtrlItem(&list);
    EXPECT_EQ(CViewKitHelper::GetSelectListCtrlItem(&list), -1);
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    CViewKitHelper::CancelSelectListCtrlItem(&list);
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_EQ(list.GetItemState(row, LVIS_FOCUSED), 0u) << row;
}

TEST_F(ListHelpersTest, DelItemRunsOneStatementPerSelectedRowFromTheTopDown)
{
    // Each statement numbers its row by the rows before it, so the order they ran in shows on any engine.
    Run("CREATE TABLE deleted (seq int, name nvarchar(50), pid nvarchar(50))");
    CViewKitHelper::FillListHeader(&list, "名称,上级", 50);
    AddRows({"r0", "r1", "O'Brien", "r3", "r4", "r5"});
    // Removing row 2 moves r5 from index 5 to 4, so the helper has to follow the shift to delete
    // r5 and not miss it.
    Select({2, 5});
    // The first %s receives the text of column 0 and the second the extra argument. Both hold a
    // quote that must reach the table unchanged, so the helper has to escape them. COUNT(*) is 0
    // for the first statement and 1 for the second.
    CViewKitHelper::DelItem(&list, "INSERT INTO deleted SELECT COUNT(*), '%s', '%s' FROM deleted", "p'1", 0);
    EXPECT_EQ(Column(0), (std::vector<CString>{"r0", "r1", "r3", "r4"}));
    CAdoRecordSet records;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("SELECT name, pid FROM deleted ORDER BY seq", records));
    std::vector<CString> statements;
    for (; !records.IsEOF(); records.MoveNext())
        statements.push_back(records.GetCollectStr(0) + "|" + records.GetCollectStr(1));
    EXPECT_EQ(statements, (std::vector<CString>{"O'Brien|p'1", "r5|p'1"}));

    // The list is now r0, r1, r3, r4, so these rows are r0 and r4. The two calls below run two
    // statements between them, which brings the table from 2 rows to 4.
    Select({0, 3});
    CViewKitHelper::DelItem(&list, "INSERT INTO deleted (seq, name) SELECT COUNT(*), '%s' FROM deleted", 0);
    CViewKitHelper::DeleteListCtrlItem(&list, "INSERT INTO deleted (seq, name) SELECT COUNT(*), '%s' FROM deleted", 0);
    EXPECT_EQ(Column(0), (std::vector<CString>{"r1", "r3"}));
    EXPECT_EQ(CAdoUtil::ExecuteInt("SELECT COUNT(*) FROM deleted"), 4);
}

TEST_F(ListHelpersTest, AFailingDeleteStatementStillRemovesTheRow)
{
    CViewKitHelper::FillListHeader(&list, "名称", 50);
    AddRows({"a"});
    Select({0});
    // The table doesn't exist, so the statement fails, yet the row goes. A row missing from the
    // list is therefore no proof that its record was deleted.
    CViewKitHelper::DelItem(&list, "DELETE FROM NOWHERE WHERE NAME = '%s'", 0);
    EXPECT_EQ(list.GetItemCount(), 0);
}

}  // namespace list_helpers_test
