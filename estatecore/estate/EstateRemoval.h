#pragma once
// Removing estates, buildings, cells, rooms, park groups, parks or car spaces
// with everything below them: nothing is removed while a money row names a
// room (or a car space) below them; otherwise every row below goes in one
// transaction, with the tiles' saved positions and the operators' cell
// rights, so no row is left pointing at a removed one. The rooms that held a
// removed car space are queued for the arrears service in it. The rows are
// found inside the transaction, by their ids or, for rows a list showed, as
// the list read them: a row another desk changed, renumbered or deleted since
// refuses the whole removal. The views hear of a removal once it is committed
// (StructureChanges).

#include "platform/afx/CString.h"

#include <vector>

class CWnd;

enum class RemovalOutcome { Removed, HasCharges, ChangedMeanwhile, Failed };

// What a removal did, with the database's reason when it failed, and the
// name of the row that was no longer as listed.
struct Removal {
    RemovalOutcome outcome;
    CString failure;
    CString changedRow;

    bool operator==(RemovalOutcome other) const { return outcome == other; }
};

// Tells the operator why the named row was not removed: "%s有收费记录，要删除%s，
// 请先删除它的收费记录！！", the row changed meanwhile (named by the removal, else
// by name) or "删除失败". TRUE when it was removed.
BOOL ReportRemoval(CWnd* owner, const Removal& removal, const CString& name);

// The number of the first room that a money row names (charges, meter
// charges, one-off charges, purchases, refunds, decoration); empty when none.
CString ChargedRoomOf(const CString& roomId);

enum class RemovedKind { Estate, Building, Cell, Room, ParkGroup, Park, CarSpace };

// A row to remove: the condition that finds it among its table's rows, which
// holds only while it is as the list read it (ListedRowCondition) or names
// its id, and its name in a refusal (楼宇“3”; "" for the name the report gives).
struct RemovalTarget {
    CString condition;
    CString name;
};

// The rows all together, or none of them when a money row names a room or
// car space below one, or when one is no longer as listed.
Removal RemoveStructure(RemovedKind kind, const std::vector<RemovalTarget>& rows);

// By id, as the tree and the tiles know the rows.
Removal RemoveEstate(const CString& estateId);
Removal RemoveBuilding(const CString& buildingId);
Removal RemoveCell(const CString& cellId);
Removal RemoveRoom(const CString& roomId);
Removal RemoveRooms(const std::vector<CString>& roomIds);
Removal RemoveParkGroup(const CString& parkGroupId);
Removal RemoveParks(const std::vector<CString>& parkIds);
Removal RemoveCarSpaces(const std::vector<CString>& carSpaceIds);
