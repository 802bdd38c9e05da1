// Tile geometry, the cell's room layout, dragging and the stored layout.

#include "StructureFixture.h"

#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/CRoomWnd.h"
#include "platform/rowgate/CAdoRecordSet.h"

#include <vector>

namespace graph_tiles_test {

// The room grid the layout tests expect: a gap of 5 and tiles of 40 by 40 make a step of 45 both
// ways, so column 2, row 1 starts at 5 + 2 * 45 = 95 across and 5 + 45 = 50 down. Row 0 is the
// topmost.
CRect Grid(int column, int row)
{
    return CBaseWnd::GetGridRect(column, row, 5, 40, 40);
}

// The tile's window rectangle in its parent's client coordinates.
CRect Placed(CWnd& tile)
{
    CRect rect;
    tile.GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates; without this conversion the result could not be
    // compared with stored rectangles, which count from the parent's client corner.
    tile.GetParent()->ScreenToClient(&rect);
    return rect;
}

// No two room tiles of the cell overlap, and each lies inside the cell.
void ExpectApartInside(CCellWnd& cell)
{
    CRect inside;
    cell.GetClientRect(&inside);
    std::vector<CRect> rooms;
    for (int index = 0; index < cell.GetRoomCount(); ++index) {
        const CRect room = Placed(*cell.GetRoom(index));
        CRect common;
        // A room lies wholly inside the cell exactly when its intersection with the client area is
        // the room itself. An empty room rectangle fails too, because IntersectRect then returns
        // false.
        EXPECT_TRUE(common.IntersectRect(&room, &inside) && common == room) << "room " << index;
        // Each room is compared only with those before it, which covers every pair once. Rooms
        // that merely share an edge pass, since their intersection is empty.
        for (const CRect& other : rooms)
            EXPECT_FALSE(common.IntersectRect(&room, &other)) << "room " << index;
        rooms.push_back(room);
    }
}

class GraphTilesTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        host = MakeHost(800, 600);
    }

    void TearDown() override
    {
        // The host goes before the base fixture is torn down. The pictures opened on it are locals
        // of the test bodies, so they are already destroyed by now.
        host.reset();
        StructureFixture::TearDown();
    }

    // Opens the picture of the entity with this id as a child of the host. The host is passed as a
    // raw pointer and must outlive the picture. Rows have to be added before the call, as the
    // tests expect the tiles to be there as soon as it returns.
    std::unique_ptr<CGropuCell> OpenPicture(const CString& pid, UINT type)
    {
        return std::make_unique<CGropuCell>(pid, type, host.get(), nullptr, CPoint(0, 0));
    }

    std::unique_ptr<CWnd> host;
};

TEST_F(GraphTilesTest, GridRectanglesStepByGapAndSize)
{
    EXPECT_EQ(Grid(2, 1), CRect(95, 50, 135, 90));
    EXPECT_EQ(Grid(0, 0), CRect(5, 5, 45, 45));
    // Different width and height show that the two steps are independent: 10 + 1 * (30 + 10) = 50
    // across and 10 + 2 * (20 + 10) = 70 down.
    EXPECT_EQ(CBaseWnd::GetGridRect(1, 2, 10, 30, 20), CRect(50, 70, 80, 90));
}

