#pragma once
// The refund of collected fees offered from a query's result list: the
// context menu, the rows a refund takes and the totals it changes. The list's first rows are the
// records; rows below them (totals) are never refunded.

#include "estatecore/collection/ChargeRefunds.h"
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

// After a refund of that sum: takes it from the charged total and adds it to
// the refunded total, in the dialog's total boxes and in the list's charged
// and refunded rows (third and second from the end, amountColumn).
void ShowRefundedTotals(CWnd* dialog, CListCtrl& list, int amountColumn, long double refunded);
