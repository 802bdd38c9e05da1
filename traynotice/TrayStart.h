#pragma once
// The start of the message tray once the application object exists.

#include "traynotice/Form1.h"

#include <QString>

#include <functional>

// Without a system tray, tells the operator so and answers 1; otherwise runs
// the tray until its menu ends it and answers 0.
int RunTrayNotice(bool trayAvailable, const std::function<void(const QString&)>& tell);
