/*
 * Serves as three dialogs, chosen by m_mode: the charge query (1049), the refund query (1050) and
 * the clearing of charge records (1051). SendMessageA sets the mode, which has to happen before
 * ShowDialog checks the right and OnInitDialog fits the controls and columns to it. A query copies
 * the filters into members, builds its SQL by mode and record kind, and fills the list with the
 * records followed by rows of totals. Code that walks the records stops at RecordRows, so the
 * totals are never taken for charges.
 */
#include "estatecore/queries/CChargeQueryDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/queries/QueryWrites.h"
#include "estatecore/queries/RefundMenu.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace {

enum : int {
    IDC_ESTATE_TREE = 19075,
    IDC_FEE_TREE = 19073,
    IDC_KIND = 3114,
    IDC_KIND_LABEL = 19130,
    IDC_DATE_TYPE = 3117,
    IDC_START = 4019,
    IDC_END = 4020,
    IDC_START_TIME = 19127,
    IDC_END_TIME = 19088,
    IDC_START_YEAR = 19174,
    IDC_START_MONTH = 1008,
    IDC_END_YEAR = 19175,
    IDC_END_MONTH = 1009,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_ROOMNAME_CHECK = 19078,
    IDC_ROOMNAME = 19170,
    IDC_PRINTED = 3115,
    IDC_PRINTED_LABEL = 19131,
    IDC_REFUNDED = 3116,
    IDC_REFUNDED_LABEL = 19132,
    IDC_NOTE = 19159,
    IDC_LIST = 4154,
    IDC_CHARGED_TOTAL = 19019,
    IDC_REFUNDED_TOTAL = 19022,
    IDC_GRAND_TOTAL = 19025,
    IDC_QUERY = 3148,
    IDC_SELECT = 3041,
    IDC_UNSELECT = 3147,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179,
    IDC_CLEAR = 3149,
    IDC_REFUND = 19157
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {
    {IDC_NUM_CHECK, IDC_NUM}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_OP_CHECK, IDC_OP}, {IDC_ROOMNAME_CHECK, IDC_ROOMNAME}};

// List columns, each one to the right of its value in a result row because column 0 is the running
// number. REFUND_STATE, column 10, exists in mode 1049 alone.
enum Column { ROOM = 1, NAME, TIME, FEE, PRICE, AMOUNT, OPERATOR, REMARK, PRINTED, REFUND_STATE };

// The year and month edits together with four more controls that are shown and hidden with them.
const int kYearMonthIds[] = {IDC_START_YEAR, IDC_START_MONTH, IDC_END_YEAR, IDC_END_MONTH, 19178, 19176, 19179, 19177};
const int kPickerIds[] = {IDC_START, IDC_END, IDC_START_TIME, IDC_END_TIME};

}  // namespace

BEGIN_MESSAGE_MAP(CChargeQueryDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_SELECT, OnSelectButton)
    ON_BN_CLICKED(IDC_UNSELECT, OnCancelButton)
    ON_BN_CLICKED(IDC_CLEAR, OnClearButton)
    ON_BN_CLICKED(IDC_REFUND, OnRefundmentButton)
    ON_CBN_SELCHANGE(IDC_KIND, OnSelchangeTypeCombox)
    ON_CBN_SELCHANGE(IDC_DATE_TYPE, OnSelchangeDatetypeCombox)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OP_CHECK, IDC_OP_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROOMNAME_CHECK, IDC_ROOMNAME_CHECK, OnFilterCheck)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeeitemTree)
    ON_NOTIFY(NM_RCLICK, IDC_LIST, OnRclickResultList)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

