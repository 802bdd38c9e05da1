// The park-group, park and car-space tiles: pictures, the car-space grid and
// stored places, new numbers, the menus with their rights, adds and deletes,
// the car-space texts and warning marks.

#include "estatecore/core/ModuleBitmaps.h"
#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarBarnWnd.h"
#include "estatecore/parking/CParkWnd.h"
#include "estatecore/parking/CParksWnd.h"
#include "viewkit/IMyViewCtrl.h"

#include <QPixmap>

#include <map>
#include <memory>

namespace park_tiles_test {

// Both delete tests and the park menu test compare against this text character by character, so
// the punctuation must match what the tiles show.
const CString kRefused = "对不起，您的权限不足，不能执行此操作。";

std::map<UINT, bool> GrayedById(const UiSeam::PopupMenuShown& menu)
{
    // Commands and gray flags are paired by position, so both lists must have the same length.
    // Keying by id lets a test ask about a command without knowing its place in the menu.
    std::map<UINT, bool> grayed;
    for (size_t index = 0; index < menu.commandIds.size(); ++index)
        grayed[menu.commandIds[index]] = menu.grayed[index];
    return grayed;
}

// Stands in for the window that hosts the picture and keeps each message sent to it, in order. A
// test can then read the last entry to see what a tile reported.
struct RecordingListener : IMyViewCtrl {
    CWnd* GetParentGraph() override { return nullptr; }
    BOOL SendMessageA(UINT id, void* param) override
    {
        // The parameter is taken to be a CString pointer, and its text is copied so that the
        // record does not depend on the sender's string. A null parameter is recorded as an empty
        // string.
        sent.emplace_back(id, param ? *static_cast<CString*>(param) : CString());
        return TRUE;
    }
    std::vector<std::pair<UINT, CString>> sent;
};

// Estate E1 with park group G1 ("A01-P") and its park K1 ("A01-P-1", 一区).
class ParkTilesTest : public StructureFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, as the steps below build on it.
        StructureFixture::SetUp();
        // The program opens the module's pictures with its first view; so does the test.
        OpenModuleBitmapFiles();
        host = MakeHost(800, 600);
        // K1 starts with a stored count of 0 and no car spaces. AddCarSpace brings the count up to
        // date as the tests add rows.
        Run("insert into estate (id, pid, number, name, type) values ('E1', '0', 'A01', '花园小区', '住宅');"
            "insert into parks (id, pid, num, name, type) values ('G1', 'E1', 'A01-P', '南停车场', '停车场');"
            "insert into park (id, pid, number, num, name, cbamount) values ('K1', 'G1', '1', 'A01-P-1', '一区', "
            "'0')");
    }
    void TearDown() override
    {
        // The picture was built with a raw pointer to the host window, so it has to go before the
        // host, and both go before the base fixture is torn down.
        picture.reset();
        host.reset();
        StructureFixture::TearDown();
    }

    // Adds one car space to park K1. The tail becomes the name and the end of the number: "CA"
    // with "01" gives name 01 and number A01-P-1-01. The owner id may name a row of ownerinfo or
    // of companyinfo. The arguments are pasted into the statement as they are, so they must not
    // contain a quote.
    static void AddCarSpace(const CString& id, const CString& tail, const CString& ownerId = CString(),
                            const CString& use = "自用", const CString& color = "0,255,0")
    {
        Run("insert into carbarn (id, pid, num, name, ownerid, usetype, color, ischarge, area) values ('" + id +
            "', 'K1', 'A01-P-1-" + tail + "', '" + tail + "', '" + ownerId + "', '" + use + "', '" + color +
            "', '是', '12.5')");
        // The count is taken afresh from the table instead of being raised by one, so it is right
        // again after a test has emptied carbarn and added new rows.
        Run("update park set cbamount = (select count(*) from carbarn where pid = 'K1') where id = 'K1'");
    }
    // Gives the 'E' right on K1 through a row with a fixed id. The menu tests empty cellpopedom
    // before each case, so a case holds this right only if it asks for it.
    static void GrantPark()
    {
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E')");
    }

    // Builds a new picture of group G1 from the rows as they now stand and returns its first tile,
    // or null if that is no park tile. K1 is the only park these tests put in G1. The fixture owns
    // the picture, and each call destroys the one before, so tile pointers from an earlier call
    // must not be used afterwards.
    CParkWnd* OpenPark()
    {
        picture = std::make_unique<CGropuCell>("G1", 11, host.get(), &listener, CPoint(0, 0));
        picture->ShowWindow(SW_SHOW);
        return dynamic_cast<CParkWnd*>(picture->GetCellAt(0));
    }

    // Members are destroyed in reverse order, which would take the listener before the picture
    // that was given its address. TearDown therefore drops the picture explicitly.
    std::unique_ptr<CWnd> host;
    std::unique_ptr<CGropuCell> picture;
    RecordingListener listener;
};

