#pragma once
// What the room information hub saves: its room page and its holder pages in
// one transaction or nothing, answering what to tell the operator: empty
// when written, a refusal, or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "estatecore/estate/RoomWrites.h"
#include "estatecore/owners/HolderWrites.h"

// The forms of the hub's pages; the holder forms name the room by its number,
// a new room by the number its form gives it.
struct RoomHub {
    RoomForm room;
    OwnerForm owner;
    ResidentForm resident;
    CompanyForm company;
};

// Writes the room, then its owner and company (WriteHolderForms) and its
// resident; when the holder date moved the room's charges restart from it
// under the number the room is stored under (RestartRoomCharges), and the
// room is queued. Refused as RoomRefusal, WriteRoomForm, WriteHolderForms
// and WriteResidentForm refuse.
Notice SaveRoomHub(const RoomHub& hub);
