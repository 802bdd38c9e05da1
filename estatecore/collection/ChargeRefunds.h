#pragma once
// Refunds of listed collected charges, made by the pay-back page and the
// charge queries: consecutive rows of one holder and name make one refund
// made at that time, each row a line of it. Each function writes all of it in
// one transaction or nothing, and answers what to tell the operator: empty
// when written, a refusal when another desk came first, or the failure with
// the database's reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <functional>
#include <utility>
#include <vector>

// A listed collected charge.
struct ListedCharge {
    CString id;
    CString holder;  // the room number, or the client number of a non-business fee
    CString name;    // the name of the one who paid
    CString fee;
    CString price;
    CString amount;
    CString time;  // when it was collected
    CString remark;
};

struct ChargeRefund {
    std::vector<ListedCharge> charges;
    CString time;
    CString operatorId;
};

// The holders of the refund's charges, each once, in list order.
std::vector<CString> RefundHolders(const ChargeRefund& refund);

// The refunds written: each one's id and the sum of its lines; the sum of all rows.
struct WrittenRefunds {
    std::vector<std::pair<CString, long double>> refunds;
    long double total = 0;
};
// Writes a charge's line of the refund; why it may not be refunded, "" when it was.
using RefundLine = std::function<CString(const ListedCharge& charge, const CString& refundId)>;
// Writes the refunds of the charges and queues their holders for the arrears
// service. headSql writes a refund's head from its id, the operator, the time
// and the holder (twice: its number and the number that finds its owner);
// line writes each row's line, and the first refusal ends the writing. step
// is called once a row. Joins the caller's transaction when there is one.
Notice WriteChargeRefunds(const ChargeRefund& refund, const char* headSql, const RefundLine& line,
                          const std::function<void()>& step, WrittenRefunds& written);

// The head of a room's refund.
extern const char* const kRoomRefundHeadSql;

// The pay-back of a room's charges: each refund's charge is the sum of its
// lines. Written under the first second from the refund's time that its
// rooms do not carry yet (FreeChargeTime), answered in time. Refused when a
// row was refunded or voided meanwhile.
Notice PayBackCharges(const ChargeRefund& refund, const std::function<void()>& step, CString& time);
