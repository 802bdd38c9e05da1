#pragma once
// The shell's side of the hand-off from the launcher.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The whole text of the hand-off file in the current folder ("" when there is
// none). The file is deleted at once, before any check, so that one hand-off
// serves one start only.
CString TakeHandOffText();
// "LoginIn = " followed by the launch token, as the launcher writes it.
CString ExpectedHandOffLine();
// TRUE when the text, trailing white space removed, is the expected line,
// every character and its letter case.
BOOL IsHandOffValid(CString text);
