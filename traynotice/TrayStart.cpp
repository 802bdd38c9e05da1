/*
 * Keeps the tray host on the stack, so it lives exactly as long as the event loop runs.
 */
#include "traynotice/TrayStart.h"

#include <QApplication>

int RunTrayNotice(bool trayAvailable, const std::function<void(const QString&)>& tell)
{
    if (!trayAvailable) {
        Form1::ConsoleLine()("this desktop has no system tray; the program ends");
        tell("此桌面没有系统托盘，消息提示无法运行。");
        return 1;
    }
    Form1 host;
    return QApplication::exec();
}
