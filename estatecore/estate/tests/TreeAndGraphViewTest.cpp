// The tree view and the graph view together, as the main window docks them.

#include "StructureFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CGraphMyView.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/CRoomWnd.h"
#include "estatecore/estate/CTreeMyView.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "testsupport/OtherDesk.h"
#include "viewkit/IMyDialog.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>

#include <map>

namespace tree_and_graph_view_test {

// Ends in a full stop, while the graph view's own refusal, checked further down, ends in an
// exclamation mark; the two texts are not interchangeable.
const CString kRefused = "对不起，您的权限不足，不能执行此操作。";

// Hosts both views side by side and links them as listeners of each other. A test seeds, opens,
// and may reset tree and top and call Open again: the rows stay while the windows go, which stands
// for a restart of the program.
class TreeAndGraphViewTest : public StructureFixture {
protected:
    // The account set a newcomer builds: an estate of each kind, buildings,
    // a park group, cells and rooms.
    void Seed()
    {
        AddEstate("E1", "东苑小区", "小区", "A");
        AddEstate("E2", "中心商务楼", "商务楼", "B");
        AddEstate("E3", "步行街", "商铺", "C");
        AddEstate("E4", "老区", "", "D");
        // The rows go in as B2, P1, B1, an order the tree must not show; the row numbers set below
        // put B1 ahead of B2.
        AddBuilding("B2", "E1", "A-2", "2号楼", 4);
        AddParkGroup("P1", "E1", "地下车库");
        AddBuilding("B1", "E1", "A-1", "1号楼", 4);
        Run("update building set rownumber = 5 where id = 'B1'");
        Run("update building set rownumber = 7 where id = 'B2'");
        AddBuilding("F1", "E2", "B-1", "主楼", 1);
        AddCell("C1", "B1", "A-1-1", "1单元", "2");
        AddCell("C2", "B1", "A-1-2", "2单元", "3");
        AddRooms("C1", "A-1-1", 8);
        AddRooms("C2", "A-1-2", 10);
        // Room C1r3 has the number A-1-1-03, so the owner and the warning written next belong to
        // the same room as this colour.
        Run("update room set color = '255,200,0', ownerid = 'O1' where id = 'C1r3'");
        Run("insert into ownerinfo (id, name, isroomname) values ('O1', '王明', '否')");
        Run("insert into warninfo (id, roomid, type, name) values ('w', 'A-1-1-03', '物业费', '物业管理费')");
    }

    void Open()
    {
        // The 1000 pixels are split at x = 240: the tree takes 240 and the graph the remaining
        // 760, the same widths that are passed to Resize at the end.
        top = std::make_unique<CWnd>();
        top->Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 600), nullptr, 0);
        top->ShowWindow(SW_SHOW);
        treeHost = std::make_unique<CWnd>();
        treeHost->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 600), top.get(), 0);
        graphHost = std::make_unique<CWnd>();
        graphHost->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(240, 0, 1000, 600), top.get(), 0);
        graph = static_cast<CGraphMyView*>(CreateViewCtrl("CGraphMyView"));
        tree.reset(static_cast<CTreeMyView*>(CreateViewCtrl("CTreeMyView")));
        ASSERT_TRUE(graph && tree);
        ASSERT_TRUE(graph->CreateMyViewCtrl(graphHost.get()));
        ASSERT_TRUE(tree->CreateMyViewCtrl(treeHost.get()));
        // Linked after both views exist. The graph view has already opened the root's picture by
        // then, so that picture's tiles must find the tree although they were made before the
        // link.
        tree->AddListener(0, graph);
        graph->AddListener(0, tree.get());
        graph->Resize(0, 760, 600);
        tree->Resize(0, 240, 600);
    }

    void TearDown() override
    {
        // Both resets accept null, so a test that never called Open or has just closed the views
        // ends cleanly here.
        tree.reset();
        top.reset();  // the graph view goes with its window
        StructureFixture::TearDown();
    }

    // Gives null for an id without a node, which the tests also use to show that a node is gone or
    // was never made.
    HTREEITEM Node(const CString& id) { return tree->FindItem(tree->GetRootItem(), id); }

    // Selects the node as the operator does; the graph view follows.
    void Select(const CString& id)
    {
        // A failed ASSERT here leaves this helper but not the calling test, which goes on with the
        // old selection.
        HTREEITEM node = Node(id);
        ASSERT_NE(node, nullptr) << id.toStdString();
        tree->ClickItem(node);
    }

    void RightClick(const CString& id) { tree->RightClickItem(Node(id)); }

    std::unique_ptr<CWnd> top;
    std::unique_ptr<CWnd> treeHost;
    std::unique_ptr<CWnd> graphHost;
    std::unique_ptr<CTreeMyView> tree;
    // Not owned: the view is deleted with its window, so this pointer is stale once top is reset
    // and until Open assigns it again.
    CGraphMyView* graph = nullptr;
};

