/*
 * Lists the bills of one kind in a time window and voids, reprints, opens or exports them. A query
 * first stores the chosen kind code, then builds the SQL from the filters and the conditions a
 * derived class supplies, and fills the list. Each row keeps its bill id as item data through
 * m_ids, and the later actions take the id from there. They go by the stored kind, not by the
 * combo box, which may have been changed since the query.
 */
#include "estatecore/queries/CBillQueryDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/PickedTime.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/queries/CFeeBillInfoDlg.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_KIND = 4054,
    IDC_STATE = 4155,
    IDC_START = 4019,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_BILLNUM_CHECK = 19142,
    IDC_BILLNUM = 19141,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_QUERY = 3148,
    IDC_PRINT = 3138,
    IDC_VOID = 19165,
    IDC_EXPORT = 3179,
    IDC_LIST = 4154,
    IDC_TITLE = 19105
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {
    {IDC_NUM_CHECK, IDC_NUM}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_BILLNUM_CHECK, IDC_BILLNUM}};

// List columns. Column 0 is the running number, so each lies one to the right of its place in the
// SELECT of BillQuery: the state is value 4 there and column 5 here.
enum Column { ROOM = 1, BILL_NUMBER = 3, STATE = 5 };

// The column titles for a kind: its time column says what the time is.
CString Titles(const CString& kind)
{
    // Any code other than "1" and "2" gets the charge time, which is also what the "0" passed
    // before the first query gives.
    const char* time = kind == "1" ? "催款时间" : kind == "2" ? "退款时间" : "收费时间";
    return CString("序号,客户编号,客户名称,单据号,") + time + ",单据状态,备注";
}

int PrintMode(const CString& kind)
{
    return kind == "1" ? 1051 : kind == "2" ? 1050 : 1049;
}

}  // namespace

// The check boxes use ranges of a single id because a range handler is given the id, and so one
// OnFilterCheck can serve the three.
BEGIN_MESSAGE_MAP(CBillQueryDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_VOID, OnBlankOutButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkResultList)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_BILLNUM_CHECK, IDC_BILLNUM_CHECK, OnFilterCheck)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CBillQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_KIND, m_kind);
    DDX_Control(dx, IDC_STATE, m_state);
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Control(dx, IDC_BILLNUM, m_billNumberEdit);
    DDX_Control(dx, IDC_NUM, m_roomEdit);
    DDX_Control(dx, IDC_NAME, m_nameEdit);
}

BOOL CBillQueryDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    FillBillStateComBox();
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, Titles("0"), 80);
    m_list.SetColumnWidth(0, 60);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    PickYesterday(this, IDC_START);
    SetDlgItemText(IDC_PRINT, "打  印");
    SetDlgItemText(IDC_VOID, "作废单据");
    // Nothing to void or reprint before a valid bill is picked.
    EnableRowButtons(FALSE);
    FillFeeType();
    // The filter edits start disabled like their unchecked boxes; OnFilterCheck keeps each in step
    // with its box from here on.
    for (int id : {IDC_BILLNUM, IDC_NUM, IDC_NAME})
        GetDlgItem(id)->EnableWindow(FALSE);
    // The font is a member because the control goes on using it after SetFont and does not own it.
    m_titleFont.CreateFont(20, 16, 0, 0, 500, FALSE, FALSE, 0, 0, 0, 0, 0, 0, "宋体");
    GetDlgItem(IDC_TITLE)->SetFont(&m_titleFont);
    return TRUE;
}

void CBillQueryDlg::FillBillStateComBox()
{
    CViewKitHelper::DeleteCmbAllItems(&m_state);
    CViewKitHelper::FillComboBox(&m_state, "全部,作废,有用", ",");
    m_state.SetCurSel(0);
}

void CBillQueryDlg::FillFeeType()
{
    // The item data leads to the type code kept in m_ids; OnQueryButton reads it back from the
    // selected item.
    for (const auto& [text, code] : m_kinds)
        m_kind.SetItemData(m_kind.AddString(text), m_ids.Keep(code));
    m_kind.SetCurSel(0);
}

