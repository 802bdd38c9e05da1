#include "platform/afx/Process.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/LastError.h"
#include "platform/afx/SystemSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

std::vector<CString> splitParameters(const QString& parameters)
{
    std::vector<CString> arguments;
    QString current;
    bool inQuotes = false;
    bool started = false;
    for (const QChar ch : parameters) {
        if (ch == u'"') {
            inQuotes = !inQuotes;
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

bool isWebAddress(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    return scheme.match(target).hasMatch() || target.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

QString localPath(const QString& path) { return QString(path).replace(u'\\', u'/'); }

BOOL startInstalledProgram(const QString& file, const QString& parameters, const QString& folder)
{
    const QFileInfo written(localPath(file));
    const QString programFolder = localPath(file).contains(u'/') ? written.absolutePath()
                                                                 : GetInstallationFolder().toQString();
    const QString program = QDir(programFolder).filePath(written.fileName().chopped(4));
    return GetSystemSeam().StartProgram(program, splitParameters(parameters), folder);
}

BOOL openDocument(const QString& file, const QString& folder)
{
    if (isWebAddress(file))
        return GetSystemSeam().OpenDocument(file, folder);
    if (file.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        return GetSystemSeam().OpenDocument(QStringLiteral("http://") + file, folder);
    const QDir base(folder.isEmpty() ? QDir::currentPath() : folder);
    return GetSystemSeam().OpenDocument(QDir::cleanPath(base.absoluteFilePath(localPath(file))), folder);
}

} // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void ExitProcess(UINT exitCode) { GetSystemSeam().EndOwnProcess(exitCode); }

BOOL TerminateProcess(DWORD processId, UINT exitCode)
{
    if (processId == GetCurrentProcessId()) {
        ExitProcess(exitCode);
        return TRUE;
    }
    return GetSystemSeam().EndProcess(processId);
}

BOOL ShellExecute(HANDLE, const CString& verb, const CString& file, const CString& parameters,
                  const CString& folder, int)
{
    const QString target = file.toQString().trimmed();
    if (target.isEmpty() || !(verb.IsEmpty() || verb.CompareNoCase("open") == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const QString workFolder = localPath(folder.toQString());
    if (target.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive) && !isWebAddress(target))
        return startInstalledProgram(target, parameters.toQString(), workFolder);
    return openDocument(target, workFolder);
}
