#pragma once
// What the collection dialogs write: deposits taken and refunded, bills
// voided, refund items entered and one-off charges entered, changed, deleted
// and collected, each under a time of its own (FreeChargeTime). Each
// function takes the form's values, writes all of it in one transaction or
// nothing, and answers what to tell the operator: empty when written, a
// refusal when another desk came first, or the failure with the database's
// reason.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// A deposit taken from the company that holds a room.
struct DepositPayment {
    CString id;
    CString companyId;
    CString name;
    CString amount;
    CString remark;
    CString operatorId;
    CString time;  // when the operator took it, as the charge tables store times
    CString room;  // the room its receipt names
};
// Written under the first second from its time that the room does not carry
// yet (FreeChargeTime), answered in time.
Notice TakeDeposit(const DepositPayment& payment, CString& time);

// The refund of a listed deposit, written as a payment is; refused when it
// was refunded meanwhile or is no longer the company's deposit of that amount.
struct DepositRefund {
    CString id;
    CString companyId;
    CString paid;
    CString refunded;
    CString remark;
    CString operatorId;
    CString time;
    CString room;
};
Notice RefundDeposit(const DepositRefund& refund, CString& time);

// One listed row of a room's bills: its bill number and the charge rows it holds.
struct ListedBillRow {
    CString billNumber;
    CString chargeIds;  // comma-separated, as BlankOutCharges takes them
};
// Voids the room's bills of the listed numbers and their charge rows, and
// queues the room for the arrears service; refused when a bill was void already.
Notice VoidBills(const CString& room, const std::vector<ListedBillRow>& rows);

// A refund item of an owner, refunded later with the owner's other items.
struct RefundItemForm {
    CString id;
    CString ownerId;
    CString amount;
    CString remark;
    CString name;
    CString price;
    CString belongDate;  // any date of the month the item belongs to, "yyyy-mm-dd"
};
Notice SaveRefundItem(const RefundItemForm& form);

// A one-off charge of a room being entered or changed; a changed one is
// refused, keeping nothing, when it was collected, changed or deleted since
// it was listed.
struct OnceChargeForm {
    CString id;
    CString room;
    CString name;
    CString amount;
    CString date;
    CString remark;
    CString operatorId;
    // The changed charge's name, amount, date and remark as the list read them.
    std::vector<CString> listed;
    bool adding = true;
};
// refused tells the refusal from a failure: the list is to be read again.
Notice SaveOnceCharge(const OnceChargeForm& form, bool& refused);

// A listed one-off charge of a room: the amount taken for it, and its name,
// charge, date and remark as the page read them.
struct ListedOnceCharge {
    CString id;
    CString name;
    CString amount;
    std::vector<CString> listed;
};

// A hand-entered one-off charge as the form listed it: its id, and its name,
// amount, date and remark as read.
struct ListedHandCharge {
    CString id;
    std::vector<CString> listed;
};
// Deletes the charges; refused (refused set), keeping nothing, when one was
// collected, changed or deleted since it was listed.
Notice DeleteOnceCharges(const CString& room, const std::vector<ListedHandCharge>& charges, bool& refused);

// Collects every listed charge of the room at its listed amount with the
// total shown, drops the room's assignments of those fee names and records
// the takings; refused, keeping nothing, when one was collected, changed or
// deleted since it was listed. chargeTime is the time written (FreeChargeTime
// from the collection's).
struct OnceCollection {
    CString room;
    std::vector<ListedHandCharge> charges;
    CString total;
    CString chargeTime;  // when the operator collected
    CString operatorId;
};
Notice CollectOnceCharges(const OnceCollection& collection, CString& chargeTime);
// Whether the one-off charge is still uncollected and as listed.
bool IsOnceChargeAsListed(const CString& id, const std::vector<CString>& listed);
// Drops the room's assignment of the one-off fee of that name, once collected.
void DropOnceChargeAssignment(const CString& room, const CString& name);

// The nbfee columns the fee form lists and writes, in its order: fee name,
// unit price, quantity, amount and remark; and the condition that finds a
// fee line by its id. A fee line is changed, deleted or collected only while
// it is uncollected and these columns are as the form listed them.
inline constexpr const char* kNonBusinessFeeColumns[] = {"name", "unprice", "amount", "charge", "remark"};
CString NonBusinessFeeScope(const CString& id);

// A non-business fee of a client being entered or changed.
struct NonBusinessFeeForm {
    CString id;  // a new fee's
    CString payment;
    CString clientNumber;
    CString clientId;
    CString name;
    CString price;
    CString quantity;
    CString amount;
    CString remark;
    CString itemId;
    CString operatorId;
};
// Enters the fee, or writes it over the listed line. A line changed,
// collected or deleted meanwhile refuses the action, keeping nothing.
Notice SaveNonBusinessFee(const NonBusinessFeeForm& form, const NamedRow* listed = nullptr);
Notice DeleteNonBusinessFees(const std::vector<NamedRow>& lines);
// Collects the client's listed fees, paid in that way. time holds when the
// operator collected and answers the time written: the first second from it
// that the client's number does not carry yet (FreeChargeTime).
Notice ChargeNonBusinessFees(const std::vector<NamedRow>& lines, const CString& clientId, const CString& operatorId,
                             const CString& payment, CString& time);

// A row of the prepaid purchase list with an amount entered.
struct PurchaseRow {
    CString id;  // the listed purchase, empty when the room has none
    CString room;
    CString item;
    CString amount;
    CString quantity;
    CString bought;  // the listed purchase's time
};
struct PurchaseEntry {
    std::vector<PurchaseRow> rows;
    CString meterType;    // "水表" or "电表"
    bool update = false;  // listed purchases are changed instead of new ones added
    CString time;         // when the operator saved
    CString operatorId;
};
// Writes a purchase of each row, or changes the listed one and its bill
// line, under the first second from the entry's time that the rows' rooms do
// not carry yet (FreeChargeTime), answered in time; refused when another desk
// changed or voided a listed purchase meanwhile. step is called once a row.
Notice SavePurchases(const PurchaseEntry& entry, const std::function<void()>& step, CString& time);

// A row of the outstanding charges listed for collection at once.
struct ListedArrear {
    CString chargeId;  // the listed row's charge, or for a monthly fee its source
    CString room;
    CString type;  // 水表, 电表, 周期性费用, 采暖费, 物业费, 车位费 or 其它费用
    CString name;
    CString amount;
    CString remark;  // a period "yyyy-mm-dd..yyyy-mm-dd" or a month "yyyy-mm"
};
struct ArrearsCollection {
    std::vector<ListedArrear> rows;
    CString time;  // when the operator collected
    CString operatorId;
};
// Records every row paid under one time that none of the rows' rooms carries
// yet (FreeChargeTime), answered in time, and queues every room for the
// arrears service. Refused (refused set) when the operator may not edit a
// row's room or another desk collected a row after it was listed. step is
// called once a row written.
Notice CollectArrears(const ArrearsCollection& collection, bool& refused, const std::function<void()>& step,
                      CString& time);
// The rooms of the rows, each once.
std::vector<CString> ArrearRooms(const std::vector<ListedArrear>& rows);
