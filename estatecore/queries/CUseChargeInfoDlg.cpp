/*
 * Works out which of five charge tables holds the fee from its kind: propertyfee for the monthly
 * kinds, othercharge for the cyclic ones, watandele for meters, buycharge for card purchases,
 * oncecharge for 其它费用. SetParameter must run before the dialog opens, because OnInitDialog already
 * reads its values to fill the combo of collection times. Each choice there passes through
 * OnSelchangeTimeCombo, which reloads both lists and their totals for that time. The header, the
 * two queries and the column indexes are each chosen by kind separately, so a new kind has to be
 * added to all of them.
 */
#include "estatecore/queries/CUseChargeInfoDlg.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

// DoDataExchange binds the combo and the two lists to members; the four amount fields have no
// member and are written by id with SetDlgItemText.
enum : int {
    IDC_TIMES = 8005,
    IDC_DETAIL = 3108,
    IDC_DETAIL_TOTAL = 3037,
    IDC_OTHERS = 3109,
    IDC_OTHERS_TOTAL = 19027,
    IDC_SMONEY = 19024,
    IDC_FMONEY = 19025,
    IDC_CLOSE = 19023
};

// Both kinds share propertyfee, with a row per year and month; MonthlyFee tells them apart by the
// style column.
bool IsMonthly(const CString& kind)
{
    return kind == "物业费" || kind == "车位费";
}

// These charges run from a start to an end date instead of belonging to a month, so the queries
// filter them by year.
bool IsCyclic(const CString& kind)
{
    return kind == "周期性费用" || kind == "采暖费";
}

// 水电表 is the mixed kind: MeterFee then sets no condition on type or name.
bool IsMeter(const CString& kind)
{
    return kind == "水表" || kind == "电表" || kind == "水电表";
}

bool IsPurchase(const CString& kind)
{
    return kind == "买卡水表" || kind == "买卡电表" || kind == "买卡水电表";
}

// The header of the detail list for the kind; "" for a kind without one.
CString DetailHeader(const CString& kind)
{
    // The titles after 序号 must agree in number and order with the result columns FillChargeDetail
    // hands to FillRows for the same kind.
    if (IsMonthly(kind))
        return "序号,交费年份,交费月份,交费金额,退还";
    if (IsMeter(kind))
        return "序号,费用名称,起－止读数,交费金额";
    if (IsPurchase(kind))
        return "序号,费用名称,读数,交费金额";
    if (kind == "其它费用")
        return "序号,交费金额";
    if (IsCyclic(kind))
        return "序号,交费起始日,交费截止日,交费金额,退还";
    return "";
}

// Rows as they are listed: sequence number, then the given result columns,
// the one at amountColumn formatted; the sum of the shown amounts.
long double FillRows(CListCtrl& list, const CAdoRows& rows, const std::vector<int>& columns, int amountColumn)
{
    long double sum = 0;
    for (const auto& row : rows) {
        const int index = list.InsertItem(list.GetItemCount(), CStringHelper::IntToString(list.GetItemCount() + 1));
        for (size_t i = 0; i < columns.size(); ++i) {
            CString text = row[static_cast<size_t>(columns[i])];
            // amountColumn counts result columns, not list columns. With columns {1, 2, 4} and
            // amountColumn 4, the amount is taken from row[4] and lands in list column 3, since
            // column 0 holds the sequence number.
            if (columns[i] == amountColumn) {
                CStringHelper::FormateFloat(text, -1);
                sum += CStringHelper::atold(text);
            }
            list.SetItemText(index, static_cast<int>(i) + 1, text);
        }
    }
    return sum;
}

}  // namespace

