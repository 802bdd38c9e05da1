#pragma once
// Starting the whole program anew: the launcher starts, the tray icon of the
// main window goes and this process ends at once, without the normal exit.

void RestartThroughLauncher();