TEST_F(ParkTilesTest, AnEstateWithoutBuildingsShowsItsParkGroupsAsParkPictures)
{
    // G2 gets a stored place and G1 gets none, so one view shows both cases. Left 300, top 100,
    // width 120 and height 120 give the rectangle 300, 100, 420, 220. The loop tells the tiles
    // apart by entity id and does not rely on their order.
    Run("insert into parks (id, pid, num, name, type) values ('G2', 'E1', 'A01-Q', '北停车场', '停车场');"
        "insert into graphcell (id, pid, celltype, entityid, l, t, w, h) values "
        "('T2', 'E1', 'ParksWnd', 'G2', '300', '100', '120', '120')");
    CGropuCell estate("E1", 1, host.get(), nullptr, CPoint(0, 0));
    ASSERT_EQ(estate.GetCellCount(), 2);
    for (int index = 0; index < 2; ++index) {
        auto* tile = dynamic_cast<CParksWnd*>(estate.GetCellAt(index));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->GetCellType(), CString("ParksWnd"));
        EXPECT_EQ(tile->GetNodeType(), 11);
        const CRect stored = tile->GetStoredRect();
        if (tile->GetEntityID() == "G2") {
            // A stored place wins.
            EXPECT_EQ(stored, CRect(300, 100, 420, 220));
            EXPECT_EQ(tile->GetName(), CString("北停车场"));
        } else {
            // Unplaced: a 120-pixel square standing on the view's lower edge.
            EXPECT_EQ(stored.Size(), CSize(120, 120));
            EXPECT_EQ(tile->GetNumber(), CString("A01-P"));
        }
    }
    estate.ShowWindow(SW_SHOW);
    for (int index = 0; index < 2; ++index)
        estate.GetCellAt(index)->ShowWindow(SW_SHOW);
    // The park picture is drawn: the sign's blue at the stored tile's corner.
    const QImage image = estate.widget()->grab().toImage();
    // The point lies 16 pixels right of and 12 below G2's corner at 300, 100. Any colour but white
    // passes, so this shows that something was painted there, not which shade.
    EXPECT_NE(image.pixelColor(316, 112), QColor(Qt::white));
    // Saving a pixmap does not create directories, so the folder has to exist before the save
    // below.
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(estate.widget()->grab(QRect(0, 0, 800, 600)).save(ESTATE_TEST_BIN "/screenshots/ParksPicture.png"));
}

TEST_F(ParkTilesTest, CarSpacesWithoutPlacesFillTheGridSixToARow)
{
    // Ids and tails are padded to two digits, so that sorting them as text gives the same order as
    // counting.
    for (int index = 1; index <= 14; ++index) {
        CString id, tail;
        id.Format("C%02d", index);
        tail.Format("%02d", index);
        AddCarSpace(id, tail);
    }
    CParkWnd* park = OpenPark();
    ASSERT_NE(park, nullptr);
    EXPECT_EQ(park->GetStoredRect().Height(), 200);
    ASSERT_EQ(park->GetCarSpaceCount(), 14);
    std::map<int, int> perRow;
    for (int index = 0; index < 14; ++index) {
        const CRect rect = park->GetCarSpace(index)->GetStoredRect();
        // Tiles are 60 by 30 with a gap of 5, so columns are 65 apart and rows 35. Index 7 is
        // column 1 of row 1 and gets 70, 40, 130, 70.
        EXPECT_EQ(rect, CRect(5 + index % 6 * 65, 5 + index / 6 * 35, 65 + index % 6 * 65, 35 + index / 6 * 35));
        ++perRow[rect.top];
    }
    // Fourteen tiles make two full rows of six and a last one of two, with tops at 5, 40 and 75.
    EXPECT_EQ(perRow, (std::map<int, int>{{5, 6}, {40, 6}, {75, 2}}));
    EXPECT_EQ(park->GetAmount(), CString("14"));
}

