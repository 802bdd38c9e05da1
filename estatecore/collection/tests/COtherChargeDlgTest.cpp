/*
 * Tests the page of the collection desk that lists a room's other unpaid charges, from listing and
 * late fees through ticking and correcting to collecting. The fixture seeds charges dated relative
 * to today, and Drive opens the desk for a room and passes it to the lambda, where Others fetches
 * the page. Ticks and cell edits on the page must reach the page total and the desk total alike.
 * Collecting goes through the desk's button, and the database is then checked for what was stored
 * or, after a refusal, for being unchanged.
 */
#include "PageFixture.h"

#include "estatecore/collection/COtherChargeDlg.h"
#include "estatecore/collection/ChargePages.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

namespace c_other_charge_dlg_test {

enum : int { PAGE_TOTAL = 3160 };
// Column indexes in the list. The row texts compared below begin with column 1, the name, so the
// charge in column 2 is their second part.
enum : int { CHARGE = 2, LATE = 5, TOTAL = 6 };

// Room 0101 owes a hand-entered 垃圾费 of 50 from 40 days ago (its item: late
// 1 % a day from ten days on) and a share of 20 of a common meter from 15
// days ago (its meter item: 2 % a day from five days on). A paid charge and
// another room's charge are not its debts.
class COtherChargeDlgTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        Run("insert into chargeitem (id, name, chargetype, latefee, cdays, wdays, stop) values "
            "('I1', '垃圾费', '其它费用', '1', '10', '0', '0');"
            "insert into waterchargeitem (id, chargename, type, latefee, cdays, wdays, stop) values "
            "('W1', '公共电', '电表', '2', '5', '0', '0');"
            "insert into usercharge (id, roomid, chargetype, style) values "
            "('U1', 'A01-3-1-0101', '垃圾费', '其它费用'), ('U2', 'A01-3-1-0102', '垃圾费', '其它费用')");
        // X1 and X2 are the two debts of room 0101. X3 is already paid and X4 belongs to room
        // 0102, so neither may be listed.
        Charge("X1", "0", "A01-3-1-0101", "垃圾费", "50", -40, "未收");
        Charge("X2", "AP1", "A01-3-1-0101", "公共电", "20", -15, "未收");
        Charge("X3", "0", "A01-3-1-0101", "垃圾费", "70", -90, "已收");
        Charge("X4", "0", "A01-3-1-0102", "垃圾费", "30", -40, "未收");
    }

    // Inserts one charge dated the given number of days from today, negative for the past.
    // Relative dates keep the late fees the same on whatever day the test runs.
    static void Charge(const char* id, const char* pid, const char* room, const char* name, const char* charge, int day,
                       const char* sign)
    {
        Run(std::string("insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) "
                        "values ('") +
            id + "', '" + pid + "', '" + room + "', '" + name + "', '" + charge + "', '" + DayText(day) +
            "', '备注', '" + sign + "', '1')");
    }

    static COtherChargeDlg& Others(CGetChargeDlg& desk) { return PageOf<COtherChargeDlg>(desk, OTHER_TAB); }
};

TEST_F(COtherChargeDlgTest, ListsTheRoomsUnpaidChargesWithTheirItemsLateFees)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        COtherChargeDlg& page = Others(desk);
        // Late fee = charge x daily rate x days beyond the grace period: 50 x 1 % x (40 - 10) = 15
        // and 20 x 2 % x (15 - 5) = 4. The name 公共电 exists only in waterchargeitem, so its rate
        // and grace days can come from nowhere else.
        EXPECT_EQ(RowTexts(page.m_list), (std::vector<std::string>{
                                             // 30 days late at 1 %.
                                             "垃圾费|50|" + DayText(-40) + "|备注|15|65|1",
                                             // The meter item's settings: 10 days late at 2 %.
                                             "公共电|20|" + DayText(-15) + "|备注|4|24|1",
                                         }));
        // Listing alone ticks nothing, so the total starts at 0.
        EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString("0"));
        ExpectTidyLayout(page, "COtherChargeDlg", true);
    });
}

TEST_F(COtherChargeDlgTest, FractionalRatesChargeTheirShare)
{
    // 50 x 0.5 % x 30 = 7.5 and 20 x 1.5 % x 10 = 3. A rate cut to a whole number would give 0 and
    // 2 instead.
    Run("update chargeitem set latefee = '0.5'; update waterchargeitem set latefee = '1.5'");
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        EXPECT_EQ(RowTexts(Others(desk).m_list), (std::vector<std::string>{
                                                     "垃圾费|50|" + DayText(-40) + "|备注|7.5|57.5|1",
                                                     "公共电|20|" + DayText(-15) + "|备注|3|23|1",
                                                 }));
    });
}