BOOL CChargeQueryDlg::SendMessageA(UINT id, void*)
{
    // Translates a command id into the mode. An unknown id gives FALSE and leaves the mode as it
    // was.
    const std::pair<UINT, int> modes[] = {{14008, 1049}, {14102, 1050}, {14010, 1051}};
    for (const auto& [command, mode] : modes) {
        if (command == id) {
            m_mode = mode;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CChargeQueryDlg::ShowDialog()
{
    // Modes 1051 and 1049 each need a right of their own; mode 1050 leaves the pointer null and
    // opens without asking. The result tells whether the dialog was shown, not how it was closed.
    const char* right = m_mode == 1051 ? "CChargeQueryDlgC" : m_mode == 1049 ? "CChargeQueryDlgQ" : nullptr;
    if (right && !CPopedomMng::GetPopedomMng()->HavePopedom(right, 0)) {
        ShowNotice(nullptr, {"对不起，您的权限不足!", NoticeIcon::Information, "提示"});
        return FALSE;
    }
    DoModal();
    return TRUE;
}

void CChargeQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_DATE_TYPE, m_dateType);
    DDX_Control(dx, IDC_PRINTED, m_printed);
    DDX_Control(dx, IDC_REFUNDED, m_refunded);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CChargeQueryDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    for (CTreeCtrl* tree : {&m_estateTree, &m_feeTree}) {
        // The style is taken off and set again so that the check boxes are created on the existing
        // window, before the trees are filled below.
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES);
    }
    m_noteFont.CreateFont(20, 16, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_NOTE)->SetFont(&m_noteFont);
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    // Keeps the blank row and the totals that FillListCtrl appends out of the sorting, so they
    // stay below the records.
    m_list.SetNoSortItem(TrailerRows());
    m_kind.AddString("按买卡充值记录查询");
    m_kind.AddString("按收费记录查询");
    // Selected before the handler is called, since the handler reads the selection to choose the
    // fee items. Selecting from code sends no change message, hence the direct call.
    m_kind.SetCurSel(1);
    GetDlgItem(IDC_NUM)->EnableWindow(FALSE);
    OnSelchangeTypeCombox();
    // This mode alone has an eleventh column; under the title 备注 it shows the refund state.
    if (m_mode == 1049)
        SetSortListHeader(&m_list, "序号,房间号,名称,收费时间,费用名称,单价,收费金额,操作员,描述,打印单据,备注", 80);
    if (m_mode == 1051) {
        SetWindowText("清空收费记录");
        SetSortListHeader(&m_list, "序号,房间号,名称,收费时间,费用名称,单价,收费金额,操作员,描述,打印单据", 80);
    }
    if (m_mode == 1050) {
        // The refund list has a single sum, so the charged and refunded totals are hidden;
        // FillListCtrl does not write them in this mode either.
        for (int id : {19171, int(IDC_CHARGED_TOTAL), 19172, 19020, int(IDC_REFUNDED_TOTAL), 19021})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        SetWindowText("退款记录查询");
        SetSortListHeader(&m_list, "序号,房间号,名称,退款时间,费用名称,单价,退款金额,操作员,备注,打印单据", 80);
    }
    if (m_mode == 1049)
        m_list.SetColumnWidth(0, 60);
    GetDlgItem(IDC_CLEAR)->ShowWindow(m_mode == 1051 ? SW_SHOW : SW_HIDE);
    if (m_mode == 1051) {
        // Hidden filters keep their first values, so they restrict nothing: an unchecked box and
        // the choice 全部 both read as "%".
        for (int id : {IDC_PRINT, IDC_NAME_CHECK, IDC_NAME, IDC_OP_CHECK, IDC_OP, IDC_PRINTED, IDC_PRINTED_LABEL})
            GetDlgItem(id)->ShowWindow(SW_HIDE);
    }
    if (m_mode == 1050) {
        // The hidden box stays on its second entry, the charge records.
        GetDlgItem(IDC_KIND)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_KIND_LABEL)->ShowWindow(SW_HIDE);
    }
    for (int id : {IDC_REFUNDED, IDC_REFUNDED_LABEL, IDC_NOTE, IDC_REFUND})
        GetDlgItem(id)->ShowWindow(m_mode == 1049 ? SW_SHOW : SW_HIDE);
    m_list.SetHeaderType(0, CSortListCtrl::SORT_INTEGER);
    m_list.SetHeaderType(1, CSortListCtrl::SORT_PARTS);
    // Price and amount sort by value; as text, 10 would come before 9.5.
    m_list.SetHeaderType(5, CSortListCtrl::SORT_DECIMAL);
    m_list.SetHeaderType(6, CSortListCtrl::SORT_DECIMAL);
    for (int id : {IDC_CLEAR, IDC_PRINT, IDC_EXPORT, IDC_REFUND})
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    SetDlgItemText(m_mode == 1051 ? IDC_CLEAR : IDC_PRINT, m_mode == 1051 ? "清　空" : "打  印");
    PickYesterday(this, IDC_START);
    CTime start;
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_START))->GetTime(start);
    // Year and month begin with those of the start date, for both ends of the window. The length
    // limits match the four and two digits ReadWindow formats.
    for (int id : {IDC_START_YEAR, IDC_END_YEAR}) {
        SetDlgItemText(id, CStringHelper::IntToString(start.GetYear()));
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(4);
    }
    CString month;
    month.Format("%02d", start.GetMonth());
    for (int id : {IDC_START_MONTH, IDC_END_MONTH}) {
        SetDlgItemText(id, month);
        static_cast<CEdit*>(GetDlgItem(id))->SetLimitText(2);
    }
    // Has to follow the filling of the fee tree above, as new items come in unchecked.
    CheckRootItems(&m_feeTree, TRUE);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    for (const char* state : {"全部", "是", "否"})
        m_printed.AddString(state);
    for (const char* state : {"全部", "未退", "已退"})
        m_refunded.AddString(state);
    m_printed.SetCurSel(0);
    m_refunded.SetCurSel(0);
    m_dateType.AddString("收费时间");
    m_dateType.AddString("归属日期");
    m_dateType.SetCurSel(0);
    // Called by hand for the same reason as the record kind above; it shows the controls of the
    // chosen date type and hides the others.
    OnSelchangeDatetypeCombox();
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
    return TRUE;
}

