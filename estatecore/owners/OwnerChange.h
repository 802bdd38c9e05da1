#pragma once
// Ending the ownership of a room.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CWnd;

// Clears the room's holder, records the move-out in ownervary and drops the
// room's open fitment applications, all or nothing (inside a caller's
// transaction it joins it). FALSE when the database refused.
BOOL MoveOwnerOut(const CString& roomNum, const CString& ownerId, const CString& ownerName);

// Runs the owner change dialog for the room.
void RunOwnerChange(CWnd* parent, const CString& roomNum);