TEST_F(TreeAndGraphViewTest, NodesTakeTheirTypesAndBuildingsComeBeforeParkGroups)
{
    Seed();
    Open();
    struct Case {
        const char* id;
        int type;
        const char* name;
        const char* parentName;
    };
    // E4 has an empty type and still counts as type 1, like the residential E1. The same building
    // table gives type 2 under E1 but type 5 for F1, because F1 belongs to the commercial estate
    // E2.
    const Case cases[] = {
        {"0", 3, "所有管理区域", ""},
        {"E1", 1, "东苑小区", "所有管理区域"},
        {"E2", 4, "中心商务楼", "所有管理区域"},
        {"E3", 8, "步行街", "所有管理区域"},
        {"E4", 1, "老区", "所有管理区域"},
        {"B1", 2, "1号楼", "东苑小区"},
        {"B2", 2, "2号楼", "东苑小区"},
        {"P1", 11, "地下车库", "东苑小区"},
        {"F1", 5, "主楼", "中心商务楼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const tagTreeItem* record = tree->GetRecord(Node(c.id));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, c.type);
        EXPECT_EQ(record->name, CString(c.name));
        EXPECT_EQ(record->parentName, CString(c.parentName));
    }
    // Walks the children in display order. The park group was inserted between the two buildings
    // and still has to come last.
    std::vector<CString> underE1;
    for (HTREEITEM child = tree->GetChildItem(Node("E1")); child; child = tree->GetNextSiblingItem(child))
        underE1.push_back(tree->GetItemText(child));
    EXPECT_EQ(underE1, (std::vector<CString>{"1号楼", "2号楼", "地下车库"}));
    // Cells and rooms have no nodes.
    EXPECT_EQ(Node("C1"), nullptr);
}

TEST_F(TreeAndGraphViewTest, SelectingNodesShowsTheirPicturesKeptOnceBuilt)
{
    Seed();
    Open();
    // Nothing has been selected yet: opening the views is enough to show the root's picture with
    // its four estates.
    ASSERT_NE(graph->GetCurrentPicture(), nullptr);
    EXPECT_EQ(graph->GetScrollPosition().x, 0);
    EXPECT_EQ(graph->GetScrollPosition().y, 0);
    EXPECT_EQ(graph->GetCurrentPicture()->GetPID(), CString("0"));
    EXPECT_EQ(graph->GetCurrentPicture()->GetCellCount(), 4);

    Select("E1");
    CGropuCell* estate = graph->GetCurrentPicture();
    EXPECT_EQ(estate->GetPID(), CString("E1"));
    // An estate with buildings shows them and not its park group.
    EXPECT_EQ(estate->GetCellCount(), 2);
    Select("B1");
    CGropuCell* building = graph->GetCurrentPicture();
    EXPECT_EQ(building->GetType(), 2u);
    EXPECT_FALSE(estate->IsWindowVisible());
    // Counted with the pictures of E1 and B1 already built. Going back to E1 must show the same
    // object again, so the pointer is compared and the count must not grow.
    const int pictures = graph->GetPictureCount();
    Select("E1");
    EXPECT_EQ(graph->GetCurrentPicture(), estate);
    EXPECT_TRUE(estate->IsWindowVisible());
    EXPECT_FALSE(building->IsWindowVisible());
    EXPECT_EQ(graph->GetPictureCount(), pictures);

    // A double-click on a tile has the tree select the tile's node, also in
    // the root's picture, opened before the views were linked.
    graph->GetGroupCell("0", 3)->GetCell("E2")->SendMessage(WM_LBUTTONDBLCLK);
    EXPECT_EQ(tree->GetSelectedItem(), Node("E2"));
    EXPECT_EQ(graph->GetCurrentPicture()->GetPID(), CString("E2"));
    // The picture of E1 is hidden at this moment, as E2 is the current one; the message goes
    // straight to the tile and the tree has to follow all the same.
    estate->GetCell("B2")->SendMessage(WM_LBUTTONDBLCLK);
    EXPECT_EQ(tree->GetSelectedItem(), Node("B2"));
    EXPECT_EQ(graph->GetCurrentPicture()->GetPID(), CString("B2"));

    // An id no node has leaves the tree without a selection.
    CString unknown = "nobody";
    // Code 77 takes a pointer to a node id and selects that node. It answers false both for an id
    // it cannot find and for a null pointer.
    EXPECT_FALSE(tree->SendMessageA(77, &unknown));
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_FALSE(tree->SendMessageA(77, nullptr));
}

TEST_F(TreeAndGraphViewTest, NodeMenusOfferTheirItemsAndEnableThemByRightAndEditMode)
{
    Seed();
    Open();
    struct Case {
        const char* id;
        bool right;
        int edit;
        std::vector<CString> texts;
        std::vector<bool> grayed;
    };
    // The cases separate the two conditions: with the right but edit mode 0, or with edit mode 1
    // but no right, the details item alone stays enabled. On the root, the change and delete items
    // are gray even when both conditions hold. The last case repeats the first, so graying left
    // over from an earlier menu would show.
    const Case cases[] = {
        {"0",
         true,
         1,
         {"详细信息", "添加小区", "添加商务楼", "添加商铺", "修改", "删除"},
         {false, false, false, false, true, true}},
        {"0",
         false,
         1,
         {"详细信息", "添加小区", "添加商务楼", "添加商铺", "修改", "删除"},
         {false, true, true, true, true, true}},
        {"E1", true, 0, {"详细信息", "添加楼宇", "修改区域", "删除区域", "停车场"}, {false, true, true, true, true}},
        {"E2",
         true,
         1,
         {"详细信息", "区域分项", "修改区域", "删除区域", "停车场"},
         {false, false, false, false, false}},
        {"B1", true, 1, {"详细信息", "添加单元", "修改分项", "删除分项"}, {false, false, false, false}},
        {"F1", true, 1, {"详细信息", "添加层", "修改分项", "删除分项"}, {false, false, false, false}},
        {"P1", true, 1, {"详细信息", "添加停车场", "修改停车场", "删除停车场"}, {false, false, false, false}},
        {"0",
         true,
         1,
         {"详细信息", "添加小区", "添加商务楼", "添加商铺", "修改", "删除"},
         {false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Right and mode are set before the click, because the menu is judged by their state at
        // that time. Both branches name the list type, as bare braces cannot be operands of a
        // conditional.
        GrantGraph(c.right ? std::initializer_list<const char*>{"编辑图层"} : std::initializer_list<const char*>{});
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        RightClick(c.id);
        EXPECT_EQ(tree->GetSelectedItem(), Node(c.id));
        // Stops the test before back() is called on an empty container, which would be undefined.
        ASSERT_FALSE(seam.popupMenus.empty());
        EXPECT_EQ(seam.popupMenus.back().texts, c.texts);
        EXPECT_EQ(seam.popupMenus.back().grayed, c.grayed);
    }
    // A command that arrives without the right is refused.
    GrantGraph({});
    // Edit mode is still 1 from the last case, so this checks the missing right and not the mode.
    // The command is sent directly, past the grayed menu item.
    seam.messageBoxes.clear();
    EXPECT_FALSE(tree->SendMessage(WM_COMMAND, 1147));
    EXPECT_EQ(Shown(), (std::vector<CString>{kRefused}));
}

TEST_F(TreeAndGraphViewTest, DeletingANodeWithChargeRecordsIsRefusedOtherwiseEverythingBelowGoes)
{
    Seed();
    Open();
    GrantGraph({"编辑图层"});
    // The fee hangs on a room three levels below E1, by way of B1 and C1, so the check has to look
    // through the whole branch and not just at the estate's own row.
    Run("insert into propertyfee (id, roomid) values ('f', 'A-1-1-05')");
    // Visits E1 and B1 so that both pictures exist, then returns to E1, the node the delete
    // command acts on.
    Select("E1");
    Select("B1");
    Select("E1");
    seam.AnswerMessageBox(IDYES);
    tree->SendMessage(WM_COMMAND, 1147);
    // Two boxes: the confirmation, answered with yes, and then the refusal. The refusal must leave
    // the node and the 8 + 10 = 18 rooms in place.
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("此操作将删除所有相关信息，\n确实要删除么？"));
    EXPECT_EQ(seam.messageBoxes[1].text, CString("东苑小区有收费记录，要删除东苑小区，请先删除它的收费记录！！"));
    EXPECT_NE(Node("E1"), nullptr);
    EXPECT_EQ(Value("select count(*) from room"), CString("18"));

    Run("delete from propertyfee");
    // Adds a park and a car space below the park group and a right on a cell, so the deletion is
    // also tried on branches that Seed leaves empty.
    Run("insert into park (id, pid, num, name) values ('K1', 'P1', 'K-1', '一区')");
    Run("insert into carbarn (id, pid, num) values ('S1', 'K1', 'K-1-1')");
    Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('cp', '0', '12', 'C1', 'E')");
    graph->SendMessageA(61458, nullptr);  // layout rows for the pictures opened so far
    seam.AnswerMessageBox(IDYES);
    tree->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Node("E1"), nullptr);
    // One id list serves the seven tables; an id that a table does not use matches nothing there.
    for (const char* table : {"building", "cell", "room", "parks", "park", "carbarn", "cellpopedom"})
        EXPECT_EQ(Value(CString("select count(*) from ") + table +
                        " where id in ('B1', 'B2', 'C1', 'C2', 'C1r1', 'P1', 'K1', 'S1', 'cp')"),
                  CString("0"))
            << table;
    // A layout row can name a deleted item in two ways, as the tile placed or as the picture it is
    // placed in, so both columns are searched.
    EXPECT_EQ(
        Value(
            "select count(*) from graphcell where entityid in ('E1', 'B1', 'B2', 'C1', 'C2', 'C1r1') or pid in ('E1', 'B1', 'C1')"),
        CString("0"));
    // F1 belongs to E2 and shows that the deletion kept to its own estate.
    EXPECT_EQ(Value("select count(*) from building where id = 'F1'"), CString("1"));
    // The estate's tile leaves the root's picture; its pictures and its buildings' go.
    Select("0");
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell("E1"), nullptr);
    EXPECT_EQ(graph->GetCurrentPicture()->GetCellCount(), 3);
    EXPECT_EQ(graph->GetGroupCell("E1", 1), nullptr);
    EXPECT_EQ(graph->GetGroupCell("B1", 2), nullptr);
}

