#include "estatecore/core/ArrearsServiceWait.h"

#include "estatecore/core/Notice.h"
#include "platform/afx/Ticks.h"
#include "platform/rowgate/RowGate.h"

// The windowing layer has no call that runs the waiting events; the toolkit's
// own keeps the window answering meanwhile, so that closing it or a second
// query click ends the wait.
#include <QCoreApplication>

namespace {

constexpr DWORD kLongestWait = 3600000;

// A second between readings, the window answering the operator meanwhile.
void PauseASecond(const BOOL& cancelled)
{
    const DWORD start = GetTickCount();
    while (!cancelled && GetTickCount() - start < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Sleep(20);
    }
}

}  // namespace

BOOL WaitForArrearsService(CWnd* owner, const BOOL& cancelled, const std::function<void()>& tick)
{
    const DWORD start = GetTickCount();
    while (!cancelled) {
        if (CAdoUtil::ExecuteString("select va from config where name = 'UpdateOwe'") == "TRUE")
            return TRUE;
        if (tick)
            tick();
        if (GetTickCount() - start > kLongestWait) {
            ShowNotice(owner, {"请检查服务是否都已开启!", NoticeIcon::Information, "提示"});
            return FALSE;
        }
        PauseASecond(cancelled);
    }
    return FALSE;
}
