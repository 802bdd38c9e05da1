#pragma once
// Listings of what rooms owe wait until the arrears service has finished its
// computation ("UpdateOwe" reads TRUE), keeping the window responsive, and say
// how current the arrears they read are.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>

class CWnd;

// TRUE once the service has finished; FALSE when `cancelled` turns TRUE
// meanwhile or an hour passed (the operator is told). `tick` runs before
// each one-second pause.
BOOL WaitForArrearsService(CWnd* owner, const BOOL& cancelled, const std::function<void()>& tick = {});

// When the arrears were last computed ("LODate"); when that was not today, or
// rooms are still queued for the service ("ChargeRoomID"), a second line says
// that a listing is not current and how to start the service. No program
// starts it.
CString ArrearsStateText();
