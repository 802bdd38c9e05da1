#pragma once
// What the room page writes: one room's own row (ROOM) as the page holds it,
// checked and written in the caller's transaction.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// One room as the room page holds it.
struct RoomForm {
    CString num;  // the number it is stored under; for a new room the one it was opened with
    bool isNew = false;
    int kind = 0;  // 0 residential "自用", 1 commercial "商用", 2 shop "商铺用"
    CString cellNum, own, name;
    CString isBelong, sunny;
    CString buildArea, useArea, furtherArea;
    CString halls, kitchens, toilets, livingRooms, balconies;  // counts as typed
    CString remark;
    CString color;
};

// The full number the form gives the room: its cell's number, "-" and its own.
CString RoomFormNum(const RoomForm& form);

// The use a room or a car space is stored with, by the form's choice of
// kind: "自用", "商用" or "商铺用"; any other choice is "自用".
CString UseTypeOf(int kind);

// The checks against the account set that decide the save: the refusal, or
// an empty notice. A stored room deleted since it was loaded is refused.
Notice RoomRefusal(const RoomForm& form);

// The room's row; for a new room its cell's room count; for a room whose
// areas changed its place in the arrears service's queue. False at the first
// statement that failed.
bool WriteRoomForm(const RoomForm& form);

// A room as the room list changes it: its number and areas as the list read
// them and as the change stores them.
struct RoomListChange {
    CString listedNum, listedBuildArea, listedUseArea;
    CString num, buildArea, useArea;
};

// What goes with the room list's update of the room, in its transaction: the
// room queued when its areas change (they price its area-based charges), and
// its charge items, meters and arrears moved to a new number.
std::vector<CString> RoomListStatements(const RoomListChange& change);
