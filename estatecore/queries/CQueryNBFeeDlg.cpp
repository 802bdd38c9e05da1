/*
 * Lists fee records or refund lines for ticked fee items in a time window, adds total rows and
 * lets collected fees be refunded from a context menu. The mode picks the tables, the columns and
 * the number of total rows, so it has to be set before the dialog is initialised. A query runs
 * from Conditions through GetQuery into m_query, which FillListCtrl wraps in a sorted SELECT and
 * OnPrintButton later reuses. Field numbers, column numbers and TrailerRows depend on each other
 * and must be changed together.
 */
#include "estatecore/queries/CQueryNBFeeDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/queries/QueryWrites.h"
#include "estatecore/queries/RefundMenu.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_FEE_TREE = 19073,
    IDC_SELECT = 3041,
    IDC_UNSELECT = 3147,
    IDC_START = 4019,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_OP_CHECK = 19077,
    IDC_OP = 3007,
    IDC_PRINTED = 3115,
    IDC_PAYMENT = 3114,
    IDC_PAYMENT_LABEL = 19130,
    IDC_LIST = 4154,
    IDC_CHARGED_TOTAL = 19019,
    IDC_REFUNDED_TOTAL = 19022,
    IDC_GRAND_TOTAL = 19025,
    IDC_QUERY = 3148,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {{IDC_NUM_CHECK, IDC_NUM}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_OP_CHECK, IDC_OP}};

// Columns of a collected fee's row.
enum Column { CLIENT = 1, NAME, TIME, FEE, PRICE, QUANTITY, AMOUNT, OPERATOR, PRINTED, REFUND_STATE, REMARK };

}  // namespace

// OnFilterCheck needs the id of the box clicked, hence the range entries. There are three of them
// because the ids are not contiguous: 19075 lies between the first two. The refund command is not
// mapped here but caught in OnCommand.
BEGIN_MESSAGE_MAP(CQueryNBFeeDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_SELECT, OnSelectButton)
    ON_BN_CLICKED(IDC_UNSELECT, OnCancelButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OP_CHECK, IDC_OP_CHECK, OnFilterCheck)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeeitemTree)
    ON_NOTIFY(NM_RCLICK, IDC_LIST, OnRclickResultList)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CQueryNBFeeDlg::SendMessageA(UINT id, void*)
{
    // Ids other than these two leave the mode as it was. OnInitDialog builds the headers from the
    // mode, while AmountColumn and TrailerRows read it on each call, so a change after
    // initialisation would put values under the wrong headers.
    if (id == 24003)
        m_mode = 1049;
    if (id == 24006)
        m_mode = 1050;
    return TRUE;
}

void CQueryNBFeeDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_PRINTED, m_printed);
    DDX_Control(dx, IDC_PAYMENT, m_payment);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_NUM, m_numEdit);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
    DDX_Control(dx, IDC_OP, m_opEdit);
}

BOOL CQueryNBFeeDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    // The query handlers send progress messages to this window, so it has to exist before the
    // first query.
    m_progress.Create(19043, nullptr);
    m_feeTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_feeTree.ModifyStyle(0, TVS_CHECKBOXES);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    // The edits start disabled to match their unticked boxes.
    for (int id : {IDC_NUM, IDC_NAME, IDC_OP})
        GetDlgItem(id)->EnableWindow(FALSE);
    // Only items with STOP = '0' are offered. They all go in at root level, which is where the
    // select buttons and GetCheckedRootNames work.
    CAdoRows items;
    CAdoUtil::ReadRows("SELECT NAME FROM NBFEEITEM WHERE STOP = '0'", items);
    for (const auto& item : items)
        m_feeTree.InsertItem(item[0]);
    for (const char* state : {"全部", "是", "否"})
        m_printed.AddString(state);
    // Conditions compares the shown text with 全部 to mean no filter, so the entry and that
    // comparison must stay the same.
    m_printed.SetCurSel(0);
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_PRINT, "打  印");
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    PickYesterday(this, IDC_START);
    // Has to follow the filling of the tree, as only items already there can be ticked.
    CheckRootItems(&m_feeTree, TRUE);
    CViewKitHelper::initComBox(&m_payment, "支付方式");
    m_payment.InsertString(0, "全部");
    m_payment.SetCurSel(0);
    // The blank row and the sums below the records must stay at the bottom when the user sorts.
    // The count has to match the rows FillListCtrl appends.
    m_list.SetNoSortItem(TrailerRows());
    if (m_mode == 1049) {
        SetSortListHeader(
            &m_list, "序号,客户编号,客户名称,收费时间,费用名称,单价,数量,收费金额,操作员,打印单据,是否退费,备注", 80);
        SetWindowText("收费记录查询");
    } else {
        // Refunds have no split into charged and refunded and no payment filter; the grand total
        // stays visible. The int casts give the braced list a single element type, which the loop
        // needs to compile.
        for (int id : {19171, int(IDC_CHARGED_TOTAL), 19020, 19172, int(IDC_REFUNDED_TOTAL), 19021, int(IDC_PAYMENT),
                       int(IDC_PAYMENT_LABEL)})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        SetSortListHeader(&m_list, "序号,客户编号,客户名称,退款时间,费用名称,单价,退款金额,操作员,打印单据,备注", 80);
        SetWindowText("退款记录查询");
    }
    // Column 5 is the unit price in both layouts; column 6 is the quantity for collected fees and
    // the amount for refunds.
    m_list.SetHeaderType(0, CSortListCtrl::SORT_INTEGER);
    m_list.SetHeaderType(1, CSortListCtrl::SORT_PARTS);
    m_list.SetHeaderType(5, CSortListCtrl::SORT_DECIMAL);
    m_list.SetHeaderType(6, CSortListCtrl::SORT_DECIMAL);
    return TRUE;
}

