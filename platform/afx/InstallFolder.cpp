/*
 * Holds one installation folder for the whole process, worked out on the first request and guarded
 * by a mutex.
 */
#include "platform/afx/InstallFolder.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {

std::mutex folderLock;
QString chosenFolder;

QString runningProgramFolder()
{
    // The kernel's link to the running program, so the result does not depend on the current
    // folder.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

}  // namespace

CString GetInstallationFolder()
{
    std::lock_guard lock(folderLock);
    if (chosenFolder.isEmpty())
        chosenFolder = runningProgramFolder();
    return chosenFolder;
}

void SetInstallationFolder(const CString& folder)
{
    std::lock_guard lock(folderLock);
    // An empty value makes the next GetInstallationFolder() work out the default again.
    chosenFolder = folder.IsEmpty() ? QString() : QDir(folder.toQString()).absolutePath();
}
