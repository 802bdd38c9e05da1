#include "viewkit/CNotifyIcon.h"

#include <QWidget>

namespace {

// The longest head of the text whose code-page form fits the bytes, whole characters only.
CString CutToBytes(const CString& text, int bytes)
{
    CString cut = text;
    while (ToGbk(cut).GetLength() > bytes)
        cut = cut.Left(cut.GetLength() - 1);
    return cut;
}

}  // namespace

BOOL CNotifyIcon::Create(HWND window, UINT iconId, UINT callbackMessage, HICON icon, CString tip)
{
    m_hWnd = window;
    m_nIconId = iconId;
    m_nCallbackMessage = callbackMessage;
    m_hIcon = icon;
    m_strTip = tip;
    return AddIcon();
}

BOOL CNotifyIcon::Remove()
{
    return Shell_NotifyIcon(NIM_DELETE, &m_notifyData);
}

BOOL CNotifyIcon::AddIcon()
{
    m_notifyData.cbSize = kNotifyDataSize;
    m_notifyData.hWnd = m_hWnd;
    m_notifyData.uID = m_nIconId;
    m_notifyData.uCallbackMessage = m_nCallbackMessage;
    m_notifyData.hIcon = m_hIcon;
    m_notifyData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_notifyData.szTip = CutToBytes(m_strTip, kTipBytes);
    return Shell_NotifyIcon(NIM_ADD, &m_notifyData);
}

BOOL CNotifyIcon::ShowWndOnTaskBar(HWND window, BOOL show)
{
    if (!window || !window->isWindow())
        return TRUE;
    // A tool window has no taskbar button; changing the kind hides the window.
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::Tool, !show);
    if (visible)
        window->show();
    return TRUE;
}
