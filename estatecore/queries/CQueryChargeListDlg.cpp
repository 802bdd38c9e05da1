/*
 * Shows collected fees, refunds or outstanding charges as a pivot list with one column per checked
 * fee name, and passes the same selection to printing or exports the list. SendMessageA sets the
 * mode, which ShowDialog then needs for the permission check and the window layout. A query copies
 * the checked fees, cells and text filters into members, rebuilds the header, builds the SQL for
 * the mode and fills the list. m_fees ties these steps together: its order fixes the fee columns,
 * so it has to stay unchanged from the header to the last total. m_printQuery is built beside the
 * list query and is what the print dialog receives.
 */
#include "estatecore/queries/CQueryChargeListDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_KIND = 3114,
    IDC_KIND_LABEL = 19130,
    IDC_FEE_TREE = 19073,
    IDC_FEE_LABEL = 19199,
    IDC_ESTATE_TREE = 19075,
    IDC_START = 4019,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_START_LABEL = 19197,
    IDC_END_LABEL = 19198,
    IDC_PRINTED = 3115,
    IDC_PRINTED_LABEL = 19131,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_ROOMNAME_CHECK = 19078,
    IDC_ROOMNAME = 19170,
    IDC_SELECT = 3041,
    IDC_UNSELECT = 3147,
    IDC_QUERY = 3148,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179,
    IDC_LIST = 4154
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {
    {IDC_NUM_CHECK, IDC_NUM}, {IDC_OP_CHECK, IDC_OP}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_ROOMNAME_CHECK, IDC_ROOMNAME}};

// The detail lists: 序号, time, room, name, the fee columns from here on, then 合计, 操作员, 打印单据.
const int kFirstDetailFee = 4;
// The receivables list: 序号, room, name, the fee columns from here on, then 合计.
const int kFirstOweFee = 3;

// Besides being shown, this text marks a subtotal row: FillListCtrl and SetTotalText recognise
// such rows by finding it in column 1.
const char* const kDayTotal = "本日小计";

// The placeholder takes the finished kOweRowsSql text as a derived table. Sorting by length first
// puts room 99 before room 101, which plain text order would reverse, and keeps the rows of a room
// together for FillOweListCtrl.
const char* const kOweListSql =
    "SELECT 房间号, 名称, 费用名称, SUM(CONVERT(DECIMAL(19, 3), 应收金额)) AS 应收金额 FROM (%s) AS T "
    "GROUP BY 房间号, 名称, 费用名称 ORDER BY LEN(房间号), 房间号, 费用名称";

// Every arrears row of the cells and fee names, car-space fees counted as "车位费".
const char* const kOweRowsSql =
    "SELECT OW.ROOMID AS 房间号, OW.OWNERNAME AS 名称, CASE WHEN OW.NAME LIKE '%%车位费' THEN '车位费' ELSE OW.NAME END "
    "AS 费用名称, OW.CHARGE AS 应收金额, OW.ENDTIME AS 截止日期, OW.UNITPRICE AS 单价, '1' AS 数量, OW.UNIT AS 单位, "
    "CASE WHEN OW.NAME LIKE '%%车位费' THEN '车位费' ELSE COALESCE((SELECT C.CHARGETYPE FROM CHARGEITEM C WHERE "
    "C.NAME = OW.NAME), (SELECT CASE W.TYPE WHEN '电表' THEN '电费' ELSE '水费' END FROM WATERCHARGEITEM W WHERE "
    "W.CHARGENAME = OW.NAME)) END AS 费用类型, '' AS 备注 FROM OWEINFO OW, ROOM R WHERE OW.ROOMID = R.NUM AND "
    "R.PID IN (%s) AND OW.CHARGE <> '' AND (OW.NAME IN (%s)%s)%s%s%s";

