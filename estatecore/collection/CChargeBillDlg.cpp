/*
 * Lists what is still owed for the ticked fee items in the ticked cells and collects all listed
 * rows at once. A query reads the filters, waits for the arrears service and fills the list;
 * collecting reads the rows back from that list, so what is shown is what is charged. The wait
 * lets messages through, which is why m_waiting and m_cancelWait exist: a second click, closing or
 * destruction can end it. Export and charge become available only once a query has listed at least
 * one fee.
 */
#include "estatecore/collection/CChargeBillDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/ArrearsServiceWait.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_FEE_TREE = 19073,
    IDC_ESTATE_TREE = 19075,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_ROOMNAME_CHECK = 19078,
    IDC_ROOMNAME = 19170,
    IDC_SELECT = 3041,
    IDC_CANCEL_ALL = 3147,
    IDC_QUERY = 3148,
    IDC_CHARGE = 4085,
    IDC_EXPORT = 3138,
    IDC_LIST = 4154
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {
    {IDC_NUM_CHECK, IDC_NUM}, {IDC_NAME_CHECK, IDC_NAME}, {IDC_ROOMNAME_CHECK, IDC_ROOMNAME}};

// Follows the order of the header texts and, shifted by one, that of the query's columns, since
// FillListCtrl copies result column 0 to list column 1.
enum Column { ROOM = 1, OWNER, TYPE, NAME, PRICE, QUANTITY, UNIT, AMOUNT, REMARK };

}  // namespace

// The check boxes use ON_CONTROL_RANGE with a range of one because that form passes the control
// id, so one handler can serve all three.
BEGIN_MESSAGE_MAP(CChargeBillDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_CHARGE, OnChargeButton)
    ON_BN_CLICKED(IDC_EXPORT, OnPrintButton)
    ON_BN_CLICKED(IDC_SELECT, OnSelectButton)
    ON_BN_CLICKED(IDC_CANCEL_ALL, OnCancelButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ROOMNAME_CHECK, IDC_ROOMNAME_CHECK, OnFilterCheck)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_NOTIFY(NM_CLICK, IDC_FEE_TREE, OnClickFeeitemTree)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CChargeBillDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_FEE_TREE, m_feeTree);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CChargeBillDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, this);
    for (CTreeCtrl* tree : {&m_feeTree, &m_estateTree}) {
        // The check box style is taken off and set again while the trees are still empty, so that
        // the check images exist before items are inserted.
        tree->ModifyStyle(TVS_CHECKBOXES, 0);
        tree->ModifyStyle(0, TVS_CHECKBOXES);
    }
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    FillFeeItem();
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    CViewKitHelper::FillListHeader(&m_list, "序号,房间号,名称,费用类型,费用名称,单价,数量,单位,收费金额,备注", 80);
    CheckRootItems(&m_feeTree, TRUE);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    GetDlgItem(IDC_CHARGE)->EnableWindow(FALSE);
    SetDlgItemText(IDC_CHARGE, "收  款");
    return TRUE;
}

void CChargeBillDlg::FillFeeItem()
{
    // The car-space fee is added by hand, with its name in place of an id; GetQuerySql looks for
    // that same text in the ticked list.
    m_feeTree.SetItemData(m_feeTree.InsertItem("车位费"), m_texts.Keep("车位费"));
    CAdoRows rows;
    CAdoUtil::ReadRows("SELECT NAME,id FROM CHARGEITEM UNION ALL \t\tSELECT CHARGENAME, id FROM WATERCHARGEITEM", rows);
    for (const auto& row : rows)
        m_feeTree.SetItemData(m_feeTree.InsertItem(row[0]), m_texts.Keep(row[1]));
}

void CChargeBillDlg::OnSelectButton()
{
    CheckRootItems(&m_feeTree, TRUE);
}

void CChargeBillDlg::OnCancelButton()
{
    CheckRootItems(&m_feeTree, FALSE);
}

void CChargeBillDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

void CChargeBillDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CChargeBillDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

void CChargeBillDlg::OnClickFeeitemTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = ItemUnderCursor(&m_feeTree))
        m_feeTree.SelectItem(item);
    *result = 0;
}

