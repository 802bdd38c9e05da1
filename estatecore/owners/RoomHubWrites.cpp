#include "estatecore/owners/RoomHubWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/owners/OwnerWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

// The number the room is stored under once its form is written: the room
// form writes a stored room under the number it was loaded with.
CString StoredRoomNum(const RoomForm& room)
{
    return room.isNew ? RoomFormNum(room) : room.num;
}

}  // namespace

Notice SaveRoomHub(const RoomHub& hub)
{
    CTransactionGuard guard;
    if (Notice refusal = RoomRefusal(hub.room))
        return refusal;
    // A holder moved out or in changed the room's occupancy too: the refusal
    // names the holder rather than the room page.
    if (Notice refusal = HoldersMoved(hub.owner, hub.company))
        return refusal;
    const CString oldOwnerDate = RoomOwnerDate(hub.room.num);
    if (Notice refusal = WriteRoomForm(hub.room, "保存失败！"))
        return refusal;
    if (Notice refusal = WriteHolderForms(hub.owner, hub.company))
        return refusal;
    if (Notice refusal = WriteResidentForm(hub.resident))
        return refusal;
    if (Notice outcome = RestartRoomCharges({StoredRoomNum(hub.room), oldOwnerDate}))
        return outcome;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