TEST_F(TreeAndGraphViewTest, AChangedNodesTileTakesItsOwnRowAgain)
{
    Seed();
    Open();
    // Builds the picture of E1 before the names change, so that the tile of B1 holds the old name
    // and has to be refreshed; the root's picture exists since Open.
    Select("E1");
    Run("update estate set name = '东苑新村', place = '北区' where id = 'E1'");
    Run("update building set name = '一号楼' where id = 'B1'");
    CString estate = "E1";
    CString building = "B1";
    graph->SendMessageA(1146, &estate);
    graph->SendMessageA(1146, &building);
    Select("0");
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell("E1")->GetName(), CString("东苑新村"));
    // The amount stays 1 although E1 has two buildings: it comes from the estate's stored column,
    // which the fixture fills with 1, and is not counted here.
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell("E1")->GetText(),
              CString("小区名称：东苑新村\n地理位置：北区\n楼栋数：1"));
    Select("E1");
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell("B1")->GetName(), CString("一号楼"));
}

TEST_F(TreeAndGraphViewTest, ARenamedCommercialBuildingRenamesItsNodeWithoutACountChange)
{
    Seed();
    Open();
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    Run("update building set cellamount = '1' where id = 'F1'");
    Select("F1");
    // The answer is queued before the command, since the dialog opens and closes inside
    // SendMessage. The function fills in the fields and saves while the dialog is open.
    seam.AnswerModal([&](CDialog& d) {
        Type(d, 3006, "东塔");
        Type(d, 4005, "10");
        Click(d, 3147);
        return IDOK;
    });
    tree->SendMessage(WM_COMMAND, 1146);
    EXPECT_EQ(Value("select name from building where id = 'F1'"), CString("东塔"));
    // The label and the record are separate copies of the name, and both have to follow the
    // change.
    EXPECT_EQ(tree->GetItemText(Node("F1")), CString("东塔"));
    EXPECT_EQ(tree->GetRecord(Node("F1"))->name, CString("东塔"));
}

