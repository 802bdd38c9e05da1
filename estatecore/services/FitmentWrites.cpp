/*
 * Builds and runs the statements that open, save, charge, void, refund and end a decoration
 * application. Each public function holds a transaction guard and commits as its last step, so an
 * early return leaves nothing written. Updates repeat in their WHERE clause the values the form
 * had read, and a count of zero changed rows therefore means that another desk came first. A
 * second read then finds out which condition failed and picks the message for the operator. The
 * column tables at the top fix the order of the arrays the forms pass in.
 */
#include "estatecore/services/FitmentWrites.h"

#include "estatecore/charges/ChargeTimes.h"
#include "platform/rowgate/RowGate.h"

// The row number is the index into the prices, amounts and counts of FitmentCharge, so index 2
// means TRANSPORTPRICE, WASTATE and WASTAM. The amount names serve twice: CollectFitmentCharge
// writes the same amounts to columns of these names in FITMENTAPPLY.
const FitmentItemColumns kFitmentItemColumns[7] = {
    {"OWNERPRICE", "OWNERENSURE", "OWNERAM"},     {"COMPANYPRICE", "COMPANYENSURE", "COMAM"},
    {"TRANSPORTPRICE", "WASTATE", "WASTAM"},      {"MATERIALPRICE", "MATERIAL", "MATAM"},
    {"IOCARDPRICE", "IOCARD", "IOCAM"},           {"IOCARDENSUREPRICE", "IOCARDENSURE", "IOCSURAM"},
    {"CLEANPRICE", "WASTATEENSURE", "WASTSURAM"},
};

// Index i pairs the column with texts[i] and listed[i] of FitmentApplication, so reordering this
// table without the form would write texts into the wrong columns.
const char* const kFitmentFormColumns[11] = {"OWNERPHONE", "FITMENTCOMPANY", "PRINCIPAL", "PPHONE",
                                             "COST",       "FITMENTDAYS",    "CONTENT",   "IDEA",
                                             "PAYEE",      "CHECKNAME",      "CHECKDATE"};

