/*
 * Drives the helpers that work on a dialog's controls: edit checks, the area tree with its check
 * boxes, and combos filled by a query. Each test passes a callback to RunForm, which runs it
 * inside a modal form, so the controls are real while they are examined. The fixture supplies a
 * small set of estates, buildings and cells, plus the owner of the texts that tree and combo items
 * point to. Message boxes raised on the way are collected by the seam and compared afterwards.
 */
#include "DialogFixture.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/TreeCtrl.h"

namespace dialog_functions_window_test {

// A form with two edits bound to members around an unbound one.
class CFormDlg : public CDialog {
public:
    CFormDlg() : CDialog(9101) {}
    void DoDataExchange(CDataExchange* dx) override
    {
        // The edit 1005 is deliberately not bound here; the tests use it to show that the edit
        // helpers pass over such controls.
        DDX_Control(dx, 1001, m_first);
        DDX_Control(dx, 1004, m_second);
        DDX_Control(dx, 1002, m_combo);
        DDX_Control(dx, 1020, m_tree);
    }
    CEdit m_first;
    CEdit m_second;
    CComboBox m_combo;
    CTreeCtrl m_tree;
};

class DialogFunctionsWindowTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        AfxSetResourceFolder(ESTATE_SOURCE_DIR "/estatecore/core/tests/resources");
        // The rows form one branch, E1 to B1 to C1 and C2, linked by pid, while E2 stays without
        // buildings. Only C2 has a cellpopedom row, which is what sets the two cells apart in the
        // tree tests.
        Run("insert into estate (id, pid, name) values ('E1', '0', '东区');"
            "insert into estate (id, pid, name) values ('E2', '0', '西区');"
            "insert into building (id, pid, num, name) values ('B1', 'E1', 'A01', '一号楼');"
            "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
            "insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-2', '二单元');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('1', '0', '12', 'C2', 'l')");
        CPopedomMng::GetPopedomMng()->SetName("admin");
    }

    void TearDown() override
    {
        m_itemData.Free();
        AfxSetResourceFolder("");
        DialogFixture::TearDown();
    }

    // The answer must be set before DoModal, which then calls it in place of a user. The form
    // lives only for this call, so drive must not keep pointers to its controls.
    void RunForm(std::function<void(CFormDlg&)> drive)
    {
        CFormDlg dialog;
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }

    // The tree's texts, one level deeper per indent.
    static void Outline(CTreeCtrl& tree, HTREEITEM item, const std::string& indent, std::vector<std::string>& lines)
    {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            // Item data is a pointer to a CString, so each line shows the text and the id behind
            // it, such as " 东区=E1".
            lines.push_back(indent + tree.GetItemText(item).toStdString() + "=" +
                            reinterpret_cast<CString*>(tree.GetItemData(item))->toStdString());
            Outline(tree, tree.GetChildItem(item), indent + " ", lines);
        }
    }

    // Owns the strings that item data points to, so it must not be freed while a form still reads
    // its items.
    CItemTexts m_itemData;
};

TEST_F(DialogFunctionsWindowTest, EditGuardsLookAtBoundEditsOnly)
{
    RunForm([&](CFormDlg& dialog) {
        EXPECT_TRUE(SetEditLimit(&dialog));
        // The bound edit is cut to 40 characters, while the unbound 1005 keeps the control's
        // default of 32767.
        EXPECT_EQ(dialog.m_first.GetLimitText(), 40u);
        EXPECT_EQ(static_cast<CEdit*>(dialog.GetDlgItem(1005))->GetLimitText(), 32767u);

        dialog.SetDlgItemText(1005, "unbound's");  // not looked at
        EXPECT_TRUE(IsEditLegit(&dialog));
        dialog.m_second.SetWindowText("it's");
        EXPECT_FALSE(IsEditLegit(&dialog));
        // The refused text is left fully selected, from 0 to 4 for "it's", so that typing replaces
        // it.
        int start = -1, end = -1;
        dialog.m_second.GetSel(start, end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));

        struct Case {
            const char* text;
            BOOL passes;
            const char* after;
        };
        // An empty edit passes and is filled with "0"; a refused text stays as it was typed.
        for (const Case c : {Case{"", TRUE, "0"}, Case{"12.5", TRUE, "12.5"}, Case{"12a", FALSE, "12a"}}) {
            dialog.m_first.SetWindowText(c.text);
            EXPECT_EQ(CheckNumberEdit(&dialog.m_first), c.passes) << c.text;
            EXPECT_EQ(TextOf(dialog, 1001), CString(c.after));
        }
        // Disabling also clears the text, which was still "12a" from the last case.
        EnableEditCheck(&dialog.m_first, FALSE);
        EXPECT_FALSE(dialog.m_first.IsWindowEnabled());
        EXPECT_EQ(TextOf(dialog, 1001), CString(""));
    });
    // One box comes from the quote and one from "12a", so the inputs that passed raised none.
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", "请输入正确的数值!"}));
}