TEST_F(ParkTilesTest, StoredPlacesComeBackAndUnplacedCarSpacesTakeTheirRunningCell)
{
    AddCarSpace("CA", "01");
    AddCarSpace("CB", "02");
    AddCarSpace("CC", "03");
    // Place takes left, top, width and height, while the tiles answer with edges: 20, 30, 400, 200
    // comes back as 20, 30, 420, 230.
    Place("G1", "ParkWnd", "K1", 20, 30, 400, 200);
    Place("K1", "CarBarnWnd", "CB", 200, 100, 60, 30);
    CParkWnd* park = OpenPark();
    ASSERT_EQ(park->GetCarSpaceCount(), 3);
    EXPECT_EQ(park->GetStoredRect(), CRect(20, 30, 420, 230));
    // Name order 01, 02, 03: the second is placed, the third takes cell 2 all the same.
    EXPECT_EQ(park->GetCarSpace(0)->GetStoredRect(), CRect(5, 5, 65, 35));
    EXPECT_EQ(park->GetCarSpace(1)->GetStoredRect(), CRect(200, 100, 260, 130));
    EXPECT_EQ(park->GetCarSpace(2)->GetStoredRect(), CRect(135, 5, 195, 35));

    // Saving writes the park and every car space, replacing the old rows.
    park->GetCarSpace(0)->MoveWindow(10, 150, 60, 30);
    // Saving takes two calls: Save on the picture, then SaveToDataBase, whose empty text means
    // success.
    picture->Save(CPoint(0, 0));
    ASSERT_EQ(picture->SaveToDataBase().text, CString());
    // Each row's pid is the entity one level up: the park for a car space, the group for the park.
    // CC had no stored place before; the cell it was given, 135 and 5, is now written down like
    // the others.
    EXPECT_EQ(Rows("select pid, celltype, entityid, l, t, w, h from graphcell order by entityid"),
              (std::vector<std::string>{"K1|CarBarnWnd|CA|10|150|60|30", "K1|CarBarnWnd|CB|200|100|60|30",
                                        "K1|CarBarnWnd|CC|135|5|60|30", "G1|ParkWnd|K1|20|30|400|200"}));
    // The pointer is fetched again because the old tile belonged to the picture that this call
    // replaces.
    park = OpenPark();
    EXPECT_EQ(park->GetCarSpace(0)->GetStoredRect(), CRect(10, 150, 70, 180));
}

TEST_F(ParkTilesTest, TheNextCarSpaceNumberFollowsTheHighestTail)
{
    struct Case {
        std::vector<const char*> tails;
        const char* expected;
    };
    // The highest tail counts as a number, not as text: of 9 and 10 the next is 11, where text
    // order would pick 9. Gaps stay open, so 01, 02, 10 gives 11 and not 03. Tails are padded to
    // two digits but may grow, as 99 leads to 100, and an empty park starts at 01.
    const Case cases[] = {
        {{"01", "02", "10"}, "A01-P-1-11"},
        {{"9", "10"}, "A01-P-1-11"},
        {{}, "A01-P-1-01"},
        {{"99"}, "A01-P-1-100"},
    };
    for (const Case& c : cases) {
        Run("delete from carbarn");
        for (const char* tail : c.tails)
            AddCarSpace(CString("X") + tail, tail);
        EXPECT_EQ(OpenPark()->NextCarSpaceNumber(), CString(c.expected));
    }
}