TEST_F(TreeAndGraphViewTest, ANewBuildingWithoutCellsGetsABuildingPicture)
{
    Seed();
    Open();
    Select("E1");
    AddBuilding("B9", "E1", "A-9", "9号楼", 3);
    // B9 has no cells that could tell what kind of picture it needs. Pictures are looked up by id
    // and type together, so the test asks for type 2 and also makes sure that no park picture of
    // type 11 was made under the same id.
    CString id = "B9";
    graph->SendMessageA(1145, &id);
    EXPECT_NE(graph->GetCurrentPicture()->GetCell("B9"), nullptr);
    EXPECT_NE(graph->GetGroupCell("B9", 2), nullptr);
    EXPECT_EQ(graph->GetGroupCell("B9", 11), nullptr);
    AddParkGroup("P9", "E1", "地面车位");
    id = "P9";
    graph->SendMessageA(1145, &id);
    EXPECT_NE(graph->GetGroupCell("P9", 11), nullptr);
}

TEST_F(TreeAndGraphViewTest, PositionsSavedWhileScrolledComeBackWhereTheyWere)
{
    Seed();
    Open();
    Select("B1");
    auto* cell = static_cast<CCellWnd*>(graph->GetCurrentPicture()->GetCell("C1"));
    // Placed at 300,700 with size 95 by 205, so the rectangle expected after the restart is 300,
    // 700, 395, 905. If the save measured from the view's corner, a full scroll by 150,400 would
    // store 150,300 instead.
    cell->MoveWindow(300, 700, 95, 205);
    graph->ScrollToPosition(CPoint(150, 400));
    graph->SendMessageA(61458, nullptr);
    EXPECT_EQ(Value("select l || ',' || t from graphcell where entityid = 'C1'"), CString("300,700"));
    tree.reset();
    top.reset();
    Open();
    Select("B1");
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell("C1")->GetStoredRect(), CRect(300, 700, 395, 905));
}

TEST_F(TreeAndGraphViewTest, GraphCommandsCheckTheirRightsAndIgnoreUnknownCodes)
{
    Seed();
    Open();
    // Code 1210 switches the edit mode. Without the right it still answers true and shows no box,
    // but the mode stays 0; with the right, further down, the same code sets it to 1.
    EXPECT_TRUE(graph->SendMessageA(1210, nullptr));
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetEdit(), 0);
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_FALSE(graph->SendMessageA(61459, nullptr));
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您的权限不足，不能执行此操作！"}));
    // The exit code 57665 is among those the graph view does not handle; the tree view takes it,
    // as the end of this test shows.
    for (UINT code : {6u, 7u, 9u, 10u, 57665u})
        EXPECT_FALSE(graph->SendMessageA(code, nullptr)) << code;

    GrantGraph({"编辑图层"});
    EXPECT_TRUE(graph->SendMessageA(1210, nullptr));
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetEdit(), 1);
    // The second exit command asks nothing.
    seam.messageBoxes.clear();
    tree->SendMessageA(57665, nullptr);
    // The number of boxes is compared instead of their texts: the first exit must ask at least
    // once, and the second must add none.
    const size_t asked = seam.messageBoxes.size();
    EXPECT_GE(asked, 1u);
    tree->SendMessageA(57665, nullptr);
    EXPECT_EQ(seam.messageBoxes.size(), asked);
}

TEST_F(TreeAndGraphViewTest, AFailedLayoutSaveChangesNothingAndSaysSo)
{
    Seed();
    Open();
    graph->SendMessageA(61458, nullptr);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("保存成功。"));
    const std::vector<std::string> saved = Rows("select pid, entityid, l, t from graphcell order by pid, entityid");
    // Four rows, one for each estate, because the root's picture is the only one opened before
    // this save.
    ASSERT_EQ(saved.size(), 4u);

    Select("E1");
    Select("B1");
    // The trigger refuses the rows of room tiles, which come into play now that the picture of B1
    // is open. ABORT undoes just the failing statement, so finding the old layout unchanged shows
    // that the save takes back its other statements too.
    Run("CREATE TRIGGER refuse_room_tiles BEFORE INSERT ON GRAPHCELL WHEN new.CELLTYPE = 'RoomWnd' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    CPopedomMng::GetPopedomMng()->SetChange(1);
    graph->SendMessageA(61458, nullptr);
    // The first five characters are compared; what follows them is left open.
    EXPECT_EQ(seam.messageBoxes.back().text.Left(5), CString("保存失败！"));
    EXPECT_EQ(Rows("select pid, entityid, l, t from graphcell order by pid, entityid"), saved);
    // The mark set above has to survive the failed save, so that the layout still counts as
    // unsaved.
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetChangeState(), 1);
}

