#pragma once
// One icon of a window in the notification area; mouse events on it reach the
// window as the callback message. The window and the icon stay the caller's.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/TrayIcon.h"

class CNotifyIcon {
public:
    // The size of the notification record in its first form.
    static constexpr DWORD kNotifyDataSize = 88;
    // The tip field holds 64 bytes of the Chinese code page, a closing zero included.
    static constexpr int kTipBytes = 63;

    CNotifyIcon() = default;
    CNotifyIcon(const CNotifyIcon&) = default;
    CNotifyIcon& operator=(const CNotifyIcon&) = default;
    // Leaves a shown icon where it is: the owner calls Remove first.
    virtual ~CNotifyIcon() = default;

    // Shows the icon; nonzero when it was added.
    BOOL Create(HWND window, UINT iconId, UINT callbackMessage, HICON icon, CString tip);
    // Takes away the icon the last Create showed.
    BOOL Remove();

    // Gives the window a taskbar button, or takes it away. Always TRUE.
    static BOOL ShowWndOnTaskBar(HWND window, BOOL show);

private:
    BOOL AddIcon();

    UINT m_nIconId = 0;
    UINT m_nCallbackMessage = 0;
    HICON m_hIcon = nullptr;
    CString m_strTip;
    HWND m_hWnd = nullptr;
    NOTIFYICONDATA m_notifyData;
};
