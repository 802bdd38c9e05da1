/*
 * Carries out refunds and deletions, each under a CTransactionGuard that is committed as the last
 * step, so a return before Commit keeps nothing. Both kinds of refund run through
 * WriteTimedRefunds and differ in the head statement and in the function that writes one line.
 * Clearing charge records goes row by row and checks each against what was listed, while clearing
 * purchases is a single delete by criteria.
 */
#include "estatecore/queries/QueryWrites.h"

#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

// Marks the charge through RefundCharge first, so a refused charge gets no refund line.
CString WriteRoomRefundLine(const ListedCharge& charge, const CString& refundId)
{
    if (const CString refusal = RefundCharge(charge.id, "房间" + charge.holder, charge.fee); !refusal.IsEmpty())
        return refusal;
    CString sql;
    // The pid decides three values. A pid such as 'A12' is stored as car number with quantity 1,
    // and the belonging date comes from the remark. With '0' the date also comes from the remark,
    // but there is no car number and RefundQuantity gives the quantity. An empty pid differs from
    // '0' in taking the date from the charge time.
    sql.Format("select pid from propertyfee where id='%s'", DoubleQuotes(charge.id));
    const CString pid = CAdoUtil::ExecuteString(sql);
    const CString carNum = !pid.IsEmpty() && pid != "0" ? pid : CString();
    const CString belong = RefundBelongDate(pid.IsEmpty() ? charge.time : charge.remark);
    sql.Format(
        "INSERT INTO REFUNDMENTC (ID, PID, NAME, CHARGE, REMARK, CHARGETIME, BELONGDATE, UNPRICE, CARNUM, ChargeID, "
        "amount) VALUES ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
        CMyHelper::CreateGUID(), refundId, DoubleQuotes(charge.fee), DoubleQuotes(charge.amount),
        DoubleQuotes(charge.remark), DoubleQuotes(charge.time), DoubleQuotes(belong), DoubleQuotes(charge.price),
        DoubleQuotes(carNum), DoubleQuotes(charge.id),
        carNum.IsEmpty() ? DoubleQuotes(RefundQuantity(charge.fee, charge.holder)) : CString("1"));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return "";
}

// Unlike the room version, the line is inserted before RefundCharge can refuse, so a refusal has
// to end without a commit to take the line back.
CString WriteNonBusinessRefundLine(const ListedCharge& charge, const CString& refundId)
{
    CString sql;
    sql.Format("insert into refundmentc (id, pid, name, charge, remark, chargetime, belongdate, unprice, carnum, "
               "ChargeID) values ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '', '%s')",
               CMyHelper::CreateGUID(), refundId, DoubleQuotes(charge.fee), DoubleQuotes(charge.amount),
               DoubleQuotes(charge.remark), DoubleQuotes(charge.time), DoubleQuotes(RefundBelongDate(charge.time)),
               DoubleQuotes(charge.price), DoubleQuotes(charge.id));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return RefundCharge(charge.id, "客户" + charge.holder, charge.fee);
}

// The values as an IN list, each quoted; it starts with '' so that no value
// still makes valid SQL, as the query forms' lists do.
CString ClearedValues(const std::vector<CString>& values)
{
    // The values 3 and 7 give '','3','7'.
    CString list = "''";
    for (const CString& value : values)
        list += ",'" + DoubleQuotes(value) + "'";
    return list;
}

// The rooms whose collected or charged records the ids name: cleared, what
// they paid is owed again.
CString RoomsOfRecords(const std::vector<CString>& ids)
{
    // An id does not tell its table, so each of the four is searched with the same list; UNION
    // names a room once however many of its records are given.
    const CString list = ClearedValues(ids);
    CString sql;
    sql.Format("select roomid from propertyfee where id in (%s) union select roomid from watandele where id in (%s) "
               "union select roomid from othercharge where id in (%s) union select roomid from oncecharge where id "
               "in (%s)",
               list, list, list, list);
    return sql;
}

