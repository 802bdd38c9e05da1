#pragma once
// The service object: once per cycle it reads its keys from the config table
// and rebuilds the warnings after a switch changed, recomputes all rooms on
// the first pass of a day, or recomputes the rooms the desks queued.

#include "dueswatch/DuesClock.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <map>

// What a pass computed: nothing, the warnings, or the arrears of every room or
// of the rooms the desks queued.
enum class DuesPass { Idle, Warnings, AllRooms, QueuedRooms };

class CDuesWatch {
public:
    explicit CDuesWatch(DuesClock clock = SystemClock);

    BOOL ReadState();
    DuesPass RunPass();
    BOOL ComputeOwe(const CString& roomList);
    BOOL ComputeWarn(const CString& weWarn, const CString& otherChargeWarn);
    // TRUE after a pass that could not reach the database: the loop then
    // drops the connection so that the next cycle connects anew.
    BOOL ConnectionLost() const { return m_bConnectionLost; }

    CString m_strLWDate;
    CString m_strLODate;
    CString m_strWEWarn;
    CString m_strOtherChargeWarn;

private:
    BOOL FinishRun(BOOL stampArrears);
    CString Now(int withTimeOfDay) const;

    DuesClock m_clock;
    BOOL m_bConnectionLost = FALSE;
};

// The five service keys by their lower-case names (chargeroomid, lodate,
// lwdate, otherchargewarn, wewarn); FALSE when the statement fails.
BOOL ReadServiceKeys(std::map<CString, CString>& keys);
BOOL SetConfigValue(const CString& name, const CString& value);
// Empties ChargeRoomID only while it still holds the rooms that were read.
BOOL ClearRoomQueue(const CString& readQueue);