// Yields the seven columns in the order FillListCtrl reads them by position. Empty amounts are
// dropped before the conversion to a number, and fee names ending in "车位费" are folded into that
// one name so that they share its column.
const char* const kRefundTotalsSql =
    "SELECT 退款时间, 房间号, 名称, 费用, SUM(CONVERT(FLOAT, 退款金额)) AS 退款金额, 操作员, ISP FROM (SELECT 退款时间, "
    "房间号, 名称, CASE WHEN 费用名称 LIKE '%%车位费' THEN '车位费' ELSE 费用名称 END AS 费用, 退款金额, 操作员, ISP "
    "FROM (%s) AS R WHERE 退款金额 <> '') AS T GROUP BY 退款时间, 房间号, 名称, 费用, 操作员, ISP "
    "ORDER BY 退款时间, LEN(房间号), 房间号, 费用, 操作员, ISP";

}  // namespace

// ON_CONTROL_RANGE is used with equal bounds because it hands the control id to the handler, which
// lets one OnFilterCheck serve the four check boxes.
BEGIN_MESSAGE_MAP(CQueryChargeListDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_SELECT, OnSelectButton)
    ON_BN_CLICKED(IDC_UNSELECT, OnCancelButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OP_CHECK, IDC_OP_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROOMNAME_CHECK, IDC_ROOMNAME_CHECK, OnFilterCheck)
    ON_CBN_SELCHANGE(IDC_KIND, OnSelchangeTypeCombox)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeeitemTree)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CQueryChargeListDlg::SendMessageA(UINT id, void*)
{
    // An id outside this table returns FALSE and leaves the mode as it was, 1049 at first.
    const std::pair<UINT, int> modes[] = {{14101, 1049}, {14103, 1050}, {140104, 1051}};
    for (const auto& [command, mode] : modes) {
        if (command == id) {
            m_mode = mode;
            return TRUE;
        }
    }
    return FALSE;
}

// Returns TRUE both after the dialog was closed and when the permission is missing, so the result
// does not tell whether the window was opened.
BOOL CQueryChargeListDlg::ShowDialog()
{
    const char* right = m_mode == 1049 ? "收费记录明细" : m_mode == 1050 ? "退费记录明细" : "应收款一览表";
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(right, 0)) {
        ShowNotice(nullptr, {"对不起，您的权限不足，不能执行此操作。", NoticeIcon::Information, "提示"});
        return TRUE;
    }
    DoModal();
    return TRUE;
}

void CQueryChargeListDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_PRINTED, m_printed);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CQueryChargeListDlg::OnInitDialog()
{
    // The base call comes first because it binds the control members through DoDataExchange; the
    // trees, combo boxes and list cannot be used before that.
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    for (CTreeCtrl* tree : {&m_estateTree, &m_feeTree}) {
        // A tree sets up its check-box images when the style is switched on, so the style is
        // removed and added again while the trees are still empty.
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES);
    }
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    m_kind.AddString("按买卡充值记录查询");
    m_kind.AddString("按收费记录查询");
    m_kind.SetCurSel(1);
    GetDlgItem(IDC_NUM)->EnableWindow(FALSE);
    // SetCurSel sends no selection-change message, so the handler is called by hand to fill the
    // fee tree.
    OnSelchangeTypeCombox();
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_PRINT, "打  印");
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    // The order matters from here: the fee items must exist before they can be checked,
    // GetSelectItem copies the checked names into m_fees, and FillListHeader makes the columns
    // from m_fees.
    CheckRootItems(&m_feeTree, TRUE);
    GetSelectItem();
    FillListHeader();
    ApplyMode();
    PickYesterday(this, IDC_START);
    for (const char* state : {"全部", "是", "否"})
        m_printed.AddString(state);
    m_printed.SetCurSel(0);
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
    return TRUE;
}

