/*
 * Totals collected fees for a time window, subtracts refunds and refunded deposits, and shows the
 * remaining balance. OnStatButton gathers the window's filters and passes them to FillListCtrl,
 * which stores the tree selection, runs the procedure for the charge rows, and then sums the
 * refunds and four deposit kinds with the same filters. The tree id, procedure name, extra
 * conditions and deposit labels come from members and methods such as Procedure() and
 * DepositLabels(), so the calculation itself is not tied to one kind of tree.
 */
#include "estatecore/queries/CFeeBalanceDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/QueryFilters.h"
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
    IDC_PRINTED = 1013,
    IDC_STAT = 19044,
    IDC_EXPORT = 3179,
    IDC_BALANCE = 19019,
    IDC_LIST = 3000
};

// Refunded deposits: the summed column and its date column.
const char* const kRefundedDepositColumns[][2] = {
    {"OWNERENSUREPB", "OEDATE"},
    {"COMPANYENSUREPB", "cedate"},
    {"IOCARDENSUREPB", "ioedate"},
    {"WASTATEENSUREPB", "wedate"},
};

}  // namespace

BEGIN_MESSAGE_MAP(CFeeBalanceDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_STAT, OnStatButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_OP_CHECK, OnOpCheck)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CFeeBalanceDlg::~CFeeBalanceDlg()
{
    FreeData();
}

void CFeeBalanceDlg::FreeData()
{
    m_data.Free();
}

void CFeeBalanceDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    // m_treeId has to hold the tree's control id before the base OnInitDialog triggers this
    // exchange.
    DDX_Control(dx, m_treeId, m_tree);
    DDX_Control(dx, IDC_LIST, m_list);
}

int CFeeBalanceDlg::OnCreate(LPCREATESTRUCT create)
{
    if (CBusinessDlg::OnCreate(create) == -1)
        return -1;
    m_progress.Create(19043, nullptr);
    return 0;
}

void CFeeBalanceDlg::OnDestroy()
{
    CBusinessDlg::OnDestroy();
    FreeData();
}

BOOL CFeeBalanceDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // Switching the style off and on makes the tree create its check box images, which has to come
    // before FillTree adds the items.
    m_tree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_tree.ModifyStyle(0, TVS_CHECKBOXES);
    FillTree();
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, "编号,费用名称,金额,操作员,打印单据", 80);
    PickYesterday(this, IDC_START);
    GetDlgItem(IDC_OP)->EnableWindow(FALSE);
    auto* printed = static_cast<CComboBox*>(GetDlgItem(IDC_PRINTED));
    for (const char* state : {"全部", "是", "否"})
        printed->AddString(state);
    printed->SetCurSel(0);
    return TRUE;
}

void CFeeBalanceDlg::OnOpCheck()
{
    EnableEditCheck(static_cast<CEdit*>(GetDlgItem(IDC_OP)), IsDlgButtonChecked(IDC_OP_CHECK));
}

// The tree's id is the run-time value m_treeId and has no entry in the message map above, so
// whoever maps that id has to call this and ExpandTree.
void CFeeBalanceDlg::ClickTree(LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_tree);
}

void CFeeBalanceDlg::ExpandTree(LRESULT* result)
{
    *result = 0;
    if (HTREEITEM item = m_tree.GetSelectedItem())
        OnTreeCheckClick(&m_tree, item, FALSE);
}

void CFeeBalanceDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "费用汇总");
}

