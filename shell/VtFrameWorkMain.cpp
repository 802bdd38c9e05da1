// VtFrameWork: the program an operator works in, started by the launcher.

#include "shell/CVtFrameWorkApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The main window lives on in the tray while it is hidden.
    QApplication::setQuitOnLastWindowClosed(false);
    CVtFrameWorkApp shell;
    if (!shell.InitInstance())
        return 0;
    QApplication::exec();
    return shell.ExitInstance();
}
