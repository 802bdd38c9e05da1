#pragma once
// What the reading forms write: a room meter's reading, the readings of the
// batch grids, the readings of shared meters with their split over the rooms,
// the addition and removal of a room's meter and the deletion of a reading. Each function
// writes all of it in one transaction or nothing and queues the rooms whose
// dues it changes; it answers what to tell the operator: empty when written,
// else the refusal or the failure with its reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// The last reading of a room's meter, the one the next usage counts from:
// its reading and its time, none for a meter without readings.
std::vector<CString> LastRoomReading(const CString& room, const CString& type, const CString& name, bool countsDown);

// The last reading of a room's meter as the batch grids list it: its reading
// and its time, none for a meter without readings.
std::vector<CString> GridLastReading(const CString& room, const CString& name);

// The last reading of a shared meter of a cell or a building (its number):
// its reading twice and its time, none for a meter without readings.
std::vector<CString> LastSharedReading(const CString& place, const CString& name, bool countsDown);

// A reading typed for one meter of a room: charged from the last reading, or
// a base (stored as collected) that the next usage counts from.
struct RoomReading {
    CString room;
    CString type;  // the meter type
    CString name;  // the meter's charge item
    CString reading;
    CString last;  // the last reading the form showed
    bool base = false;
    bool countsDown = false;
    CString time;
    CString operatorId;
    std::vector<CString> listed = {};  // the meter's last reading as the form read it (LastRoomReading)
};
// Refused when a charged reading goes against the meter's direction, and,
// keeping nothing, when the meter's last reading is no longer the one read.
Notice SaveRoomReading(const RoomReading& reading);

// A water or electricity item attached to a room as a meter.
struct NewRoomMeter {
    CString room;
    CString type;     // the meter type chosen
    CString name;     // the meter's name
    CString charge;   // the charge item
    CString reading;  // the first reading
    CString time;
    CString operatorId;
};
// Stores the meter and its first reading, as a base stored as collected.
// Refused when the name or the reading is empty or the room has a meter of
// the item already.
Notice AddRoomMeter(const NewRoomMeter& meter);

// The room's readings of the charge item still owed.
int UnpaidReadings(const CString& room, const CString& name);

// Removes the room's meter of the charge item; refused while the room owes
// a reading of it.
Notice RemoveRoomMeter(const CString& room, const CString& name);

// A line of a batch grid with this reading typed.
struct GridReading {
    CString room;
    CString type;
    CString name;
    CString last;  // the last reading the grid showed, "" for a new meter
    CString reading;
    CString usage;
    std::vector<CString> listed = {};  // the meter's last reading as the grid read it (GridLastReading)
};
struct GridReadings {
    std::vector<GridReading> lines;
    bool base = false;       // every line is a base, stored as collected
    bool chargeAll = false;  // a reading is collected as it is taken
    int digits = 2;          // the decimals of a fee
    CString time;            // when the readings were taken
    CString operatorId;
};
// A reading after a last one is owed, or collected at once with its fee when
// chargeAll; the first reading of a meter is its base. Every row is read at
// the grid's time; the collected ones are collected at the first second from
// it that none of their rooms carries yet (FreeChargeTime). Refused, keeping
// nothing, when a meter's last reading is no longer the one the grid read.
Notice StoreGridReadings(const GridReadings& readings);

// A reading typed for a shared meter of a cell or a building.
struct SharedReading {
    CString place;  // the number of the cell or building
    CString name;   // the meter's charge item
    CString last;   // the last reading the grid showed, "" for a new meter
    CString reading;
    bool countsDown = false;
    std::vector<CString> listed = {};  // the meter's last reading as the grid read it (LastSharedReading)
};
struct SharedReadings {
    std::vector<SharedReading> lines;
    CString style;      // "单元/层" for cells, "区域分项" for buildings
    bool base = false;  // the readings are bases: nothing is split
    int digits = 2;
    CString time;
    CString operatorId;
};
// Stores each reading; the fee of a usage since a last reading is split
// equally over the occupied rooms of its place as one-off charges. Refused,
// keeping nothing, when a meter's last reading is no longer the one the grid
// read.
Notice StoreSharedReadings(const SharedReadings& readings);

// A listed reading: of a room meter, or of a shared meter.
struct ReadingDeletion {
    CString id;
    bool shared = false;
};
// Whether the operator may edit the reading's room (or place) and the reading
// is still the last of its meter with nothing made from it collected.
bool ReadingDeletable(const ReadingDeletion& deletion);
// Deletes the reading (a shared one with its split) and queues its rooms;
// refused, with nothing written and nothing to tell, when it is no longer
// deletable.
Notice DeleteReading(const ReadingDeletion& deletion, bool& refused);