TEST_F(ParkTilesTest, ParkMenuFollowsTheParkRightAndTheEditModeAndCommandsNeedTheLayerRight)
{
    struct Case {
        const char* what;
        bool parkRight;
        int edit;
        bool grayed;
    };
    // Neither the right nor the edit mode is enough alone; the commands are enabled only when both
    // are present.
    const Case cases[] = {
        {"no park right", false, 1, true},
        {"park right, edit mode off", true, 0, true},
        {"park right, edit mode on", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("delete from cellpopedom");
        if (c.parkRight)
            GrantPark();
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        OpenPark()->SendMessage(WM_RBUTTONUP);
        ASSERT_FALSE(seam.popupMenus.empty());
        const UiSeam::PopupMenuShown menu = seam.popupMenus.back();
        EXPECT_EQ(menu.texts, (std::vector<CString>{"添加车位", "修改停车场", "删除停车场"}));
        for (const auto& [id, grayed] : GrayedById(menu))
            EXPECT_EQ(grayed, c.grayed) << id;
    }
    // Without "编辑图层" every command is refused before it does anything.
    for (UINT command : {1144u, 1145u, 1147u}) {
        seam.messageBoxes.clear();
        // The last case above left the park right granted and edit mode on, so the refusal here
        // can only come from the missing layer right.
        OpenPark()->SendMessage(WM_COMMAND, command);
        EXPECT_EQ(Shown(), std::vector<CString>{kRefused}) << command;
        EXPECT_TRUE(seam.modals.empty());
    }
    EXPECT_EQ(Value("select count(*) from park"), CString("1"));
}

TEST_F(ParkTilesTest, ChangingTheParkOpensTheParkFormAndRereadsTheTile)
{
    GrantGraph({"编辑图层"});
    CParkWnd* park = OpenPark();
    // The answer runs in place of the form and changes the row directly in the database. The tile
    // can show the new name only if it reads its row again after the form closes.
    seam.AnswerModal([](CDialog&) {
        Run("update park set name = '二区' where id = 'K1'");
        return IDOK;
    });
    park->SendMessage(WM_COMMAND, 1144);
    ASSERT_EQ(seam.modals.size(), 1u);
    EXPECT_EQ(seam.modals[0].templateId, 19013u);
    EXPECT_EQ(park->GetName(), CString("二区"));
}

TEST_F(ParkTilesTest, AddingACarSpaceProposesTheNextNumberAndShowsTheSavedOne)
{
    GrantGraph({"编辑图层"});
    AddCarSpace("CA", "01");
    CParkWnd* park = OpenPark();
    // Closed without saving: no tile, the count as it was.
    seam.AnswerModal([](CDialog& sheet) {
        EXPECT_EQ(static_cast<CCarBarnInfoDlg&>(sheet).GetCarBarnNum(), CString("A01-P-1-02"));
        return IDCANCEL;
    });
    park->SendMessage(WM_COMMAND, 1145);
    EXPECT_EQ(park->GetCarSpaceCount(), 1);
    EXPECT_EQ(park->GetAmount(), CString("1"));

    // Saved under a number the operator changed.
    seam.AnswerModal([&](CDialog& dialog) {
        auto& sheet = static_cast<CCarBarnInfoDlg&>(dialog);
        Type(sheet.m_dataPage, 4001, "07");
        // The reply is queued before the click, because the save asks its question while the click
        // is still being handled.
        seam.AnswerMessageBox(IDOK);
        Click(sheet, 3147);
        return IDOK;
    });
    park->SendMessage(WM_COMMAND, 1145);
    ASSERT_EQ(park->GetCarSpaceCount(), 2);
    CCarBarnWnd* added = park->GetCarSpace(1);
    EXPECT_EQ(added->GetNumber(), CString("A01-P-1-07"));
    EXPECT_EQ(park->GetAmount(), CString("2"));
    EXPECT_EQ(Value("select cbamount from park where id = 'K1'"), CString("2"));
    // It sits where the park, opened again, puts it.
    const CRect placed = added->GetStoredRect();
    EXPECT_NE(placed, park->GetCarSpace(0)->GetStoredRect());
    // This replaces the picture, so the earlier park and added pointers are finished; only the
    // copied rectangle is carried over. The car space is then looked up by number, not by index.
    CParkWnd* again = OpenPark();
    ASSERT_EQ(again->GetCarSpaceCount(), 2);
    for (int index = 0; index < 2; ++index) {
        if (again->GetCarSpace(index)->GetNumber() == CString("A01-P-1-07")) {
            EXPECT_EQ(again->GetCarSpace(index)->GetStoredRect(), placed);
        }
    }
}

TEST_F(ParkTilesTest, DeletingAParkAsksIsRefusedWithFeeRecordsAndTakesItsCarSpaces)
{
    GrantGraph({"编辑图层"});
    AddCarSpace("CA", "01");
    // Park K9 has the number A01-P-10, which begins with K1's A01-P-1. It is there to catch a
    // delete that matches numbers by their bare beginning.
    Run("insert into carchargeitem (id, pid, carid, unprice) values ('I1', '0', 'A01-P-1-01', '100');"
        "insert into parks (id, pid, num, name) values ('G9', 'E1', 'A01-P-10', '别处');"
        "insert into park (id, pid, num, name) values ('K9', 'G9', 'A01-P-10', '别区');");
    CParkWnd* park = OpenPark();

    seam.AnswerMessageBox(IDCANCEL);
    park->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Shown(), std::vector<CString>{"确实要删除一区吗？"});
    EXPECT_EQ(Value("select count(*) from park"), CString("2"));

    // A fee record of the park's car space refuses the delete; one of
    // another park whose number merely begins alike does not.
    Run("insert into propertyfee (id, pid, style) values ('F1', 'A01-P-1-01', '车位费')");
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    park->SendMessage(WM_COMMAND, 1147);
    // Only the last message is compared, since the confirming question comes before the refusal.
    EXPECT_EQ(Shown().back(), CString("此停车场有收费记录，要删除此停车场，请先删除它的收费记录！！"));
    EXPECT_EQ(Value("select count(*) from carbarn"), CString("1"));

    // The fee now belongs to A01-P-10-01. It starts with the same characters as K1's number but is
    // no car space of K1, so the delete must go through.
    Run("update propertyfee set pid = 'A01-P-10-01'");
    seam.AnswerMessageBox(IDOK);
    park->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Rows("select id from park"), std::vector<std::string>{"K9"});
    // The two counts are joined as text, so "00" means that both the car spaces and their charge
    // items are gone.
    EXPECT_EQ(Value("select count(*) from carbarn") + Value("select count(*) from carchargeitem"), CString("00"));
    ASSERT_FALSE(listener.sent.empty());
    EXPECT_EQ(listener.sent.back(), std::make_pair(1164u, CString("K1")));
}

