#pragma once
// What the charge queries write: refunds of listed collected charges and the
// clearing of listed records. Each function writes all of it in one
// transaction or nothing, and answers what to tell the operator: empty when
// written, a refusal when another desk came first, or the failure with the
// database's reason.

#include "estatecore/collection/ChargeRefunds.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// Refunds rooms' charges and queues the rooms for the arrears service; total
// is the sum refunded, step is called once a row. Written under the first
// second from the refund's time that none of its rooms carries yet
// (FreeChargeTime), answered in time. Refused when a row was refunded or
// voided meanwhile.
Notice RefundRoomCharges(const ChargeRefund& refund, long double& total, const std::function<void()>& step,
                         CString& time);
// Refunds clients' non-business fees; likewise, by the clients' numbers.
Notice RefundNonBusinessFees(const ChargeRefund& refund, long double& total, const std::function<void()>& step,
                             CString& time);

// A charge record as the clearing list read it: its id, room, collection
// time and printed state as stored, and its fee name as the list shows it.
struct ListedRecord {
    CString id;
    CString room;
    CString time;
    CString printed;
    CString fee;
};

// Deletes the listed charge records, whatever their kind, and queues their
// rooms for the arrears service: what the records paid is owed again. Each is
// deleted only while it is as listed and not voided; one that another desk
// changed or deleted meanwhile refuses the whole clearing.
Notice ClearChargeRecords(const std::vector<ListedRecord>& records);

// The purchases to delete: those of the rooms and cells, fee names and
// operator chosen, collected in the period.
struct PurchaseClearing {
    CString room;                // the start of the room numbers, "%" for any
    std::vector<CString> cells;  // the chosen cells' ids
    std::vector<CString> fees;   // the chosen fee names
    CString operatorName;        // the start of the operator's user name, "%" for any
    CString start;
    CString end;
};
Notice ClearPurchases(const PurchaseClearing& clearing);
