/*
 * Replaces the running program: the launcher has to start first, because nothing runs after
 * TerminateProcess, and the tray icon is removed by hand because a killed process does not remove
 * its own.
 */
#include "estatecore/core/ProgramRestart.h"

#include "platform/afx/Process.h"
#include "platform/afx/win/Frame.h"
#include "platform/afx/win/TrayIcon.h"

namespace {

// The id of the shell's icon in the notification area.
constexpr UINT kTrayIconId = 128;

}  // namespace

void RestartThroughLauncher()
{
    ShellExecute(nullptr, "open", "EstateLauncher.exe", "", "", SW_SHOWNORMAL);
    if (CWnd* main = AfxGetMainWnd()) {
        NOTIFYICONDATA icon;
        icon.hWnd = main->GetSafeHwnd();
        icon.uID = kTrayIconId;
        Shell_NotifyIcon(NIM_DELETE, &icon);
    }
    TerminateProcess(GetCurrentProcessId(), 0);
}
