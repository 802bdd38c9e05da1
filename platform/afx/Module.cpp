/*
 * Finds and opens shared libraries by their Windows-style names and looks up functions in them.
 * LoadLibrary() reduces the name to its base, refuses folders, and lets findLibrary() search the
 * installation folder before dlopen is called. Failures are reported through SetLastError().
 */
#include "platform/afx/Module.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/LastError.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <dlfcn.h>

namespace {

bool namesAFolder(const QString& name)
{
    return name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."));
}

// "estatecore.dll" gives "estatecore", from which LoadLibrary() makes libestatecore.so.
QString baseName(const QString& name)
{
    if (name.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        return name.chopped(4);
    return name;
}

// Library names were never case-sensitive where the module names come from,
// so "estatecore.dll" still finds libEstateCore.so.
QString findLibrary(const QString& fileName)
{
    const QDir folder(GetInstallationFolder().toQString());
    // The exact spelling comes first, so it wins over a file that differs only in case.
    if (QFileInfo::exists(folder.filePath(fileName)))
        return folder.filePath(fileName);
    const QStringList candidates = folder.entryList({QStringLiteral("lib*.so")}, QDir::Files);
    for (const QString& candidate : candidates) {
        if (candidate.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder.filePath(candidate);
    }
    return {};
}

}  // namespace

HMODULE LoadLibrary(const CString& name)
{
    const QString base = baseName(name.toQString());
    if (base.isEmpty() || namesAFolder(base)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const QString path = findLibrary(QStringLiteral("lib%1.so").arg(base));
    if (path.isEmpty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The full path keeps the loader from searching its own folders for this library. RTLD_NOW
    // makes an unresolved function fail here and not at its first call.
    HMODULE module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW);
    if (!module) {
        qWarning().noquote() << "LoadLibrary" << name.toQString() << ":" << dlerror();
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* symbol = dlsym(module, name);
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    // The caller must cast the pointer back to the function's real type before calling it.
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    return module ? TRUE : FALSE;
}
