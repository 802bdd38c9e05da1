/*
 * Maps Win32 handle names onto plain Qt pointers and defines the value records used by messages,
 * geometry and drawing. A handle carries no ownership, so whoever holds one must know that the
 * object behind it still lives. Records start from zero or null unless a member says otherwise.
 */
#pragma once
// Handles, colours and the small records that windows, messages and drawing pass.

#include "platform/afx/AfxTypes.h"

#include <cstdint>

class QWidget;
class QMenu;
class QBrush;
class QIcon;
class QFont;
class QCursor;

using HWND = QWidget*;
using HMENU = QMenu*;
using HBRUSH = const QBrush*;
using HICON = const QIcon*;
using HFONT = const QFont*;
using HCURSOR = const QCursor*;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using COLORREF = DWORD;
using LPTSTR = char16_t*;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x0080FF, the reverse of the usual RRGGBB
// notation. Each channel is masked to 8 bits, so 256 wraps to 0 instead of spilling into its
// neighbour.
constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int GetRValue(COLORREF c)
{
    return static_cast<int>(c & 0xff);
}
constexpr int GetGValue(COLORREF c)
{
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int GetBValue(COLORREF c)
{
    return static_cast<int>((c >> 16) & 0xff);
}

struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};
// Width is read as right minus left, so right and bottom lie one past the area: 10 to 30 is 20
// wide.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// Header of every WM_NOTIFY record.
struct NMHDR {
    // CWnd::OnNotify looks up this widget's bound CWnd to let the sender answer its own
    // notification first.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
using LPSCROLLINFO = SCROLLINFO*;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

class QPaintDevice;
using HDC = QPaintDevice*;

constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

// What an owner-drawn control asks its drawing code to paint; hDC is the device of
// a live CDC (CDC::FromHandle).
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