void CBillQueryDlg::EnableRowButtons(BOOL enable)
{
    GetDlgItem(IDC_PRINT)->EnableWindow(enable);
    GetDlgItem(IDC_VOID)->EnableWindow(enable);
}

CString CBillQueryDlg::Filter(int checkId, int editId) const
{
    CString text = "%";
    if (IsDlgButtonChecked(checkId))
        GetDlgItemText(editId, text);
    return text;
}

void CBillQueryDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

// Turns the filters into one SELECT. A filter equal to "%" adds no condition, so typing a lone "%"
// into a checked filter is the same as leaving it unchecked. The kind comes from m_kindCode, which
// has to be set before the call.
CString CBillQueryDlg::BillQuery(const CString& start, const CString& end)
{
    const CString name = Filter(IDC_NAME_CHECK, IDC_NAME);
    const CString room = Filter(IDC_NUM_CHECK, IDC_NUM);
    const CString billNumber = Filter(IDC_BILLNUM_CHECK, IDC_BILLNUM);
    CString stateText;
    m_state.GetWindowText(stateText);
    CString conditions;
    const auto add = [&conditions](const char* format, const CString& value) {
        CString slot;
        slot.Format(format, value);
        conditions += slot;
    };
    // Name and room match by prefix: 张三 gives LIKE '张三%', the doubled percent sign in the format
    // leaving one. A checked but empty box gives LIKE '%'.
    if (name != "%")
        add(" AND F.NAME LIKE '%s%%' escape '\\'", LikeLiteral(name));
    if (room != "%")
        add(" AND F.ROOMID LIKE '%s%%' escape '\\'", LikeLiteral(room));
    if (stateText == "作废" || stateText == "有用")
        conditions += stateText == "作废" ? " AND F.STATE = '0'" : " AND F.STATE = '1'";
    conditions += RoomNameCondition();
    // The bill number must match in full, unlike the name and the room.
    if (billNumber != "%")
        add(" AND F.BILLNUM = '%s'", DoubleQuotes(billNumber));
    CString sql;
    // The column order is fixed by FillListCtrl: six shown values, then the id. The join drops a
    // bill whose room is not in the payer table. BETWEEN takes in both ends of the window.
    sql.Format("SELECT F.ROOMID, F.NAME, F.BILLNUM, F.CHARGETIME, CASE F.STATE WHEN '0' THEN '作废' ELSE '有用' END AS "
               "STATE, F.REMARK, F.ID AS ID FROM FEEBILL F, %s R WHERE R.NUM = F.ROOMID%s AND F.TYPE = '%s'%s AND "
               "F.CHARGETIME BETWEEN '%s' AND '%s' ORDER BY F.BILLNUM, F.CHARGETIME",
               PayerTable(), conditions, DoubleQuotes(m_kindCode), PlaceCondition(), DoubleQuotes(start),
               DoubleQuotes(end));
    return sql;
}

void CBillQueryDlg::OnQueryButton()
{
    // Checked before the progress message goes out, so a refusal can simply return; after that
    // message, 24 must follow at the end.
    if (!IsEditLegit(this))
        return;
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    // Refilling the list drops the selection these buttons work on, so a row has to be clicked
    // again.
    EnableRowButtons(FALSE);
    // Must come before Titles and BillQuery, which both depend on it.
    m_kindCode = CItemTexts::Of(m_kind.GetItemData(m_kind.GetCurSel()));
    const CString start = PickedMoment(this, IDC_START, IDC_START_TIME);
    const CString end = PickedMoment(this, IDC_END, IDC_END_TIME);
    CViewKitHelper::FillListHeader(&m_list, Titles(m_kindCode), 80);
    m_list.SetColumnWidth(0, 60);
    FillListCtrl(BillQuery(start, end));
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
}

