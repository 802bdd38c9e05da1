/*
 * Drives the dialog that lists the charges left owing in oweinfo and collects the whole listing at
 * once. The query button fills the list, which ends in an empty line and a total, and the charge
 * button records each charge in the table of its kind. Collection is all or nothing: a failed
 * write, a charge collected meanwhile or a missing edit right refuses the whole listing. The query
 * waits for the UpdateOwe flag in config, and the window keeps handling events during that wait.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "estatecore/collection/CChargeBillDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <algorithm>

#include <QTimer>

namespace c_charge_bill_dlg_test {

enum : int {
    NUM_CHECK = 19074,
    NUM = 4001,
    NAME_CHECK = 19076,
    NAME = 3006,
    QUERY = 3148,
    CHARGE = 4085,
    EXPORT = 3138,
    CANCEL_ALL = 3147
};

// What the arrears service left owing for rooms 0101 (owner 张三) and 0102.
class CChargeBillDlgTest : public RefundFixture {
protected:
    // Seeds one owed charge of each kind. The chargeid leads to the source: M1 is the meter
    // reading, X1 the one-off charge, P-01 the car space. The remark holds the period, as 2008-03
    // for a month or as two dates run together for the heating season.
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into watandele (id, roomid, name, reading, state) values ('M1', 'A01-3-1-0101', '冷水', '110', '未收');"
            "insert into oncecharge (id, roomid, name, charge, sign) values ('X1', 'A01-3-1-0102', '搬家费', '50', '未收');"
            "insert into chargeitem (id, name, chargetype) values ('I4', '搬家费', '其它费用');"
            "insert into oweinfo (id, roomid, ownername, type, name, unitprice, amount, unit, charge, remark, chargeid) "
            "values ('W1', 'A01-3-1-0101', '张三', '物业费', '物业管理费', '1.5', '80', '平方米', '120', '2008-03', 'U1'), "
            "('W2', 'A01-3-1-0101', '张三', '采暖费', '暖气费', '20', '60', '平方米', '1200', "
            "'2008-11-152009-03-15', ''), "
            "('W3', 'A01-3-1-0101', '张三', '水表', '冷水', '2.5', '10', '立方', '25', '', 'M1'), "
            "('W4', 'A01-3-1-0101', '张三', '车位费', 'A车位车位费', '100', '1', '个', '100', '2008-04', 'P-01'), "
            "('W5', 'A01-3-1-0102', '华星公司', '其它费用', '搬家费', '', '1', '次', '50', '', 'X1')");
        // Gives operator 12 an L and an E row for every cell. The E rows have ids starting with Q,
        // so a test that downgrades a cell to L can restore them by that prefix.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into cellpopedom (id, pid, opid, cellid, operat) select 'Q' || id, '0', '12', id, 'E' from cell;"
            "update config set va = '' where name = 'chargeroomid'");
    }
    void Drive(const std::function<void(CChargeBillDlg&)>& drive)
    {
        CChargeBillDlg dialog;
        RunModal<CChargeBillDlg>(dialog, drive);
    }
};

TEST_F(CChargeBillDlgTest, CollectsEveryListedChargeInItsTable)
{
    Drive([&](CChargeBillDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, CHARGE));
        Click(dialog, QUERY);
        // Five charges, an empty line and the total in row 6: 120 + 1200 + 25 + 100 + 50 = 1495.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 7);
        EXPECT_EQ(dialog.m_list.GetItemText(6, 1), CString("合计"));
        EXPECT_EQ(dialog.m_list.GetItemText(6, 8), CString("1495"));
        EXPECT_TRUE(Enabled(dialog, CHARGE));
        ExpectTidyLayout(dialog, "CChargeBillDlg", true);
        // The question about printing opens inside the click, so its answer has to be queued
        // first; No keeps the receipt from opening.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, CHARGE);
        EXPECT_EQ(Shown().back(), CString("你已成功收费，是否打印单据?"));
        EXPECT_FALSE(Enabled(dialog, CHARGE));
    });
    EXPECT_EQ(Count("select group_concat(x, ';') from (select style || '|' || name || '|' || chargeyear || '|' || "
                    "chargemonth || '|' || pid || '|' || charge || '|' || ownerid x from propertyfee order by style)"),
              "车位费|车位费|2008|04|P-01|100|O1;物业费|物业管理费|2008|03|U1|120|O1");
    // The remark 2008-11-152009-03-15 is two ten-character dates without a separator, split here
    // into starttime and endtime.
    EXPECT_EQ(Count("select starttime || '|' || endtime || '|' || charge || '|' || ownerid from othercharge"),
              "2008-11-15|2009-03-15|1200|O1");
    // Meter and one-off charges are recorded in their source rows, which change from 未收 to 已收; the
    // reading M1, seeded without a charge, gains its 25.
    EXPECT_EQ(Count("select state || charge from watandele") + Count("select sign || charge from oncecharge"),
              "已收25已收50");
    EXPECT_EQ(Queue(), "%,");
}

// A desk, a process of its own, collects room 0101 and room A01-4-1-0101 of
// the ticked cells in the second of the list's collection. The list takes a
// second none of its rooms carries, and its receipt lists its own rows alone.
TEST_F(CChargeBillDlgTest, TheReceiptListsTheRowsOfThisCollectionAlone)
{
    const std::vector<CString> seconds = SecondsFromNow(5);
    // The other desk's rows use the amount 1000 and the year 2009, which none of the listed
    // charges has, so one that slipped into the receipt would show up in the comparison.
    const std::vector<std::string> desk = EachSecond(
        seconds, {"insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, "
                  "style, amount) values ('A{N}', '0', '物业管理费', 'A01-3-1-0101', '2009', '0{N}', '1000', '{T}', "
                  "'物业费', '80')",
                  "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, "
                  "style, amount) values ('B{N}', '0', '物业管理费', 'A01-4-1-0101', '2009', '0{N}', '1000', '{T}', "
                  "'物业费', '80')",
                  "insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values ('S{N}', '0', "
                  "'1000', '5467', '{T}', 'A01-3-1-0101')"});
    std::vector<std::string> receipt;
    std::set<CString> times;
    Drive([&](CChargeBillDlg& dialog) {
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 7);
        OtherDesk other(ConnectionText("estate"), desk);
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDYES);  // the receipt
        // The receipt opens as a modal dialog during the charge click, so its rows and times have
        // to be read in this callback, before it closes.
        seam.AnswerModal([&](CDialog& bill) {
            receipt = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            times = ReceiptTimes(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, CHARGE);
        EXPECT_EQ(other.Finish(), "");
    });
    // The engines order Chinese fee names differently.
    std::sort(receipt.begin(), receipt.end());
    // Subtotals go by room: 0101 has 120 + 1200 + 25 + 100 = 1445 and 0102 has 50, together 1495.
    EXPECT_EQ(receipt, (std::vector<std::string>{"A01-3-1-0101|A车位车位费|2008-04|100", "A01-3-1-0101|冷水||25",
                                                 "A01-3-1-0101|暖气费|2008-11-15至2009-03-15|1200",
                                                 "A01-3-1-0101|物业管理费|2008-03|120", "A01-3-1-0102|搬家费||50",
                                                 "合计|1495", "小计|1445|", "小计|50|"}));
    ASSERT_EQ(times.size(), 1U);
    EXPECT_TRUE(std::find(seconds.begin(), seconds.end(), *times.begin()) == seconds.end()) << *times.begin();
}

TEST_F(CChargeBillDlgTest, FiltersAndAFailedCollection)
{
    // Collecting the one-off charge has to update oncecharge, so this trigger makes that
    // collection fail in the database.
    Run("create trigger refuse before update on oncecharge begin select raise(abort, 'refused'); end");
    Drive([&](CChargeBillDlg& dialog) {
        // Only the car-space fee ticked.
        Click(dialog, CANCEL_ALL);
        dialog.m_feeTree.SetCheck(dialog.m_feeTree.GetRootItem(), TRUE);
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("A车位车位费"));
        // Every fee; a typed bracket in the owner's name is itself.
        Click(dialog, 3041);
        Click(dialog, NAME_CHECK);
        // As a LIKE pattern [张] would match the character 张 and find 张三; the empty result shows
        // that the text is compared literally.
        Type(dialog, NAME, "[张]三");
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);  // an empty line and the total
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString());
        EXPECT_EQ(dialog.m_list.GetItemText(1, 1), CString("合计"));
        Click(dialog, NAME_CHECK);
        // Rooms whose number begins with the typed text.
        Click(dialog, NUM_CHECK);
        Type(dialog, NUM, "A01-3-1-0102");
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        Click(dialog, CHARGE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
    });
    EXPECT_EQ(Count("select sign from oncecharge"), "未收");
    EXPECT_EQ(Queue(), "");
}

// Rows another desk collected after the listing, or rooms the operator may only view, refuse the whole collection.
TEST_F(CChargeBillDlgTest, CollectedMeanwhileOrViewOnlyRefusesEverything)
{
    // Each case changes the database behind an open listing, gives the start of the expected
    // message and carries the statement that takes the change back. The F9 row stores the month as
    // 3 while the listed remark says 2008-03, and the two must count as the same month.
    const struct {
        const char* change;
        const char* undo;
        const char* message;
    } cases[] = {
        {"update watandele set state = '已收' where id = 'M1'", "update watandele set state = '未收' where id = 'M1'",
         "房间A01-3-1-0101的冷水已经收取"},
        {"update oncecharge set sign = '已收' where id = 'X1'", "update oncecharge set sign = '未收' where id = 'X1'",
         "房间A01-3-1-0102的搬家费已经收取"},
        {"insert into propertyfee (id, pid, roomid, style, name, chargeyear, chargemonth, isrefundment, isblank) "
         "values ('F9', 'U1', 'A01-3-1-0101', '物业费', '物业管理费', '2008', '3', '未退', 0)",
         "delete from propertyfee", "房间A01-3-1-0101的物业管理费已经收取"},
        {"insert into othercharge (id, roomid, name, starttime, isrefundment, isblank) "
         "values ('C9', 'A01-3-1-0101', '暖气费', '2008-11-15', '未退', 0)",
         "delete from othercharge", "房间A01-3-1-0101的暖气费已经收取"},
        {"update cellpopedom set operat = 'L' where cellid = (select pid from room where id = 'R2')",
         "update cellpopedom set operat = 'E' where id like 'Q%'", "您没有房间A01-3-1-0101的编辑权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Drive([&](CChargeBillDlg& dialog) {
            Click(dialog, QUERY);
            ASSERT_EQ(dialog.m_list.GetItemCount(), 7);
            // Runs after the listing, so the dialog still shows the old state and has to notice
            // the change when it collects.
            Run(c.change);
            Click(dialog, CHARGE);
            EXPECT_EQ(Shown().back().Find(c.message), 0) << Shown().back();
            EXPECT_TRUE(Enabled(dialog, CHARGE));
        });
        // F9 and C9 are rows the cases insert themselves; apart from them nothing may have been
        // written, not even for the charges that were still collectable.
        EXPECT_EQ(Count("select count(*) from propertyfee where id <> 'F9'"), "0");
        EXPECT_EQ(Count("select count(*) from othercharge where id <> 'C9'"), "0");
        EXPECT_EQ(Queue(), "");
        // The cases share one database, so a change left standing would make the next case fail
        // for the wrong reason.
        Run(c.undo);
    }
}

// The timers are armed before the query click because that click returns only once the wait is
// over; their callbacks run inside it.
TEST_F(CChargeBillDlgTest, TheWaitForTheArrearsServiceCanBeCancelled)
{
    Run("update config set va = 'FALSE' where name = 'UpdateOwe'");
    Drive([&](CChargeBillDlg& dialog) {
        // The window answers while it waits: a second click on the query button stops the wait.
        QTimer::singleShot(200, [&] { Click(dialog, QUERY); });
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_FALSE(Enabled(dialog, CHARGE));
        // A flag set by the service while waiting lets the listing go on.
        QTimer::singleShot(200, [&] { Run("update config set va = 'TRUE' where name = 'UpdateOwe'"); });
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 7);
        EXPECT_TRUE(Enabled(dialog, CHARGE));
        // Closing the window while it waits stops the wait; the listed charges are not collectable meanwhile.
        Run("update config set va = 'FALSE' where name = 'UpdateOwe'");
        QTimer::singleShot(200, [&] {
            // The previous query left seven rows and an enabled button, so this shows that a new
            // wait disables it again.
            EXPECT_FALSE(Enabled(dialog, CHARGE));
            dialog.SendMessage(WM_CLOSE, 0, 0);
        });
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    });
}

TEST_F(CChargeBillDlgTest, TheFactoryMakesIt)
{
    // The factory picks the class by its name and returns the base type; dynamic_cast gives
    // nullptr if another class was made.
    std::unique_ptr<IMyDialog> dialog(CreateMyDialog("CChargeBillDlg"));
    EXPECT_NE(dynamic_cast<CChargeBillDlg*>(dialog.get()), nullptr);
}

}  // namespace c_charge_bill_dlg_test