BEGIN_MESSAGE_MAP(CUseChargeInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_CBN_SELCHANGE(IDC_TIMES, OnSelchangeTimeCombo)
    ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

void CUseChargeInfoDlg::SetParameter(const CString& kind, const CString& feeName, const CString& year,
                                     const CString& month, const CString& room, const CString& printed,
                                     const CString& carNumber, const CString& ownerId)
{
    // Year and month stay text here; ChargeTimesSql turns them into numbers. The printed state is
    // used as a LIKE pattern.
    m_kind = kind;
    m_feeName = feeName;
    m_year = year;
    m_month = month;
    m_room = room;
    m_printed = printed;
    m_carNumber = carNumber;
    m_ownerId = ownerId;
}

void CUseChargeInfoDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TIMES, m_times);
    DDX_Control(dx, IDC_DETAIL, m_detail);
    DDX_Control(dx, IDC_OTHERS, m_others);
}

// The base call comes first because it runs DoDataExchange, and the list members have no window
// before that. The columns are set up next, as the rows filled in afterwards need them.
BOOL CUseChargeInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The casts give both lists one pointer type, without which the braced list would not compile.
    for (CListCtrl* list : {static_cast<CListCtrl*>(&m_detail), static_cast<CListCtrl*>(&m_others)})
        CViewKitHelper::SetStyle(list, RGB(151, 203, 255), RGB(151, 203, 255), 0);
    SetWindowText(m_feeName + "  " + m_year + "年　" + m_month + "月 费用明细");
    if (const CString header = DetailHeader(m_kind); !header.IsEmpty())
        CViewKitHelper::FillListHeader(&m_detail, header, 80);
    CViewKitHelper::FillListHeader(&m_others, "序号,费用名称,交费金额", 80);
    SetDlgItemText(IDC_DETAIL_TOTAL, "0");
    FillChargeTimes();
    // SetCurSel sends no CBN_SELCHANGE, so the handler is called directly below. It is called
    // without any time as well, which leaves both lists empty and writes the totals.
    if (m_times.GetCount() > 0)
        m_times.SetCurSel(0);
    OnSelchangeTimeCombo();
    return TRUE;
}

void CUseChargeInfoDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

// Every control that asks gets the same row height, whatever its id.
void CUseChargeInfoDlg::OnMeasureItem(int, LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = 20;
}

// Replaces the title set in OnInitDialog for kinds that are looked up by year, where naming a
// month would mislead.
void CUseChargeInfoDlg::SetYearTitle()
{
    SetWindowText(m_feeName + "  " + m_year + "年　" + " 费用明细");
}

// The alias lets a query that reads one table twice, as the monthly one does with p1 and p2, say
// which copy is meant. LIKE on isp lets the pattern "%" take printed and unprinted rows alike.
CString CUseChargeInfoDlg::Owner(const char* alias) const
{
    CString condition;
    condition.Format("%s.roomid = '%s' and %s.ownerid = '%s' and %s.isblank = '0' and %s.isp like '%s'", alias,
                     DoubleQuotes(m_room), alias, DoubleQuotes(m_ownerId), alias, alias, DoubleQuotes(m_printed));
    return condition;
}

// The monthly kinds: property fees are told apart by name, car-space fees by the car space.
CString CUseChargeInfoDlg::MonthlyFee(const char* alias) const
{
    CString condition;
    if (m_kind == "车位费")
        condition.Format(" and %s.style = '车位费' and %s.pid = '%s'", alias, alias, DoubleQuotes(m_carNumber));
    else
        condition.Format(" and %s.style = '物业费' and %s.name = '%s'", alias, alias, DoubleQuotes(m_feeName));
    return condition;
}

// The meter items of the fee, or every meter item for the mixed kinds.
CString CUseChargeInfoDlg::MeterFee(const char* alias) const
{
    // The result is appended straight after Owner's conditions, so an empty text simply leaves
    // every meter item in.
    if (m_kind == "水电表" || m_kind == "买卡水电表")
        return "";
    const CString type = IsPurchase(m_kind) ? m_kind.Mid(2) : m_kind;
    CString condition;
    condition.Format(" and %s.type = '%s' and %s.name = '%s'", alias, DoubleQuotes(type), alias,
                     DoubleQuotes(m_feeName));
    return condition;
}

