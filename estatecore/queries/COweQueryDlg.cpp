/*
 * Lists what rooms owe for the checked charge items, as single arrears or summed per room, holder
 * and item, and prints or exports them. Every statement is built from the two trees and the typed
 * name, then held back until the arrears service has finished. A query fills just the visible list
 * and marks the other as not loaded, so that one is read when its button first shows it. The wait
 * lets the window go on handling clicks, so handlers can run inside it; a waiting flag and a
 * cancel flag connect them with the wait.
 */
#include "estatecore/queries/COweQueryDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/ArrearsServiceWait.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/afx/RecentValues.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <deque>
#include <vector>

namespace {

enum : int {
    IDC_FEE_TREE = 19073,
    IDC_ESTATE_TREE = 19075,
    IDC_NAME = 3006,
    IDC_QUERY = 3148,
    IDC_SUMMARY_BUTTON = 3140,
    IDC_DETAIL_BUTTON = 3139,
    IDC_PRINT = 3138,
    IDC_EXPORT = 3179,
    IDC_DETAIL = 4154,
    IDC_SUMMARY = 4155,
    IDC_TOTAL = 19019,
    IDC_ARREARS_STATE = 19020
};

// The charge-item condition: checked by id, or a car-space fee with "车位费" checked. The checked
// items' names are gathered once for the whole query, not looked up again for every arrears row.
const char* const kOweCondition =
    "(o.name in (select c.name from chargeitem c where c.id in (%s) union all select w.chargename from "
    "waterchargeitem w where w.id in (%s)) or o.name like '%s' + (select '车位费' where '车位费' in (%s))) and "
    "roomid %s and %s";

// The holder condition for the typed start of a name. Every holder starts with an empty one, so
// that needs no pattern match per row: only a row without a holder is left out, as LIKE leaves it.
CString HolderCondition(const CString& typed)
{
    if (typed.IsEmpty())
        return "ownername is not null";
    // The clause makes the backslash the escape character of the pattern; without it, a backslash
    // before a wildcard would be matched as an ordinary character.
    return "ownername like '" + LikeLiteral(typed) + "%' escape '\\'";
}

// An amount as the list shows it, and the value of that text, which the
// total sums.
struct ShownAmount {
    CString text;
    long double value = 0;
};

ShownAmount Shown(const CString& read)
{
    // Formatting comes first and the text is parsed back, so any digits dropped from the display
    // are missing from the value too.
    const CString text = CStringHelper::FormateFloat(CStringHelper::atold(read), -1);
    return {text, CStringHelper::atold(text)};
}

}  // namespace

BEGIN_MESSAGE_MAP(COweQueryDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_SUMMARY_BUTTON, OnSingleButton)
    ON_BN_CLICKED(IDC_DETAIL_BUTTON, OnListButton)
    ON_BN_CLICKED(IDC_PRINT, OnPrintButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeeitemTree)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FEE_TREE, OnItemexpandingFeeitemTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void COweQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_DETAIL, m_detail);
    DDX_Control(dx, IDC_SUMMARY, m_summary);
}

BOOL COweQueryDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    for (CTreeCtrl* tree : {&m_feeTree, &m_estateTree}) {
        // Setting the style anew on the existing window makes the tree view create its check box
        // images; this has to come before the trees are filled and checked.
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES);
    }
    for (CSortListCtrl* list : {&m_detail, &m_summary})
        CViewKitHelper::SetStyle(list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    FillEstateTree(&m_estateTree, m_itemData, 1, FALSE, 3);
    FillFeeItemTree();
    GetDlgItem(IDC_PRINT)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_PRINT, "打  印");
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    SetSortListHeader(&m_detail, "序号,房间号,名称,费用名称,金额,费用到期日", 80);
    SetSortListHeader(&m_summary, "序号,房间号,名称,费用名称,金额", 80);
    // The dialog starts on the detail list. Both loaded flags start as TRUE, so switching lists
    // before the first query only swaps the windows and reads nothing.
    Show(FALSE);
    // The first five columns mean the same in both lists, so one set of sort types serves both.
    // Running numbers and amounts need a numeric sort: as text, 10 would come before 9.
    for (CSortListCtrl* list : {&m_detail, &m_summary}) {
        list->SetHeaderType(0, CSortListCtrl::SORT_INTEGER);
        list->SetHeaderType(4, CSortListCtrl::SORT_DECIMAL);
        list->SetHeaderType(1, CSortListCtrl::SORT_PARTS);
    }
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
    SetDlgItemText(IDC_ARREARS_STATE, ArrearsStateText());
    return TRUE;
}

