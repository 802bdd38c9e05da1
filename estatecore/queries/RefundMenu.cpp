#include "estatecore/queries/RefundMenu.h"

#include "estatecore/collection/ItemTexts.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"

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

ChargeRefund ListedRefund(const CListCtrl& list, const std::vector<int>& rows, const RefundColumns& columns)
{
    ChargeRefund refund{{}, NowText(), CPopedomMng::GetPopedomMng()->GetID()};
    for (int row : rows) {
        const auto text = [&](int column) { return list.GetItemText(row, column); };
        refund.charges.push_back({CItemTexts::Of(list.GetItemData(row)), text(columns.holder), text(columns.name),
                                  text(columns.fee), text(columns.price), text(columns.amount), text(columns.time),
                                  text(columns.remark)});
    }
    return refund;
}
