#include "launcher/HandOff.h"

#include "launcher/LaunchToken.h"
#include "platform/afx/win/MessageBox.h"
// After the windowing headers, whose SW_ constants it would otherwise replace.
#include "platform/afx/Process.h"

#include <QFile>

namespace {

void ShowFailure(const CString& text)
{
    MessageBox(nullptr, text, "错误", MB_OK | MB_ICONINFORMATION);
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
        ShowFailure("无法启动程序“VtFrameWork.exe”。");
        return false;
    }
    return true;
}
