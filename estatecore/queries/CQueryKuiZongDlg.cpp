/*
 * Sums money per fee name for the cells ticked in a tree and lists it with a closing totals row. A
 * query collects the ticked cell ids, GetSummarySql puts them into one statement and FillListCtrl
 * reads the answer into m_list. Printing and export are handed that list, not the statement, so
 * they work on what the last query left there. Their buttons are switched by the number of rows in
 * the list, not by the result of the read.
 */
#include "estatecore/queries/CQueryKuiZongDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int { IDC_ESTATE_TREE = 19075, IDC_QUERY = 3148, IDC_PRINT = 3138, IDC_EXPORT = 3179, IDC_LIST = 4154 };

// Received: collected records that are neither void nor refunded. Owed: the
// arrears rows. A fee name with either gets a row. The cell list three times.
const char* const kSummarySql =
    "SELECT NAME, SUM(实收) AS 实收, SUM(欠收) AS 欠收 FROM ("
    "SELECT R.NAME AS NAME, CONVERT(DECIMAL(19, 4), R.CHARGE) AS 实收, NULL AS 欠收 FROM ("
    "SELECT CHARGE, NAME, ROOMID FROM PROPERTYFEE WHERE ISBLANK = '0' AND COALESCE(ISREFUNDMENT, '') <> '已退' "
    "UNION ALL SELECT CHARGE, NAME, ROOMID FROM WATANDELE WHERE ISBLANK = '0' AND COALESCE(ISREFUNDMENT, '') <> '已退' "
    "AND STATE = '已收' "
    "UNION ALL SELECT CHARGE, NAME, ROOMID FROM BUYCHARGE WHERE ISBLANK = '0' AND COALESCE(ISREFUNDMENT, '') <> '已退' "
    "UNION ALL SELECT CHARGE, NAME, ROOMID FROM ONCECHARGE WHERE ISBLANK = '0' AND COALESCE(ISREFUNDMENT, '') <> '已退' "
    "AND SIGN = '已收' "
    "UNION ALL SELECT CHARGE, NAME, ROOMID FROM OTHERCHARGE WHERE ISBLANK = '0' AND COALESCE(ISREFUNDMENT, '') <> '已退'"
    ") AS R WHERE ISNUMERIC(R.CHARGE) <> 0 AND R.ROOMID IN (SELECT NUM FROM ROOM WHERE PID IN (%s)) "
    "UNION ALL SELECT O.NAME, NULL, CONVERT(DECIMAL(19, 4), O.CHARGE) FROM OWEINFO O WHERE ISNUMERIC(O.CHARGE) <> 0 "
    "AND O.ROOMID IN (SELECT NUM FROM ROOM WHERE PID IN (%s))"
    ") AS T GROUP BY NAME";

}  // namespace

BEGIN_MESSAGE_MAP(CQueryKuiZongDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CQueryKuiZongDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_EXPORT, m_export);
    DDX_Control(dx, IDC_PRINT, m_print);
}

BOOL CQueryKuiZongDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // TVS_CHECKBOXES has to be set on the existing control before any items go in. Clearing it
    // first makes the second call a real style change even when the bit was already set.
    m_estateTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_estateTree.ModifyStyle(0, TVS_CHECKBOXES);
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    // Nothing is listed yet; OnQueryButton enables this once there are fee rows.
    m_export.EnableWindow(FALSE);
    m_export.SetWindowText("导出Excel");
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    // FillListCtrl writes its cells by column number, so this order is binding: 2 is due, 3
    // received, 4 owed.
    CViewKitHelper::FillListHeader(&m_list, "序号,费用名称,应收总额,实收总额,欠费总额", 80);
    return TRUE;
}

CString CQueryKuiZongDlg::GetSummarySql(const CString& cells)
{
    CString sql;
    // The same list serves the received half and the owed half of the union. It goes in unchanged,
    // so it must already be a valid, non-empty body for IN (...).
    sql.Format(kSummarySql, cells, cells);
    return sql;
}

void CQueryKuiZongDlg::OnQueryButton()
{
    const CString cells = GetCheckedCellIDs(&m_estateTree);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    FillListCtrl(GetSummarySql(cells));
    m_list.SetRedraw(TRUE);
    // A successful read adds a totals row even when there are no fees, so a single row means there
    // is nothing to print. Two fees give 3 rows and enable both buttons; no fees give 1 row and a
    // failed read gives 0, which disable them.
    const BOOL listed = m_list.GetItemCount() > 1;
    m_print.EnableWindow(listed);
    m_export.EnableWindow(listed);
}

// Returns FALSE when the read fails, leaving the list empty and without a totals row.
BOOL CQueryKuiZongDlg::FillListCtrl(const CString& query)
{
    m_list.DeleteAllItems();
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(query, rows))
        return FALSE;
    // Sums of the shown amounts, so that the totals row adds up what the rows show.
    long double received = 0, owed = 0;
    for (const auto& row : rows) {
        // Fields follow the outer SELECT: 0 is the fee name, 1 received, 2 owed.
        const CString shownReceived = CStringHelper::FormateFloat(CStringHelper::atold(row[1]), -1);
        const CString shownOwed = CStringHelper::FormateFloat(CStringHelper::atold(row[2]), -1);
        const long double r = CStringHelper::atold(shownReceived);
        const long double o = CStringHelper::atold(shownOwed);
        CString number;
        number.Format("%d", m_list.GetItemCount() + 1);
        const int index = m_list.InsertItem(m_list.GetItemCount(), number);
        m_list.SetItemText(index, 1, row[0]);
        // The statement returns no amount due, so it is derived here: 100 received and 20 owed
        // show as 120.
        m_list.SetItemText(index, 2, CStringHelper::FormateFloat(r + o, -1));
        m_list.SetItemText(index, 3, shownReceived);
        m_list.SetItemText(index, 4, shownOwed);
        received += r;
        owed += o;
    }
    const int totals = m_list.InsertItem(m_list.GetItemCount(), "合计");
    m_list.SetItemText(totals, 2, CStringHelper::FormateFloat(received + owed, -1));
    m_list.SetItemText(totals, 3, CStringHelper::FormateFloat(received, -1));
    m_list.SetItemText(totals, 4, CStringHelper::FormateFloat(owed, -1));
    return TRUE;
}

void CQueryKuiZongDlg::OnPrintButton()
{
    PrintListCtrl(&m_list);
}

void CQueryKuiZongDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "费用汇总表");
}

void CQueryKuiZongDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CQueryKuiZongDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    // Acts on the selected item, not on the one named in the notification, and does nothing
    // without a selection. The zero result lets the branch expand.
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}