// Deletes the record from whichever charge table holds it, only while it is
// as listed and not voided: the rows deleted, or -1 when a statement failed.
long DeleteListedRecord(const ListedRecord& record)
{
    // The record does not say which table it came from, so all five are tried and those without it
    // add 0. A sum of 0 means no table still holds it as listed.
    long deleted = 0;
    for (const char* table : {"propertyfee", "watandele", "othercharge", "oncecharge", "buycharge"}) {
        // The values must stand in the same order as the column names passed with the table below:
        // room, time, printed state.
        const ListedRow listed{FormatQuoted("id = '%s' and isblank = '0'", record.id),
                               {record.room, record.time, record.printed}};
        const long changed =
            CAdoUtil::ExecuteChanges(DeleteListedRow({table, {"roomid", "chargetime", "isp"}}, listed));
        if (changed < 0)
            return -1;
        deleted += changed;
    }
    return deleted;
}

// Writes the refunds under the first second from the refund's time that
// none of its holders carries yet, answered in time.
Notice WriteTimedRefunds(const ChargeRefund& listed, const char* headSql, const RefundLine& line,
                         const std::function<void()>& step, long double& total, CString& time)
{
    CTransactionGuard guard;
    ChargeRefund refund = listed;
    // Found inside the transaction and set in both the copy and the caller's variable, so the time
    // reported is the one written. The caller's time changes even when the refund is then refused.
    refund.time = time = FreeChargeTime(listed.time, RefundHolders(listed));
    WrittenRefunds written;
    if (const Notice notice = WriteChargeRefunds(refund, headSql, line, step, written))
        return notice;
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    // Set only after the commit, so a failed refund leaves the caller's total untouched.
    total = written.total;
    return {};
}

}  // namespace

Notice RefundRoomCharges(const ChargeRefund& refund, long double& total, const std::function<void()>& step,
                         CString& time)
{
    return WriteTimedRefunds(refund, kRoomRefundHeadSql, WriteRoomRefundLine, step, total, time);
}

Notice RefundNonBusinessFees(const ChargeRefund& refund, long double& total, const std::function<void()>& step,
                             CString& time)
{
    // The five placeholders are filled in this order: id, operator, date, room and client number.
    // The last one looks up the owner's id in clientinfo, and isnb '1' is fixed.
    const char* const headSql = "insert into refundment (id, pid, opid, charge, redate, roomid, isnb, ownerid) values "
                                "('%s', '0', '%s', '', '%s', '%s', '1', (select id from clientinfo where num = '%s'))";
    return WriteTimedRefunds(refund, headSql, WriteNonBusinessRefundLine, step, total, time);
}

Notice ClearChargeRecords(const std::vector<ListedRecord>& records)
{
    CTransactionGuard guard;
    std::vector<CString> ids;
    for (const ListedRecord& record : records)
        ids.push_back(record.id);
    // Must come before the deletes: the rooms are found through the records themselves, which are
    // gone afterwards.
    if (!ids.empty())
        Session().UpdateRooms(RoomsOfRecords(ids));
    for (const ListedRecord& record : records) {
        const long deleted = DeleteListedRecord(record);
        // Goes on to Commit instead of returning, relying on it to answer false after a failed
        // statement so that the database's reason reaches the operator.
        if (deleted < 0)
            break;
        // Returning here skips the commit, which also takes back the deletes of earlier records. A
        // record listed twice is refused too, as its second delete finds no row.
        if (deleted == 0)
            return ChangedMeanwhile({"清理失败！", "删除"},
                                    "房间" + record.room + "于" + record.time + "收取的" + record.fee);
    }
    if (!guard.Commit())
        return WriteFailed("清理失败！", guard.GetLastError());
    return {};
}

Notice ClearPurchases(const PurchaseClearing& clearing)
{
    CString sql;
    // "%" becomes an empty start, so the pattern is a lone % and matches any text; another value
    // goes through LikeLiteral, whose escape sign the ESCAPE clause names. A start of 3- gives the
    // pattern 3-%. BETWEEN includes both ends of the period.
    sql.Format("delete from BUYCHARGE where roomid in (select num from room where num like '%s%%' escape '\\' and "
               "pid in (%s)) and name in (%s) and reopid in (select id from operatorpopedom where username like "
               "'%s%%' escape '\\') and chargetime between '%s' and '%s'",
               clearing.room == "%" ? CString() : LikeLiteral(clearing.room), ClearedValues(clearing.cells),
               ClearedValues(clearing.fees),
               clearing.operatorName == "%" ? CString() : LikeLiteral(clearing.operatorName),
               DoubleQuotes(clearing.start), DoubleQuotes(clearing.end));
    CTransactionGuard guard;
    // The number of rows deleted is not read, so a clearing that matches nothing still counts as
    // done.
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("清理失败！", guard.GetLastError());
    return {};
}
