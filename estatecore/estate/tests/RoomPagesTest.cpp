#include "EstateFixture.h"

#include "estatecore/estate/CCloneDlg.h"
#include "estatecore/estate/CRoomInfoDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace {

const char* kAdminRole = "40698C7A188B97BC4C32D8DD0B27B9E9";

class RoomPagesTest : public EstateFixture {
protected:
    void SetUp() override
    {
        EstateFixture::SetUp();
        LogInAdmin(kAdminRole);
        ASSERT_TRUE(m_host.Create(4010));
        m_host.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        m_host.DestroyWindow();
        EstateFixture::TearDown();
    }

    // A page made inside the host window, for one room.
    void OpenRoom(CRoomInfoDlg& page, const CString& num, UINT kind, int newRoom)
    {
        page.SetRoomNum(num, kind, newRoom);
        ASSERT_TRUE(page.Create(4014, &m_host));
    }

    CDialog m_host{4010};
};

TEST_F(RoomPagesTest, ANewRoomIsProposedSavedAndNamedOncePerCell)
{
    CRoomInfoDlg page;
    OpenRoom(page, "A01-3-1-07", 0, 1);
    EXPECT_EQ(TextOf(page, 4041), CString("A01-3-1"));
    EXPECT_EQ(TextOf(page, 4001), CString("07"));
    EXPECT_EQ(TextOf(page, 3006), CString("07"));
    EXPECT_TRUE(page.GetDlgItem(4001)->IsWindowEnabled());
    Type(page, 4030, "");
    Type(page, 4031, "");
    Type(page, 4046, "2.5");
    Type(page, 3006, "0101");  // the name of another room of the cell
    EXPECT_FALSE(page.Save());
    EXPECT_EQ(Shown(), std::vector<CString>{"此名称已经存在，请选择其它的名称 。"});
    Type(page, 3006, "0107");
    // A cancelled colour dialog keeps the colour; a chosen one is saved.
    seam.AnswerColorDialog(RGB(10, 20, 30), FALSE);
    Click(page, 3138);
    EXPECT_EQ(page.m_strColor, CString("0,255,0"));
    seam.AnswerColorDialog(RGB(10, 20, 30));
    Click(page, 3138);
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(page.GetRoomNum(), CString("A01-3-1-07"));
    EXPECT_EQ(Value("select pid || '|' || buildarea || '|' || usearea || '|' || hamount || '|' || usetype || '|' || "
                    "color || '|' || upstate from room where num = 'A01-3-1-07'"),
              CString("C1|0|0|2|自用|10,20,30|0"));
    ExpectTidyLayout(page, "CRoomInfoDlg", true);
}

// A new room counts in its cell's rooms in the transaction that saves it:
// when the count cannot be written, the room is not saved either.
TEST_F(RoomPagesTest, ANewRoomAndItsCellsRoomCountAreSavedTogether)
{
    CRoomInfoDlg page;
    OpenRoom(page, "A01-3-1-07", 0, 1);
    Type(page, 3006, "0107");
    Run("create trigger refuse before update on cell begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(page.Save());
    EXPECT_EQ(Shown().back().Left(4), CString("保存失败"));
    EXPECT_EQ(Value("select count(*) from room where num = 'A01-3-1-07'"), CString("0"));
    Run("drop trigger refuse");
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Value("select roomamount from cell where id = 'C1'"),
              Value("select count(*) from room where pid = 'C1'"));
}

TEST_F(RoomPagesTest, AreasAreCheckedAndAChangeOfAreaResetsTheUploadState)
{
    Run("update room set buildarea = '75', usearea = '70', upstate = '1' where id = 'R1'");
    struct Case {
        const char* build;
        const char* use;
        const char* remark;
        const char* message;  // null: saved
        const char* upstate;  // after the save
    };
    const Case cases[] = {
        {"75", "80", "", "套内面积不能大于建筑面积。", "1"},
        {"75.0", "75", "", nullptr, "0"},          // the texts differ
        {"75.0", "75", "只改备注", nullptr, "1"},  // only the remark changed
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        CRoomInfoDlg page;
        OpenRoom(page, "A01-3-1-0101", 0, 0);
        EXPECT_FALSE(page.GetDlgItem(4001)->IsWindowEnabled());
        Type(page, 4030, c.build);
        Type(page, 4031, c.use);
        Type(page, 3015, c.remark);
        EXPECT_EQ(page.Save(), c.message == nullptr) << c.use;
        EXPECT_EQ(Shown(), c.message ? std::vector<CString>{c.message} : std::vector<CString>{});
        EXPECT_EQ(Value("select upstate from room where id = 'R1'"), CString(c.upstate)) << c.use << c.remark;
        page.DestroyWindow();
        Run("update room set upstate = '1' where id = 'R1'");
    }
}

