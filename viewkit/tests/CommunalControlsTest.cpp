/*
 * Checks which listener callbacks CCommunalList and CCommunalTree make for simulated clicks,
 * selections and label edits. RecordingListener turns each callback into a line of text, and the
 * tests compare those lines or the last of them. Notices pass through the host window as parent,
 * and the seam supplies the cursor position. The recorded calls are cleared between steps so that
 * each comparison sees one action.
 */
#include "viewkit/CCommunalList.h"
#include "viewkit/CCommunalTree.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace communal_controls_test {

// Clicks and edits go into one vector, so their order across kinds can be compared. Set tree
// before a tree callback can arrive, because Note reads the item's text through it; the row
// callbacks don't need it.
class RecordingListener : public ICommunalListener {
public:
    void TreeNodeDblclk(HTREEITEM item) override { Note("dblclk", item); }
    void RClickListItem(int row) override { calls.push_back("rclick " + std::to_string(row)); }
    void EndLableEdit(HTREEITEM item) override { Note("edited", item); }
    void ListItemClick(int row) override { calls.push_back("click " + std::to_string(row)); }
    void TreeNodeRClick(HTREEITEM item) override { Note("rclick", item); }
    void TreeNodeClick(HTREEITEM item) override { Note("click", item); }

    CTreeCtrl* tree = nullptr;
    std::vector<std::string> calls;

private:
    void Note(const std::string& what, HTREEITEM item)
    {
        calls.push_back(what + " " + tree->GetItemText(item).toStdString());
    }
};

class CommunalControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Create(CString("host"), WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, nullptr, 0));
        seam.cursor = CPoint(5000, 5000);  // nowhere near the controls
    }

    // Members are destroyed in reverse order, so the host window goes while the seam still exists.
    // The controls are locals of the tests and go before both.
    UiSeam seam;
    CWnd host;
    RecordingListener listener;
};

TEST_F(CommunalControlsTest, ListReportsClicksWithTheSelectionMark)
{
    CCommunalList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 300, 200}, &host, 4154));
    list.InsertColumn(0, "名称", LVCFMT_LEFT, 100);
    for (const char* name : {"a", "b", "c"})
        list.InsertItem(list.GetItemCount(), name);

    list.ClickItem(0);  // no listener yet: nothing is called
    list.AddListener(&listener);
    list.ClickItem(2);
    // One notice per item change (row 0 lost, row 2 gained), then the click's own.
    ASSERT_EQ(listener.calls.size(), 3u);
    EXPECT_EQ(listener.calls.back(), "click 2");

    listener.calls.clear();
    // Row 2 is already selected, so no item changes and only the notice of the click itself is
    // left.
    list.ClickItem(2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click 2"}));

    listener.calls.clear();
    // A right click on no row, with the cursor far away, reports nothing.
    list.RightClickItem(-1);
    EXPECT_TRUE(listener.calls.empty());

    auto* table = qobject_cast<QTableView*>(list.widget());
    const QRect cell = table->visualRect(table->model()->index(1, 0));
    // The cursor is moved over row 1 before the right click. The centre of the cell is in viewport
    // coordinates and has to be mapped to the screen.
    seam.cursor = CPoint(table->viewport()->mapToGlobal(cell.center()));
    list.RightClickItem(1);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // reported.
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.back(), "rclick 1");
    EXPECT_EQ(list.GetSelectionMark(), 1);
}

TEST_F(CommunalControlsTest, TreeReportsClicksSelectionAndDoubleClicks)
{
    CCommunalTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &host, 19075));
    listener.tree = &tree;
    HTREEITEM root = tree.InsertItem("根");
    HTREEITEM leaf = tree.InsertItem("叶", root);
    tree.Expand(root, TVE_EXPAND);
    // The listener is added after the tree is built and expanded, so nothing from that stage is
    // recorded.
    tree.AddListener(&listener);

    tree.ClickItem(leaf);
    // The leaf was not selected before, so one call comes from the selection change and one from
    // the click. The second click below changes no selection and gives a single call.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click 叶", "click 叶"}));

    listener.calls.clear();
    tree.ClickItem(leaf);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click 叶"}));

    listener.calls.clear();
    tree.RightClickItem(root);
    // The right click first moves the selection from the leaf to the root, which reports "click",
    // and then reports itself.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"click 根", "rclick 根"}));

    listener.calls.clear();
    seam.cursor = CPoint(5000, 5000);
    tree.RightClickItem(nullptr);
    EXPECT_TRUE(listener.calls.empty());

    tree.DoubleClickItem(root);
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.back(), "dblclk 根");

    // The end of a label edit names the selected item and refuses the new label.
    tree.SelectItem(leaf);
    listener.calls.clear();
    // The notice is built by hand and sent to the parent, with the tree's handle and id as its
    // source. The negative code needs the cast because the field is unsigned, and the 0 returned
    // refuses the label.
    NMHDR endEdit{tree.GetSafeHwnd(), 19075, static_cast<UINT>(-460)};
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, 19075, reinterpret_cast<LPARAM>(&endEdit)), 0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"edited 叶"}));
}

}  // namespace communal_controls_test
