/*
 * Lists the decoration charges and deposits of the rooms in the checked cells, one line per room
 * record, with three totals at the end. A query writes the checked cells into a temporary table,
 * builds a procedure call from the name and the state, and fills the list from its result. Result
 * fields sit one list column further right, because the first column holds the running number; the
 * text test, the totals and the widths all depend on that shift. Export takes what the list holds
 * and is enabled once a query has found something.
 */
#include "estatecore/queries/CFitQueryDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace first {

namespace {

enum : int {
    IDC_TREE = 19075,
    IDC_STATE = 4155,
    IDC_NAME = 3006,
    IDC_QUERY = 3148,
    IDC_EXPORT = 3179,
    IDC_LIST = 4154
};

const char kTitles[] =
    "序号,房间号,名　称,建筑面积,套内面积,交费日期,业主交保证金,退业主保证金,退费日期,施工交保证金,退施工保证金,"
    "退还日期,资料工本费,办证工本费,交办证押金,退办证押金,退办证押金日期,垃圾清运费,交清运保证金,退清运保证金,"
    "退清运保证金日期,应收金额,实收金额,退款金额";

// Widths of list columns 0 to 22; the column after them keeps the width FillListHeader gave it.
const int kWidths[] = {38, 68, 60, 60, 60, 86, 60, 86, 60, 86, 60, 86, 86, 86, 86, 86, 86, 86, 98, 98, 86, 60, 60};

// Result columns shown as read; the others are amounts.
bool IsText(int field)
{
    // Fields count from 0 as the procedure returns them: field 4 is list column 5, the first date,
    // and 7, 10, 15 and 19 are the later dates. Number formatting would destroy these texts.
    return field <= 4 || field == 7 || field == 10 || field == 15 || field == 19;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFitQueryDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnItemexpandingEstateTree)
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CFitQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_TREE, m_estateTree);
    DDX_Control(dx, IDC_STATE, m_state);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CFitQueryDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    // A tree view creates its check box images when the style is set on the existing window, so it
    // is taken off and set again, before any item is inserted.
    m_estateTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_estateTree.ModifyStyle(0, TVS_CHECKBOXES);
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    CViewKitHelper::FillListHeader(&m_list, kTitles, 80);
    for (int column = 0; column < 23; ++column)
        m_list.SetColumnWidth(column, kWidths[column]);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    for (const char* state : {"全部", "已装修", "未装修", "正装修"})
        m_state.AddString(state);
    m_state.SetCurSel(0);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    return TRUE;
}

void CFitQueryDlg::OnShowWindow(BOOL show, UINT status)
{
    CBusinessDlg::OnShowWindow(show, status);
    // The tree was filled in OnInitDialog, so every cell is checked when the dialog appears.
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
}

void CFitQueryDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CFitQueryDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    // The result 0 lets the node go on expanding.
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

CString CFitQueryDlg::GetSql(const CString& cells, const CString& name, const CString& state)
{
    // The typed name matches the end of the holder's name, literally.
    const CString pattern = name.IsEmpty() ? CString("%%") : "%" + LikeLiteral(name);
    // The call carries no cells; they travel in temptable, which must be filled before the
    // returned statement is executed.
    FillTempTable("temptable", cells);
    CString call;
    call.Format("exec QueryFitCharge '%s', '%s'", DoubleQuotes(state), DoubleQuotes(pattern));
    return call;
}

void CFitQueryDlg::OnQueryButton()
{
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    CString name, state;
    GetDlgItemText(IDC_NAME, name);
    m_state.GetWindowText(state);
    if (name.Find('\'') >= 0 || state.Find('\'') >= 0) {
        ShowNotice(this, {"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", NoticeIcon::None, ""});
        // The progress window got its opening message above, so this early return sends the
        // closing one as well.
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
        return;
    }
    FillListCtrl(GetSql(GetCheckedCellIDs(&m_estateTree), name, state));
    // A query without rows still leaves two lines, the blank one and the total, so only more than
    // two means data.
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 2);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

void CFitQueryDlg::FillListCtrl(const CString& call)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(call, rows);
    long double totals[3] = {};
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // Field 20 shows in column 21 and adds to totals[0]; fields 21 and 22 follow the same way,
        // which is why the totals are written from column 21 on.
        for (int field = 0; field < static_cast<int>(row.size()); ++field) {
            const long double value = CStringHelper::atold(row[field]);
            m_list.SetItemText(index, field + 1, IsText(field) ? row[field] : CStringHelper::FormateFloat(value, -1));
            if (field >= 20 && field <= 22)
                totals[field - 20] += value;
        }
    }
    m_list.InsertItem(m_list.GetItemCount(), "");
    const int last = m_list.InsertItem(m_list.GetItemCount(), "合计");
    for (int i = 0; i < 3; ++i)
        m_list.SetItemText(last, 21 + i, CStringHelper::FormateFloat(totals[i], -1));
    m_list.SetRedraw(TRUE);
}

void CFitQueryDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "装修情况");
}

}  // namespace first