void CQueryNBFeeDlg::OnSelectButton()
{
    CheckRootItems(&m_feeTree, TRUE);
}

void CQueryNBFeeDlg::OnCancelButton()
{
    CheckRootItems(&m_feeTree, FALSE);
}

void CQueryNBFeeDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

void CQueryNBFeeDlg::OnClickFeeitemTree(NMHDR*, LRESULT* result)
{
    // A click beside the items yields no item and changes no selection. The zero result leaves the
    // click to the tree's own handling.
    if (HTREEITEM item = ItemUnderCursor(&m_feeTree))
        m_feeTree.SelectItem(item);
    *result = 0;
}

// Returns "%" for an unticked box, which Conditions reads as no filter. A ticked box with an empty
// edit returns an empty text, which still counts as a filter; a typed "%" does not.
CString CQueryNBFeeDlg::Filter(int checkId, int editId) const
{
    CString text = "%";
    if (IsDlgButtonChecked(checkId))
        GetDlgItemText(editId, text);
    return text;
}

// Builds a run of AND clauses, each with its own leading space, or an empty text when nothing is
// narrowed. The aliases must fit GetQuery: r for refunds, C and NB for collected fees. The result
// can hold bare % signs, so it may enter a later Format only as an argument, not as the format
// itself.
CString CQueryNBFeeDlg::Conditions() const
{
    const BOOL refunds = m_mode == 1050;
    CString conditions, condition;
    const CString client = Filter(IDC_NUM_CHECK, IDC_NUM);
    if (client != "%") {
        // The client number must match exactly, while operator and client name match from the
        // start of the text.
        condition.Format(refunds ? " and r.roomid = '%s'" : " AND C.NUM = '%s'", DoubleQuotes(client));
        conditions += condition;
    }
    const CString op = Filter(IDC_OP_CHECK, IDC_OP);
    if (op != "%") {
        // The doubled %% leaves one % in the SQL: "wang" becomes LIKE 'wang%'. The escape clause
        // makes a backslash take away the special meaning of a wildcard in the typed text.
        condition.Format(" AND (SELECT USERNAME FROM OPERATORPOPEDOM WHERE ID = %s) LIKE '%s%%' escape '\\'",
                         refunds ? "r.opid" : "NB.OPID", LikeLiteral(op));
        conditions += condition;
    }
    const CString name = Filter(IDC_NAME_CHECK, IDC_NAME);
    if (name != "%") {
        // The refund statement does not join clientinfo, so the name is tested through a subquery
        // on the owner id.
        if (refunds)
            condition.Format(" and exists (select 1 from clientinfo ci where ci.id = r.ownerid and ci.name like "
                             "'%s%%' escape '\\')",
                             LikeLiteral(name));
        else
            condition.Format(" AND C.NAME LIKE '%s%%' escape '\\'", LikeLiteral(name));
        conditions += condition;
    }
    CString printed;
    m_printed.GetWindowText(printed);
    if (printed != "全部") {
        condition.Format(refunds ? " AND r.ISP = '%s'" : " AND NB.ISP = '%s'", DoubleQuotes(printed));
        conditions += condition;
    }
    CString payment;
    m_payment.GetWindowText(payment);
    // STYLE is read from NBFEE, which the refund statement does not contain, so the filter is left
    // out there.
    if (!refunds && payment != "全部") {
        condition.Format(" AND NB.STYLE = '%s'", DoubleQuotes(payment));
        conditions += condition;
    }
    return conditions;
}

