// The cell and room tiles: menus by rights, the commands' own right checks,
// room numbers, deletes with charge records, arrears marks and their refresh.

#include "StructureFixture.h"

#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/CRoomWnd.h"

#include <QImage>

#include <map>

namespace room_and_cell_tiles_test {

// The tests compare this text with the whole message, so it must match the tiles' wording exactly.
// Double-clicking a room refuses with a different sentence, which that test spells out itself.
const CString kRefused = "对不起，您的权限不足，不能执行此操作。";

// Command id -> grayed, from the menu the seam recorded.
std::map<UINT, bool> GrayedById(const UiSeam::PopupMenuShown& menu)
{
    // Reading an id the menu did not hold through operator[] adds it as false, the same value as
    // an item that is not grayed.
    std::map<UINT, bool> grayed;
    for (size_t index = 0; index < menu.commandIds.size(); ++index)
        grayed[menu.commandIds[index]] = menu.grayed[index];
    return grayed;
}

// The rows of the image that hold a pixel other than the one at (0, 0).
std::pair<int, int> InkRows(const QImage& image)
{
    // The start values make an image of one colour come back with first above last, for example
    // {40, -1} at a height of 40. Callers check first <= last before they compare rows.
    int first = image.height();
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                first = std::min(first, y);
                last = y;
            }
        }
    }
    return {first, last};
}

// Each test starts from one building with one cell, C, and its three rooms. Tests change rights or
// rows in the database, open a picture over them, send messages straight to a tile, and then
// compare the tile, the database and what the seam recorded.
class RoomAndCellTilesTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        host = MakeHost(800, 600);
        AddEstate("E", "东苑", "小区", "A");
        AddBuilding("B", "E", "A-1", "1号楼", 3);
        AddCell("C", "B", "A-1-1", "1单元", "2");
        AddRooms("C", "A-1-1", 3);
        // The room count is stored in the cell's own row, apart from the room rows, so it is set
        // to agree with the three rooms. The add and delete tests then expect it to move to 4 and
        // 2.
        Run("update cell set roomamount = '3' where id = 'C'");
    }

    void TearDown() override
    {
        // The picture was built on the host window, so it has to go first, and both go before the
        // base fixture is taken down.
        picture.reset();
        host.reset();
        StructureFixture::TearDown();
    }

    // Each call replaces the previous picture, so cell and room pointers from an earlier call are
    // dead afterwards. Tests therefore call it after changing rights or rows. Index 0 is C as long
    // as it is the building's only cell; tests with more cells look them up by id.
    CCellWnd* OpenCell()
    {
        picture = std::make_unique<CGropuCell>("B", 2, host.get(), nullptr, CPoint(0, 0));
        picture->ShowWindow(SW_SHOW);
        return static_cast<CCellWnd*>(picture->GetCellAt(0));
    }

    // Declared before the picture so that member destruction, which runs in reverse order, also
    // removes the picture before its parent.
    std::unique_ptr<CWnd> host;
    std::unique_ptr<CGropuCell> picture;
};

