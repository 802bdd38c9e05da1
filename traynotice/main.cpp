// TrayNotice: shows the messages of the installation from the notification area.

#include "traynotice/TrayStart.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(kTrayTitle);
    // The program lives in the tray: closing the empty host window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    return RunTrayNotice(QSystemTrayIcon::isSystemTrayAvailable(),
                         [](const QString& text) { QMessageBox::warning(nullptr, kTrayTitle, text); });
}
