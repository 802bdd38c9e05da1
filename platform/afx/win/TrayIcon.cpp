/*
 * Emulates the Windows tray icon calls with QSystemTrayIcon and loads icons from the resource
 * folder. Shell_NotifyIcon adds, changes and removes entries in one table keyed by window and icon
 * id. Clicks from Qt go through AfxClickTrayIcon, which looks up that table and sends the window
 * its callback message.
 */
#include "platform/afx/win/TrayIcon.h"

#include "platform/afx/win/Resources.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/afx/win/Wnd.h"

#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <map>
#include <memory>

namespace {

// Owns the Qt icon, so erasing the entry destroys it; a callback of 0 means clicks send nothing.
struct TrayEntry {
    std::unique_ptr<QSystemTrayIcon> icon;
    UINT callback = 0;
};

std::map<std::pair<HWND, UINT>, TrayEntry>& TrayIcons()
{
    static std::map<std::pair<HWND, UINT>, TrayEntry> icons;
    return icons;
}

void Deliver(HWND hWnd, UINT id, UINT mouseMessage)
{
    // Looked up afresh for each message, since the window may delete its icon while handling the
    // button-down; the button-up then finds no entry and is dropped.
    auto it = TrayIcons().find({hWnd, id});
    if (it == TrayIcons().end() || !it->second.callback)
        return;
    ::SendMessage(hWnd, it->second.callback, id, static_cast<LPARAM>(mouseMessage));
}

void ApplyIconData(TrayEntry& entry, const NOTIFYICONDATA* data)
{
    // Only flagged fields change, so a NIM_MODIFY with NIF_TIP alone keeps the picture and
    // callback.
    if (data->uFlags & NIF_MESSAGE)
        entry.callback = data->uCallbackMessage;
    if ((data->uFlags & NIF_ICON) && data->hIcon)
        entry.icon->setIcon(*data->hIcon);
    if (data->uFlags & NIF_TIP)
        entry.icon->setToolTip(data->szTip.toQString());
}

}  // namespace

HICON AfxLoadIcon(UINT id)
{
    // Keyed by path rather than id, so another resource folder gets its own icons. The cache keeps
    // ownership of the returned pointer, and a missing file is remembered as an empty icon.
    static std::map<QString, std::unique_ptr<QIcon>> icons;
    const QString path = AfxResourcePath("icons", id, "png").toQString();
    auto& icon = icons[path];
    if (!icon)
        icon = std::make_unique<QIcon>(QFile::exists(path) ? QIcon(path) : QIcon());
    return icon.get();
}

BOOL Shell_NotifyIcon(DWORD message, NOTIFYICONDATA* data)
{
    AfxEnsureApplication();
    if (!data || !data->hWnd)
        return FALSE;
    const std::pair<HWND, UINT> key{data->hWnd, data->uID};
    auto& icons = TrayIcons();
    auto it = icons.find(key);
    switch (message) {
    case NIM_ADD: {
        if (it != icons.end())
            return FALSE;
        TrayEntry& entry = icons[key];
        entry.icon = std::make_unique<QSystemTrayIcon>();
        ApplyIconData(entry, data);
        // Turns null when the widget is destroyed, so a later click is ignored instead of reaching
        // a dead window.
        QPointer<QWidget> window(data->hWnd);
        const UINT id = data->uID;
        QObject::connect(entry.icon.get(), &QSystemTrayIcon::activated, entry.icon.get(),
                         [window, id](QSystemTrayIcon::ActivationReason reason) {
                             if (!window)
                                 return;
                             if (reason == QSystemTrayIcon::DoubleClick)
                                 AfxClickTrayIcon(window, id, WM_LBUTTONDBLCLK);
                             else if (reason == QSystemTrayIcon::Context)
                                 AfxClickTrayIcon(window, id, WM_RBUTTONUP);
                             else if (reason == QSystemTrayIcon::Trigger)
                                 AfxClickTrayIcon(window, id, WM_LBUTTONUP);
                         });
        // Without a system tray the entry still stands, so NIM_MODIFY, the tip and
        // AfxClickTrayIcon keep working.
        if (QSystemTrayIcon::isSystemTrayAvailable())
            entry.icon->show();
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == icons.end())
            return FALSE;
        ApplyIconData(it->second, data);
        return TRUE;
    case NIM_DELETE:
        if (it == icons.end())
            return FALSE;
        icons.erase(it);
        return TRUE;
    default: return FALSE;
    }
}

BOOL AfxGetTrayIconTip(HWND hWnd, UINT id, CString& tip)
{
    auto it = TrayIcons().find({hWnd, id});
    if (it == TrayIcons().end())
        return FALSE;
    tip = it->second.icon->toolTip();
    return TRUE;
}

// A click brings its button-down first, as the operator's press does.
BOOL AfxClickTrayIcon(HWND hWnd, UINT id, UINT mouseMessage)
{
    // The result tells whether the icon exists, not whether a message was sent.
    if (!TrayIcons().count({hWnd, id}))
        return FALSE;
    if (mouseMessage == WM_LBUTTONUP)
        Deliver(hWnd, id, WM_LBUTTONDOWN);
    else if (mouseMessage == WM_RBUTTONUP)
        Deliver(hWnd, id, WM_RBUTTONDOWN);
    // A right click thus arrives as WM_RBUTTONDOWN then WM_RBUTTONUP, while WM_LBUTTONDBLCLK goes
    // out alone.
    Deliver(hWnd, id, mouseMessage);
    return TRUE;
}
