#include "estatecore/queries/RefundMenu.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/Wnd.h"

void TrackRefundMenu(CWnd* owner, CListCtrl& list, int recordRows, int stateColumn)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    CPoint point = cursor;
    list.ScreenToClient(&point);
    const int row = list.HitTest(point);
    const BOOL refundable = row >= 0 && row < recordRows && list.GetItemText(row, stateColumn) != "已退";
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (refundable ? 0 : MF_GRAYED), kRefundCommand, "退款");
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, owner);
}

std::vector<int> RefundableRows(const CListCtrl& list, int recordRows, int stateColumn)
{
    std::vector<int> rows;
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) {
        if (row < recordRows && list.GetItemText(row, stateColumn) == "未退")
            rows.push_back(row);
    }
    return rows;
}

void ShowRefundedTotals(CWnd* dialog, CListCtrl& list, int amountColumn, long double refunded)
{
    enum { IDC_CHARGED_TOTAL = 19019, IDC_REFUNDED_TOTAL = 19022 };
    CString shown;
    dialog->GetDlgItemText(IDC_CHARGED_TOTAL, shown);
    const CString charged = CStringHelper::FormateFloat(CStringHelper::atold(shown) - refunded, -1);
    dialog->GetDlgItemText(IDC_REFUNDED_TOTAL, shown);
    const CString refundedTotal = CStringHelper::FormateFloat(CStringHelper::atold(shown) + refunded, -1);
    const int chargedRow = list.GetItemCount() - 3;
    list.SetItemText(chargedRow, amountColumn, charged);
    list.SetItemText(chargedRow + 1, amountColumn, refundedTotal);
    dialog->SetDlgItemText(IDC_CHARGED_TOTAL, charged);
    dialog->SetDlgItemText(IDC_REFUNDED_TOTAL, refundedTotal);
}