// Rooms fill a floor from left to right and the floors from the bottom up. With two to a floor and
// six floors, room index 2 is on the second floor, grid row 6 - 1 - 1 = 4. On a commercial floor
// the rows run from the top down instead.
TEST_F(GraphTilesTest, CellsLayTheirRoomsOutFloorByFloor)
{
    struct Place {
        int room;  // index in the cell's creation order (number order)
        CRect rect;
    };
    struct Case {
        const char* what;
        int floors;
        const char* cellType;
        int rooms;
        UINT pictureType;  // 2 an entrance, 5 a commercial floor
        // For entrances the width is 5 + 45 per room on a floor and the height 45 per floor + 25:
        // two rooms and six floors give 95 by 295. Fourteen rooms need seven floors, hence 340.
        // The commercial case leaves the width at 0 because it is not compared, and expects a
        // height of 200 although its two rows end at 90.
        CSize size;
        std::vector<Place> places;
    };
    const Case cases[] = {
        {"entrance, full grid",
         6,
         "2户型",
         12,
         2,
         CSize(95, 295),
         {{0, Grid(0, 5)}, {1, Grid(1, 5)}, {2, Grid(0, 4)}, {10, Grid(0, 0)}, {11, Grid(1, 0)}}},
        {"entrance, top floor empty", 6, "2", 10, 2, CSize(95, 295), {{8, Grid(0, 1)}, {9, Grid(1, 1)}}},
        {"entrance, more rooms than floors: floors added on top",
         6,
         "2",
         14,
         2,
         CSize(95, 340),
         {{0, Grid(0, 6)}, {11, Grid(1, 1)}, {12, Grid(0, 0)}, {13, Grid(1, 0)}}},
        {"three to a floor", 2, "3", 6, 2, CSize(140, 115), {{0, Grid(0, 1)}, {2, Grid(2, 1)}, {3, Grid(0, 0)}}},
        {"commercial floor, six to a row",
         6,
         "0",
         8,
         5,
         CSize(0, 200),
         {{0, Grid(0, 0)}, {5, Grid(5, 0)}, {6, Grid(0, 1)}, {7, Grid(1, 1)}}},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one database within the test, so each gets ids and numbers of its own:
        // the first run uses building B1, estate B1E and cell B1C.
        const CString building = CString("B") + CString(std::to_string(++run));
        const CString cell = building + "C";
        AddEstate(building + "E", "小区" + building, c.pictureType == 5 ? "商务楼" : "小区", building);
        AddBuilding(building, building + "E", building, building, c.floors);
        AddCell(cell, building, building + "-1", "1单元", c.cellType);
        AddRooms(cell, building + "-1", c.rooms);

        auto picture = OpenPicture(building, c.pictureType);
        ASSERT_EQ(picture->GetCellCount(), 1);
        auto* tile = static_cast<CCellWnd*>(picture->GetCellAt(0));
        EXPECT_EQ(tile->GetNodeType(), c.pictureType == 5 ? 7 : 6);
        const CRect stored = tile->GetStoredRect();
        // The first unplaced tile stands 50 pixels in, on the view's bottom edge.
        EXPECT_EQ(stored.left, 50);
        // An entrance stands on the bottom edge of the 600 pixel high host; a commercial floor
        // starts at the top, and only its height is checked.
        if (c.pictureType == 2) {
            EXPECT_EQ(stored.Size(), c.size);
            EXPECT_EQ(stored.bottom, 600);
        } else {
            EXPECT_EQ(stored.Height(), c.size.cy);
            EXPECT_EQ(stored.top, 0);
        }
        // Must stop the test on a mismatch, because the loop below reaches rooms by index.
        ASSERT_EQ(tile->GetRoomCount(), c.rooms);
        for (const Place& place : c.places)
            EXPECT_EQ(tile->GetRoom(place.room)->GetStoredRect(), place.rect) << "room " << place.room;
    }
}

TEST_F(GraphTilesTest, RoomsComeInNumericOrderOfTheirNumbers)
{
    AddEstate("E", "小区", "小区", "A");
    AddBuilding("B", "E", "A-1", "1号楼", 2);
    AddCell("C", "B", "A-1-3", "3单元", "2");
    // Added out of order on purpose. Sorting the numbers as text would give 10, 11, 9; the cell
    // has to compare the last part as a number and give 9, 10, 11.
    for (const char* number : {"A-1-3-10", "A-1-3-9", "A-1-3-11"})
        AddRoom(CString(number), "C", number);
    auto picture = OpenPicture("B", 2);
    auto* cell = static_cast<CCellWnd*>(picture->GetCellAt(0));
    ASSERT_EQ(cell->GetRoomCount(), 3);
    EXPECT_EQ(cell->GetRoom(0)->GetNumber(), CString("A-1-3-9"));
    EXPECT_EQ(cell->GetRoom(1)->GetNumber(), CString("A-1-3-10"));
    EXPECT_EQ(cell->GetRoom(2)->GetNumber(), CString("A-1-3-11"));
}

