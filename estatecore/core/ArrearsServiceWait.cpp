#include "estatecore/core/ArrearsServiceWait.h"

#include "estatecore/core/Notice.h"
#include "platform/rowgate/RowGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

constexpr qint64 kLongestWait = 3600000;

// A second between readings, the window answering the operator meanwhile.
void PauseASecond(const BOOL& cancelled)
{
    QElapsedTimer second;
    second.start();
    while (!cancelled && second.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

}  // namespace

BOOL WaitForArrearsService(CWnd* owner, const BOOL& cancelled, const std::function<void()>& tick)
{
    QElapsedTimer waited;
    waited.start();
    while (!cancelled) {
        if (CAdoUtil::ExecuteString("select va from config where name = 'UpdateOwe'") == "TRUE")
            return TRUE;
        if (tick)
            tick();
        if (waited.elapsed() > kLongestWait) {
            ShowNotice(owner, {"请检查服务是否都已开启!", NoticeIcon::Information, "提示"});
            return FALSE;
        }
        PauseASecond(cancelled);
    }
    return FALSE;
}
