/*
 * Runs the charge item dialog modally against a test database and checks both its controls and the
 * rows it leaves behind. Each test seeds rows with Run, then hands Drive a callback that clicks,
 * types and picks while the dialog is open. Answers to message boxes are given to seam before the
 * click that raises the box, because the box opens inside that click. Building assignment and
 * removal also need seam.RunPostedMessages before their results are checked. Stored results are
 * read back with Count, and Queue shows which rooms a change has queued.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CChargeSetDlg.h"
#include "estatecore/charges/ChargeRules.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_charge_set_dlg_test {

// These ids belong to three windows. ADD, DEL and MODIFY are looked up on the dialog itself,
// TO_USERS and FROM_USERS on m_tab.m_toUser, and the item fields, SAVE and STOP on the page. Each
// lookup must therefore be given the window that owns the control.
enum : int {
    ADD = 3001,
    DEL = 3002,
    MODIFY = 3004,
    NAME = 3006,
    TYPE = 3114,
    CATEGORY = 3115,
    UNIT = 3008,
    CYCLE = 3118,
    PRICE = 3010,
    UNIT_LABEL = 3175,
    BASIS = 3116,
    LATEFEE = 3119,
    FLOATING = 19014,
    CDAYS = 19124,
    FIXED = 19015,
    BDAY = 3120,
    EDAY = 3121,
    DIS = 3122,
    START_MONTH = 19188,
    STOP = 19168,
    SAVE = 3133,
    CANCEL = 3132,
    TO_USERS = 3130,
    FROM_USERS = 3127
};

class CChargeSetDlgTest : public ChargeFixture {
protected:
    // Each call builds a new dialog, so what was typed or ticked doesn't carry over to a second
    // Drive, while the database rows do. The page handed to the callback is a member of that
    // dialog, so its reference must not be kept after the call.
    void Drive(const std::function<void(CChargeSetDlg&, CChargeInfor&)>& drive)
    {
        CChargeSetDlg dialog;
        RunModal<CChargeSetDlg>(dialog, [&](CChargeSetDlg& d) { drive(d, d.m_tab.m_infor); });
    }
    // Adds an item through the page as the operator does.
    void AddItem(CChargeSetDlg& dialog, CChargeInfor& page, const char* name, const char* category)
    {
        // Add must come first, since it enables the name and shows Save. Price, cycle and unit
        // keep whatever Add put there.
        Click(dialog, ADD);
        Type(page, NAME, name);
        Pick(page, CATEGORY, category);
        Click(page, SAVE);
    }
    void SelectItem(CChargeSetDlg& dialog, const char* name)
    {
        dialog.m_TypeTree.ClickItem(Find(dialog.m_TypeTree, name));
    }
    void CheckBuilding(CChargeSetDlg& dialog, const char* name)
    {
        dialog.m_areaTree.ClickCheckBox(Find(dialog.m_areaTree, name));
    }
    std::string Item(const char* name)
    {
        // Joins eight columns with '|' so that one comparison covers the whole row. The isnull
        // calls matter because a null operand would turn the whole joined text into null. The name
        // goes into the SQL as it is, so it must not contain a quote.
        return Count(std::string("select countunit || '|' || chargecyc || '|' || isnull(cdays, '') || '|' || "
                                 "isnull(bday, '') || '|' || isnull(eday, '') || '|' || isnull(btime, '') || '|' || "
                                 "dis || '|' || stop from chargeitem where name = '") +
                     name + "'");
    }
};

TEST_F(CChargeSetDlgTest, CategoriesDecideFieldsUnitLabelAndStoredColumns)
{
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        // Until Add is clicked the page only displays: the name is visible but locked, Save is
        // hidden and Modify is off because no item is selected.
        EXPECT_TRUE(Visible(page, NAME));
        EXPECT_FALSE(Enabled(page, NAME));
        EXPECT_FALSE(Visible(page, SAVE));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_EQ(Text(dialog, DEL), CString("删  除"));

        Click(dialog, ADD);
        EXPECT_TRUE(Visible(page, SAVE));
        EXPECT_TRUE(Enabled(page, NAME));
        EXPECT_EQ(Text(page, PRICE), CString("0"));
        EXPECT_EQ(Text(page, DIS), CString("100"));

        // A monthly property fee is forced to one month.
        Pick(page, CATEGORY, "周期性费用");
        // The year is picked first so that the month seen after the switch can only come from the
        // property category, not from a default.
        Pick(page, UNIT, "年");
        Pick(page, CATEGORY, "物业费");
        EXPECT_EQ(Text(page, UNIT), CString("月"));
        EXPECT_FALSE(Enabled(page, UNIT));
        EXPECT_FALSE(Enabled(page, CYCLE));
        // One-off charges take their amount with each charge.
        Pick(page, CATEGORY, "其它费用");
        EXPECT_FALSE(Enabled(page, PRICE));
        EXPECT_EQ(Text(page, UNIT_LABEL), CString("元"));
        // Per room, the label names the cycle; per area, the square metre.
        Pick(page, CATEGORY, "周期性费用");
        Pick(page, BASIS, "个数");
        // The label needs both the cycle and the unit, so it is compared after both have changed:
        // 3 and 天 give 元/3天.
        Type(page, CYCLE, "3");
        Pick(page, UNIT, "天");
        EXPECT_EQ(Text(page, UNIT_LABEL), CString("元/3天"));
        // The cycle of 3 days is still set here, yet it drops out of the label as soon as the
        // basis is an area.
        Pick(page, BASIS, "建筑面积");
        EXPECT_EQ(Text(page, UNIT_LABEL), CString("元/平方米"));
        // Checked just before the switch to heating, so that the next check proves it is the
        // category that brings the start month up.
        EXPECT_FALSE(Visible(page, START_MONTH));
        Pick(page, CATEGORY, "采暖费");
        EXPECT_TRUE(Visible(page, START_MONTH));
    });

    struct Case {
        const char* name;
        const char* category;
        bool fixed;
        const char* stored;  // countunit|chargecyc|cdays|bday|eday|btime|dis|stop
    };
    // Read the first row as unit 月, cycle 1, cdays 1, three empty fields, dis 100, stop 0. The
    // fixed item leaves cdays empty and stores days 1 and 27 instead. Every case types 80 as the
    // discount, but only heating stores it; the other two keep 100. Heating also fills btime.
    const Case cases[] = {
        {"物业管理费", "物业费", false, "月|1|1||||100|0"},
        {"垃圾费", "周期性费用", true, "月|1||1|27||100|0"},
        {"暖气费", "采暖费", false, "月|1|1|||10-15|80|0"},
    };
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        // All three items are added in one dialog, so Add has to reset the form between them. The
        // heating row shows it does: it has cdays 1 and no bday, although the item before it was
        // saved with FIXED chosen.
        for (const Case& c : cases) {
            Click(dialog, ADD);
            Type(page, NAME, c.name);
            Pick(page, CATEGORY, c.category);
            if (c.fixed)
                Click(page, FIXED);
            Type(page, DIS, "80");
            Click(page, SAVE);
        }
    });
    for (const Case& c : cases)
        EXPECT_EQ(Item(c.name), c.stored) << c.name;
    // The end of the heating season is not part of the text Item builds, so it is read on its own.
    EXPECT_EQ(Count("select etime from chargeitem where name = '暖气费'"), "03-15");
    // Each of the three saves queues one %%, entry rather than naming rooms.
    EXPECT_EQ(Queue(), "%%,%%,%%,");
}

TEST_F(CChargeSetDlgTest, RefusedSavesChangeNothing)
{
    // One name is taken in chargeitem and one in waterchargeitem, so the clash cases below cover
    // both tables.
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '物业管理费', '物业费', 0);"
        "insert into waterchargeitem (id, chargename) values ('W1', '水费')");
    struct Case {
        const char* name;
        const char* category;
        const char* cycle;
        const char* price;
        const char* message;
    };
    // Each row breaks one rule and is valid otherwise, so the message tells which check refused
    // it. 车位费 is refused although neither insert above holds it, and with a different wording from
    // a clash with a stored item. An empty cycle and a cycle of 0 also have separate messages.
    const Case cases[] = {
        {"车位费", "物业费", "1", "1", "对不起，该费用已经存在，请加入新的费用。"},
        {"", "物业费", "1", "1", "对不起，费用名称不能为空。"},
        {"新费", "周期性费用", "1", "", "对不起，费用单价不能为空。"},
        {"新费", "周期性费用", "", "1", "请输入收费周期"},
        {"新费", "周期性费用", "0", "1", "收费周期必须大于0！"},
        {"物业管理费", "物业费", "1", "1", "对不起，该费用已经加入，请加入新的费用。"},
        {"水费", "物业费", "1", "1", "对不起，该费用已经加入，请加入新的费用。"},
    };
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        // Add is clicked once for all the cases: a refused save must leave the form open, or the
        // next case would have nothing to type into.
        Click(dialog, ADD);
        for (const Case& c : cases) {
            // Cleared so that the comparison below sees this case's boxes alone. It compares the
            // whole list, so a second box after the refusal would fail too.
            seam.messageBoxes.clear();
            Type(page, NAME, c.name);
            Pick(page, CATEGORY, c.category);
            Type(page, CYCLE, c.cycle);
            Type(page, PRICE, c.price);
            Click(page, SAVE);
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.message;
            EXPECT_TRUE(Enabled(page, SAVE)) << c.message;
        }
        // An empty cycle is accepted for other categories.
        Type(page, NAME, "新费");
        Pick(page, CATEGORY, "采暖费");
        Type(page, CYCLE, "");
        Type(page, PRICE, "2");
        Click(page, SAVE);
    });
    // The two rows are the seeded I1 and the heating item accepted last; the seven refused saves
    // added none.
    EXPECT_EQ(Count("select count(*) from chargeitem"), "2");
}

TEST_F(CChargeSetDlgTest, TheItemSavedByAddIsTheOneModifiedAndDeleted)
{
    // The two items get different prices, so a change made to the wrong one shows in unitprice.
    Run("insert into chargeitem (id, name, chargetype, stop, unitprice) values ('I1', '物业管理费', '物业费', 0, '1')");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        // Selecting the old item first gives Modify and Delete a stale selection to fall back on
        // if the save didn't move it to the new item.
        SelectItem(dialog, "物业管理费");
        EXPECT_EQ(Text(page, NAME), CString("物业管理费"));
        AddItem(dialog, page, "新费", "周期性费用");
        // m_strName is static, so there is one current name for the whole program and it outlives
        // this dialog.
        EXPECT_EQ(CChargeSetDlg::m_strName, CString("新费"));
        EXPECT_TRUE(Enabled(dialog, MODIFY));

        // Modify locks name and category and acts on the item just added.
        Click(dialog, MODIFY);
        EXPECT_FALSE(Enabled(page, NAME));
        EXPECT_FALSE(Enabled(page, CATEGORY));
        Type(page, PRICE, "9");
        Click(page, SAVE);
        // Read while the dialog is still open, which shows that Save writes at the click and not
        // when the dialog closes.
        EXPECT_EQ(Count("select unitprice from chargeitem where name = '新费'"), "9");
        EXPECT_EQ(Count("select unitprice from chargeitem where name = '物业管理费'"), "1");

        // Delete asks for confirmation inside the click, so the answer has to be waiting before
        // it.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
    });
    EXPECT_EQ(Count("select count(*) from chargeitem where name = '新费'"), "0");
    EXPECT_EQ(Count("select count(*) from chargeitem where name = '物业管理费'"), "1");
}

TEST_F(CChargeSetDlgTest, AStoppedItemCannotBeStartedAgain)
{
    Run("insert into chargeitem (id, name, chargetype, stop, unitprice) values ('I1', '物业管理费', '物业费', 0, '1')");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        SelectItem(dialog, "物业管理费");
        Click(dialog, MODIFY);
        EXPECT_TRUE(Enabled(page, STOP));
        // Cancelling the question must put the box back to unchecked, although the click itself
        // would have ticked it.
        seam.AnswerMessageBox(IDCANCEL);
        Click(page, STOP);
        EXPECT_EQ(page.IsDlgButtonChecked(STOP), static_cast<UINT>(BST_UNCHECKED));
        // The same click is confirmed this time, but the stop reaches the table only through Save.
        seam.AnswerMessageBox(IDOK);
        Click(page, STOP);
        Click(page, SAVE);
        // Selecting the item again loads its stored state, and Modify then leaves STOP locked.
        // Stopping is therefore final from this page.
        SelectItem(dialog, "物业管理费");
        Click(dialog, MODIFY);
        EXPECT_FALSE(Enabled(page, STOP));
    });
    EXPECT_EQ(Count("select stop from chargeitem"), "1");
}

TEST_F(CChargeSetDlgTest, AssignmentReachesEveryRoomOfTheCheckedBuildingsOnce)
{
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '垃圾费', '周期性费用', 0)");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        SelectItem(dialog, "垃圾费");
        CheckBuilding(dialog, "三号楼");
        CheckBuilding(dialog, "五号楼");
        // The second tab holds the assignment page; switching to it hides the item page, as the
        // next check shows.
        dialog.m_tab.ClickTab(1);
        EXPECT_FALSE(Visible(page, NAME));
        // Clicked twice before any posted message runs, so two requests are pending together and
        // must still leave one row for each room.
        Click(dialog.m_tab.m_toUser, TO_USERS);
        Click(dialog.m_tab.m_toUser, TO_USERS);
        // The posted work has to finish before the new room is inserted, otherwise the room would
        // already be part of the first assignment.
        seam.RunPostedMessages();
        // A room added since gets its row on the next assignment.
        Run("insert into room (id, pid, num, name) values ('R5', 'C1', 'A01-3-1-0103', '0103')");
        // The third assignment meets three rooms that already have the charge and one that
        // doesn't, and must add just the missing one.
        Click(dialog.m_tab.m_toUser, TO_USERS);
        seam.RunPostedMessages();
        // Selecting the item again checks exactly its buildings.
        SelectItem(dialog, "垃圾费");
        EXPECT_TRUE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "三号楼")));
        EXPECT_FALSE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "四号楼")));
        EXPECT_TRUE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "五号楼")));
    });
    // Two buildings were ticked, so there are two rows in spite of three assignments.
    EXPECT_EQ(Count("select count(*) from buildingcharge"), "2");
    // The inner order by gives group_concat a fixed order to compare. The list holds the three
    // rooms of 三号楼, including the late 0103, and the one of 五号楼; nothing from the unticked 四号楼
    // appears.
    EXPECT_EQ(Count("select group_concat(roomid) from (select roomid from usercharge where chargetype = '垃圾费' "
                    "and style = '周期性费用' order by roomid)"),
              "A01-3-1-0101,A01-3-1-0102,A01-3-1-0103,B02-5-1-0101");
    // Only the held room gets its starting row, seeded once.
    EXPECT_EQ(Count("select roomid || '|' || ownerid || '|' || charge from othercharge"), "A01-3-1-0101|O1|0");
    // Counted apart from the text above, so that a second starting row left by the repeated clicks
    // would be noticed.
    EXPECT_EQ(Count("select count(*) from othercharge"), "1");
    // Of the four assigned rooms only one has a start date; the others keep theirs null or empty.
    EXPECT_EQ(Count("select count(*) from usercharge where bdate is not null and bdate <> ''"), "1");
    // The queue entries are building prefixes ending in %, one for each ticked building. The text
    // is searched rather than compared whole because three assignments were made.
    EXPECT_NE(Queue().find("A01-3%,B02-5%,"), std::string::npos);
}

// A property fee starts in each held room at its holder's move-in date (a
// company's contract start); a holder without one is named, a vacant room
// waits for its holder's registration.
TEST_F(CChargeSetDlgTest, APropertyFeeStartsAtTheHoldersMoveInDateOrNamesTheRoomsWithout)
{
    // Covers each kind of holder: O1 has a move-in date, O2 has null, O3 has an empty text, and K1
    // is a company whose date is bpactdate. Null and empty must be treated alike. Room 0102 gets
    // no holder and so stands for the vacant case.
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '物业管理费', '物业费', 0);"
        "update ownerinfo set belongdate = '2008-06-15' where id = 'O1';"
        "insert into room (id, pid, num, name, ownerid) values ('R5', 'C1', 'A01-3-1-0103', '0103', 'O2');"
        "insert into ownerinfo (id, name) values ('O2', '李四');"
        "insert into room (id, pid, num, name, ownerid) values ('R6', 'C1', 'A01-3-1-0104', '0104', 'O3');"
        "insert into ownerinfo (id, name, belongdate) values ('O3', '王五', '');"
        "insert into companyinfo (id, name, bpactdate) values ('K1', '大华公司', '2008-01-01');"
        "update room set ownerid = 'K1' where id = 'R3'");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor&) {
        SelectItem(dialog, "物业管理费");
        CheckBuilding(dialog, "三号楼");
        CheckBuilding(dialog, "四号楼");
        Click(dialog.m_tab.m_toUser, TO_USERS);
        seam.RunPostedMessages();
        // The last box names 0103 and 0104, whose holders lack a date. The vacant 0102 also gets
        // no start date but is left out of the list.
        EXPECT_EQ(seam.messageBoxes.back().text,
                  CString("费用已添加至用户！！\n以下房间的住户没有入住日期，物业费尚无起始日期，不会计费，"
                          "请先填写住户的入住日期：\nA01-3-1-0103、A01-3-1-0104"));
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("提示"));
        EXPECT_EQ(seam.messageBoxes.back().Icon(), static_cast<UINT>(MB_ICONWARNING));
    });
    // All five rooms are assigned whether or not they can start. isnull shows a missing date as
    // nothing after the equals sign, so 0102, 0103 and 0104 end with it.
    EXPECT_EQ(Count("select group_concat(roomid || '=' || isnull(bdate, ''), ';') from (select * from usercharge "
                    "order by roomid)"),
              "A01-3-1-0101=2008-06-15;A01-3-1-0102=;A01-3-1-0103=;A01-3-1-0104=;A01-4-1-0101=2008-01-01");
    // Every room started is queued, and nothing of a periodic item's start is written.
    EXPECT_NE(Queue().find("A01-3%,A01-4%,"), std::string::npos);
    // othercharge stays empty for a property fee, whereas assigning the periodic item in the test
    // above wrote one row there.
    EXPECT_EQ(Count("select count(*) from othercharge"), "0");
}

TEST_F(CChargeSetDlgTest, RemovalIsAllOrNothingOverTheCheckedBuildings)
{
    // The item is assigned in two buildings, and only the room in 五号楼 has a propertyfee record.
    // That single record must also protect the assignment in 三号楼.
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '物业管理费', '物业费', 0);"
        "insert into buildingcharge (id, buildingid, chargename) values ('BC1', 'B1', '物业管理费');"
        "insert into buildingcharge (id, buildingid, chargename) values ('BC2', 'B3', '物业管理费');"
        "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '物业管理费', '物业费');"
        "insert into usercharge (id, roomid, chargetype, style) values ('U2', 'B02-5-1-0101', '物业管理费', '物业费');"
        "insert into propertyfee (id, roomid, name) values ('P1', 'B02-5-1-0101', '物业管理费')");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor&) {
        // Selecting the item ticks the buildings it is assigned to, so no building has to be
        // clicked before the removal.
        SelectItem(dialog, "物业管理费");
        seam.AnswerMessageBox(IDOK);
        Click(dialog.m_tab.m_toUser, FROM_USERS);
        seam.RunPostedMessages();
        EXPECT_EQ(Shown().back(), CString("“物业管理费”费用中存在有收费记录的，不能删除，你可以选择停用些费用！"));
        // The tick stays because the building is still assigned.
        EXPECT_TRUE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "三号楼")));
    });
    // U1 has no collected fee of its own and is still there, so the removal didn't go halfway.
    EXPECT_EQ(Count("select count(*) from usercharge"), "2");
    EXPECT_EQ(Count("select count(*) from buildingcharge"), "2");

    // With the blocking record gone, the same steps in a new dialog must now succeed and clear
    // both tables.
    Run("delete from propertyfee");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor&) {
        SelectItem(dialog, "物业管理费");
        seam.AnswerMessageBox(IDOK);
        Click(dialog.m_tab.m_toUser, FROM_USERS);
        seam.RunPostedMessages();
        EXPECT_EQ(Shown().back(), CString("收费项目已成功删除！！"));
        EXPECT_FALSE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "三号楼")));
    });
    EXPECT_EQ(Count("select count(*) from usercharge"), "0");
    EXPECT_EQ(Count("select count(*) from buildingcharge"), "0");
}

TEST_F(CChargeSetDlgTest, DeletingAnItemRemovesItsAssignmentsOrIsRefused)
{
    // 搬运费 has a oncecharge record, which blocks its deletion. 垃圾费 has only assignments, which go
    // with it.
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '搬运费', '其它费用', 0);"
        "insert into chargeitem (id, name, chargetype, stop) values ('I2', '垃圾费', '周期性费用', 0);"
        "insert into oncecharge (id, roomid, name) values ('C1', 'A01-3-1-0101', '搬运费');"
        "insert into buildingcharge (id, buildingid, chargename) values ('BC1', 'B2', '垃圾费');"
        "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-4-1-0101', '垃圾费', '周期性费用')");
    Drive([&](CChargeSetDlg& dialog, CChargeInfor&) {
        SelectItem(dialog, "搬运费");
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("该费用已经存在数据记录，请清除数据记录后再删除此费用 ！"));
        // Unchecked buildings keep nothing of a deleted item.
        SelectItem(dialog, "垃圾费");
        // Selecting 垃圾费 ticked 四号楼, and this click unticks it. The deletion must therefore go by
        // the stored assignments and not by the ticks.
        dialog.m_areaTree.ClickCheckBox(Find(dialog.m_areaTree, "四号楼"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("您已经成功删除!"));
    });
    EXPECT_EQ(Count("select group_concat(name) from chargeitem"), "搬运费");
    // Both counts are strings, so the plus joins them: two zeros make "00". A sum is not being
    // taken.
    EXPECT_EQ(Count("select count(*) from usercharge") + Count("select count(*) from buildingcharge"), "00");
}

TEST_F(CChargeSetDlgTest, AFailedSaveSaysSoAndKeepsTheForm)
{
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        // The trigger aborts each insert into chargeitem, which makes a correctly filled form fail
        // in the database rather than in the form's own checks.
        Run("create trigger refuse before insert on chargeitem begin select raise(abort, 'refused'); end");
        Click(dialog, ADD);
        Type(page, NAME, "新费");
        Click(page, SAVE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_TRUE(Enabled(page, SAVE));
    });
    // Nothing was stored, so no room may be queued for recalculation either.
    EXPECT_EQ(Queue(), "");
}

TEST_F(CChargeSetDlgTest, SharedRulesReadAWholeMultiplierAndADecimalRate)
{
    struct Case {
        const char* text;
        int multiplier;
        double rate;
    };
    // The multiplier is the whole part of the text, so 2.5 gives 2 and 0.5 gives 0, while the rate
    // keeps its decimals. Empty text counts as a multiplier of 1, but text that is no number gives
    // 0; the rate is 0 for both.
    const Case cases[] = {{"2.5", 2, 2.5}, {"", 1, 0}, {"0.5", 0, 0.5}, {"10", 10, 10}, {"abc", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MeterMultiplier(c.text), c.multiplier) << c.text;
        EXPECT_DOUBLE_EQ(LateFeeRate(c.text), c.rate) << c.text;
    }
}

TEST_F(CChargeSetDlgTest, Screenshots)
{
    Drive([&](CChargeSetDlg& dialog, CChargeInfor& page) {
        Click(dialog, ADD);
        // Heating is chosen because it shows the start month as well, so the layout is checked
        // with that field in place.
        Pick(page, CATEGORY, "采暖费");
        ExpectTidyLayout(dialog, "CChargeSetDlg", true);
        ExpectTidyLayout(page, "CChargeInfor", true);
        // The assignment page is brought to the front before its own layout is checked.
        dialog.m_tab.ClickTab(1);
        ExpectTidyLayout(dialog.m_tab.m_toUser, "CChargeToUserDlg", true);
    });
}

}  // namespace c_charge_set_dlg_test
