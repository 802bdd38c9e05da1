#pragma once
// The mouse capture, cursors, the state of the keys and the system's colours.

#include "platform/afx/win/WinTypes.h"

class CWnd;

// The mouse goes to this window until ReleaseCapture, wherever it moves.
CWnd* SetCapture(CWnd* wnd);
BOOL ReleaseCapture();
CWnd* GetCapture();

constexpr UINT IDC_ARROW = 32512;
constexpr UINT IDC_IBEAM = 32513;
constexpr UINT IDC_WAIT = 32514;
constexpr UINT IDC_CROSS = 32515;
constexpr UINT IDC_SIZENWSE = 32642;
constexpr UINT IDC_SIZENESW = 32643;
constexpr UINT IDC_SIZEWE = 32644;
constexpr UINT IDC_SIZENS = 32645;
constexpr UINT IDC_SIZEALL = 32646;
constexpr UINT IDC_NO = 32648;
constexpr UINT IDC_HAND = 32649;

HCURSOR AfxLoadStandardCursor(UINT id);
// Shows the cursor over the window under the mouse; returns the one it replaces.
HCURSOR SetCursor(HCURSOR cursor);
// Confines the cursor to a screen rectangle (nullptr frees it). Desktops do not all let a
// program hold the pointer, so the layer holds the positions windows see instead:
// mouse messages and GetCursorPos report points clamped into the rectangle.
BOOL ClipCursor(const RECT* rect);
// Clamps a screen point into the confinement; FALSE when there is none.
BOOL AfxClampToCursorClip(POINT* point);

// High bit set while the key (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
SHORT GetKeyState(int virtualKey);

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

// The colours of the application's palette under the system's names.
COLORREF GetSysColor(int index);