// Builds the query for the collection times to offer. Monthly fees go by the month paid for,
// meters and purchases by the month of collection, and the remaining kinds by year alone. A kind
// not handled here gives an empty text, which FillChargeTimes takes as nothing to load.
CString CUseChargeInfoDlg::ChargeTimesSql() const
{
    const int year = LeadingNumber(m_year);
    const int month = LeadingNumber(m_month);
    const CString fee = DoubleQuotes(m_feeName);
    CString sql;
    // A collection can cover several months; p2 asks only that one of its rows is for the wanted
    // month. The conversion to int makes a stored '03' and '3' both match month 3.
    if (IsMonthly(m_kind)) {
        sql.Format("select distinct p1.chargetime from propertyfee p1 where %s%s and exists (select 1 from "
                   "propertyfee p2 where p2.roomid = p1.roomid and p2.style = p1.style and p2.ownerid = p1.ownerid "
                   "and p2.isp = p1.isp and p2.isblank = p1.isblank and p2.chargetime = p1.chargetime and p2.pid = "
                   "p1.pid and p2.name = p1.name and p2.chargeyear = '%d' and convert(int, p2.chargemonth) = %d) "
                   "order by p1.chargetime",
                   Owner("p1"), MonthlyFee("p1"), year, month);
    } else if (IsCyclic(m_kind)) {
        // The bounds are bare years: for 2023 the start must lie above '2023' and below '2024'.
        // Compared as text, '2023-01-01' is included because it is longer than '2023'.
        sql.Format("select distinct o.chargetime from othercharge o where %s and o.name = '%s' and o.starttime > "
                   "'%d' and o.starttime < '%d' and o.charge <> '0' order by o.chargetime",
                   Owner("o"), fee, year, year + 1);
    } else if (IsMeter(m_kind)) {
        // The upper bound is just the month number plus one, without a carry into the next year:
        // December 2023 gives '2023-12' and '2023-13'. Compared as text, '2023-12-31' still falls
        // between them.
        sql.Format("select distinct w.chargetime from watandele w where %s%s and w.chargetime > '%04d-%02d' and "
                   "w.chargetime < '%d-%02d' and w.charge <> '0' order by w.chargetime",
                   Owner("w"), MeterFee("w"), year, month, year, month + 1);
    } else if (IsPurchase(m_kind)) {
        sql.Format("select distinct b.chargetime from buycharge b where %s%s and b.chargetime > '%04d-%02d' and "
                   "b.chargetime < '%d-%02d' and b.charge <> '0' order by b.chargetime",
                   Owner("b"), MeterFee("b"), year, month, year, month + 1);
    } else if (m_kind == "其它费用") {
        sql.Format("select distinct c.chargetime from oncecharge c where %s and c.name = '%s' and c.chargetime > "
                   "'%d' and c.chargetime < '%d' and c.charge <> '0' order by c.chargetime",
                   Owner("c"), fee, year, year + 1);
    }
    return sql;
}

void CUseChargeInfoDlg::FillChargeTimes()
{
    if (IsCyclic(m_kind) || m_kind == "其它费用")
        SetYearTitle();
    const CString sql = ChargeTimesSql();
    CAdoRows rows;
    if (sql.IsEmpty() || !CAdoUtil::ReadRows(sql, rows))
        return;
    CString last;
    for (const auto& row : rows) {
        // Comparing with the previous row is enough because each query sorts by time. The count
        // check lets the first row through whatever its value, as last has not been set from a row
        // yet.
        if (m_times.GetCount() > 0 && row[0] == last)
            continue;
        m_times.AddString(row[0]);
        last = row[0];
    }
}

