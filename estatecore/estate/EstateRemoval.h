#pragma once
// Removing an estate, a building, a cell, a room or a park group with
// everything below it: nothing is removed while a money row names a room
// (or a car space) below it; otherwise every row below goes in one
// transaction, with the tiles' saved positions and the operators' cell
// rights, so no row is left pointing at a removed one. The rooms that held a
// removed car space are queued for the arrears service in it. The views hear
// of a removal once it is committed (StructureChanges).

#include "platform/afx/CString.h"

#include <vector>

class CWnd;

enum class RemovalOutcome { Removed, HasCharges, Failed };

// What a removal did, with the database's reason when it failed.
struct Removal {
    RemovalOutcome outcome;
    CString failure;

    bool operator==(RemovalOutcome other) const { return outcome == other; }
};

// Tells the operator why the named row was not removed: "%s有收费记录，要删除%s，
// 请先删除它的收费记录！！" or "删除失败". TRUE when it was removed.
BOOL ReportRemoval(CWnd* owner, const Removal& removal, const CString& name);

// The number of the first room below that a money row names (charges,
// meter charges, one-off charges, purchases, refunds, decoration), or of the
// first car space with a fee row; empty when there is none.
CString ChargedRoomUnderEstate(const CString& estateId);
CString ChargedRoomUnderBuilding(const CString& buildingId);
CString ChargedRoomUnderCell(const CString& cellId);
CString ChargedRoomOf(const CString& roomId);
CString ChargedCarSpaceUnderParkGroup(const CString& parkGroupId);

Removal RemoveEstate(const CString& estateId);
Removal RemoveBuilding(const CString& buildingId);
Removal RemoveCell(const CString& cellId);
Removal RemoveRoom(const CString& roomId);
// The rooms all together, or none of them when a money row names one.
Removal RemoveRooms(const std::vector<CString>& roomIds);
Removal RemoveParkGroup(const CString& parkGroupId);
// The parks (or car spaces) all together with the car spaces below them,
// their fee settings and holders' fee rows, or none of them when a money row
// names one of their car spaces.
Removal RemoveParks(const std::vector<CString>& parkIds);
Removal RemoveCarSpaces(const std::vector<CString>& carSpaceIds);
