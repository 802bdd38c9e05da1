#include "estatecore/collection/tests/RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/queries/COweQueryDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QTimer>

namespace c_owe_query_dlg_test {

enum : int {
    NAME = 3006,
    QUERY = 3148,
    SUMMARY = 3140,
    DETAIL = 3139,
    EXPORT = 3179,
    TOTAL = 19019,
    ARREARS_STATE = 19020
};

// Arrears of rooms 0101 (张三), 0102 (华星公司) and 0101 of building 四号楼 (another cell).
class COweQueryDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into room (id, pid, num, name) values ('R9', 'C1', 'A01-3-1-010', '010');"
            "insert into oweinfo (id, roomid, ownername, name, charge, endtime, unitprice, unit) values "
            "('W1', 'A01-3-1-0101', '张三', '物业管理费', '120.25', '2024-03-31', '1.5', '平方米'), "
            "('W2', 'A01-3-1-0101', '张三', '物业管理费', '120.25', '2024-04-30', '1.5', '平方米'), "
            "('W3', 'A01-3-1-0101', '张三', 'A车位车位费', '100', '2024-04-30', '100', '个'), "
            "('W4', 'A01-3-1-0102', '华星公司', '冷水', '25.5', '2024-05-31', '2.5', '立方'), "
            "('W5', 'A01-4-1-0101', '李四', '暖气费', '600', '2024-11-15', '20', '平方米'), "
            "('W6', 'A01-3-1-010', '王五', '卫生费', '10', '2024-06-30', '10', '户'), "
            // A row without a holder matches no name, not even an empty one.
            "('W8', 'A01-3-1-0101', NULL, '物业管理费', '999', '2024-05-31', '1.5', '平方米');"
            "update config set va = 'TRUE' where name = 'UpdateOwe'");
    }

    void Drive(const std::function<void(COweQueryDlg&)>& drive)
    {
        COweQueryDlg dialog;
        RunModal<COweQueryDlg>(dialog, drive);
    }
    static std::string Rows(CSortListCtrl& list, int column)
    {
        std::string texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts += list.GetItemText(row, column).toStdString() + "|";
        return texts;
    }
};

TEST_F(COweQueryDlgTest, ListsDetailAndSummaryByItemsCellsAndName)
{
    struct Case {
        const char* uncheckFee;
        const char* uncheckArea;
        const char* name;
        const char* detailAmounts;
        const char* total;
    };
    // Shorter room numbers first; a car-space fee goes with "车位费".
    const Case cases[] = {
        {"", "", "", "10|120.25|100|120.25|25.5|600|", "976"},
        {"车位费", "", "", "10|120.25|120.25|25.5|600|", "876"},
        {"物业管理费", "四号楼", "", "10|100|25.5|", "135.5"},
        {"", "", "华星", "25.5|", "25.5"},
        {"", "", "[张]三", "", "0"},  // a typed bracket is itself
        {"", "所有管理区域", "", "", "0"},
    };
    for (const Case& c : cases) {
        Drive([&](COweQueryDlg& dialog) {
            if (*c.uncheckFee)
                dialog.m_feeTree.SetCheck(Find(dialog.m_feeTree, c.uncheckFee), FALSE);
            if (*c.uncheckArea)
                OnTreeCheckClick(&dialog.m_estateTree, Find(dialog.m_estateTree, c.uncheckArea), TRUE);
            Type(dialog, NAME, c.name);
            Click(dialog, QUERY);
            EXPECT_EQ(Rows(dialog.m_detail, 4), c.detailAmounts) << c.uncheckFee << c.uncheckArea << c.name;
            EXPECT_EQ(Text(dialog, TOTAL), CString(c.total));
            EXPECT_EQ(dialog.m_summary.GetItemCount(), 0);
            EXPECT_EQ(Enabled(dialog, EXPORT), *c.detailAmounts != 0);
        });
    }
    Drive([&](COweQueryDlg& dialog) {
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog.m_detail, 5), "2024-06-30|2024-03-31|2024-04-30|2024-04-30|2024-05-31|2024-11-15|");
        Click(dialog, SUMMARY);
        EXPECT_TRUE(dialog.m_summary.IsWindowVisible());
        EXPECT_FALSE(dialog.m_detail.IsWindowVisible());
        EXPECT_EQ(Rows(dialog.m_summary, 3), "卫生费|A车位车位费|物业管理费|冷水|暖气费|");
        EXPECT_EQ(Rows(dialog.m_summary, 4), "10|100|240.5|25.5|600|");
        EXPECT_EQ(Text(dialog, TOTAL), CString("976"));
        // Shown again without a new query, the summary is not read again.
        Run("delete from oweinfo");
        Click(dialog, DETAIL);
        Click(dialog, SUMMARY);
        EXPECT_EQ(dialog.m_summary.GetItemCount(), 5);
        ExpectTidyLayout(dialog, "COweQueryDlg", false);
    });
}

