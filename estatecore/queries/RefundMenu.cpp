/*
 * Refunds the collected fees selected in a result list and keeps the dialog's figures in step with
 * what was written. TrackRefundMenu offers the command for the row under the mouse, while
 * RefundSelectedRows acts on the selection, read once into a ChargeRefund that serves both the
 * write and the refund bill. The write goes through the query's own function before a row or total
 * changes, so a failed refund leaves the list as it was.
 */
#include "estatecore/queries/RefundMenu.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/CProgressDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/Wnd.h"

namespace {

// The selected records whose stateColumn reads "未退", in list order.
std::vector<int> RefundableRows(const CListCtrl& list, int recordRows, int stateColumn)
{
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        if (row < recordRows && list.GetItemText(row, stateColumn) == "未退")
            rows.push_back(row);
    }
    return rows;
}

// After a refund of that sum: takes it from the charged total and adds it to
// the refunded total, in the dialog's total boxes and in the list's charged
// and refunded rows (third and second from the end, amountColumn).
void ShowRefundedTotals(CWnd* dialog, CListCtrl& list, int amountColumn, long double refunded)
{
    enum { IDC_CHARGED_TOTAL = 19019, IDC_REFUNDED_TOTAL = 19022 };
    CString shown;
    dialog->GetDlgItemText(IDC_CHARGED_TOTAL, shown);
    const CString charged = CStringHelper::FormateFloat(CStringHelper::atold(shown) - refunded, -1);
    dialog->GetDlgItemText(IDC_REFUNDED_TOTAL, shown);
    const CString refundedTotal = CStringHelper::FormateFloat(CStringHelper::atold(shown) + refunded, -1);
    // With five records the list has nine rows: a blank one at 5, charged at 6, refunded at 7 and
    // the grand total at 8, so 9 - 3 gives 6. The grand total is left alone, as a refund only
    // moves money between the other two.
    const int chargedRow = list.GetItemCount() - 3;
    list.SetItemText(chargedRow, amountColumn, charged);
    list.SetItemText(chargedRow + 1, amountColumn, refundedTotal);
    dialog->SetDlgItemText(IDC_CHARGED_TOTAL, charged);
    dialog->SetDlgItemText(IDC_REFUNDED_TOTAL, refundedTotal);
}

}  // namespace

void TrackRefundMenu(CWnd* owner, CListCtrl& list, int recordRows, int stateColumn)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    // The menu is placed in screen coordinates but HitTest takes client ones, so the cursor is
    // kept and a copy converted.
    CPoint point = cursor;
    list.ScreenToClient(&point);
    const int row = list.HitTest(point);
    const BOOL refundable = row >= 0 && row < recordRows && list.GetItemText(row, stateColumn) != "已退";
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (refundable ? 0 : MF_GRAYED), kRefundCommand, "退款");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, owner);
}

void RefundSelectedRows(CWnd* dialog, CListCtrl& list, CProgressDlg& progress, const QueryRefund& refund)
{
    if (ShowNotice(dialog, {"确认要退款吗？\n 注：已经退款的费用将不再退还！", NoticeIcon::Question, "确认"},
                   MB_OKCANCEL) != IDOK)
        return;
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(refund.right, 0)) {
        ShowNotice(dialog, {"对不起，您的权限不足!", NoticeIcon::Information, "提示"});
        return;
    }
    if (!CPopedomMng::GetPopedomMng()->CheckNetWork()) {
        ShowNotice(dialog,
                   {"对不起，网络连接失败，目前不能收费，\n 请检查您的网络连接情况!", NoticeIcon::Information, "提示"});
        return;
    }
    const std::vector<int> rows = RefundableRows(list, refund.recordRows, refund.stateColumn);
    if (rows.empty())
        return;
    const ChargeRefund listed = ListedRefund(list, rows, refund.columns);
    progress.m_label.SetWindowText("正在保存数据，请稍等.......");
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    dialog->EnableWindow(FALSE);
    long double total = 0;
    CString time;
    const Notice notice = refund.write(
        listed, total, [&] { progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0); }, time);
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    // Enabled before the outcome is looked at, so the early return on failure does not leave the
    // dialog disabled.
    dialog->EnableWindow(TRUE);
    // A set notice means the write failed; total and time are used only past this point.
    if (notice) {
        ShowNotice(dialog, notice);
        return;
    }
    for (int row : rows)
        list.SetItemText(row, refund.stateColumn, "已退");
    ShowRefundedTotals(dialog, list, refund.columns.amount, total);
    OfferRefundBill(dialog, time, RefundHolders(listed));
}
