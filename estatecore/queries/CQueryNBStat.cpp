/*
 * Sums the non-business fees of a time window per fee name and operator, optionally narrowed by
 * operator, and lists them above a total. OnStatButton reads the window from the date and time
 * controls, and FillList runs the grouped statement and fills the list. The number of sums it
 * returns, which leaves out the closing rows, decides whether export is enabled. Export then takes
 * the list as it stands.
 */
#include "estatecore/queries/CQueryNBStat.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_START = 3056,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_STAT = 19044,
    IDC_EXPORT = 3179,
    IDC_LIST = 3000
};

}  // namespace

BEGIN_MESSAGE_MAP(CQueryNBStat, CBusinessDlg)
    ON_BN_CLICKED(IDC_STAT, OnStatButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_OP_CHECK, OnOpCheck)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CQueryNBStat::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CQueryNBStat::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // OnStatButton and FillList send messages to this window, so it must exist before the first
    // run.
    m_progress.Create(19043, nullptr);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    GetDlgItem(IDC_OP)->EnableWindow(FALSE);
    // Adds to the current extended styles, so bits already set are kept.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    // FillList fills these columns by number: 1 is the fee, 2 the amount, 3 the operator.
    CViewKitHelper::FillListHeader(&m_list, "编号,费用名称,金额,操作员", 80);
    PickYesterday(this, IDC_START);
    return TRUE;
}

void CQueryNBStat::OnOpCheck()
{
    EnableEditCheck(static_cast<CEdit*>(GetDlgItem(IDC_OP)), IsDlgButtonChecked(IDC_OP_CHECK));
}

void CQueryNBStat::OnStatButton()
{
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    const int sums = FillList(PickedMoment(this, IDC_START, IDC_START_TIME), PickedMoment(this, IDC_END, IDC_END_TIME));
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    GetDlgItem(IDC_EXPORT)->EnableWindow(sums > 0);
}

int CQueryNBStat::FillList(const CString& start, const CString& end)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    // Stays empty while the box is unticked, even if the edit still holds text.
    CString op;
    if (IsDlgButtonChecked(IDC_OP_CHECK))
        GetDlgItemText(IDC_OP, op);
    CString sql;
    // A fee collected by two operators gives two rows, as the grouping includes opid. The pattern
    // '%%%s%%' becomes '%text%', a match anywhere in the name; with no text it accepts every name
    // that is not NULL. Refunded records are summed too, since only isblank is tested.
    sql.Format("select nb.name, sum(convert(float, nb.charge)) as '收费金额', (select op.username from operatorpopedom "
               "op where op.id = nb.opid) as '操作员' from nbfee nb where nb.chargetime between '%s' and '%s' and "
               "nb.isblank = '0' and (select op.name from operatorpopedom op where op.id = nb.opid) like '%%%s%%' "
               "escape '\\' group by nb.name, nb.opid",
               DoubleQuotes(start), DoubleQuotes(end), IsDlgButtonChecked(IDC_OP_CHECK) ? LikeLiteral(op) : CString());
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    long double total = 0;
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        const long double sum = CStringHelper::atold(row[1]);
        m_list.SetItemText(index, 1, row[0]);
        m_list.SetItemText(index, 2, CStringHelper::FormateFloat(sum, -1));
        m_list.SetItemText(index, 3, row[2]);
        // The total adds the parsed sums, not the formatted cells.
        total += sum;
    }
    // The blank row and the total are added even without any sums, so an empty window shows a zero
    // total.
    m_list.InsertItem(m_list.GetItemCount(), "");
    const int last = m_list.InsertItem(m_list.GetItemCount(), "收费合计");
    m_list.SetItemText(last, 2, CStringHelper::FormateFloat(total, -1));
    m_list.SetRedraw(TRUE);
    // Counts the sums only: 3 sums leave 5 rows in the list but return 3, and an empty window
    // returns 0 despite its two closing rows.
    return static_cast<int>(rows.size());
}

void CQueryNBStat::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "费用汇总");
}