// Mode 1049 keeps the layout as it is. Mode 1050 loses the query kind, and mode 1051 also loses
// the operator, printed state and time window, none of which GetOweSql uses. The hidden kind box
// keeps selection 1, so the fee tree holds the full set of names.
void CQueryChargeListDlg::ApplyMode()
{
    if (m_mode == 1049)
        return;
    SetWindowText(m_mode == 1050 ? "退款明细表" : "应收款一览表");
    for (int id : {IDC_KIND, IDC_KIND_LABEL})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    if (m_mode != 1051)
        return;
    for (int id : {IDC_OP_CHECK, IDC_OP, IDC_PRINTED, IDC_PRINTED_LABEL, IDC_START, IDC_START_TIME, IDC_END,
                   IDC_END_TIME, IDC_START_LABEL, IDC_END_LABEL})
        GetDlgItem(id)->ShowWindow(SW_HIDE);
    // The fee tree takes the room of the hidden query kind: its top moves up, its bottom stays.
    CRect rect;
    // GetWindowRect gives screen coordinates while MoveWindow expects those of the parent's client
    // area, hence the conversion before each move.
    m_feeTree.GetWindowRect(&rect);
    ScreenToClient(&rect);
    rect.top -= 115;
    m_feeTree.MoveWindow(rect);
    CWnd* label = GetDlgItem(IDC_FEE_LABEL);
    label->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The label keeps its height, so its whole rectangle is shifted by the same 115 by which the
    // top of the tree moved; the two distances must stay equal.
    rect.OffsetRect(0, -115);
    label->MoveWindow(rect);
}

// Selection 0, the purchases, offers just the names from WATERCHARGEITEM; any other selection
// offers both tables and the collective car-space entry. The items are inserted anew, so earlier
// checks are lost and a user who changes the kind has to check fees again before querying.
void CQueryChargeListDlg::OnSelchangeTypeCombox()
{
    m_feeTree.DeleteAllItems();
    CString sql = "SELECT CHARGENAME, TYPE FROM WATERCHARGEITEM";
    if (m_kind.GetCurSel() != 0) {
        m_feeTree.InsertItem("车位费");
        sql = "SELECT NAME,CHARGETYPE FROM CHARGEITEM UNION ALL SELECT CHARGENAME, TYPE FROM WATERCHARGEITEM";
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_feeTree.InsertItem(row[0]);
}

void CQueryChargeListDlg::OnSelectButton()
{
    CheckRootItems(&m_feeTree, TRUE);
}

void CQueryChargeListDlg::OnCancelButton()
{
    CheckRootItems(&m_feeTree, FALSE);
}

// Walks the top level only, which is enough because the fee items are inserted without a parent.
// The position of a name in m_fees is its offset from the first fee column.
void CQueryChargeListDlg::GetSelectItem()
{
    m_fees.clear();
    for (HTREEITEM item = m_feeTree.GetRootItem(); item; item = m_feeTree.GetNextSiblingItem(item)) {
        if (m_feeTree.GetCheck(item))
            m_fees.push_back(m_feeTree.GetItemText(item));
    }
}

CString CQueryChargeListDlg::GetFeeNames() const
{
    // Each name brings its own trailing comma, so the result fits directly before "合计" and adds no
    // stray separator when no fee is checked.
    CString names;
    for (const CString& fee : m_fees)
        names += fee + ",";
    return names;
}

// "''" followed by the quoted checked fee names.
CString CQueryChargeListDlg::QuotedFeeNames() const
{
    // The leading empty literal keeps an IN list valid when no fee is checked, and lets each name
    // be added with a comma before it.
    CString names = "''";
    for (const CString& fee : m_fees)
        names += ",'" + DoubleQuotes(fee) + "'";
    return names;
}

// With two fees, the detail modes have number, time, room and name in columns 0 to 3, the fees in
// 4 and 5, the total in 6, operator in 7 and printed state in 8. Mode 1051 has no time column, so
// the fees are in 3 and 4 and the total in 5. kFirstDetailFee and kFirstOweFee must follow any
// change here.
void CQueryChargeListDlg::FillListHeader()
{
    const CString time = m_mode == 1049 ? "收费时间," : m_mode == 1050 ? "退款时间," : "";
    const CString tail = m_mode == 1051 ? "" : ",操作员,打印单据";
    CViewKitHelper::FillListHeader(&m_list, "序号," + time + "房间号,名称," + GetFeeNames() + "合计" + tail, 80);
    m_list.SetColumnWidth(0, 60);
}

// Returns the first match, or -1 for a fee that was not checked; AddAmount then writes nothing.
int CQueryChargeListDlg::GetChargeIndex(const CString& fee) const
{
    for (int i = 0; i < FeeCount(); ++i) {
        if (m_fees[i] == fee)
            return i;
    }
    return -1;
}

void CQueryChargeListDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

void CQueryChargeListDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

// A zero result lets the expansion go ahead; a nonzero one would block it.
void CQueryChargeListDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

void CQueryChargeListDlg::OnClickFeeitemTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = ItemUnderCursor(&m_feeTree))
        m_feeTree.SelectItem(item);
    *result = 0;
}

