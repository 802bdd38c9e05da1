/*
 * Opens the room page and the clone page as children of one host dialog and checks what they show
 * and what they write. The host is created and shown in the set-up, because a control counts as
 * visible only while its parents are visible too. The tests seed rows by SQL, drive the controls
 * by id, then read the recorded message boxes through Shown() and the tables through Value().
 */
#include "EstateFixture.h"

#include "estatecore/estate/CCloneDlg.h"
#include "estatecore/estate/CRoomInfoDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace room_pages_test {

// The role the set-up logs in with; the first test later swaps it for a role whose rights are
// empty.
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
        // The pages are locals of the test bodies and are destructed before this runs, so the host
        // goes after its children.
        m_host.DestroyWindow();
        EstateFixture::TearDown();
    }

    // A page made inside the host window, for one room.
    void OpenRoom(CRoomInfoDlg& page, const CString& num, UINT kind, int newRoom)
    {
        // Handed over before Create, so that the values are in place when the dialog initialises.
        page.SetRoomNum(num, kind, newRoom);
        ASSERT_TRUE(page.Create(4014, &m_host));
    }

    CDialog m_host{4010};
};

TEST_F(RoomPagesTest, ACommercialRoomHidesItsHomeCountsAndAnOperatorWithoutTheRightSeesNothingEditable)
{
    CRoomInfoDlg page;
    OpenRoom(page, "A01-3-1-0101", 1, 0);
    for (int id : {4067, 4048, 4049, 4050, 4051})
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowVisible()) << id;
    EXPECT_TRUE(page.GetDlgItem(4046)->IsWindowVisible());
    page.DestroyWindow();

    // The new role has no menu, estate or graph rights. The second page uses kind 0, and its list
    // takes in the five ids that kind 1 hid, so those are checked for being disabled as well.
    Run("insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R', '0', '收费员', '', '', '')");
    LogInAdmin("R");
    CRoomInfoDlg locked;
    OpenRoom(locked, "A01-3-1-0101", 0, 0);
    for (int id : {4030, 4041, 4067, 4049, 4046, 4066, 4065, 3006, 4001, 3015, 4048, 4031, 4050, 4051, 3138})
        EXPECT_FALSE(locked.GetDlgItem(id)->IsWindowEnabled()) << id;
}

// The copied areas price the targets' area-based charges: they are queued for
// the arrears service, the source and the rooms not chosen are not.
TEST_F(RoomPagesTest, CloningCopiesTheSourceToTheTargetsOnly)
{
    // The queue is emptied here, so what it holds at the end comes from the clone alone.
    Run("insert into room (id, pid, num, name) values ('R10', 'C1', 'A01-3-1-10', '10');"
        "update room set buildarea = '88', withasunny = '南', color = '1,2,3' where id = 'R1';"
        "update config set va = '' where name = 'chargeroomid'");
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
    // A plain text order would put A01-3-1-0101 before A01-3-1-10, since 0 sorts before 1; the
    // shorter length decides first.
    EXPECT_EQ(candidates, (std::vector<CString>{"A01-3-1-10", "A01-3-1-0101", "A01-3-1-0102"}));

    // No target has been chosen yet, so the clone button has to fail.
    Click(page, 4148);
    EXPECT_EQ(Shown(), std::vector<CString>{"克隆失败！"});

    seam.messageBoxes.clear();
    // Index 2 is A01-3-1-0102, the room R2; button 3119 moves it to the targets.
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
    // R10 was offered but not chosen; its area was never set, so it has to stay null.
    EXPECT_EQ(Value("select isnull(buildarea, 'none') from room where id = 'R10'"), CString("none"));
    EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString("A01-3-1-0102,"));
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
    // Index 1 is A01-P-1-2, seeded with neither an area nor a fee.
    page.m_candidates.ClickItem(1);
    Click(page, 3119);
    Click(page, 4148);
    EXPECT_EQ(Shown(), std::vector<CString>{"克隆成功！"});
    // Area 12 comes from K1 and price 100 from F1; the final 1 says that the car space points at
    // the fee row made for it.
    EXPECT_EQ(Value("select c.area || '|' || i.unprice || '|' || (c.carfeeid = i.id) from carbarn c, carchargeitem i "
                    "where i.carid = c.num and c.id = 'K2'"),
              CString("12|100|1"));
    // A car space that was not chosen keeps its own fees.
    EXPECT_EQ(Value("select unprice from carchargeitem where carid = 'A01-P-1-3'"), CString("50"));
}

}  // namespace room_pages_test
