/*
 * Lists a year's charges, refunds and balances per room and owner for one fee, with month columns
 * where the fee has them. A query first caches the holders of the checked rooms, then ShowResult
 * stores year, fee, kind and print state in members, picks the SQL and the list layout, and
 * FillGrouped or FillListCtrlE fills the list. Those members and the owner id kept as each row's
 * item data later tell OpenDetails which records a double-clicked cell stands for. The column
 * numbers in ShapeOf, CountCharge and OpenDetails describe the same lists and must change
 * together.
 */
#include "estatecore/queries/CStatisticsDlg.h"

#include "basekit/CExportHelper.h"
#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/QueryFilters.h"
#include "estatecore/queries/CRefundInfoDlg.h"
#include "estatecore/queries/CUseChargeInfoDlg.h"
#include "platform/rowgate/RowGate.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace {

enum : int {
    IDC_ESTATE_TREE = 19075,
    IDC_TYPE = 3114,
    IDC_FEE = 3200,
    IDC_PRINTED = 3115,
    IDC_YEAR = 3141,
    IDC_TITLE = 3178,
    IDC_TOTAL = 19017,
    IDC_LIST = 3172,
    IDC_QUERY = 3148,
    IDC_EXPORT = 3179
};

// The trailing comma lets kTotals be appended directly.
const char* const kMonths = "一月金额,二月金额,三月金额,四月金额,五月金额,六月金额,七月金额,八月金额,九月金额,十月金额,"
                            "十一月金额,十二月金额,";
const char* const kTotals = "收费合计,退款合计,结存额";
const char* const kFitmentHeader =
    "序号,房间号,名　称,建筑面积,套内面积,业主交保证金,退业主保证金,施工交保证金,退施工保证金,资料工本费,办证工本费,"
    "办证押金,退办证押金,垃圾清运费,交清运保证金,退清运保证金,应收合计,实收合计,结存额";
// Covers the first 15 of the 19 columns; the last four keep the width of 80 given with the header.
const int kFitmentWidths[] = {38, 80, 60, 60, 60, 98, 98, 98, 98, 86, 86, 60, 86, 98, 98};
const char* const kTotalsRow = "合 计";
const char* const kRateRow = "收缴率";
const char* const kNotOwed = "非欠";

// What each grouped layout reads from a result row and where it writes.
struct LayoutShape {
    CString header;
    std::vector<int> keys;  // result columns that start a new list row when they change
    int dataColumn;         // the owner id, kept as the row's item data
    int totalColumn;        // the collected total; refunded and balance follow
    int monthOffset;        // month m goes to column m + offset; -1 without months
    int monthColumn;
    int owedFromColumn;  // -1 without not-owed marks
    int collectedColumn;
    int refundedColumn;  // -1 when refunds are asked per row
};

// The numbers follow from the header text. In case 1 six columns come before the months, so
// January is column 6 (offset 5), December 17 and the collected total 18. Adding a header column
// means shifting totalColumn and monthOffset here, the first month passed to CountCharge and the
// ranges in OpenDetails.
LayoutShape ShapeOf(int layout)
{
    const CString months = kMonths;
    switch (layout) {
    case 0: return {"序号,房间号,名　称," + months + kTotals, {0, 2}, 2, 15, 2, 1, -1, 3, 4};
    case 1: return {"序号,房间号,名　称,联系方式,建筑面积,套内面积," + months + kTotals, {0, 1}, 6, 18, 5, 3, 4, 2, 7};
    case 2:
        return {"序号,房间号,名　称,车位编号,联系方式,建筑面积,套内面积," + months + kTotals,
                {0, 1, 4},
                6,
                19,
                6,
                3,
                5,
                2,
                7};
    default:
        return {
            "序号,房间号,名　称,联系方式,建筑面积,套内面积,备注," + CString(kTotals), {0, 3}, 3, 7, -1, -1, -1, 1, -1};
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CStatisticsDlg, CBusinessDlg)
    ON_BN_CLICKED(IDC_QUERY, OnQueryButton)
    ON_BN_CLICKED(IDC_EXPORT, OnExportButton)
    ON_BN_CLICKED(3003, OnCloseButton)
    ON_CBN_SELCHANGE(IDC_TYPE, OnSelchangeTypeCombox)
    ON_NOTIFY(NM_CLICK, IDC_LIST, OnClickStatisticsList)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblclkStatisticsList)
    ON_NOTIFY(NM_CLICK, IDC_ESTATE_TREE, OnClickEstateTree)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_ESTATE_TREE, OnItemexpandingEstateTree)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CStatisticsDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ESTATE_TREE, m_estateTree);
    DDX_Control(dx, IDC_TYPE, m_type);
    DDX_Control(dx, IDC_FEE, m_fee);
    DDX_Control(dx, IDC_PRINTED, m_printed);
    DDX_Control(dx, IDC_LIST, m_list);
}

