/*
 * Refunds a list of collected charges, opening one refund for each run of rows with the same
 * holder and payer. PayBackCharges settles the time, WriteChargeRefunds writes heads and lines
 * through the callback it is given, and the sums gathered in WrittenRefunds are then put into the
 * heads. The inner guard joins the outer transaction, so a refusal on any row returns before the
 * outer commit.
 */
#include "estatecore/collection/ChargeRefunds.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

// The charge starts empty because the sum is known only after the lines are written;
// PayBackCharges fills it in.
const char* const kRoomRefundHeadSql =
    "INSERT INTO REFUNDMENT (ID, PID, OPID, CHARGE, REDATE, ROOMID, OWNERID) VALUES ('%s', '0', '%s', '', '%s', "
    "'%s', (select ownerid from room where num = '%s'))";

std::vector<CString> RefundHolders(const ChargeRefund& refund)
{
    std::vector<CString> holders;
    for (const ListedCharge& charge : refund.charges) {
        if (std::find(holders.begin(), holders.end(), charge.holder) == holders.end())
            holders.push_back(charge.holder);
    }
    return holders;
}

Notice WriteChargeRefunds(const ChargeRefund& refund, const char* headSql, const RefundLine& line,
                          const std::function<void()>& step, WrittenRefunds& written)
{
    CTransactionGuard guard;
    std::vector<CString> holders;
    CString previous;
    for (const ListedCharge& charge : refund.charges) {
        step();
        // The line break keeps holder "1" with name "23" apart from "12" with "3". Since it is
        // always part of the key, the first row never equals the empty previous, and a head exists
        // before any line needs its id. Only neighbours are grouped: rows keyed A, A, B, A make
        // three refunds.
        const CString key = charge.holder + "\n" + charge.name;
        if (key != previous) {
            previous = key;
            written.refunds.emplace_back(CMyHelper::CreateGUID(), 0);
            const CString holder = DoubleQuotes(charge.holder);
            CString sql;
            sql.Format(headSql, written.refunds.back().first, DoubleQuotes(refund.operatorId),
                       DoubleQuotes(refund.time), holder, holder);
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        if (const CString refusal = line(charge, written.refunds.back().first); !refusal.IsEmpty())
            return {refusal, NoticeIcon::Warning, "提示"};
        const long double amount = CStringHelper::atold(charge.amount);
        written.refunds.back().second += amount;
        written.total += amount;
        if (std::find(holders.begin(), holders.end(), charge.holder) == holders.end())
            holders.push_back(charge.holder);
    }
    // Each holder is queued once, however many refunds it received.
    for (const CString& holder : holders)
        CPopedomMng::GetPopedomMng()->UpdateRoom(holder);
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}

namespace {

CString WritePayBackLine(const ListedCharge& charge, const CString& refundId)
{
    // The charge is marked first, so a refused one gets no refund line.
    if (const CString refusal = RefundCharge(charge.id, "房间" + charge.holder, charge.fee); !refusal.IsEmpty())
        return refusal;
    CString sql;
    sql.Format("SELECT PID FROM PROPERTYFEE WHERE ID='%s'", DoubleQuotes(charge.id));
    CAdoRows pid;
    CAdoUtil::ReadRows(sql, pid);
    // A row in PROPERTYFEE marks a monthly fee, whose remark gives the period it belongs to; other
    // charges go by the time they were collected. A PID other than "0" is kept as the car number,
    // and such a line has the quantity 1.
    const BOOL monthly = !pid.empty();
    const CString carNum = monthly && pid[0][0] != "0" ? pid[0][0] : CString();
    const CString belong = RefundBelongDate(monthly ? charge.remark : charge.time);
    sql.Format(
        "INSERT INTO REFUNDMENTC (ID, PID, NAME, CHARGE, REMARK, CHARGETIME, BELONGDATE, UNPRICE, CARNUM, amount) "
        "VALUES ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')",
        CMyHelper::CreateGUID(), refundId, DoubleQuotes(charge.fee), DoubleQuotes(charge.amount),
        DoubleQuotes(charge.remark), DoubleQuotes(charge.time), DoubleQuotes(belong), DoubleQuotes(charge.price),
        DoubleQuotes(carNum),
        carNum.IsEmpty() ? DoubleQuotes(RefundQuantity(charge.fee, charge.holder)) : CString("1"));
    CAdoUtil::ExecuteNonQuerySql(sql);
    return "";
}

}  // namespace

Notice PayBackCharges(const ChargeRefund& listed, const std::function<void()>& step, CString& time)
{
    CTransactionGuard guard;
    std::vector<CString> rooms;
    for (const ListedCharge& charge : listed.charges)
        rooms.push_back(charge.holder);
    // A copy is taken because the free time replaces the listed one, and heads and caller must get
    // the same value.
    ChargeRefund refund = listed;
    refund.time = time = FreeChargeTime(listed.time, rooms);
    WrittenRefunds written;
    if (const Notice notice = WriteChargeRefunds(refund, kRoomRefundHeadSql, WritePayBackLine, step, written))
        return notice;
    for (const auto& [id, sum] : written.refunds) {
        CString sql;
        sql.Format("update refundment set charge = '%s' where id = '%s'",
                   CStringHelper::FormateFloat(sum, CPopedomMng::GetPopedomMng()->GetDigit()), id);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}
