#pragma once
// Ending the ownership of a room.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

class CWnd;

// The room's holder as the owner change showed it.
struct OwnerMoveOut {
    CString roomNum;
    CString ownerId;
    CString ownerName;
};

// Clears the room's holder, records the move-out in ownervary, drops the
// room's open fitment applications and queues the room, all or nothing
// (inside a caller's transaction it joins it). Refused, keeping nothing, when
// the room no longer has the holder shown; the failure with the database's
// reason when a write failed.
Notice MoveOwnerOut(const OwnerMoveOut& move);

// Runs the owner change dialog for the room.
void RunOwnerChange(CWnd* parent, const CString& roomNum);