BOOL CStatisticsDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    m_progress.Create(19043, nullptr);
    m_year = CStringHelper::GetCurDate().Left(4);
    // Taking the checkbox style off and setting it again makes the control apply it after
    // creation, and this has to happen before FillEstateTree adds the items.
    m_estateTree.ModifyStyle(TVS_CHECKBOXES, 0);
    m_estateTree.ModifyStyle(0, TVS_CHECKBOXES);
    FillEstateTree(&m_estateTree, m_estateData, 1, FALSE, 3);
    static_cast<CEdit*>(GetDlgItem(IDC_YEAR))->SetLimitText(4);
    CViewKitHelper::SetStyle(&m_list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    GetDlgItem(IDC_EXPORT)->EnableWindow(FALSE);
    SetDlgItemText(IDC_YEAR, m_year);
    SetDlgItemText(IDC_EXPORT, "导出Excel");
    m_type.AddString("按买卡充值记录查询");
    m_type.AddString("按收费记录查询");
    m_type.SetCurSel(1);
    // SetCurSel sends no selection message, so the handler is called by hand; the fee combo must
    // be filled before SelectString can find an entry in it.
    OnSelchangeTypeCombox();
    m_fee.SelectString(-1, "车位费");
    SetDlgItemText(IDC_TITLE, m_year + "年度车位费明细表");
    for (const char* state : {"全部", "是", "否"})
        m_printed.AddString(state);
    m_printed.SelectString(-1, "全部");
    CViewKitHelper::FillListHeader(&m_list, ShapeOf(PROPERTY).header, 80);
    CViewKitHelper::SetAllCheck(&m_estateTree, m_estateTree.GetRootItem(), TRUE);
    return TRUE;
}

void CStatisticsDlg::AddFee(const CString& name, const CString& kind)
{
    // AddString returns the position the entry really got, which also holds if the combo sorts its
    // entries.
    const int index = m_fee.AddString(name);
    m_fee.SetItemData(index, m_texts.Keep(kind));
}

void CStatisticsDlg::FillComBox(const CString& query)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows)
        AddFee(row[0], row[1]);
    if (!rows.empty())
        m_fee.SetCurSel(0);
}

void CStatisticsDlg::OnSelchangeTypeCombox()
{
    // An apportioned meter fee gets the kind "其它费用" instead of its meter type, which later sends
    // it to the PERIOD layout without month columns.
    const CString meters =
        "select chargename, case when isapportion = '1' then '其它费用' else type end from waterchargeitem";
    m_fee.ResetContent();
    if (m_type.GetCurSel() == 1) {
        FillComBox("select name, chargetype from chargeitem union all " + meters);
        AddFee("车位费", "车位费");
        AddFee("装修费用", "装修费用");
    } else {
        FillComBox(meters);
    }
    AddFee("水电混合费用", "水电表");
    // FillComBox selects an entry only when its query returned rows; otherwise the first of the
    // entries added by hand is chosen here.
    if (m_fee.GetCurSel() < 0)
        m_fee.SetCurSel(0);
}