TEST_F(DialogFunctionsWindowTest, AreaTreeShowsTheCellsTheOperatorMayView)
{
    struct Case {
        int depth;
        std::vector<std::string> outline;
    };
    // Depth counts the levels below the root: estates, buildings, cells. At depth 3 C1 is missing,
    // as it has no cellpopedom row.
    const Case cases[] = {
        {1, {"所有管理区域=%", " 东区=E1", " 西区=E2"}},
        {2, {"所有管理区域=%", " 东区=E1", "  一号楼=B1", " 西区=E2"}},
        {3, {"所有管理区域=%", " 东区=E1", "  一号楼=B1", "   二单元=C2", " 西区=E2"}},
    };
    for (const Case& c : cases) {
        RunForm([&](CFormDlg& dialog) {
            FillEstateTree(&dialog.m_tree, m_itemData, 0, TRUE, c.depth);
            std::vector<std::string> lines;
            Outline(dialog.m_tree, dialog.m_tree.GetRootItem(), "", lines);
            EXPECT_EQ(lines, c.outline) << c.depth;
        });
    }
}

TEST_F(DialogFunctionsWindowTest, CheckedItemsMakeInLists)
{
    RunForm([&](CFormDlg& dialog) {
        CTreeCtrl& tree = dialog.m_tree;
        FillEstateTree(&tree, m_itemData, 0, TRUE, 3);
        // The lists begin with an empty literal, so with nothing checked they can still stand
        // inside an SQL in (...).
        EXPECT_EQ(GetCheckedRootNames(&tree), CString("''"));
        EXPECT_EQ(GetCheckedCellIDs(&tree), CString("''"));

        HTREEITEM root = tree.GetRootItem();
        HTREEITEM east = tree.GetChildItem(root);
        OnTreeCheckClick(&tree, east, TRUE);  // a click: everything below takes the new state
        EXPECT_EQ(tree.GetSelectedItem(), east);
        // The estate and the building are checked as well, but only ids of the cell level are
        // collected.
        EXPECT_EQ(GetCheckedCellIDs(&tree), CString("'','C2'"));
        // SetCheck changes the root alone, and the names list takes the item's text, not the "%"
        // kept as its data.
        tree.SetCheck(root, TRUE);
        EXPECT_EQ(GetCheckedRootNames(&tree), CString("'','所有管理区域'"));
    });
}

// A click on a filter tree turns the item under the mouse round with
// everything below it; the next click there turns it back.
TEST_F(DialogFunctionsWindowTest, AClickChecksTheItemUnderTheMouse)
{
    RunForm([&](CFormDlg& dialog) {
        CTreeCtrl& tree = dialog.m_tree;
        FillEstateTree(&tree, m_itemData, 0, TRUE, 3);
        HTREEITEM east = tree.GetChildItem(tree.GetRootItem());
        tree.ClickItem(east);
        EXPECT_EQ(ItemUnderCursor(&tree), east);
        CheckItemUnderCursor(&tree);
        EXPECT_EQ(GetCheckedCellIDs(&tree), CString("'','C2'"));
        tree.SetCheck(east, TRUE);  // the tree's own toggle of the clicked box, which follows the click
        // East is checked now, so this call clears it together with its cell.
        CheckItemUnderCursor(&tree);
        EXPECT_EQ(GetCheckedCellIDs(&tree), CString("''"));
    });
}

TEST_F(DialogFunctionsWindowTest, ComboWithAllSelectsItsAllItem)
{
    RunForm([&](CFormDlg& dialog) {
        FillComboWithAll("select name, id from estate", &dialog.m_combo, m_itemData, TRUE);
        // Two estates and the added 全部 item, whose data "%" matches any value in a LIKE.
        EXPECT_EQ(dialog.m_combo.GetCount(), 3);
        CString chosen;
        dialog.m_combo.GetLBText(dialog.m_combo.GetCurSel(), chosen);
        EXPECT_EQ(chosen, CString("全部"));
        EXPECT_EQ(*static_cast<CString*>(dialog.m_combo.GetItemDataPtr(dialog.m_combo.GetCurSel())), CString("%"));

        // Refilling replaces the earlier items: without the extra item two estates remain and the
        // first is selected.
        FillComboWithAll("select name, id from estate order by name desc", &dialog.m_combo, m_itemData, FALSE);
        EXPECT_EQ(dialog.m_combo.GetCount(), 2);
        EXPECT_EQ(dialog.m_combo.GetCurSel(), 0);
        // An empty query still empties the combo.
        FillComboWithAll("", &dialog.m_combo, m_itemData, FALSE);
        EXPECT_EQ(dialog.m_combo.GetCount(), 0);
    });
}

}  // namespace dialog_functions_window_test
