// The main window as the installation's XML file builds it, with the estate
// tree and the picture on an account set: what the registers of the menus
// add, change and delete reaches both at once, the picture fills the window
// beside the tree, and the tree keeps room for its nodes' texts.

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CGraphMyView.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/CRoomWnd.h"
#include "estatecore/estate/CTreeMyView.h"
#include "estatecore/parking/CCarBarnWnd.h"
#include "estatecore/parking/CParkWnd.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/RecordingSystemSeam.h"
#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "platform/confstore/AppConfig.h"
#include "shell/CMainFrame.h"
#include "shell/tests/ShellFixture.h"
#include "testsupport/AccountSetFixture.h"
#include "viewkit/MyViewInfo.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <QTreeView>

namespace installation_views_test {

// The same button opens an empty entry on its first click and stores it on the second, so an
// addition clicks ADD_SAVE before and after its typing. A change clicks MODIFY first and ADD_SAVE
// once.
enum : int { ADD_SAVE = 3001, MODIFY = 4022, DEL = 3139 };

// SetUp prepares files, configuration and operator but opens no frame. Tests that need rows of
// their own write them first and then call OpenFrame, so the views are built with those rows.
class InstallationViewsTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        AfxEnsureApplication();
        SetInstallationFolder(ESTATE_HOME);
        CopyResources(m_folder);
        // XmlName gives the file name without its extension, so MyView here and the copy of
        // MyView.xml below belong together. Both files have to be in place before the
        // configuration is opened.
        WriteTextFile(m_folder / "config" / "config.txt", "XmlName = MyView\r\n");
        std::filesystem::copy_file(std::filesystem::path(ESTATE_HOME) / "config" / "MyView.xml",
                                   m_folder / "config" / "MyView.xml");
        ASSERT_TRUE(CAppConfig::GetAppConfig().Open(".\\config\\config.txt"));
        // An operator whose role holds every menu and graph right.
        std::string modules;
        // Each id is followed by a comma, the last one too: the ids 1 and 2 give "1,2,". The same
        // list serves menuID and graphID.
        for (const std::string& id : Rows("select id from popedommodule"))
            modules += id + ",";
        Run("insert into popedom (id, pid, name, menuID, graphID) values ('R', '0', '全部', '" + modules + "', '" +
            modules + "')");
        // The role is named by the id of the row just inserted, 'R', so that row goes in first.
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", "R", nullptr);
    }

    void TearDown() override
    {
        // The frame is closed while the account set still exists. A test may have destroyed it
        // already, and m_frame is then a stale pointer, so m_window is asked first and m_frame is
        // used only if the window lives.
        if (!m_window.isNull() && ::IsWindow(m_window))
            m_frame->DestroyWindow();
        // The popedom manager is reached through a static accessor and outlives the test; a switch
        // left at 1 would carry over into the next one.
        CPopedomMng::GetPopedomMng()->SetEdit(0);
        CPopedomMng::GetPopedomMng()->SetChange(0);
        SetInstallationFolder("");
        NewAccountSet::TearDown();
    }

    // The frame of the shell, shown at that width, with its two views.
    void OpenFrame(int width = 1280)
    {
        // The frame deletes itself with its window, so nothing here deletes it. A second call
        // overwrites m_frame, m_window, tree and graph, which is why the earlier frame must be
        // destroyed before it.
        m_frame = new CMainFrame;
        ASSERT_TRUE(m_frame->LoadFrame());
        m_window = MainWindow();
        m_frame->ShowWindow(SW_SHOW);
        MainWindow()->resize(width, 900);
        // Qt lays out the docks when it handles its events; geometry read before this could still
        // be that of the old size.
        QApplication::processEvents();
        // The views are told apart by their class and not by their position, so the order of the
        // views in the XML file does not matter here.
        for (tagMyViewInfo* view : m_frame->Router().Views()) {
            if (auto* found = dynamic_cast<CTreeMyView*>(view->pViewCtrl))
                tree = found;
            if (auto* found = dynamic_cast<CGraphMyView*>(view->pViewCtrl))
                graph = found;
        }
        ASSERT_TRUE(tree && graph);
    }

    QMainWindow* MainWindow() const { return qobject_cast<QMainWindow*>(m_frame->widget()); }

    // Gives nullptr when no dock has the title; the tests assert the result before they read its
    // geometry.
    QDockWidget* Pane(const QString& title) const
    {
        for (QDockWidget* dock : MainWindow()->findChildren<QDockWidget*>()) {
            if (dock->windowTitle() == title)
                return dock;
        }
        return nullptr;
    }

    // The search takes an id without its table, so the rows the tests insert have ids that differ
    // across the tables, such as E1, B1 and P1. A result of nullptr is how the tests see that a
    // node has gone.
    HTREEITEM Node(const CString& id) const { return tree->FindItem(tree->GetRootItem(), id); }

    // A register of the menus, driven while it is open.
    void Register(UINT command, const std::function<void(CDialog&)>& drive)
    {
        // The answer is queued before the command because the dialog is modal: ClickCommand
        // returns only after drive has run and the dialog has closed. The caller can therefore
        // check tree, picture and database straight after Register.
        m_ui.AnswerModal([drive](CDialog& dialog) {
            drive(dialog);
            return IDOK;
        });
        ASSERT_TRUE(m_frame->ClickCommand(command)) << command;
        ASSERT_FALSE(m_ui.modals.empty());
    }

    // The cast is unchecked, so the id has to be that of a button in this very dialog; the same
    // holds for the edit and list helpers below.
    static void Click(CDialog& dialog, int id) { static_cast<CButton*>(dialog.GetDlgItem(id))->Click(); }
    static void Type(CDialog& dialog, int id, const CString& text)
    {
        static_cast<CEdit*>(dialog.GetDlgItem(id))->TypeText(text);
    }
    static CListCtrl& ListOf(CDialog& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }
    // The row of the list whose column holds the text.
    static int RowOf(CListCtrl& list, int column, const CString& text)
    {
        // The first matching row wins, and -1 means that no row holds the text.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, column) == text)
                return row;
        }
        return -1;
    }

    // The registers choose the ids of the rows they store, so a test finds them afterwards by the
    // text it typed.
    static CString Id(const std::string& sql) { return CString(Value(sql)); }

    UiSeam m_ui;
    CRecordingSystemSeam m_system;
    CMainFrame* m_frame = nullptr;
    // Becomes null when Qt deletes the window, which the plain pointer m_frame cannot show.
    QPointer<QWidget> m_window;
    CTreeMyView* tree = nullptr;
    CGraphMyView* graph = nullptr;
};