CString CQueryChargeListDlg::Filter(int checkId, int editId) const
{
    // "%" stands for a filter that is switched off, and GetOweSql compares with it to leave the
    // condition out. A checked box with an empty edit gives an empty text instead.
    CString text = "%";
    if (IsDlgButtonChecked(checkId))
        GetDlgItemText(editId, text);
    return text;
}

void CQueryChargeListDlg::OnQueryButton()
{
    // Printing is allowed again for each new result until FillListCtrl meets a row that was
    // already printed.
    m_printable = TRUE;
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    GetSelectItem();
    const int kind = m_mode == 1049 ? m_kind.GetCurSel() : 1;
    m_cells = GetCheckedCellIDs(&m_estateTree);
    m_printed.GetWindowText(m_printedFilter);
    if (m_printedFilter == "全部")
        m_printedFilter = "%";
    m_room = Filter(IDC_NUM_CHECK, IDC_NUM);
    m_operator = Filter(IDC_OP_CHECK, IDC_OP);
    m_name = Filter(IDC_NAME_CHECK, IDC_NAME);
    m_roomName = Filter(IDC_ROOMNAME_CHECK, IDC_ROOMNAME);
    for (const CString* text : {&m_printedFilter, &m_room, &m_operator, &m_name, &m_roomName}) {
        // The apostrophe is refused before the header and the rows are touched. This exit sends
        // the progress dialog the same closing message as the normal end, and any further early
        // return needs it too.
        if (text->Find('\'') >= 0) {
            m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
            ShowNotice(this, {"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", NoticeIcon::None, ""});
            return;
        }
    }
    // The header must be rebuilt after GetSelectItem and before the fill, because the fill methods
    // compute their column numbers from the size of m_fees.
    FillListHeader();
    m_start = PickedMoment(this, IDC_START, IDC_START_TIME);
    m_end = PickedMoment(this, IDC_END, IDC_END_TIME);
    if (m_mode == 1051)
        FillOweListCtrl(GetOweSql());
    else if (m_mode == 1050)
        FillListCtrl(GetRefundSql());
    else if (kind == 0)
        FillListCtrl(GetBuyChargeSql());
    else if (const CString sql = GetSql(); !sql.IsEmpty())
        FillListCtrl(sql);
    else
        m_list.DeleteAllItems();
    // AddClosingRows adds a blank row and a totals row even to an empty result, so a count of two
    // means no records. A single receivable gives three rows, a single collection four with its
    // day subtotal.
    const BOOL listed = m_list.GetItemCount() > 2;
    GetDlgItem(IDC_PRINT)->EnableWindow(listed);
    GetDlgItem(IDC_EXPORT)->EnableWindow(listed);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

// The procedure call after the scratch tables were filled; nothing when they could not be.
CString CQueryChargeListDlg::GetSql()
{
    // The delete and the inserts go out as one batch, so t2 ends up with the fees of this query
    // alone. One checked fee gives "delete from t2;insert into t2 values ('水费')"; with none
    // checked, just the delete remains.
    CString fees = "delete from t2";
    for (const CString& fee : m_fees) {
        CString insert;
        insert.Format(";insert into t2 values ('%s')", DoubleQuotes(fee));
        fees += insert;
    }
    m_printQuery =
        GetChargeListSql(m_start, m_end, m_room, m_name, m_operator, m_printedFilter, "%", m_roomName, 0, 0, 1);
    // The procedure gets neither cells nor fees as arguments, so both tables have to be filled
    // before it is called. On failure the empty result makes OnQueryButton clear the list.
    if (!FillTempTable("temptable", m_cells) || !CAdoUtil::ExecuteNonQuerySql(fees))
        return "";
    CString sql;
    // The arguments go by position, and their order differs from the call of GetChargeListSql
    // above: name and operator come before the room here.
    sql.Format("exec QueryChargeList '%s', '%s', '%s', '%s', '%s', '%s', '%s'", DoubleQuotes(m_start),
               DoubleQuotes(m_end), DoubleQuotes(m_name), DoubleQuotes(m_operator), DoubleQuotes(m_room),
               DoubleQuotes(m_printedFilter), DoubleQuotes(m_roomName));
    return sql;
}

// The purchases the bills would print, ordered by room.
CString CQueryChargeListDlg::GetBuyChargeSql()
{
    // FillListCtrl treats the empty text as a result without rows. m_printQuery keeps its former
    // value, but the print button goes off because just the two closing rows are listed.
    if (m_fees.empty())
        return "";
    // The scope operator is required: the member function of the same name would otherwise hide
    // the free function.
    m_printQuery = ::GetBuyChargeSql(m_start, m_end, m_cells, m_room, m_name, m_operator, QuotedFeeNames(),
                                     m_printedFilter, "%", m_roomName);
    // The rows are sorted by room before time, and FillListCtrl closes a subtotal at each change
    // of date. Room 101 on two days followed by room 102 on the first of them therefore gives
    // three subtotals.
    return "SELECT 收费时间, 房间号, 名称, 费用名称, 收费金额, 操作员, ISP FROM (" + m_printQuery +
           ") AS T ORDER BY 房间号, 收费时间";
}

// The refund lines the refund notes would print, summed per refund, room, name and fee.
CString CQueryChargeListDlg::GetRefundSql()
{
    m_printQuery = ::GetRefundSql(m_start, m_end, m_cells, m_room, m_name, QuotedFeeNames(), m_operator,
                                  m_printedFilter, m_roomName, 1);
    CString sql;
    // The inner query is passed as an argument, so percent signs inside it are not read as format
    // codes.
    sql.Format(kRefundTotalsSql, m_printQuery);
    return sql;
}

// Filters that are off stay empty strings and vanish from the query. Names match from their
// beginning, but the room number matches at its end: 101 finds A-101 and not 1012.
CString CQueryChargeListDlg::GetOweSql()
{
    const CString names = QuotedFeeNames();
    // Car-space fees are stored under longer names that end in "车位费", which the exact IN list
    // would miss, so checking the collective entry adds a pattern. Its percent sign is single
    // because the text is an argument of Format, while those in the template are doubled.
    const CString carFees = GetChargeIndex("车位费") >= 0 ? " OR OW.NAME LIKE '%车位费'" : "";
    CString name, roomName, room;
    if (m_name != "%")
        name.Format(" AND OW.OWNERNAME LIKE '%s%%' ESCAPE '\\'", LikeLiteral(m_name));
    if (m_roomName != "%")
        roomName.Format(" AND R.NAME LIKE '%s%%' ESCAPE '\\'", LikeLiteral(m_roomName));
    if (m_room != "%")
        room.Format(" AND OW.ROOMID LIKE '%%%s' ESCAPE '\\'", LikeLiteral(m_room));
    m_printQuery.Format(kOweRowsSql, m_cells, names, carFees, name, roomName, room);
    CString sql;
    sql.Format(kOweListSql, m_printQuery);
    return sql;
}

int CQueryChargeListDlg::AddRow(const CString& first)
{
    return m_list.InsertItem(m_list.GetItemCount(), first);
}

void CQueryChargeListDlg::AddAmount(int row, int firstFeeColumn, const CString& fee, const CString& amount)
{
    const int index = GetChargeIndex(fee);
    if (index < 0)
        return;
    // The index from m_fees is an offset: with fees starting at column 4, the third checked fee is
    // in column 6.
    const int column = firstFeeColumn + index;
    const CString shown = m_list.GetItemText(row, column);
    m_list.SetItemText(
        row, column, shown.IsEmpty() ? amount : AmountText(CStringHelper::atold(shown) + CStringHelper::atold(amount)));
}

// Folds one result row per fee into one list row per room, time and printed state. Fees of 30 and
// 70 taken together become a single row with both amounts and a total of 100, then the subtotal of
// the day and the closing rows. Rows that belong together must arrive next to each other, since
// each is compared with the currently open list row alone.
void CQueryChargeListDlg::FillListCtrl(const CString& query)
{
    // Positions of the result columns; each query passed in has to select its columns in this
    // order.
    enum { TIME, ROOM, NAME, FEE, AMOUNT, OPERATOR, PRINTED };
    m_list.SetColumnWidth(0, 60);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    // After a failed read the list stays empty without closing rows, so OnQueryButton turns off
    // printing and export. Redrawing must be switched on again on this path too.
    if (!query.IsEmpty() && !CAdoUtil::ReadRows(query, rows)) {
        m_list.SetRedraw(TRUE);
        return;
    }
    const int totalColumn = kFirstDetailFee + FeeCount();
    int current = -1;
    CString day;
    // Points into rows, which therefore must not be changed while the loop runs.
    const std::vector<CString>* opening = nullptr;  // the first result row of the current list row
    const CString printed("是");
    long double rowSum = 0;
    const auto closeRow = [&] {
        // After a subtotal, current still points to the record above it while rowSum is already
        // back at 0. Without this test the next record would overwrite that finished total with
        // zero.
        if (current >= 0 && m_list.GetItemText(m_list.GetItemCount() - 1, 1) != kDayTotal)
            m_list.SetItemText(current, totalColumn, AmountText(rowSum));
    };
    const auto addDayTotal = [&] {
        // The open row needs its total first, because SetTotalText adds up the cells of the total
        // column as well.
        closeRow();
        SetTotalText(AddRow(CStringHelper::IntToString(m_list.GetItemCount() + 1)));
        rowSum = 0;
    };
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int blank = row[TIME].Find(' ');
        const CString date = blank < 0 ? row[TIME] : row[TIME].Left(blank);
        if (date != day) {
            day = date;
            // The first date has no records before it, so no subtotal is due yet.
            if (current >= 0)
                addDayTotal();
        }
        // One printed record is enough to block printing for the whole list.
        if (row[PRINTED] == printed)
            m_printable = FALSE;
        // The amount is rounded to its shown form before it is added, so the row total agrees with
        // the cells beside it.
        const CString amount = AmountText(CStringHelper::atold(row[AMOUNT]));
        const bool sameCollection = opening && (*opening)[ROOM] == row[ROOM] && (*opening)[TIME] == row[TIME] &&
                                    (*opening)[PRINTED] == row[PRINTED];
        if (!sameCollection || m_list.GetItemText(m_list.GetItemCount() - 1, 1) == kDayTotal) {
            closeRow();
            opening = &row;
            current = AddRow(CStringHelper::IntToString(m_list.GetItemCount() + 1));
            m_list.SetItemText(current, 1, row[TIME]);
            m_list.SetItemText(current, 2, row[ROOM]);
            m_list.SetItemText(current, 3, row[NAME]);
            m_list.SetItemText(current, totalColumn + 1, row[OPERATOR]);
            m_list.SetItemText(current, totalColumn + 2, row[PRINTED]);
            rowSum = 0;
        }
        AddAmount(current, kFirstDetailFee, row[FEE], amount);
        rowSum += CStringHelper::atold(amount);
    }
    // The last day is not followed by a change of date, so its subtotal is added here; an empty
    // result gets none.
    if (current >= 0)
        addDayTotal();
    AddClosingRows();
    m_list.SetRedraw(TRUE);
}

