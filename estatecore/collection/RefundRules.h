#pragma once
// What the refund pages share: the month a refund line belongs to, the
// quantity of a refunded fee, the marking of a refunded charge and the
// printing of the refund bill.

#include "platform/afx/CString.h"

#include <vector>

class CWnd;

// The first day of the month of a date or a year-month text: "yyyy-mm-01".
CString RefundBelongDate(const CString& date);

// The quantity of a refunded fee of the room: its usable area for a heating
// fee, its building area for a property fee, else "1".
CString RefundQuantity(const CString& feeName, const CString& room);

// The refund bill of the refunds made at that time for those holders (room
// numbers, or the client numbers of non-business fees).
CString RefundBillSql(const CString& time, const std::vector<CString>& holders);
void PrintRefundBill(const CString& time, const std::vector<CString>& holders);

// Marks a listed charge row refunded (SetRefunded): "" when it was, else why
// not; owner names whose charge it is ("房间A-1-0101", "客户K01").
CString RefundCharge(const CString& chargeId, const CString& owner, const CString& feeName);

// Tells of the refund made at that time for those holders and prints its
// bill if the operator wants it.
void OfferRefundBill(CWnd* dialog, const CString& time, const std::vector<CString>& holders);
