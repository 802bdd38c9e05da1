#pragma once
// Charge checks and cascading deletes of the estate structure. A place with
// money rows (collected fees, readings, one-off and card charges, refunds,
// decoration applications) under it is never deleted; otherwise everything
// below it goes in one transaction: buildings, cells, rooms, park groups,
// parks, car spaces, their tile rows and cell rights.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// TRUE when a money row names the room (by its number or, for decoration, its id).
BOOL RoomHasChargeRecords(const CString& roomNum, const CString& roomId);
// TRUE when a money row names a room of the cell.
BOOL CellHasChargeRecords(const CString& cellId);
BOOL BuildingHasChargeRecords(const CString& buildingId);
// Rooms of the estate's buildings, and car-space fees of its park groups.
BOOL EstateHasChargeRecords(const CString& estateId);
BOOL ParkGroupHasChargeRecords(const CString& groupId);

// Each runs in one transaction: FALSE (nothing deleted) when a statement failed.
// The room's cell gets its new room count.
BOOL DeleteRoomRows(const CString& roomId);
BOOL DeleteCellRows(const CString& cellId);
BOOL DeleteBuildingRows(const CString& buildingId);
BOOL DeleteParkGroupRows(const CString& groupId);
BOOL DeleteEstateRows(const CString& estateId);
