#pragma once
// The arrears computation: for the rooms of a pattern it rebuilds every
// oweinfo row (property and car-space months, meter readings, cycles, one-off
// and apportioned charges) from the charge records as they are now, so that
// a desk's payment, void or refund shows at the room's next computation.

#include "dueswatch/DuesClock.h"
#include "dueswatch/DuesRecords.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <set>
#include <vector>

class COweOperation {
public:
    // roomsPerRead: the rooms whose records a pass reads and holds at once.
    explicit COweOperation(DuesClock clock = SystemClock, size_t roomsPerRead = 20);
    virtual ~COweOperation() = default;

    // Recomputes every room whose number matches the LIKE pattern, 500
    // rooms a transaction; FALSE as soon as a transaction fails
    // (the rooms of the transactions before it stay written).
    BOOL Compute(const CString& pattern);
    // Reads the records the rooms are computed from, replacing those held.
    BOOL LoadRecords(const std::vector<CString>& rooms);
    // Replaces warninfo by one row per (type, roomid, name, pid) of oweinfo,
    // meter charges under the water and electricity switch, the rest under
    // the other-charges switch; a group whose switch is not "TRUE" gets none.
    static BOOL RebuildWarnings(const CString& weWarn, const CString& otherChargeWarn);

    // The kinds, each for the room of m_strRoomPattern after the item's
    // settings were loaded. They add rows inside the caller's transaction.
    void ComputeMonthlyCharge(const CString& feeName, const CString& room, const CString& startDate,
                              const CString& feeKey, const CString& ownerId);
    void ComputeParkingCharge();
    void ComputeMeterCharge(const CString& itemName);
    void ComputeCyclicCharge(const CString& itemName, const CString& category);
    void ComputeOnceCharge(const CString& itemName);

    CString GetRoomOwnerInfo(const CString& room);
    // The date a reading, a period or a one-off charge dated so falls due and
    // its late fee starts, by the item's loaded settings: the desk's rule.
    CString DueDate(const CString& date) const;

    // One row of the item list: name, WDAYS, BDAY, EDAY, category, unit
    // price, late fee, count style, count unit, cycle, CDAYS, discount.
    void LoadItem(const std::vector<CString>& item);

    CString m_strUnitPrice;
    CString m_strCountStyle;
    double m_dBuildArea = 0;
    double m_dUseArea = 0;
    CString m_strLateFee;
    CString m_strCountUnit;
    CString m_strCycle;
    CString m_strCDays;
    CString m_strBDay;
    CString m_strEDay;
    CString m_strWDays;
    CString m_strRoomPattern = "%%";
    int m_nDigit = 0;
    int m_nDiscount = 100;  // the item's discount in percent

private:
    // The names of the meter items, read once a pass.
    BOOL LoadMeterItems();
    BOOL ComputeRoom(const CString& room, const std::vector<std::vector<CString>>& items);
    void ComputeItem(const std::vector<CString>& item);
    CString Today() const;
    void Insert(const std::vector<CString>& values);
    // Makes the room's stored rows the computed ones, writing only what
    // differs; FALSE as soon as a statement fails.
    BOOL WriteRows(const CString& room);
    BOOL WriteRow(const std::vector<CString>& row, const CString& storedId);
    static BOOL InsertRows(const std::vector<std::vector<CString>>& rows);

    DuesClock m_clock;
    size_t m_roomsPerRead;
    DuesRecords m_records;
    std::vector<std::vector<CString>> m_computed;  // the room's rows as computed, the id first
    std::set<CString> m_meterItems;                // names of the meter items, in lower case
};
