/*
 * Checks the summary query, which adds up for each fee name what was received and what is still
 * owed in the checked cells. SetUp spreads records over the charge tables, some of which must not
 * count; the tests uncheck tree items, run the query and compare the rows through Lines. A row
 * reads name, total, received and owed, where total is received plus owed.
 */
#include "estatecore/collection/tests/RefundFixture.h"

#include "estatecore/queries/CQueryKuiZongDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace c_query_kui_zong_dlg_test {

enum : int { QUERY = 3148, PRINT = 3138, EXPORT = 3179 };

// Records of cell 1单元 of 三号楼 and, outside the checked cells, of 四号楼 and 二区.
class CQueryKuiZongDlgTest : public RefundFixture {
protected:
    // Records that must stay out of the sums sit beside those that count: P3 is refunded, P4 is
    // void, M2 and N1 are not yet collected, and the charge of C2 is not a number. The uncollected
    // M2 and N1 do not count as owed either, as that column is fed from oweinfo.
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into propertyfee (id, name, roomid, charge, chargetime, style, isrefundment, isblank) values "
            "('P1', '物业管理费', 'A01-3-1-0101', '120', '2024-03-05 10:00:00', '物业费', '未退', '0'), "
            "('P2', '物业管理费', 'A01-3-1-0102', '90.25', '2024-03-05 10:00:00', '物业费', '未退', '0'), "
            "('P3', '物业管理费', 'A01-3-1-0101', '50', '2024-02-05 10:00:00', '物业费', '已退', '0'), "
            "('P4', '物业管理费', 'A01-3-1-0101', '999', '2024-02-05 10:00:00', '物业费', '未退', '1'), "
            "('P5', '物业管理费', 'A01-4-1-0101', '1000', '2024-02-05 10:00:00', '物业费', '未退', '0');"
            "insert into watandele (id, roomid, name, charge, chargetime, state) values "
            "('M1', 'A01-3-1-0101', '冷水', '25', '2024-03-05 10:00:00', '已收'), "
            "('M2', 'A01-3-1-0102', '冷水', '10', '', '未收');"
            "insert into oncecharge (id, roomid, name, charge, chargetime, sign) values "
            "('N1', 'A01-3-1-0101', '维修费', '12.5', '', '未收'), "
            "('N2', 'A01-3-1-0101', '维修费', '30', '2024-03-05 10:00:00', '已收');"
            "insert into buycharge (id, roomid, name, type, charge, chargetime) values "
            "('B1', 'A01-3-1-0102', '照明电', '电表', '12.50', '2024-03-05 10:00:00');"
            "insert into othercharge (id, roomid, name, charge, chargetime) values "
            "('C1', 'A01-3-1-0101', '卫生费', '30', '2024-03-05 10:00:00'), "
            "('C2', 'A01-3-1-0101', '卫生费', 'abc', '2024-03-05 10:00:00');"
            "insert into oweinfo (id, name, roomid, charge) values "
            "('W1', '物业管理费', 'A01-3-1-0101', '300'), ('W2', '暖气费', 'A01-3-1-0102', '200'), "
            "('W3', '暖气费', 'B02-5-1-0101', '500')");
    }

    static void Uncheck(CQueryKuiZongDlg& dialog, const CString& text)
    {
        CViewKitHelper::SetAllCheck(&dialog.m_estateTree, Find(dialog.m_estateTree, text), FALSE);
    }
    // The fee rows sorted (the database decides their order), then the totals row.
    static std::vector<std::string> Lines(CQueryKuiZongDlg& dialog)
    {
        // Column 0 is left out because its running number depends on the row order. The strings
        // are compared byte by byte, so the expected rows must be written in byte order.
        std::vector<std::string> lines;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            CString line = dialog.m_list.GetItemText(row, 1);
            for (int column = 2; column < 5; ++column)
                line += "|" + dialog.m_list.GetItemText(row, column);
            lines.push_back(line.toStdString());
        }
        // The totals row stays last; its empty name would otherwise sort it to the front. The
        // check for an empty list is needed because end() - 1 is invalid on an empty vector.
        if (!lines.empty())
            std::sort(lines.begin(), lines.end() - 1);
        return lines;
    }
};

TEST_F(CQueryKuiZongDlgTest, ReceivedIsCollectedAndNotRefundedBesideWhatIsOwed)
{
    CQueryKuiZongDlg dialog;
    RunModal<CQueryKuiZongDlg>(dialog, [&](CQueryKuiZongDlg& d) {
        EXPECT_FALSE(Enabled(d, EXPORT));
        EXPECT_TRUE(Enabled(d, PRINT));
        // This keeps out P5, whose 1000 would otherwise raise the received property fee to
        // 1210.25. Unchecking "二区" does the same for W3, whose 500 would raise the owed heating
        // fee to 700.
        Uncheck(d, "四号楼");
        Uncheck(d, "二区");
        Click(d, QUERY);
        // For the property fee, 120 + 90.25 gives 210.25 received, and with the 300 of W1 the
        // total is 510.25. The last row sums the columns: 307.75 + 500 = 807.75.
        const std::vector<std::string> expected = {
            "冷水|25|25|0",
            "卫生费|30|30|0",
            "暖气费|200|0|200",
            "照明电|12.5|12.5|0",
            "物业管理费|510.25|210.25|300",
            "维修费|30|30|0",
            "|807.75|307.75|500",
        };
        EXPECT_EQ(Lines(d), expected);
        EXPECT_EQ(d.m_list.GetItemText(d.m_list.GetItemCount() - 1, 0), CString("合计"));
        EXPECT_EQ(d.m_list.GetItemText(0, 0), CString("1"));
        EXPECT_TRUE(Enabled(d, EXPORT));
        ExpectTidyLayout(d, "CQueryKuiZongDlg", true);
        // No cell checked: only the totals row.
        CViewKitHelper::SetAllCheck(&d.m_estateTree, d.m_estateTree.GetRootItem(), FALSE);
        Click(d, QUERY);
        EXPECT_EQ(Lines(d), std::vector<std::string>{"|0|0|0"});
        // The totals row alone is not enough for export or print; both need at least one fee row.
        EXPECT_FALSE(Enabled(d, EXPORT));
        EXPECT_FALSE(Enabled(d, PRINT));
    });
}

TEST_F(CQueryKuiZongDlgTest, AFailedStatementLeavesTheListEmpty)
{
    // Only the owed amounts lose their table, yet the sums from the other tables must not be shown
    // alone. Unlike a query with no cell checked, a failed one has no totals row either.
    Run("drop table oweinfo");
    CQueryKuiZongDlg dialog;
    RunModal<CQueryKuiZongDlg>(dialog, [&](CQueryKuiZongDlg& d) {
        Click(d, QUERY);
        EXPECT_EQ(d.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(d, EXPORT));
        EXPECT_FALSE(Enabled(d, PRINT));
    });
}

}  // namespace c_query_kui_zong_dlg_test