// Both statements give their columns names that FillListCtrl selects by, so their own column order
// does not matter but the names do. BETWEEN includes both ends of the window.
CString CQueryNBFeeDlg::GetQuery(const CString& start, const CString& end)
{
    // The names go into IN (...) as they come, so they must already be quoted and separated by
    // commas.
    const CString names = GetCheckedRootNames(&m_feeTree);
    CString sql;
    // One refund can have several lines in refundmentc, and each line becomes a row. Quantity and
    // refund state are constants here.
    if (m_mode == 1050)
        sql.Format("select r.roomid as 房间号, (select ci.name from clientinfo ci where ci.id = r.ownerid) as '名称', "
                   "r.redate as '退款时间', rc.name as '费用名称', rc.unprice as '单价', rc.charge as '退款金额', "
                   "(select op.username from operatorpopedom op where op.id = r.opid) as '操作员', r.isp, rc.remark "
                   "as '备注', '已退' as isrefundment, rc.id, '1' as '数量', '营业外费用' as 费用类型, '' as '单位' "
                   "from refundment r, refundmentc rc where r.id = rc.pid and r.isblank = '0' and r.redate between "
                   "'%s' and '%s' and rc.name in (%s)%s",
                   DoubleQuotes(start), DoubleQuotes(end), names, Conditions());
    else
        sql.Format("SELECT C.NUM AS '房间号', C.NAME AS '名称', NB.CHARGETIME AS '收费时间', NB.NAME AS '费用名称', "
                   "NB.UNPRICE AS '单价', NB.AMOUNT AS '数量', NB.CHARGE AS '收费金额', (SELECT USERNAME FROM "
                   "OPERATORPOPEDOM WHERE ID = NB.OPID) AS '操作员', NB.ISP AS ISP, NB.REMARK AS '描述', '' AS '单位', "
                   "'营业外费用' AS '费用类型', NB.ID AS ID, NB.ISREFUNDMENT FROM CLIENTINFO C, NBFEE NB WHERE "
                   "NB.CID = C.ID%s AND NB.CHARGETIME BETWEEN '%s' AND '%s' AND NB.ISBLANK = '0' AND NB.NAME IN (%s)",
                   Conditions(), DoubleQuotes(start), DoubleQuotes(end), names);
    return sql;
}

