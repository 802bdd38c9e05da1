#pragma once
// Message boxes: caption, text, icon and buttons; the answer is the button's id.

#include "platform/afx/CString.h"
#include "platform/afx/win/WinMessages.h"

// The application's name, the caption of a message box that names none.
CString AfxGetAppName();
void AfxSetAppName(const CString& name);

int AfxShowMessageBox(HWND owner, const CString& text, const CString& caption, UINT type);
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type);
