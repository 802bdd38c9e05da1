/*
 * Works out the month and quantity of a refund line, marks refunded charges and builds the query
 * for the refund bill. The bill is found again by the refund time and the holders alone, so
 * callers must pass the very time the refund was written under.
 */
#include "estatecore/collection/RefundRules.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

CString RefundBelongDate(const CString& date)
{
    CString day = date;
    CStringHelper::DateFormate(day, "yyyy-mm-dd");
    // "2008-09-20" gives "2008-09" and so "2008-09-01".
    return day.Left(7) + "-01";
}

CString RefundQuantity(const CString& feeName, const CString& room)
{
    CString sql;
    // The fee name may stand in either item table, so one query asks both for its type.
    sql.Format("select chargetype from chargeitem where name = '%s' union all select type from waterchargeitem where "
               "chargename = '%s'",
               DoubleQuotes(feeName), DoubleQuotes(feeName));
    const CString type = CAdoUtil::ExecuteString(sql);
    CString column;
    if (type == "采暖费")
        column = "usearea";
    else if (type == "物业费")
        column = "buildarea";
    else
        return "1";
    // The column is one of the two names set above, so only the room needs its quotes doubled.
    sql.Format("select isnull(%s, '') from room where num = '%s'", column, DoubleQuotes(room));
    return CAdoUtil::ExecuteString(sql);
}

CString RefundBillSql(const CString& time, const std::vector<CString>& holders)
{
    // The same time as start and end, on the refund-date basis, takes in a single second.
    const CString refunds = GetRefundSql(time, time, "%", "%", "%", "%", "%", "%", "%", 1);
    CString list;
    CViewKitHelper::GetReplaceString(list, holders.data(), static_cast<int>(holders.size()));
    CString sql;
    // The holders are filtered outside, as the inner query takes just one room pattern; refunds of
    // other rooms in that second drop out.
    sql.Format("select * from (%s) as tst where 房间号 in (%s)", refunds, list);
    return sql;
}

void PrintRefundBill(const CString& time, const std::vector<CString>& holders)
{
    ShowPrintDlg(RefundBillSql(time, holders), FALSE, 1050, "现金", 0);
}

CString RefundCharge(const CString& chargeId, const CString& owner, const CString& feeName)
{
    if (SetRefunded(chargeId) != 0)
        return "";
    CString refusal;
    refusal.Format("%s的%s已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新查询。",
                   owner.GetString(), feeName.GetString());
    return refusal;
}

void OfferRefundBill(CWnd* dialog, const CString& time, const std::vector<CString>& holders)
{
    if (ShowNotice(dialog, {"您已经成功退款。是否打印单据？", NoticeIcon::Information, "成功"}, MB_YESNO) == IDYES)
        PrintRefundBill(time, holders);
}
