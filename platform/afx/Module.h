#pragma once
// Libraries loaded by name at run time. "X.dll" names libX.so in the
// installation folder; no other folder is searched.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

using HMODULE = void*;
using FARPROC = void (*)();

// NULL when the name holds a folder ("/", "\" or ".."), or the library is
// missing or cannot be loaded; GetLastError() then says why.
HMODULE LoadLibrary(const CString& name);
// The exported (extern "C") function of that name, or NULL.
FARPROC GetProcAddress(HMODULE module, const char* name);
// Libraries stay loaded until the process ends: objects made by a module
// may outlive every handle to it.
BOOL FreeLibrary(HMODULE module);
