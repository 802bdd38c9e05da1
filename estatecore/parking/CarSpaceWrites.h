#pragma once
// What the car-space forms write: a car space's sheet (its data, its holder
// and its fee settings), the refund of the months its holder paid ahead, and
// its release from the holder. Each
// function writes all of it in one transaction or nothing (inside a caller's
// transaction it joins it), and answers what to tell the operator: empty when
// written, a refusal, or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "estatecore/owners/HolderWrites.h"
#include "platform/afx/CString.h"

#include <optional>
#include <vector>

// A car-space fee row's month as one number, year * 12 + month, in SQL, to
// compare with CStringHelper::GetCurMonth.
extern const char* const kMonthNumber;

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
// the car space before. Refused as CheckCarFee refuses, and when the car
// space is gone.
Notice SaveCarFee(const CarFee& fee);

// The basic data of one car space as its data page holds them.
struct CarSpaceData {
    CString num;  // the number it is stored under; for a new car space the one it was opened with
    CString id;   // empty for a new car space
    bool isNew = false;
    CString parkNum;  // the new number is the park number, "-" and the own number
    CString own;
    CString name;
    CString charged;
    CString area;
    CString type;
    CString position;
    CString remark;
    CString color;
    int useKind = 0;  // 0 "自用", 1 "商用", 2 "商铺用"; a new car space's use
    // A stored car space's written columns as loaded (CarSpaceWritten's order).
    std::vector<CString> stored;
};

// The columns a change writes, in the order NAME, ISCHARGE, AREA, TYPE,
// POSITION, REMARK, COLOR: the data's values for them.
std::vector<CString> CarSpaceWritten(const CarSpaceData& data);

// The number the data give the car space.
CString NewCarSpaceNum(const CarSpaceData& data);

// Writes the data alone: a new car space counted by its park, an existing one
// updated. Refused when another car space has the number, when a new car
// space's park number names no park, or when the car space was deleted or
// changed since it was loaded.
Notice SaveCarSpaceData(const CarSpaceData& data);

// The holder pages of an existing car space: its owner, then its company.
struct CarSpaceHolder {
    OwnerForm owner;
    CompanyForm company;
};

// What the car-space sheet saves.
struct CarSpaceSheet {
    CarSpaceData data;
    std::optional<CarSpaceHolder> holder;  // none for a new car space
    CarFee fee;
};

// Writes the data, then the holder, then the fee settings (SaveCarFee), which
// queues the holder's room and the rooms the car space's fee rows named.
// Refused as SaveCarSpaceData and CheckCarFee refuse.
Notice SaveCarSpace(const CarSpaceSheet& sheet);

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
// Writes the refund under the first second from its time that the room does
// not carry yet (FreeChargeTime), answered in time, and marks each month's
// payment refunded; refused when another desk refunded or voided one of them
// since it was listed.
Notice RefundCarSpaceMonths(const CarSpaceRefund& refund, CString& time);

// The release of a car space from its holder.
struct CarSpaceRelease {
    CString carNum;
    CString room;
    CString holderId;
    CString operatorId;
    bool forced = false;  // void payments of later months are marked refunded too
};
// Frees the car space, records the change, marks the payments of the months
// after the current one refunded and drops the holder's fee row; refused,
// keeping nothing, when the car space's holder is no longer the one given.
Notice ReleaseCarSpace(const CarSpaceRelease& release);

// What goes with the car-space register's change of a car space's holder
// (ownerId, "" for none), in its transaction: the car space's fee rows follow
// the holder to a room of his, or go when he has none, and the rooms they
// named and his room are queued. Gathered before the change runs; nothing
// when no fee row names the car space.
std::vector<CString> RegisterHolderStatements(const CString& carNum, const CString& ownerId);
