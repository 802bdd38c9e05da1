#pragma once
// What the room page writes: one room's own row (ROOM) as the page holds it,
// checked and written in the caller's transaction.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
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
    // A stored room as the page read it: found by its number, with the
    // stored texts of the columns of RoomPageTable.
    ListedRow listed;
};

// The columns the room page shows and writes, in the order the page reads
// them: NAME, ISBELONG, WITHASUNNY, BUILDAREA, USEAREA, the five counts,
// REMARK, color, darea.
const RegisterTable& RoomPageTable();

// A room read by the page: found by the number it was read under, with the
// stored texts of the page's columns; a room not found is found by nothing.
ListedRow ListedRoom(const CString& num, const std::vector<CString>& stored);

// The room as the form's write leaves it stored: what the page has read
// once the save committed.
ListedRow WrittenRoom(const RoomForm& form);

// The full number the form gives the room: its cell's number, "-" and its own.
CString RoomFormNum(const RoomForm& form);

// The use a room or a car space is stored with, by the form's choice of
// kind: "自用", "商用" or "商铺用"; any other choice is "自用".
CString UseTypeOf(int kind);

// The checks against the account set that decide the save: the refusal, or
// an empty notice.
Notice RoomRefusal(const RoomForm& form);

// In the caller's transaction: the room's row; for a new room its cell's
// room count; for a room whose areas changed its place in the arrears
// service's queue. A stored room is written only while it is as the page
// read it (form.listed): otherwise refused, naming the room, with nothing
// written. The failure text, as the caller's form says it, with the
// database's reason at the first statement that failed.
Notice WriteRoomForm(const RoomForm& form, const CString& failure);

// The room page saved alone: RoomRefusal, then WriteRoomForm, in a
// transaction of their own.
Notice SaveRoomForm(const RoomForm& form);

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
