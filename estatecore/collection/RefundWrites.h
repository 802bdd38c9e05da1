#pragma once
// What the refund page writes: the refund of the listed lines of a room's
// holder, and the deletion of refund items entered by hand. Each function
// writes all of it in one transaction or nothing and answers what to tell
// the operator: empty when written, a refusal when another desk came first,
// or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// A listed line of the refund: a collected row, a deposit or an item entered by hand.
struct RefundLineForm {
    CString id;  // the row of the line
    CString name;
    CString price;
    CString amount;  // as shown, thousands separated
    CString time;
    CString remark;
    CString belong;  // a date or year-month of the month the line belongs to
};

struct OwnerRefund {
    CString room;
    CString ownerId;
    CString total;  // the sum of the lines as the refund records it
    CString time;   // when the operator refunded
    CString operatorId;
    std::vector<RefundLineForm> lines;
};
// Writes the refund under the first second from its time that the room does
// not carry yet (FreeChargeTime), answered in time, and marks each line's row
// refunded; refused when another desk refunded, voided or removed a line's
// row since it was listed. step is called before each line.
Notice RefundOwnerLines(const OwnerRefund& refund, const std::function<void()>& step, CString& time);

// Deletes the refund items entered by hand of those ids.
Notice DeleteRefundItems(const std::vector<CString>& ids);
