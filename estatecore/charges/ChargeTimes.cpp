#include "estatecore/charges/ChargeTimes.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <set>

namespace {

// The rows a receipt or refund note of a room and time lists, marks printed
// or takes its paid amount from: the table, its time column and the condition
// on the rooms' IN list.
struct TimedRows {
    const char* table;
    const char* time;
    const char* rooms;
};
const TimedRows kTimedRows[] = {
    {"propertyfee", "chargetime", "roomid in (%s)"},
    {"watandele", "chargetime", "roomid in (%s)"},
    {"othercharge", "chargetime", "roomid in (%s)"},
    {"oncecharge", "chargetime", "roomid in (%s)"},
    {"buycharge", "chargetime", "roomid in (%s)"},
    {"[statistics]", "chargetime", "roomid in (%s)"},
    {"nbfee", "chargetime", "cnum in (%s)"},
    {"refundment", "redate", "roomid in (%s)"},
    {"foregiftmng", "paydate", "companyid in (select ownerid from room where num in (%s))"},
    {"foregiftmng", "qdate", "companyid in (select ownerid from room where num in (%s))"},
    {"fithistory", "chargedate", "exists(select 1 from room r where r.id = fithistory.pid and r.num in (%s))"},
    {"fitmentapply", "chargedate", "exists(select 1 from room r where r.id = fitmentapply.pid and r.num in (%s))"},
};

// The times from `from` on that rows of the rooms (an IN list) carry. Texts
// of the one form "yyyy-mm-dd hh:mm:ss" compare as their times do.
std::set<CString> TimesTaken(const CString& from, const CString& rooms)
{
    CString sql;
    for (const TimedRows& rows : kTimedRows) {
        CString condition;
        condition.Format(rows.rooms, rooms);
        CString select;
        select.Format("select %s from %s where %s >= '%s' and %s", rows.time, rows.table, rows.time, DoubleQuotes(from),
                      condition);
        sql += (sql.IsEmpty() ? CString() : CString(" union all ")) + select;
    }
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::set<CString> times;
    for (const auto& row : rows)
        times.insert(row[0]);
    return times;
}

}  // namespace

CString FreeChargeTime(const CString& from, const std::vector<CString>& rooms)
{
    if (rooms.empty())
        return from;
    CString list;
    CViewKitHelper::GetReplaceString(list, rooms.data(), static_cast<int>(rooms.size()));
    const std::set<CString> taken = TimesTaken(from, list);
    CString time = from;
    while (taken.count(time))
        time = CStringHelper::GetDate(time, 0, 0, 0, 0, 0, 1);
    return time;
}
