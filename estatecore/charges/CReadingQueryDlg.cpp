/*
 * Builds one SQL statement from the ticked cells and charge items, the period and the text
 * filters, and lists the readings it returns. A query runs from OnQueryButton through GetSql,
 * which also resets the columns to suit the chosen kind of reading, to FillListCtrl. That fills
 * the list and m_ids side by side, so a row index serves for both. A click on a row decides
 * whether deletion is offered, and OnDelButton removes the reading and then its entry in both
 * places. The texts behind the tree items live in m_treeData, which must outlast their use by the
 * trees.
 */
#include "estatecore/charges/CReadingQueryDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/Controls.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

enum : int {
    IDC_AREA = 19075,
    IDC_ITEMS = 19073,
    IDC_TICK = 3041,
    IDC_UNTICK = 3147,
    IDC_START = 4019,
    IDC_START_TIME = 19127,
    IDC_END = 4020,
    IDC_END_TIME = 19088,
    IDC_NAME_CHECK = 19076,
    IDC_NAME = 3006,
    IDC_NUM_CHECK = 19074,
    IDC_NUM = 4001,
    IDC_OP_CHECK = 19077,
    IDC_OP = 4002,
    IDC_APPORTIONED = 19147,
    IDC_QUERY = 3148,
    IDC_LIST = 4154,
    IDC_EXPORT = 3179,
    IDC_DELETE = 3139
};

// The text filters: each check box and the edit it switches.
constexpr FilterEdit kFilters[] = {{IDC_NAME_CHECK, IDC_NAME}, {IDC_NUM_CHECK, IDC_NUM}, {IDC_OP_CHECK, IDC_OP}};

// Each title list is the running number followed by the selected fields in order, without the
// trailing id. A field added to a query in GetSql therefore needs a title at the same place here.
const char kRoomTitles[] = "序号,房间号,名称,费用名称,录入时间,录入读数,录入员";
const char kApportionedTitles[] = "序号,单元号,费用名称,录入时间,录入读数,录入员";

}  // namespace

// The three filter boxes are mapped as ranges of one id each, because a range handler receives the
// control id and OnFilterCheck needs it to find the edit that belongs to the box.
BEGIN_MESSAGE_MAP(CReadingQueryDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_TICK, OnSelectButton)
    ON_BN_CLICKED(IDC_UNTICK, OnCancelButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NAME_CHECK, IDC_NAME_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_NUM_CHECK, IDC_NUM_CHECK, OnFilterCheck)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_OP_CHECK, IDC_OP_CHECK, OnFilterCheck)
    ON_BN_CLICKED(IDC_APPORTIONED, OnAppCheck)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(IDC_DELETE, OnDelButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_NOTIFY(NM_CLICK, IDC_AREA, OnClickEstateTree)
    ON_NOTIFY(NM_CLICK, IDC_ITEMS, OnClickItemTree)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickResultList)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CReadingQueryDlg::~CReadingQueryDlg()
{
    FreeData();
}

// The tree items carry references into m_treeData as item data, so after this call they must not
// be read until the trees are filled again.
void CReadingQueryDlg::FreeData()
{
    m_treeData.Free();
}

void CReadingQueryDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_AREA, m_areaTree);
    DDX_Control(dx, IDC_ITEMS, m_itemTree);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CReadingQueryDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    FreeData();
    FillEstateTree(&m_areaTree, m_treeData, 1, FALSE, 3);
    CAdoRows rows;
    CAdoUtil::ReadRows("select chargename, id from waterchargeitem", rows);
    for (const auto& row : rows) {
        // The charge name is what the user sees, while the id is kept as item data; GetSql turns
        // it back into text with CItemTexts::Of.
        HTREEITEM item = m_itemTree.InsertItem(row[0]);
        m_itemTree.SetItemData(item, m_treeData.Keep(row[1]));
    }
    CheckRootItems(&m_itemTree, TRUE);
    CViewKitHelper::SetStyle(&m_list, 16763799, 16763799, 0);
    SetColumns(kRoomTitles);
    for (int id : {IDC_NAME, IDC_NUM, IDC_OP, IDC_EXPORT, IDC_DELETE})
        GetDlgItem(id)->EnableWindow(FALSE);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    SetDlgItemText(IDC_DELETE, "删  除");
    // The start date is moved back to yesterday, so that a query with untouched dates also covers
    // the previous day's readings.
    const CString yesterday = CStringHelper::GetDate(CStringHelper::GetCurDate(), 0, 0, -1);
    static_cast<CDateTimeCtrl*>(GetDlgItem(IDC_START))->SetTime(CStringHelper::StringToTime(yesterday));
    return TRUE;
}