void CQueryChargeListDlg::FillOweListCtrl(const CString& query)
{
    enum { ROOM, NAME, FEE, AMOUNT };
    m_list.SetColumnWidth(0, 60);
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(query, rows)) {
        m_list.SetRedraw(TRUE);
        return;
    }
    const int totalColumn = kFirstOweFee + FeeCount();
    int current = -1;
    long double rowSum = 0, grand = 0;
    const auto closeRow = [&] {
        if (current < 0)
            return;
        const CString sum = AmountText(rowSum);
        m_list.SetItemText(current, totalColumn, sum);
        // Adds the rounded room totals, so the grand total is the sum of the figures shown in that
        // column.
        grand += CStringHelper::atold(sum);
    };
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        // The texts already in the list serve as the key: a change of room or name closes the
        // current row and opens the next.
        if (current < 0 || m_list.GetItemText(current, 1) != row[ROOM] || m_list.GetItemText(current, 2) != row[NAME]) {
            closeRow();
            current = AddRow(CStringHelper::IntToString(m_list.GetItemCount() + 1));
            m_list.SetItemText(current, 1, row[ROOM]);
            m_list.SetItemText(current, 2, row[NAME]);
            rowSum = 0;
        }
        const CString amount = AmountText(CStringHelper::atold(row[AMOUNT]));
        AddAmount(current, kFirstOweFee, row[FEE], amount);
        rowSum += CStringHelper::atold(amount);
    }
    closeRow();
    AddClosingRows();
    // The totals row is the last one after AddClosingRows. Its total cell is written even when no
    // room was listed, a case in which SetTotalText leaves the cells blank.
    m_list.SetItemText(m_list.GetItemCount() - 1, totalColumn, AmountText(grand));
    m_list.SetRedraw(TRUE);
}

