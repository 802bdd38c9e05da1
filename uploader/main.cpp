// SyncUploader: copies the account set's new and changed rows to the head
// office every two minutes. It takes no arguments and runs in the
// installation folder.

#include "platform/afx/ConsoleControl.h"
#include "platform/rowgate/RowGate.h"
#include "uploader/CUploadService.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Every console event ends this process, and only this one.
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
    _exit(0);
}

// A test divides every pause (SYNCUPLOADER_TIME_DIVISOR in the environment),
// so that a run of the program takes milliseconds.
UploadPause PauseFromEnvironment()
{
    long long divisor = 1;
    if (const char* text = std::getenv("SYNCUPLOADER_TIME_DIVISOR"); text && std::atoll(text) > 0)
        divisor = std::atoll(text);
    return [divisor](long long milliseconds) {
        std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 1000 / divisor));
    };
}

}  // namespace

int main()
{
    SetConsoleCtrlHandler(ConsoleCtrlHandler, TRUE);
    std::printf("Hello from MFC!\n");
    std::fflush(stdout);
    CUploadService service(PauseFromEnvironment());
    if (!service.StartUp())
        return 0;
    for (;;)
        service.RunPasses(1);
}