void CQueryNBFeeDlg::OnQueryButton()
{
    // A refused edit ends the query early, leaving the earlier list and m_query in place.
    if (!IsEditLegit(this))
        return;
    m_query.Empty();
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    // Kept so that printing uses the filters of this query, even if the controls are changed
    // afterwards.
    m_query = GetQuery(PickedMoment(this, IDC_START, IDC_START_TIME), PickedMoment(this, IDC_END, IDC_END_TIME));
    FillListCtrl(m_query);
    GetDlgItem(IDC_EXPORT)->EnableWindow(TRUE);
    // Has to follow FillListCtrl, which sets m_printable and the rows counted. An empty result for
    // collected fees leaves 4 trailer rows, so RecordRows is 0 and printing stays off.
    GetDlgItem(IDC_PRINT)->EnableWindow(m_printable && RecordRows() > 0);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

void CQueryNBFeeDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    // Starts true for each fill; a single row already printed turns printing off for the whole
    // list.
    m_printable = TRUE;
    CString sql;
    // Sorting by length first puts client number 9 before 10, which plain text order would not.
    // The ORDER BY sits in the outer SELECT because SQL Server does not accept a bare one in a
    // derived table.
    if (m_mode == 1050)
        sql.Format(
            "SELECT 房间号, 名称, 退款时间, 费用名称, 单价, 退款金额, 操作员, isp, 备注, '已退' AS isrefundment, id "
            "FROM (%s) AS NT ORDER BY LEN(房间号), 房间号, 退款时间, 费用名称, isp",
            query);
    else
        sql.Format("SELECT 房间号, 名称, 收费时间, 费用名称, 单价, 数量, 收费金额, 操作员, ISP, ISREFUNDMENT, 描述, ID "
                   "FROM (%s) AS NT ORDER BY LEN(房间号), 房间号, 收费时间, 费用名称, isp",
                   query);
    // The first 9 or 11 fields are shown, each one column further right because column 0 holds the
    // row number. For refunds, field 9 (the state) is read but not shown.
    const int shown = m_mode == 1050 ? 9 : 11;
    const int amountField = AmountColumn() - 1;
    const int printedField = m_mode == 1050 ? 7 : 8;
    CAdoRows rows;
    if (!query.IsEmpty())
        CAdoUtil::ReadRows(sql, rows);
    long double grand = 0, charged = 0, refunded = 0;
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index = m_list.AddItem(CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // Cell by cell, so that a value holding a comma stays whole.
        for (int field = 0; field < shown; ++field)
            m_list.SetItemText(index, field + 1, row[field]);
        // The amount is formatted, shown and then parsed back for the sums, so the totals agree
        // with the visible cells.
        const CString amount = CStringHelper::FormateFloat(CStringHelper::atold(row[amountField]), -1);
        m_list.SetItemText(index, AmountColumn(), amount);
        // The record id is the last field, 10 for refunds and 11 for collected fees. The kept
        // texts are freed in OnDestroy.
        m_list.SetItemData(index, m_ids.Keep(row[shown == 9 ? 10 : 11]));
        if (row[printedField] == "是")
            m_printable = FALSE;
        const long double value = CStringHelper::atold(amount);
        // Field 9 is the refund state in both layouts, and anything but 未退 counts as refunded.
        // Rows of 100 未退 and 30 已退 give 100 charged, 30 refunded and 130 in total.
        grand += value;
        (row[9] == "未退" ? charged : refunded) += value;
    }
    const CString pad = m_mode == 1050 ? ",,,," : ",,,,,";
    // This blank row plus three sums makes 4 trailer rows, or 2 with the single refund sum.
    // TrailerRows must change with it, or RecordRows would count a sum as a record.
    m_list.AddItem(m_mode == 1050 ? ",,,,,,,,," : ",,,,,,,,,,,");
    if (m_mode == 1049) {
        // The commas before the sum bring it to AmountColumn: 7 here, one fewer for refunds below.
        m_list.AddItem(",收费合计,,,,,," + CStringHelper::FormateFloat(charged, -1) + pad);
        m_list.AddItem(",退费合计,,,,,," + CStringHelper::FormateFloat(refunded, -1) + pad);
        m_list.AddItem(",合计,,,,,," + CStringHelper::FormateFloat(grand, -1) + pad);
        SetDlgItemText(IDC_CHARGED_TOTAL, CStringHelper::FormateFloat(charged, -1));
        SetDlgItemText(IDC_REFUNDED_TOTAL, CStringHelper::FormateFloat(refunded, -1));
    } else {
        m_list.AddItem(",合计,,,,," + CStringHelper::FormateFloat(grand, -1) + pad);
    }
    SetDlgItemText(IDC_GRAND_TOTAL, CStringHelper::FormateFloat(grand, -1));
    m_list.SetRedraw(TRUE);
}

void CQueryNBFeeDlg::OnPrintButton()
{
    ShowPrintDlg(m_query, 0, m_mode, "现金", 1);
    // The list still shows the print states from before printing, so the button stays off until a
    // new query reads them again.
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
}

void CQueryNBFeeDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "收费记录");
}

void CQueryNBFeeDlg::OnRclickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The refund columns used below fit the layout of collected fees only.
    if (m_mode != 1049)
        return;
    TrackRefundMenu(this, m_list, RecordRows(), REFUND_STATE);
}

BOOL CQueryNBFeeDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command arrives with a zero lParam, while a control sends its window handle. All
    // other commands go to the base class, which keeps the message map working.
    if (LOWORD(wParam) != kRefundCommand || lParam != 0)
        return CBusinessDlg::OnCommand(wParam, lParam);
    OnRefund();
    return TRUE;
}

void CQueryNBFeeDlg::OnRefund()
{
    // RecordRows keeps the blank row and the sums out of the count, and the column numbers tell
    // the helper where each value of a record stands.
    RefundSelectedRows(this, m_list, m_progress,
                       {"CQueryNBFeeDlgR",
                        RecordRows(),
                        REFUND_STATE,
                        {CLIENT, NAME, FEE, PRICE, AMOUNT, TIME, REMARK},
                        RefundNonBusinessFees});
}

void CQueryNBFeeDlg::OnDestroy()
{
    m_ids.Free();
    CBusinessDlg::OnDestroy();
}