void COweQueryDlg::FillFeeItemTree()
{
    HTREEITEM root = m_feeTree.InsertItem("所有费用");
    // The root's "%" never reaches a statement, as GetAllFeeID collects the children of the root
    // only.
    m_feeTree.SetItemData(root, m_itemData.Keep("%"));
    m_feeTree.SetCheck(root, TRUE);
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, id from chargeitem union all select chargename, id from waterchargeitem", rows);
    for (const auto& row : rows) {
        HTREEITEM item = m_feeTree.InsertItem(row[0], root);
        m_feeTree.SetItemData(item, m_itemData.Keep(row[1]));
        m_feeTree.SetCheck(item, TRUE);
    }
    HTREEITEM car = m_feeTree.InsertItem("车位费", root);
    // The car-space fee is kept under its own name instead of an id; kOweCondition looks for
    // exactly this text among the checked values.
    m_feeTree.SetItemData(car, m_itemData.Keep("车位费"));
    m_feeTree.SetCheck(car, TRUE);
    m_feeTree.Expand(root, TVE_EXPAND);
}

void COweQueryDlg::Show(BOOL summary)
{
    m_summary.ShowWindow(summary ? SW_SHOW : SW_HIDE);
    m_detail.ShowWindow(summary ? SW_HIDE : SW_SHOW);
}

void COweQueryDlg::OnClickFeeitemTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_feeTree);
    *result = 0;
}

void COweQueryDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void COweQueryDlg::OnItemexpandingFeeitemTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_feeTree.GetSelectedItem())
        OnTreeCheckClick(&m_feeTree, item, FALSE);
    *result = 0;
}

void COweQueryDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

// Shows the notice itself, so a caller only has to stop on FALSE.
BOOL COweQueryDlg::NameIsLegit()
{
    CString name;
    GetDlgItemText(IDC_NAME, name);
    if (name.Find('\'') < 0)
        return TRUE;
    ShowNotice(this, {"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", NoticeIcon::None, ""});
    return FALSE;
}

void COweQueryDlg::OnQueryButton()
{
    // A second click while waiting for the arrears service stops the wait.
    if (m_waiting) {
        // The wait was given this flag by reference and ends on it. The first click's call is
        // still running further down the stack and finishes the progress display and the buttons,
        // so nothing else is done here.
        m_cancelWait = TRUE;
        return;
    }
    if (!NameIsLegit())
        return;
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    QueryOwe();
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    const BOOL listed = m_detail.GetItemCount() > 0 || m_summary.GetItemCount() > 0;
    GetDlgItem(IDC_PRINT)->EnableWindow(listed);
    GetDlgItem(IDC_EXPORT)->EnableWindow(listed);
}

void COweQueryDlg::QueryOwe()
{
    // Both lists are outdated by a new query, but only the visible one is read now. The hidden one
    // keeps its old rows until OnSingleButton or OnListButton finds its flag FALSE.
    m_summaryLoaded = FALSE;
    m_detailLoaded = FALSE;
    if (m_detail.IsWindowVisible())
        FillListCtrl(m_detail, GetQuerySql(DETAIL), DETAIL);
    else
        FillListCtrl(m_summary, GetQuerySql(SUMMARY), SUMMARY);
}