TEST_F(ParkTilesTest, CarSpaceTilesShowTheirHolderRoomAndData)
{
    // The two room numbers differ in form on purpose. A01-3-0101 has a hyphen after the estate
    // number and is shown as 3-0101; A01305 has none, and its room line stays empty.
    Run("insert into ownerinfo (id, pid, name, roomid) values ('O1', '0', '张三', 'A01-3-0101');"
        "insert into companyinfo (id, pid, name, roomid) values ('M1', '0', '天成公司', 'A01305');");
    AddCarSpace("CA", "01", "O1");
    AddCarSpace("CB", "02", "M1", "商用", "300,0,7");
    AddCarSpace("CC", "03", "NOBODY");
    Run("insert into warninfo (id, pid, type) values ('W1', 'A01-P-1-03', '车位费')");
    CParkWnd* park = OpenPark();
    CCarBarnWnd* owner = park->GetCarSpace(0);
    EXPECT_EQ(owner->GetText(), CString("车位名称：01\n车位编号：A01-P-1-01\n业主名称：张三\n房间编号：A01-3-0101\n"
                                        "是否使用：是\n是否收费：是\n使用面积：12.5"));
    EXPECT_EQ(owner->GetRoomLine(), CString("3-0101"));
    CCarBarnWnd* company = park->GetCarSpace(1);
    EXPECT_EQ(company->GetHolderName(), CString("天成公司"));
    EXPECT_TRUE(company->GetText().Find("公司名称：天成公司") >= 0);
    EXPECT_EQ(company->GetRoomLine(), CString());
    CCarBarnWnd* unknown = park->GetCarSpace(2);
    // The holder id NOBODY is in neither table. Joining name and room checks in one step that both
    // are empty.
    EXPECT_EQ(unknown->GetHolderName() + unknown->GetHolderRoom(), CString());

    park->SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOZORDER);
    // The colour's parts are taken modulo 256: "300,0,7" paints (44, 0, 7).
    const QImage image = park->widget()->grab().toImage();
    const CRect rect = company->GetStoredRect();
    // The sampled point is the middle of the 60 by 30 tile. The red part 300 becomes 300 - 256 =
    // 44.
    EXPECT_EQ(image.pixelColor(rect.left + 30, rect.top + 15), QColor(44, 0, 7));
    SaveScreenshot(*park, "ParkWithCarSpaces");
}

