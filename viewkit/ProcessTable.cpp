#include "viewkit/ProcessTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// /proc: one folder per process, owned by the process's effective user.
class SystemProcessTable : public IProcessTable {
public:
    std::vector<tagProcessEntry> OwnProcesses() override
    {
        std::vector<tagProcessEntry> processes;
        const QStringList names = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& name : names) {
            bool isNumber = false;
            const DWORD id = name.toUInt(&isNumber);
            if (!isNumber || !IsOwn("/proc/" + name))
                continue;
            const CString fileName = ProgramFileName("/proc/" + name + "/exe");
            if (!fileName.IsEmpty())
                processes.push_back({id, fileName});
        }
        std::sort(processes.begin(), processes.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return processes;
    }

    BOOL Terminate(DWORD id) override { return ::kill(static_cast<pid_t>(id), SIGKILL) == 0 ? TRUE : FALSE; }

private:
    static bool IsOwn(const QString& folder)
    {
        struct stat info {};
        return ::stat(folder.toLocal8Bit().constData(), &info) == 0 && info.st_uid == ::geteuid();
    }

    // Empty for kernel threads and programs we may not read.
    static CString ProgramFileName(const QString& link)
    {
        QString target = QFileInfo(link).symLinkTarget();
        // A program replaced on disk while it runs still counts under its name.
        target.remove(QRegularExpression(" \\(deleted\\)$"));
        return CString(QFileInfo(target).fileName());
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
