#include "estatecore/services/FitmentWrites.h"

#include "platform/rowgate/RowGate.h"

namespace {

}  // namespace

const FitmentItemColumns kFitmentItemColumns[7] = {
    {"OWNERPRICE", "OWNERENSURE", "OWNERAM"},     {"COMPANYPRICE", "COMPANYENSURE", "COMAM"},
    {"TRANSPORTPRICE", "WASTATE", "WASTAM"},      {"MATERIALPRICE", "MATERIAL", "MATAM"},
    {"IOCARDPRICE", "IOCARD", "IOCAM"},           {"IOCARDENSUREPRICE", "IOCARDENSURE", "IOCSURAM"},
    {"CLEANPRICE", "WASTATEENSURE", "WASTSURAM"},
};

namespace {

// The application's refunded amount and time columns of each deposit.
struct DepositColumns {
    const char* refund;
    const char* time;
};
const DepositColumns kDepositColumns[4] = {
    {"OWNERENSUREPB", "OEDATE"},
    {"COMPANYENSUREPB", "CEDATE"},
    {"WASTATEENSUREPB", "WEDATE"},
    {"IOCARDENSUREPB", "IOEDATE"},
};

CString InsertChargeSql(const FitmentCharge& charge)
{
    CString values[21];
    for (int i = 0; i < 7; ++i) {
        values[i] = DoubleQuotes(charge.prices[i]);
        values[7 + i] = DoubleQuotes(charge.amounts[i]);
        values[14 + i] = DoubleQuotes(charge.counts[i]);
    }
    CString sql;
    sql.Format("INSERT INTO CHARGE VALUES('%s','%s','',", DoubleQuotes(charge.applyId), DoubleQuotes(charge.roomId));
    for (int i = 0; i < 14; ++i)
        sql += "'" + values[i] + "',";
    sql += "'" + DoubleQuotes(charge.total) + "'";
    for (int i = 14; i < 21; ++i)
        sql += ",'" + values[i] + "'";
    return sql + ")";
}

CString UpdateChargeSql(const FitmentCharge& charge)
{
    CString sql = "UPDATE CHARGE SET ";
    for (int i = 0; i < 7; ++i) {
        sql += CString(kFitmentItemColumns[i].price) + " = '" + DoubleQuotes(charge.prices[i]) + "', ";
        sql += CString(kFitmentItemColumns[i].amount) + " = '" + DoubleQuotes(charge.amounts[i]) + "', ";
        sql += CString(kFitmentItemColumns[i].count) + " = '" + DoubleQuotes(charge.counts[i]) + "', ";
    }
    CString tail;
    tail.Format("SUMMONEY = '%s' WHERE PID = '%s' and ID = '%s'", DoubleQuotes(charge.total),
                DoubleQuotes(charge.roomId), DoubleQuotes(charge.applyId));
    return sql + tail;
}

// A refund made now is sent to the head office again, with its operator.
Notice WriteRefund(const CString& table, const DepositPayBack& payBack)
{
    const CString filter = "PID = '" + DoubleQuotes(payBack.roomId) + "' and isblank = '0' and ID = '" +
                           DoubleQuotes(payBack.applyId) + "'";
    if (CAdoUtil::ExecuteString("SELECT ID FROM " + table + " WHERE " + filter).IsEmpty())
        return WriteFailed("保存失败！");
    CString sql = "UPDATE " + table + " SET ";
    for (int i = 0; i < 4; ++i)
        sql += CString(kDepositColumns[i].refund) + " = '" + DoubleQuotes(payBack.amounts[i]) + "', ";
    for (int i = 0; i < 4; ++i)
        sql += CString(kDepositColumns[i].time) + " = '" + DoubleQuotes(payBack.times[i]) + "', ";
    const CString op = DoubleQuotes(payBack.operatorId);
    sql += "sumpb = '" + DoubleQuotes(payBack.total) + "', opid = '" + op + "'";
    if (payBack.refundsNow)
        sql += ", risup = 0, qopid = '" + op + "'";
    CAdoUtil::ExecuteNonQuerySql(sql + " WHERE " + filter);
    return {};
}

}  // namespace

Notice CollectFitmentCharge(const FitmentCharge& charge)
{
    const CString room = DoubleQuotes(charge.roomId);
    const CString apply = DoubleQuotes(charge.applyId);
    CTransactionGuard guard;
    CString sql;
    // A void or ended application takes no more charges.
    sql.Format("SELECT ID FROM FITMENTAPPLY WHERE ID = '%s' and PID = '%s' and isblank = '0'", apply, room);
    if (charge.applyId.IsEmpty() || CAdoUtil::ExecuteString(sql).IsEmpty())
        return WriteFailed("保存失败！");
    sql.Format("SELECT SUMMONEY FROM CHARGE with(nolock) WHERE PID='%s' and id='%s'", room, apply);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    CAdoUtil::ExecuteNonQuerySql(rows.empty() ? InsertChargeSql(charge) : UpdateChargeSql(charge));
    sql.Format("UPDATE FITMENTAPPLY SET CHARGEDATE = '%s', ", DoubleQuotes(charge.chargeTime));
    for (int i = 0; i < 7; ++i)
        sql += CString(kFitmentItemColumns[i].amount) + " = '" + DoubleQuotes(charge.amounts[i]) + "', ";
    CString tail;
    tail.Format("[SUM] = '%s', FSUM = '%s', opid = '%s', isup = 0 WHERE ID = '%s' and isblank = '0'",
                DoubleQuotes(charge.total), DoubleQuotes(charge.received), DoubleQuotes(charge.operatorId), apply);
    CAdoUtil::ExecuteNonQuerySql(sql + tail);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// The application and every bill printed for it become void; both are sent
// to the head office again.
Notice VoidFitment(const CString& applyId, const CString& roomId, const CString& ownerId)
{
    CTransactionGuard guard;
    CString sql;
    sql.Format("update FITMENTAPPLY set isblank = '1', isup = 0 where PID = '%s' and ownerid = '%s' and isblank = '0'",
               DoubleQuotes(roomId), DoubleQuotes(ownerId));
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return WriteFailed("装修作废失败！", "该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。");
    sql.Format("update FEEBILL set state = '0', isup = 0 where id in (select pid from feebillitem where entityid like "
               "'%s%%' escape '\\')",
               LikeLiteral(applyId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("装修作废失败！", guard.GetLastError());
    return {};
}

Notice PayBackDeposits(const DepositPayBack& payBack)
{
    CTransactionGuard guard;
    if (const Notice refused = WriteRefund("FITMENTAPPLY", payBack))
        return refused;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// The database keeps the deleted application in the history; its refund
// columns are written to that very row.
Notice EndFitment(const DepositPayBack& payBack)
{
    CTransactionGuard guard;
    CString sql;
    sql.Format("delete fitmentapply where pid='%s' and isblank=0", DoubleQuotes(payBack.roomId));
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return WriteFailed("保存失败！", "该装修已经结束或已作废，可能是其他收费台刚刚处理过。");
    if (const Notice refused = WriteRefund("FITHISTORY", payBack))
        return refused;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