// Reloads everything that depends on the chosen time. Redrawing is off while a list is refilled,
// so its rows do not appear one by one, and must be switched on again afterwards.
void CUseChargeInfoDlg::OnSelchangeTimeCombo()
{
    CString time;
    m_times.GetWindowText(time);
    m_detail.SetRedraw(FALSE);
    FillChargeDetail(time);
    m_detail.SetRedraw(TRUE);
    m_others.SetRedraw(FALSE);
    FillOtherCharges(time);
    m_others.SetRedraw(TRUE);
    // Only time and room select these amounts, not the fee, the owner or the printed state, so
    // they stand for the whole collection and can exceed the detail total. Several rows are added
    // up; no row shows as zero.
    CString sql;
    sql.Format("select smoney, fmoney from [statistics] where chargetime='%s' and roomid='%s'", DoubleQuotes(time),
               DoubleQuotes(m_room));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    long double collected = 0;
    long double due = 0;
    for (const auto& row : rows) {
        collected += CStringHelper::atold(row[0]);
        due += CStringHelper::atold(row[1]);
    }
    SetDlgItemText(IDC_SMONEY, CStringHelper::FormateFloat(collected, -1));
    SetDlgItemText(IDC_FMONEY, CStringHelper::FormateFloat(due, -1));
    m_detail.SetColumnWidth(0, 40);
    m_others.SetColumnWidth(0, 40);
}

// FillChargeDetail picks result columns by position, so each select and its index list must change
// together. The amount is column 2 for monthly and cyclic fees, 4 for meters and purchases, and 1
// for 其它费用.
CString CUseChargeInfoDlg::ChargeDetailSql(const CString& time) const
{
    const CString at = DoubleQuotes(time);
    const CString fee = DoubleQuotes(m_feeName);
    CString sql;
    // No condition on the month: the whole collection is listed, including other months paid with
    // it. Grouping by isrefundment keeps refunded and unrefunded sums of one month on separate
    // rows.
    if (IsMonthly(m_kind))
        sql.Format("select p.chargeyear, convert(int, p.chargemonth) as chargemonth, sum(convert(float, p.charge)), "
                   "p.isrefundment from propertyfee p where %s%s and p.chargetime = '%s' group by "
                   "convert(int, p.chargemonth), p.chargetime, p.isrefundment, p.chargeyear order by p.chargeyear, "
                   "convert(int, p.chargemonth)",
                   Owner("p"), MonthlyFee("p"), at);
    else if (IsMeter(m_kind))
        sql.Format("select distinct w.begindata, w.name, w.begindata + '-' + w.enddata, w.chargetime, w.charge from "
                   "watandele w where %s%s and w.chargetime = '%s' order by convert(float, w.begindata)",
                   Owner("w"), MeterFee("w"), at);
    else if (IsPurchase(m_kind))
        sql.Format("select distinct b.reading, b.name, b.reading, b.chargetime, b.charge from buycharge b where "
                   "%s%s and b.chargetime = '%s'",
                   Owner("b"), MeterFee("b"), at);
    else if (IsCyclic(m_kind))
        sql.Format("select distinct o.starttime, o.endtime, o.charge, o.isrefundment from othercharge o where %s and "
                   "o.name = '%s' and o.charge <> '0' and o.chargetime = '%s' order by o.starttime",
                   Owner("o"), fee, at);
    else if (m_kind == "其它费用")
        sql.Format("select distinct c.chargetime, c.charge from oncecharge c where %s and c.name = '%s' and "
                   "c.chargetime = '%s' order by c.chargetime",
                   Owner("c"), fee, at);
    return sql;
}

