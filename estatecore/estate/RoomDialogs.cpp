/*
 * Packs a room's id or number into a RoomContext and opens a dialog by its class name with it. The
 * fitment and deposit dialogs get the id, the others that take a room get its number, and the
 * unused field stays empty. RunToolbarDialog takes no room and creates its dialog through the
 * factory instead.
 */
#include "estatecore/estate/RoomDialogs.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"
#include "viewkit/IMyDialog.h"

#include <memory>

namespace {

void OpenForRoom(const char* className, const CString& roomId, const CString& roomNum, int kind = 0, int extra = 0)
{
    RoomContext room;
    room.roomId = roomId;
    room.roomNum = roomNum;
    room.kind = kind;
    room.extra = extra;
    OpenInternalDialog(className, room);
}

}  // namespace

void RunChargeDesk(const CString& roomNum, int mode)
{
    // The mode travels in the context's kind field.
    OpenForRoom("CGetChargeDlg", CString(), roomNum, mode);
}

BOOL RunRoomHub(const CString& roomNum, int kind, int newRoom)
{
    // Built here rather than through OpenForRoom, which drops the opener's result that this
    // function returns.
    RoomContext room;
    room.roomNum = roomNum;
    room.kind = kind;
    room.extra = newRoom;
    return OpenInternalDialog("CInfoDlg", room);
}

void RunFitmentApply(const CString& roomId)
{
    OpenForRoom("first::CFitmentApplyDlg", roomId, CString());
}

void RunDepositPayBack(const CString& roomId)
{
    OpenForRoom("first::CPayBackDlg", roomId, CString());
}

void RunReadingInput(const CString& roomNum)
{
    OpenForRoom("CInputReadingDlg", CString(), roomNum);
}

void RunOtherChargeInput(const CString& roomNum)
{
    OpenForRoom("CInputOtherChargeDlg", CString(), roomNum);
}

void RunRefundment(const CString& roomNum)
{
    OpenForRoom("CRefundmentDlg", CString(), roomNum);
}

void RunChargeHistory(const CString& roomNum)
{
    OpenForRoom("CHistoryFeeDlg", CString(), roomNum);
}

void RunChargePayBack(const CString& roomNum)
{
    OpenForRoom("CRePayBackDlg", CString(), roomNum);
}

void RunToolbarDialog(const CString& className, UINT command)
{
    // As the shell runs a menu's dialog: told its command, then shown modally.
    std::unique_ptr<IMyDialog> dialog(CreateMyDialog(className));
    // A class name for which the factory yields no dialog ends here quietly; otherwise the dialog
    // lives until this function returns.
    if (!dialog)
        return;
    dialog->SendMessageA(command, nullptr);
    dialog->ShowDialog();
}
