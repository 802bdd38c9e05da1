#pragma once
// The meters of a water or electricity item on whole buildings: its
// BUILDINGCHARGE row and its USERMETER rows (per room; per cell, or one for
// the building, for a shared meter). Each call is one transaction; the
// buildings' rooms are queued for the arrears service.

#include "estatecore/charges/ChargeAssignment.h"

// Adds the item's meters to the buildings that do not have the item yet.
Notice AddMetersToBuildings(const CString& name, BOOL shared, const CString& style,
                            const std::vector<ChargeBuilding>& buildings);

// Removes every meter of the item in the buildings (rooms, cells, the
// building itself); refused, with nothing changed, when a room of one of
// them has a collected reading of the item.
Notice RemoveMetersFromBuildings(const CString& name, const std::vector<ChargeBuilding>& buildings);

// The refusal of deleting an item that has readings, or an empty notice.
Notice MeterReadingsRefusal(const CString& name);
// Deletes the item with every meter and building row that names it, in one
// transaction; refused, with nothing changed, when the item has readings or
// is no longer as the list read it (listed: ListedItem of MeterItemColumns).
Notice DeleteMeterItem(const CString& name, const CString& listed);