void CStatisticsDlg::OnQueryButton()
{
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    CString rooms;
    // A condition without its left side, so that it can follow r.num in ReadRoomInfos as well as
    // b.roomid in ShowResult.
    rooms.Format("in (select rr.num from room rr where rr.pid in (%s))", GetCheckedCellIDs(&m_estateTree));
    // Must come before ShowResult, because GetInfo looks in the cache for each new list row and
    // would otherwise use entries of the previous query.
    ReadRoomInfos(rooms);
    const BOOL shown = ShowResult(rooms);
    GetDlgItem(IDC_EXPORT)->EnableWindow(m_list.GetItemCount() > 0);
    m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    if (!shown)
        ShowNotice(this, {"请输入正确的年份！", NoticeIcon::Information, "提示"});
}

// FALSE when the typed year is no number.
BOOL CStatisticsDlg::ShowResult(const CString& rooms)
{
    CString typed;
    GetDlgItemText(IDC_YEAR, typed);
    // Tested before any member or the list is changed, so after a wrong year the old result stays
    // on screen together with the year, fee and kind that belong to it.
    const std::string digits = typed.toStdString();
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return FALSE;
    m_year.Format("%d", LeadingNumber(typed));
    CString next;
    next.Format("%d", LeadingNumber(typed) + 1);
    const int selected = m_fee.GetCurSel();
    m_kind = selected < 0 ? CString() : CItemTexts::Of(m_fee.GetItemData(selected));
    m_fee.GetWindowText(m_feeName);
    SetDlgItemText(IDC_TITLE, m_year + "年度" + m_feeName + "明细表");
    m_printed.GetWindowText(m_printedPattern);
    if (m_printedPattern == "全部")
        m_printedPattern = "%";
    const CString printed = DoubleQuotes(m_printedPattern);
    CString sql;
    if (m_type.GetCurSel() == 0) {
        CString fee;
        // "水电表" stands for water and electricity together, so no single name or type may narrow
        // the query.
        if (m_kind != "水电表")
            fee.Format(" and b.name = '%s' and b.type = '%s'", DoubleQuotes(m_feeName), DoubleQuotes(m_kind));
        // The times are compared as text: for 2024 the bounds are '2024' and '2025', and
        // '2024-12-31' lies between them while '2025-01-01' sorts after '2025'. The constant '0'
        // fills the refunded column that the METER layout reads. The order keeps all rows of a
        // room and owner together, which FillGrouped relies on.
        sql.Format("select b.roomid, substring(b.chargetime, 6,2) as chargemonth, b.ownerid, sum(convert(float, "
                   "b.charge)), '0' from buycharge b where b.chargetime between '%s' and '%s' and b.isblank <> '1' and "
                   "b.roomid %s and b.isp like '%s'%s group by b.roomid, b.ownerid, substring(b.chargetime, 6,2) "
                   "order by (select r.pid from room r where r.num = b.roomid), len(b.roomid), b.roomid, b.ownerid, "
                   "chargemonth",
                   m_year, next, rooms, printed, fee);
        FillGrouped(sql, METER);
        return TRUE;
    }
    // The procedure call passes no rooms; the checked cells are written to TEMPTABLE before it
    // runs.
    FillTempTable("TEMPTABLE", GetCheckedCellIDs(&m_estateTree));
    sql.Format("EXEC CHARGESTATISTICS '%s', '%s', '%s', '%s', '%s'", m_year, next, DoubleQuotes(m_feeName),
               DoubleQuotes(m_kind), printed);
    m_list.SetRedraw(FALSE);
    // The kind decides the layout, and with it which result columns are read. A kind that matches
    // no branch leaves the list as it was. No branch may return early, or redrawing would stay
    // switched off.
    if (m_kind == "水表" || m_kind == "电表" || m_kind == "水电表")
        FillGrouped(sql, METER);
    else if (m_kind == "物业费")
        FillGrouped(sql, PROPERTY);
    else if (m_kind == "车位费")
        FillGrouped(sql, CAR);
    else if (m_kind == "周期性费用" || m_kind == "采暖费" || m_kind == "其它费用")
        FillGrouped(sql, PERIOD);
    else if (m_kind == "装修费用")
        FillListCtrlE(sql);
    m_list.SetRedraw(TRUE);
    return TRUE;
}

