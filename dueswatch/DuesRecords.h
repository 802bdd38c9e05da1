#pragma once
// The charge records the arrears of a batch of rooms are computed from,
// read in a few statements over all those rooms at once (the meter
// readings, a room's longest history, a room at a time) and kept by room
// (and item), so that a pass over every room does not ask the database once
// per room, item and month, nor holds the records of every room at once.
// Texts are compared as the database compares them: without regard to case.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <cstdint>
#include <map>
#include <vector>

class DuesRecords {
public:
    using Row = std::vector<CString>;
    using Rows = std::vector<Row>;

    // The rooms matching the LIKE pattern (a pattern without wildcards is
    // one room), with those gone from the register that still owe; FALSE
    // when the statement fails.
    static BOOL ReadRooms(const CString& pattern, std::vector<CString>& rooms);
    // Replaces the records held by every record of the rooms but their
    // meter readings; FALSE when a statement fails.
    BOOL Load(const std::vector<CString>& rooms);
    // Replaces the meter readings held by those of the rooms, read a room at
    // a time: a meter's readings are its whole history, the most rows a room
    // has. FALSE when a statement fails.
    BOOL LoadReadings(const std::vector<CString>& rooms);
    // The holder of the room: name, building area, inner area; none when vacant.
    const Row* Owner(const CString& room) const;
    // Property fee assignments of the room and item: roomid, item, bdate, holder id.
    const Rows& PropertyFees(const CString& room, const CString& item) const;
    // Whether the month is paid, neither refunded nor void: by item for a
    // property fee (item not empty), by space for a parking fee.
    BOOL Paid(const CString& room, const CString& ownerId, const CString& style, const CString& pid,
              const CString& item, int year, int month) const;
    // Parking assignments of the room: space, roomid, bdate, cdays, bday,
    // eday, unit price, late fee, unit, cycle, holder id.
    const Rows& ParkingSpaces(const CString& room) const;
    CString ParkingWarnDays() const { return m_parkingWarnDays; }
    // Readings of the room's listed meter of the item, latest first: id,
    // type, ownerid, readtime, reading, state, isrefundment, isblank.
    const Rows& Readings(const CString& room, const CString& item) const;
    // The latest paid-to rows of the item in the room per holder and parent:
    // endtime, pid, roomid.
    const Rows& PaidTo(const CString& room, const CString& item) const;
    // Uncollected one-off rows of the item in the room: charge, roomid, id,
    // readtime; its own first, then those split from a shared meter when
    // the item is a meter item.
    Rows OnceCharges(const CString& room, const CString& item, BOOL meterItem) const;

private:
    static CString Key(const CString& room, const CString& item = CString());
    BOOL LoadOwners(const CString& condition);
    BOOL LoadFees(const CString& rooms);
    BOOL AddReadings(const CString& condition);
    BOOL LoadCharges(const CString& rooms);

    std::map<CString, Row> m_owners;
    std::map<CString, Rows> m_propertyFees;
    std::map<CString, std::vector<int64_t>> m_paid;  // by room and holder (and item): the months, sorted
    std::map<CString, Rows> m_parking;
    CString m_parkingWarnDays;
    std::map<CString, Rows> m_readings;
    std::map<CString, Rows> m_paidTo;
    std::map<CString, Rows> m_ownCharges;
    std::map<CString, Rows> m_splitCharges;
};
