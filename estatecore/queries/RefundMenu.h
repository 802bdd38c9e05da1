#pragma once
// The refund of collected fees offered from a query's result list: the
// context menu, the rows a refund takes, the refund itself and the totals it
// changes. The list's first rows are the records; rows below them (totals)
// are never refunded.

#include "estatecore/collection/ChargeRefunds.h"
#include "estatecore/collection/ListedRefund.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

class CListCtrl;
class CProgressDlg;
class CWnd;

// The command of the menu's "退款" item, sent to the owner.
constexpr UINT kRefundCommand = 1147;

// Shows "退款" at the mouse, grayed unless the row under it is a record not
// refunded yet ("已退" in stateColumn).
void TrackRefundMenu(CWnd* owner, CListCtrl& list, int recordRows, int stateColumn);

// Writes a query's refund: the sum refunded into total, step once a row, the
// refund's time into time (RefundRoomCharges, RefundNonBusinessFees).
using QueryRefundWrite = Notice (*)(const ChargeRefund& refund, long double& total, const std::function<void()>& step,
                                    CString& time);

// What a query's refund reads from its list and how it writes it.
struct QueryRefund {
    const char* right;  // the module right a refund needs
    int recordRows;
    int stateColumn;        // "未退" or "已退"
    RefundColumns columns;  // the holder: a room, or the client of a non-business fee
    QueryRefundWrite write;
};
// The refund of the selected records not refunded yet (the menu's command and
// the refund button): asks the operator, checks the right and the network,
// writes with the progress window shown and the dialog disabled; then the
// rows read "已退", the totals move and the refund bill is offered.
void RefundSelectedRows(CWnd* dialog, CListCtrl& list, CProgressDlg& progress, const QueryRefund& refund);
