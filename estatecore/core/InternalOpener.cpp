#include "estatecore/core/InternalOpener.h"

#include "estatecore/charges/CAddChargeDlg.h"
#include "estatecore/charges/CInputReadingDlg.h"
#include "estatecore/collection/CForegiftMngDlg.h"
#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/CHistoryFeeDlg.h"
#include "estatecore/collection/CInputOtherChargeDlg.h"
#include "estatecore/collection/CRePayBackDlg.h"
#include "estatecore/collection/CRefundmentDlg.h"
#include "estatecore/owners/CInfoDlg.h"
#include "estatecore/services/CFitmentApplyDlg.h"
#include "estatecore/services/CPayBackDlg.h"

namespace {

struct InternalDialog {
    const char* name;
    InternalDialogOpener open;
};

// Every dialog opened from a tile or a hub, grouped by subsystem. A null
// opener marks a dialog that is not built yet; its subsystem fills it with a
// function that makes the dialog with no parent, prepares it from the room
// (SetRoomID, SetRoomNum, ...) and runs it modally.
const InternalDialog kInternalDialogs[] = {
    // Owners, tenants and clients
    {"CInfoDlg", RunInfoDlg},
    // Charge items and meter readings
    {"CInputReadingDlg", RunInputReadingDlg},
    {"CAddChargeDlg", RunAddChargeDlg},
    // Fee collection and receipts
    {"CGetChargeDlg", RunGetChargeDlg},
    {"CForegiftMngDlg", RunForegiftMngDlg},
    {"CInputOtherChargeDlg", RunInputOtherChargeDlg},
    {"CRefundmentDlg", RunRefundmentDlg},
    {"CHistoryFeeDlg", RunHistoryFeeDlg},
    {"CRePayBackDlg", RunRePayBackDlg},
    {"first::CPayBackDlg", RunPayBackDlg},
    // Property services
    {"first::CFitmentApplyDlg", RunFitmentApplyDlg},
};

}  // namespace

InternalDialogOpener FindInternalDialogOpener(const CString& className)
{
    for (const InternalDialog& dialog : kInternalDialogs) {
        if (className == CString(dialog.name))
            return dialog.open;
    }
    return nullptr;
}

BOOL OpenInternalDialog(const CString& className, const RoomContext& room)
{
    const InternalDialogOpener open = FindInternalDialogOpener(className);
    return open ? open(room) : FALSE;
}