TEST_F(GraphTilesTest, StoredPlacesStayAndUnplacedRoomsTakeTheirFreePlacesOfTheAutomaticLayout)
{
    AddEstate("E", "小区", "小区", "A");
    AddBuilding("B", "E", "A-1", "1号楼", 3);
    AddCell("C", "B", "A-1-1", "1单元", "2");
    AddRooms("C", "A-1-1", 5);
    // The stored cell is 100 by 80 at (300, 20), too small for its three floors, so opening the
    // picture has to enlarge it.
    Run("insert into graphcell (id, pid, celltype, l, t, w, h, entityid) values ('g1', 'B', 'CellWnd', '300', '20', '100', '80', 'C')");
    // Room 2 covers the grid places (1, 0) and (1, 1).
    Run("insert into graphcell (id, pid, celltype, l, t, w, h, entityid) values ('g2', 'C', 'RoomWnd', '60', '30', '60', '30', 'Cr2')");

    auto picture = OpenPicture("B", 2);
    auto* cell = static_cast<CCellWnd*>(picture->GetCellAt(0));
    ASSERT_EQ(cell->GetRoomCount(), 5);
    // Indexes count from 0, so index 1 is room 2. Its stored rectangle is off the grid and is kept
    // as it is, not snapped to a grid place.
    EXPECT_EQ(cell->GetRoom(1)->GetStoredRect(), CRect(60, 30, 120, 60));
    // Floor 1 at the bottom; room 4's place, covered by room 2, goes to the
    // first free place in the layout's order.
    EXPECT_EQ(cell->GetRoom(0)->GetStoredRect(), Grid(0, 2));
    EXPECT_EQ(cell->GetRoom(2)->GetStoredRect(), Grid(0, 1));
    // Room 4 would stand at (1, 1), which room 2 covers. The search starts at the bottom floor,
    // where (1, 2), the place room 2 would have had in the automatic layout, is free.
    EXPECT_EQ(cell->GetRoom(3)->GetStoredRect(), Grid(1, 2));
    EXPECT_EQ(cell->GetRoom(4)->GetStoredRect(), Grid(0, 0));
    // The cell keeps its place and grows right and down to the rooms and its name strip.
    EXPECT_EQ(cell->GetStoredRect(), CRect(300, 20, 425, 180));
    EXPECT_EQ(Placed(*cell), CRect(300, 20, 425, 180));
    ExpectApartInside(*cell);
}

TEST_F(GraphTilesTest, ANewBuildingsCellsStandSideBySideWithinThePicture)
{
    AddEstate("E", "小区", "小区", "A");
    AddBuilding("B", "E", "A-1", "1号楼", 3);
    AddCell("C1", "B", "A-1-1", "1单元", "2");
    AddCell("C2", "B", "A-1-2", "2单元", "3");
    AddCell("C3", "B", "A-1-3", "3单元", "2");
    AddRooms("C1", "A-1-1", 4);
    AddRooms("C2", "A-1-2", 14);
    auto picture = OpenPicture("B", 2);
    ASSERT_EQ(picture->GetCellCount(), 3);
    std::vector<CRect> cells;
    for (int index = 0; index < picture->GetCellCount(); ++index) {
        auto* cell = static_cast<CCellWnd*>(picture->GetCellAt(index));
        const CRect placed = Placed(*cell);
        EXPECT_GE(placed.top, 0) << index;
        EXPECT_EQ(placed.bottom, 600) << index;
        // A freshly laid out tile has the same window and stored rectangle; they part only when
        // the tile is moved afterwards.
        EXPECT_EQ(cell->GetStoredRect(), placed);
        for (const CRect& other : cells)
            EXPECT_FALSE(CRect().IntersectRect(&placed, &other)) << index;
        cells.push_back(placed);
        ExpectApartInside(*cell);
    }
    // Fourteen rooms at three to a floor need five floors, more than the building's three, so the
    // height is 250.
    EXPECT_EQ(Placed(*picture->GetCell("C2")).Height(), 5 * 45 + 25);

    // The floors of a commercial building, as wide as the view, stand one below the other.
    AddEstate("S", "商务楼", "商务楼", "S");
    AddBuilding("F", "S", "S-1", "主楼", 1);
    AddCell("F1", "F", "S-1-1", "1层", "0");
    AddCell("F2", "F", "S-1-2", "2层", "0");
    auto floors = OpenPicture("F", 5);
    ASSERT_EQ(floors->GetCellCount(), 2);
    const CRect first = Placed(*floors->GetCellAt(0));
    const CRect second = Placed(*floors->GetCellAt(1));
    EXPECT_EQ(second.top, first.bottom + 10);

    // A cell taller than the view starts at the picture's top.
    AddBuilding("T", "E", "A-2", "2号楼", 20);
    AddCell("T1", "T", "A-2-1", "1单元", "1");
    // The cell has no rooms, so its height comes from the building's 20 floors: 20 * 45 + 25 =
    // 925. Standing on the bottom edge it would start at 600 - 925 = -325, hence the top is held
    // at 0. The temporary picture lives until the end of the statement, long enough for Placed to
    // copy the rectangle.
    const CRect tall = Placed(*OpenPicture("T", 2)->GetCellAt(0));
    EXPECT_EQ(tall, CRect(50, 0, 100, 20 * 45 + 25));
}

