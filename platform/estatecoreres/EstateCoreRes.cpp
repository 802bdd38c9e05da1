// The resource library: its dialog templates, menus, strings and bitmaps are files
// in resources/estatecoreres beside this library; loading the library by name
// (LoadLibrary("EstateCoreRes.dll")) tells the windowing layer where they are.

#include "platform/afx/InstallPaths.h"

#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) const char* EstateCoreResFolder()
{
    static const QByteArray folder = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&EstateCoreResFolder), &info) || !info.dli_fname)
            return QByteArray();
        return (QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + "/" +
                install::kResourceLibraryFolder)
            .toUtf8();
    }();
    return folder.constData();
}
