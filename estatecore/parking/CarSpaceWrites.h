#pragma once
// What the car-space forms write: the fee settings of a car space, the refund
// of the months its holder paid ahead, and its release from the holder. Each
// function writes all of it in one transaction or nothing (inside a caller's
// transaction it joins it), and answers what to tell the operator: empty when
// written, a refusal, or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// A car-space fee row's month as one number, year * 12 + month: in SQL, and
// today's.
extern const char* const kMonthNumber;
int CurrentMonth();

// The fee settings of one car space as its page holds them.
struct CarFee {
    CString carNum;
    CString itemId;  // the fee item's id, kept from one save to the next
    CString lateFee;
    CString cycle;
    CString unit;
    CString unitPrice;
    CString remark;
    bool dayWindow = false;  // charged between firstDay and lastDay, else within dayCount days
    CString firstDay;
    CString lastDay;
    CString dayCount;
    CString chosenDate;  // the first day charged; empty: the day the holder took the car space
};

// The late fee and the unit price, the amounts CheckCarFee reads as numbers.
enum class CarFeeAmount { None, LateFee, UnitPrice };

// Why the settings cannot be saved, empty when they can; an amount that is
// no number is named in *wrong.
Notice CheckCarFee(const CarFee& fee, CarFeeAmount* wrong = nullptr);

// Replaces the car space's fee item and points the car space at it; the room
// of its holder (when one holds it) gets the car space's fee row, and the
// room is queued for the arrears service with every room whose fee row named
// the car space before. Refused as CheckCarFee refuses.
Notice SaveCarFee(const CarFee& fee);

// A month paid ahead as the refund list shows it; amount is the refund typed.
struct RefundedMonth {
    CString paymentId;
    CString year;
    CString month;
    CString chargeTime;
    CString remark;
    CString amount;
};

// The refund of the months a car space's holder paid ahead.
struct CarSpaceRefund {
    CString carNum;
    CString room;
    CString holderId;
    CString operatorId;
    CString time;
    long double total = 0;
    std::vector<RefundedMonth> months;
};
// Writes the refund and marks each month's payment refunded; refused when
// another desk refunded or voided one of them since it was listed.
Notice RefundCarSpaceMonths(const CarSpaceRefund& refund);

// The release of a car space from its holder.
struct CarSpaceRelease {
    CString carNum;
    CString room;
    CString holderId;
    CString operatorId;
    bool forced = false;  // void payments of later months are marked refunded too
};
// Frees the car space, records the change, marks the payments of the months
// after the current one refunded and drops the holder's fee row.
Notice ReleaseCarSpace(const CarSpaceRelease& release);
