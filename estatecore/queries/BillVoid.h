#pragma once
// The void of a printed bill, shared by the bill queries and the bill details.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The right that voids bills.
inline const char* const kVoidBillRight = "CQueryFeeBillV";

enum class BillVoid { Done, AlreadyVoid, Failed };

// Marks the bill void with what its lines stand for: for a refund note (kind
// "2") its refunds are void and the refunded charges owed again; for any
// other kind the charge rows of its lines are void. All or nothing, inside
// the caller's transaction when there is one. A bill void already (another
// desk voided it since it was listed) changes nothing: AlreadyVoid, and the
// caller keeps nothing of its transaction.
BillVoid VoidBill(const CString& billId, const CString& kind);
