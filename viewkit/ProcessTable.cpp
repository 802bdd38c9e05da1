/*
 * Lists and ends processes through an interface whose implementation can be swapped.
 * GetProcessTable returns the installed table, or the system one when none is installed; an
 * installed table is not owned here and must outlive its use.
 */
#include "viewkit/ProcessTable.h"

#include "platform/afx/Process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace {

class SystemProcessTable : public IProcessTable {
public:
    std::vector<tagProcessEntry> OwnProcesses() override
    {
        std::vector<DWORD> ids = EnumProcesses();
        // KillPro ends the first match, so this order decides which of several equal programs
        // goes.
        std::sort(ids.begin(), ids.end());
        std::vector<tagProcessEntry> processes;
        for (DWORD id : ids) {
            if (!IsOwn(id))
                continue;
            const CString fileName = GetProcessImageName(id);
            if (!fileName.IsEmpty())
                processes.push_back({id, fileName});
        }
        return processes;
    }

    BOOL Terminate(DWORD id) override { return TerminateProcess(id, 0); }

private:
    // A process's folder in /proc belongs to the user the process runs as.
    static bool IsOwn(DWORD id)
    {
        struct stat info {};
        const std::string folder = "/proc/" + std::to_string(id);
        // A process that ended after the listing has no folder any more, so stat fails and it is
        // skipped.
        return ::stat(folder.c_str(), &info) == 0 && info.st_uid == ::geteuid();
    }
};

SystemProcessTable g_systemTable;
IProcessTable* g_table = nullptr;

}  // namespace

IProcessTable& GetProcessTable()
{
    return g_table ? *g_table : g_systemTable;
}

IProcessTable* SetProcessTable(IProcessTable* table)
{
    IProcessTable* previous = g_table;
    g_table = table;
    return previous;
}
