// Two desks at the same moment: the other desk, a process of its own, has
// written a meter, a meter number, a reading or a fee record and not yet
// committed it when this desk adds the meter, saves the numbers or deletes
// the item. This desk's check runs in its own transaction, so it waits for
// the other desk, sees the row and refuses.
#include "ChargeFixture.h"

#include "estatecore/charges/CAddChargeDlg.h"
#include "estatecore/charges/CChargeSetDlg.h"
#include "estatecore/charges/CWarnSetDlg.h"
#include "estatecore/charges/CWatAndEleNumDlg.h"
#include "estatecore/charges/CWaterChargeSetDlg.h"
#include "estatecore/charges/ReadingWrites.h"
#include "testsupport/OtherDesk.h"

namespace two_desks_test {

using Rows = std::vector<std::string>;

// The other desk's rows race the write functions themselves.
class TwoDesksWritesTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into waterchargeitem (id, chargename, type, name, stop, mul, unitprice) "
            "values ('W1', '水费', '水表', '冷水表', '0', '1', '2');"
            "insert into chargeitem (id, name, chargetype, stop) values ('I1', '搬运费', '其它费用', 0);"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N1', 'A01-3-1-0101', '水表', "
            "'水费', '');"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N9', 'A01-3-1-0102', '水表', "
            "'水费', '')");
        CPopedomMng::GetPopedomMng()->SetName("admin");
    }
};

// Or the dialogs that call them.
class TwoDesksTest : public TwoDesksWritesTest, public ChargeDialogs {
protected:
    // Clicks the button while the other desk holds its rows.
    void Race(CDialog& dialog, int button, const Rows& other)
    {
        OtherDesk desk(ConnectionText("estate"), other);
        ASSERT_EQ(desk.Failure(), "");
        Click(dialog, button);
        EXPECT_EQ(desk.Finish(), "");
    }
};

// The other desk gives the meter of another room the number this desk types
// for its own meter: the save finds it taken and empties it again.
TEST_F(TwoDesksTest, AMeterNumberIsCheckedInTheTransactionOfTheSave)
{
    CWatAndEleNumDlg dialog;
    RunModal<CWatAndEleNumDlg>(dialog, [&](CWatAndEleNumDlg& d) {
        Type(d, 3142, "0101");
        Click(d, 3148);
        ASSERT_EQ(d.m_list.GetItemText(0, 0), CString("A01-3-1-0101"));
        d.m_editor.Open(0, 3);
        d.m_editor.TypeText("W-5");
        d.m_editor.EndEdit(TRUE);
        seam.AnswerMessageBox(IDOK);
        Race(d, 3138, {"update watandelenum set wenum = 'W-5' where id = 'N9'"});
        EXPECT_EQ(d.m_list.GetItemText(0, 3), CString(""));
        EXPECT_TRUE(Enabled(d, 3138));
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"确认要保存所做的设置吗？", "该编号已经存在，请重新输入！"}));
    EXPECT_EQ(Count("select group_concat(id) from watandelenum where wenum = 'W-5'"), "N9");
}

// The other desk gives the meter item warning days while this desk adds
// them: the save finds the other desk's in its transaction, keeps them and
// queues nothing.
TEST_F(TwoDesksTest, WarningDaysSetMeanwhileAreNotSetTwice)
{
    CWarnSetDlg dialog;
    RunModal<CWarnSetDlg>(dialog, [&](CWarnSetDlg& d) {
        Click(d, 3001);
        d.m_items.PickItem(d.m_items.FindStringExact(-1, "水费"));
        Type(d, 19090, "5");
        Race(d, 3001, {"insert into warnset (id, days, name, type) values ('W1', '9', '水费', '1')"});
    });
    EXPECT_EQ(Shown(), std::vector<CString>{"你已经设置了该费用！"});
    EXPECT_EQ(Count("select group_concat(days) from warnset"), "9");
    EXPECT_EQ(Count("select isnull(wdays, '') from waterchargeitem where id = 'W1'"), "");
    EXPECT_EQ(Queue(), "");
}

// The other desk attaches the same meter to the room: this desk's addition
// finds it in its transaction and adds nothing.
TEST_F(TwoDesksWritesTest, AMeterAttachedMeanwhileIsNotAttachedTwice)
{
    OtherDesk desk(ConnectionText("estate"),
                   {"insert into usermeter (id, roomid, chargename) values ('M9', 'A01-3-1-0101', '水费')"});
    ASSERT_EQ(desk.Failure(), "");
    const Notice refused = AddRoomMeter({"A01-3-1-0101", "水表", "冷水表", "水费", "7", "2026-03-01 09:00:00", "12"});
    EXPECT_EQ(desk.Finish(), "");
    EXPECT_EQ(refused.text, CString("该用户已经存在该表了，请核实。"));
    EXPECT_EQ(Count("select group_concat(id) from usermeter"), "M9");
    EXPECT_EQ(Count("select count(*) from watandele"), "0");
}