// Rebuilds the fee tree for the chosen record kind, which also drops the checks made so far. Card
// purchases, entry 0, offer the items of WATERCHARGEITEM; charge records add those of CHARGEITEM
// and the parking fee 车位费, which is put in by hand.
void CChargeQueryDlg::OnSelchangeTypeCombox()
{
    m_feeTree.DeleteAllItems();
    CString sql = "SELECT CHARGENAME, TYPE FROM WATERCHARGEITEM";
    if (m_kind.GetCurSel() != 0) {
        m_feeTree.InsertItem("车位费");
        sql = "SELECT NAME FROM CHARGEITEM UNION ALL SELECT CHARGENAME FROM WATERCHARGEITEM";
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows)
        m_feeTree.InsertItem(row[0]);
}

void CChargeQueryDlg::OnSelchangeDatetypeCombox()
{
    CString basis;
    m_dateType.GetWindowText(basis);
    const BOOL byTime = basis == "收费时间";
    for (int id : kPickerIds)
        GetDlgItem(id)->ShowWindow(byTime ? SW_SHOW : SW_HIDE);
    for (int id : kYearMonthIds)
        GetDlgItem(id)->ShowWindow(byTime ? SW_HIDE : SW_SHOW);
}

void CChargeQueryDlg::OnSelectButton()
{
    CheckRootItems(&m_feeTree, TRUE);
}

// Unchecks the fee items; despite its name it does not close the dialog.
void CChargeQueryDlg::OnCancelButton()
{
    CheckRootItems(&m_feeTree, FALSE);
}

void CChargeQueryDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

void CChargeQueryDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CChargeQueryDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    // Works on the selected item, not on the one being expanded. The zero result lets the
    // expansion go on.
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

void CChargeQueryDlg::OnClickFeeitemTree(NMHDR*, LRESULT* result)
{
    // A click on a check box does not select its item by itself, so the selection is moved here.
    if (HTREEITEM item = ItemUnderCursor(&m_feeTree))
        m_feeTree.SelectItem(item);
    *result = 0;
}

// Gives "%" for an unchecked box, which stands for no restriction, and otherwise the text as
// typed, even when it is empty.
CString CChargeQueryDlg::Filter(int checkId, int editId) const
{
    CString text = "%";
    if (IsDlgButtonChecked(checkId))
        GetDlgItemText(editId, text);
    return text;
}

CString CChargeQueryDlg::StateFilter(const CComboBox& combo) const
{
    CString text;
    combo.GetWindowText(text);
    return text == "全部" ? CString("%") : text;
}

