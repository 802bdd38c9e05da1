/*
 * Tests CQueryStatDlg, which sums collected fees by name, operator and printed state for the items
 * checked in a tree, and lists refunds, returned deposits and a balance below them. The base
 * fixture supplies most of the records and SetUp adds a few to them. The cases compare the
 * complete list, rows and summary together, so a change to one seeded amount alters several
 * expected figures. The last test covers creation by class name, layout and export.
 */
#include "estatecore/queries/tests/FeeBalanceFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/queries/CQueryStatDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <memory>

namespace c_query_stat_dlg_test {

const std::vector<CString> kDepositLabels = {"退业主装修保证金合计", "退施工单位保证金合计", "退装修出入证押金合计",
                                             "退垃圾清运保证金合计"};

// Beside the collections of every kind, a non-business fee and the refund of
// a car-space fee; the repair is a one-off fee item.
class CQueryStatDlgTest : public FeeBalanceFixture {
protected:
    void SetUp() override
    {
        FeeBalanceFixture::SetUp();
        // NF1 is charged in the last second of yesterday, so it is counted only if the end of the
        // period is included. RC3 adds 6 to the refunds and belongs to a car space.
        Run("insert into chargeitem (id, name, chargetype) values ('I4', '维修费', '其它费用');"
            "insert into nbfeeitem (id, name, stop) values ('NB1', '停车卡', '0'), ('NB2', '旧卡', '1');"
            "insert into nbfee (id, itemid, name, charge, chargetime, opid, isblank, isp) values "
            "('NF1', 'NB1', '停车卡', '8', '" +
            Yesterday() +
            " 23:59:59', '13', '0', '否');"
            "insert into refundmentc (id, pid, name, charge, belongdate) values "
            "('RC3', 'RF1', 'A车位车位费', '6', '2020-01-01')");
    }
};

TEST_F(CQueryStatDlgTest, TotalsTheCheckedFeeItems)
{
    const std::vector<CString> all = {
        "A车位车位费|100|系统管理员|否", "冷水|25|李会计|否",       "卫生费|10|系统管理员|否",
        "业主保证金|1000|系统管理员|否", "照明电|30|李会计|否",     "物业管理费|100|系统管理员|否",
        "物业管理费|50.5|李会计|是",     "维修费|15|系统管理员|否", "停车卡|8|李会计|否"};
    // Takes the rows by value, so the full list stays whole for the other cases. It drops the rows
    // that begin with the name, which lets "A车位" remove the car space row.
    auto without = [&](std::vector<CString> rows, const CString& name) {
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const CString& row) { return row.Find(name) == 0; }),
                   rows.end());
        return rows;
    };
    struct Case {
        std::vector<const char*> uncheck;
        std::vector<CString> rows;
        // The balance is collected minus refunded minus the deposits: 1338.5 - 26.25 - 400 =
        // 912.25.
        std::vector<CString> summary;  // collected, refunded, four deposits, balance
    };
    // Unchecking 物业管理费 takes away 100 + 50.5 of the collections and 20.25 of the refunds.
    // Unchecking 装修费 removes the collected 1000 but not the returned 400, so the balance falls
    // below zero: 338.5 - 26.25 - 400 = -87.75.
    const Case cases[] = {
        {{}, all, {"1338.5", "26.25", "400", "0", "0", "0", "912.25"}},
        {{"物业管理费"}, without(all, "物业管理费"), {"1188", "6", "400", "0", "0", "0", "782"}},
        // Car-space refunds count while "车位费" is checked, whatever the car space.
        {{"车位费"}, without(all, "A车位"), {"1238.5", "20.25", "400", "0", "0", "0", "818.25"}},
        // Refunded deposits follow the time range, printed state and operator only.
        {{"装修费"}, without(all, "业主保证金"), {"338.5", "26.25", "400", "0", "0", "0", "-87.75"}},
        {{"所有费用"}, {}, {"0", "0", "400", "0", "0", "0", "-400"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uncheck.empty() ? "all" : c.uncheck[0]);
        // A new dialog per case starts with its items checked again.
        CQueryStatDlg dialog;
        RunModal<CQueryStatDlg>(dialog, [&](CQueryStatDlg& shown) {
            HTREEITEM root = shown.m_tree.GetRootItem();
            EXPECT_EQ(shown.m_tree.GetItemText(root), CString("所有费用"));
            EXPECT_EQ(Find(shown.m_tree, "旧卡"), nullptr);  // stopped items are not offered
            for (const char* item : c.uncheck)
                SetTreeCheck(shown.m_tree, Find(shown.m_tree, item), FALSE);
            Click(shown, STAT);
            ExpectList(shown.m_list, c.rows, Summary(kDepositLabels, c.summary));
            EXPECT_EQ(Text(shown, BALANCE), c.summary.back());
        });
    }
    EXPECT_EQ(Count("select count(*) from temptable"), "0");  // the last run checked no item
}

TEST_F(CQueryStatDlgTest, FiltersByOperatorAndPrintedState)
{
    CQueryStatDlg dialog;
    RunModal<CQueryStatDlg>(dialog, [&](CQueryStatDlg& shown) {
        // 系统 is the beginning of 系统管理员. His five rows give 1225, and 1225 - 26.25 - 400 = 798.75.
        Click(shown, OP_CHECK);
        Type(shown, OP, "系统");
        Pick(shown, PRINTED, "否");
        Click(shown, STAT);
        ExpectList(shown.m_list,
                   {"A车位车位费|100|系统管理员|否", "卫生费|10|系统管理员|否", "业主保证金|1000|系统管理员|否",
                    "物业管理费|100|系统管理员|否", "维修费|15|系统管理员|否"},
                   Summary(kDepositLabels, {"1225", "26.25", "400", "0", "0", "0", "798.75"}));
        // A quote typed in the operator is a character of the name.
        dialog.SetDlgItemText(OP, "系'");
        Click(shown, STAT);
        // The refunds and deposits drop to zero too, since the operator filter applies to them as
        // well.
        ExpectList(shown.m_list, {}, Summary(kDepositLabels, {"0", "0", "0", "0", "0", "0", "0"}));
    });
}

TEST_F(CQueryStatDlgTest, IsMadeByNameAndExportsTheList)
{
    // The dialog made by name is checked for its class and freed by the pointer; a second one is
    // run below.
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CQueryStatDlg"));
    ASSERT_NE(dynamic_cast<CQueryStatDlg*>(made.get()), nullptr);
    CQueryStatDlg dialog;
    RunModal<CQueryStatDlg>(dialog, [&](CQueryStatDlg& shown) {
        // Layout and export are checked on a filled list, so the count has to run first.
        Click(shown, STAT);
        ExpectTidyLayout(shown, "CQueryStatDlg", true);
        ExpectExport(shown);
    });
}

}  // namespace c_query_stat_dlg_test