TEST_F(InstallationViewsTest, AnEstateAndABuildingAddedInTheRegistersTakeACellFromTheTreeWithoutARestart)
{
    OpenFrame();
    Register(2201, [](CDialog& d) {
        Click(d, ADD_SAVE);
        Type(d, 4001, "A01");
        Type(d, 3006, "东苑");
        Click(d, ADD_SAVE);
    });
    const CString estate = Id("select id from estate where name = '东苑'");
    ASSERT_FALSE(estate.IsEmpty());
    // The frame has stayed open since before the estate existed, so finding the node proves that
    // the register updated the tree in place.
    HTREEITEM estateNode = Node(estate);
    ASSERT_NE(estateNode, nullptr);
    EXPECT_EQ(tree->GetParentItem(estateNode), tree->GetRootItem());
    EXPECT_EQ(tree->GetRecord(estateNode)->type, 1);
    // A picture is asked for by the id of the parent and a number: "0" with 3 holds the estates,
    // an estate with 1 its buildings, a building with 2 its cells. For estates and buildings that
    // number equals the type in the tree record.
    EXPECT_NE(graph->GetGroupCell("0", 3)->GetCell(estate), nullptr);

    // The building register lists the buildings of the estate chosen in the tree.
    tree->ClickItem(estateNode);
    Register(2202, [](CDialog& d) {
        Click(d, ADD_SAVE);
        Type(d, 3016, "1");
        Type(d, 3006, "一号楼");
        Type(d, 4040, "6");
        Type(d, 4041, "1");
        Click(d, ADD_SAVE);
    });
    const CString building = Id("select id from building where name = '一号楼'");
    ASSERT_FALSE(building.IsEmpty());
    HTREEITEM buildingNode = Node(building);
    ASSERT_NE(buildingNode, nullptr);
    EXPECT_EQ(tree->GetParentItem(buildingNode), estateNode);
    EXPECT_EQ(tree->GetRecord(buildingNode)->type, 2);
    EXPECT_NE(graph->GetGroupCell(estate, 1)->GetCell(building), nullptr);

    // A cell under the new building, from the building's node.
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    m_ui.AnswerModal([](CDialog& d) {
        Type(d, 4041, "1");
        Type(d, 3006, "1单元");
        Click(d, 3147);
        return IDOK;
    });
    // RightClickItem opens the menu, and the chosen command opens the dialog, all within the one
    // call. Both answers must therefore be waiting before the click.
    m_ui.AnswerPopupMenu(1145);
    tree->RightClickItem(buildingNode);
    const CString cell = Id("select id from cell where name = '1单元'");
    ASSERT_FALSE(cell.IsEmpty());
    // The action on the node has also switched the picture: the current one now has the building
    // as its parent, so the new cell shows without a further click.
    EXPECT_EQ(graph->GetCurrentPicture()->GetPID(), building);
    EXPECT_NE(graph->GetCurrentPicture()->GetCell(cell), nullptr);
}

