#pragma once
// The refund of collected fees offered from a query's result list: the
// context menu and the rows a refund takes. The list's first rows are the
// records; rows below them (totals) are never refunded.

#include "estatecore/queries/QueryWrites.h"
#include "platform/afx/AfxTypes.h"

#include <vector>

class CListCtrl;
class CWnd;

// The command of the menu's "退款" item, sent to the owner.
constexpr UINT kRefundCommand = 1147;

// Shows "退款" at the mouse, grayed unless the row under it is a record not
// refunded yet ("已退" in stateColumn).
void TrackRefundMenu(CWnd* owner, CListCtrl& list, int recordRows, int stateColumn);
// The selected records whose stateColumn reads "未退", in list order.
std::vector<int> RefundableRows(const CListCtrl& list, int recordRows, int stateColumn);

// The list's columns a refund reads.
struct RefundColumns {
    int holder;
    int name;
    int fee;
    int price;
    int amount;
    int time;
    int remark;
};
// The refund, made now by this operator, of the rows' charges (their ids in
// the rows' item data).
ChargeRefund ListedRefund(const CListCtrl& list, const std::vector<int>& rows, const RefundColumns& columns);
