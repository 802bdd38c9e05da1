/*
 * Lists the charges collected from one room above a total row and refunds the records the operator
 * selects. OnQuery drives the reading: QuerySql turns the filters into a statement, and FillList
 * runs it and fills the list. OnRefund works from the list itself, handing the selected rows to
 * ListedRefund and PayBackCharges and dropping them once that succeeds. The fee tree and the list
 * both keep item texts in m_ids, which stays filled until OnDestroy. SetRoomID has to come before
 * DoModal, because OnInitDialog looks up the holder by room number.
 */
#include "estatecore/collection/CRePayBackDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/ChargeRefunds.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/ListedRefund.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

enum : int {
    IDC_TITLE = 19105,
    IDC_KIND = 3114,
    IDC_TREE = 19073,
    IDC_TICK_ALL = 3041,
    IDC_UNTICK_ALL = 3147,
    IDC_START = 4019,
    IDC_START_TIME = 4021,
    IDC_END = 4020,
    IDC_END_TIME = 4022,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_PRINTED = 3115,
    IDC_QUERY = 3148,
    IDC_LIST = 4154,
    IDC_REFUND = 19063,
    IDC_EXPORT = 3179
};

// Column 0 holds the running number, so field n of a result row lands in column n + 1; AMOUNT, for
// example, is 6 and comes from row[5].
enum Column { ROOM = 1, NAME, TIME, FEE, PRICE, AMOUNT, OPERATOR, REMARK };

}  // namespace

BEGIN_MESSAGE_MAP(CRePayBackDlg, CDialog)
    ON_BN_CLICKED(IDC_REFUND, OnRefund)
    ON_BN_CLICKED(IDC_UNTICK_ALL, OnUntickAll)
    ON_BN_CLICKED(IDC_EXPORT, OnExport)
    ON_NOTIFY(NM_CLICK, IDC_TREE, OnClickTree)
    ON_BN_CLICKED(IDC_QUERY, OnQuery)
    ON_BN_CLICKED(IDC_TICK_ALL, OnTickAll)
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_KIND, OnSelchangeKind)
    ON_BN_CLICKED(IDC_OP_CHECK, OnOperatorCheck)
    ON_WM_CTLCOLOR()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CRePayBackDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_TREE, m_feeTree);
    DDX_Control(dx, IDC_PRINTED, m_printed);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CRePayBackDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.Create(19043, this);
    // A tree view sets up its check boxes when this style is switched on, so the style is cleared
    // and set again before FillFeeTree inserts the items.
    m_feeTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_feeTree.ModifyStyle(0, TVS_CHECKBOXES);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    m_kind.AddString("按买卡充值记录查询");
    m_kind.AddString("按收费记录查询");
    // Selecting in code sends no CBN_SELCHANGE, so FillFeeTree is called by hand, after this line
    // because it reads the choice.
    m_kind.SetCurSel(1);
    FillFeeTree();
    GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_REFUND, "退  款");
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    CheckRootItems(&m_feeTree, TRUE);
    CViewKitHelper::FillListHeader(&m_list, "序号,房间号,名称,收费时间,费用名称,单价,收费金额,操作员,描述,打印单据",
                                   80);
    PickYesterday(this, IDC_START);
    const CString room = DoubleQuotes(m_strRoomID);
    CString sql;
    // The holder is either a person or a company, so both tables are searched through the room's
    // ownerid. The name is then reused by each query.
    sql.Format(
        "select o.name from ownerinfo o, room r where r.ownerid = o.id and o.roomid = r.num \t\tand r.num = '%s' "
        "union all select c.name from companyinfo c, room r where r.ownerid = c.id \t\tand c.roomid = r.num "
        "and r.num = '%s'",
        room, room);
    m_holderName = CAdoUtil::ExecuteString(sql);
    for (const char* state : {"全部", "是", "否"})
        m_printed.AddString(state);
    m_printed.SetCurSel(0);
    GetDlgItem(IDC_OP)->EnableWindow(FALSE);
    m_titleFont.CreateFont(20, 16, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_TITLE)->SetFont(&m_titleFont);
    return TRUE;
}

// Index 0, the prepaid kind, offers the water charge items alone; index 1 puts the car-space fee
// first and adds the CHARGEITEM names. Refilling must not free m_ids, since the list's record ids
// are kept there too.
void CRePayBackDlg::FillFeeTree()
{
    m_feeTree.DeleteAllItems();
    CString sql = "SELECT CHARGENAME, TYPE FROM WATERCHARGEITEM";
    if (m_kind.GetCurSel() == 1) {
        m_feeTree.SetItemData(m_feeTree.InsertItem("车位费"), m_ids.Keep("车位费"));
        sql = "SELECT NAME,CHARGETYPE FROM CHARGEITEM UNION ALL \t\t\tSELECT CHARGENAME, TYPE FROM WATERCHARGEITEM";
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_feeTree.SetItemData(m_feeTree.InsertItem(row[0]), m_ids.Keep(row[1]));
}

void CRePayBackDlg::OnTickAll()
{
    CheckRootItems(&m_feeTree, TRUE);
}

void CRePayBackDlg::OnUntickAll()
{
    CheckRootItems(&m_feeTree, FALSE);
}

void CRePayBackDlg::OnSelchangeKind()
{
    FillFeeTree();
}

void CRePayBackDlg::OnOperatorCheck()
{
    EnableEditCheck(static_cast<CEdit*>(GetDlgItem(IDC_OP)), IsDlgButtonChecked(IDC_OP_CHECK));
}

// Clicking a check box does not select its item in a tree view, so the item under the cursor is
// selected here.
void CRePayBackDlg::OnClickTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = ItemUnderCursor(&m_feeTree))
        m_feeTree.SelectItem(item);
    *result = 0;
}