TEST_F(COweQueryDlgTest, AFeeNamedByTwoItemsIsListedOnceWhileEitherIsChecked)
{
    // A charge item and a water item share a name, which the arrears row spells in another letter case.
    Run("insert into chargeitem (id, name, chargetype, unitprice, countunit) values "
        "('I4', 'TV费', '周期性费用', '30', '户');"
        "insert into waterchargeitem (id, chargename, type, unitprice, stop) values ('W3', 'TV费', '水表', '3', 0);"
        "insert into oweinfo (id, roomid, ownername, name, charge, endtime, unitprice, unit) values "
        "('W7', 'A01-3-1-0102', '华星公司', 'tv费', '30', '2024-02-29', '30', '户')");
    struct Case {
        int unchecked;  // of the two "TV费" items, in the tree's order
        const char* detailAmounts;
        const char* summaryFees;
    };
    const Case cases[] = {
        {0, "10|120.25|100|120.25|30|25.5|600|", "卫生费|A车位车位费|物业管理费|tv费|冷水|暖气费|"},
        {1, "10|120.25|100|120.25|30|25.5|600|", "卫生费|A车位车位费|物业管理费|tv费|冷水|暖气费|"},
        {2, "10|120.25|100|120.25|25.5|600|", "卫生费|A车位车位费|物业管理费|冷水|暖气费|"},
    };
    for (const Case& c : cases) {
        Drive([&](COweQueryDlg& dialog) {
            int unchecked = 0;
            for (HTREEITEM item = dialog.m_feeTree.GetChildItem(dialog.m_feeTree.GetRootItem());
                 item && unchecked < c.unchecked; item = dialog.m_feeTree.GetNextSiblingItem(item)) {
                if (dialog.m_feeTree.GetItemText(item) == "TV费") {
                    dialog.m_feeTree.SetCheck(item, FALSE);
                    ++unchecked;
                }
            }
            Click(dialog, QUERY);
            EXPECT_EQ(Rows(dialog.m_detail, 4), c.detailAmounts) << c.unchecked;
            Click(dialog, SUMMARY);
            EXPECT_EQ(Rows(dialog.m_summary, 3), c.summaryFees) << c.unchecked;
        });
    }
}

TEST_F(COweQueryDlgTest, TheSummaryListsTheHoldersOfOneRoomAndFeeByNameInAnyLetterCase)
{
    // Room 0101 changed hands: its property fee is owed under three holders, one of them twice.
    Run("insert into oweinfo (id, roomid, ownername, name, charge, endtime, unitprice, unit) values "
        "('H1', 'A01-3-1-0101', 'carl', '物业管理费', '1', '2024-06-30', '1.5', '平方米'), "
        "('H2', 'A01-3-1-0101', 'Bob', '物业管理费', '2', '2024-07-31', '1.5', '平方米'), "
        "('H3', 'A01-3-1-0101', 'Alice', '物业管理费', '4', '2024-08-31', '1.5', '平方米'), "
        "('H4', 'A01-3-1-0101', 'Bob', '物业管理费', '8', '2024-09-30', '1.5', '平方米')");
    Drive([&](COweQueryDlg& dialog) {
        Click(dialog, QUERY);
        Click(dialog, SUMMARY);
        struct Case {
            int column;
            const char* texts;
        };
        const Case cases[] = {
            {1, "A01-3-1-010|A01-3-1-0101|A01-3-1-0101|A01-3-1-0101|A01-3-1-0101|A01-3-1-0101|A01-3-1-0102|"
                "A01-4-1-0101|"},
            {2, "王五|张三|Alice|Bob|carl|张三|华星公司|李四|"},
            {3, "卫生费|A车位车位费|物业管理费|物业管理费|物业管理费|物业管理费|冷水|暖气费|"},
            {4, "10|100|4|10|1|240.5|25.5|600|"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Rows(dialog.m_summary, c.column), c.texts) << c.column;
        EXPECT_EQ(Text(dialog, TOTAL), CString("991"));
    });
}

// Amounts that come back down the list, spelt alike or not, among more
// different ones than the dialog keeps formatted: each shows as its own text
// says, and the total sums them as shown.
TEST_F(COweQueryDlgTest, RepeatedAmountsShowAsTheirOwnTextsSay)
{
    const char* charges[] = {"2.50", "3.14159", "0100", "7.125", "2.5", "9", "3.14159", "2.50", "0100"};
    for (int month = 0; month < 9; ++month) {
        CString row;
        row.Format("insert into oweinfo (id, roomid, ownername, name, charge, endtime) values ('M%d', 'A01-3-1-010', "
                   "'王五', '卫生费', '%s', '2025-0%d-28')",
                   month, charges[month], month + 1);
        Run(row);
    }
    Drive([&](COweQueryDlg& dialog) {
        Type(dialog, NAME, "王五");
        Click(dialog, QUERY);
        EXPECT_EQ(Rows(dialog.m_detail, 4), "10|2.5|3.142|100|7.125|2.5|9|3.142|2.5|100|");
        EXPECT_EQ(Text(dialog, TOTAL), CString("239.909"));
    });
}

// A summary whose sum fails at a later room (an amount that is no number)
// lists nothing and totals 0, though the rooms before it were read.
TEST_F(COweQueryDlgTest, ASummaryThatFailsPartwayListsNothing)
{
    Run("insert into oweinfo (id, roomid, ownername, name, charge, endtime, unitprice, unit) values "
        "('B1', 'A01-4-1-0101', '李四', '暖气费', 'abc', '2024-12-15', '20', '平方米')");
    Drive([&](COweQueryDlg& dialog) {
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_detail.GetItemCount(), 7);
        Click(dialog, SUMMARY);
        EXPECT_EQ(dialog.m_summary.GetItemCount(), 0);
        EXPECT_EQ(Text(dialog, TOTAL), CString("0"));
    });
}

