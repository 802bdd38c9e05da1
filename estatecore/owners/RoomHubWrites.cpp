#include "estatecore/owners/RoomHubWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/owners/OwnerWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

bool WriteForms(const RoomHub& hub)
{
    return WriteRoomForm(hub.room) && WriteOwnerForm(hub.owner) && WriteResidentForm(hub.resident) &&
           WriteCompanyForm(hub.company);
}

}  // namespace

Notice SaveRoomHub(const RoomHub& hub)
{
    CTransactionGuard guard;
    if (Notice refusal = RoomRefusal(hub.room))
        return refusal;
    const CString oldOwnerDate = RoomOwnerDate(hub.room.num);
    if (!WriteForms(hub))
        return WriteFailed("保存失败！", guard.GetLastError());
    if (Notice outcome = RestartRoomCharges({RoomFormNum(hub.room), oldOwnerDate}))
        return outcome;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