// A press near a corner resizes from that corner while the opposite one stays fixed; a press
// elsewhere moves the whole tile. A side dragged too far stops 20 pixels from the opposite side:
// pulling the right edge from 200 by -140 would give 60, but the left edge is 50, so it ends at
// 70.
TEST_F(GraphTilesTest, DraggingMovesOrResizesByTheZonePressedAndNeverBelowTwentyPixels)
{
    AddEstate("E", "东苑", "小区", "A");
    // Dragging needs this right as well as edit mode; the next test leaves it out.
    GrantGraph({"编辑图层"});
    struct Case {
        const char* what;
        int edit;
        CPoint press;
        CSize by;
        CRect expected;  // from the tile at (50, 450, 200, 600)
    };
    const Case cases[] = {
        {"lower-right corner past the upper left", 1, CPoint(145, 145), CSize(-140, -140), CRect(50, 450, 70, 470)},
        {"lower-right corner outwards", 1, CPoint(149, 149), CSize(30, -10), CRect(50, 450, 230, 590)},
        {"upper-left corner past the lower right", 1, CPoint(5, 5), CSize(140, 145), CRect(180, 580, 200, 600)},
        {"upper-right corner", 1, CPoint(145, 5), CSize(-20, 30), CRect(50, 480, 180, 600)},
        {"lower-left corner", 1, CPoint(5, 145), CSize(40, -200), CRect(90, 450, 200, 470)},
        {"one pixel outside the corner moves", 1, CPoint(10, 5), CSize(30, -40), CRect(80, 410, 230, 560)},
        {"the middle moves", 1, CPoint(75, 75), CSize(-30, -20), CRect(20, 430, 170, 580)},
        {"edit mode off: nothing moves", 0, CPoint(75, 75), CSize(30, 20), CRect(50, 450, 200, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        // The permission manager is shared by all cases. Without this reset the change mark of an
        // earlier drag would still be set in the last case, which expects 0.
        CPopedomMng::GetPopedomMng()->SetChange(0);
        auto picture = OpenPicture("0", 3);
        picture->ShowWindow(SW_SHOW);
        CBaseWnd* tile = picture->GetCellAt(0);
        // Holds for every case because Save only updates the tiles in memory. Nothing is written
        // to the database, so each new picture starts from the automatic place again.
        ASSERT_EQ(Placed(*tile), CRect(50, 450, 200, 600));
        Press(*tile, WM_LBUTTONDOWN, c.press.x, c.press.y);
        Press(*tile, WM_MOUSEMOVE, c.press.x + c.by.cx, c.press.y + c.by.cy);
        Press(*tile, WM_LBUTTONUP, c.press.x + c.by.cx, c.press.y + c.by.cy);
        EXPECT_EQ(Placed(*tile), c.expected);
        // A drag marks the layout as changed, and a press with edit mode off leaves the mark at 0,
        // so the expected state equals the edit flag.
        EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetChangeState(), c.edit);
        // The stored rectangle follows only when the picture takes the positions.
        EXPECT_EQ(tile->GetStoredRect(), CRect(50, 450, 200, 600));
        picture->Save(CPoint(0, 0));
        EXPECT_EQ(tile->GetStoredRect(), c.expected);
    }
}

TEST_F(GraphTilesTest, WithoutTheLayerRightAPressDoesNothing)
{
    AddEstate("E", "东苑", "小区", "A");
    // Edit mode is on here, so the missing right alone must keep the tile in place and the change
    // mark clear.
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    auto picture = OpenPicture("0", 3);
    CBaseWnd* tile = picture->GetCellAt(0);
    Press(*tile, WM_LBUTTONDOWN, 75, 75);
    Press(*tile, WM_MOUSEMOVE, 105, 95);
    EXPECT_EQ(Placed(*tile), CRect(50, 450, 200, 600));
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetChangeState(), 0);
}