class RegisterChangesTest : public InstallationViewsTest {
protected:
    void SetUp() override
    {
        InstallationViewsTest::SetUp();
        // Each pid names the row above it, which gives two branches below the estate: E1, B1, C1,
        // R1 for the rooms and E1, P1, K1, S1 for the car spaces.
        Run("insert into estate (id, pid, number, name, type) values ('E1', '0', 'A01', '东苑', '小区');"
            "insert into building (id, pid, num, number, name, flooramount, cellamount) "
            "values ('B1', 'E1', 'A01-1', '1', '一号楼', '3', '1');"
            "insert into cell (id, pid, num, name, type) values ('C1', 'B1', 'A01-1-1', '1单元', '2');"
            "insert into room (id, pid, num, name, color) values ('R1', 'C1', 'A01-1-1-01', '01', '0,255,0');"
            "insert into parks (id, pid, num, name, type) values ('P1', 'E1', 'A01-P', '车库', '停车场');"
            "insert into park (id, pid, num, number, name) values ('K1', 'P1', 'A01-P-1', '1', '一区');"
            "insert into carbarn (id, pid, num, name) values ('S1', 'K1', 'A01-P-1-01', 'A01-P-1-01')");
        // Ties the operator to K1. The id comes from the popedom manager, so the SetUp of the base
        // class must have set the operator by now.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1e', '0', '" +
            CPopedomMng::GetPopedomMng()->GetID().toStdString() + "', 'K1', 'E')");
        OpenFrame();
    }

    // Neither this helper nor Park checks for a missing picture; the tests click B1 before they
    // call Cell and P1 before they call Park.
    CCellWnd* Cell() { return static_cast<CCellWnd*>(graph->GetGroupCell("B1", 2)->GetCell("C1")); }
    CParkWnd* Park() { return static_cast<CParkWnd*>(graph->GetGroupCell("P1", 11)->GetCell("K1")); }
};

TEST_F(RegisterChangesTest, ABuildingRenamedOrRemovedInItsRegisterChangesItsNodeAndItsTile)
{
    // B1 is opened first so that its own picture has been visited before the building is removed.
    // E1 comes last because the register works on the estate then chosen.
    tree->ClickItem(Node("B1"));
    tree->ClickItem(Node("E1"));
    Register(2202, [](CDialog& d) {
        // The row is found by the building's number in column 1, which the renaming leaves alone,
        // so the same search still works for the deletion below.
        ListOf(d, 4027).ClickItem(RowOf(ListOf(d, 4027), 1, "1"));
        Click(d, MODIFY);
        Type(d, 3006, "东楼");
        Click(d, ADD_SAVE);
    });
    EXPECT_EQ(tree->GetItemText(Node("B1")), CString("东楼"));
    EXPECT_EQ(graph->GetGroupCell("E1", 1)->GetCell("B1")->GetName(), CString("东楼"));

    // The deletion asks for confirmation while the register is open, so the answer is queued
    // before the register itself.
    m_ui.AnswerMessageBox(IDYES);
    Register(2202, [](CDialog& d) {
        ListOf(d, 4027).ClickItem(RowOf(ListOf(d, 4027), 1, "1"));
        Click(d, DEL);
    });
    EXPECT_EQ(Value("select count(*) from building"), "0");
    EXPECT_EQ(Node("B1"), nullptr);
    EXPECT_EQ(graph->GetGroupCell("E1", 1)->GetCell("B1"), nullptr);
    // The building's own picture of its cells has to go as well, not just its tile in the estate's
    // picture.
    EXPECT_EQ(graph->GetGroupCell("B1", 2), nullptr);

    m_ui.AnswerMessageBox(IDYES);
    Register(2201, [](CDialog& d) {
        ListOf(d, 4000).ClickItem(RowOf(ListOf(d, 4000), 0, "A01"));
        Click(d, DEL);
    });
    EXPECT_EQ(Node("E1"), nullptr);
    // P1 was never deleted by itself: its node hung below E1 and goes with it.
    EXPECT_EQ(Node("P1"), nullptr);
    EXPECT_EQ(graph->GetGroupCell("0", 3)->GetCell("E1"), nullptr);
    EXPECT_EQ(graph->GetGroupCell("E1", 1), nullptr);
}