CString CChargeBillDlg::GetAllFeeID()
{
    // Starting with an empty literal keeps the IN list valid when nothing is ticked. With the ids
    // 3 and 7 ticked the result is '','3','7' once the trailing comma is trimmed.
    CString list = "'',";
    for (HTREEITEM item = m_feeTree.GetRootItem(); item; item = m_feeTree.GetNextSiblingItem(item)) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        if (m_feeTree.GetCheck(item))
            list += "'" + DoubleQuotes(CItemTexts::Of(m_feeTree.GetItemData(item))) + "',";
    }
    list.TrimRight(",");
    return list;
}

CString CChargeBillDlg::Filter(int checkId, int editId, const char* format) const
{
    if (!IsDlgButtonChecked(checkId))
        return CString();
    CString text;
    GetDlgItemText(editId, text);
    CString filter;
    // The doubled percent sign in the format becomes a single one here, which makes a prefix
    // match. The typed text goes in as an argument, so percent signs in it are not taken as format
    // codes.
    filter.Format(format, LikeLiteral(text));
    return filter;
}

BOOL CChargeBillDlg::WaitForArrearsService()
{
    m_waiting = TRUE;
    // Cleared at each start, so that a cancel left from an earlier wait does not end this one.
    m_cancelWait = FALSE;
    const BOOL finished = ::WaitForArrearsService(this, m_cancelWait,
                                                  [this] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); });
    m_waiting = FALSE;
    return finished;
}

CString CChargeBillDlg::GetQuerySql()
{
    // Filters, cells and fee items are all read before the wait, during which the window still
    // reacts; later ticks or typing don't alter this query.
    const CString room = Filter(IDC_NUM_CHECK, IDC_NUM, " and roomid like '%s%%' escape '\\' ");
    const CString owner = Filter(IDC_NAME_CHECK, IDC_NAME, " and ownername like '%s%%' escape '\\' ");
    const CString roomName = Filter(IDC_ROOMNAME_CHECK, IDC_ROOMNAME,
                                    " and exists (select 1 from room r where r.name like '%s%%' escape '\\' and "
                                    "r.num = roomid) ");
    const CString cells = GetCheckedCellIDs(&m_estateTree);
    FillTempTable("temptable", cells);
    CString roomClause;
    roomClause.Format("in(select room.num from room where room.pid in (%s))", cells);
    const CString fees = GetAllFeeID();
    // An empty text stands for a wait that was cancelled or ran out; FillListCtrl then runs no
    // query.
    if (!WaitForArrearsService())
        return CString();
    CString sql;
    // An arrear is listed if its name is that of a ticked item. The car-space part builds its
    // pattern from a subquery: when ticked it is '%车位费', matching names that end that way; when
    // unticked the subquery yields null and LIKE matches nothing. The percent sign is passed as an
    // argument to keep it out of the format text.
    sql.Format("select roomid as '房间号', ownername as '名称', type as type, name as '费用名称', unitprice as '单价',"
               "\t\tamount as '数量', unit as '单位', charge as '费用金额', remark as '备注', chargeid as cid, id from"
               "\t\toweinfo o where (exists(select 1 from chargeitem c where c.name = o.name and c.id in (%s) union "
               "all \t\tselect 1 from waterchargeitem w where w.chargename = o.name and w.id in(%s)) or o.name like "
               "'%s'+ \t\t(select '车位费' where '车位费' in (%s))) and roomid %s %s %s %s\t\torder by len(roomid), "
               "roomid, ownername, type, name, remark",
               fees, fees, "%", fees, roomClause, room, owner, roomName);
    return sql;
}

void CChargeBillDlg::FillListCtrl(const CString& query)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    long double sum = 0;
    CAdoRows rows;
    if (!query.IsEmpty())
        CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const int index =
            m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
        // The id and chargeid stay with the row as one text, which ListedRows takes apart. m_texts
        // also holds the fee tree's ids, so it can't be emptied for a new query.
        m_list.SetItemData(index, m_texts.Keep(row[10] + "," + row[9]));
        for (int column = 0; column < 9; ++column)
            m_list.SetItemText(index, column + 1, row[column]);
        sum += CStringHelper::atold(row[7]);
    }
    // The blank row and the total are added even to an empty result. Three fees give the numbers 1
    // to 3, an unnumbered row and a total numbered 5.
    m_list.InsertItem(m_list.GetItemCount(), "");
    const int total = m_list.InsertItem(m_list.GetItemCount(), CStringHelper::IntToString(m_list.GetItemCount() + 1));
    m_list.SetItemText(total, 1, "合计");
    m_list.SetItemText(total, AMOUNT, CStringHelper::FormateFloat(sum, -1));
    m_list.SetRedraw(TRUE);
}