void CQueryChargeListDlg::AddClosingRows()
{
    AddRow("");
    // The blank row is already counted here, so the numbering runs on as if it were absent: after
    // three rows and the blank one, the totals row gets number 4. Its label must be set before
    // SetTotalText, which tells the two kinds of total apart by it.
    const int totals = AddRow(CStringHelper::IntToString(m_list.GetItemCount()));
    m_list.SetItemText(totals, 1, "合计");
    SetTotalText(totals);
}

// A day subtotal sums the rows since the previous one; the totals row sums the record rows.
void CQueryChargeListDlg::SetTotalText(int row)
{
    const BOOL dayTotal = m_mode != 1051 && m_list.GetItemText(row, 1) != "合计";
    if (dayTotal)
        m_list.SetItemText(row, 1, kDayTotal);
    // A subtotal starts below the previous one: with one at row 3 and the new one at row 6, rows 4
    // and 5 are added. Without an earlier one it starts at row 0.
    int top = 0;
    for (int above = row - 1; dayTotal && above >= 0; --above) {
        if (m_list.GetItemText(above, 1) == kDayTotal) {
            top = above + 1;
            break;
        }
    }
    // The cells show amounts already rounded to the places shown: their sum is rounded once, in one pass.
    const int first = m_mode == 1051 ? kFirstOweFee : kFirstDetailFee;
    // The extra slot is for the total column, which directly follows the fee columns.
    std::vector<long double> sums(FeeCount() + 1, 0);
    bool summed = false;
    for (int record = top; record < row; ++record) {
        const CString label = m_list.GetItemText(record, 1);
        // The final totals skip the day subtotals, whose amounts would otherwise count twice, and
        // the blank separator row.
        if (!dayTotal && (label == kDayTotal || label.IsEmpty()))
            continue;
        summed = true;
        for (int column = first; column <= first + FeeCount(); ++column)
            sums[column - first] += CStringHelper::atold(m_list.GetItemText(record, column));
    }
    for (int column = first; column <= first + FeeCount(); ++column)
        m_list.SetItemText(row, column, summed ? AmountText(sums[column - first]) : CString());
}

void CQueryChargeListDlg::OnPrintButton()
{
    if (!m_printable) {
        ShowNotice(this, {"存在已经打印过的单据，\n不能重复打印单据号! \n要想打印可先进行筛选！", NoticeIcon::Warning,
                          "提示"});
        return;
    }
    if (!ShowPrintDlg(m_printQuery, 0, m_mode, "现金", 0))
        return;
    // The printed state is shown as "是" without a new query, leaving out the two closing rows.
    // Receivables have no such column.
    if (m_mode != 1051) {
        for (int row = 0; row < m_list.GetItemCount() - 2; ++row)
            m_list.SetItemText(row, kFirstDetailFee + FeeCount() + 2, "是");
    }
    // The same result cannot be printed again; the next query sets the flag anew.
    m_printable = FALSE;
}

void CQueryChargeListDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, m_mode == 1049 ? "收费详单" : m_mode == 1050 ? "退款详单" : "应收款详单");
}

void CQueryChargeListDlg::OnDestroy()
{
    m_fees.clear();
    CBusinessDlg::OnDestroy();
}