TEST_F(RoomAndCellTilesTest, RoomMenuItemsFollowTheRoomRightAndTheEditMode)
{
    struct Case {
        const char* what;
        bool roomRight;
        int edit;
        bool othersGrayed;
        bool deleteGrayed;
    };
    const Case cases[] = {
        {"no room right", false, 1, true, true},
        {"room right, edit mode off", true, 0, false, true},
        {"room right, edit mode on", true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Grants are database rows and outlive a loop pass, so each case starts by removing those
        // of the case before.
        Run("delete from cellpopedom");
        if (c.roomRight)
            GrantCell("C");
        // The edit mode sits in the shared rights object, not in the picture, so it keeps its
        // value until it is set again.
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        CRoomWnd* room = OpenCell()->GetRoom(0);
        room->SendMessage(WM_RBUTTONUP);
        ASSERT_FALSE(seam.popupMenus.empty());
        const UiSeam::PopupMenuShown menu = seam.popupMenus.back();
        EXPECT_EQ(menu.texts,
                  (std::vector<CString>{"装修申请", "退业主押金", "物业收费", "还原退款", "自定义退款", "房间信息",
                                        "表读数录入", "其它费用录入", "最近收费记录", "删除房间"}));
        auto grayed = GrayedById(menu);
        // These eight follow the room right alone. Room information (1037) stays enabled in every
        // case, and delete (1147) needs the edit mode as well.
        for (UINT id : {1034u, 1035u, 1036u, 1038u, 1039u, 1040u, 1041u, 1042u})
            EXPECT_EQ(grayed[id], c.othersGrayed) << id;
        EXPECT_FALSE(grayed[1037]);
        EXPECT_EQ(grayed[1147], c.deleteGrayed);
    }
}

// The commands are sent directly, without opening the menu, so grayed items cannot stop them and
// only the handlers' own checks can refuse.
TEST_F(RoomAndCellTilesTest, RoomCommandsCheckTheirRightsAgainWhenTheyArrive)
{
    struct Case {
        const char* what;
        bool roomRight;
        // The list's backing array lives as long as the cases array because that is initialised
        // directly with braces. Copying the cases into a vector would leave the lists pointing at
        // dead arrays.
        std::initializer_list<const char*> graph;
        UINT command;
        bool refused;
    };
    const Case cases[] = {
        {"collection without the room right", false, {"收费"}, 1036, true},
        {"collection without the graph right", true, {}, 1036, true},
        {"collection with both", true, {"收费"}, 1036, false},
        {"charge history without the graph right", true, {}, 1041, true},
        {"pay-back without the graph right", true, {}, 1042, true},
        {"pay-back with both", true, {"收费"}, 1042, false},
        {"refund without the room right", false, {"收费"}, 1040, true},
        {"deposit without 退押金", true, {"收费"}, 1035, true},
        {"reading input without the menu right", true, {}, 1038, true},
        {"room information needs nothing", false, {}, 1037, false},
        {"room delete without the room right", false, {"编辑图层"}, 1147, true},
        {"room delete without the layer right", true, {}, 1147, true},
    };
    // The menu right of reading input is held by another module only.
    GrantMenu("CMngRegionDlg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("delete from cellpopedom");
        if (c.roomRight)
            GrantCell("C");
        // The cases count on each call replacing the earlier grants: charge history with an empty
        // list must be refused although the case before it was granted 收费.
        GrantGraph(c.graph);
        CRoomWnd* room = OpenCell()->GetRoom(0);
        seam.messageBoxes.clear();
        seam.AnswerMessageBox(IDCANCEL);  // a delete that passes its checks is cancelled
        room->SendMessage(WM_COMMAND, c.command);
        // Only the first box counts, since a command that passes its right checks may still show
        // other messages.
        const bool refusedShown = !seam.messageBoxes.empty() && seam.messageBoxes.front().text == kRefused;
        EXPECT_EQ(refusedShown, c.refused);
        // Holds for every case: refused deletes must leave all three rooms in place, just as the
        // other commands must.
        EXPECT_EQ(Value("select count(*) from room"), CString("3"));
    }
}

TEST_F(RoomAndCellTilesTest, DoubleClickWithoutTheRoomRightRefusesCollection)
{
    CRoomWnd* room = OpenCell()->GetRoom(0);
    room->SendMessage(WM_LBUTTONDBLCLK);
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("对不起，你的权限不足，不能进行收费！"));
}