void COweQueryDlg::OnSingleButton()
{
    if (!m_summaryLoaded)
        FillListCtrl(m_summary, GetQuerySql(SUMMARY), SUMMARY);
    Show(TRUE);
}

void COweQueryDlg::OnListButton()
{
    if (!m_detailLoaded)
        FillListCtrl(m_detail, GetQuerySql(DETAIL), DETAIL);
    Show(FALSE);
}

CString COweQueryDlg::GetAllFeeID()
{
    // The leading empty text keeps the list valid inside "in (...)" when nothing is checked. With
    // ids 3 and 7 checked the result is '','3','7'; with none it is just ''. The comma after the
    // last entry is trimmed off.
    CString fees = "'',";
    HTREEITEM root = m_feeTree.GetRootItem();
    for (HTREEITEM item = m_feeTree.GetChildItem(root); item; item = m_feeTree.GetNextSiblingItem(item)) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        if (m_feeTree.GetCheck(item))
            fees += "'" + DoubleQuotes(CItemTexts::Of(m_feeTree.GetItemData(item))) + "',";
    }
    fees.TrimRight(",");
    return fees;
}

BOOL COweQueryDlg::WaitForArrearsService()
{
    // m_waiting is what turns a further click on the query button into a stop. The cancel flag is
    // cleared first, or a stop left from an earlier wait would end this one at once.
    m_waiting = TRUE;
    m_cancelWait = FALSE;
    const BOOL finished = ::WaitForArrearsService(this, m_cancelWait);
    m_waiting = FALSE;
    // Refreshed after a stopped wait as well, since the text tells how current the arrears are in
    // either case.
    SetDlgItemText(IDC_ARREARS_STATE, ArrearsStateText());
    return finished;
}

// Name, fees and rooms are all read before the wait, so clicks made in the trees meanwhile do not
// change this statement. Each call waits anew, whichever mode is asked for.
CString COweQueryDlg::GetQuerySql(int mode)
{
    CString typed;
    GetDlgItemText(IDC_NAME, typed);
    const CString fees = GetAllFeeID();
    CString rooms;
    rooms.Format("in(select room.num from room where room.pid in (%s))", GetCheckedCellIDs(&m_estateTree));
    if (!WaitForArrearsService())
        return CString();
    CString condition;
    // The lone "%" argument puts the wildcard into the LIKE pattern for car-space fees. If that
    // fee is unchecked, the inner select yields null, the joined pattern becomes null and the LIKE
    // matches no row.
    condition.Format(kOweCondition, fees, fees, "%", fees, rooms, HolderCondition(typed));
    CString sql;
    // Sorting by length before text puts room 902 ahead of 1001; by text alone 1001 would come
    // first.
    if (mode == SUMMARY) {
        // Grouped in the order listed, so that one sort serves both.
        sql.Format("select roomid as '房间号', ownername as '名称', name as '费用名称', sum(convert(decimal(19, 4), "
                   "charge)) as '费用金额' from oweinfo o where %s group by len(roomid), roomid, name, ownername "
                   "order by len(roomid), roomid, 费用名称, ownername",
                   condition);
    } else if (mode == DETAIL) {
        sql.Format("select roomid as '房间号', ownername as '名称', name as '费用名称', charge as '费用金额', endtime "
                   "as '费用到期日' from oweinfo o where %s order by len(roomid), roomid, endtime, 费用名称",
                   condition);
    } else {
        // The doubled percent sign is Format's way of writing one, so the pattern reads '%车位费'.
        // Percent signs inside the condition need no doubling, because it is passed in as an
        // argument. The first matching case decides the fee type: car space, then the type stored
        // with the charge item, then electricity for an electric meter, and water for the rest.
        sql.Format("select roomid as '房间号', ownername as '名称', name as '费用名称', charge as '应收金额', endtime "
                   "as '截止日期', unitprice as '单价', '1' as '数量', unit as '单位', case when o.name like "
                   "'%%车位费' then '车位费' when exists (select 1 from chargeitem c where c.name = o.name) then "
                   "(select c.chargetype from chargeitem c where c.name = o.name) when (select w.type from "
                   "waterchargeitem w where w.chargename = o.name) = '电表' then '电费' else '水费' end as '费用类型', "
                   "'' as '备注' from oweinfo o where %s",
                   condition);
    }
    return sql;
}

