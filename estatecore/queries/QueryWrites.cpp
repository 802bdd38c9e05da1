#include "estatecore/queries/QueryWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

namespace {

// Writes a charge's line of the refund; why it may not be refunded, "" when it was.
using RefundLine = std::function<CString(const ListedCharge& charge, const CString& refundId)>;

// headSql writes a refund's head from its id, the operator, the time and the
// holder (twice: its number and the number that finds its owner).
Notice WriteRefunds(const ChargeRefund& refund, long double& total, const char* headSql, const RefundLine& line,
                    const std::function<void()>& step)
{
    CTransactionGuard guard;
    total = 0;
    std::vector<CString> holders;
    CString previous, refundId;
    for (const ListedCharge& charge : refund.charges) {
        step();
        const CString key = charge.holder + "\n" + charge.name;
        if (key != previous) {
            previous = key;
            refundId = CMyHelper::CreateGUID();
            const CString holder = DoubleQuotes(charge.holder);
            CString sql;
            sql.Format(headSql, refundId, DoubleQuotes(refund.operatorId), DoubleQuotes(refund.time), holder, holder);
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        if (const CString refusal = line(charge, refundId); !refusal.IsEmpty())
            return {refusal, NoticeIcon::Warning, "提示"};
        total += CStringHelper::atold(charge.amount);
        if (std::find(holders.begin(), holders.end(), charge.holder) == holders.end())
            holders.push_back(charge.holder);
    }
    for (const CString& holder : holders)
        CPopedomMng::GetPopedomMng()->UpdateRoom(holder);
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}

CString WriteRoomRefundLine(const ListedCharge& charge, const CString& refundId)
{
    if (const CString refusal = RefundCharge(charge.id, "房间" + charge.holder, charge.fee); !refusal.IsEmpty())
        return refusal;
    CString sql;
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

}  // namespace

Notice RefundRoomCharges(const ChargeRefund& refund, long double& total, const std::function<void()>& step)
{
    const char* const headSql =
        "INSERT INTO REFUNDMENT (ID, PID, OPID, CHARGE, REDATE, ROOMID, OWNERID) VALUES ('%s', '0', '%s', '', '%s', "
        "'%s', (select ownerid from room where num = '%s'))";
    return WriteRefunds(refund, total, headSql, WriteRoomRefundLine, step);
}

Notice RefundNonBusinessFees(const ChargeRefund& refund, long double& total)
{
    const char* const headSql = "insert into refundment (id, pid, opid, charge, redate, roomid, isnb, ownerid) values "
                                "('%s', '0', '%s', '', '%s', '%s', '1', (select id from clientinfo where num = '%s'))";
    return WriteRefunds(refund, total, headSql, WriteNonBusinessRefundLine, [] {});
}

Notice ClearChargeRecords(const std::vector<CString>& ids)
{
    CTransactionGuard guard;
    for (const CString& listed : ids) {
        const CString id = DoubleQuotes(listed);
        CString sql;
        sql.Format("delete from propertyfee where id = '%s';delete from watandele where id = '%s';"
                   "delete from othercharge where id = '%s';delete from oncecharge where id = '%s';"
                   "delete from buycharge where id = '%s'",
                   id, id, id, id, id);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("清理失败！", guard.GetLastError());
    return {};
}

Notice ClearPurchases(const PurchaseClearing& clearing)
{
    CString sql;
    sql.Format("delete from BUYCHARGE where roomid in (select num from room where num like '%s%%' escape '\\' and "
               "pid in (%s)) and name in (%s) and reopid in (select id from operatorpopedom where username like "
               "'%s%%' escape '\\') and chargetime between '%s' and '%s'",
               clearing.room == "%" ? CString() : LikeLiteral(clearing.room), clearing.cells, clearing.fees,
               clearing.operatorName == "%" ? CString() : LikeLiteral(clearing.operatorName),
               DoubleQuotes(clearing.start), DoubleQuotes(clearing.end));
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("清理失败！", guard.GetLastError());
    return {};
}