namespace {

// The application's paid amount, refunded amount and refund time columns of each deposit.
struct DepositColumns {
    const char* paid;
    const char* refund;
    const char* time;
};
// The order is that of the arrays in DepositPayBack. These deposits are items 0, 1, 6 and 5 of
// kFitmentItemColumns, so an index into one table does not fit the other.
const DepositColumns kDepositColumns[4] = {
    {"OWNERENSURE", "OWNERENSUREPB", "OEDATE"},
    {"COMPANYENSURE", "COMPANYENSUREPB", "CEDATE"},
    {"WASTATEENSURE", "WASTATEENSUREPB", "WEDATE"},
    {"IOCARDENSURE", "IOCARDENSUREPB", "IOEDATE"},
};

// The reasons that WriteFailed puts after its headline. This one answers a charge or a void, while
// the next one, with the words turned round, answers a refund or the end of a decoration.
const char kVoidOrEnded[] = "该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。";
const char kEndedOrVoid[] = "该装修已经结束或已作废，可能是其他收费台刚刚处理过。";
const char kCharged[] = "该装修费已经收取，可能是其他收费台刚刚处理过。";
const char kPaidBack[] = "该押金已经退款，可能是其他收费台刚刚处理过。";
const char kDepositCollected[] = "该装修又收取了押金，可能是其他收费台刚刚处理过。";
const char kSumChanged[] = "该装修单的收费金额已经改变，可能是其他收费台刚刚处理过。";
const char kApplicationGone[] =
    "该装修申请已经作废或装修已经结束，可能是其他操作员刚刚处理过。\n本次保存没有生效，请关闭后重新打开。";
const char kApplicationChanged[] =
    "该装修申请已经被修改，可能是其他操作员刚刚处理过。\n本次保存没有生效，请关闭后重新打开。";

// The condition that the column still holds what the form listed (a NULL is listed as "").
CString AsListed(const char* column, const CString& listed)
{
    // The text starts with " and ", so it has to follow a condition. For COST listed as "" it
    // gives " and isnull(COST, '') = ''", which holds for a NULL as well as for an empty text; a
    // plain comparison would fail on the NULL and refuse an unchanged row.
    return CString(" and isnull(") + column + ", '') = '" + DoubleQuotes(listed) + "'";
}

// The statement names no columns, so the 25 values must follow the column order of CHARGE:
// application, room, an empty text, seven prices, seven amounts, the total, then seven counts.
CString InsertChargeSql(const FitmentCharge& charge)
{
    // Prices sit at 0 to 6, amounts at 7 to 13 and counts at 14 to 20; item 2 is found at 2, 9 and
    // 16. The split at 14 lets the total go between amounts and counts.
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

// Sets the new figures and demands the listed ones in the same statement, so check and write
// cannot be separated by another desk. The total is set but not compared; a change is noticed
// through the 21 item columns.
CString UpdateChargeSql(const FitmentCharge& charge)
{
    CString sql = "UPDATE CHARGE SET ";
    for (int i = 0; i < 7; ++i) {
        sql += CString(kFitmentItemColumns[i].price) + " = '" + DoubleQuotes(charge.prices[i]) + "', ";
        sql += CString(kFitmentItemColumns[i].amount) + " = '" + DoubleQuotes(charge.amounts[i]) + "', ";
        sql += CString(kFitmentItemColumns[i].count) + " = '" + DoubleQuotes(charge.counts[i]) + "', ";
    }
    // Every item assignment above ends in a comma, so SUMMONEY has to close the SET list before
    // WHERE begins.
    CString tail;
    tail.Format("SUMMONEY = '%s' WHERE PID = '%s' and ID = '%s'", DoubleQuotes(charge.total),
                DoubleQuotes(charge.roomId), DoubleQuotes(charge.applyId));
    for (int i = 0; i < 7; ++i) {
        tail += AsListed(kFitmentItemColumns[i].price, charge.listed.prices[i]);
        tail += AsListed(kFitmentItemColumns[i].amount, charge.listed.amounts[i]);
        tail += AsListed(kFitmentItemColumns[i].count, charge.listed.counts[i]);
    }
    return sql + tail;
}

// The charge row as the form listed it: inserted when there was none, else
// updated. FALSE, with nothing written, when another desk wrote it since.
BOOL WriteChargeRow(const FitmentCharge& charge)
{
    if (charge.listed.found)
        return CAdoUtil::ExecuteChanges(UpdateChargeSql(charge)) != 0;
    CString sql;
    sql.Format("SELECT SUMMONEY FROM CHARGE with(nolock) WHERE PID='%s' and id='%s'", DoubleQuotes(charge.roomId),
               DoubleQuotes(charge.applyId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // The presence of a row decides, whatever its total is: the form listed none, so another desk
    // must have inserted it.
    if (!rows.empty())
        return FALSE;
    CAdoUtil::ExecuteNonQuerySql(InsertChargeSql(charge));
    return TRUE;
}

// Why the application no longer holds the deposits the form listed.
CString ChangedSinceListed(const CString& table, const CString& filter, const DepositPayBack& payBack)
{
    // Asks again with the same filter but without the listed values. The order of the tests
    // matters: no row means ended or void, then a differing refund means paid back, and what is
    // left is a changed paid amount.
    CString sql = "SELECT ";
    for (int i = 0; i < 4; ++i)
        sql += CString(i ? ", " : "") + kDepositColumns[i].refund;
    CAdoRows rows;
    CAdoUtil::ReadRows(sql + " FROM " + table + " WHERE " + filter, rows);
    if (rows.empty())
        return kEndedOrVoid;
    for (int i = 0; i < 4; ++i) {
        if (rows[0][i] != payBack.listedRefunds[i])
            return kPaidBack;
    }
    // WriteRefund compares paid and refunded amounts alone, so with the refunds unchanged it was a
    // paid amount that differed.
    return kDepositCollected;
}

// A refund made now is sent to the head office again, with its operator.
Notice WriteRefund(const CString& table, const DepositPayBack& payBack)
{
    // The same filter serves FITMENTAPPLY and FITHISTORY, so both tables need these column names,
    // and the history row must still carry isblank '0'.
    const CString filter = "PID = '" + DoubleQuotes(payBack.roomId) + "' and isblank = '0' and ID = '" +
                           DoubleQuotes(payBack.applyId) + "'";
    CString sql = "UPDATE " + table + " SET ";
    // The amounts and times of all four deposits are written in every run, so the caller must pass
    // the existing values for a deposit it does not refund now, or they would be overwritten.
    for (int i = 0; i < 4; ++i)
        sql += CString(kDepositColumns[i].refund) + " = '" + DoubleQuotes(payBack.amounts[i]) + "', ";
    for (int i = 0; i < 4; ++i)
        sql += CString(kDepositColumns[i].time) + " = '" + DoubleQuotes(payBack.times[i]) + "', ";
    const CString op = DoubleQuotes(payBack.operatorId);
    sql += "sumpb = '" + DoubleQuotes(payBack.total) + "', opid = '" + op + "'";
    // A run that refunds nothing still records the operator in opid, but leaves risup and qopid as
    // they were.
    if (payBack.refundsNow)
        sql += ", risup = 0, qopid = '" + op + "'";
    CString listed;
    for (int i = 0; i < 4; ++i)
        listed += AsListed(kDepositColumns[i].paid, payBack.listedPaid[i]) +
                  AsListed(kDepositColumns[i].refund, payBack.listedRefunds[i]);
    // The form decided which deposits are open from what it listed: a deposit
    // that another desk paid or paid back since changes no row.
    if (CAdoUtil::ExecuteChanges(sql + " WHERE " + filter + listed) == 0)
        return WriteFailed("保存失败！", ChangedSinceListed(table, filter, payBack));
    return {};
}

// Why the valid application of the filter can no longer be voided.
CString WhyNotVoidable(const CString& filter)
{
    // Looks at the refund times first, because VoidFitment demands that all of them are empty.
    // When the row is there and no time is filled, the total is the one condition left that can
    // have failed.
    CString sql = "SELECT ";
    for (int i = 0; i < 4; ++i)
        sql += CString(i ? ", " : "") + kDepositColumns[i].time;
    CAdoRows rows;
    CAdoUtil::ReadRows(sql + " FROM FITMENTAPPLY WHERE " + filter, rows);
    if (rows.empty())
        return kVoidOrEnded;
    for (const CString& time : rows[0]) {
        if (!time.IsEmpty())
            return kPaidBack;
    }
    return kSumChanged;
}

}  // namespace

CString OpenFitmentApplication(const CString& roomId, const CString& ownerId)
{
    // Found and made in one transaction: two desks opening the room at once
    // make one application between them.
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT ID FROM FITMENTAPPLY WHERE PID='%s' and ownerid = '%s' and isblank='0'", DoubleQuotes(roomId),
               DoubleQuotes(ownerId));
    const CString found = CAdoUtil::ExecuteString(sql);
    // Leaving without a commit loses nothing here, since this path has only read.
    if (!found.IsEmpty())
        return found;
    const CString id = CMyHelper::CreateGUID();
    sql.Format("INSERT INTO FITMENTAPPLY(ID, PID, ownerid) VALUES('%s','%s', '%s')", DoubleQuotes(id),
               DoubleQuotes(roomId), DoubleQuotes(ownerId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The new ID is handed out only after the commit, so a caller does not hold the ID of an
    // application that was not stored.
    return guard.Commit() ? id : CString();
}

Notice SaveFitmentApplication(const FitmentApplication& form)
{
    CString filter;
    filter.Format("ID = '%s' and PID = '%s' and isblank = '0'", DoubleQuotes(form.applyId), DoubleQuotes(form.roomId));
    CString sql = "UPDATE FITMENTAPPLY SET ";
    CString listed;
    // One loop builds both the SET list and the comparison, which keeps column, new text and
    // listed text in step.
    for (int i = 0; i < 11; ++i) {
        sql += CString(kFitmentFormColumns[i]) + " = '" + DoubleQuotes(form.texts[i]) + "', ";
        listed += AsListed(kFitmentFormColumns[i], form.listed[i]);
    }
    sql += "opid = '" + DoubleQuotes(form.operatorId) + "' WHERE " + filter + listed;
    CTransactionGuard guard;
    if (CAdoUtil::ExecuteChanges(sql) == 0) {
        // The same filter without the listed values: a row found now means that the application is
        // still valid and its form columns were changed; none means that it was voided or ended.
        const bool gone = CAdoUtil::ExecuteString("SELECT ID FROM FITMENTAPPLY WHERE " + filter).IsEmpty();
        return WriteFailed("保存失败！", gone ? kApplicationGone : kApplicationChanged);
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice CollectFitmentCharge(const FitmentCharge& charge, CString& chargeTime)
{
    const CString room = DoubleQuotes(charge.roomId);
    const CString apply = DoubleQuotes(charge.applyId);
    CTransactionGuard guard;
    CString sql;
    // A void or ended application takes no more charges.
    sql.Format("SELECT ID FROM FITMENTAPPLY WHERE ID = '%s' and PID = '%s' and isblank = '0'", apply, room);
    // An empty application ID is refused before the query is run.
    if (charge.applyId.IsEmpty() || CAdoUtil::ExecuteString(sql).IsEmpty())
        return WriteFailed("保存失败！", kVoidOrEnded);
    // The charge row is settled before the application is touched, and a refusal leaves both
    // unwritten.
    if (!WriteChargeRow(charge))
        return WriteFailed("保存失败！", kCharged);
    sql.Format("select num from room where id = '%s'", room);
    // The room number is what FreeChargeTime checks the time against. The answer is placed in
    // chargeTime before the commit, so the caller may use it only when the returned notice is
    // empty.
    chargeTime = FreeChargeTime(charge.chargeTime, {CAdoUtil::ExecuteString(sql)});
    sql.Format("UPDATE FITMENTAPPLY SET CHARGEDATE = '%s', ", DoubleQuotes(chargeTime));
    // Copies the seven amounts into the application, where the deposit amounts are later compared
    // as paid amounts by WriteRefund.
    for (int i = 0; i < 7; ++i)
        sql += CString(kFitmentItemColumns[i].amount) + " = '" + DoubleQuotes(charge.amounts[i]) + "', ";
    CString tail;
    // SUM is the name of an SQL function, hence the brackets round the column. Setting isup to 0
    // marks the application to be sent again.
    tail.Format("[SUM] = '%s', FSUM = '%s', opid = '%s', isup = 0 WHERE ID = '%s' and isblank = '0'",
                DoubleQuotes(charge.total), DoubleQuotes(charge.received), DoubleQuotes(charge.operatorId), apply);
    CAdoUtil::ExecuteNonQuerySql(sql + tail);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// The application and every bill printed for it become void; both are sent
// to the head office again. Money paid back stays with the application: one
// with a refund is not voided, nor one collected again since the form read it.
Notice VoidFitment(const FitmentVoid& listed)
{
    CString filter;
    filter.Format("ID = '%s' and PID = '%s' and ownerid = '%s' and isblank = '0'", DoubleQuotes(listed.applyId),
                  DoubleQuotes(listed.roomId), DoubleQuotes(listed.ownerId));
    CString sql = "update FITMENTAPPLY set isblank = '1', isup = 0 where " + filter;
    // A filled refund time on any of the four deposits makes the update match no row, which is
    // what keeps a refunded application from being voided.
    for (const DepositColumns& deposit : kDepositColumns)
        sql += AsListed(deposit.time, "");
    sql += AsListed("[SUM]", listed.listedSum);
    CTransactionGuard guard;
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return WriteFailed("装修作废失败！", WhyNotVoidable(filter));
    // Bills are found through their items, whose entityid begins with the application ID: for F1
    // the pattern is 'F1%'. The escape clause belongs to LikeLiteral, so that wildcard characters
    // within the ID are matched as themselves. This runs after the application's own update, so a
    // refused void leaves the bills alone.
    sql.Format("update FEEBILL set state = '0', isup = 0 where id in (select pid from feebillitem where entityid like "
               "'%s%%' escape '\\')",
               LikeLiteral(listed.applyId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("装修作废失败！", guard.GetLastError());
    return {};
}

Notice PayBackDeposits(const DepositPayBack& payBack)
{
    CTransactionGuard guard;
    // A notice counts as true when it carries a refusal; returning it here skips the commit.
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
    sql.Format("delete fitmentapply where pid='%s' and isblank=0 and id='%s'", DoubleQuotes(payBack.roomId),
               DoubleQuotes(payBack.applyId));
    // The delete comes first because it produces the history row that the refund is written to. No
    // deleted row means that another desk ended or voided the application.
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return WriteFailed("保存失败！", kEndedOrVoid);
    // The listed amounts are now checked against the history row. If they differ, the return
    // without a commit takes back the delete too, and the decoration stays open.
    if (const Notice refused = WriteRefund("FITHISTORY", payBack))
        return refused;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
