#pragma once
// What the item settings forms write: the items of one room, a charge item, a
// water or electricity item, a non-business item and the warning days of an
// item. Each function writes all of it in one transaction or nothing and
// answers what to tell the operator: empty when written, else the refusal or
// the failure with its reason. A change of what the rooms owe queues them.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <vector>

// An item in use, held by the room or not.
struct RoomItem {
    CString name;
    bool held = false;
};
struct RoomItems {
    CString room;
    std::vector<RoomItem> items;  // the items the operator gave to or took from the room
};
// A held item the room lacks is given to it (AddChargeToRoom); an item not
// held is taken from the room with its meter. Refused, keeping nothing, when
// the room has collected records of an item taken from it (ItemCollected).
// roomsWithoutStart takes the room when its property fee got no start date.
Notice SaveRoomItems(const RoomItems& items, std::vector<CString>& roomsWithoutStart);
// Whether the room has a collected record of the item: then it keeps the item.
bool ItemCollected(const CString& room, const CString& name);
// The refusal to take such an item from the room.
Notice ItemCollectedRefusal(const CString& name);

// A charge item (CHARGEITEM) as the form holds it.
struct ChargeItemForm {
    CString name;
    CString type;
    CString category;
    CString unit;
    CString cycle;
    CString price;
    CString basis;
    CString latefee;
    CString remark;
    CString discount;  // of a heating item, "" for 100
    CString startMonth;
    CString startDay;
    CString endMonth;
    CString endDay;        // the heating season
    bool floating = true;  // due cdays after the charge, else from bday to eday
    CString cdays;
    CString bday;
    CString eday;
    bool stop = false;
    bool modify = false;  // the item savedName is changed, else one is added
    CString savedName;
    // The item changed as the form read it (ListedItem of ChargeItemColumns).
    CString listed;
};
// The columns of a charge item as its form reads them: NAME, TYPE, COUNTUNIT,
// CHARGETYPE, UNITPRICE, CHARGECYC, LATEFEE, REMARK, COUNTSTYLE, BTIME,
// ETIME, cdays, bday, eday, dis, stop.
RegisterTable ChargeItemColumns();
// The condition that finds an item only while its columns are still the texts
// read ("1 = 0" for an item that was not found).
CString ListedItem(const RegisterTable& columns, const std::vector<CString>& read);
// Refused when a value is missing or wrong, or the name is taken by another
// charge or meter item, and a change when the item is no longer as read;
// every room is queued.
Notice SaveChargeItem(const ChargeItemForm& form);

// A water or electricity item (WATERCHARGEITEM) as the form holds it.
struct MeterItemForm {
    CString name;
    CString meter;  // the meter's name
    CString price;
    CString type;
    CString latefee;
    CString mul;
    bool shared = false;
    CString style;  // how a shared meter is split
    bool countsDown = false;
    bool floating = true;
    CString cdays;
    CString bday;
    CString eday;
    bool stop = false;
    CString savedName;  // the item changed, "" while one is added
    CString listed;     // the item changed as the list read it (ListedItem of MeterItemColumns)
};
// The columns of a meter item as its list shows them: chargename, unitprice,
// type, name, isapportion (是/否), apportionstyle, latefee, cdays, bday, eday,
// mul, rorder (正序/倒序), stop (使用/停用).
RegisterTable MeterItemColumns();
// "select <the columns> from <the table>".
CString SelectColumns(const RegisterTable& columns);
// A change keeps the name, the sharing and the direction. Refused when a value
// is missing or the name is taken, and a change when the item is no longer as
// listed; every room is queued.
Notice SaveMeterItem(const MeterItemForm& form);

// A non-business item (NBFEEITEM) being added under a new id or changed.
struct NBFeeItemForm {
    CString id;
    bool adding = true;
    CString name;
    CString price;
    CString remark;
    ListedRow listed = {};  // the item changed as the list read it (ListedNBFeeItem)
};
// An item in use as its list shows it: its id and its name, price and remark.
ListedRow ListedNBFeeItem(const CString& id, const std::vector<CString>& shown);
// refused tells that another item in use has the name. A change is refused,
// keeping nothing, when the item is no longer as listed.
Notice SaveNBFeeItem(const NBFeeItemForm& form, bool& refused);
// The items stay in the table, stopped; none of them when one is no longer
// as listed.
Notice DeleteNBFeeItems(const std::vector<ListedRow>& items);

// Extra days of grace for an item (its id), or for the car-space fee (id "0").
struct WarningForm {
    CString id;
    CString name;
    CString days;
};
// The setting and its mirror in the item's WDAYS; refused when the item has
// one already. Every room is queued.
Notice SaveWarning(const WarningForm& form);
// The setting as the list shows it, while it is so.
Notice DeleteWarning(const WarningForm& listed);