TEST_F(RegisterChangesTest, RoomsAndCarSpacesOfTheRegistersComeAndGoInTheirTiles)
{
    tree->ClickItem(Node("B1"));
    tree->ClickItem(Node("P1"));
    // The later checks count from these single entries, so a wrong start ends the test here.
    ASSERT_EQ(Cell()->GetRoomCount(), 1);
    ASSERT_EQ(Park()->GetCarSpaceCount(), 1);

    // The rooms of a cell: building register, its cells, their rooms.
    tree->ClickItem(Node("E1"));
    // Three dialogs open inside one another, each by a double click in the one before, and the
    // answers are used in the order they were queued. Register queues just one answer, so the
    // command is clicked directly below.
    m_ui.AnswerModal([](CDialog& buildings) {
        // Row 0 is enough: E1 has the single building B1, and B1 the single cell C1.
        ListOf(buildings, 4027).ClickItem(0);
        ListOf(buildings, 4027).DoubleClickItem(0);
        return IDOK;
    });
    m_ui.AnswerModal([](CDialog& cells) {
        ListOf(cells, 4060).ClickItem(0);
        ListOf(cells, 4060).DoubleClickItem(0);
        return IDOK;
    });
    m_ui.AnswerModal([](CDialog& rooms) {
        Click(rooms, ADD_SAVE);
        Type(rooms, 3006, "02");
        Click(rooms, ADD_SAVE);
        return IDOK;
    });
    ASSERT_TRUE(m_frame->ClickCommand(2202));
    const CString room = Id("select id from room where name = '02'");
    ASSERT_FALSE(room.IsEmpty());
    ASSERT_EQ(Cell()->GetRoomCount(), 2);
    // R1 keeps index 0 and the new room follows it at index 1.
    EXPECT_EQ(Cell()->GetRoom(1)->GetEntityID(), room);

    Register(2802, [](CDialog& d) {
        Click(d, ADD_SAVE);
        Type(d, 4001, "A01-P-1-02");
        Click(d, ADD_SAVE);
    });
    ASSERT_EQ(Park()->GetCarSpaceCount(), 2);
    const CString carSpace = Id("select id from carbarn where num = 'A01-P-1-02'");
    EXPECT_EQ(Park()->GetCarSpace(1)->GetEntityID(), carSpace);

    // This confirmation is answered with IDOK, whereas the building and estate registers take
    // IDYES.
    m_ui.AnswerMessageBox(IDOK);
    Register(2802, [](CDialog& d) {
        ListOf(d, 4057).ClickItem(RowOf(ListOf(d, 4057), 0, "A01-P-1-01"));
        Click(d, DEL);
    });
    ASSERT_EQ(Value("select count(*) from carbarn where id = 'S1'"), "0");
    EXPECT_EQ(Park()->GetCarSpaceCount(), 1);
    // With S1 gone, the added car space moves from index 1 to index 0.
    EXPECT_EQ(Park()->GetCarSpace(0)->GetEntityID(), carSpace);
}