// One charge row at a time blocks the delete, and once all are gone the same command removes the
// room, its tile row and one from the stored count.
TEST_F(RoomAndCellTilesTest, ARoomWithMoneyRowsIsNotDeletedAndTheCountFollowsADelete)
{
    GrantCell("C");
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    struct Charge {
        const char* table;
        // Four of the tables refer to the room by its number, A-1-1-01, while fitmentapply refers
        // to it by its id, Cr1, in pid. The delete check has to find both kinds.
        const char* row;
    };
    const Charge charges[] = {
        {"oncecharge", "insert into oncecharge (id, roomid) values ('x', 'A-1-1-01')"},
        {"propertyfee", "insert into propertyfee (id, roomid) values ('x', 'A-1-1-01')"},
        {"buycharge", "insert into buycharge (id, roomid) values ('x', 'A-1-1-01')"},
        {"refundment", "insert into refundment (id, roomid) values ('x', 'A-1-1-01')"},
        {"fitmentapply", "insert into fitmentapply (id, pid) values ('x', 'Cr1')"},
    };
    for (const Charge& charge : charges) {
        SCOPED_TRACE(charge.table);
        Run(charge.row);
        CCellWnd* cell = OpenCell();
        seam.messageBoxes.clear();
        seam.AnswerMessageBox(IDOK);
        cell->GetRoom(0)->SendMessage(WM_COMMAND, 1147);
        // The first box is the question answered with IDOK, and the second is the refusal. The
        // charge is thus looked for only after the user has confirmed.
        ASSERT_EQ(seam.messageBoxes.size(), 2u);
        EXPECT_EQ(seam.messageBoxes[1].text, CString("此房间有收费记录，要删除此房间，请先删除它的收费记录！！"));
        EXPECT_EQ(cell->GetRoomCount(), 3);
        // Removes the row again so that the next case is blocked by its own table alone.
        Run(CString("delete from ") + charge.table);
    }
    Run("delete from fithistory");

    CCellWnd* cell = OpenCell();
    // Saving the picture first lets graphcell hold a row for the room's tile, so the later count
    // of 0 shows that the delete cleared it. An empty text means that the save reported no error.
    ASSERT_EQ(picture->SaveToDataBase().text, CString());
    seam.AnswerMessageBox(IDOK);
    cell->GetRoom(0)->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(cell->GetRoomCount(), 2);
    EXPECT_EQ(Rows("select num from room order by num"), (std::vector<std::string>{"A-1-1-02", "A-1-1-03"}));
    EXPECT_EQ(Value("select count(*) from graphcell where entityid = 'Cr1'"), CString("0"));
    EXPECT_EQ(Value("select roomamount from cell where id = 'C'"), CString("2"));
    EXPECT_EQ(cell->GetRoomAmount(), CString("2"));
}

// "添加房间" opens the room hub for the proposed room; the room it saves counts
// in its cell in the same transaction, and the tile shows the new count. When
// the count cannot be written, the room is not saved either.
TEST_F(RoomAndCellTilesTest, ARoomAddedThroughTheHubCountsInItsCell)
{
    GrantCell("C");
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    CCellWnd* cell = OpenCell();
    // The modal answer has to be registered before the command is sent, because the hub runs
    // inside SendMessage. Clearing the boxes first leaves only this attempt's messages to check.
    const auto addRoom = [&] {
        seam.messageBoxes.clear();
        seam.AnswerModal([&](CDialog& hub) {
            EXPECT_EQ(hub.GetTemplateId(), 4116u);
            Click(hub, 3147);
            return IDOK;
        });
        cell->SendMessage(WM_COMMAND, 1145);
    };

    // The trigger aborts updates of cell but lets the room insert through, so the failure strikes
    // at the count. The room total staying at 3 shows that the insert was rolled back with it.
    Run("create trigger refuse before update on cell begin select raise(abort, 'refused'); end");
    addRoom();
    ASSERT_EQ(Shown().size(), 1u);
    // Only the five leading characters are compared; the rest of the message is left open.
    EXPECT_EQ(Shown()[0].Left(5), CString("保存失败！"));
    EXPECT_EQ(Value("select count(*) from room where pid = 'C'"), CString("3"));
    EXPECT_EQ(cell->GetRoomCount(), 3);

    Run("drop trigger refuse");
    addRoom();
    EXPECT_EQ(Shown(), std::vector<CString>{"你的记录已成功保存。"});
    // The highest existing number is A-1-1-03, so the proposed room is A-1-1-04 and its name is
    // the last part, 04.
    EXPECT_EQ(Value("select name from room where num = 'A-1-1-04'"), CString("04"));
    EXPECT_EQ(Value("select roomamount from cell where id = 'C'"), CString("4"));
    EXPECT_EQ(cell->GetRoomAmount(), CString("4"));
    EXPECT_EQ(cell->GetRoomCount(), 4);
}

TEST_F(RoomAndCellTilesTest, CellMenuFollowsTheCellRightAndTheEditModeAndItsCommandsTheLayerRight)
{
    struct Case {
        bool cellRight;
        int edit;
        bool grayed;
    };
    for (const Case& c : {Case{false, 1, true}, Case{true, 0, true}, Case{true, 1, false}}) {
        Run("delete from cellpopedom");
        if (c.cellRight)
            GrantCell("C");
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        OpenCell()->SendMessage(WM_RBUTTONUP);
        const UiSeam::PopupMenuShown menu = seam.popupMenus.back();
        EXPECT_EQ(menu.texts, (std::vector<CString>{"添加房间", "修改单元", "删除单元"}));
        for (bool grayed : menu.grayed)
            EXPECT_EQ(grayed, c.grayed);
    }
    seam.messageBoxes.clear();
    // The last case left the cell right granted and the edit mode on, and this test grants no
    // graph right, so the refusal comes from the layer right. Id 1147 means delete on a cell as
    // well as on a room.
    OpenCell()->SendMessage(WM_COMMAND, 1147);
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text, kRefused);
}

