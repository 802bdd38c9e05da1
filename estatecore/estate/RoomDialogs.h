#pragma once
// The dialogs of other subsystems that the graph view opens for a room or
// from its toolbar, through the library's internal opener. Each runs its
// dialog modally once that subsystem is built; until then it does nothing.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The collection desk; an empty number lets the operator pick the room.
void RunChargeDesk(const CString& roomNum, int mode);
// The room information hub for the room of that number (newRoom 1: a new
// room proposed with that number). TRUE when it ran.
BOOL RunRoomHub(const CString& roomNum, int kind, int newRoom);
void RunFitmentApply(const CString& roomId);
void RunDepositPayBack(const CString& roomId);
void RunReadingInput(const CString& roomNum);
void RunOtherChargeInput(const CString& roomNum);
void RunRefundment(const CString& roomNum);
void RunChargeHistory(const CString& roomNum);
void RunChargePayBack(const CString& roomNum);
// A toolbar dialog of the graph view by its class name, from the library's
// dialog factory (nothing while its subsystem is not built).
void RunToolbarDialog(const CString& className, UINT command);