// The other desk enters an owed reading of the meter this desk removes from
// the room: the removal finds it in its transaction and keeps the meter.
TEST_F(TwoDesksWritesTest, AMeterWithAReadingOwedMeanwhileIsNotRemoved)
{
    Run("insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费')");
    OtherDesk desk(ConnectionText("estate"),
                   {"insert into watandele (id, roomid, type, name, readtime, reading, state) "
                    "values ('R1', 'A01-3-1-0101', '水表', '水费', '2026-03-01 09:00:00', '7', '未收')"});
    ASSERT_EQ(desk.Failure(), "");
    const Notice refused = RemoveRoomMeter("A01-3-1-0101", "水费");
    EXPECT_EQ(desk.Finish(), "");
    EXPECT_EQ(refused.text, CString("该费用有欠费记录，请收费后再删除此表！"));
    EXPECT_EQ(Count("select group_concat(id) from usermeter"), "M1");
    EXPECT_EQ(Queue(), "");
}

// The other desk records a reading or a fee of the item this desk deletes:
// the delete finds it in its transaction and keeps the item.
TEST_F(TwoDesksTest, AnItemWithRecordsMeanwhileIsNotDeleted)
{
    CWaterChargeSetDlg meters;
    RunModal<CWaterChargeSetDlg>(meters, [&](CWaterChargeSetDlg& d) {
        for (int row = 0; row < d.m_list.GetItemCount(); ++row) {
            if (d.m_list.GetItemText(row, 0) == CString("水费"))
                d.m_list.ClickItem(row);
        }
        seam.AnswerMessageBox(IDOK);
        Race(d, 3002,
             {"insert into watandele (id, roomid, name, state) values ('R1', 'A01-3-1-0101', '水费', '未收')"});
    });
    CChargeSetDlg charges;
    RunModal<CChargeSetDlg>(charges, [&](CChargeSetDlg& d) {
        d.m_TypeTree.ClickItem(Find(d.m_TypeTree, "搬运费"));
        seam.AnswerMessageBox(IDOK);
        Race(d, 3002, {"insert into oncecharge (id, roomid, name) values ('C1', 'A01-3-1-0101', '搬运费')"});
    });
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"确实要删除所选费用吗？", "该费用已经存在读数，请清除读数记录后再删除此表！",
                                    "确认要删除吗？", "该费用已经存在数据记录，请清除数据记录后再删除此费用 ！"}));
    EXPECT_EQ(Count("select count(*) from waterchargeitem where chargename = '水费'"), "1");
    EXPECT_EQ(Count("select count(*) from chargeitem where name = '搬运费'"), "1");
}

// The room's items the operator left alone keep what the other desk saved
// meanwhile: this desk takes 搬运费 from the room while the other gives the
// room 水费, or takes it away.
TEST_F(TwoDesksTest, ARoomsItemsLeftAloneKeepTheOtherDesksChange)
{
    const struct {
        const char* held;  // the room's meter rows when the dialog opens
        const char* other;
        const char* left;  // the room's meter rows after both saves
    } cases[] = {
        {"", "insert into usermeter (id, roomid, chargename) values ('M9', 'A01-3-1-0101', '水费')", "M9"},
        {"insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费')",
         "delete from usermeter where id = 'M1'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Run(CString("delete from usermeter; delete from usercharge;"
                    "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '搬运费', "
                    "'其它费用');") +
            c.held);
        CAddChargeDlg dialog;
        dialog.SetRoomID("A01-3-1-0101");
        RunModal<CAddChargeDlg>(dialog, [&](CAddChargeDlg& d) {
            for (int row = 0; row < d.m_roomItems.GetItemCount(); ++row) {
                if (d.m_roomItems.GetItemText(row, 0) == CString("搬运费"))
                    d.m_roomItems.ClickItem(row);
            }
            Click(d, 3140);
            Race(d, 3147, {c.other});
        });
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        EXPECT_EQ(Count("select count(*) from usercharge"), "0");
        EXPECT_EQ(Count("select ifnull(group_concat(id), '') from usermeter"), c.left);
    }
}

// The other desk collects a fee of the item this desk takes from the room:
// the save finds the record in its transaction and keeps nothing.
TEST_F(TwoDesksTest, AnItemCollectedMeanwhileStaysWithTheRoom)
{
    Run("insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '搬运费', '其它费用')");
    CAddChargeDlg dialog;
    dialog.SetRoomID("A01-3-1-0101");
    RunModal<CAddChargeDlg>(dialog, [&](CAddChargeDlg& d) {
        d.m_roomItems.ClickItem(0);
        Click(d, 3140);
        // 水费 is given to the room in the same save.
        d.m_allItems.SetCurSel(d.m_allItems.FindStringExact(-1, "水费"));
        Click(d, 3139);
        Race(d, 3147,
             {"insert into oncecharge (id, roomid, name, sign) values ('C1', 'A01-3-1-0101', '搬运费', '已收')"});
    });
    EXPECT_EQ(Shown().back(), CString("“搬运费”费用中存在有收费记录的，不能再将该费用删除！"));
    EXPECT_EQ(Count("select group_concat(id) from usercharge"), "U1");
    EXPECT_EQ(Count("select count(*) from usermeter"), "0");
    EXPECT_EQ(Queue(), "");
}

}  // namespace two_desks_test