void CStatisticsDlg::FillGrouped(const CString& query, Layout layout)
{
    // Turns sorted result rows into one list row per group: while the key columns stay the same,
    // amounts go into month cells and add up, and a change of key closes the open row and starts
    // the next. Rows of one group must therefore arrive together, or the group is listed twice.
    const LayoutShape shape = ShapeOf(layout);
    CViewKitHelper::FillListHeader(&m_list, shape.header, 80);
    m_list.DeleteAllItems();
    long double collected = 0, refunded = 0, grandCollected = 0, grandRefunded = 0;
    std::vector<CString> keys(shape.keys.size());
    int current = -1;
    int notOwed = 1;
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        // No row is open yet, so the first result row counts as new even if its keys equal the
        // empty start values.
        bool newKeys = current < 0;
        for (size_t i = 0; i < keys.size(); ++i)
            newKeys = newKeys || row[shape.keys[i]] != keys[i];
        const int month = shape.monthColumn < 0 ? 0 : LeadingNumber(row[shape.monthColumn]);
        // Outside METER a month of 0 is put into December: with offset 5, month 3 goes to column 8
        // and month 0 to column 17. In METER month 0 gives the offset itself, which the range test
        // before the write turns away.
        const int monthCell = (month == 0 && layout != METER ? 12 : month) + shape.monthOffset;
        const long double rowCollected = CStringHelper::atold(row[shape.collectedColumn]);
        const long double rowRefunded = shape.refundedColumn < 0 ? 0 : CStringHelper::atold(row[shape.refundedColumn]);
        const long double amount = rowCollected - rowRefunded;
        bool writeAmount = layout != PERIOD;
        if (newKeys) {
            const CString info = GetInfo(row[0], row[shape.dataColumn]);
            // Skipped before the keys are stored, so later rows of the same group are seen as new
            // and tested again. Their amounts reach neither the row sums nor the grand totals.
            if (((layout == METER || layout == PERIOD) && info.IsEmpty()) || (layout == PERIOD && row[2] == "0"))
                continue;
            if (current >= 0) {
                // The open row has to get its sums before they are set back to zero for the next
                // group.
                CloseRow(current, layout, collected, refunded, grandCollected, grandRefunded);
                collected = refunded = 0;
                notOwed = 1;
            }
            for (size_t i = 0; i < keys.size(); ++i)
                keys[i] = row[shape.keys[i]];
            CString number;
            number.Format("%d", m_list.GetItemCount() + 1);
            current = m_list.InsertItem(m_list.GetItemCount(), number);
            m_list.SetItemText(current, 1, row[0]);
            m_list.SetItemData(current, m_texts.Keep(row[shape.dataColumn]));
            WriteInfo(current, layout, info);
            if (layout == PROPERTY)
                m_list.SetItemText(current, 2, row[1]);
            if (layout == CAR) {
                m_list.SetItemText(current, 3, row[4]);
                // Car fees are named after the car barn, so m_feeName follows the car number of
                // the newest row. After the loop it holds the name for the last one, which the
                // countstyle lookup below uses.
                if (m_feeName.Find("车位费") >= 0)
                    m_feeName = CarFeeName(row[4]);
            }
            if (layout == PROPERTY || layout == CAR) {
                // The marks are set before the amount is written, so a payment for a month that
                // was not owed replaces its mark. An empty collected value on the group's first
                // row writes nothing, which keeps a mark from turning into a zero.
                MarkNotOwed(current, row[shape.owedFromColumn], shape.monthOffset, notOwed);
                writeAmount = !row[shape.collectedColumn].IsEmpty();
            }
        }
        if (writeAmount && monthCell > shape.monthOffset && monthCell <= shape.monthOffset + 12)
            m_list.SetItemText(current, monthCell, AmountText(amount));
        collected += rowCollected;
        refunded += rowRefunded;
    }
    if (current >= 0)
        CloseRow(current, layout, collected, refunded, grandCollected, grandRefunded);
    // CountCharge takes the last list row for the totals row, so that row must exist first. PERIOD
    // has no month columns and gets no rate row.
    AddTotalsRow(shape.totalColumn, grandCollected, grandRefunded);
    if (layout == METER)
        CountCharge(3, -1);
    else if (layout == PROPERTY)
        CountCharge(6, -1);
    else if (layout == CAR)
        CountCharge(7, CAdoUtil::ExecuteString(
                           FormatQuoted("select countstyle from chargeitem where name = '%s'", m_feeName)) == "建筑面积"
                           ? 5
                           : 6);
}

