#pragma once
// Dialogs that tiles and hubs open by class name inside the library, for one
// room (or car space): the owners' hub, the collection desk, refunds, charge
// history, pay-backs, decoration. Not exported and apart from CreateMyDialog:
// programs cannot ask for these. A dialog whose subsystem is not built yet
// opens nothing.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// What the opener hands the dialog before its modal run.
struct RoomContext {
    CString roomId;   // ROOM.id (or the car space's id)
    CString roomNum;  // ROOM.num, the full number charge rows name
    int kind = 0;     // the mode the caller chose from the use type (1 "商用", 2 "商铺用", else 0)
    int extra = 0;    // a further argument where the caller passes one
};

// Prepares and runs one dialog modally; TRUE when it ran.
using InternalDialogOpener = BOOL (*)(const RoomContext& room);

// Runs the dialog of that class (names as the callers spell them, namespace
// included: "first::CPayBackDlg") for the room. FALSE, with nothing shown,
// for a name not listed or a dialog not built yet.
BOOL OpenInternalDialog(const CString& className, const RoomContext& room);

// The opener listed for the class name; null when none is built.
InternalDialogOpener FindInternalDialogOpener(const CString& className);
