/*
 * Charges a room's recurring and heating fees by whole periods, with a list row per fee item.
 * Choosing a room finds its holder, takes each item's latest end date as the next start and
 * computes the row; an edit goes through CorrectRow, which recomputes it, and Gather hands the
 * ticked rows to the desk. m_periods runs parallel to the list, entry n for row n, and keeps the
 * item's settings with the last accepted start and period count. SetArea has to come before
 * SetRoomID, as the areas decide which rows appear and what they cost.
 */
#include "estatecore/collection/CCycChargeDlg.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/DeskWrites.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"

namespace {

enum : int { IDC_TOTAL = 3152 };
enum : int { COL_NAME = 1, COL_START, COL_UNIT, COL_PERIODS, COL_PRICE, COL_DIS, COL_FEE, COL_LATE, COL_TOTAL };

// "yyyy-mm-dd" with a year from 1900 to 2038, a month 01-12 and a day 01-31.
BOOL IsStartDate(const CString& date)
{
    if (date.GetLength() != 10 || date[4] != '-' || date[7] != '-')
        return FALSE;
    for (int at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (date[at] < '0' || date[at] > '9')
            return FALSE;
    }
    const int year = LeadingNumber(date.Left(4));
    const int month = LeadingNumber(date.Mid(5, 2));
    const int day = LeadingNumber(date.Mid(8, 2));
    return year >= 1900 && year <= 2038 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

CCycChargeDlg::CCycChargeDlg(CWnd* parent) : CListChargePage(3020, parent, COL_TOTAL, IDC_TOTAL) {}

BOOL CCycChargeDlg::OnInitDialog()
{
    CListChargePage::OnInitDialog();
    // The last set names the same three columns that CorrectRow accepts, and the column constants
    // must follow the order of these header texts.
    SetHeader("选择,费用名称,收费起始日期,计算单位,输入缴费周期,单价,收费百分比,费用,滞纳金,总费用",
              {{0, 50}, {COL_START, 100}}, {COL_START, COL_PERIODS, COL_LATE});
    return TRUE;
}

void CCycChargeDlg::SetArea(double buildArea, double innerArea)
{
    m_buildArea = buildArea;
    m_innerArea = innerArea;
}

void CCycChargeDlg::SetRoomID(const CString& room)
{
    m_room = room;
    SetDlgItemText(IDC_TOTAL, "0.00");
    LoadPeriods();
    ShowTotal();
    TellDesk();
}

void CCycChargeDlg::DeleteAll()
{
    RemoveRows();
    m_periods.clear();
    SetDlgItemText(IDC_TOTAL, "0.00");
    TellDesk();
}

BOOL CCycChargeDlg::LoadItem(const CString& name, Item& item) const
{
    CString sql;
    sql.Format("select CHARGECYC, COUNTUNIT, UNITPRICE, COUNTSTYLE, etime, cdays, bday, eday, latefee, wdays, btime, "
               "chargetype, dis from CHARGEITEM where NAME = '%s'",
               DoubleQuotes(name));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return FALSE;
    const std::vector<CString>& row = rows[0];
    // Clears season dates left from an earlier item; they stay empty for fees other than heating,
    // and AddRow then applies no season limit.
    item = Item();
    // A heating fee for which no season is found isn't loaded, so AddRow shows no row for it.
    if (row[11] == "采暖费" && !HeatingSeason(row[10], row[4], Today(), item.seasonStart, item.seasonEnd))
        return FALSE;
    item.cycleText = row[0].IsEmpty() ? CString("1") : row[0];
    item.rule.cycle = CycleLength(row[0]);
    item.rule.unit = row[1];
    item.unitPrice = row[2];
    item.countStyle = row[3];
    item.rule.cdays = row[5];
    item.rule.bday = row[6];
    item.rule.eday = row[7];
    item.rule.latefee = row[8];
    item.rule.wdays = row[9];
    item.chargeType = row[11];
    item.dis = row[12];
    return TRUE;
}

// An item needs an earlier unrefunded charge of the same holder, whose highest ENDTIME becomes the
// start of the next period. Stopped items, items not assigned to the room and 物业费 are left out.
void CCycChargeDlg::LoadPeriods()
{
    RemoveRows();
    m_periods.clear();
    CString sql;
    sql.Format("select id from (select o.id from ownerinfo o, room r where r.num = '%s' and o.id = r.ownerid "
               "union all select c.id from companyinfo c, room r where r.num = '%s' and c.id = r.ownerid) as h",
               DoubleQuotes(m_room), DoubleQuotes(m_room));
    // The holder is looked up in both ownerinfo and companyinfo; if neither has one, the list
    // stays empty.
    m_ownerId = CAdoUtil::ExecuteString(sql);
    // Each assigned item's last collected (or starting) period of the holder.
    sql.Format("select distinct o.NAME, o.ENDTIME, c.chargetype from OTHERCHARGE o, CHARGEITEM c "
               "where o.ROOMID = '%s' and o.ownerid = '%s' and o.isrefundment = '未退' and o.isblank = '0' "
               "and c.NAME = o.NAME and c.stop = 0 and o.ENDTIME = (select max(b.ENDTIME) from OTHERCHARGE b "
               "where b.NAME = o.NAME and b.ROOMID = o.ROOMID and b.ownerid = o.ownerid and b.isblank = o.isblank "
               "and b.isrefundment = '未退') and exists (select 1 from USERCHARGE u where u.ROOMID = o.ROOMID "
               "and u.CHARGETYPE = o.NAME and u.STYLE in ('周期性费用', '采暖费') and u.CHARGETYPE <> '物业费') "
               "order by o.NAME",
               DoubleQuotes(m_room), DoubleQuotes(m_ownerId));
    CAdoRows rows;
    if (m_ownerId.IsEmpty() || !CAdoUtil::ReadRows(sql, rows))
        return;
    for (const auto& row : rows)
        AddRow(row[0], row[1]);
}

void CCycChargeDlg::AddRow(const CString& name, CString start)
{
    Item item;
    if (!LoadItem(name, item))
        return;
    if (item.chargeType == "采暖费") {
        // Moves a heating start up to the season's first day or, within the season, up to today.
        // With a season from 2024-11-15, a start of 2024-04-01 becomes 2024-11-15, and 2024-12-01
        // becomes 2025-01-10 if that is today. The comparisons are of text and depend on the
        // yyyy-mm-dd form.
        const CString today = Today();
        if (start < item.seasonStart)
            start = item.seasonStart;
        else if (start < today)
            start = today;
    }
    // Nothing of the season is left to charge.
    if (!item.seasonEnd.IsEmpty() && item.seasonEnd <= start)
        return;
    // An item charged by an area that is zero can't be priced, so it gets no row.
    if ((item.countStyle == "建筑面积" && m_buildArea == 0) || (item.countStyle == "套内面积" && m_innerArea == 0))
        return;
    const int row = m_list.InsertItem(m_list.GetItemCount(), "");
    m_list.SetItemText(row, COL_NAME, name);
    m_list.SetItemText(row, COL_START, start);
    m_list.SetItemText(row, COL_UNIT, "每" + item.cycleText + item.rule.unit);
    m_list.SetItemText(
        row, COL_PERIODS,
        CStringHelper::IntToString(PeriodsToSeasonEnd(start, item.seasonEnd, item.rule.cycle, item.rule.unit)));
    m_list.SetItemText(row, COL_PRICE, item.unitPrice);
    m_list.SetItemText(row, COL_DIS, CStringHelper::IntToString(LeadingNumber(item.dis)));
    // The count is read back from the list, so that CorrectRow later compares the same form of
    // text and only an edit differs.
    m_periods.push_back({item, start, m_list.GetItemText(row, COL_PERIODS)});
    ComputeRow(row, item, TRUE);
}

double CCycChargeDlg::AreaOf(const CString& countStyle) const
{
    // Any style but 建筑面积 gives the inner area, so the style must be checked first, as Gather does.
    return countStyle == "建筑面积" ? m_buildArea : m_innerArea;
}

int CCycChargeDlg::PeriodsOf(int row) const
{
    return LeadingNumber(m_list.GetItemText(row, COL_PERIODS));
}

void CCycChargeDlg::ComputeRow(int row, const Item& item, BOOL newLateFee)
{
    const double periodFee = PeriodFee(item.unitPrice, item.dis, item.countStyle, m_buildArea, m_innerArea);
    const int periods = PeriodsOf(row);
    const double fee = periods * periodFee;
    // Without newLateFee the late fee already in the row, perhaps typed, is kept. A period fee of
    // 120 over 3 periods with a late fee of 5 gives a fee of 360 and a total of 365.
    const double lateFee =
        newLateFee ? PeriodsLateFee(m_list.GetItemText(row, COL_START), periods, periodFee, item.rule, Today())
                   : static_cast<double>(CStringHelper::atold(m_list.GetItemText(row, COL_LATE)));
    m_list.SetItemText(row, COL_FEE, CStringHelper::FormateFloat(fee, -1));
    m_list.SetItemText(row, COL_LATE, CStringHelper::FormateFloat(lateFee, -1));
    m_list.SetItemText(row, COL_TOTAL, CStringHelper::FormateFloat(fee + lateFee, m_digit));
}

void CCycChargeDlg::CorrectRow(int row, int column)
{
    if (column != COL_START && column != COL_PERIODS && column != COL_LATE)
        return;
    Period& period = m_periods[row];
    const Item& item = period.item;
    m_list.SetItemText(row, COL_PERIODS, CStringHelper::IntToString(PeriodsOf(row)));
    const CString start = m_list.GetItemText(row, COL_START);
    if (start != period.start) {
        if (IsStartDate(start)) {
            m_list.SetItemText(
                row, COL_PERIODS,
                CStringHelper::IntToString(PeriodsToSeasonEnd(start, item.seasonEnd, item.rule.cycle, item.rule.unit)));
        } else {
            // A malformed start is put back, so it doesn't count as a change below.
            m_list.SetItemText(row, COL_START, period.start);
            ShowNotice(this, {"时间格式为yyyy-mm-dd", NoticeIcon::Information, "提示"});
        }
    }
    if (!CStringHelper::IsNumber(m_list.GetItemText(row, COL_LATE)))
        m_list.SetItemText(row, COL_LATE, "0");
    // A new start or number of periods charges other days late.
    const BOOL newLateFee =
        m_list.GetItemText(row, COL_START) != period.start || m_list.GetItemText(row, COL_PERIODS) != period.periods;
    // Stored only after the comparison above; done earlier, no edit would be seen as new.
    period.start = m_list.GetItemText(row, COL_START);
    period.periods = m_list.GetItemText(row, COL_PERIODS);
    const CString before = m_list.GetItemText(row, COL_TOTAL);
    ComputeRow(row, item, newLateFee);
    // An edit that leaves the total as it was doesn't tick the row.
    if (m_list.GetItemText(row, COL_TOTAL) == before)
        return;
    Tick(row, TRUE);
    CountTotal();
}

void CCycChargeDlg::Gather(DeskCollection& collection) const
{
    collection.periods.ownerId = m_ownerId;
    collection.periods.check = m_total > 0;
    for (int row : TickedRows()) {
        const Item& item = m_periods[row].item;
        const int periods = PeriodsOf(row);
        const CString start = m_list.GetItemText(row, COL_START);
        // With no periods to charge, the end date stays empty.
        const CString end = periods > 0 ? AddPeriods(start, periods, item.rule.cycle, item.rule.unit) : CString();
        // The quantity is the area for items charged by area, otherwise the cycle, such as 3 for
        // an item charged every 3 months.
        const CString amount = item.countStyle == "建筑面积" || item.countStyle == "套内面积"
                                   ? CStringHelper::FormateFloat(AreaOf(item.countStyle), -1)
                                   : item.cycleText;
        collection.periods.rows.push_back(
            {m_list.GetItemText(row, COL_NAME), start, end, periods, m_list.GetItemText(row, COL_TOTAL), amount});
    }
}