void CChargeBillDlg::OnQueryButton()
{
    // A second click while waiting for the arrears service stops the wait.
    if (m_waiting) {
        // Returning at once leaves the listing to the first click, which is still inside
        // GetQuerySql further up the call stack.
        m_cancelWait = TRUE;
        return;
    }
    // Nothing of the previous listing is collected while the next one waits.
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    GetDlgItem(IDC_CHARGE)->EnableWindow(FALSE);
    m_progress.m_label.SetWindowText("正在查询，请稍等……");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 100);
    FillListCtrl(GetQuerySql());
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // The blank and total rows count as two, so three means at least one fee.
    const BOOL items = m_list.GetItemCount() >= 3;
    GetDlgItem(IDC_EXPORT)->EnableWindow(items);
    GetDlgItem(IDC_CHARGE)->EnableWindow(items);
}

// The listed rows above the blank and total rows.
std::vector<ListedArrear> CChargeBillDlg::ListedRows() const
{
    std::vector<ListedArrear> rows;
    // Stops before the two closing rows, which have no kept text; an empty list gives -2 and the
    // loop is skipped.
    for (int row = 0; row < m_list.GetItemCount() - 2; ++row) {
        CString data = CItemTexts::Of(m_list.GetItemData(row));
        CString head;
        CStringHelper::DismemberCString(head, data, ",");
        rows.push_back({data, m_list.GetItemText(row, ROOM), m_list.GetItemText(row, TYPE),
                        m_list.GetItemText(row, NAME), m_list.GetItemText(row, AMOUNT),
                        m_list.GetItemText(row, REMARK)});
    }
    return rows;
}

void CChargeBillDlg::OnChargeButton()
{
    // Disabled before anything is written, so that a second click can't collect the same listing
    // again. It comes back only when CollectArrears reports a refusal; otherwise a new query is
    // needed.
    GetDlgItem(IDC_CHARGE)->EnableWindow(FALSE);
    m_progress.m_label.SetWindowText("正在收款，请稍等……");
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 100);
    const std::vector<ListedArrear> rows = ListedRows();
    CString time;
    bool refused = false;
    const Notice notice = CollectArrears(
        {rows, CStringHelper::GetCurTime(), CPopedomMng::GetPopedomMng()->GetID()}, refused,
        [this] { m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); }, time);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    if (notice) {
        if (refused)
            GetDlgItem(IDC_CHARGE)->EnableWindow(TRUE);
        ShowNotice(this, notice);
        return;
    }
    if (ShowNotice(this, {"你已成功收费，是否打印单据?", NoticeIcon::Question, "确认"}, MB_YESNO) != IDYES)
        return;
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    FillTempTable("t2", GetCheckedRootNames(&m_feeTree));
    FillTempTable("temptable", GetCheckedCellIDs(&m_estateTree));
    ShowPrintDlg(ReceiptSql(time, ArrearRooms(rows)), FALSE, 1049, "现金", 0);
}

CString CChargeBillDlg::ReceiptSql(const CString& time, const std::vector<CString>& rooms)
{
    // Another desk may have collected another room of the ticked cells in the same second.
    CString list;
    CViewKitHelper::GetReplaceString(list, rooms.data(), static_cast<int>(rooms.size()));
    CString sql;
    sql.Format("select * from (%s) as tst where 房间号 in (%s)",
               GetChargeListSql(time, time, "%", "%", "%", "%", "%", "%", 0, 0, 1), list);
    return sql;
}

void CChargeBillDlg::OnPrintButton()
{
    CExportHelper::ExportListToExcel(&m_list, "预收款记录");
}

void CChargeBillDlg::OnCloseButton()
{
    // Set before the base handler runs, so that a wait in progress ends instead of going on behind
    // a closing window.
    m_cancelWait = TRUE;
    CBusinessDlg::OnCloseButton();
}

void CChargeBillDlg::OnClose()
{
    m_cancelWait = TRUE;
    CBusinessDlg::OnClose();
}

void CChargeBillDlg::OnDestroy()
{
    m_cancelWait = TRUE;
    // Tree and list items refer to these texts, so none may be read through CItemTexts::Of
    // afterwards.
    m_texts.Free();
    CBusinessDlg::OnDestroy();
}
