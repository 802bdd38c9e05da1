/*
 * Writes one collection at the desk for a room: meter readings, periodic fees, one-off charges,
 * property months and car-space months, then the takings and the holder's balance. CollectAtDesk
 * opens the transaction, asks CollectionRefusal whether the checked pages can still be collected,
 * picks one charge time and runs the write helpers under it. The refusal helpers only read, so
 * they must run before the first write; otherwise they would find the collection's own rows. Each
 * page carries its own rows, check flag and, for fees tied to a holder, owner id. The month
 * queries at the end serve the month refusal and can also be called from outside.
 */
#include "estatecore/collection/DeskWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <map>
#include <utility>

namespace {

// Expects the month in the first column of the query. No rows give an empty set, which the callers
// read as nothing paid in that year.
std::set<int> MonthsOf(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::set<int> months;
    for (const auto& row : rows)
        months.insert(LeadingNumber(row[0]));
    return months;
}

double DoubleOf(const CString& text)
{
    return static_cast<double>(CStringHelper::atold(text));
}

CString YearText(int year)
{
    CString text;
    text.Format("%04d", year);
    return text;
}

// Looks for the row still marked 未收, so an empty answer covers a reading that was collected as
// well as one that no longer exists. The first such reading refuses the whole collection.
CString ReadingRefusal(const PageRows<CollectedReading>& readings)
{
    for (const CollectedReading& reading : readings.rows) {
        CString sql;
        sql.Format("select 1 from WATANDELE where id = '%s' and STATE = '未收'", DoubleQuotes(reading.id));
        if (CAdoUtil::ExecuteString(sql).IsEmpty())
            return "水电等费用中有读数已经收过费，本次收费没有保存，请重新核对。";
    }
    return "";
}

CString PeriodRefusal(const CString& room, const PageRows<CollectedPeriod>& periods)
{
    for (const CollectedPeriod& period : periods.rows) {
        // Collected periods of the holder that end after this row's start.
        CString sql;
        // Only the row's start is compared, and strictly: with a fee collected up to 2024-03-31, a
        // row starting 2024-03-31 passes and one starting 2024-03-30 is refused. A collected
        // period lying wholly after the row refuses it too. Refunded and voided periods do not
        // count.
        sql.Format("select 1 from OTHERCHARGE where ROOMID = '%s' and NAME = '%s' and ownerid = '%s' "
                   "and isrefundment = '未退' and isblank = '0' and opid is not null and ENDTIME > '%s'",
                   DoubleQuotes(room), DoubleQuotes(period.name), DoubleQuotes(periods.ownerId),
                   DoubleQuotes(period.start));
        if (!CAdoUtil::ExecuteString(sql).IsEmpty())
            return "周期性费用“" + period.name + "”的这段时间已经收过费，本次收费没有保存，请重新核对。";
    }
    return "";
}

CString OnceChargeRefusal(const PageRows<ListedOnceCharge>& charges)
{
    for (const ListedOnceCharge& charge : charges.rows) {
        if (!IsOnceChargeAsListed(charge.id, charge.listed))
            return "其它费用“" + charge.name + "”已经收过费、被修改或删除，本次收费没有保存，请重新核对。";
    }
    return "";
}

// kind names the fee in the refusal: "物业费" or "车位费".
CString MonthRefusal(const CString& room, const PageRows<CollectedMonth>& months, const CString& kind)
{
    // Keeps the paid months already read, so twelve rows of one space and year cost one query
    // instead of twelve. Months are compared as numbers, not as text.
    std::map<std::pair<CString, int>, std::set<int>> paid;  // by car space and year
    for (const CollectedMonth& row : months.rows) {
        const int year = LeadingNumber(row.year);
        const int month = LeadingNumber(row.month);
        const auto key = std::make_pair(row.pid, year);
        if (!paid.count(key))
            paid[key] = kind == "车位费" ? PaidCarSpaceMonths(room, months.ownerId, row.pid, year)
                                         : PaidPropertyMonths(room, months.ownerId, year);
        if (paid[key].count(month)) {
            CString text;
            text.Format("%04d年%02d月的%s已经收取，可能是其他收费台刚刚收过。\n本次收费没有保存，请核对后重新收费。",
                        year, month, kind.GetString());
            return text;
        }
    }
    return "";
}

// Why the collection may not be written: another desk collected a checked
// row meanwhile. The pages are asked in the order of their tabs.
CString CollectionRefusal(const DeskCollection& c)
{
    // Each check is wrapped in a lambda so that it queries only when its turn comes: after the
    // first refusal the later pages are not asked. A page whose check flag is off counts as having
    // no refusal.
    const std::function<CString()> checks[] = {
        [&] { return c.readings.check ? ReadingRefusal(c.readings) : CString(); },
        [&] { return c.periods.check ? PeriodRefusal(c.room, c.periods) : CString(); },
        [&] { return c.onceCharges.check ? OnceChargeRefusal(c.onceCharges) : CString(); },
        [&] { return c.propertyMonths.check ? MonthRefusal(c.room, c.propertyMonths, "物业费") : CString(); },
        [&] { return c.carMonths.check ? MonthRefusal(c.room, c.carMonths, "车位费") : CString(); },
    };
    for (const auto& check : checks) {
        if (const CString refusal = check(); !refusal.IsEmpty())
            return refusal;
    }
    return "";
}

void WriteReadings(const DeskCollection& collection)
{
    for (const CollectedReading& reading : collection.readings.rows) {
        // Usage is the difference of the readings times the row's sign: last 120 and reading 150
        // with sign 1 give 30, and last 150 and reading 120 with sign -1 also give 30. Equal texts
        // give 0 without any conversion.
        const double usage =
            reading.reading == reading.last ? 0 : (DoubleOf(reading.reading) - DoubleOf(reading.last)) * reading.sign;
        CString sql;
        // The condition on STATE leaves a reading that is no longer 未收 as it was, so an earlier
        // collection's time and operator are not overwritten.
        sql.Format(
            "update WATANDELE set CHARGE = '%s', CHARGETIME = '%s', STATE = '已收', opid = '%s', reading = '%s', "
            "enddata = '%s', begindata = '%s', amount = '%s' where id = '%s' and STATE = '未收'",
            DoubleQuotes(reading.total), DoubleQuotes(collection.chargeTime), DoubleQuotes(collection.operatorId),
            DoubleQuotes(reading.reading), DoubleQuotes(reading.reading), DoubleQuotes(reading.last),
            DoubleQuotes(CStringHelper::FormateFloat(usage, -1)), DoubleQuotes(reading.id));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

void WritePeriods(const DeskCollection& collection)
{
    for (const CollectedPeriod& period : collection.periods.rows) {
        if (period.periods <= 0)
            continue;
        CString sql;
        // One row covers the whole span from start to end, however many periods it holds. The
        // columns isrefundment and isblank are not set here, so the table has to supply the values
        // that PeriodRefusal filters on.
        sql.Format("insert into OTHERCHARGE(ID, PID, ROOMID, TYPE, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, opid, "
                   "ownerid, amount) values ('%s', '0', '%s', '收入', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
                   CMyHelper::CreateGUID(), DoubleQuotes(collection.room), DoubleQuotes(period.name),
                   DoubleQuotes(period.start), DoubleQuotes(period.end), DoubleQuotes(period.total),
                   DoubleQuotes(collection.chargeTime), DoubleQuotes(collection.operatorId),
                   DoubleQuotes(collection.periods.ownerId), DoubleQuotes(period.amount));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

void WriteOnceCharges(const DeskCollection& collection)
{
    for (const ListedOnceCharge& charge : collection.onceCharges.rows) {
        // The late fee taken is part of what the charge brought in.
        CString sql;
        sql.Format("update ONCECHARGE set sign = '已收', chargetime = '%s', charge = '%s', opid = '%s' "
                   "where id = '%s' and sign = '未收'",
                   DoubleQuotes(collection.chargeTime), DoubleQuotes(charge.amount),
                   DoubleQuotes(collection.operatorId), DoubleQuotes(charge.id));
        CAdoUtil::ExecuteNonQuerySql(sql);
        // The assignment is dropped by room and fee name, not by the charge's id.
        DropOnceChargeAssignment(collection.room, charge.name);
    }
}

// The property and car-space inserts differ in their spacing and the style written.
const char* const kPropertyMonthInsert =
    "insert into propertyfee(id, pid, name,roomid, chargeyear, \t\t\tchargemonth, discount, charge, chargetime, opid, "
    "ownerid, style, amount) values \t\t\t('%s','%s', '%s', '%s',\t'%s', '%s', '%s', '%s', '%s', '%s', '%s', '物业费', "
    "'%s')";
// WriteMonths fills both texts with the same twelve values, so their placeholders must keep one
// order. The style is a literal between the owner id and the amount and takes no value.
const char* const kCarMonthInsert =
    "insert into propertyfee(id, pid, name,roomid, chargeyear, \t\t\tchargemonth, discount, charge, chargetime, opid, "
    "ownerid, style,amount) values ('%s','%s', '%s', '%s',\t\t\t'%s', '%s', '%s', '%s', '%s', '%s', '%s', '车位费', "
    "'%s')";

// Stores the owner id of the month page, the same one MonthRefusal queries with, so a later check
// for that holder finds these rows.
void WriteMonths(const DeskCollection& collection, const PageRows<CollectedMonth>& months, const char* insert)
{
    for (const CollectedMonth& month : months.rows) {
        CString sql;
        sql.Format(insert, DoubleQuotes(CMyHelper::CreateGUID()), DoubleQuotes(month.pid), DoubleQuotes(month.name),
                   DoubleQuotes(collection.room), DoubleQuotes(month.year), DoubleQuotes(month.month),
                   DoubleQuotes(month.discount), DoubleQuotes(month.total), DoubleQuotes(collection.chargeTime),
                   DoubleQuotes(collection.operatorId), DoubleQuotes(months.ownerId), DoubleQuotes(month.amount));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

// The statistics row of the collection and the holder's new carried balance:
// what was due less what was received.
void WriteTakings(const DeskCollection& collection)
{
    // Due 100 and received 80 leave 20 still owed; due 100 and received 120 leave -20, a credit.
    const CString balance = CStringHelper::FormateFloat(
        CStringHelper::atold(collection.due) - CStringHelper::atold(collection.received), -1);
    CString sql;
    sql.Format("insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values\t\t('%s', '0', '%s', "
               "'%s', '%s', '%s')",
               DoubleQuotes(CMyHelper::CreateGUID()), DoubleQuotes(collection.due), DoubleQuotes(collection.received),
               DoubleQuotes(collection.chargeTime), DoubleQuotes(collection.room));
    CAdoUtil::ExecuteNonQuerySql(sql);
    // A room without holder keeps no balance: an empty owner id would be one
    // balance shared by every such room.
    if (collection.ownerId.IsEmpty())
        return;
    // The old balance is removed without being read, so it carries on only if the amount due
    // already includes it. Deleting first also leaves the holder with one row at most, and a zero
    // balance leaves none.
    sql.Format("delete account where ownerid = '%s'", DoubleQuotes(collection.ownerId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (CStringHelper::atold(balance) != 0) {
        sql.Format("insert into account(id, pid, ownerid, money, cdate) \t\tvalues ('%s','0', '%s', '%s', '%s')",
                   DoubleQuotes(CMyHelper::CreateGUID()), DoubleQuotes(collection.ownerId), DoubleQuotes(balance),
                   DoubleQuotes(collection.chargeTime));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

}  // namespace

// Leaves chargeTime untouched on a refusal; otherwise it is replaced by the time written, even if
// the commit then fails. step is called twice, however many rows there are.
Notice CollectAtDesk(const DeskCollection& clicked, const std::function<void()>& step, CString& chargeTime)
{
    CTransactionGuard guard;
    // The checks hold while the guard keeps the write lock.
    const CString refusal = CollectionRefusal(clicked);
    if (!refusal.IsEmpty())
        return {refusal, NoticeIcon::Warning, "提示"};
    DeskCollection collection = clicked;
    // All rows of the collection must share this time, so it is fixed before the first write and
    // put into a copy, since the clicked collection is const.
    collection.chargeTime = chargeTime = FreeChargeTime(clicked.chargeTime, {clicked.room});
    WriteReadings(collection);
    WritePeriods(collection);
    step();
    WriteOnceCharges(collection);
    WriteMonths(collection, collection.propertyMonths, kPropertyMonthInsert);
    step();
    WriteMonths(collection, collection.carMonths, kCarMonthInsert);
    CPopedomMng::GetPopedomMng()->UpdateRoom(collection.room);
    WriteTakings(collection);
    if (!guard.Commit())
        return WriteFailed("收取费用失败！", guard.GetLastError());
    return {};
}

// Months are counted per holder: what another owner paid for the same room does not show. A
// refunded or voided month is left out and can be collected again.
std::set<int> PaidPropertyMonths(const CString& room, const CString& ownerId, int year)
{
    CString sql;
    sql.Format(
        "SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE WHERE \t\tROOMID = '%s' AND CHARGEYEAR = '%s' "
        "and style = '物业费' and isrefundment = '未退'\t\tand ownerid = '%s' and isblank = 0 ORDER BY "
        "CONVERT(int, CHARGEMONTH)",
        DoubleQuotes(room), DoubleQuotes(YearText(year)), DoubleQuotes(ownerId));
    return MonthsOf(sql);
}

// Narrowed to one space through pid, so a holder with two spaces can have March paid for one and
// open for the other. Property fees sit in the same table and are kept apart by style.
std::set<int> PaidCarSpaceMonths(const CString& room, const CString& ownerId, const CString& space, int year)
{
    CString yearText;
    yearText.Format("%d", year);
    CString sql;
    sql.Format(
        "SELECT distinct CONVERT(int, CHARGEMONTH) FROM PROPERTYFEE WHERE \t\tROOMID = '%s' AND CHARGEYEAR = '%s' "
        "and isrefundment = '未退' and isblank = 0\t\tand ownerid = '%s' and style = '车位费' and pid = '%s' ORDER "
        "BY CONVERT(int, CHARGEMONTH)",
        DoubleQuotes(room), DoubleQuotes(yearText), DoubleQuotes(ownerId), DoubleQuotes(space));
    return MonthsOf(sql);
}
