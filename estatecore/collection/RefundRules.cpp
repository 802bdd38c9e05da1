#include "estatecore/collection/RefundRules.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>

CString RefundBelongDate(const CString& date)
{
    CString day = date;
    CStringHelper::DateFormate(day, "yyyy-mm-dd");
    return day.Left(7) + "-01";
}

CString RefundQuantity(const CString& feeName, const CString& room)
{
    CString sql;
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
    sql.Format("select isnull(%s, '') from room where num = '%s'", column, DoubleQuotes(room));
    return CAdoUtil::ExecuteString(sql);
}

CString RefundBillSql(const CString& time, const CString& room)
{
    return GetRefundSql(time, time, "%", room, "%", "%", "%", "%", "%", 1);
}

void PrintRefundBill(const CString& time, const CString& room)
{
    ShowPrintDlg(RefundBillSql(time, room), FALSE, 1050, "现金", 0);
}

CString NowText()
{
    return CStringHelper::TimeToString(CTime::GetCurrentTime(), 1);
}

WrittenRefunds WriteRefunds(const CListCtrl& list, const std::vector<int>& rows, const CString& time,
                            CProgressDlg& progress,
                            const std::function<CString(int row, const CString& refundId)>& writeLine)
{
    enum { ROOM = 1, NAME = 2, AMOUNT = 6 };
    WrittenRefunds written;
    CString previous;
    for (int row : rows) {
        progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        const CString room = list.GetItemText(row, ROOM);
        const CString key = room + "\n" + list.GetItemText(row, NAME);
        if (key != previous) {
            previous = key;
            written.refunds.emplace_back(CMyHelper::CreateGUID(), 0);
            CString sql;
            sql.Format("INSERT INTO REFUNDMENT (ID, PID, OPID, CHARGE, REDATE, ROOMID, OWNERID) VALUES ('%s', '0', "
                       "'%s', '', '%s', '%s', (select ownerid from room where num = '%s'))",
                       written.refunds.back().first, DoubleQuotes(CPopedomMng::GetPopedomMng()->GetID()), time,
                       DoubleQuotes(room), DoubleQuotes(room));
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
        written.refusal = writeLine(row, written.refunds.back().first);
        if (!written.refusal.IsEmpty())
            return written;
        const long double amount = CStringHelper::atold(list.GetItemText(row, AMOUNT));
        written.refunds.back().second += amount;
        written.total += amount;
        if (std::find(written.rooms.begin(), written.rooms.end(), room) == written.rooms.end())
            written.rooms.push_back(room);
    }
    return written;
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

BOOL RunRefund(CWnd* dialog, CProgressDlg& progress, const std::function<CString()>& write)
{
    progress.m_label.SetWindowText("正在保存数据，请稍等.......");
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    dialog->EnableWindow(FALSE);
    BOOL committed = FALSE;
    CString refusal;
    CString reason;
    {
        CTransactionGuard guard;
        refusal = write();
        if (refusal.IsEmpty())
            committed = guard.Commit();
        reason = guard.GetLastError();
    }
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    dialog->EnableWindow(TRUE);
    if (!refusal.IsEmpty())
        ShowNotice(dialog, {refusal, NoticeIcon::Warning, "提示"});
    else if (!committed)
        ShowNotice(dialog, WriteFailed("退款失败！", reason));
    return committed;
}

void OfferRefundBill(CWnd* dialog, const CString& time)
{
    if (ShowNotice(dialog, {"您已经成功退款。是否打印单据？", NoticeIcon::Information, "成功"}, MB_YESNO) == IDYES)
        PrintRefundBill(time, "%");
}
