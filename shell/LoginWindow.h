#pragma once
// Whether a login window (a window titled "登录系统") is open.

#include "platform/afx/AfxTypes.h"

BOOL LoginWindowOpen();