void CFeeBalanceDlg::OnStatButton()
{
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    Filters filters;
    filters.begin = PickedMoment(this, IDC_START, IDC_START_TIME);
    filters.end = PickedMoment(this, IDC_END, IDC_END_TIME);
    // Without the operator check box the pattern stays %, which lets every user name through.
    filters.operatorPattern = "%";
    if (IsDlgButtonChecked(IDC_OP_CHECK) == BST_CHECKED) {
        CString typed;
        GetDlgItemText(IDC_OP, typed);
        filters.operatorPattern = LikeLiteral(typed);
    }
    GetDlgItemText(IDC_PRINTED, filters.printed);
    if (filters.printed == "全部")
        filters.printed = "%";
    FillListCtrl(filters);
    // FillListCtrl returns normally after a failed read too, so this closing message is sent in
    // that case as well.
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

// A single sum as its shown text; no rows or a failure read as 0.
CString CFeeBalanceDlg::Sum(const CString& sql) const
{
    CString value = CAdoUtil::ExecuteString(sql);
    CStringHelper::FormateFloat(value, -1);
    return value;
}

void CFeeBalanceDlg::AddSummary(const char* label, const CString& value)
{
    // The label takes the place of the serial number, and the value goes under the amount heading
    // in column 2.
    const int index = m_list.InsertItem(m_list.GetItemCount(), label);
    m_list.SetItemText(index, 2, value);
}

void CFeeBalanceDlg::FillListCtrl(const Filters& filters)
{
    // Drawing is off while rows are added, so each way out of this method has to switch it on
    // again.
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    CString call;
    call.Format("exec %s '%s', '%s', '%s', '%s'", Procedure(), DoubleQuotes(filters.begin), DoubleQuotes(filters.end),
                filters.operatorPattern, DoubleQuotes(filters.printed));
    // The selection is written first, and if that fails the || keeps the procedure from running.
    // The list has already been cleared by then, so a failure leaves it empty.
    if (!WriteSelection() || !CAdoUtil::ReadRows(call, rows)) {
        m_list.SetRedraw(TRUE);
        return;
    }
    long double collected = 0;
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        CString amount = row[1];
        CStringHelper::FormateFloat(amount, -1);
        // Adds the formatted amount rather than the raw one, so the total agrees with the figures
        // shown in the column.
        collected += CStringHelper::atold(amount);
        m_list.SetItemText(index, 1, row[0]);
        m_list.SetItemText(index, 2, amount);
        m_list.SetItemText(index, 3, row[2]);
        m_list.SetItemText(index, 4, row[3]);
    }
    // BETWEEN includes both ends, so a refund made exactly at the start or end time counts.
    const CString when = "between '" + DoubleQuotes(filters.begin) + "' and '" + DoubleQuotes(filters.end) + "'";
    const CString printed = DoubleQuotes(filters.printed);
    CString byOperator;
    // Format turns %% into a single %, so the pattern ab becomes like 'ab%' and finds names that
    // begin with ab. The default % becomes '%%', which matches any name. The clause contains
    // percent signs, so it has to enter the later queries as an argument, never as part of their
    // format text.
    byOperator.Format("in (select id from operatorpopedom where username like '%s%%' escape '\\')",
                      filters.operatorPattern);
    CString sql;
    sql.Format("select sum(convert(float, rec.charge)) from refundment re, refundmentc rec where rec.pid = re.id and "
               "re.redate %s and re.isp like '%s' and re.isblank = '0' and re.opid %s%s",
               when, printed, byOperator, RefundCondition());
    const CString refunded = Sum(sql);
    CString deposits[4];
    // Index i links a row of kRefundedDepositColumns to the label at the same place in
    // DepositLabels(), so both have to keep the same order.
    for (int i = 0; i < 4; ++i) {
        const char* column = kRefundedDepositColumns[i][0];
        const char* date = kRefundedDepositColumns[i][1];
        // Deposits are read from the applications and their history together. UNION ALL is needed
        // because a plain UNION drops equal rows: two refunds of 500 alike in all selected columns
        // would count as 500 instead of 1000. Column and date are passed twice, once for each
        // table.
        sql.Format("select sum(convert(float, f.amount)) from (select %s as amount, %s as redate, pid, isp, isblank, "
                   "opid from fitmentapply union all select %s, %s, pid, isp, isblank, opid from fithistory) f where "
                   "f.redate %s and f.isblank = '0' and f.isp like '%s' and f.opid %s%s",
                   column, date, column, date, when, printed, byOperator, DepositCondition());
        deposits[i] = Sum(sql);
    }
    const CString total = CStringHelper::FormateFloat(collected, -1);
    // Works on the formatted texts, so the balance can be checked against the rows shown. With
    // 1000 collected, 150 refunded and deposits of 200, 0, 50 and 0, it is 1000 - 150 - 250 = 600;
    // it goes below zero when more was paid back than collected in the window.
    long double balance = CStringHelper::atold(total) - CStringHelper::atold(refunded);
    for (const CString& deposit : deposits)
        balance -= CStringHelper::atold(deposit);
    const CString shownBalance = CStringHelper::FormateFloat(balance, -1);
    m_list.InsertItem(m_list.GetItemCount(), "");
    AddSummary("收费合计", total);
    AddSummary("退费合计", refunded);
    for (int i = 0; i < 4; ++i)
        AddSummary(DepositLabels()[i], deposits[i]);
    AddSummary("结存额", shownBalance);
    SetDlgItemText(IDC_BALANCE, shownBalance);
    // The summary rows are already in the list, so a query that finds no charges can still be
    // exported.
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
    m_list.SetRedraw(TRUE);
}
