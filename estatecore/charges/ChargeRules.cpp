/*
 * Works out what a charge costs, when it starts, when it falls due and what lateness adds. A due
 * date comes either from MonthlyLateFeeDay and MonthDueDate for a given month, or from
 * GetLateFeeDate for a charge date; OverdueDays turns it into a count of days that LateFee can
 * price. Amounts and terms arrive as stored text and are parsed here.
 */
#include "estatecore/charges/ChargeRules.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

int MeterMultiplier(const CString& mul)
{
    CString text = mul;
    return text.Trim().IsEmpty() ? 1 : LeadingNumber(mul);
}

double LateFeeRate(const CString& latefee)
{
    return static_cast<double>(CStringHelper::atold(latefee));
}

// Usage 10 with multiplier 2 and price 1.5 costs 30; a blank multiplier counts as 1 and gives 15.
long double MeterFee(long double usage, const CString& mul, const CString& unitPrice)
{
    return usage * MeterMultiplier(mul) * CStringHelper::atold(unitPrice);
}

BOOL CountsFromStartingRow(const CString& category)
{
    return category == "周期性费用" || category == "采暖费";
}

namespace {

CString StartingDate(const CString& itemName, const CString& category)
{
    if (category == "周期性费用")
        return CStringHelper::GetCurDate();
    CString sql;
    sql.Format("select btime from chargeitem where name='%s' and chargetype='采暖费'", DoubleQuotes(itemName));
    return CAdoUtil::ExecuteString(sql);
}

}  // namespace

// The statements are returned, not run, so the caller can put them in its own transaction. Without
// a holder, or for other categories, there are none.
std::vector<CString> StartingChargeStatements(const CString& roomNum, const CString& ownerId, const CString& itemName,
                                              const CString& category, const CString& userChargeId)
{
    if (ownerId.IsEmpty() || !CountsFromStartingRow(category))
        return {};
    const CString start = StartingDate(itemName, category);
    CString insert;
    // Start, end and charge time are the same and the charge is 0, so the row covers no period and
    // only marks where counting begins.
    insert.Format(
        "insert into othercharge(id, pid, roomid, type, name, starttime, endtime, chargetime, charge, ownerid) "
        "values('%s', 0, '%s', '收入', '%s', '%s', '%s', '%s', '0', '%s')",
        CMyHelper::CreateGUID(), DoubleQuotes(roomNum), DoubleQuotes(itemName), DoubleQuotes(start),
        DoubleQuotes(start), DoubleQuotes(start), DoubleQuotes(ownerId));
    CString update;
    update.Format("update usercharge set bdate = '%s' where id = '%s'", DoubleQuotes(start),
                  DoubleQuotes(userChargeId));
    return {insert, update};
}

namespace {

double AreaOf(const CString& basis, double buildArea, double innerArea)
{
    if (basis == "建筑面积")
        return buildArea;
    if (basis == "套内面积")
        return innerArea;
    return 1;
}

// The day-th day of a month, counted on past its end. A negative year or month
// is read back from its "yyyy-mm-01" text as a different one, as it always was.
CString DayOfMonth(int year, int month, int day)
{
    if (year >= 0 && month >= 0)
        return CStringHelper::DateOf(year, month, day);
    const CString first = CStringHelper::FormateInt(year, 4) + "-" + CStringHelper::FormateInt(month, 2) + "-01";
    return CStringHelper::GetDate(first, 0, 0, day - 1);
}

}  // namespace

// Both discounts are percentages, hence 0.0001. Price 2, area 50, item discount 90 and row
// discount 100 give 90. A basis that names neither area counts as 1, a flat monthly price.
double PropertyMonthFee(const CString& unitPrice, int itemDiscount, double rowDiscount, const CString& countStyle,
                        double buildArea, double innerArea)
{
    const double price = static_cast<double>(CStringHelper::atold(unitPrice));
    return itemDiscount * price * rowDiscount * 0.0001 * AreaOf(countStyle, buildArea, innerArea);
}

double CarMonthFee(const CString& unitPrice, double rowDiscount, const CString& unit, double buildArea,
                   double innerArea)
{
    const double price = static_cast<double>(CStringHelper::atold(unitPrice));
    return price * rowDiscount * 0.01 * AreaOf(unit, buildArea, innerArea);
}

// A window from 5 to 20 gives day 20; one from 25 to 10 runs into the next month and gives 40.
// Without bday, cdays 10, waitDays 5 and startDay 1 give 16.
int MonthlyLateFeeDay(const CString& cdays, const CString& bday, const CString& eday, const CString& waitDays,
                      int startDay)
{
    if (!bday.IsEmpty())
        return LeadingNumber(bday) < LeadingNumber(eday) ? LeadingNumber(eday) : LeadingNumber(eday) + 30;
    return LeadingNumber(cdays) + LeadingNumber(waitDays) + startDay;
}

CString MonthDueDate(int year, int month, int lateFeeDay)
{
    return DayOfMonth(year, month, lateFeeDay);
}

CString GetLateFeeDate(const CString& chargeDate, const CString& cdays, const CString& bday, const CString& eday,
                       const CString& wdays)
{
    if (bday.IsEmpty())
        return CStringHelper::GetDate(chargeDate, 0, 0, LeadingNumber(cdays) + LeadingNumber(wdays));
    int e = LeadingNumber(eday);
    if (LeadingNumber(bday) > e)
        e += 30;
    CString rest = chargeDate;
    CString year;
    CString month;
    CStringHelper::DismemberCString(year, rest, "-");
    CStringHelper::DismemberCString(month, rest, "-");
    int y = LeadingNumber(year);
    int m = LeadingNumber(month);
    // A charge made after the window's last day waits for the next month's window. With bday 5 and
    // eday 20, 2023-12-25 moves to January 2024, and the day after the window, 2024-01-21, is
    // returned.
    if (LeadingNumber(rest) > e && ++m > 12) {
        m = 1;
        ++y;
    }
    return DayOfMonth(y, m, e + 1);
}

long OverdueDays(const CString& today, const CString& dueDate)
{
    static const CString kDay("D");
    const long days = CStringHelper::GetTimeSpan(today, dueDate, kDay);
    return days > 0 ? days : 0;
}

// The rate is a percentage per day: 10 days at 0.5 on a fee of 200 add 10.
double LateFee(long overdueDays, const CString& latefee, double fee)
{
    return overdueDays * LateFeeRate(latefee) * fee * 0.01;
}