TEST_F(TreeAndGraphViewTest, ANewcomerBuildsAnEstateFromTheTreeAndSeesItInTheGraph)
{
    // Opened without Seed, so the tree starts with nothing but its root.
    Open();
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    const int save = 3147;

    seam.AnswerModal([&](CDialog& d) {
        Type(d, 4001, "A01");
        Type(d, 3006, "东苑");
        Click(d, save);
        return IDOK;
    });
    // The right click also selects the root, and the command that follows acts on the selected
    // node.
    RightClick("0");
    tree->SendMessage(WM_COMMAND, 22);
    const CString estate = Value("select id from estate where name = '东苑'");
    ASSERT_FALSE(estate.IsEmpty());
    EXPECT_EQ(tree->GetRecord(tree->GetSelectedItem())->type, 1);
    EXPECT_EQ(graph->GetGroupCell("0", 3)->GetCellCount(), 1);

    seam.AnswerModal([&](CDialog& d) {
        Type(d, 3016, "1");
        Type(d, 3006, "一号楼");
        Type(d, 4040, "6");
        Type(d, 4041, "1");
        Click(d, save);
        return IDOK;
    });
    // The same code adds whatever belongs below the selected node. The new estate became the
    // selection, so this adds a building; the building is selected next, so the second use adds a
    // cell. Without that change of selection the later steps would work on the wrong node.
    tree->SendMessage(WM_COMMAND, 1145);
    const CString building = Value("select id from building where name = '一号楼'");
    ASSERT_FALSE(building.IsEmpty());
    EXPECT_EQ(tree->GetSelectedItem(), Node(building));
    EXPECT_EQ(tree->GetRecord(Node(building))->type, 2);
    // The estate's picture shows the new building, and the building's own picture is ready.
    ASSERT_NE(graph->GetGroupCell(estate, 1), nullptr);
    EXPECT_NE(graph->GetGroupCell(estate, 1)->GetCell(building), nullptr);
    EXPECT_EQ(graph->GetCurrentPicture()->GetPID(), building);
    EXPECT_EQ(graph->GetCurrentPicture()->GetType(), 2u);

    seam.AnswerModal([&](CDialog& d) {
        Type(d, 4041, "1");
        Type(d, 3006, "1单元");
        Click(d, save);
        return IDOK;
    });
    tree->SendMessage(WM_COMMAND, 1145);
    const CString cell = Value("select id from cell where name = '1单元'");
    ASSERT_FALSE(cell.IsEmpty());
    ASSERT_NE(graph->GetCurrentPicture()->GetCell(cell), nullptr);
    EXPECT_EQ(Node(cell), nullptr);
    SaveScreenshot(*top, "newcomer-building");

    // The new tiles stand where the next start puts them.
    const CRect estateTile = graph->GetGroupCell("0", 3)->GetCell(estate)->GetPlacedRect();
    const CRect cellTile = graph->GetCurrentPicture()->GetCell(cell)->GetPlacedRect();
    // No save command was sent in this test, so after the restart the places have to agree without
    // one.
    tree.reset();
    top.reset();
    Open();
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell(estate)->GetPlacedRect(), estateTile);
    Select(building);
    EXPECT_EQ(graph->GetCurrentPicture()->GetCell(cell)->GetPlacedRect(), cellTile);
}

TEST_F(TreeAndGraphViewTest, TheMenusBuildingListShowsTheBuildingsOfTheEstateChosenInTheTree)
{
    Seed();
    Open();
    struct Case {
        const char* node;
        std::vector<CString> buildings;
    };
    // Under the root no list opens: the operator is asked to choose an estate.
    const Case cases[] = {{"E1", {"1号楼", "2号楼"}},
                          {"B2", {"1号楼", "2号楼"}},
                          {"P1", {"1号楼", "2号楼"}},
                          {"F1", {"主楼"}},
                          {"E3", {}},
                          {"0", {}}};
    // Selecting a building or a park group still lists the buildings of the estate it belongs to.
    // E3 has none, and its list opens empty, whereas the root opens no dialog.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        Select(c.node);
        seam.messageBoxes.clear();
        seam.modals.clear();
        const bool root = CString(c.node) == "0";
        std::vector<CString> listed;
        // Queued just where a dialog will open; under the root nothing would take the answer.
        if (!root) {
            seam.AnswerModal([&](CDialog& dialog) {
                auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(4027));
                for (int row = 0; row < list.GetItemCount(); ++row)
                    listed.push_back(list.GetItemText(row, 2));
                // Sorted, so the test depends on which buildings are listed and not on their row
                // order.
                std::sort(listed.begin(), listed.end());
                return IDOK;
            });
        }
        // Made by its class name and given no estate, so the dialog has to find the estate through
        // the tree's selection.
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CBuildingDlg"));
        EXPECT_EQ(made->ShowDialog(), root ? FALSE : TRUE);
        EXPECT_EQ(seam.modals.size(), root ? 0U : 1U);
        EXPECT_EQ(listed, c.buildings);
        EXPECT_EQ(Shown(), root ? std::vector<CString>{"请先在管理区域中选择一个小区。"} : std::vector<CString>{});
    }
}

