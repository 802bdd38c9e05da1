#pragma once
// What one collection at the desk writes: the ticked rows of its five pages,
// the statistics row, the holder's carried balance and the arrears queue,
// all in one transaction or nothing.

#include "estatecore/collection/CollectionWrites.h"
#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <functional>
#include <set>
#include <vector>

// The ticked rows of one page. Rows of a page whose total is 0 are written
// without asking whether another desk collected them meanwhile.
template <typename Row>
struct PageRows {
    std::vector<Row> rows;
    CString ownerId;  // the holder the page lists the room's fees of
    bool check = true;
};

// A meter reading as the water page shows it.
struct CollectedReading {
    CString id;
    CString total;    // fee and late fee
    CString reading;  // the current reading
    CString last;     // the previous reading
    int sign = 1;     // -1 for a meter that counts down
};

// Periods of a periodic or heating item; a row of no periods is not written.
struct CollectedPeriod {
    CString name;
    CString start;
    CString end;  // the day after the last period
    int periods = 0;
    CString total;
    CString amount;  // the area charged, or the cycle for an item without area
};

// A month of the property fee or of a car space.
struct CollectedMonth {
    CString pid;  // "0" for the property fee, else the car space
    CString name;
    CString year;   // "yyyy"
    CString month;  // "mm"
    CString discount;
    CString total;
    CString amount;
};

struct DeskCollection {
    CString room;
    CString ownerId;     // the room's holder, whose carried balance is replaced
    CString chargeTime;  // when the operator collected
    CString operatorId;
    CString due;       // what is due with the carried balance
    CString received;  // what the operator took
    PageRows<CollectedReading> readings;
    PageRows<CollectedPeriod> periods;
    PageRows<ListedOnceCharge> onceCharges;  // amount: what is taken with the late fee
    PageRows<CollectedMonth> propertyMonths;
    PageRows<CollectedMonth> carMonths;
};

// Writes the collection under the first second from its time that the room
// does not carry yet (FreeChargeTime), answered in chargeTime; refused when
// another desk collected a checked row since it was listed. step is called
// after the periods and after the property months are written.
Notice CollectAtDesk(const DeskCollection& collection, const std::function<void()>& step, CString& chargeTime);

// The months of the year collected for the holder of the room (neither
// refunded nor void): of the property fee, or of one car space.
std::set<int> PaidPropertyMonths(const CString& room, const CString& ownerId, int year);
std::set<int> PaidCarSpaceMonths(const CString& room, const CString& ownerId, const CString& space, int year);