// The mode must fit the list, as it decides the column count and which loaded flag is set. The
// flag is set even if the statement is empty or fails, so switching lists does not repeat the
// attempt; the next query clears it. An empty statement leaves an empty list and a total of zero.
void COweQueryDlg::FillListCtrl(CSortListCtrl& list, const CString& sql, int mode)
{
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    (mode == SUMMARY ? m_summaryLoaded : m_detailLoaded) = TRUE;
    const size_t columns = mode == SUMMARY ? 5 : 6;
    long double total = 0;
    // The rows' cells one row after another, made as the rows are read and
    // given to the list at once: a list told of each row on its own is slow.
    // A deque grows without moving the cells it holds.
    std::deque<CString> cells;
    // An amount repeats down the list (a fee's price, a month's water) and is
    // formatted once while it does.
    RecentValues<CString, ShownAmount> amounts;
    const auto add = [&](const std::vector<CString>& row) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const ShownAmount& amount = amounts.of(row[3], [&] { return Shown(row[3]); });
        // The number comes from the cells gathered so far: with 12 cells in 6 columns two rows are
        // complete, so this one is number 3. It is worked out before its own cell is added.
        cells.push_back(CStringHelper::IntToString(static_cast<int>(cells.size() / columns) + 1));
        // The statements return room, holder and item first, then the amount at row[3]; only the
        // detail statement has a due date at row[4].
        cells.insert(cells.end(), row.begin(), row.begin() + 3);
        cells.push_back(amount.text);
        if (mode != SUMMARY)
            cells.push_back(row[4]);
        // The total is the sum of the amounts as shown.
        total += amount.value;
    };
    // A read that fails midway may already have delivered rows. They are dropped with their sum,
    // so a partial list is not shown as the result.
    if (!sql.IsEmpty() && !CAdoUtil::ForEachRow(sql, add)) {
        cells.clear();
        total = 0;
    }
    const int first = list.InsertItems(0, static_cast<int>(cells.size() / columns));
    for (size_t cell = 0; cell < cells.size(); ++cell)
        list.SetItemText(first + static_cast<int>(cell / columns), static_cast<int>(cell % columns),
                         std::move(cells[cell]));
    SetDlgItemText(IDC_TOTAL, CStringHelper::FormateFloat(total, -1));
    list.SetRedraw(TRUE);
}

void COweQueryDlg::OnPrintButton()
{
    if (!NameIsLegit())
        return;
    // The printout is not taken from the list: the trees and the name are read again, so changes
    // made since the last query count.
    ShowPrintDlg(GetQuerySql(PRINT), 0, 1051, "现金", 0);
}

void COweQueryDlg::OnExportButton()
{
    // The list on the screen is the one written.
    CExportHelper::ExportListToExcel(m_summary.IsWindowVisible() ? &m_summary : &m_detail, "欠费记录");
}

void COweQueryDlg::OnCloseButton()
{
    // Set before the base class closes the dialog, so that a wait still running ends instead of
    // holding on to a closing window.
    m_cancelWait = TRUE;
    CBusinessDlg::OnCloseButton();
}

void COweQueryDlg::OnClose()
{
    m_cancelWait = TRUE;
    CBusinessDlg::OnClose();
}

void COweQueryDlg::OnDestroy()
{
    // Covers a window destroyed without passing through either close handler. The trees' item data
    // refers to the texts freed next, so it must not be read after this.
    m_cancelWait = TRUE;
    m_itemData.Free();
    CBusinessDlg::OnDestroy();
}
