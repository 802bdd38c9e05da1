#pragma once
// Ends a running program of the calling user chosen by its image name.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// "X.exe" names the program X, compared with the program's file name without
// regard to case; a name with a folder, or without ".exe", names nothing.
// Ends only the first match in process-id order. Always TRUE. Exported
// under its plain name for callers that bind it at run time.
extern "C" BOOL KillPro(CString imageName);