// Within the shades that smoothing gives a glyph's edge.
bool Near(const QColor& a, const QColor& b)
{
    // All three channels must differ by less than 40, so 39 still counts and 40 does not. Black
    // and white are far enough apart that no pixel can count as both.
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
           std::abs(a.blue() - b.blue()) < 40;
}

TEST_F(ParkTilesTest, CarSpaceTextStandsOutFromItsColour)
{
    Run("insert into ownerinfo (id, pid, name, roomid) values ('O1', '0', '张三', 'A01-3-0101')");
    // Each background is far from both black and white by the measure of Near; the closest is
    // 151,203,255, whose red is 104 away from white. Only drawn text can therefore be counted.
    // That colour has as much blue as 0,0,255 yet takes black text, so blue alone does not decide.
    const struct {
        const char* color;
        QColor text;
        QColor hidden;
    } cases[] = {
        {"0,0,255", Qt::white, Qt::black},
        {"0,0,128", Qt::white, Qt::black},
        {"255,255,0", Qt::black, Qt::white},
        {"151,203,255", Qt::black, Qt::white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        Run("delete from carbarn");
        AddCarSpace("CA", "01", "O1", "自用", c.color);
        CParkWnd* park = OpenPark();
        ASSERT_EQ(park->GetCarSpaceCount(), 1);
        park->SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOZORDER);
        const QImage image = park->widget()->grab().toImage();
        const CRect tile = park->GetCarSpace(0)->GetStoredRect();
        int text = 0;
        int hidden = 0;
        // The outermost pixel on each side is left out, so that a tile's edge is not counted as
        // text.
        for (int y = tile.top + 1; y < tile.bottom - 1; ++y) {
            for (int x = tile.left + 1; x < tile.right - 1; ++x) {
                text += Near(image.pixelColor(x, y), c.text);
                hidden += Near(image.pixelColor(x, y), c.hidden);
            }
        }
        EXPECT_GT(text, 10);
        EXPECT_EQ(hidden, 0);
    }
}

TEST_F(ParkTilesTest, WarningMarksFollowTheArrearsServiceStamp)
{
    AddCarSpace("CA", "01");
    Run("insert into warninfo (id, pid, type) values ('W1', 'A01-P-1-01', '车位费')");
    CParkWnd* park = OpenPark();
    CCarBarnWnd* carSpace = park->GetCarSpace(0);
    EXPECT_TRUE(carSpace->HasWarning());

    // The row is removed first, so a mark that stays after the next tick proves that the table was
    // not read.
    Run("delete from warninfo");
    // The same stamp: nothing is read again.
    park->OnWarningTick("TRUE", "");
    EXPECT_TRUE(carSpace->HasWarning());
    park->OnWarningTick("TRUE", "2026-01-01 10:00:00");
    EXPECT_FALSE(carSpace->HasWarning());

    // A hidden tile keeps the change for when it is shown again.
    Run("insert into warninfo (id, pid, type) values ('W2', 'A01-P-1-01', '车位费')");
    carSpace->ShowWindow(SW_HIDE);
    // The stamp must differ from the last one again, or the tick would be ignored and nothing
    // would be left pending.
    park->OnWarningTick("TRUE", "2026-01-01 10:00:30");
    EXPECT_TRUE(carSpace->IsReloadPending());
    EXPECT_FALSE(carSpace->HasWarning());
    // Showing the tile does the postponed read and clears the pending flag, without another tick.
    carSpace->ShowWindow(SW_SHOW);
    EXPECT_TRUE(carSpace->HasWarning());
    EXPECT_FALSE(carSpace->IsReloadPending());
}

