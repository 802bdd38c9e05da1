#pragma once
// Icons of the resource library and the icon in the notification area (tray):
// the operator's clicks on it reach the window as its callback message, with the
// icon id as wParam and the mouse message as lParam.

#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

// The icon of the id from the resource folder (icons/<id>.png); an empty icon when missing.
HICON AfxLoadIcon(UINT id);

constexpr UINT NIF_MESSAGE = 0x01;
constexpr UINT NIF_ICON = 0x02;
constexpr UINT NIF_TIP = 0x04;
constexpr DWORD NIM_ADD = 0x00;
constexpr DWORD NIM_MODIFY = 0x01;
constexpr DWORD NIM_DELETE = 0x02;

struct NOTIFYICONDATA {
    DWORD cbSize = sizeof(NOTIFYICONDATA);
    HWND hWnd = nullptr;
    UINT uID = 0;
    UINT uFlags = 0;
    UINT uCallbackMessage = 0;
    HICON hIcon = nullptr;
    CString szTip;
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;

BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data);
// The tip of a shown icon, or nothing when the window shows no icon of that id.
BOOL AfxGetTrayIconTip(HWND hWnd, UINT id, CString& tip);
// A click of the operator on the icon: WM_LBUTTONUP, WM_LBUTTONDBLCLK or WM_RBUTTONUP.
BOOL AfxClickTrayIcon(HWND hWnd, UINT id, UINT mouseMessage);
