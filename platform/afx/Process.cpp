/*
 * Turns process and shell calls into requests to the current system seam, and looks up running
 * processes under /proc. ShellExecute checks the verb, makes the working folder absolute and then
 * takes one of two paths: names ending in ".exe" become program starts, everything else goes to
 * the desktop's opener. The reason for a refusal is kept per thread, so it must be read on the
 * thread that made the call and before its next ShellExecute.
 */
#include "platform/afx/Process.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/LastError.h"
#include "platform/afx/SystemSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

// Splits at blanks outside quotes and drops the quotes themselves: a "b c" "" gives three
// arguments, a, b c and an empty one. An unclosed quote runs to the end of the text.
std::vector<CString> splitParameters(const QString& parameters)
{
    std::vector<CString> arguments;
    QString current;
    bool inQuotes = false;
    bool started = false;
    for (const QChar ch : parameters) {
        if (ch == u'"') {
            inQuotes = !inQuotes;
            // A quote starts an argument even when nothing follows inside it, otherwise "" would
            // be lost.
            started = true;
        } else if (ch.isSpace() && !inQuotes) {
            if (started)
                arguments.emplace_back(current);
            current.clear();
            started = false;
        } else {
            current += ch;
            started = true;
        }
    }
    if (started)
        arguments.emplace_back(current);
    return arguments;
}

// The scheme needs "://", so a path with a drive letter such as C:\x.txt is not taken for an
// address.
bool isWebAddress(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(target).hasMatch() || target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

// A path as the Parts write it ("\\" or "/"), relative ones taken from the
// working folder given, else from ours.
QString absolutePath(const QString& path, const QString& folder)
{
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    return QDir::cleanPath(base.absoluteFilePath(QString(path).replace(u'\\', u'/')));
}

BOOL startInstalledProgram(const QString& file, const QString& parameters, const QString& folder)
{
    const bool namesFolder = file.contains(u'/') || file.contains(u'\\');
    const QFileInfo written(absolutePath(file, folder));
    const QString programFolder = namesFolder ? written.absolutePath() : GetInstallationFolder().toQString();
    // The caller has checked that the name ends in ".exe", so cutting four characters is right:
    // tools\X.exe with folder /w starts /w/tools/X, while a bare X.exe starts X of the
    // installation folder.
    const QString program = QDir(programFolder).filePath(written.fileName().chopped(4));
    return GetSystemSeam().StartProgram(program, splitParameters(parameters), folder);
}

thread_local OpenerRefusal openerRefusal;

BOOL openDocument(const QString& file, const QString& folder)
{
    QString target = absolutePath(file, folder);
    if (isWebAddress(file))
        target = file;
    else if (file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        target = QStringLiteral("http://") + file;
    if (GetSystemSeam().OpenDocument(target, folder, openerRefusal))
        return TRUE;
    // The seam answers FALSE without a cause when there was no opener to ask; a cause it did give
    // is kept.
    if (openerRefusal.cause == OpenerRefusal::Cause::None)
        openerRefusal.cause = OpenerRefusal::Cause::NoOpener;
    return FALSE;
}

}  // namespace

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

void ExitProcess(UINT exitCode)
{
    GetSystemSeam().EndOwnProcess(exitCode);
}

BOOL TerminateProcess(DWORD processId, UINT exitCode)
{
    if (processId == GetCurrentProcessId()) {
        ExitProcess(exitCode);
        // Reached only when the seam's EndOwnProcess returns, as the recording one does.
        return TRUE;
    }
    return GetSystemSeam().EndProcess(processId);
}

std::vector<DWORD> EnumProcesses()
{
    std::vector<DWORD> ids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const DWORD id = entry.toUInt(&isNumber);
        if (isNumber)
            ids.push_back(id);
    }
    return ids;
}

CString GetProcessImageName(DWORD processId)
{
    QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).symLinkTarget();
    // Linux appends this mark, ten characters long, to the link of a running program whose file
    // was removed or replaced.
    if (program.endsWith(QStringLiteral(" (deleted)")))
        program.chop(10);
    return QFileInfo(program).fileName();
}

BOOL ShellExecute(HANDLE, const CString& verb, const CString& file, const CString& parameters, const CString& folder,
                  int)
{
    // Cleared before the arguments are checked, so a rejected call does not show the refusal of an
    // earlier one.
    openerRefusal = {};
    const QString target = file.toQString().trimmed();
    if (target.isEmpty() || !(verb.IsEmpty() || verb.CompareNoCase("open") == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QString workFolder = folder.IsEmpty() ? QString() : absolutePath(folder.toQString(), QString());
    if (target.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) && !isWebAddress(target))
        return startInstalledProgram(target, parameters.toQString(), workFolder);
    return openDocument(target, workFolder);
}

const OpenerRefusal& GetOpenerRefusal()
{
    return openerRefusal;
}