// The window of the query; FALSE when a typed year or month is no number.
BOOL CChargeQueryDlg::ReadWindow()
{
    CString basis;
    m_dateType.GetWindowText(basis);
    if (basis == "收费时间") {
        m_start = PickedMoment(this, IDC_START, IDC_START_TIME);
        m_end = PickedMoment(this, IDC_END, IDC_END_TIME);
        // The basis goes into the SQL with the window: 1 compares the time of the charge, 0 the
        // date it belongs to.
        m_timeBasis = 1;
        return TRUE;
    }
    int numbers[4] = {};
    const int ids[] = {IDC_START_YEAR, IDC_START_MONTH, IDC_END_YEAR, IDC_END_MONTH};
    for (int i = 0; i < 4; ++i) {
        CString text;
        GetDlgItemText(ids[i], text);
        const std::string digits = text.toStdString();
        // Accepts digits alone, so an empty field, "-1" or "3a" is refused. The window is
        // formatted after the loop, and a refusal therefore leaves the earlier one in place.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return FALSE;
        numbers[i] = LeadingNumber(text);
    }
    // Day 32 makes the end cover every date and time of its month in text comparisons.
    m_start.Format("%04d-%02d", numbers[0], numbers[1]);
    // With 2024 and 3 at both ends the window runs from "2024-03" to "2024-03-32". The start sorts
    // before "2024-03-01", and "2024-03-31 23:59:59" still sorts before the end.
    m_end.Format("%04d-%02d-32", numbers[2], numbers[3]);
    m_timeBasis = 0;
    return TRUE;
}

// Does more than build text: it first refills the two tables with the checked cells and the fee
// names, which the statement itself does not mention. The statement belongs to that content, so it
// should run before another call replaces it.
CString CChargeQueryDlg::GetItemSql()
{
    FillTempTable("temptable", m_cells);
    FillTempTable("t2", m_feeNames);
    CString sql;
    sql.Format("exec QueryCharge '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%d'", DoubleQuotes(m_start),
               DoubleQuotes(m_end), DoubleQuotes(m_name), DoubleQuotes(m_operator), DoubleQuotes(m_room),
               DoubleQuotes(m_printedFilter), DoubleQuotes(m_refundFilter), DoubleQuotes(m_roomName), m_timeBasis);
    return sql;
}

// Copies the controls into members before anything runs, so that filling and printing go by the
// filters of this query even if the controls are changed afterwards.
void CChargeQueryDlg::OnQueryButton()
{
    // Assumed until FillListCtrl meets a printed record and clears it, so it has to be set before
    // the list is filled.
    m_printable = TRUE;
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    GetDlgItem(IDC_REFUND)->EnableWindow(FALSE);
    m_feeNames.Empty();
    for (HTREEITEM item = m_feeTree.GetRootItem(); item; item = m_feeTree.GetNextSiblingItem(item)) {
        // Each name is followed by a comma, the last one too: one checked item gives "车位费,". With
        // nothing checked the text stays empty, which is tested below.
        if (m_feeTree.GetCheck(item))
            m_feeNames += m_feeTree.GetItemText(item) + ",";
    }
    m_queryKind = m_kind.GetCurSel();
    m_cells = GetCheckedCellIDs(&m_estateTree);
    m_cellIds = CheckedCellIds(&m_estateTree);
    m_printedFilter = StateFilter(m_printed);
    m_refundFilter = StateFilter(m_refunded);
    m_room = Filter(IDC_NUM_CHECK, IDC_NUM);
    m_name = Filter(IDC_NAME_CHECK, IDC_NAME);
    m_operator = Filter(IDC_OP_CHECK, IDC_OP);
    m_roomName = Filter(IDC_ROOMNAME_CHECK, IDC_ROOMNAME);
    if (!ReadWindow()) {
        // The progress message 12 has gone out by now, so an early return has to send 24 as the
        // normal end does.
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
        ShowNotice(this, {"请输入正确的年份和月份！", NoticeIcon::Information, "提示"});
        return;
    }
    for (const CString* text : {&m_room, &m_name, &m_operator, &m_roomName, &m_printedFilter}) {
        if (text->Find('\'') >= 0) {
            ShowNotice(this, {"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", NoticeIcon::None, ""});
            m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
            return;
        }
    }
    const CString names = GetCheckedRootNames(&m_feeTree);
    // The mode decides first: the refund query ignores the record kind.
    if (m_mode == 1050)
        m_query = GetRefundSql(m_start, m_end, m_cells, m_room, m_name, names, m_operator, m_printedFilter, m_roomName,
                               m_timeBasis);
    else if (m_queryKind == 0)
        m_query = m_feeNames.IsEmpty() ? CString()
                                       : GetBuyChargeSql(m_start, m_end, m_cells, m_room, m_name, m_operator, names,
                                                         m_printedFilter, m_refundFilter, m_roomName);
    else
        m_query = GetItemSql();
    // The query is empty when purchases are asked for with no fee item checked; the list then
    // holds nothing but its totals, at zero.
    FillListCtrl(m_query);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // Counts the records, because the totals rows are there even when nothing was found.
    const BOOL listed = RecordRows() != 0;
    for (int id : {IDC_CLEAR, IDC_PRINT, IDC_EXPORT, IDC_REFUND})
        GetDlgItem(id)->EnableWindow(listed);
}

