#pragma once
// The void of printed bills from the bill queries and the bill details: the
// bills marked void by id with what their lines stand for, the rooms queued
// for the arrears service, in one transaction.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// The right that voids bills.
inline const char* const kVoidBillRight = "CQueryFeeBillV";

// A bill of the bill query's list.
struct ListedBill {
    CString id;
    CString number;
    CString room;
};

// Voids the listed bills of the kind ("2" a refund note: its refunds are
// void and the refunded charges owed again; any other kind: the charge rows
// of its lines are void) and queues each bill's room. Refused, naming its
// number, when a bill was void already (another desk voided it since it was
// listed): nothing is kept.
Notice VoidListedBills(const std::vector<ListedBill>& bills, const CString& kind);

// Voids the one bill of the details the same way and queues every room.
// Refused when it was void already.
Notice VoidBill(const CString& billId, const CString& kind);
