#include "estatecore/core/ArrearsServiceWait.h"

#include "basekit/CStringHelper.h"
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

CString ArrearsStateText()
{
    CAdoRows rows;
    CAdoUtil::ReadRows("select name, va from config where name in ('LODate', 'ChargeRoomID') order by name", rows);
    CString computed;
    CString queued;
    for (const auto& row : rows)
        (row[0].CompareNoCase("LODate") == 0 ? computed : queued) = row[1];
    const CString when = computed.IsEmpty() ? CString("欠费还没有计算过。") : "欠费计算于 " + computed + "。";
    if (!computed.IsEmpty() && computed.Left(10) == CStringHelper::GetCurDate() && queued.IsEmpty())
        return when;
    return when + "\n列表不是最新的：请在安装目录中执行 ./DuesWatch . 启动欠费服务（已启动的请稍候），再重新查询。";
}