void CStatisticsDlg::WriteInfo(int row, Layout layout, const CString& info)
{
    CString rest = info, buildArea, useArea, name, phone;
    // The parts are taken in the order in which GetInfo and ReadRoomInfos join them: building
    // area, usable area, name, telephone.
    for (CString* part : {&buildArea, &useArea, &name, &phone})
        CStringHelper::DismemberCString(*part, rest, ",");
    if (layout == METER) {
        m_list.SetItemText(row, 2, name);
        return;
    }
    // The property layout shows the procedure's name column instead.
    if (layout != PROPERTY)
        m_list.SetItemText(row, 2, name);
    // The CAR layout has the car number in column 3, which moves the telephone and both areas one
    // column to the right.
    const int phoneColumn = layout == CAR ? 4 : 3;
    m_list.SetItemText(row, phoneColumn, phone);
    m_list.SetItemText(row, phoneColumn + 1, buildArea);
    m_list.SetItemText(row, phoneColumn + 2, useArea);
}

// Months of the statistics year before the room owes the fee are marked "非欠".
void CStatisticsDlg::MarkNotOwed(int row, const CString& owedFrom, int offset, int& counter)
{
    CString rest = owedFrom, year, month;
    CStringHelper::DismemberCString(year, rest, "-");
    CStringHelper::DismemberCString(month, rest, "-");
    if (year != m_year)
        return;
    // For an owed-from date of 2024-05-01 in the 2024 statistics, months 1 to 4 are marked, which
    // with offset 5 are columns 6 to 9. A date in another year marks nothing. The counter starts
    // at 1 for each group, so no month of an earlier room carries over.
    const int owedMonth = LeadingNumber(month);
    for (int m = counter; m < owedMonth && m <= 12; ++m)
        m_list.SetItemText(row, m + offset, kNotOwed);
    counter = owedMonth;
}

void CStatisticsDlg::CloseRow(int row, Layout layout, long double collected, long double refunded,
                              long double& grandCollected, long double& grandRefunded)
{
    const int column = ShapeOf(layout).totalColumn;
    // The PERIOD result has no refunded column, so the refund is asked for here with the room and
    // holder name already written to the row. This needs WriteInfo to have filled column 2.
    if (layout == PERIOD)
        refunded = CStringHelper::atold(GetRefundCharge(m_list.GetItemText(row, 1), m_list.GetItemText(row, 2), ""));
    m_list.SetItemText(row, column, AmountText(collected));
    m_list.SetItemText(row, column + 1, AmountText(refunded));
    m_list.SetItemText(row, column + 2, AmountText(collected - refunded));
    // The grand totals grow only here, so each group counts once, when it is closed.
    grandCollected += collected;
    grandRefunded += refunded;
}

void CStatisticsDlg::AddTotalsRow(int collectedColumn, long double collected, long double refunded)
{
    // The label in column 0 is also how OpenDetails recognises this row and refuses to open
    // details for it.
    const int row = m_list.InsertItem(m_list.GetItemCount(), kTotalsRow);
    m_list.SetItemText(row, collectedColumn, AmountText(collected));
    m_list.SetItemText(row, collectedColumn + 1, AmountText(refunded));
    m_list.SetItemText(row, collectedColumn + 2, AmountText(collected - refunded));
    SetDlgItemText(IDC_TOTAL, AmountText(collected));
}

