/*
 * Works out when periodic and heating charges run and what they cost, from dates and settings kept
 * as text. HeatingSeason gives a season end of the kind PeriodsToSeasonEnd counts to; PeriodFee
 * prices one period, and PeriodsLateFee takes such a fee and moves the first due date on with
 * AddPeriods. The functions share no state.
 */
#include "estatecore/charges/CycleRules.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "platform/rowgate/SqlText.h"

namespace {

// Both parts are padded to two digits, so that comparing the texts gives calendar order.
CString MonthDay(int month, int day)
{
    CString text;
    text.Format("%02d-%02d", month, day);
    return text;
}

CString InYear(int year, const CString& monthDay)
{
    CString text;
    text.Format("%04d-%s", year, monthDay);
    return text;
}

}  // namespace

BOOL HeatingSeason(const CString& btime, const CString& etime, const CString& today, CString& start, CString& end)
{
    const int year = LeadingNumber(today.Left(4));
    const int month = LeadingNumber(today.Mid(5, 2));
    const int day = LeadingNumber(today.Mid(8, 2));
    // Today and one month ahead, compared as "MM-DD" texts; December's month
    // ahead is "13-..", after every day of the year.
    const CString now = MonthDay(month, day);
    const CString ahead = MonthDay(month + 1, day);
    if (btime <= etime) {
        if (ahead < btime || now > etime)
            return FALSE;
        start = InYear(year, btime);
        end = InYear(year, etime);
        return TRUE;
    }
    if (ahead < btime && now > etime)
        return FALSE;
    // A season over the year end belongs to the year it opens in. For 11-15 to 03-15, the day
    // 2025-10-20 looks ahead to 11-20 and gets the season from 2025-11-15; 2025-02-10 looks ahead
    // to 03-10 and gets the one begun on 2024-11-15.
    const int first = ahead >= btime ? year : year - 1;
    start = InYear(first, btime);
    end = InYear(first + 1, etime);
    return TRUE;
}

int CycleLength(const CString& chargecyc)
{
    const int cycle = LeadingNumber(chargecyc);
    return cycle > 0 ? cycle : 1;
}

CString AddPeriods(const CString& date, int periods, int cycle, const CString& unit)
{
    const int step = periods * cycle;
    if (unit == "年")
        return CStringHelper::GetDate(date, step, 0, 0);
    if (unit == "月")
        return CStringHelper::GetDate(date, 0, step, 0);
    return CStringHelper::GetDate(date, 0, 0, step);
}

int PeriodsToSeasonEnd(const CString& start, const CString& seasonEnd, int cycle, const CString& unit)
{
    if (seasonEnd.IsEmpty())
        return 1;
    // A start after the season end counts no days and so ends at 1 period. From 2024-11-15 to
    // 2025-03-15 it is 120 + 1 = 121 days, which gives 4 periods of one month.
    const long days = start > seasonEnd ? 0 : CStringHelper::GetTimeSpan(seasonEnd, start, "D") + 1;
    const long length = unit == "年" ? cycle * 365L : unit == "月" ? cycle * 30L : 1L;
    const long periods = days / length;
    return periods > 0 ? static_cast<int>(periods) : 1;
}

double PeriodFee(const CString& unitPrice, const CString& dis, const CString& countStyle, double buildArea,
                 double innerArea)
{
    double fee = static_cast<double>(CStringHelper::atold(unitPrice)) * LeadingNumber(dis) * 0.01;
    if (countStyle == "建筑面积")
        fee *= buildArea;
    else if (countStyle == "套内面积")
        fee *= innerArea;
    return fee;
}

double PeriodsLateFee(const CString& start, int periods, double periodFee, const CycleItem& item, const CString& today)
{
    const CString firstDue = GetLateFeeDate(start, item.cdays, item.bday, item.eday, item.wdays);
    double lateFee = 0;
    // A period not yet overdue adds 0. At 0.5 percent on a fee of 100, with dues on 01-10, 02-10
    // and 03-10, the overdue days on 02-20 are 41, 10 and 0: 20.5 + 5 = 25.5.
    for (int period = 0; period < periods; ++period) {
        const CString due = AddPeriods(firstDue, period, item.cycle, item.unit);
        lateFee += LateFee(OverdueDays(today, due), item.latefee, periodFee);
    }
    return lateFee;
}