TEST_F(TreeAndGraphViewTest, TheGraphToolbarCarriesItsCommandsAndTheirIcons)
{
    Open();
    tagToolBarInfo* info = graph->GetToolBarInfo();
    std::vector<std::string> items;
    // GetNext returns the current item and moves pos on; pos becomes null after the last one. The
    // list stores untyped pointers, hence the cast. An item with a style is written as a bar for a
    // separator.
    for (POSITION pos = info->items.GetHeadPosition(); pos;) {
        const auto* item = static_cast<tagToolBarItem*>(info->items.GetNext(pos));
        items.push_back(item->style ? "|"
                                    : item->text.toStdString() + " " + std::to_string(item->id) + " " +
                                          std::to_string(item->image));
    }
    EXPECT_EQ(items,
              (std::vector<std::string>{"委员登记 61448 0", "员工登记 61450 2", "业主登记 61449 1", "|",
                                        "读表录入 61451 3", "手动收费 61459 4", "收费台帐 61452 5", "收费统计 61453 6",
                                        "|", "收费查询 61454 7", "欠费查询 61455 8", "装修查询 61456 9",
                                        "车辆查询 61457 10", "|", "保存图形 61458 11", "|", "退出 57665 12"}));
    // The items above use the images 0 to 12, so the list has to hold 13, or the last button would
    // have no icon.
    ASSERT_EQ(info->pImageList->GetImageCount(), 13);
    EXPECT_EQ(info->pImageList->GetImageSize(), CSize(19, 19));
    // Each icon is 19 pixels wide with a margin of one pixel on both sides, which makes 21 a piece
    // and 273 for the strip. The pixel checked below, 9,9, is the centre of an icon.
    QImage strip(13 * 21, 21, QImage::Format_ARGB32);
    strip.fill(Qt::lightGray);
    for (int index = 0; index < 13; ++index) {
        const QImage icon = info->pImageList->GetImage(index);
        EXPECT_FALSE(icon.isNull()) << index;
        // Every icon draws something of its own.
        EXPECT_NE(icon.pixelColor(9, 9).alpha(), 0) << index;
        // The painter is a temporary and ends with this statement, so the strip is free to be
        // saved afterwards.
        QPainter(&strip).drawImage(index * 21 + 1, 1, icon);
    }
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(strip.save(ESTATE_TEST_BIN "/screenshots/graph-toolbar-icons.png"));
}

TEST_F(TreeAndGraphViewTest, Screenshots)
{
    Seed();
    // Together with B1 and B2 from Seed this makes nine buildings, enough for a second row of
    // tiles.
    for (int index = 3; index <= 9; ++index) {
        CString id;
        id.Format("B%d", index);
        CString name;
        name.Format("%d号楼", index);
        CString num;
        num.Format("A-%d", index);
        AddBuilding(id, "E1", num, name, 6);
    }
    // The pictures as an operator arranges them in the edit mode.
    const char* estates[] = {"E1", "E2", "E3", "E4"};
    for (int index = 0; index < 4; ++index)
        Place("0", "EstateWnd", estates[index], 20 + index * 170, 30, 150, 150);
    // Five tiles to a row: building 5 stands at x = 580, y = 20, and building 6 starts the second
    // row at x = 20, y = 170. The integer division by 5 has to come before the multiplication for
    // this.
    for (int index = 1; index <= 9; ++index) {
        CString id;
        id.Format("B%d", index);
        Place("E1", "BuildingWnd", id, 20 + (index - 1) % 5 * 140, 20 + (index - 1) / 5 * 150, 120, 120);
    }
    Place("B1", "CellWnd", "C1", 20, 20, 140, 4 * 45 + 25);
    Place("B1", "CellWnd", "C2", 180, 20, 140, 4 * 45 + 25);
    Open();
    tree->Expand(Node("E1"), TVE_EXPAND);
    tree->Expand(Node("E2"), TVE_EXPAND);
    SaveScreenshot(*top, "estate-tree-and-root-picture");
    Select("E1");
    SaveScreenshot(*top, "estate-picture");
    Select("B1");
    SaveScreenshot(*top, "building-picture");
    // Unplaced tiles stand side by side.
    Run("delete from graphcell");
    // Pictures are kept once built, so removing their stored places is not enough; the views are
    // closed and opened again to lay the tiles out afresh.
    tree.reset();
    top.reset();
    Open();
    SaveScreenshot(*top, "root-picture-unplaced");
    Select("B1");
    SaveScreenshot(*top, "building-picture-unplaced");
    auto* cell = static_cast<CCellWnd*>(graph->GetCurrentPicture()->GetCell("C2"));
    ASSERT_NE(cell, nullptr);
    SaveScreenshot(*cell, "cell-tile");
}

TEST_F(TreeAndGraphViewTest, UnplacedCellsStandApartAboveTheScrollBar)
{
    Seed();
    Open();
    Select("B1");
    auto* area = qobject_cast<QAbstractScrollArea*>(graph->widget());
    ASSERT_NE(area, nullptr);
    // The viewport leaves out the scroll bars, so a tile inside this rectangle is not covered by
    // one.
    const QRect shown = area->viewport()->rect();
    CRect cells[2];
    int index = 0;
    for (const char* id : {"C1", "C2"}) {
        SCOPED_TRACE(id);
        CBaseWnd* cell = graph->GetCurrentPicture()->GetCell(id);
        ASSERT_NE(cell, nullptr);
        cells[index] = cell->GetPlacedRect();
        EXPECT_TRUE(shown.contains(cells[index].toQRect())) << cells[index].bottom << " " << shown.height();
        ++index;
    }
    // IntersectRect answers false when the rectangles share no area, so this fails if one cell is
    // laid over the other.
    EXPECT_FALSE(CRect().IntersectRect(&cells[0], &cells[1]));
}

