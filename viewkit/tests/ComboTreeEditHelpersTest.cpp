/*
 * Runs the CViewKitHelper functions for combo boxes, list boxes, edits and trees on controls
 * placed in a host window, then compares what the controls hold with expected lists. ControlHost
 * supplies the parent window, the database that Run writes to and the seam that records message
 * boxes. A test creates its controls, inserts the rows a helper will query, calls the helper and
 * reads the result back through Items or Outline. Tree records are the exception to test-local
 * state: they gather in a static list of the helper class and must be freed at the end.
 */
#include "viewkit/CViewKitHelper.h"

#include "ControlHost.h"

#include "platform/afx/win/Controls.h"

#include <QWidget>

#include <vector>

namespace combo_tree_edit_helpers_test {

// Reads the items back by index, so a comparison with an expected vector checks their order and
// number as well as their texts.
std::vector<CString> Items(CComboBox& combo)
{
    std::vector<CString> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        items.push_back(text);
    }
    return items;
}

std::vector<CString> Items(CListBox& listBox)
{
    std::vector<CString> items;
    for (int i = 0; i < listBox.GetCount(); ++i) {
        CString text;
        listBox.GetText(i, text);
        items.push_back(text);
    }
    return items;
}

using ComboHelpersTest = ControlHost;

// One input list carries two expected results, because the combo box and the list box differ on an
// empty item at the end.
struct FillCase {
    const char* list;
    const char* separator;
    std::vector<CString> comboItems;
    std::vector<CString> listBoxItems;
};

TEST_F(ComboHelpersTest, FillComboBoxAndFillListBoxSplitTheirLists)
{
    // A separator closes an item, so "a,," yields "a" and "" with nothing after the last comma.
    // The list box keeps that empty last item and the combo box loses it, while the inner empty
    // item of "a,,b," stays in both.
    const FillCase cases[] = {
        {"a,,b,", ",", {"a", "", "b"}, {"a", "", "b"}},
        {"a,b,", ",", {"a", "b"}, {"a", "b"}},
        {"a,,", ",", {"a"}, {"a", ""}},
        {"", ",", {}, {}},
        {"甲;乙;;", ";", {"甲", "乙"}, {"甲", "乙", ""}},
    };
    CComboBox combo;
    CListBox listBox;
    Make(combo, 3114, CBS_DROPDOWNLIST);
    Make(listBox, 3115);
    for (const FillCase& c : cases) {
        // The stale rows, like those left by the case before, must be gone after the fill, which
        // shows that both helpers replace the contents instead of appending.
        combo.AddString("stale");
        listBox.AddString("stale");
        CViewKitHelper::FillComboBox(&combo, c.list, c.separator);
        CViewKitHelper::FillListBox(&listBox, c.list, c.separator);
        EXPECT_EQ(Items(combo), c.comboItems) << c.list;
        // A filled combo box starts on its first item, and one left without items has no
        // selection. The list box gets no selection in either situation.
        EXPECT_EQ(combo.GetCurSel(), c.comboItems.empty() ? CB_ERR : 0) << c.list;
        EXPECT_EQ(Items(listBox), c.listBoxItems) << c.list;
        EXPECT_EQ(listBox.GetCurSel(), LB_ERR) << c.list;
    }
}

TEST_F(ComboHelpersTest, InitComBoxListsTheEnumerationInItsOrder)
{
    // The doubled quote is the SQL escape for one quote, so the stored name is the very text
    // passed to initComBox below, and the helper has to get that quote through its own query.
    Run("INSERT INTO ENUMERATEMAIN (ID, PID, NAME) VALUES ('e1', '0', '户主''s 类型'), ('e2', '0', '别的')");
    // SEQUENCE 1, 2, 3 puts v2 before v3 before v1, and the comma inside v3's name splits it into
    // two items, so three rows give four entries. v4 has the lowest SEQUENCE but hangs under e2,
    // so it would come first if the parent were ignored.
    Run("INSERT INTO ENUMERATEVALUE (ID, PID, NAME, REMARK, SEQUENCE) VALUES "
        "('v1', 'e1', '租户', '', 3), ('v2', 'e1', '业主', '', 1), ('v3', 'e1', '单位,个人', '', 2), "
        "('v4', 'e2', '无关', '', 0)");
    CComboBox combo;
    Make(combo, 3114, CBS_DROPDOWNLIST);
    combo.AddString("stale");
    CViewKitHelper::initComBox(&combo, "户主's 类型");
    EXPECT_EQ(Items(combo), (std::vector<CString>{"业主", "单位", "个人", "租户"}));
    EXPECT_EQ(CViewKitHelper::GetComBoxItemText(&combo), CString("业主"));

    // A name without an enumeration still clears the four items from the call before, and the text
    // of the box is then empty.
    CViewKitHelper::initComBox(&combo, "没有");
    EXPECT_TRUE(Items(combo).empty());
    EXPECT_EQ(CViewKitHelper::GetComBoxItemText(&combo), CString());
}

