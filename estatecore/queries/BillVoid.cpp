#include "estatecore/queries/BillVoid.h"

#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/RowGate.h"

namespace {

// A refund note's lines carry the ids of refund lines: their refunds become
// void and every charge those refunds returned is owed again.
BOOL VoidRefunds(const CString& lineIds)
{
    CStringArray ids;
    SplitToArray(lineIds, ids);
    CString list = "''";
    for (int i = 0; i < ids.GetSize(); ++i)
        list += ",'" + DoubleQuotes(ids[i]) + "'";
    CString refunds;
    refunds.Format("select pid from refundmentc where id in (%s)", list);
    CString sql;
    sql.Format("update refundment set isblank = '1' where id in (%s)", refunds);
    for (const char* table : {"propertyfee", "othercharge", "watandele", "oncecharge", "buycharge", "nbfee"}) {
        CString restore;
        restore.Format(";update %s set isrefundment = '未退' where id in (select chargeid from refundmentc where pid "
                       "in (%s))",
                       table, refunds);
        sql += restore;
    }
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

}  // namespace

BillVoid VoidBill(const CString& billId, const CString& kind)
{
    CTransactionGuard guard;
    CString sql;
    // Voided twice, a refund note would make its charges owed again after
    // they were refunded anew in between.
    sql.Format("update feebill set state = '0' where id = '%s' and state <> '0'", DoubleQuotes(billId));
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return BillVoid::AlreadyVoid;
    sql.Format("select entityid from feebillitem\twhere pid = '%s'", DoubleQuotes(billId));
    CAdoRows lines;
    if (!CAdoUtil::ReadRows(sql, lines))
        return BillVoid::Failed;
    for (const auto& line : lines) {
        if (!line[0].IsEmpty())
            kind == "2" ? VoidRefunds(line[0]) : BlankOutCharges(line[0]);
    }
    return guard.Commit() ? BillVoid::Done : BillVoid::Failed;
}