TEST_F(GraphTilesTest, SavingAPictureReplacesItsRowsAndRoomsAreStoredUnderTheirCell)
{
    AddEstate("E1", "东苑", "小区", "A");
    AddEstate("E2", "西苑", "商务楼", "B");
    AddEstate("E3", "南苑", "商铺", "C");
    // Leftover rows for an entity that does not exist. They must yield no tile, and saving must
    // remove them instead of adding to them.
    for (int index = 0; index < 4; ++index)
        Run("insert into graphcell (id, pid, celltype, l, t, w, h, entityid) values ('old" +
            CString(std::to_string(index)) + "', '0', 'EstateWnd', '1', '1', '1', '1', 'gone')");
    auto root = OpenPicture("0", 3);
    ASSERT_EQ(root->GetCellCount(), 3);
    // An empty text means the save reported no error. The three tiles are 150 wide and 10 apart,
    // so their left edges are 50, 210 and 370.
    EXPECT_EQ(root->SaveToDataBase().text, CString());
    EXPECT_EQ(Rows("select entityid, celltype, l, t, w, h from graphcell where pid = '0' order by entityid"),
              (std::vector<std::string>{"E1|EstateWnd|50|450|150|150", "E2|EstateWnd|210|450|150|150",
                                        "E3|EstateWnd|370|450|150|150"}));

    AddBuilding("B", "E1", "A-1", "1号楼", 2);
    AddCell("C", "B", "A-1-1", "1单元", "2");
    AddRooms("C", "A-1-1", 3);
    auto building = OpenPicture("B", 2);
    auto* cell = static_cast<CCellWnd*>(building->GetCellAt(0));
    cell->GetRoom(2)->MoveWindow(60, 8, 50, 30);
    // The order matters: MoveWindow shifts only the window, Save takes the window positions into
    // the stored rectangles, and SaveToDataBase then writes the rows.
    building->Save(CPoint(0, 0));
    EXPECT_EQ(building->SaveToDataBase().text, CString());
    EXPECT_EQ(Rows("select pid, celltype, entityid from graphcell where pid in ('B', 'C') order by pid, entityid"),
              (std::vector<std::string>{"B|CellWnd|C", "C|RoomWnd|Cr1", "C|RoomWnd|Cr2", "C|RoomWnd|Cr3"}));

    // Opened again, the picture stands where it was saved.
    building.reset();
    auto again = OpenPicture("B", 2);
    auto* reopened = static_cast<CCellWnd*>(again->GetCellAt(0));
    // It widened to hold the room moved past its right edge.
    EXPECT_EQ(reopened->GetStoredRect(), CRect(50, 600 - 2 * 45 - 25, 165, 600));
    EXPECT_EQ(reopened->GetRoom(2)->GetStoredRect(), CRect(60, 8, 110, 38));
    EXPECT_EQ(reopened->GetRoom(0)->GetStoredRect(), Grid(0, 1));
}