TEST_F(ComboHelpersTest, DeleteCmbAllItemsEmptiesTheBox)
{
    CComboBox combo;
    Make(combo, 3114, CBS_DROPDOWNLIST);
    CViewKitHelper::FillComboBox(&combo, "a,b,c", ",");
    CViewKitHelper::DeleteCmbAllItems(&combo);
    EXPECT_EQ(combo.GetCount(), 0);
}

// The button sits between the two edits, so a helper that walks the children of the host has to
// get past a control that isn't an edit to reach the second one.
class EditHelpersTest : public ControlHost {
protected:
    void SetUp() override
    {
        ControlHost::SetUp();
        Make(name, 1001);
        ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 20}, &host, 1002));
        Make(remark, 1003);
    }

    CEdit name;
    CButton label;
    CEdit remark;
};

TEST_F(EditHelpersTest, SetWindowLimitLimitsEveryEditTo40)
{
    EXPECT_EQ(CViewKitHelper::SetWindowLimit(&host), TRUE);
    EXPECT_EQ(name.GetLimitText(), 40u);
    EXPECT_EQ(remark.GetLimitText(), 40u);
}

TEST_F(EditHelpersTest, IsLegitStopsAtTheFirstEditHoldingAQuote)
{
    // The first edit is clean and the button's quote must not count, so the check has to stop at
    // remark. Its text holds two quotes but brings up one message only.
    name.SetWindowText("张三");
    remark.SetWindowText("O'Brien's");
    label.SetWindowText("it's a button");
    EXPECT_EQ(CViewKitHelper::IsLegit(&host), FALSE);
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
    EXPECT_EQ(seam.messageBoxes[0].Buttons(), static_cast<UINT>(MB_OK));
    EXPECT_EQ(host.widget()->focusWidget(), remark.widget());  // the window's focus child
    int start = -1;
    int end = -1;
    // The whole text is selected for retyping: "O'Brien's" has 9 characters, hence 0 to 9.
    remark.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 9);

    remark.SetWindowText("OBrien");
    EXPECT_EQ(CViewKitHelper::IsLegit(&host), TRUE);
    // The count is still 1 from the failed check, so the passing check showed no box.
    EXPECT_EQ(seam.messageBoxes.size(), 1u);
}

using WindowWithoutEditsTest = ControlHost;

TEST_F(WindowWithoutEditsTest, IsLegitPassesIt)
{
    CButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 20}, &host, 1));
    // The quote stands in a button, the only child here, so there is no edit to object to.
    button.SetWindowText("'");
    EXPECT_EQ(CViewKitHelper::IsLegit(&host), TRUE);
    EXPECT_TRUE(seam.messageBoxes.empty());
}

class TreeHelpersTest : public ControlHost {
protected:
    void SetUp() override
    {
        ControlHost::SetUp();
        Make(tree, 19075, TVS_CHECKBOXES);
    }

    // Texts of the item's subtree, depth first, children indented by ".".
    std::vector<CString> Outline(HTREEITEM item, const CString& indent = CString())
    {
        // The item passed in is not listed itself. Each level of recursion adds one "." to the
        // indent, so a grandchild of the item appears as ".text".
        std::vector<CString> lines;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child)) {
            lines.push_back(indent + tree.GetItemText(child));
            for (const CString& line : Outline(child, indent + "."))
                lines.push_back(line);
        }
        return lines;
    }

    CTreeCtrl tree;
};