// Runs the query and writes one row for each record, summing as it goes, then appends the totals.
// It relies on a fixed order of values: 5 the amount, 8 the printed mark, 9 the refund state and
// 10 the record id.
void CChargeQueryDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CString sql = query;
    // Refund records get the constant state 已退, so each has a value 9 like the other kinds.
    // Ordering by the length of the room number first puts A9 before A10. The statement of
    // GetItemSql is an exec, which cannot be wrapped like this, and is run as it stands.
    if (m_mode == 1050)
        sql.Format("SELECT 房间号,名称,退款时间,费用名称,单价,退款金额,操作员,备注,isp,'已退' AS isrefundment,id "
                   "FROM (%s) AS NT ORDER BY LEN(房间号), 房间号,退款时间,费用名称,isp",
                   query);
    else if (m_queryKind == 0)
        sql.Format("SELECT 房间号,名称,收费时间,费用名称,单价,收费金额,操作员,描述,ISP,ISREFUNDMENT,ID FROM (%s) AS NT "
                   "ORDER BY LEN(房间号), 房间号,收费时间,费用名称,isp",
                   query);
    CAdoRows rows;
    // Tests the query and not sql, which is never empty once the wrapper is around it.
    if (!query.IsEmpty())
        CAdoUtil::ReadRows(sql, rows);
    long double grand = 0, charged = 0, refunded = 0;
    const CString printed("是"), notRefunded("未退");
    int index = m_list.InsertItems(0, static_cast<int>(rows.size()));
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        m_list.SetItemText(index, 0, CStringHelper::IntToString(index + 1));
        const CString amount = CStringHelper::FormateFloat(CStringHelper::atold(row[5]), -1);
        // Cell by cell, so that a value holding a comma stays whole; the amount as the totals count it.
        for (int column = 0; column < 9; ++column)
            m_list.SetItemText(index, column + 1, column + 1 == AMOUNT ? amount : row[column]);
        if (m_mode == 1049)
            m_list.SetItemText(index, REFUND_STATE, row[9]);
        m_list.SetItemData(index, m_ids.Keep(row[10]));
        // A single printed record is enough to block printing the whole list.
        if (row[8] == printed)
            m_printable = FALSE;
        // Reads the amount back from its formatted text, so the totals are the sum of the figures
        // shown. Any state other than 未退 counts as refunded, and the grand total adds both: 100
        // charged and 30 refunded give 130.
        const long double value = CStringHelper::atold(amount);
        grand += value;
        (row[9] == notRefunded ? charged : refunded) += value;
        ++index;
    }
    // A blank row and then the totals: two rows in mode 1050, four in the others. TrailerRows and
    // RecordRows have to agree with this count.
    m_list.AddItem(",,,,,,,,,");
    if (m_mode != 1050) {
        // AddItem splits at the commas; the five after the label bring the sum into column 6,
        // under the amounts.
        m_list.AddItem(",收费合计,,,,," + CStringHelper::FormateFloat(charged, -1) + ",,,,");
        m_list.AddItem(",退费合计,,,,," + CStringHelper::FormateFloat(refunded, -1) + ",,,,");
        SetDlgItemText(IDC_CHARGED_TOTAL, CStringHelper::FormateFloat(charged, -1));
        SetDlgItemText(IDC_REFUNDED_TOTAL, CStringHelper::FormateFloat(refunded, -1));
    }
    m_list.AddItem(",合计,,,,," + CStringHelper::FormateFloat(grand, -1) + ",,,,");
    SetDlgItemText(IDC_GRAND_TOTAL, CStringHelper::FormateFloat(grand, -1));
    m_list.SetRedraw(TRUE);
}