// The estate's kind decides both node types; an empty kind counts as a residential estate. A shop
// estate has a node type of its own, but its buildings share 5 with the commercial ones.
TEST_F(GraphTilesTest, EstateAndBuildingTilesTakeTheirKindAndTexts)
{
    struct Case {
        const char* kind;
        int estateNode;
        int buildingNode;
    };
    const Case cases[] = {{"", 1, 2}, {"小区", 1, 2}, {"商务楼", 4, 5}, {"商铺", 8, 5}};
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const CString id = CString("E") + CString(std::to_string(++run));
        AddEstate(id, "苑" + id, c.kind, id);
        AddBuilding(id + "B", id, id + "-1", "1号楼", 6);
        AddCell(id + "C1", id + "B", id + "-1-1", "1单元", "2");
        AddCell(id + "C2", id + "B", id + "-1-2", "2单元", "2");
        AddCell(id + "C3", id + "B", id + "-1-3", "3单元", "2");
        AddRooms(id + "C1", id + "-1-1", 60);
        // Gives an owner to the rooms numbered after 05, compared as text, which leaves five of
        // the sixty vacant. The building tile must report that 5, and count the two cells without
        // rooms among its units.
        Run("update room set ownerid = 'someone' where num > '" + id + "-1-1-05' and pid = '" + id + "C1'");
        auto root = OpenPicture("0", 3);
        // Looked up by id because the estates of earlier cases are still in the root picture.
        CBaseWnd* estate = root->GetCell(id);
        ASSERT_NE(estate, nullptr);
        EXPECT_EQ(estate->GetNodeType(), c.estateNode);
        EXPECT_EQ(estate->GetText(), "小区名称：苑" + id + "\n地理位置：东区\n楼栋数：1");
        auto picture = OpenPicture(id, c.estateNode);
        ASSERT_EQ(picture->GetCellCount(), 1);
        CBaseWnd* building = picture->GetCellAt(0);
        EXPECT_EQ(building->GetNodeType(), c.buildingNode);
        EXPECT_EQ(building->GetStoredRect(), CRect(50, 480, 170, 600));
        EXPECT_EQ(building->GetText(), "楼宇编号：" + id + "-1\n楼宇名称：1号楼\n单元数：3\n房间数：60\n空房数：5");
    }
}

TEST_F(GraphTilesTest, ParkTilesComeFromTheMakerRegisteredForTheirWord)
{
    AddEstate("E", "东苑", "小区", "A");
    AddParkGroup("P1", "E", "地下车库");
    AddParkGroup("P2", "E", "地面车位");
    // Without a maker for the word the picture has no tile.
    CGropuCell::SetTileMaker("ParksWnd", nullptr);
    EXPECT_EQ(OpenPicture("E", 1)->GetCellCount(), 0);

    // A minimal tile built from the group's row: column 0 is the id and column 1 the name. The
    // word it returns as its cell type is the one written to celltype on saving.
    struct ParkGroupTile : CBaseWnd {
        explicit ParkGroupTile(CAdoRecordSet* row)
        {
            m_entityId = row->GetCollectStr(0);
            m_name = row->GetCollectStr(1);
            m_nodeType = 11;
        }
        CString GetCellType() override { return "ParksWnd"; }
    };
    CGropuCell::SetTileMaker("ParksWnd", [](CAdoRecordSet* row) -> CBaseWnd* { return new ParkGroupTile(row); });
    auto picture = OpenPicture("E", 1);
    ASSERT_EQ(picture->GetCellCount(), 2);
    EXPECT_EQ(picture->GetCellAt(0)->GetName(), CString("地下车库"));
    EXPECT_EQ(picture->GetCellAt(1)->GetCellType(), CString("ParksWnd"));
    EXPECT_EQ(picture->SaveToDataBase().text, CString());
    EXPECT_EQ(Rows("select celltype, entityid from graphcell where pid = 'E' order by entityid"),
              (std::vector<std::string>{"ParksWnd|P1", "ParksWnd|P2"}));
    // Registration is static and outlasts the picture, so it is taken back for the tests that
    // follow.
    CGropuCell::SetTileMaker("ParksWnd", nullptr);
}

}  // namespace graph_tiles_test