TEST_F(COtherChargeDlgTest, TotalsFollowTicksAndCorrections)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        COtherChargeDlg& page = Others(desk);
        // The totals include late fees: 24 for row 1, 24 + 65 = 89 with row 0 added, and 65 once
        // row 1 is unticked.
        page.m_list.ClickCheckBox(1);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("24"));
        page.m_list.ClickCheckBox(0);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("89"));
        page.m_list.ClickCheckBox(1);
        EXPECT_EQ(TextOf(desk, kDeskTotal), CString("65"));

        struct Case {
            int row, column;
            const char* typed;
            const char* cells;  // amount|late fee|total
            const char* total;
        };
        // The cases build on each other, so their order matters; they start with only row 0
        // ticked. A corrected charge keeps its late fee: 80 would earn 24 at 1 % for 30 days, but
        // 15 stays. Text that is not a number counts as 0. The third case ticks row 1 and gives 80
        // + 4 = 84, the fourth 80 + 1.5 = 81.5.
        const Case cases[] = {
            {0, CHARGE, "80", "80|15|95", "95"},
            {0, LATE, "abc", "80|0|80", "80"},
            // Correcting an unticked row ticks it.
            {1, CHARGE, "x", "0|4|4", "84"},
            {1, LATE, "1.5", "0|1.5|1.5", "81.5"},
        };
        for (const Case& c : cases) {
            EditCell(page.m_list, c.row, c.column, c.typed);
            const std::string cells = page.m_list.GetItemText(c.row, CHARGE).toStdString() + "|" +
                                      page.m_list.GetItemText(c.row, LATE).toStdString() + "|" +
                                      page.m_list.GetItemText(c.row, TOTAL).toStdString();
            EXPECT_EQ(cells, c.cells) << c.typed;
            EXPECT_TRUE(page.m_list.GetCheck(c.row)) << c.typed;
            EXPECT_EQ(TextOf(page, PAGE_TOTAL), CString(c.total)) << c.typed;
            // The desk must show the same figure as the page, as nothing from another page is
            // included here.
            EXPECT_EQ(TextOf(desk, kDeskTotal), CString(c.total)) << c.typed;
        }
    });
}

TEST_F(COtherChargeDlgTest, CollectingStoresWhatWasTakenWithTheLateFee)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        COtherChargeDlg& page = Others(desk);
        page.m_list.ClickCheckBox(0);
        Collect(desk);
    });
    // The stored charge becomes 50 + 15 = 65, replacing the original 50. The seeded paid charge X3
    // has no chargetime, so the filter leaves just what this collection took.
    EXPECT_EQ(Rows("select id, sign, charge, opid from oncecharge where chargetime is not null order by id"),
              (std::vector<std::string>{"X1|已收|65|12"}));
    // The unticked X2 and the other room's X4 are still owed.
    EXPECT_EQ(Sql("select count(*) from oncecharge where sign = '未收'"), "2");
    // The room's assignment of the collected name goes; another room's stays.
    EXPECT_EQ(Rows("select roomid from usercharge"), std::vector<std::string>{"A01-3-1-0102"});
}

// Another desk collected, changed or deleted a ticked charge after the page
// listed it: the collection keeps nothing.
TEST_F(COtherChargeDlgTest, AChargeCollectedChangedOrDeletedElsewhereMeanwhileRefusesTheCollection)
{
    // Each statement touches the ticked charge in a different way. The remark counts as well,
    // although it does not affect the amount.
    const char* const meanwhile[] = {
        "update oncecharge set sign = '已收' where id = 'X1'",
        "update oncecharge set charge = '60' where id = 'X1'",
        "update oncecharge set remark = '改过' where id = 'X1'",
        "delete from oncecharge where id = 'X1'",
    };
    for (const char* other : meanwhile) {
        SCOPED_TRACE(other);
        // The previous round left X1 changed or deleted, so it is put back to its listed state.
        // The other rows need no reset because a refused collection writes nothing.
        Run("delete from oncecharge where id = 'X1'");
        Charge("X1", "0", "A01-3-1-0101", "垃圾费", "50", -40, "未收");
        std::vector<std::string> expected;
        Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            Others(desk).m_list.ClickCheckBox(0);
            // The other desk's write has to be finished after the page listed the charge and
            // before Collect is clicked; otherwise there would be no conflict to detect.
            OtherDesk second(ConnectionText("estate"), {other});
            ASSERT_EQ(second.Failure(), "");
            ASSERT_EQ(second.Finish(), "");
            // The snapshot includes the other desk's change, so the later comparison shows that
            // this desk neither added to it nor undid it.
            expected = Rows("select * from oncecharge order by id");
            // Every round expects the same text, so a message left over from an earlier round
            // could otherwise satisfy the check.
            seam.messageBoxes.clear();
            seam.AnswerMessageBox(IDOK);
            Click(desk, kCollect);
            EXPECT_EQ(Shown().back(),
                      CString("其它费用“垃圾费”已经收过费、被修改或删除，本次收费没有保存，请重新核对。"));
        });
        EXPECT_EQ(Rows("select * from oncecharge order by id"), expected);
        // Both assignments are still there and no statistics row was written, so the side effects
        // of collecting are undone or never happen.
        EXPECT_EQ(Sql("select count(*) from usercharge"), "2");
        EXPECT_EQ(Sql("select count(*) from [statistics]"), "0");
    }
}

}  // namespace c_other_charge_dlg_test
