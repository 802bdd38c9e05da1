#pragma once
// Listings of what rooms owe wait until the arrears service has finished its
// computation ("UpdateOwe" reads TRUE), keeping the window responsive.

#include "platform/afx/AfxTypes.h"

#include <functional>

class CWnd;

// TRUE once the service has finished; FALSE when `cancelled` turns TRUE
// meanwhile or an hour passed (the operator is told). `tick` runs before
// each one-second pause.
BOOL WaitForArrearsService(CWnd* owner, const BOOL& cancelled, const std::function<void()>& tick = {});