// Rooms added from a cell's menu, as an office adds the rooms of a new
// entrance: each sits where the next start puts it, whether the layout was
// saved before they came, after, or never; floor 1 at the bottom.
TEST_F(TreeAndGraphViewTest, RoomsAddedWhileTheProgramRunsSitWhereTheNextStartPutsThem)
{
    Seed();
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    struct Case {
        const char* what;
        bool savedBefore;
        bool savedAfter;
    };
    const Case cases[] = {
        {"never saved", false, false},
        {"saved before the rooms came", true, false},
        {"saved after", false, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        // Each case gets a cell of its own, N1 to N3, with the numbers A-1-91 to A-1-93, because
        // the cells of earlier cases stay in the building.
        SCOPED_TRACE(c.what);
        // One room to a floor in the four-floor building: the fifth needs a floor more.
        const CString cell = CString("N") + CString(std::to_string(++run));
        const CString number = CString("A-1-9") + CString(std::to_string(run));
        AddCell(cell, "B1", number, "新单元", "1");
        // The graph right granted at the start does not cover this: adding a room goes through the
        // cell's own menu command, and the right on the cell has to be there before it is sent.
        GrantCell(cell);
        Open();
        Select("B1");
        if (c.savedBefore)
            graph->SendMessageA(61458, nullptr);
        auto* tile = static_cast<CCellWnd*>(graph->GetCurrentPicture()->GetCell(cell));
        ASSERT_NE(tile, nullptr);
        for (int room = 1; room <= 5; ++room) {
            // Stands in for the room dialog by writing the row itself and reporting OK. It runs
            // inside the SendMessage below, so the variables it captures by reference are still
            // those of this round.
            seam.AnswerModal([&](CDialog&) {
                CString id;
                id.Format("%sr%d", cell, room);
                CString num;
                num.Format("%s-%02d", number, room);
                AddRoom(id, cell, num);
                return IDOK;
            });
            tile->SendMessage(WM_COMMAND, 1145);
        }
        ASSERT_EQ(tile->GetRoomCount(), 5);
        if (c.savedAfter)
            graph->SendMessageA(61458, nullptr);
        // Kept by room number, so the comparison after the restart does not depend on the order in
        // which the rooms are read.
        std::map<CString, CRect> inRun;
        for (int index = 0; index < tile->GetRoomCount(); ++index)
            inRun[tile->GetRoom(index)->GetNumber()] = tile->GetRoom(index)->GetPlacedRect();
        const CRect cellInRun = tile->GetPlacedRect();
        for (int room = 2; room <= 5; ++room) {
            CString lower;
            lower.Format("%s-%02d", number, room - 1);
            CString upper;
            upper.Format("%s-%02d", number, room);
            // y grows downwards, so the room with the lower number must have the larger top.
            EXPECT_GT(inRun[lower].top, inRun[upper].top) << upper.toStdString();
        }

        tree.reset();
        top.reset();
        Open();
        Select("B1");
        tile = static_cast<CCellWnd*>(graph->GetCurrentPicture()->GetCell(cell));
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(tile->GetRoomCount(), 5);
        for (int index = 0; index < tile->GetRoomCount(); ++index)
            EXPECT_EQ(tile->GetRoom(index)->GetPlacedRect(), inRun[tile->GetRoom(index)->GetNumber()])
                << tile->GetRoom(index)->GetNumber().toStdString();
        // The fifth room made the tile need another floor while the program ran, so the size of
        // the cell itself has to come out the same as well.
        EXPECT_EQ(tile->GetPlacedRect(), cellInRun);
        // Clears the stored layout, so that the next case starts unsaved whatever this one stored.
        Run("delete from graphcell");
    }
}

// The layout counts as changed, and leaving asks to save it, only after a
// tile was dragged, resized or added.
TEST_F(TreeAndGraphViewTest, OnlyMovingResizingOrAddingATileChangesTheLayout)
{
    Seed();
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    Open();
    auto* session = CPopedomMng::GetPopedomMng();
    // Reads the session's mark anew at each call; the views set the same mark, so the tests clear
    // it before a step they want to judge.
    const auto changed = [session] { return session->GetChangeState() != 0; };
    session->SetChange(0);

    // Opening pictures, by the tree and by a tile's double click, and taking their positions.
    Select("E1");
    Select("B1");
    Select("0");
    graph->GetCurrentPicture()->GetCell("E2")->SendMessage(WM_LBUTTONDBLCLK);
    Select("E1");
    EXPECT_FALSE(changed());

    CBaseWnd* building = graph->GetCurrentPicture()->GetCell("B1");
    ASSERT_NE(building, nullptr);
    const CRect before = building->GetPlacedRect();
    // A press and release, and a move that leaves the picture, move nothing.
    Press(*building, WM_LBUTTONDOWN, 60, 60);
    // The first move ends where the press began, a distance of zero; the second, to -5000, would
    // take the tile out of the picture. Neither may move it.
    Press(*building, WM_MOUSEMOVE, 60, 60);
    Press(*building, WM_MOUSEMOVE, -5000, -5000);
    Press(*building, WM_LBUTTONUP, -5000, -5000);
    EXPECT_EQ(building->GetPlacedRect(), before);
    EXPECT_FALSE(changed());
    seam.messageBoxes.clear();
    tree->SendMessageA(57665, nullptr);
    // Just the question about the backup: with an unchanged layout, leaving must not ask about
    // saving it.
    EXPECT_EQ(Shown(), std::vector<CString>{"是否备份数据库？"});

    // The counterpart: a drag by 10 across and 5 down stays inside the picture and has to set the
    // mark.
    Press(*building, WM_LBUTTONDOWN, 60, 60);
    Press(*building, WM_MOUSEMOVE, 70, 65);
    Press(*building, WM_LBUTTONUP, 70, 65);
    EXPECT_TRUE(changed());

    // Cleared again, otherwise the mark left by the drag would hide a missing one for the added
    // tile.
    session->SetChange(0);
    AddBuilding("B9", "E1", "A-9", "9号楼", 3);
    CString id = "B9";
    graph->SendMessageA(1145, &id);
    EXPECT_TRUE(changed());
}

// The building's picture saved from the graph view while another desk, or
// this desk's own removal of a room, changed its stored layout.
class PictureSaveTest : public TreeAndGraphViewTest {
protected:
    void SetUp() override
    {
        TreeAndGraphViewTest::SetUp();
        Seed();
        GrantGraph({"编辑图层"});
    }

    // The building's picture opened from the tree and saved once: its cell C1.
    CCellWnd* SavedBuildingPicture()
    {
        // Closes the views left by an earlier round, so that each call reads the layout anew and
        // nothing remembered from the previous save affects the next.
        tree.reset();
        top.reset();
        Open();
        Select("E1");
        Select("B1");
        graph->SendMessageA(61458, nullptr);
        // Drops the message of this first save, so Shown() reports just what the test does next.
        seam.messageBoxes.clear();
        return static_cast<CCellWnd*>(graph->GetCurrentPicture()->GetCell("C1"));
    }

    // Takes whole rows in a fixed order, so a difference in any column is noticed and not only a
    // moved tile.
    static std::vector<std::string> Layout() { return Rows("select * from graphcell order by id"); }
    static constexpr const char* kCellPlace = "select l || ',' || t from graphcell where entityid = 'C1'";
};

// Another desk saved the picture, or part of it, while this desk had it open:
// this desk's save keeps the other desk's layout and says so. Alone, a save
// and the next one both store the layout.
TEST_F(PictureSaveTest, APictureSavedByAnotherDeskMeanwhileIsNotOverwritten)
{
    // Covers a moved cell tile, a moved room tile inside a cell, removed rows and an added row. A
    // check limited to the picture's own rows would miss the second and third, whose rows lie
    // under a cell. The null entry is the control case without another desk.
    const char* const others[] = {
        nullptr,
        "update graphcell set l = l + 7 where entityid = 'C1'",
        "update graphcell set t = t + 7 where entityid = 'C1r2'",
        "delete from graphcell where pid = 'C2'",
        "insert into graphcell (id, pid, celltype, l, t, w, h, entityid) "
        "values ('G9', 'B1', 'CellWnd', 1, 1, 1, 1, 'C9')",
    };
    for (const char* other : others) {
        SCOPED_TRACE(other ? other : "alone");
        Run("delete from graphcell");
        CCellWnd* cell = SavedBuildingPicture();
        ASSERT_NE(cell, nullptr);
        // This desk moves a room, then saves again.
        cell->GetRoom(0)->MoveWindow(3, 4, 50, 30);
        if (!other) {
            graph->SendMessageA(61458, nullptr);
            EXPECT_EQ(Shown(), std::vector<CString>{"保存成功。"});
            EXPECT_EQ(Value("select l || ',' || t from graphcell where entityid = 'C1r1'"), CString("3,4"));
            continue;
        }
        std::vector<std::string> expected;
        // Worked out by running the other desk's statement in a transaction that is rolled back;
        // the same statement is then run for real by the other desk.
        CString cellPlace;
        {
            CTransactionGuard guard;  // never committed
            Run(other);
            expected = Layout();
            cellPlace = Value(kCellPlace);
        }
        // Runs the statement as a second desk with its own connection text. A failure there is
        // checked first, since the refusal expected below would otherwise have no cause.
        OtherDesk desk(ConnectionText("estate"), {other});
        ASSERT_EQ(desk.Failure(), "");
        graph->SendMessageA(61458, nullptr);
        EXPECT_EQ(desk.Finish(), "");
        EXPECT_EQ(Shown(), std::vector<CString>{"保存失败！\n图形已经被其他操作员修改，可能是其他操作员刚刚保存过它。"
                                                "\n本次保存没有生效，图形已经重新读出，请重新调整后再保存。"});
        // Holds the other desk's change and not this desk's room at 3,4, so no part of the refused
        // save was stored.
        EXPECT_EQ(Layout(), expected);
        // The picture was read again: the next save stands on the other desk's layout.
        seam.messageBoxes.clear();
        graph->SendMessageA(61458, nullptr);
        EXPECT_EQ(Shown(), std::vector<CString>{"保存成功。"});
        // For the first statement this is C1 moved by 7. A save that went back to the positions
        // this desk had before would fail here.
        EXPECT_EQ(Value(kCellPlace), cellPlace);
    }
}

// A room this desk removed through its tile goes with its place: the next
// save is not taken for another desk's.
TEST_F(PictureSaveTest, ARoomRemovedByThisDeskLeavesThePictureSavable)
{
    // The room's delete command needs the right on its cell, besides the graph right from the
    // set-up.
    GrantCell("C1");
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    CCellWnd* cell = SavedBuildingPicture();
    ASSERT_NE(cell, nullptr);
    seam.AnswerMessageBox(IDOK);
    // Sent to the room's own tile, so the removal takes the path an operator's does and not a bare
    // SQL delete.
    cell->GetRoom(0)->SendMessage(WM_COMMAND, 1147);
    // Has to hold before the save is judged: if the room were still there, the save would succeed
    // without proving anything.
    ASSERT_EQ(Value("select count(*) from room where id = 'C1r1'"), CString("0"));
    seam.messageBoxes.clear();
    graph->SendMessageA(61458, nullptr);
    EXPECT_EQ(Shown(), std::vector<CString>{"保存成功。"});
    // Cell C1 was seeded with 8 rooms, so 7 places remain; an eighth would mean that the removed
    // room's place was kept or stored again.
    EXPECT_EQ(Value("select count(*) from graphcell where pid = 'C1'"), CString("7"));
}

}  // namespace tree_and_graph_view_test