TEST_F(ParkTilesTest, CarSpaceMenuDeleteFollowsRightsAndTheTileLeavesItsPark)
{
    AddCarSpace("CA", "01");
    AddCarSpace("CB", "02");
    struct Case {
        const char* what;
        bool right;
        int edit;
        bool grayed;
    };
    for (const Case& c : {Case{"no right", false, 1, true}, Case{"edit mode off", true, 0, true},
                          Case{"right and edit mode", true, 1, false}}) {
        SCOPED_TRACE(c.what);
        Run("delete from cellpopedom");
        if (c.right)
            GrantPark();
        CPopedomMng::GetPopedomMng()->SetEdit(c.edit);
        OpenPark()->GetCarSpace(0)->SendMessage(WM_RBUTTONUP);
        const UiSeam::PopupMenuShown menu = seam.popupMenus.back();
        EXPECT_EQ(menu.texts, (std::vector<CString>{"车位信息", "删除车位"}));
        auto grayed = GrayedById(menu);
        // The information command stays enabled in every case; only the delete follows the right
        // and the edit mode.
        EXPECT_FALSE(grayed[1037]);
        EXPECT_EQ(grayed[1147], c.grayed);
    }

    // The layer right and the car-space right are both checked when the command arrives.
    Run("delete from cellpopedom");
    GrantGraph({"编辑图层"});
    seam.messageBoxes.clear();
    // Edit mode is still on from the last case and the layer right is granted, so it is the
    // missing right on the park that refuses the command.
    OpenPark()->GetCarSpace(0)->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Shown(), std::vector<CString>{kRefused});
    GrantPark();

    Run("insert into propertyfee (id, pid, style) values ('F1', 'A01-P-1-01', '车位费')");
    // One park tile is kept for both deletes, so the counts below show the open tile changing, not
    // a fresh read. The fee row names only car space 01, which is why 02 can go.
    CParkWnd* park = OpenPark();
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    park->GetCarSpace(0)->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"确实要删除01吗？", "此车位有收费记录，要删除此车位，请先删除它的收费记录！！"}));
    EXPECT_EQ(park->GetCarSpaceCount(), 2);

    seam.AnswerMessageBox(IDOK);
    park->GetCarSpace(1)->SendMessage(WM_COMMAND, 1147);
    EXPECT_EQ(park->GetCarSpaceCount(), 1);
    EXPECT_EQ(park->GetAmount(), CString("1"));
    EXPECT_EQ(Rows("select id from carbarn"), std::vector<std::string>{"CA"});
}

TEST_F(ParkTilesTest, DoubleClickOpensTheCarSpaceSheetAndTheTileRereadsItsRow)
{
    Run("insert into companyinfo (id, pid, name, roomid) values ('M1', '0', '天成公司', 'A01-5-305')");
    AddCarSpace("CB", "02", "M1", "商用");
    CCarBarnWnd* carSpace = OpenPark()->GetCarSpace(0);
    seam.AnswerModal([](CDialog& dialog) {
        auto& sheet = static_cast<CCarBarnInfoDlg&>(dialog);
        EXPECT_EQ(sheet.GetCarBarnNum(), CString("A01-P-1-02"));
        // A company holds it: the holder page is the company's.
        EXPECT_EQ(TextOf(sheet, 4120), CString("公司资料"));
        // The colour is changed behind the sheet's back, so the tile shows 1,2,3 only if it
        // rereads its row after the sheet closes.
        Run("update carbarn set color = '1,2,3' where id = 'CB'");
        return IDOK;
    });
    carSpace->SendMessage(WM_LBUTTONDBLCLK);
    ASSERT_EQ(seam.modals.size(), 1u);
    EXPECT_EQ(seam.modals[0].templateId, 20007u);
    EXPECT_EQ(carSpace->GetColor(), CString("1,2,3"));
}

}  // namespace park_tiles_test