void CChargeQueryDlg::OnPrintButton()
{
    if (!m_printable) {
        ShowNotice(this, {"存在已经打印过的单据，\n不能重复打印单据号! \n要想打印可先进行筛选！", NoticeIcon::Warning,
                          "提示"});
        return;
    }
    CString query = m_query;
    // The listing of charge records came from the exec statement, so printing builds a statement
    // of its own. It uses the stored filters and not the controls, which may have changed since
    // the query.
    if (m_mode == 1049 && m_queryKind == 1)
        query = GetChargeListSql(m_start, m_end, m_room, m_name, m_operator, m_printedFilter, m_refundFilter,
                                 m_roomName, 0, 0, m_timeBasis);
    // Without a completed print nothing is marked, and printing can be tried again.
    if (!ShowPrintDlg(query, 0, m_mode, "现金", 0))
        return;
    for (int row = 0; row < RecordRows(); ++row)
        m_list.SetItemText(row, PRINTED, "是");
    // Blocks a second print of the same records until a new query finds none that are printed.
    m_printable = FALSE;
}

void CChargeQueryDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, m_mode == 1050 ? "退款详单" : "收费详单");
}

void CChargeQueryDlg::OnRclickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The other modes have no refund column for the menu to work with.
    if (m_mode != 1049)
        return;
    TrackRefundMenu(this, m_list, RecordRows(), REFUND_STATE);
}

BOOL CChargeQueryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A menu command comes with lParam 0, while a control sends its window handle there. Just the
    // menu's refund command is taken here; the rest goes to the base class.
    if (LOWORD(wParam) != kRefundCommand || lParam != 0)
        return CBusinessDlg::OnCommand(wParam, lParam);
    OnRefundmentButton();
    return TRUE;
}

void CChargeQueryDlg::OnRefundmentButton()
{
    // The button and the menu command both end here. The settings name the right needed, limit the
    // selection to record rows and tell which columns hold the values of a refund.
    RefundSelectedRows(this, m_list, m_progress,
                       {"CChargeQueryDlgR",
                        RecordRows(),
                        REFUND_STATE,
                        {ROOM, NAME, FEE, PRICE, AMOUNT, TIME, REMARK},
                        RefundRoomCharges});
}

// Purchases are cleared by criteria, with the window and filters stored by the query. Charge
// records are cleared one by one from the listed rows, each by its id and the values shown with
// it.
Notice CChargeQueryDlg::ClearListed()
{
    if (m_kind.GetCurSel() == 0)
        return ClearPurchases({m_room, m_cellIds, CheckedRootNames(&m_feeTree), m_operator, m_start, m_end});
    std::vector<ListedRecord> records;
    for (int row = 0; row < RecordRows(); ++row)
        records.push_back({CItemTexts::Of(m_list.GetItemData(row)), m_list.GetItemText(row, ROOM),
                           m_list.GetItemText(row, TIME), m_list.GetItemText(row, PRINTED),
                           m_list.GetItemText(row, FEE)});
    return ClearChargeRecords(records);
}

void CChargeQueryDlg::OnClearButton()
{
    if (ShowNotice(this, {"数据删除后将不可恢复，请先备份数据库。\n   确认要清空数据吗？", NoticeIcon::Warning, "警告"},
                   MB_OKCANCEL) != IDOK)
        return;
    // Asked again at the moment of clearing, after the confirmation and before anything is
    // deleted.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom("CChargeQueryDlgC", 0)) {
        ShowNotice(this, {"对不起，您的权限不足!", NoticeIcon::Information, "提示"});
        return;
    }
    // With no entry selected the value is -1, and nothing is cleared.
    const int kind = m_kind.GetCurSel();
    if (kind != 0 && kind != 1)
        return;
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    const Notice notice = ClearListed();
    // Disabled whether the clearing worked or not; it takes a new query that lists records to
    // enable it again.
    GetDlgItem(IDC_CLEAR)->EnableWindow(FALSE);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // A notice that tests true tells why the clearing did not go through, and the list is left
    // standing.
    if (notice) {
        ShowNotice(this, notice);
        return;
    }
    m_list.DeleteAllItems();
    ShowNotice(this, {"清理成功！", kind == 0 ? NoticeIcon::Information : NoticeIcon::Warning, "成功"});
}

void CChargeQueryDlg::OnDestroy()
{
    // The rows' item data is read through these texts, so no record id may be looked up after
    // this.
    m_ids.Free();
    CBusinessDlg::OnDestroy();
}

HBRUSH CChargeQueryDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_NOTE)
        dc->SetTextColor(RGB(250, 0, 0));
    return CBusinessDlg::OnCtlColor(dc, wnd, ctlColor);
}
