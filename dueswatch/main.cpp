// DuesWatch: keeps the arrears and warnings of the current account set up to
// date. Its only argument is the installation folder.

#include "dueswatch/DuesLog.h"
#include "dueswatch/ServiceLoop.h"
#include "platform/afx/ConsoleControl.h"
#include "platform/afx/InstanceMarks.h"
#include "platform/afx/LastError.h"
#include "platform/afx/NamedMutex.h"
#include "platform/afx/Process.h"
#include "platform/rowgate/RowGate.h"

#include <cstdio>
#include <filesystem>

namespace {

BOOL ConsoleCtrlHandler(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT: std::printf("Ctrl-C event\n\n"); break;
    case CTRL_BREAK_EVENT: std::printf("Ctrl-Break event\n\n"); break;
    case CTRL_CLOSE_EVENT:
        std::printf("Ctrl-Close event\n\n");
        CAdoUtil::ReleaseConnection();
        break;
    case CTRL_LOGOFF_EVENT: std::printf("Ctrl-Logoff event\n\n"); break;
    case CTRL_SHUTDOWN_EVENT: std::printf("Ctrl-Shutdown event\n\n"); break;
    default: break;
    }
    std::fflush(stdout);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv)
{
    SetConsoleCtrlHandler(ConsoleCtrlHandler, TRUE);
    // Held for the service's life; a second instance lets go of its handle and ends.
    HANDLE instance = CreateMutex(nullptr, TRUE, kArrearsServiceMark);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(instance);
        return 0;
    }
    const CString folder = argc > 1 && argv[1][0] ? CString(argv[1]) : CString(".");
    // Absolute, so that the paths built from it hold after the change of folder.
    std::error_code error;
    g_strWorkDir = CString(std::filesystem::absolute(folder.toStdString(), error).lexically_normal().string());
    // WsRelay is an optional companion program: only the installation's own copy is started.
    ShellExecute(nullptr, "open", "WsRelay.exe", "", g_strWorkDir, SW_HIDE);
    std::filesystem::current_path(g_strWorkDir.toStdString(), error);
    WriteLog("服务正在启动……\r\n");
    RunService(TimingsFromEnvironment());
}
