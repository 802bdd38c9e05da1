#pragma once
// Millisecond ticks, sleeping, and the time of the operator's last input.

#include "platform/afx/AfxTypes.h"

struct LASTINPUTINFO {
    UINT cbSize = sizeof(LASTINPUTINFO);
    DWORD dwTime = 0;  // the tick of the last keyboard or mouse input
};

// Milliseconds since the system started; wraps after 49.7 days, so
// differences of two ticks are taken as DWORD.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// The windowing layer notes every keyboard and mouse input of the program
// here; before the first one, the program's start counts as the last input.
void NoteUserInput();
BOOL GetLastInputInfo(LASTINPUTINFO* info);