// The root's picture at the widths of office screens: the picture fills the
// window beside the tree, and every tile lies within its reach.
TEST_F(InstallationViewsTest, ThePictureFillsTheWindowBesideTheTreeAndItsTilesAreWithinReach)
{
    Run("insert into estate (id, pid, number, name, type) values ('E1', '0', 'A01', '东苑', '小区');"
        "insert into estate (id, pid, number, name, type) values ('E2', '0', 'B01', '中心商务楼', '商务楼')");
    // Every width gets a new frame, so the layout is tested as it is first made and not after a
    // change of size.
    for (int width : {1280, 1600}) {
        SCOPED_TRACE(width);
        OpenFrame(width);
        QDockWidget* treePane = Pane("管理区域");
        QDockWidget* graphPane = Pane("平面图");
        ASSERT_TRUE(treePane && graphPane);
        const QRect left = treePane->geometry();
        const QRect right = graphPane->geometry();
        // Only the separators lie between the panes, and the picture's pane reaches the window's edge.
        EXPECT_LE(right.left() - left.right(), 20);
        // QRect::right() is left plus width minus 1: a pane that touches the edge of a 1280 wide
        // window ends at 1279, and 1278 still passes.
        EXPECT_GE(right.right(), MainWindow()->width() - 2);
        EXPECT_GE(left.width(), 200);

        auto* area = qobject_cast<QAbstractScrollArea*>(graph->widget());
        ASSERT_NE(area, nullptr);
        // The surface is a child of the viewport. If it were smaller than the viewport, a bare
        // strip would show beside or below the picture.
        const QRect surface = area->viewport()->childrenRect();
        EXPECT_GE(surface.width(), area->viewport()->width());
        EXPECT_GE(surface.height(), area->viewport()->height());
        CGropuCell* root = graph->GetCurrentPicture();
        ASSERT_EQ(root->GetCellCount(), 2);
        // The total size is the extent of the whole picture, so a tile beyond it could not be
        // scrolled into view.
        const CSize total = graph->GetTotalSize();
        for (int index = 0; index < root->GetCellCount(); ++index) {
            const CRect tile = root->GetCellAt(index)->GetPlacedRect();
            EXPECT_GE(tile.left, 0) << index;
            EXPECT_GE(tile.top, 0) << index;
            EXPECT_LE(tile.right, total.cx) << index;
            EXPECT_LE(tile.bottom, total.cy) << index;
        }
        // Saving a pixmap does not create folders, so the folder has to exist first.
        QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
        EXPECT_TRUE(MainWindow()->grab().save(QString(ESTATE_TEST_BIN "/screenshots/main-frame-%1.png").arg(width)));
        // Ends this frame before the next turn replaces m_frame; after the last turn, TearDown
        // finds the window gone and leaves it alone.
        m_frame->DestroyWindow();
    }
}

// Full screen left for a narrow window and taken again: the tree keeps room
// for the text of every node, the deepest and longest too, the picture taking
// what the window gains or loses.
TEST_F(InstallationViewsTest, TheTreeKeepsItsNodeTextsWholeThroughANarrowWindow)
{
    // The building is both the deepest node and the one with the longest name, so it sets the
    // width the tree needs.
    Run("insert into estate (id, pid, number, name, type) values ('E1', '0', 'A01', '阳光花园东苑小区', '小区');"
        "insert into building (id, pid, num, number, name, type) values "
        "('B1', 'E1', 'A01-1', '1', '阳光花园东苑一号高层住宅楼', '住宅')");
    OpenFrame(1280);
    QDockWidget* graphPane = Pane("平面图");
    auto* view = qobject_cast<QTreeView*>(tree->widget());
    ASSERT_TRUE(graphPane && view);
    // A collapsed estate would hide the building's text, and the check would then miss the longest
    // one.
    view->expandAll();
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    // One frame goes through both widths, 640 first and then back to 1280, so the second turn
    // tests the recovery from the narrow layout.
    for (int width : {640, 1280}) {
        SCOPED_TRACE(width);
        MainWindow()->resize(width, 900);
        QApplication::processEvents();
        ExpectWholeColumnTexts(*view, QString("the tree at %1").arg(width));
        EXPECT_GE(graphPane->geometry().right(), MainWindow()->width() - 2);
        EXPECT_TRUE(MainWindow()->grab().save(
            QString(ESTATE_TEST_BIN "/screenshots/main-frame-narrowed-then-%1.png").arg(width)));
    }
}

}  // namespace installation_views_test
