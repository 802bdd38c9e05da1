/*
 * Tests two list controls through the input a user would give: mouse messages for dragging
 * selected rows, and header clicks for sorting. Both lists sit on one form, which RunLists opens
 * modally around a callback. The results are read back from the controls a column at a time, and
 * for dragging also from each row's data and check box.
 */
#include "DialogFixture.h"

#include "estatecore/core/CDragDropListCtrl.h"
#include "estatecore/core/CHeaderSortListCtrl.h"
#include "platform/afx/win/Resources.h"

namespace {

// Binding in DoDataExchange ties the members to the template's lists, so messages sent to them
// reach the classes under test.
class CListsDlg : public CDialog {
public:
    CListsDlg() : CDialog(9101) {}
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 4001, m_dragList);
        DDX_Control(dx, 4002, m_sortList);
    }
    CDragDropListCtrl m_dragList;
    CHeaderSortListCtrl m_sortList;
};

class ListControlsTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        AfxSetResourceFolder(ESTATE_SOURCE_DIR "/estatecore/core/tests/resources");
    }
    void TearDown() override
    {
        AfxSetResourceFolder("");
        DialogFixture::TearDown();
    }

    // Queues the callback as the modal answer first, then opens the form; the lists exist only
    // while the callback runs.
    void RunLists(std::function<void(CListsDlg&)> drive)
    {
        CListsDlg dialog;
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }

    static CPoint CenterOf(CListCtrl& list, int row)
    {
        CRect rect;
        list.GetSubItemRect(row, 0, 0, rect);
        return rect.CenterPoint();
    }

    // Sends press, move and release in the order a real drag has, with client coordinates packed
    // into the message parameter. The press falls on the middle of a row, which is how the control
    // learns where the drag began.
    static void Drag(CListCtrl& list, int from, CPoint to)
    {
        const CPoint start = CenterOf(list, from);
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }

    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
};

TEST_F(ListControlsTest, DraggedRowsLandAfterTheRowUnderTheMouse)
{
    struct Case {
        int target;  // -1: a drop below every row
        std::vector<CString> order;
    };
    // Rows 1 and 3 are selected each time and move together, keeping their order. With target 4
    // they leave 0, 2, 4 and land behind it, giving 0, 2, 4, 1, 3. The order of the cases matters:
    // the last one relies on the target 0 left by the case before it.
    const Case cases[] = {
        {-1, {"1", "3", "0", "2", "4"}},  // no row was ever under the mouse: to the top
        {4, {"0", "2", "4", "1", "3"}},
        {0, {"0", "1", "3", "2", "4"}},
        {-1, {"0", "1", "3", "2", "4"}},  // no row this time: the last drag's target counts
    };
    RunLists([&](CListsDlg& dialog) {
        CDragDropListCtrl& list = dialog.m_dragList;
        list.SetExtendedStyle(LVS_EX_CHECKBOXES);
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 60);
        for (const Case& c : cases) {
            // The rows are built anew for each case, but the control stays the same and so keeps
            // its last target.
            list.DeleteAllItems();
            for (int row = 0; row < 5; ++row) {
                list.InsertItem(row, CString(std::to_string(row)));
                list.SetItemText(row, 1, CString("行" + std::to_string(row)));
                list.SetItemData(row, static_cast<DWORD_PTR>(100 + row));
            }
            list.SetCheck(3, TRUE);
            list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
            // 200 units under the middle of the last row, meant to lie past every row.
            const CPoint below(CenterOf(list, 4).x, CenterOf(list, 4).y + 200);
            Drag(list, 1, c.target < 0 ? below : CenterOf(list, c.target));
            EXPECT_FALSE(list.IsDragging());
            EXPECT_EQ(Column(list, 0), c.order) << c.target;
            for (int row = 0; row < 5; ++row) {
                // Column 0 holds the row's number from before the drag, so the second text, the
                // data and the check box can be matched to it. This shows that a move carries the
                // whole row, not just its first text.
                const int was = std::stoi(list.GetItemText(row, 0).toStdString());
                EXPECT_EQ(list.GetItemText(row, 1), CString("行" + std::to_string(was)));
                EXPECT_EQ(list.GetItemData(row), static_cast<DWORD_PTR>(100 + was));
                EXPECT_EQ(list.GetCheck(row), was == 3);
            }
        }
    });
}

TEST_F(ListControlsTest, HeaderClickSortsAndTurnsTheOrderRound)
{
    RunLists([&](CListsDlg& dialog) {
        CHeaderSortListCtrl& list = dialog.m_sortList;
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 60);
        const char* rows[][2] = {{"2", "b"}, {"10", "a"}, {"1", "c"}};
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, rows[row][0]);
            list.SetItemText(row, 1, rows[row][1]);
            list.SetItemData(row, static_cast<DWORD_PTR>(row + 1));
        }
        list.ClickColumnHeader(0);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"1", "10", "2"}));  // texts, not numbers
        list.ClickColumnHeader(0);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"2", "10", "1"}));
        // Column 0 was left descending; a click on another column starts ascending again instead
        // of turning that order round.
        list.ClickColumnHeader(1);
        EXPECT_TRUE(list.IsAscending());
        EXPECT_EQ(Column(list, 1), (std::vector<CString>{"a", "b", "c"}));
    });
}

}  // namespace