TEST_F(RoomAndCellTilesTest, NextRoomNumberFollowsTheHighestInNumericOrder)
{
    struct Case {
        std::vector<const char*> rooms;
        const char* next;
    };
    // An empty cell starts at 01, and 09 is followed by 10. In the last case text order would put
    // A-1-3-9 highest, but numeric order finds 10 and gives 11.
    const Case cases[] = {
        {{}, "A-1-3-01"},
        {{"A-1-3-06"}, "A-1-3-07"},
        {{"A-1-3-09", "A-1-3-08"}, "A-1-3-10"},
        {{"A-1-3-9", "A-1-3-10", "A-1-3-2"}, "A-1-3-11"},
    };
    AddCell("C3", "B", "A-1-3", "3单元", "2");
    for (const Case& c : cases) {
        Run("delete from room where pid = 'C3'");
        for (const char* number : c.rooms)
            AddRoom(number, "C3", number);
        // A separate picture is built for each case so that it loads the rooms just inserted. C3
        // is fetched by id because C belongs to the same building.
        auto building = std::make_unique<CGropuCell>("B", 2, host.get(), nullptr, CPoint(0, 0));
        auto* cell = static_cast<CCellWnd*>(building->GetCell("C3"));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->NextRoomNumber(), CString(c.next));
    }
}

TEST_F(RoomAndCellTilesTest, DeletingACellGoesByItsOwnRoomsAndTakesThemWithIt)
{
    GrantCell("C");
    GrantGraph({"编辑图层"});
    CPopedomMng::GetPopedomMng()->SetEdit(1);
    // A charge of a room of cell 10 does not hold cell 1 back.
    AddCell("C10", "B", "A-1-10", "10单元", "2");
    // The cell number A-1-1 is also the beginning of A-1-10-01, so a charge search by bare text
    // prefix would wrongly block the delete of C.
    AddRoom("R10", "C10", "A-1-10-01");
    Run("insert into propertyfee (id, roomid) values ('p', 'A-1-10-01')");
    GrantCell("C10");
    Run("insert into graphcell (id, pid, celltype, l, t, w, h, entityid) values ('g', 'C', 'RoomWnd', '1', '1', '40', '40', 'Cr1')");

    OpenCell();
    seam.AnswerMessageBox(IDOK);
    picture->GetCell("C10")->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("此单元有收费记录，要删除此单元，请先删除它的收费记录！！"));
    EXPECT_EQ(Value("select count(*) from cell"), CString("2"));

    // The refused delete used up the earlier answer, so the second delete needs its own. It must
    // take C's rooms, tile rows and rights along and leave those of C10 alone.
    seam.AnswerMessageBox(IDOK);
    picture->GetCell("C")->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Rows("select id from cell"), (std::vector<std::string>{"C10"}));
    EXPECT_EQ(Rows("select id from room"), (std::vector<std::string>{"R10"}));
    EXPECT_EQ(Value("select count(*) from graphcell where pid = 'C'"), CString("0"));
    EXPECT_EQ(Rows("select cellid from cellpopedom"), (std::vector<std::string>{"C10"}));
}

