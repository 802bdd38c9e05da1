#include "shell/LoginWindow.h"

#include <QApplication>
#include <QWidget>

// Searches the program's own top-level widgets; a hidden window with the title does not count.
BOOL LoginWindowOpen()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == QStringLiteral("登录系统"))
            return TRUE;
    }
    return FALSE;
}
