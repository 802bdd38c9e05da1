#pragma once
// Console control events for console programs: Ctrl+C (SIGINT), the console
// closed (SIGHUP), log-off and shut-down (SIGTERM: from the system manager,
// process 1, a shut-down; from anyone else, a log-off). The program's handlers
// run on a thread of their own, never inside a signal handler: last added
// first, until one returns TRUE. Ctrl+C that no handler takes, and every other
// event once the handlers have run, end the process with code 128 + signal.

#include "platform/afx/AfxTypes.h"

#include <sys/types.h>

inline constexpr DWORD CTRL_C_EVENT = 0;
inline constexpr DWORD CTRL_BREAK_EVENT = 1;
inline constexpr DWORD CTRL_CLOSE_EVENT = 2;
inline constexpr DWORD CTRL_LOGOFF_EVENT = 5;
inline constexpr DWORD CTRL_SHUTDOWN_EVENT = 6;
inline constexpr DWORD NO_CONSOLE_EVENT = 0xFFFFFFFF;

using PHANDLER_ROUTINE = BOOL (*)(DWORD event);

// Adds (add TRUE) or removes a handler. The first call starts the delivery.
BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);

// The event a signal stands for, given the process that sent it.
DWORD ConsoleEventForSignal(int signal, pid_t sender);