void CRePayBackDlg::OnExport()
{
    CExportHelper::ExportListToExcel(&m_list, "收款信息");
}

// Returns a plain select for index 0 and an exec of QueryCharge for index 1. A filter left open is
// passed as "%", as when the operator box is not ticked.
CString CRePayBackDlg::QuerySql()
{
    CString printed;
    m_printed.GetWindowText(printed);
    if (printed == "全部")
        printed = "%";
    const CString start = PickedMoment(this, IDC_START, IDC_START_TIME);
    const CString end = PickedMoment(this, IDC_END, IDC_END_TIME);
    CString sql;
    sql.Format("select pid from room where num = '%s'", DoubleQuotes(m_strRoomID));
    const CString cell = CAdoUtil::ExecuteString(sql);
    CString op = "%";
    if (IsDlgButtonChecked(IDC_OP_CHECK))
        GetDlgItemText(IDC_OP, op);
    const CString names = GetCheckedRootNames(&m_feeTree);
    if (m_kind.GetCurSel() == 0)
        return GetBuyChargeSql(start, end, "'" + DoubleQuotes(cell) + "'", m_strRoomID, m_holderName, op, names,
                               printed, "未退", "%");
    // The room's pid and the ticked fee names travel in tables, not as arguments, so both are
    // filled before FillList runs the exec.
    FillTempTable("temptable", cell);
    FillTempTable("t2", names);
    sql.Format("exec QueryCharge '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%d'", start, end,
               DoubleQuotes(m_holderName), DoubleQuotes(op), DoubleQuotes(m_strRoomID), DoubleQuotes(printed), "未退",
               "%", 1);
    return sql;
}

void CRePayBackDlg::OnQuery()
{
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    FillList(QuerySql());
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // FillList adds a total row even when nothing was found, so a count of 1 is an empty result
    // and leaves the buttons off; one record gives 2.
    GetDlgItem(IDC_REFUND)->EnableWindow(m_list.GetItemCount() > 1);
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 1);
}

// The statement has to give eleven fields in the order of the select below: nine that are shown,
// the refund state, and the record id read as row[10].
void CRePayBackDlg::FillList(const CString& query)
{
    m_list.SetColumnWidth(0, 60);
    m_list.DeleteAllItems();
    CString sql = query;
    // An exec cannot stand inside a FROM clause, so only a select is wrapped for sorting. Ordering
    // by length first puts room 201 ahead of room 1001, which text order alone would reverse.
    if (query.Find("exec") < 0) {
        sql.Format(
            "SELECT 房间号,名称,收费时间,费用名称,单价,收费金额,操作员,描述,\t\tISP,isrefundment,ID FROM (%s) AS NT "
            "ORDER BY LEN(房间号), 房间号,收费时间,费用名称,isp",
            query);
    }
    long double sum = 0;
    CAdoRows rows;
    if (!query.IsEmpty())
        CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        for (int column = 0; column < 9; ++column)
            m_list.SetItemText(index, column + 1, row[column]);
        const long double amount = CStringHelper::atold(row[5]);
        m_list.SetItemText(index, AMOUNT, CStringHelper::FormateFloat(amount, -1));
        sum += amount;
        m_list.SetItemData(index, m_ids.Keep(row[10]));
    }
    // The total row leaves ROOM empty and gets no record id; OnRefund knows it by the empty room
    // and skips it.
    const int total = m_list.InsertItem(m_list.GetItemCount(), "收费合计");
    m_list.SetItemText(total, AMOUNT, CStringHelper::FormateFloat(sum, -1));
}

void CRePayBackDlg::OnRefund()
{
    if (ShowNotice(this, {"确认要退款吗？\n 注：只退选中的记录！", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        if (!m_list.GetItemText(row, ROOM).IsEmpty())
            rows.push_back(row);
    }
    // The total row alone is no record to refund.
    if (rows.empty()) {
        ShowNotice(this, {"您没有选中任何费用，退款操作不能进行！", NoticeIcon::Information, "提示"});
        return;
    }
    const ChargeRefund refund = ListedRefund(m_list, rows, {ROOM, NAME, FEE, PRICE, AMOUNT, TIME, REMARK});
    m_progress.m_label.SetWindowText("正在保存数据，请稍等.......");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    EnableWindow(FALSE);
    CString time;
    const Notice notice = PayBackCharges(
        refund, [&] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); }, time);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    EnableWindow(TRUE);
    if (notice) {
        ShowNotice(this, notice);
        return;
    }
    // The rows were gathered in ascending order, so deleting from the end keeps the other indexes
    // valid: with rows 2 and 5, removing 2 first would turn 5 into 4.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
    OfferRefundBill(this, time, {m_strRoomID});
}

void CRePayBackDlg::OnDestroy()
{
    m_ids.Free();
    CDialog::OnDestroy();
}

HBRUSH CRePayBackDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_TITLE)
        dc->SetTextColor(RGB(255, 0, 0));
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CRePayBackDlg::OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure)
{
    if (controlId == IDC_LIST)
        measure->itemHeight = 20;
}

// TRUE says that the page was run, not that anything was refunded.
BOOL RunRePayBackDlg(const RoomContext& room)
{
    CRePayBackDlg dialog(nullptr);
    dialog.SetRoomID(room.roomNum);
    dialog.DoModal();
    return TRUE;
}