void CStatisticsDlg::FillListCtrlE(const CString& query)
{
    CViewKitHelper::FillListHeader(&m_list, kFitmentHeader, 80);
    for (int column = 0; column < int(std::size(kFitmentWidths)); ++column)
        m_list.SetColumnWidth(column, kFitmentWidths[column]);
    m_list.DeleteAllItems();
    long double sums[3] = {};
    int fields = 0;
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    for (const auto& row : rows) {
        m_progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        fields = int(row.size());
        CString number;
        number.Format("%d", m_list.GetItemCount() + 1);
        const int index = m_list.InsertItem(m_list.GetItemCount(), number);
        m_list.SetItemData(index, m_texts.Keep(fields > 17 ? row[17] : CString()));
        // The number takes column 0, so field k goes to column k + 1. The first three fields are
        // shown as read, the others as amounts, and the last field is not shown.
        for (int k = 0; k + 1 < fields; ++k)
            m_list.SetItemText(index, k + 1, k < 3 ? row[k] : AmountText(CStringHelper::atold(row[k])));
        // The sums are read back from the cells just written, so they add up the amounts as
        // displayed.
        for (int i = 0; i < 3; ++i)
            sums[i] += CStringHelper::atold(m_list.GetItemText(index, fields - 3 + i));
    }
    const int totals = m_list.InsertItem(m_list.GetItemCount(), kTotalsRow);
    // Without result rows the 19 header columns set the width, and the zero sums go to columns 16
    // to 18.
    const int first = (fields ? fields : 19) - 3;
    for (int i = 0; i < 3; ++i)
        m_list.SetItemText(totals, first + i, AmountText(sums[i]));
    SetDlgItemText(IDC_TOTAL, AmountText(sums[0]));
}

// GetInfo's answers for the rooms the condition selects, read in one statement for the owner id each room
// holds. A room number that more than one room carries, or a holder that is not found, is left to GetInfo's
// own statements.
void CStatisticsDlg::ReadRoomInfos(const CString& rooms)
{
    // Emptied for each query, so a changed room or holder is read afresh.
    m_knownRooms.clear();
    CAdoRows rows;
    CAdoUtil::ReadRows("select r.num, r.buildarea, r.usearea, r.ownerid, r.usetype, (select count(*) from room d where "
                       "d.num = r.num), case when c.id is null then 0 else 1 end, c.name, c.phone, case when o.id is "
                       "null then 0 else 1 end, o.name, o.telephone, case when u.id is null then 0 else 1 end, u.name, "
                       "u.telephone from room r left join companyinfo c on c.id = r.ownerid left join ownerinfo o on "
                       "o.id = r.ownerid left join userinfo u on u.id = r.residentid where r.num " +
                           rooms,
                       rows);
    for (const auto& row : rows) {
        // The found flag, name and telephone of the holder GetInfo would read.
        const int holder = row[4] == "商用" ? 6 : !row[3].IsEmpty() ? 9 : 12;
        // The holder value is the position of a found flag, followed by name and telephone: for an
        // owner 9, 10 and 11. Only a room number carried by one room and with a holder found is
        // cached, in the same text form that GetInfo builds.
        if (row[5] == "1" && row[holder] == "1")
            m_knownRooms[row[0]] = {row[3], row[1] + "," + row[2] + "," + row[holder + 1] + "," + row[holder + 2]};
    }
}