TEST_F(TreeHelpersTest, FillTreeAddsRowsWithTheirRecordsAndRecursesByKey)
{
    // Keys 1 and 2 hang under "0", 11 under 1 and 111 under 11, which gives three levels. Row 3
    // has a parent key with a quote in it and can't be reached from "0".
    Run("INSERT INTO ENUMERATEMAIN (ID, PID, NAME) VALUES "
        "('1', '0', '东区'), ('2', '0', '西区'), ('11', '1', '一栋'), ('111', '11', '一单元'), ('3', 'x''y', '别处')");
    // The caller owns this table description, unlike the node records, which the static list
    // m_lstNodeInfo keeps.
    std::unique_ptr<tagTreeTableInfo> table(
        CViewKitHelper::CreateTreeTableInfo("ENUMERATEMAIN", "ID", "NAME", "PID", ""));
    HTREEITEM root = CViewKitHelper::AddTreeItemNode(&tree, TVI_ROOT, "所有", 0);

    CViewKitHelper::FillTree(root, &tree, table.get(), "0", TRUE, TRUE);
    EXPECT_EQ(Outline(root), (std::vector<CString>{"东区", ".一栋", "..一单元", "西区"}));
    HTREEITEM east = tree.GetChildItem(root);
    // The item data is the address of the record stored as an integer, so it is cast back. The
    // record belongs to m_lstNodeInfo and must not be deleted here.
    const auto* node = reinterpret_cast<tagTreeNodeInfo*>(tree.GetItemData(tree.GetChildItem(east)));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->strKey, CString("11"));
    EXPECT_EQ(node->strParentKey, CString("1"));
    EXPECT_EQ(node->strTable, CString("ENUMERATEMAIN"));
    EXPECT_EQ(node->strDisplay, CString("一栋"));
    EXPECT_NE(CViewKitHelper::m_lstNodeInfo.Find(const_cast<tagTreeNodeInfo*>(node)), nullptr);

    HTREEITEM quoted = CViewKitHelper::AddTreeItemNode(&tree, TVI_ROOT, "引号", 0);
    CViewKitHelper::FillTree(quoted, &tree, table.get(), "x'y", FALSE, TRUE);
    EXPECT_EQ(Outline(quoted), (std::vector<CString>{"别处"}));

    HTREEITEM all = CViewKitHelper::AddTreeItemNode(&tree, TVI_ROOT, "全部", 0);
    CViewKitHelper::FillTree(all, &tree, table.get(), "", FALSE, FALSE);
    // All five inserted rows arrive, including row 3, which the fill from "0" left out.
    EXPECT_EQ(Outline(all).size(), 5u);
    {
        // The records go with this helper's destructor, after which node and the item data in the
        // tree point at freed memory. Keep this block behind the last use of either.
        CViewKitHelper helper;
    }  // frees the node records
}

TEST_F(TreeHelpersTest, SetAllCheckReachesEveryDescendantButNotTheItem)
{
    HTREEITEM root = CViewKitHelper::AddTreeItemNode(&tree, TVI_ROOT, "root", 0);
    HTREEITEM a = CViewKitHelper::AddTreeItemNode(&tree, root, "a", 0);
    HTREEITEM a1 = CViewKitHelper::AddTreeItemNode(&tree, a, "a1", 0);
    HTREEITEM b = CViewKitHelper::AddTreeItemNode(&tree, root, "b", 0);

    CViewKitHelper::SetAllCheck(&tree, root, TRUE);
    EXPECT_FALSE(tree.GetCheck(root));
    EXPECT_TRUE(tree.GetCheck(a));
    EXPECT_TRUE(tree.GetCheck(a1));
    EXPECT_TRUE(tree.GetCheck(b));

    // a1 has no children, so clearing below it changes nothing and its own check stays.
    CViewKitHelper::SetAllCheck(&tree, a1, FALSE);
    EXPECT_TRUE(tree.GetCheck(a1));
    // A null item only has to be survived; no result is checked.
    CViewKitHelper::SetAllCheck(&tree, nullptr, FALSE);
}

}  // namespace combo_tree_edit_helpers_test
