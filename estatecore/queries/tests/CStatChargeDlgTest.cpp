#include "estatecore/queries/tests/FeeBalanceFixture.h"

#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/queries/CStatChargeDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <map>
#include <memory>

namespace c_stat_charge_dlg_test {

using CStatChargeDlgTest = FeeBalanceFixture;

const std::vector<CString> kDepositLabels = {"退业主保证金合计", "退施工保证金合计", "退装修出入证押金合计",
                                             "退垃圾清运保证金合计"};

TEST_F(CStatChargeDlgTest, TotalsTheCheckedCellsByOperator)
{
    struct Case {
        const char* typedOperator;  // nullptr: the filter is off
        const char* printed;
        std::vector<const char*> uncheck;
        std::vector<CString> rows;
        std::vector<CString> summary;  // collected, refunded, four deposits, balance
    };
    const Case cases[] = {
        {nullptr,
         "全部",
         {},
         {"A车位车位费|100|系统管理员|否", "冷水|25|李会计|否", "卫生费|10|系统管理员|否",
          "业主保证金|1000|系统管理员|否", "照明电|30|李会计|否", "物业管理费|100|系统管理员|否",
          "物业管理费|50.5|李会计|是", "维修费|15|系统管理员|否"},
         {"1330.5", "20.25", "400", "0", "0", "0", "910.25"}},
        // A typed operator matches user names beginning with it; its wildcards match only themselves.
        {"李",
         "全部",
         {},
         {"冷水|25|李会计|否", "照明电|30|李会计|否", "物业管理费|50.5|李会计|是"},
         {"105.5", "0", "0", "0", "0", "0", "105.5"}},
        {"%", "全部", {}, {}, {"0", "0", "0", "0", "0", "0", "0"}},
        {nullptr, "是", {}, {"物业管理费|50.5|李会计|是"}, {"50.5", "0", "0", "0", "0", "0", "50.5"}},
        // Without the second estate the repair of its room is left out.
        {nullptr,
         "全部",
         {"二区"},
         {"A车位车位费|100|系统管理员|否", "冷水|25|李会计|否", "卫生费|10|系统管理员|否",
          "业主保证金|1000|系统管理员|否", "照明电|30|李会计|否", "物业管理费|100|系统管理员|否",
          "物业管理费|50.5|李会计|是"},
         {"1315.5", "20.25", "400", "0", "0", "0", "895.25"}},
        // No cell checked: nothing is collected and the refunds of rooms count nowhere.
        {nullptr, "全部", {"所有管理区域"}, {}, {"0", "0", "0", "0", "0", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedOperator ? c.typedOperator : c.printed);
        CStatChargeDlg dialog;
        RunModal<CStatChargeDlg>(dialog, [&](CStatChargeDlg& shown) {
            EXPECT_FALSE(Enabled(shown, EXPORT));
            for (const char* item : c.uncheck)
                shown.m_tree.SetCheck(Find(shown.m_tree, item), FALSE);
            if (!c.uncheck.empty() && CString(c.uncheck[0]) == "二区")
                shown.m_tree.SetCheck(Find(shown.m_tree, "1单元", Find(shown.m_tree, "五号楼")), FALSE);
            if (!c.uncheck.empty() && CString(c.uncheck[0]) == "所有管理区域")
                UncheckAll(shown.m_tree);
            if (c.typedOperator) {
                Click(shown, OP_CHECK);
                Type(shown, OP, c.typedOperator);
            }
            Pick(shown, PRINTED, c.printed);
            Click(shown, STAT);
            ExpectList(shown.m_list, c.rows, Summary(kDepositLabels, c.summary));
            EXPECT_EQ(Text(shown, BALANCE), c.summary.back());
            EXPECT_TRUE(Enabled(shown, EXPORT));
        });
    }
    EXPECT_EQ(Count("select count(*) from temptable"), "0");  // the last run checked no cell
}

// The procedure's rows are the collected fee records of the charge lists,
// summed per fee name, operator and printed state.
TEST_F(CStatChargeDlgTest, AgreesWithTheChargeList)
{
    ASSERT_TRUE(FillTempTable("temptable", "'','C1','C2','C3'"));
    const CString from = Yesterday() + " 00:00:00";
    const CString to = Yesterday() + " 23:59:59";
    CAdoRows records;
    ASSERT_TRUE(CAdoUtil::ReadRows(GetChargeListSql(from, to, "%", "%", "%", "%", "%", "%", 1, 0, 1), records));
    std::map<CString, long double> expected;
    for (const auto& row : records)
        expected[row[4] + "|" + row[6] + "|" + row[11]] += CStringHelper::atold(row[5]);
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("exec stat '" + from + "', '" + to + "', '%', '%'", rows));
    std::map<CString, long double> got;
    for (const auto& row : rows) {
        if (row[0] != "业主保证金" && row[0] != "照明电")  // fitment and prepaid fees: not in the charge list
            got[row[0] + "|" + row[2] + "|" + row[3]] += CStringHelper::atold(row[1]);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(expected.size(), 6u);
}

TEST_F(CStatChargeDlgTest, IsMadeByNameAndExportsTheList)
{
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CStatChargeDlg"));
    ASSERT_NE(dynamic_cast<CStatChargeDlg*>(made.get()), nullptr);
    CStatChargeDlg dialog;
    RunModal<CStatChargeDlg>(dialog, [&](CStatChargeDlg& shown) {
        Click(shown, STAT);
        ExpectTidyLayout(shown, "CStatChargeDlg", true);
        ExpectExport(shown);
    });
}

}  // namespace c_stat_charge_dlg_test
