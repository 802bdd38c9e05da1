/*
 * Drives the room hub the way an operator does and checks what reaches the database. A test
 * prepares a room, opens the hub modally, types into its pages and clicks 3147 to save; the
 * messages and the stored rows are then compared. Two rules run through the tests: the pages are
 * saved together or not at all, and a room whose dues are affected is added to the comma-ended
 * list in the config row chargeroomid. The fixture can make writes to a chosen table fail, which
 * is how the rollback is exercised.
 */
#include "estatecore/core/InternalOpener.h"
#include "estatecore/owners/CInfoDlg.h"

#include "OwnersFixture.h"

namespace c_info_dlg_test {

class InfoDlgTest : public OwnersFixture {
protected:
    // Opens the hub on the stored room kRoom. Kind 0 gives the hub with an owner page and kind 1
    // the one with a company page; the last argument of SetRoomNum is 0 for a stored room and 1
    // for a new one. The drive callback runs while the hub is open.
    void RunHub(UINT kind, const std::function<void(CInfoDlg&)>& drive)
    {
        CInfoDlg hub(nullptr);
        hub.SetRoomNum(kRoom, kind, 0);
        RunModal<CInfoDlg>(hub, drive);
    }
    static std::string Col(const char* sql) { return Count(sql); }
};

TEST_F(InfoDlgTest, PagesShareOneRectangleAndSwitchByKind)
{
    GiveRoomAnOwner();
    RunHub(0, [&](CInfoDlg& hub) {
        CString title;
        hub.GetWindowText(title);
        EXPECT_EQ(title.toStdString(), "A01-3-1-0101号房间基本信息");
        EXPECT_EQ(TextOf(hub, 4120).toStdString(), "业主资料");
        EXPECT_EQ(TextOf(hub, 4124).toStdString(), "退业主押金");
        EXPECT_TRUE(Visible(hub.m_roomPage));
        EXPECT_FALSE(Visible(hub.m_ownerPage));
        // The page buttons are 4119 for the room, 4120 for the holder, 4122 for the resident and
        // 4148 for the clone page. The hidden pages are checked too, because the pages lie on top
        // of each other and one left visible would cover the next.
        Click(hub, 4120);
        EXPECT_TRUE(Visible(hub.m_ownerPage));
        EXPECT_EQ(TextOf(hub.m_ownerPage, 3006).toStdString(), "张三");
        Click(hub, 4148);
        EXPECT_TRUE(Visible(hub.m_clonePage));
        Click(hub, 4122);
        EXPECT_TRUE(Visible(hub.m_residentPage));
        EXPECT_FALSE(Visible(hub.m_ownerPage));
        Click(hub, 4119);
        EXPECT_TRUE(Visible(hub.m_roomPage));
        EXPECT_FALSE(Visible(hub.m_residentPage) || Visible(hub.m_ownerPage) || Visible(hub.m_companyPage) ||
                     Visible(hub.m_clonePage));
        CRect owner, company, room;
        hub.m_ownerPage.GetWindowRect(&owner);
        hub.m_companyPage.GetWindowRect(&company);
        hub.m_roomPage.GetWindowRect(&room);
        EXPECT_EQ(owner, company);
        EXPECT_EQ(owner, room);
        ExpectTidyLayout(hub, "CInfoDlg-room", false);
        Click(hub, 4120);
        ExpectTidyLayout(hub, "CInfoDlg", false);
    });

    GiveRoomACompany("A01-3-1-0102");
    CInfoDlg hub(nullptr);
    // Kind 1 reuses the same buttons with company captions: 4120 now opens the company page, and
    // the resident button 4122 is hidden.
    hub.SetRoomNum("A01-3-1-0102", 1, 0);
    RunModal<CInfoDlg>(hub, [&](CInfoDlg& d) {
        EXPECT_EQ(TextOf(d, 4120).toStdString(), "公司资料");
        EXPECT_EQ(TextOf(d, 4125).toStdString(), "公司变更");
        EXPECT_EQ(TextOf(d, 4124).toStdString(), "押金管理");
        EXPECT_FALSE(Visible(*d.GetDlgItem(4122)));
        Click(d, 4120);
        EXPECT_TRUE(Visible(d.m_companyPage));
        EXPECT_EQ(TextOf(d.m_companyPage, 3006).toStdString(), "甲公司");
        EXPECT_EQ(TextOf(d.m_companyPage, 19119).toStdString(), "合同终止日:");
        ExpectTidyLayout(d, "CInfoDlg-company", false);
    });
}

TEST_F(InfoDlgTest, FirstOwnerSavedWithRoomAndChargesSeededOnce)
{
    AssignCharges();
    RunHub(0, [&](CInfoDlg& hub) {
        Type(hub.m_ownerPage, 3006, "李四");
        // 4139 is the move-in date (belongdate) and 4140 the receiving date (receivedate). The two
        // differ here so that the query below can tell which one went where: the room's udate ends
        // up as the receiving date, 2025-04-20.
        PickDate(hub.m_ownerPage, 4139, 2025, 5, 1);
        PickDate(hub.m_ownerPage, 4140, 2025, 4, 20);
        Type(hub.m_residentPage, 3006, "王五");
        Click(hub, 3147);
        // A second save with the same date seeds nothing more.
        Click(hub, 3147);
    });
    ASSERT_EQ(Shown(), (std::vector<CString>{"你的记录已成功保存。", "你的记录已成功保存。"}));
    EXPECT_EQ(
        Col("select o.name || '|' || o.belongdate || '|' || o.receivedate || '|' || r.udate from room r, ownerinfo o "
            "where r.ownerid = o.id and r.num = 'A01-3-1-0101'"),
        "李四|2025-05-01|2025-04-20|2025-04-20");
    EXPECT_EQ(Col("select count(*) from ownerinfo"), "1");
    EXPECT_EQ(Col("select u.name from userinfo u, room r where r.residentid = u.id and r.num = 'A01-3-1-0101'"),
              "王五");
    EXPECT_EQ(Col("select group_concat(name || '@' || starttime || '@' || charge, ';') from "
                  "(select * from othercharge order by name)"),
              "暖气费@2024-11-15@0;卫生费@" + Today() + "@0");
    // The move-in date reaches U3 alone. U1 starts today, U2 on 2024-11-15, and U4 stays without a
    // date.
    EXPECT_EQ(
        Col("select group_concat(id || '=' || isnull(bdate, ''), ';') from (select * from usercharge order by id)"),
        "U1=" + Today() + ";U2=2024-11-15;U3=2025-05-01;U4=");
    EXPECT_EQ(Col("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,");
}

// The cell part of a stored room's number stays editable, but the room keeps
// its number: a moved owner date restarts its charges all the same.
TEST_F(InfoDlgTest, AnEditedCellPartOfTheNumberKeepsTheChargeRestart)
{
    GiveRoomAnOwner();
    AssignCharges();
    RunHub(0, [&](CInfoDlg& hub) {
        EXPECT_TRUE(hub.m_roomPage.GetDlgItem(4041)->IsWindowEnabled());
        // The form's number would now be A01-3-9-0101, under which no room is stored.
        // RestartRoomCharges would find no holder there and return without writing, so the restart
        // has to go by the loaded number A01-3-1-0101.
        Type(hub.m_roomPage, 4041, "A01-3-9");
        PickDate(hub.m_ownerPage, 4139, 2025, 5, 1);
        Click(hub, 3147);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"你的记录已成功保存。"}));
    EXPECT_EQ(Col("select group_concat(num, ' ') from (select num from room order by num) s"),
              "A01-3-1-0101 A01-3-1-0102");
    EXPECT_EQ(Col("select bdate from usercharge where id = 'U3'"), "2025-05-01");
    EXPECT_EQ(Col("select count(*) from othercharge where roomid = 'A01-3-1-0101' and ownerid = 'O1'"), "2");
    EXPECT_EQ(Col("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,");
}

TEST_F(InfoDlgTest, UnchangedOwnerDateSeedsNothingAndQueuesNothing)
{
    GiveRoomAnOwner();
    AssignCharges();
    RunHub(0, [&](CInfoDlg& hub) {
        // Only the telephone changes. The holder date is the same before and after the save, so
        // RestartRoomCharges skips the charges, and the unchanged name gives no reason to queue
        // the room either.
        Type(hub.m_ownerPage, 4126, "1234567");
        Click(hub, 3147);
    });
    EXPECT_EQ(Col("select telephone from ownerinfo where id = 'O1'"), "1234567");
    EXPECT_EQ(Col("select count(*) from othercharge"), "0");
    EXPECT_EQ(Col("select isnull(va, '') from config where name = 'chargeroomid'"), "");
}

TEST_F(InfoDlgTest, AChoiceLeftEmptyShowsEmptyAndStaysEmptyOnSave)
{
    GiveRoomAnOwner();
    Run("insert into userinfo (id, pid, name) values ('U1', '0', '王五');"
        "update room set residentid = 'U1' where num = 'A01-3-1-0101'");
    // The empty round catches a choice box that falls back to its first entry, which the save
    // would then store unasked. The 女 round shows that a filled choice survives the same path. The
    // occupancy 是 must come through both unchanged.
    for (const char* stored : {"", "女"}) {
        CString sql;
        sql.Format("update ownerinfo set sex = '%s'; update userinfo set sex = '%s'; update room set withasunny = '%s'",
                   stored, stored, *stored ? "南" : "");
        Run(sql);
        RunHub(0, [&](CInfoDlg& hub) {
            EXPECT_EQ(TextOf(hub.m_ownerPage, 4123), CString(stored));
            EXPECT_EQ(TextOf(hub.m_residentPage, 4123), CString(stored));
            EXPECT_EQ(TextOf(hub.m_roomPage, 4066), CString(*stored ? "南" : ""));
            Click(hub, 3147);
        });
        EXPECT_EQ(Col("select o.sex || '|' || u.sex || '|' || r.withasunny || '|' || r.isbelong from ownerinfo o, "
                      "userinfo u, room r where o.id = 'O1' and u.id = 'U1' and r.num = 'A01-3-1-0101'"),
                  std::string(stored) + "|" + stored + "|" + (*stored ? "南" : "") + "|是");
    }
}

TEST_F(InfoDlgTest, CommercialRoomKeepsItsCompanyWhenThePageRefuses)
{
    GiveRoomACompany();
    RunHub(1, [&](CInfoDlg& hub) {
        Type(hub.m_residentPage, 3006, "王五");
        // An empty company name makes the company page refuse the save. The resident typed before
        // it must not be stored, and the room must still point to K1 rather than lose its holder.
        Type(hub.m_companyPage, 3006, "");
        Click(hub, 3147);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"公司名称不能为空。"}));
    EXPECT_EQ(Col("select ownerid from room where num = 'A01-3-1-0101'"), "K1");
    EXPECT_EQ(Col("select count(*) from userinfo"), "0");
}

TEST_F(InfoDlgTest, RefusedWriteSavesNoPageAndSaysSo)
{
    GiveRoomACompany();
    // The failure comes from the database here, not from a check of the form, so it strikes after
    // the room has been written in the open transaction. The rollback has to take that back.
    RefuseWrites("companyinfo");
    RunHub(1, [&](CInfoDlg& hub) {
        Type(hub.m_residentPage, 3006, "王五");
        Type(hub.m_companyPage, 4126, "88888888");
        Click(hub, 3147);
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    // The message goes on with the database's reason, so only its beginning is compared.
    EXPECT_TRUE(seam.messageBoxes[0].text.Find("保存失败！") == 0);
    EXPECT_EQ(Col("select ownerid from room where num = 'A01-3-1-0101'"), "K1");
    EXPECT_EQ(Col("select count(*) from userinfo"), "0");
}

// Each page also saves alone, in a transaction of its own.
TEST_F(InfoDlgTest, APageSavedAloneWritesItsFormOrNothing)
{
    RefuseWrites("userinfo");
    RunHub(0, [&](CInfoDlg& hub) {
        Type(hub.m_ownerPage, 3006, "李四");
        EXPECT_TRUE(hub.m_ownerPage.Save());
        Type(hub.m_roomPage, 4030, "90");
        EXPECT_TRUE(hub.m_roomPage.Save());
        Type(hub.m_residentPage, 3006, "王五");
        // The owner and room pages have already committed by now. The failing resident therefore
        // leaves 李四 and the area 90 in place, unlike a save through the hub, which would have
        // dropped them too.
        EXPECT_FALSE(hub.m_residentPage.Save());
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0);
    EXPECT_EQ(Col("select o.name || '|' || r.buildarea from room r, ownerinfo o where r.ownerid = o.id and "
                  "r.num = 'A01-3-1-0101'"),
              "李四|90");
    EXPECT_EQ(Col("select count(*) from userinfo"), "0");
}

TEST_F(InfoDlgTest, QuoteInAPageIsRefusedBeforeAnythingIsWritten)
{
    RunHub(0, [&](CInfoDlg& hub) {
        Type(hub.m_ownerPage, 3006, "李四");
        // The quote stands on the resident page while the owner page is valid. No owner row may
        // appear, so the pages have to be checked before the first one is written.
        Type(hub.m_residentPage, 3015, "it's");
        Click(hub, 3147);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"}));
    EXPECT_EQ(Col("select count(*) from ownerinfo"), "0");
}

TEST_F(InfoDlgTest, NewRoomIsSavedWithTheOwnerTypedBeforeItExisted)
{
    // The charges are assigned to a number that has no room row yet. The save must insert the room
    // first: the owner is linked to it by that number, and the charge restart looks up the holder
    // in the room row.
    AssignCharges("A01-3-1-0103");
    CInfoDlg hub(nullptr);
    hub.SetRoomNum("A01-3-1-0103", 0, 1);
    RunModal<CInfoDlg>(hub, [&](CInfoDlg& d) {
        CString title;
        d.GetWindowText(title);
        EXPECT_EQ(title.toStdString(), "A01-3-1-0103号房间基本信息");
        Type(d.m_ownerPage, 3006, "李四");
        PickDate(d.m_ownerPage, 4139, 2025, 5, 1);
        Click(d, 3147);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"你的记录已成功保存。"}));
    EXPECT_EQ(hub.GetRoomNum().toStdString(), "A01-3-1-0103");
    EXPECT_EQ(Col("select r.pid || '|' || o.name || '|' || o.roomid from room r, ownerinfo o "
                  "where r.ownerid = o.id and r.num = 'A01-3-1-0103'"),
              "C1|李四|A01-3-1-0103");
    EXPECT_EQ(Col("select bdate from usercharge where id = 'U3'"), "2025-05-01");
}

TEST_F(InfoDlgTest, NewRoomRefusedByALaterPageLeavesNoRoom)
{
    CInfoDlg hub(nullptr);
    hub.SetRoomNum("A01-3-1-0103", 0, 1);
    // SaveRoomHub writes the resident after the room and the holder, so the new room is already
    // inserted when this failure comes. It must vanish with the rollback.
    RefuseWrites("userinfo");
    RunModal<CInfoDlg>(hub, [&](CInfoDlg& d) {
        Type(d.m_residentPage, 3006, "王五");
        Click(d, 3147);
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0);
    EXPECT_EQ(Col("select count(*) from room where num = 'A01-3-1-0103'"), "0");
}

TEST_F(InfoDlgTest, ANewRoomIsProposedSavedAndNamedOncePerCell)
{
    CInfoDlg hub(nullptr);
    // The number is split at its last dash: A01-3-1 is the cell part and 07 the room's own part,
    // which is also proposed as the name. Unlike that of a stored room, the own part can be
    // edited.
    hub.SetRoomNum("A01-3-1-07", 0, 1);
    RunModal<CInfoDlg>(hub, [&](CInfoDlg& d) {
        CRoomInfoDlg& page = d.m_roomPage;
        EXPECT_EQ(TextOf(page, 4041), CString("A01-3-1"));
        EXPECT_EQ(TextOf(page, 4001), CString("07"));
        EXPECT_EQ(TextOf(page, 3006), CString("07"));
        EXPECT_TRUE(page.GetDlgItem(4001)->IsWindowEnabled());
        Type(page, 4030, "");
        Type(page, 4031, "");
        Type(page, 4046, "2.5");
        Type(page, 3006, "0101");  // the name of another room of the cell
        Click(d, 3147);
        EXPECT_EQ(Shown(), std::vector<CString>{"此名称已经存在，请选择其它的名称 。"});
        Type(page, 3006, "0107");
        // A cancelled colour dialog keeps the colour; a chosen one is saved.
        seam.AnswerColorDialog(RGB(10, 20, 30), FALSE);
        Click(page, 3138);
        EXPECT_EQ(page.m_strColor, CString("0,255,0"));
        seam.AnswerColorDialog(RGB(10, 20, 30));
        Click(page, 3138);
        // Drops the refusal already checked, so that the next comparison sees the message of the
        // second save alone.
        seam.messageBoxes.clear();
        Click(d, 3147);
        EXPECT_EQ(Shown(), std::vector<CString>{"你的记录已成功保存。"});
        ExpectTidyLayout(page, "CRoomInfoDlg", true);
    });
    EXPECT_EQ(hub.GetRoomNum(), CString("A01-3-1-07"));
    // The areas left empty are stored as 0 and the typed 2.5 as 2. The colour is the one from the
    // second dialog, written as red, green and blue.
    EXPECT_EQ(Value("select pid || '|' || buildarea || '|' || usearea || '|' || hamount || '|' || usetype || '|' || "
                    "color || '|' || upstate from room where num = 'A01-3-1-07'"),
              CString("C1|0|0|2|自用|10,20,30|0"));
}

// The areas price the room's area-based charges: a change of area queues the
// room for the arrears service and resets its upload state.
TEST_F(InfoDlgTest, AreasAreCheckedAndAChangeOfAreaResetsTheUploadStateAndQueuesTheRoom)
{
    Run("update room set buildarea = '75', usearea = '70', upstate = '1' where id = 'R1'");
    struct Case {
        const char* build;
        const char* use;
        const char* remark;
        const char* message;
        const char* upstate;  // after the save
        const char* queue;
    };
    // The order matters, as the third case starts from the areas the second one stored. First, 80
    // exceeds 75 and the save is refused, so nothing changes. Then equal areas are accepted and
    // count as a change against 75 and 70. Last, the same texts come again with a new remark,
    // which neither resets the state nor queues the room.
    const Case cases[] = {
        {"75", "80", "", "套内面积不能大于建筑面积。", "1", ""},
        {"75.0", "75", "", "你的记录已成功保存。", "0", "A01-3-1-0101,"},  // the texts differ
        {"75.0", "75", "只改备注", "你的记录已成功保存。", "1", ""},       // only the remark changed
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        Run("update config set va = '' where name = 'chargeroomid'");
        RunHub(0, [&](CInfoDlg& hub) {
            EXPECT_FALSE(hub.m_roomPage.GetDlgItem(4001)->IsWindowEnabled());
            Type(hub.m_roomPage, 4030, c.build);
            Type(hub.m_roomPage, 4031, c.use);
            Type(hub.m_roomPage, 3015, c.remark);
            Click(hub, 3147);
        });
        EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.use << c.remark;
        EXPECT_EQ(Col("select upstate from room where id = 'R1'"), c.upstate) << c.use << c.remark;
        EXPECT_EQ(Col("select va from config where name = 'chargeroomid'"), c.queue) << c.use << c.remark;
        // Sets the state back to 1; otherwise the 0 left by the second case would hide whether the
        // third one resets it.
        Run("update room set upstate = '1' where id = 'R1'");
    }
}

// The arrears rows carry the holder's name: a new name of the owner or the
// company queues every room it holds; an unchanged one queues nothing.
TEST_F(InfoDlgTest, ANewHolderNameQueuesEveryRoomOfTheHolder)
{
    struct Case {
        const char* what;
        UINT kind;
        const char* holder;
    };
    for (const Case& c : {Case{"owner", 0, "O1"}, Case{"company", 1, "K1"}}) {
        SCOPED_TRACE(c.what);
        // Clears both registers and the room pointers, so the company round does not start with
        // the owner round's holder.
        Run("delete from ownerinfo; delete from companyinfo; update room set ownerid = ''");
        if (c.kind == 0)
            GiveRoomAnOwner();
        else
            GiveRoomACompany();
        // A second room is given to the same holder, since with one room the test could not tell
        // the edited room from all rooms held. The queue is emptied last to discard what the
        // preparation may have put there.
        Run(CString("update room set ownerid = '") + c.holder +
            "' where num = 'A01-3-1-0102';"
            "update config set va = '' where name = 'chargeroomid'");
        RunHub(c.kind, [&](CInfoDlg& hub) {
            CDialog& page = c.kind == 0 ? static_cast<CDialog&>(hub.m_ownerPage) : hub.m_companyPage;
            Click(hub, 3147);
            // Checked between the two saves: the first one changed nothing, so what the queue
            // holds at the end comes from the new name.
            EXPECT_EQ(Col("select va from config where name = 'chargeroomid'"), "");
            Type(page, 3006, "新名");
            Click(hub, 3147);
        });
        EXPECT_EQ(Col("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,A01-3-1-0102,");
    }
}

TEST_F(InfoDlgTest, ViewOnlyOperatorCannotEditOrCollect)
{
    // Without the 'E' rows the operator can still look. Saving and the change and deposit buttons
    // are disabled, while the page buttons and closing stay usable. Button 4085 stays enabled but
    // answers the click with the refusal expected below.
    Run("delete from cellpopedom where operat = 'E'");
    RunHub(0, [&](CInfoDlg& hub) {
        for (int id : {3147, 4125, 4124, 4148, 4123, 4121})
            EXPECT_FALSE(Enabled(hub, id)) << id;
        for (int id : {4119, 4120, 4122, 4085, 3003})
            EXPECT_TRUE(Enabled(hub, id)) << id;
        Click(hub, 4085);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您的权限不足，不能执行此操作。"}));
}

TEST_F(InfoDlgTest, AfterAnOwnerChangeTheHubTakesANewOwnerAndNeverWritesTheOldOneBack)
{
    GiveRoomAnOwner();
    RunHub(0, [&](CInfoDlg& hub) {
        // The answer has to be set before the click on 4125, because that click runs the owner
        // change modally and returns after it has closed.
        seam.AnswerModal([&](CDialog& vary) {
            Click(vary, 3138);
            return IDOK;
        });
        Click(hub, 4125);
        EXPECT_EQ(TextOf(hub.m_ownerPage, 3006).toStdString(), "");
        Type(hub.m_ownerPage, 3006, "李四");
        Click(hub, 3147);
        // The second save must find the owner the first one created. If the hub still held the id
        // O1, the telephone or the new name would land on 张三, whose row is checked at the end.
        Type(hub.m_ownerPage, 4126, "555");
        Click(hub, 3147);
    });
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"确认要变更吗？", "变更成功！", "你的记录已成功保存。", "你的记录已成功保存。"}));
    EXPECT_EQ(
        Col("select o.name || '|' || o.telephone from room r, ownerinfo o where r.ownerid = o.id and r.id = 'R1'"),
        "李四|555");
    EXPECT_EQ(Col("select name from ownerinfo where id = 'O1'"), "张三");
    // The room page shows the occupancy the change left and keeps it.
    EXPECT_EQ(Col("select isbelong from room where id = 'R1'"), "否");
}

TEST_F(InfoDlgTest, TilesOpenTheHubThroughTheInternalOpener)
{
    GiveRoomAnOwner();
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), 4116u);
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title.toStdString(), "A01-3-1-0101号房间基本信息");
        return IDOK;
    });
    RoomContext room;
    room.roomNum = kRoom;
    EXPECT_TRUE(OpenInternalDialog("CInfoDlg", room));
    // The checks inside the answer run only if a dialog opens, so the count proves that the hub
    // appeared, and just once.
    EXPECT_EQ(seam.modals.size(), 1u);
}

}  // namespace c_info_dlg_test
