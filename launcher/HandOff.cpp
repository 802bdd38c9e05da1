#include "launcher/HandOff.h"

#include "launcher/LaunchToken.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/win/MessageBox.h"
// After the windowing headers, whose SW_ constants it would otherwise replace.
#include "platform/afx/Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void ShowFailure(const CString& text)
{
    MessageBox(nullptr, text, "错误", MB_OK | MB_ICONINFORMATION);
}

// Names the shell as this platform does and the folder it was looked for in,
// so that an installation whose build stopped part-way is recognised as one.
CString ShellStartFailure()
{
    const CString folder = GetInstallationFolder();
    if (!QFileInfo::exists(QDir(folder.toQString()).filePath("VtFrameWork")))
        return "无法启动程序“VtFrameWork”：文件夹“" + folder + "”中没有这个程序。";
    return "无法启动文件夹“" + folder + "”中的程序“VtFrameWork”。";
}

}  // namespace

bool WriteHandOffFile()
{
    QFile file(QString::fromLatin1(kHandOffFile));
    const QByteArray line = QByteArray(kHandOffPrefix) + kLaunchToken + "\r\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(line) != line.size() || !file.flush()) {
        ShowFailure("无法写入文件“" + CString(kHandOffFile) + "”：" + CString(file.errorString()));
        return false;
    }
    return true;
}

bool StartShell()
{
    if (!ShellExecute(nullptr, "open", "VtFrameWork.exe", CString(), CString(), SW_SHOWNORMAL)) {
        ShowFailure(ShellStartFailure());
        return false;
    }
    return true;
}
