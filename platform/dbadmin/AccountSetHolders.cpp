/*
 * Finds which of the system's programs run on this computer and words the advice that ends a
 * refused restore. Both refusal texts go through one helper and differ in their opening sentence,
 * which says whether the programs run here or are connected on the server. The program list may
 * come from the marks checked here or from the caller.
 */
#include "platform/dbadmin/AccountSetHolders.h"

#include "platform/afx/InstanceMarks.h"
#include "platform/afx/NamedMutex.h"

#include <utility>

namespace dbadmin {

namespace {

// Also the name HeldBy compares with, since the hint about Ctrl-C is given for this program alone.
constexpr char kArrearsService[] = "DuesWatch";

// A program as the operator knows it, by its file name.
CString Title(const CString& program)
{
    static const std::pair<const char*, const char*> kTitles[] = {
        {kArrearsService, "欠费服务 DuesWatch"},       {"SyncUploader", "上传服务 SyncUploader"},
        {"VtFrameWork", "物业管理系统 VtFrameWork"},   {"StoreConsole", "数据库控制台 StoreConsole"},
        {"EstateLauncher", "启动程序 EstateLauncher"}, {"DataPorter", "数据交换 DataPorter"},
    };
    for (const auto& [name, title] : kTitles)
        if (program == name)
            return title;
    // A program not in the table is still named to the operator, by its bare file name.
    return "程序 " + program;
}

// "Where" holds the programs' titles in the place of "%s".
std::string HeldBy(const char* where, const std::vector<CString>& programs)
{
    // With no program known there is nothing to put into "where", so this text stands alone and
    // names the arrears service as an example.
    if (programs.empty())
        return "另一个程序或收费台打开着它。请先关闭它（例如在欠费服务的窗口中按 Ctrl-C），再重新还原。";
    CString titles;
    bool arrearsService = false;
    for (const CString& program : programs) {
        // The separator goes before each title but the first: two programs give "欠费服务
        // DuesWatch、物业管理系统 VtFrameWork".
        titles += (titles.IsEmpty() ? "" : "、") + Title(program);
        arrearsService = arrearsService || program == kArrearsService;
    }
    // With several programs the Ctrl-C hint becomes an example (例如), because it applies to just
    // one of them. It is left out when the arrears service is not in the list.
    const bool several = programs.size() > 1;
    const CString howToClose = !arrearsService ? CString()
                               : several       ? CString("（例如在欠费服务的窗口中按 Ctrl-C）")
                                               : CString("（在欠费服务的窗口中按 Ctrl-C）");
    CString held;
    held.Format(where, titles);
    return (held + "请先关闭" + (several ? "它们" : "它") + howToClose + "，再重新还原。").toStdString();
}

}  // namespace

std::vector<CString> ProgramsRunningHere()
{
    // Pairs each single-instance mark with the file name that Title looks up. A program without a
    // mark here is not noticed.
    const std::pair<const char*, const char*> marks[] = {{kArrearsServiceMark, kArrearsService},
                                                         {kDeskMark, "VtFrameWork"}};
    std::vector<CString> programs;
    // A mark held by this very process does not count, so the program asking for the restore is
    // not listed as its own obstacle.
    for (const auto& [mark, program] : marks)
        if (IsMutexHeldElsewhere(mark))
            programs.emplace_back(program);
    return programs;
}

std::string RestoreHeldHere(const std::vector<CString>& programs)
{
    return HeldBy("本机正在运行%s。", programs);
}

std::string RestoreHeldOnServer(const std::vector<CString>& programs)
{
    return HeldBy("服务器上还有%s 连接着它。", programs);
}

}  // namespace dbadmin