// Refills the list from the query, with redrawing off until the rows are in. The count before an
// insert is both the new row's index and one less than its running number.
void CBillQueryDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows) {
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // Value 6 is the bill id; it is not shown but kept for the void, the reprint and the
        // details.
        m_list.SetItemData(index, m_ids.Keep(row[6]));
        for (int column = 0; column < 6; ++column)
            m_list.SetItemText(index, column + 1, row[column]);
    }
    m_list.SetRedraw(TRUE);
}

void CBillQueryDlg::OnClickResultList(NMHDR* header, LRESULT* result)
{
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    // A click beside the rows gives -1 and disables the buttons, as does a void bill. Kind "1" can
    // be neither voided nor reprinted from here.
    EnableRowButtons(row >= 0 && m_list.GetItemText(row, STATE) == "有用" && m_kindCode != "1");
    *result = 0;
}

// Walks the selection from top to bottom and leaves out void bills, since a selection of several
// rows can hold some even when the clicked one is valid.
std::vector<int> CBillQueryDlg::ValidSelectedRows() const
{
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        if (m_list.GetItemText(row, STATE) == "有用")
            rows.push_back(row);
    }
    return rows;
}

std::vector<ListedBill> CBillQueryDlg::ListedBills(const std::vector<int>& rows) const
{
    std::vector<ListedBill> bills;
    for (int row : rows)
        bills.push_back({CItemTexts::Of(m_list.GetItemData(row)), m_list.GetItemText(row, BILL_NUMBER),
                         m_list.GetItemText(row, ROOM)});
    return bills;
}

void CBillQueryDlg::OnBlankOutButton()
{
    const std::vector<int> rows = ValidSelectedRows();
    if (rows.empty() || m_kindCode == "1")
        return;
    if (ShowNotice(this, {"确认要作废这些单据吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(kVoidBillRight, 0)) {
        ShowNotice(this, {"对不起，您的权限不足!", NoticeIcon::Information, "提示"});
        return;
    }
    // A notice that tests true is a refusal. The void is one transaction, so nothing was voided
    // then and the list stays as it is.
    if (const Notice refused = VoidListedBills(ListedBills(rows), m_kindCode)) {
        ShowNotice(this, refused);
        return;
    }
    // Corrects the shown state in place instead of querying again; the row indexes still hold
    // because no row was added or removed since they were collected.
    for (int row : rows)
        m_list.SetItemText(row, STATE, "作废");
    EnableRowButtons(FALSE);
    ShowNotice(this, {"您已经成功将这些单据作废!", NoticeIcon::Information, "成功"});
}

void CBillQueryDlg::OnPrintButton()
{
    // Opens the print dialog once for each valid bill selected, one after the other.
    for (int row : ValidSelectedRows())
        ShowPrintDlg(GetBillItemSql(CItemTexts::Of(m_list.GetItemData(row))), 1, PrintMode(m_kindCode), "现金", 0);
}

void CBillQueryDlg::OnDblclkResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetSelectionMark();
    if (row < 0)
        return;
    CFeeBillInfoDlg details(nullptr);
    // The second argument tells the details whether the bill is void already. A void made in there
    // is reported by GetState, and here just the row's text has to follow.
    details.SetBillInfo(CItemTexts::Of(m_list.GetItemData(row)), m_list.GetItemText(row, STATE) != "有用", m_kindCode);
    details.DoModal();
    if (details.GetState() == CFeeBillInfoDlg::VOIDED)
        m_list.SetItemText(row, STATE, "作废");
}

void CBillQueryDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "单据记录");
}

void CBillQueryDlg::OnDestroy()
{
    // The item data of the list and the kind box is read through these texts, so none of it may be
    // used after this.
    m_ids.Free();
    CBusinessDlg::OnDestroy();
}

HBRUSH CBillQueryDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (wnd->GetDlgCtrlID() == IDC_TITLE)
        dc->SetTextColor(RGB(250, 0, 0));
    return CBusinessDlg::OnCtlColor(dc, wnd, ctlColor);
}