TEST_F(COweQueryDlgTest, TheWaitForTheArrearsServiceAnswersAndCanBeStopped)
{
    Run("update config set va = 'FALSE' where name = 'UpdateOwe'");
    Drive([&](COweQueryDlg& dialog) {
        // The service finishing while the dialog waits lets the query go on with the fresh rows.
        QTimer::singleShot(200, [&] { Run("update config set va = 'TRUE' where name = 'UpdateOwe'"); });
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_detail.GetItemCount(), 6);
        // The window answers while it waits: a second click on the query button stops the wait.
        Run("update config set va = 'FALSE' where name = 'UpdateOwe'");
        QTimer::singleShot(200, [&] { Click(dialog, QUERY); });
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_detail.GetItemCount(), 0);
        EXPECT_EQ(Text(dialog, TOTAL), CString("0"));
    });
}

// Above the list: when the arrears were last computed, and, when not today or
// while rooms wait in the service's queue after the wait, that the list is not
// current and how the service is started. The service finishing a run while
// the dialog waits is told once the wait is over.
TEST_F(COweQueryDlgTest, TheListSaysWhenTheArrearsWereComputedAndWhetherItIsCurrent)
{
    const CString today = CStringHelper::GetCurDate();
    const CString notCurrent =
        "\n列表不是最新的：请在安装目录中执行 ./DuesWatch . 启动欠费服务（已启动的请稍候），再重新查询。";
    struct Case {
        CString computed;
        const char* queued;
        CString shown;
    };
    const Case cases[] = {
        {today + " 08:00:05", "", "欠费计算于 " + today + " 08:00:05。"},
        {today + " 08:00:05", "A01-3-1-0101", "欠费计算于 " + today + " 08:00:05。" + notCurrent},
        {"2024-03-01 23:59:59", "", "欠费计算于 2024-03-01 23:59:59。" + notCurrent},
        {"", "", "欠费还没有计算过。" + notCurrent},
    };
    for (const Case& c : cases) {
        Run(("update config set va = '" + c.computed + "' where name = 'LODate';update config set va = '" + c.queued +
             "' where name = 'ChargeRoomID'")
                .toStdString());
        Drive([&](COweQueryDlg& dialog) {
            EXPECT_EQ(Text(dialog, ARREARS_STATE), c.shown) << c.computed << c.queued;
            Click(dialog, QUERY);
            EXPECT_EQ(Text(dialog, ARREARS_STATE), c.shown) << c.computed << c.queued;
            EXPECT_EQ(dialog.m_detail.GetItemCount(), 6);
        });
    }
    Run("update config set va = 'FALSE' where name = 'UpdateOwe'");
    Drive([&](COweQueryDlg& dialog) {
        QTimer::singleShot(200, [&] {
            Run(("update config set va = '" + today +
                 " 09:30:00' where name = 'LODate';"
                 "update config set va = '' where name = 'ChargeRoomID';"
                 "update config set va = 'TRUE' where name = 'UpdateOwe'")
                    .toStdString());
        });
        Click(dialog, QUERY);
        EXPECT_EQ(Text(dialog, ARREARS_STATE), "欠费计算于 " + today + " 09:30:00。");
    });
}

TEST_F(COweQueryDlgTest, ARefusedNameAndTheFactory)
{
    Drive([&](COweQueryDlg& dialog) {
        Type(dialog, NAME, "张'");
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        EXPECT_EQ(dialog.m_detail.GetItemCount(), 0);
    });
    std::unique_ptr<IMyDialog> made(CreateMyDialog("COweQueryDlg"));
    EXPECT_NE(dynamic_cast<COweQueryDlg*>(made.get()), nullptr);
}

}  // namespace c_owe_query_dlg_test