void CReadingQueryDlg::SetColumns(const char* titles)
{
    // Deleting column 0 shifts the others left, so repeating it until it fails removes them all,
    // whichever title set was in place.
    while (m_list.DeleteColumn(0)) {
    }
    CViewKitHelper::FillListHeader(&m_list, titles, 80);
    m_list.SetColumnWidth(0, 60);
}

void CReadingQueryDlg::OnSelectButton()
{
    CheckRootItems(&m_itemTree, TRUE);
}

void CReadingQueryDlg::OnCancelButton()
{
    CheckRootItems(&m_itemTree, FALSE);
}

void CReadingQueryDlg::OnFilterCheck(UINT id)
{
    FollowFilterCheck(this, kFilters, id);
}

// The apportioned query has no owner name or room number to compare, so both filters are cleared
// and locked while that kind is chosen. Going back only unlocks the check boxes; they stay
// unticked until the user ticks them.
void CReadingQueryDlg::OnAppCheck()
{
    const BOOL apportioned = Apportioned();
    for (auto [check, edit] : {std::pair{IDC_NAME_CHECK, IDC_NAME}, std::pair{IDC_NUM_CHECK, IDC_NUM}}) {
        GetDlgItem(check)->EnableWindow(!apportioned);
        if (apportioned) {
            CheckDlgButton(check, BST_UNCHECKED);
            EnableEditCheck(static_cast<CEdit*>(GetDlgItem(edit)), FALSE);
        }
    }
}

BOOL CReadingQueryDlg::Apportioned() const
{
    return IsDlgButtonChecked(IDC_APPORTIONED) == BST_CHECKED;
}

void CReadingQueryDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_areaTree);
}

void CReadingQueryDlg::OnClickItemTree(NMHDR*, LRESULT* result)
{
    *result = 0;
    CheckItemUnderCursor(&m_itemTree);
}

// An unticked filter yields a bare % that leaves the LIKE pattern open, so the SQL keeps the same
// shape whether or not the filter is used. Typed text goes through LikeLiteral, which belongs with
// the escape '\' clause in both queries.
CString CReadingQueryDlg::FilterText(int checkId, int editId) const
{
    if (IsDlgButtonChecked(checkId) != BST_CHECKED)
        return "%";
    CString text;
    GetDlgItemText(editId, text);
    return LikeLiteral(text);
}

CString CReadingQueryDlg::Moment(int dateId, int timeId) const
{
    CTime date;
    CTime time;
    static_cast<CDateTimeCtrl*>(GetDlgItem(dateId))->GetTime(date);
    static_cast<CDateTimeCtrl*>(GetDlgItem(timeId))->GetTime(time);
    // The day comes from one control and the time of day from another. Mid(11) drops the first 11
    // characters of the second text, the length of a yyyy-mm-dd date and a space, leaving only the
    // time.
    return CStringHelper::TimeToString(date, 0) + " " + CStringHelper::TimeToString(time, 1).Mid(11);
}

// Not const, because it replaces the list's columns to match the statement it returns. Call it
// before the list is filled, as OnQueryButton does.
CString CReadingQueryDlg::GetSql()
{
    const CString cells = GetCheckedCellIDs(&m_areaTree);
    // Starting with an empty literal lets each id be appended with a leading comma and keeps
    // in(...) valid when nothing is ticked. Ticked ids 3 and 7 give '','3','7'.
    CString items = "''";
    for (HTREEITEM item = m_itemTree.GetRootItem(); item; item = m_itemTree.GetNextSiblingItem(item)) {
        if (m_itemTree.GetCheck(item))
            items += ",'" + DoubleQuotes(CItemTexts::Of(m_itemTree.GetItemData(item))) + "'";
    }
    const CString start = Moment(IDC_START, IDC_START_TIME);
    const CString end = Moment(IDC_END, IDC_END_TIME);
    const CString op = FilterText(IDC_OP_CHECK, IDC_OP);
    CString sql;
    if (Apportioned()) {
        SetColumns(kApportionedTitles);
        // The arguments must follow the order of the placeholders, which differs from the room
        // query: here the period comes first. In the format %% stands for one %, so '%%%s%%'
        // becomes a match anywhere in the name. Sorting by length before text puts 901 ahead of
        // 1001, which text order alone would reverse.
        sql.Format(
            "select cellid, name, readdate, cdata, (select op.username from operatorpopedom op\t\t\twhere op.id = "
            "opid), id from apportioncharge\t\t\twhere readdate between '%s' and '%s' and cellid in (select num "
            "from cell where id in(%s)) and \t\t\tname in (select chargename from waterchargeitem where id in(%s)) "
            "and \t\t\t(select op.username from operatorpopedom op where op.id = opid) like '%%%s%%' escape '\\'"
            "\t\t\torder by len(cellid), cellid, name, readdate",
            start, end, cells, items, op);
        return sql;
    }
    SetColumns(kRoomTitles);
    // The owner of a reading is either a person in ownerinfo or a company in companyinfo, so two
    // selects are joined by union all and filtered together outside. Both require the owner to
    // belong to the reading's room and the reading to be marked 未退. The room number pattern has no
    // closing %, so typing 101 finds numbers ending in 101 but not 1012.
    sql.Format(
        "select 房间号, oname, wname, readtime, reading, opname, wid from ("
        "select w.roomid as 房间号, o.name as oname, w.name as wname, w.readtime, w.reading, op.username as opname, "
        "w.id as wid from watandele w, operatorpopedom op, ownerinfo o where op.id = w.reopid and o.id = w.ownerid "
        "and o.roomid = w.roomid and w.isrefundment = '未退' union all "
        "select w.roomid, c.name, w.name, w.readtime, w.reading, op.username, w.id from watandele w, "
        "operatorpopedom op, companyinfo c where op.id = w.reopid and c.id = w.ownerid and c.roomid = w.roomid "
        "and w.isrefundment = '未退') t "
        "where 房间号 in(select num from room where pid in (%s)) and wname in  (select chargename from "
        "waterchargeitem where id in(%s)) and oname like '%%%s%%' escape '\\'  and opname like '%%%s%%' escape '\\' "
        "and 房间号 like '%%%s' escape '\\' and readtime between '%s' and '%s'  order by len(房间号), 房间号, wname, "
        "readtime",
        cells, items, FilterText(IDC_NAME_CHECK, IDC_NAME), op, FilterText(IDC_NUM_CHECK, IDC_NUM), start, end);
    return sql;
}

