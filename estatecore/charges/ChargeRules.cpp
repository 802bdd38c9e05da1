#include "estatecore/charges/ChargeRules.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

int MeterMultiplier(const CString& mul)
{
    CString text = mul;
    return text.Trim().IsEmpty() ? 1 : LeadingNumber(mul);
}

int LateFeeRate(const CString& latefee)
{
    return LeadingNumber(latefee);
}

long double MeterFee(long double usage, const CString& mul, const CString& unitPrice)
{
    return usage * MeterMultiplier(mul) * CStringHelper::atold(unitPrice);
}

BOOL CountsFromStartingRow(const CString& category)
{
    return category == "周期性费用" || category == "采暖费";
}

namespace {

CString StartingDate(const CString& itemName, const CString& category)
{
    if (category == "周期性费用")
        return CStringHelper::TimeToString(CTime::GetCurrentTime(), 0);
    CString sql;
    sql.Format("select btime from chargeitem where name='%s' and chargetype='采暖费'", DoubleQuotes(itemName));
    return CAdoUtil::ExecuteString(sql);
}

}  // namespace

std::vector<CString> StartingChargeStatements(const CString& roomNum, const CString& ownerId, const CString& itemName,
                                              const CString& category, const CString& userChargeId)
{
    if (ownerId.IsEmpty() || !CountsFromStartingRow(category))
        return {};
    const CString start = StartingDate(itemName, category);
    CString insert;
    insert.Format(
        "insert into othercharge(id, pid, roomid, type, name, starttime, endtime, chargetime, charge, ownerid) "
        "values('%s', 0, '%s', '收入', '%s', '%s', '%s', '%s', '0', '%s')",
        CMyHelper::CreateGUID(), DoubleQuotes(roomNum), DoubleQuotes(itemName), DoubleQuotes(start),
        DoubleQuotes(start), DoubleQuotes(start), DoubleQuotes(ownerId));
    CString update;
    update.Format("update usercharge set bdate = '%s' where id = '%s'", DoubleQuotes(start),
                  DoubleQuotes(userChargeId));
    return {insert, update};
}
