#include "estatecore/queries/BillVoid.h"

#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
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

// Marks the bill void with what its lines stand for, inside the caller's
// transaction; FALSE when it was void already. A failed statement fails the
// transaction.
BOOL VoidById(const CString& billId, const CString& kind)
{
    if (!MarkBillsVoid({billId, "", ""}))
        return FALSE;
    CString sql;
    sql.Format("select entityid from feebillitem\twhere pid = '%s'", DoubleQuotes(billId));
    CAdoRows lines;
    CAdoUtil::ReadRows(sql, lines);
    for (const auto& line : lines) {
        if (!line[0].IsEmpty())
            kind == "2" ? VoidRefunds(line[0]) : BlankOutCharges(line[0]);
    }
    return TRUE;
}

}  // namespace

Notice VoidListedBills(const std::vector<ListedBill>& bills, const CString& kind)
{
    CTransactionGuard guard;
    for (const ListedBill& bill : bills) {
        if (!VoidById(bill.id, kind)) {
            CString refusal;
            refusal.Format("单据%s已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存，请重新查询。",
                           bill.number.GetString());
            return {refusal, NoticeIcon::Warning, "提示"};
        }
        CPopedomMng::GetPopedomMng()->UpdateRoom(bill.room);
    }
    if (!guard.Commit())
        return WriteFailed("单据作废失败！", guard.GetLastError());
    return {};
}

Notice VoidBill(const CString& billId, const CString& kind)
{
    CTransactionGuard guard;
    if (!VoidById(billId, kind))
        return {"该单据已是作废单据！", NoticeIcon::Information, "提示"};
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsPattern);
    if (!guard.Commit())
        return WriteFailed("单据作废失败！", guard.GetLastError());
    return {};
}