void CReadingQueryDlg::OnQueryButton()
{
    if (!IsEditLegit(this))
        return;
    FillListCtrl(GetSql());
    // Refilling the list drops the earlier selection, so deletion stays off until a row is clicked
    // and checked again.
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

// If the read fails, the list and m_ids both stay empty and redrawing is still switched back on.
void CReadingQueryDlg::FillListCtrl(const CString& sql)
{
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    m_ids.clear();
    CAdoRows rows;
    if (CAdoUtil::ReadRows(sql, rows)) {
        for (const auto& row : rows) {
            CString number;
            number.Format("%d", static_cast<int>(m_ids.size()) + 1);
            const int index = m_list.InsertItem(m_list.GetItemCount(), number);
            // The last field is the reading's id and goes to m_ids instead of a column. With the
            // room query's seven fields, fields 0 to 5 land in columns 1 to 6, after the running
            // number.
            for (size_t field = 0; field + 1 < row.size(); ++field)
                m_list.SetItemText(index, static_cast<int>(field) + 1, row[field]);
            m_ids.push_back(row.back());
        }
    }
    m_list.SetRedraw(TRUE);
}

// The list shows the cells the operator may view; the reading of a row may
// be deleted only with the edit right on its room or its shared meter's place.
ReadingDeletion CReadingQueryDlg::Listed(int row) const
{
    return {m_ids[static_cast<size_t>(row)], Apportioned() != FALSE};
}

void CReadingQueryDlg::OnClickResultList(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetSelectionMark();
    // The range test must come first, since Listed indexes m_ids unchecked and the selection mark
    // is -1 when there is none.
    GetDlgItem(IDC_DELETE)
        ->EnableWindow(row >= 0 && row < static_cast<int>(m_ids.size()) && ReadingDeletable(Listed(row)));
}

void CReadingQueryDlg::OnDelButton()
{
    if (ShowNotice(this, {"确认要删除所选记录吗？", NoticeIcon::Question, "确认"}, MB_OKCANCEL) != IDOK)
        return;
    const int row = m_list.GetSelectionMark();
    if (row < 0 || row >= static_cast<int>(m_ids.size()))
        return;
    // DeleteReading can stop in two ways: with a notice to show, or by setting refused, which only
    // turns the button off. Both return before the list is touched.
    bool refused = false;
    if (Notice failed = DeleteReading(Listed(row), refused)) {
        ShowNotice(this, failed);
        return;
    }
    if (refused) {
        GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
        return;
    }
    // The row and its id go together; otherwise each later row would be paired with the id of the
    // one before it.
    m_list.DeleteItem(row);
    m_ids.erase(m_ids.begin() + row);
    ShowNotice(this, {"您的记录已经成功删除!", NoticeIcon::Information, "成功"});
    GetDlgItem(IDC_DELETE)->EnableWindow(FALSE);
}

void CReadingQueryDlg::OnExportButton()
{
    CExportHelper::ExportListToExcel(&m_list, "表读数详单");
}
