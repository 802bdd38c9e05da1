#pragma once
// What the owner forms write into the money side: the charges of a room
// restarted when the date of its holder changes, and the owners of a cell's
// rooms registered. Each function writes all of it in one transaction or
// nothing (inside a caller's transaction it joins it), queues the rooms whose
// dues change in that transaction, and answers what to tell the operator:
// empty when written, a refusal, or the failure with the database's reason.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <optional>
#include <vector>

// A room whose holder the caller's transaction has just written.
struct HolderDateChange {
    CString roomNum;
    CString oldOwnerDate;  // the holder date as stored before the holder was written
};
// When the room has a holder whose date now differs from the old one, the
// room's assigned charges restart from it for that holder and the room is
// queued; otherwise nothing is written and nothing queued.
Notice RestartRoomCharges(const HolderDateChange& change);

// One registered owner of a room, as the registration list holds it.
struct RegisteredOwner {
    CString roomNum;
    CString ownerId;
    CString name, sex, nativePlace, telephone, handset, dwellingPlace, folk, idCardNumber, birthday, marriageStatus,
        degree, company, email, houseNumber, housePactNumber, receiveDate, belongDate, remark;
};

// The owner's values in the order of the registration list's columns 1 to 18,
// with the OWNERINFO column each is stored in.
struct RegisteredOwnerColumn {
    const char* column;
    CString RegisteredOwner::*value;
};
extern const RegisteredOwnerColumn kRegisteredOwnerColumns[18];

// One named room of the registration list: its owner as the clerk left it,
// and what the list read when it was filled.
struct RegistrationRow {
    RegisteredOwner owner;
    CString listedHolder;                   // the room's holder ("" for none)
    std::optional<RegisteredOwner> listed;  // the owner's recorded row; none for an owner not recorded
};

// The owners typed for the rooms of one cell.
struct CellRegistration {
    CString cellId;
    std::vector<RegistrationRow> rows;
};
// Each room whose owner differs from what the list read gets its owner (a
// recorded owner is updated, a new one inserted), its charges restarted when
// the owner's move-in date changed, and every room of a renamed owner is
// queued; rows left as read are not written. The whole cell is queued.
// Refused, keeping nothing and naming the room, when one of the rooms written
// is gone, holds another holder than the list read, or its owner's row is no
// longer as read.
Notice RegisterCellOwners(const CellRegistration& registration);
