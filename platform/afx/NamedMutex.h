#pragma once
// Named mutexes across the processes of one user, for single instances: the
// first process to create a name holds it until it closes the handle or ends
// (however it ends); a later CreateMutex of the name, in any process of the
// user, reports ERROR_ALREADY_EXISTS through GetLastError().

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The attributes are not used; the handle is returned in both cases, NULL only
// when the lock cannot be made at all.
HANDLE CreateMutex(void* attributes, BOOL initialOwner, const CString& name);
BOOL CloseHandle(HANDLE mutex);

// Whether another process holds the name now; this process's own handles do
// not count. Asking takes the name for a moment when it is free.
BOOL IsMutexHeldElsewhere(const CString& name);
