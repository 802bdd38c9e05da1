/*
 * Writes a refund as one head row in refundment and one row per line in refundmentc, and deletes
 * items from the latter. For each line the source row is claimed first, by a change that succeeds
 * only while the row is still refundable, and the refund line is inserted after it. Both public
 * functions open a transaction guard before their first write, and a return before its Commit
 * keeps nothing.
 */
#include "estatecore/collection/RefundWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

namespace {

// "" or why the line may not be refunded.
CString WriteOwnerRefundLine(const OwnerRefund& refund, const RefundLineForm& line, const CString& refundId,
                             const CString& time)
{
    CString amount = line.amount;
    // A shown amount of "1,250.00" is stored as "1250.00".
    amount.Replace(",", "");
    const CString id = DoubleQuotes(line.id);
    CString carNum;
    CString quantity = "1";
    CString head;
    CString rest = line.name;
    CStringHelper::DismemberCString(head, rest, "车位费");
    CString sql;
    // A head that differs from the whole name marks a car-space fee. The head is then the name of
    // the space, whose number is looked up among this owner's spaces; the quantity stays "1".
    if (head != line.name) {
        sql.Format("select num from carbarn where name='%s' and ownerid= '%s'", DoubleQuotes(head),
                   DoubleQuotes(refund.ownerId));
        carNum = CAdoUtil::ExecuteString(sql);
    } else {
        quantity = RefundQuantity(line.name, refund.room);
    }
    // Ids are unique across the tables: one statement finds the line's row,
    // unless another desk refunded, voided or removed it since it was listed.
    sql.Format("delete from refundmentc where id = '%s';"
               "update propertyfee set isrefundment = '已退' where id = '%s' and isrefundment <> '已退' "
               "and isblank = '0';"
               "update othercharge set isrefundment = '已退' where id = '%s' and isrefundment <> '已退' "
               "and isblank = '0';"
               "update foregiftmng set qsum = paysum, qdate = '%s', state = '1' where id = '%s' and state = '0' "
               "and isblank = '0'",
               id, id, id, DoubleQuotes(time), id);
    // No change in any of the four tables means the row was gone or no longer refundable. The
    // conditions sit in the statements themselves, so there is no gap between checking and
    // marking.
    if (CAdoUtil::ExecuteChanges(sql) == 0) {
        CString refusal;
        refusal.Format("%s已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新载入。",
                       line.name.GetString());
        return refusal;
    }
    // An item entered by hand, deleted just above, comes back here as a line of this refund: pid
    // is the head row's id and chargeid keeps the id of the listed row.
    sql.Format("insert into refundmentc (id, pid, name, charge, remark, chargetime, belongdate, unprice, carnum, "
               "chargeid, amount) values ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
               CMyHelper::CreateGUID(), refundId, DoubleQuotes(line.name), DoubleQuotes(amount),
               DoubleQuotes(line.remark), DoubleQuotes(line.time), DoubleQuotes(RefundBelongDate(line.belong)),
               DoubleQuotes(line.price), DoubleQuotes(carNum), id, DoubleQuotes(quantity));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return "";
}

}  // namespace

Notice RefundOwnerLines(const OwnerRefund& refund, const std::function<void()>& step, CString& time)
{
    CTransactionGuard guard;
    // Set before any write, because the head row and the refunded deposits both carry this time.
    // The caller's variable changes even if the refund is refused later, so it means something
    // only with an empty notice.
    time = FreeChargeTime(refund.time, {refund.room});
    const CString refundId = CMyHelper::CreateGUID();
    CString sql;
    sql.Format("insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) values ('%s', '0', '%s', "
               "'%s', '%s', '%s', '%s')",
               refundId, DoubleQuotes(refund.operatorId), DoubleQuotes(refund.total), DoubleQuotes(time),
               DoubleQuotes(refund.room), DoubleQuotes(refund.ownerId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    for (const RefundLineForm& line : refund.lines) {
        step();
        // Leaving here skips the Commit, so the head row and the lines already written go too.
        if (const CString refusal = WriteOwnerRefundLine(refund, line, refundId, time); !refusal.IsEmpty())
            return {refusal, NoticeIcon::Warning, "提示"};
    }
    CPopedomMng::GetPopedomMng()->UpdateRoom(refund.room);
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}

Notice DeleteRefundItems(const std::vector<CString>& ids)
{
    CTransactionGuard guard;
    for (const CString& id : ids) {
        CString sql;
        // An id whose row is already gone deletes nothing and is not refused.
        sql.Format("delete from refundmentc where id = '%s'", DoubleQuotes(id));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}