// "建筑面积,套内面积,名称,电话" of the room and its holder; "" when neither is found.
CString CStatisticsDlg::GetInfo(const CString& room, const CString& ownerId)
{
    const auto known = m_knownRooms.find(room);
    // A result row may name an owner other than the one the room holds now; the cached name would
    // then be wrong, so the statements below look up the given id.
    if (known != m_knownRooms.end() && known->second.ownerId == ownerId)
        return known->second.info;
    CAdoRows rows;
    CAdoUtil::ReadRows(
        FormatQuoted("select buildarea, usearea,ownerid,residentid, usetype from room where num='%s'", room), rows);
    CString info, residentId, useType;
    if (!rows.empty()) {
        info = rows[0][0] + "," + rows[0][1] + ",";
        residentId = rows[0][3];
        useType = rows[0][4];
    }
    CString sql;
    // A room for business use has a company as holder; otherwise the owner id counts, and without
    // one the resident entered for the room.
    if (useType == "商用")
        sql = FormatQuoted("select name, phone from companyinfo where id = '%s'", ownerId);
    else if (!ownerId.IsEmpty())
        sql = FormatQuoted("select name, telephone from ownerinfo where id = '%s'", ownerId);
    else
        sql = FormatQuoted("select name, telephone from userinfo where id='%s'", residentId);
    CAdoRows holder;
    CAdoUtil::ReadRows(sql, holder);
    // A room without a holder still returns its areas, such as "80,65,", so only a missing room
    // together with a missing holder gives the empty text FillGrouped tests for.
    if (!holder.empty())
        info += holder[0][0] + "," + holder[0][1];
    return info;
}

CString CStatisticsDlg::GetRefundCharge(const CString& room, const CString& ownerName, const CString& carNumber)
{
    const CString name = DoubleQuotes(ownerName);
    CString sql;
    // The list row offers only a name, so the owner id is found through it, first among owners and
    // then among companies. The empty car number passed by CloseRow matches null as well as empty
    // carnum values.
    sql.Format("select sum(convert(float, rec.charge)) from refundment re, refundmentc rec where rec.pid = re.id and "
               "substring(rec.belongdate, 1, 4) = '%s' and re.isblank = '0' and re.roomid = '%s' and rec.name = '%s' "
               "and re.ownerid = coalesce((select o.id from ownerinfo o where o.name = '%s'), (select c.id from "
               "companyinfo c where c.name = '%s')) and coalesce(rec.carnum, '') = '%s'",
               m_year, DoubleQuotes(room), DoubleQuotes(m_feeName), name, name, DoubleQuotes(carNumber));
    return CAdoUtil::ExecuteString(sql);
}

// The month sums into the totals row and the collection rate row below it.
int CStatisticsDlg::CountCharge(int firstMonth, int areaColumn)
{
    // Counted before the rate row is added: the totals row is n - 1, the rate row becomes n, and
    // the loop below stops before the totals row so that it is not added to itself.
    const int n = m_list.GetItemCount();
    m_list.InsertItem(n, kRateRow);
    for (int column = firstMonth; column < firstMonth + 12; ++column) {
        long double sum = 0, paid = 0, whole = 0, weight = 1;
        for (int row = 0; row + 1 < n; ++row) {
            const CString cell = m_list.GetItemText(row, column);
            // A month that was not owed counts neither as paid nor as due, so it does not lower
            // the rate.
            if (cell == kNotOwed)
                continue;
            const long double amount = CStringHelper::atold(cell);
            // With an area column each room weighs as much as its area, otherwise 1. Areas of 80,
            // 100 and 20 with only the 100 unpaid give 100 of 200, a rate of 50; without areas the
            // same rooms give 2 of 3.
            if (areaColumn > 0)
                weight = CStringHelper::atold(m_list.GetItemText(row, areaColumn));
            if (amount != 0)
                paid += weight;
            sum += amount;
            whole += weight;
        }
        m_list.SetItemText(n - 1, column, AmountText(sum));
        // Stays when nothing was due in the month, which also avoids dividing by zero.
        CString rate = "100%";
        if (whole != 0)
            rate.Format("%s%%", CStringHelper::FormateFloat(paid * 0.1 / whole * 1000,
                                                            CPopedomMng::GetPopedomMng()->GetDigit()));
        m_list.SetItemText(n, column, rate);
    }
    return 1;
}

CString CStatisticsDlg::CarFeeName(const CString& carNumber) const
{
    return CAdoUtil::ExecuteString(FormatQuoted("select name from carbarn where num = '%s'", carNumber)) + "车位费";
}