TEST_F(RoomPagesTest, ACommercialRoomHidesItsHomeCountsAndAnOperatorWithoutTheRightSeesNothingEditable)
{
    CRoomInfoDlg page;
    OpenRoom(page, "A01-3-1-0101", 1, 0);
    for (int id : {4067, 4048, 4049, 4050, 4051})
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowVisible()) << id;
    EXPECT_TRUE(page.GetDlgItem(4046)->IsWindowVisible());
    page.DestroyWindow();

    Run("insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R', '0', '收费员', '', '', '')");
    LogInAdmin("R");
    CRoomInfoDlg locked;
    OpenRoom(locked, "A01-3-1-0101", 0, 0);
    for (int id : {4030, 4041, 4067, 4049, 4046, 4066, 4065, 3006, 4001, 3015, 4048, 4031, 4050, 4051, 3138})
        EXPECT_FALSE(locked.GetDlgItem(id)->IsWindowEnabled()) << id;
}

TEST_F(RoomPagesTest, CloningCopiesTheSourceToTheTargetsOnly)
{
    Run("insert into room (id, pid, num, name) values ('R10', 'C1', 'A01-3-1-10', '10');"
        "update room set buildarea = '88', withasunny = '南', color = '1,2,3' where id = 'R1'");
    first::CCloneDlg page;
    page.SetSourceNum("A01-3-1-0101");
    ASSERT_TRUE(page.Create(5015, &m_host));
    page.SetCloneType(0);
    // Shorter numbers first.
    std::vector<CString> candidates;
    for (int item = 0; item < page.m_candidates.GetCount(); ++item) {
        CString text;
        page.m_candidates.GetText(item, text);
        candidates.push_back(text);
    }
    EXPECT_EQ(candidates, (std::vector<CString>{"A01-3-1-10", "A01-3-1-0101", "A01-3-1-0102"}));

    Click(page, 4148);
    EXPECT_EQ(Shown(), std::vector<CString>{"克隆失败！"});

    seam.messageBoxes.clear();
    page.m_candidates.ClickItem(2);
    Click(page, 3119);
    EXPECT_EQ(page.m_targets.GetCount(), 1);
    // Enter clones as the clone button does, and goes no further.
    MSG enter;
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(page.PreTranslateMessage(&enter));
    EXPECT_EQ(Shown(), std::vector<CString>{"克隆成功！"});
    EXPECT_EQ(Value("select buildarea || '|' || withasunny || '|' || color from room where id = 'R2'"),
              CString("88|南|1,2,3"));
    EXPECT_EQ(Value("select isnull(buildarea, 'none') from room where id = 'R10'"), CString("none"));
    ExpectTidyLayout(page, "CCloneDlg", true);
}

TEST_F(RoomPagesTest, CarSpaceFeesGoToTheChosenCarSpacesInTheSameTransaction)
{
    Run("insert into parks (id, pid, num, name) values ('PS', 'E1', 'A01-P', '车场');"
        "insert into park (id, pid, num, name) values ('PK', 'PS', 'A01-P-1', '一区');"
        "insert into carbarn (id, pid, num, area) values ('K1', 'PK', 'A01-P-1-1', '12');"
        "insert into carbarn (id, pid, num) values ('K2', 'PK', 'A01-P-1-2');"
        "insert into carbarn (id, pid, num) values ('K3', 'PK', 'A01-P-1-3');"
        "insert into carchargeitem (id, pid, carid, unprice, name) values ('F1', '0', 'A01-P-1-1', '100', '车位费');"
        "insert into carchargeitem (id, pid, carid, unprice, name) values ('F3', '0', 'A01-P-1-3', '50', '车位费')");
    first::CCloneDlg page;
    page.SetSourceNum("A01-P-1-1");
    ASSERT_TRUE(page.Create(5015, &m_host));
    page.SetCloneType(1);
    EXPECT_EQ(TextOf(page, 19116), CString("源车位编号:"));
    EXPECT_TRUE(page.GetDlgItem(4108)->IsWindowVisible());
    static_cast<CButton*>(page.GetDlgItem(4108))->Click();
    page.m_candidates.ClickItem(1);
    Click(page, 3119);
    Click(page, 4148);
    EXPECT_EQ(Shown(), std::vector<CString>{"克隆成功！"});
    EXPECT_EQ(Value("select c.area || '|' || i.unprice || '|' || (c.carfeeid = i.id) from carbarn c, carchargeitem i "
                    "where i.carid = c.num and c.id = 'K2'"),
              CString("12|100|1"));
    // A car space that was not chosen keeps its own fees.
    EXPECT_EQ(Value("select unprice from carchargeitem where carid = 'A01-P-1-3'"), CString("50"));
}

}  // namespace