void CUseChargeInfoDlg::FillChargeDetail(const CString& time)
{
    m_detail.DeleteAllItems();
    // Without a time the total keeps the "0" that OnInitDialog wrote.
    if (time.IsEmpty())
        return;
    const CString sql = ChargeDetailSql(time);
    if (sql.IsEmpty()) {
        SetDlgItemText(IDC_DETAIL_TOTAL, "0");
        return;
    }
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return;
    long double sum = 0;
    if (IsMonthly(m_kind))
        sum = FillRows(m_detail, rows, {0, 1, 2, 3}, 2);
    else if (IsMeter(m_kind) || IsPurchase(m_kind))
        sum = FillRows(m_detail, rows, {1, 2, 4}, 4);
    else if (IsCyclic(m_kind))
        sum = FillRows(m_detail, rows, {0, 1, 2, 3}, 2);
    else
        sum = FillRows(m_detail, rows, {1}, 1);
    SetDlgItemText(IDC_DETAIL_TOTAL, CStringHelper::FormateFloat(sum, -1));
    if (IsCyclic(m_kind))
        SetYearTitle();
}

CString CUseChargeInfoDlg::OtherChargesSql(const CString& time) const
{
    // All six selects must give name, amount, time and type in this order, because the first one's
    // aliases name the columns of the whole union. Car-space fees carry the car space's name in
    // front, which tells the same fee for two spaces apart; the space being viewed is left out.
    const CString parts[] = {
        "select p.name as 名称, p.charge as 金额, p.chargetime as 收费时间, '物业费' as 类型 from propertyfee p "
        "where p.style = '物业费' and " +
            Owner("p"),
        "select cb.name + p.name, p.charge, p.chargetime, '车位费' from propertyfee p, carbarn cb where cb.num = "
        "p.pid and p.style = '车位费' and p.pid <> '" +
            DoubleQuotes(m_carNumber) + "' and " + Owner("p"),
        "select o.name, o.charge, o.chargetime, case when o.name = '采暖费' then '采暖费' else '周期性费用' end from "
        "othercharge o where o.charge <> '0' and " +
            Owner("o"),
        "select w.name, w.charge, w.chargetime, w.type from watandele w where " + Owner("w"),
        "select b.name, b.charge, b.chargetime, '买卡' + b.type from buycharge b where " + Owner("b"),
        "select c.name, c.charge, c.chargetime, '其它费用' from oncecharge c where " + Owner("c"),
    };
    CString all;
    // UNION ALL is needed because the amounts are summed later: two equal charges of 50 must count
    // as 100, while a plain UNION would merge them into one.
    for (const CString& part : parts)
        all += (all.IsEmpty() ? "" : " union all ") + part;
    // For the mixed kinds the detail list takes in every meter item, so all names in
    // waterchargeitem are excluded here, not just one fee name.
    CString without;
    if (m_kind == "水电表" || m_kind == "买卡水电表")
        without = " and 名称 not in (select chargename from waterchargeitem) ";
    else
        without.Format(" and 名称 != '%s'", DoubleQuotes(m_feeName));
    CString sql;
    sql.Format(
        "select 名称, 类型, 收费时间, sum(convert(float, 金额)) as 总金额 from (%s) as t where 收费时间 = '%s'%s "
        "group by 名称, 类型, 收费时间 order by 名称",
        all, DoubleQuotes(time), without);
    return sql;
}

void CUseChargeInfoDlg::FillOtherCharges(const CString& time)
{
    m_others.DeleteAllItems();
    SetDlgItemText(IDC_OTHERS_TOTAL, "0");
    CAdoRows rows;
    if (time.IsEmpty() || !CAdoUtil::ReadRows(OtherChargesSql(time), rows))
        return;
    CAdoRows kept;
    for (const auto& row : rows) {
        // row[1] is the type, not the name: a row whose type reads the same as the fee name is
        // dropped, except when a car-space fee is viewed. Only name and sum are kept, so the
        // amount moves from column 3 to 1.
        if (row[1] != m_feeName || m_kind == "车位费")
            kept.push_back({row[0], row[3]});
    }
    const long double sum = FillRows(m_others, kept, {0, 1}, 1);
    SetDlgItemText(IDC_OTHERS_TOTAL, CStringHelper::FormateFloat(sum, -1));
}