void CStatisticsDlg::OnClickStatisticsList(NMHDR*, LRESULT* result)
{
    const int row = m_list.GetSelectionMark();
    // Sets the fee name to that of the clicked car, since FillGrouped left the one of the last
    // row; the detail dialogs opened by a double click filter by it.
    if (m_feeName.Find("车位费") >= 0 && row >= 0)
        m_feeName = CarFeeName(m_list.GetItemText(row, 3));
    *result = 0;
}

void CStatisticsDlg::OnDblclkStatisticsList(NMHDR*, LRESULT* result)
{
    *result = 0;
    LVHITTESTINFO hit{};
    // The cursor position is in screen coordinates and the hit test needs those of the list. A
    // point on no row gives item -1, and nothing opens.
    GetCursorPos(&hit.pt);
    m_list.ScreenToClient(&hit.pt);
    m_list.SubItemHitTest(&hit);
    if (hit.iItem >= 0)
        OpenDetails(hit.iItem, hit.iSubItem);
}

void CStatisticsDlg::OpenDetails(int row, int column)
{
    const CString label = m_list.GetItemText(row, 0);
    if (m_kind == "装修费用" || label == kTotalsRow || label == kRateRow)
        return;
    // The refund column and the month columns (month = column - shift) of the kind.
    int refundColumn = -1, firstMonth = -1, lastMonth = -1, monthShift = 0;
    CString carNumber;
    if (m_kind == "水表" || m_kind == "电表" || m_kind == "水电表")
        refundColumn = 16, firstMonth = 3, lastMonth = 14, monthShift = 2;
    else if (m_kind == "物业费")
        refundColumn = 19, firstMonth = 6, lastMonth = 17, monthShift = 5;
    else if (m_kind == "车位费")
        refundColumn = 20, firstMonth = 7, lastMonth = 18, monthShift = 6, carNumber = m_list.GetItemText(row, 3);
    else if (m_kind == "周期性费用" || m_kind == "采暖费" || m_kind == "其它费用")
        refundColumn = 8, firstMonth = 7, lastMonth = 7, monthShift = 1;
    const bool listed = refundColumn >= 0;
    if (listed && column != refundColumn && (column < firstMonth || column > lastMonth))
        return;
    CString month;
    // In the property layout column 8 gives month 3. The month stays empty for the refund column,
    // whose dialog covers the whole year.
    if (listed && column != refundColumn)
        month.Format("%d", column - monthShift);
    const CString ownerId = CItemTexts::Of(m_list.GetItemData(row));
    const CString room = m_list.GetItemText(row, 1);
    if (column == refundColumn) {
        CRefundInfoDlg details;
        details.SetParameter(room, m_year, m_feeName, m_printedPattern, carNumber, ownerId);
        details.DoModal();
        return;
    }
    // The prefix tells the detail dialog that the amounts come from card purchases and not from
    // charge records.
    const CString kind = m_type.GetCurSel() == 0 ? "买卡" + m_kind : m_kind;
    CUseChargeInfoDlg details;
    details.SetParameter(kind, m_feeName, m_year, month, room, m_printedPattern, carNumber, ownerId);
    details.DoModal();
}

void CStatisticsDlg::OnExportButton()
{
    CString title;
    GetDlgItemText(IDC_TITLE, title);
    CExportHelper::ExportListToExcel(&m_list, title);
}

void CStatisticsDlg::OnClickEstateTree(NMHDR*, LRESULT* result)
{
    CheckItemUnderCursor(&m_estateTree);
    *result = 0;
}

void CStatisticsDlg::OnItemexpandingEstateTree(NMHDR*, LRESULT* result)
{
    if (HTREEITEM item = m_estateTree.GetSelectedItem())
        OnTreeCheckClick(&m_estateTree, item, FALSE);
    *result = 0;
}

void CStatisticsDlg::OnDestroy()
{
    // The fee entries and list rows hold their kind and owner id as item data kept in m_texts, so
    // it is freed only when the window goes.
    m_texts.Free();
    CBusinessDlg::OnDestroy();
}
