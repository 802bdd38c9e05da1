#pragma once
// A charge item's assignment to whole buildings: its BUILDINGCHARGE row and
// one USERCHARGE row per room. Each call is one transaction over all the
// buildings; the buildings' rooms are queued for the arrears service. A room
// gets its row and its start the same way when its own items are saved.

#include "estatecore/core/Notice.h"
#include "platform/afx/win/TreeCtrl.h"

#include <vector>

// A building of the area tree: its id and its number (the prefix of its rooms' numbers).
struct ChargeBuilding {
    CString id;
    CString num;
};

std::vector<ChargeBuilding> BuildingsByIds(const std::vector<CString>& ids);
// The ticked buildings of the area tree (estates under its root, buildings under them).
std::vector<HTREEITEM> CheckedBuildings(const CTreeCtrl& tree);
// The buildings of items of the area tree, by the ids the items carry.
std::vector<ChargeBuilding> BuildingsOfItems(const CTreeCtrl& tree, const std::vector<HTREEITEM>& items);

// Gives the room the item, in the caller's transaction, with the start that
// registering its holder (ownerId, "" for none) gives: a periodic or heating
// item its starting row, the property fee the holder's move-in date. FALSE
// when the holder has no move-in date: the property fee then has no start
// date and is not charged.
BOOL AddChargeToRoom(const CString& room, const CString& ownerId, const CString& name, const CString& category);

// What the operator is told after an assignment was saved: the saved text,
// and the rooms, if any, whose property fee got no start date.
Notice AssignedNotice(const CString& saved, const std::vector<CString>& roomsWithoutStart);

// Adds the item to the buildings and every room in them that lacks it
// (AddChargeToRoom), adding the rooms whose property fee got no start date
// to roomsWithoutStart. An empty notice when saved.
Notice AddChargeToBuildings(const CString& name, const CString& category, const std::vector<ChargeBuilding>& buildings,
                            std::vector<CString>& roomsWithoutStart);

// Removes the item from the buildings and their rooms; refused, with nothing
// changed, when any of their rooms holds a collected record of the item.
Notice RemoveChargeFromBuildings(const CString& name, const std::vector<ChargeBuilding>& buildings);

// The refusal of deleting an item of the category that has fee records, or an empty notice.
Notice ChargeRecordsRefusal(const CString& name, const CString& category);

// Deletes the item, its assignments everywhere and its removal from the
// buildings, in one transaction; refused, with nothing changed, when the
// item has fee records, like the removal, or when the item is no longer as
// the form read it (listed: ListedItem of ChargeItemColumns).
Notice DeleteChargeItem(const CString& name, const CString& listed, const CString& category,
                        const std::vector<ChargeBuilding>& buildings);

// Ticks the buildings of the area tree (estates under its root, buildings under
// them, matched by name) to which the item is assigned.
void CheckAssignedBuildings(CTreeCtrl& tree, const CString& chargeName);