TEST_F(RoomAndCellTilesTest, RoomsShowTheirColourTheirArrearsMarksAndTips)
{
    Run("update room set color = '255,0,0' where id = 'Cr1'");
    Run("update room set color = '' where id = 'Cr2'");
    // Marks go by type and the tip lists the name: this row sets the first mark but shows as
    // 物业管理费. The 采暖费 row sets none of the five marks and still appears in the tip.
    Run("insert into warninfo (id, roomid, type, name) values ('w1', 'A-1-1-01', '物业费', '物业管理费')");
    Run("insert into warninfo (id, roomid, type, name) values ('w2', 'A-1-1-01', '水费', '水费')");
    Run("insert into warninfo (id, roomid, type, name) values ('w3', 'A-1-1-01', '采暖费', '采暖')");
    CCellWnd* cell = OpenCell();
    CRoomWnd* red = cell->GetRoom(0);
    EXPECT_EQ(red->GetMarks(), (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_TRUE(red->GetText().Find("\n\n欠费项目：") > 0);
    for (const char* line : {"\n    物业管理费", "\n    水费", "\n    采暖"})
        EXPECT_GE(red->GetText().Find(line), 0) << line;
    EXPECT_TRUE(red->GetText().Find("房间名称：101\n房间编号：A-1-1-01\n业主姓名：\n是否入住：否") == 0);

    const QImage redImage = red->widget()->grab().toImage();
    EXPECT_EQ(redImage.pixelColor(20, 12), QColor(255, 0, 0));
    const QImage blackImage = cell->GetRoom(1)->widget()->grab().toImage();
    // The second room's colour was stored as an empty text, which is painted as black.
    EXPECT_EQ(blackImage.pixelColor(20, 12), QColor(0, 0, 0));
    EXPECT_EQ(cell->GetTip().GetTipText(red), red->GetText());
}

TEST_F(RoomAndCellTilesTest, OnePictureTimerRefreshesShownRoomsAndHiddenOnesWhenShown)
{
    Run("update config set va = 'TRUE' where name = 'UpdateWarn'");
    Run("update config set va = '2026-12-01' where name = 'LWDate'");
    CCellWnd* cell = OpenCell();
    CRoomWnd* room = cell->GetRoom(0);
    EXPECT_TRUE(seam.HasTimer(picture.get(), CGropuCell::WarningTimer));
    EXPECT_FALSE(seam.HasTimer(room, 1));

    // The row arrives after the picture has loaded, so the mark can only appear through a reload
    // by the timer.
    Run("insert into warninfo (id, roomid, type, name) values ('w1', 'A-1-1-01', '电费', '电费')");
    // A tick during the restore state reloads nothing and does not use up the date either, since
    // the next tick with the state at 0 still reloads under the same LWDate.
    CPopedomMng::GetPopedomMng()->SetRestoreState(1);
    seam.FireTimer(picture.get(), CGropuCell::WarningTimer);
    EXPECT_FALSE(room->GetMarks()[1]);
    CPopedomMng::GetPopedomMng()->SetRestoreState(0);
    seam.FireTimer(picture.get(), CGropuCell::WarningTimer);
    EXPECT_TRUE(room->GetMarks()[1]);

    // Unchanged date: nothing reloads; a new date reaches a hidden picture when it is shown.
    Run("delete from warninfo");
    // LWDate has not changed since the last reload, so the mark stays although its row is gone.
    seam.FireTimer(picture.get(), CGropuCell::WarningTimer);
    EXPECT_TRUE(room->GetMarks()[1]);
    picture->ShowWindow(SW_HIDE);
    Run("update config set va = '2026-12-02' where name = 'LWDate'");
    // While the picture is hidden, a new date only flags the room as pending and the old mark
    // remains. Showing the picture then does the reload and clears the flag.
    seam.FireTimer(picture.get(), CGropuCell::WarningTimer);
    EXPECT_TRUE(room->IsReloadPending());
    EXPECT_TRUE(room->GetMarks()[1]);
    picture->ShowWindow(SW_SHOW);
    EXPECT_FALSE(room->IsReloadPending());
    EXPECT_FALSE(room->GetMarks()[1]);
}

TEST_F(RoomAndCellTilesTest, TheOwnersNameStandsAboveTheRoomsName)
{
    Run("insert into ownerinfo (id, name, isroomname) values ('O1', '王明', '否')");
    // With its own name emptied, the first room draws only the owner's name, while the second has
    // a name but no owner. Each image thus holds one of the two texts, and their rows can be
    // compared across the tiles.
    Run("update room set ownerid = 'O1', name = '' where id = 'Cr1'");
    CCellWnd* cell = OpenCell();
    const auto owner = InkRows(cell->GetRoom(0)->widget()->grab().toImage());
    const auto name = InkRows(cell->GetRoom(1)->widget()->grab().toImage());
    ASSERT_LE(owner.first, owner.second);
    ASSERT_LE(name.first, name.second);
    EXPECT_LT(owner.second, name.first);
}

}  // namespace room_and_cell_tiles_test
