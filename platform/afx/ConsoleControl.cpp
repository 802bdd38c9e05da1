/*
 * Turns signals into console events and passes them to the registered handlers. noteSignal()
 * writes a note to a pipe, and a detached thread reads it in deliveryLoop(), runs the handlers and
 * ends the process where the event requires it. The first SetConsoleCtrlHandler() call sets this
 * up; handlersLock guards the handler list.
 */
#include "platform/afx/ConsoleControl.h"

#include "platform/afx/Process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Small enough for a pipe to take in one piece, so notes from different signals do not mix.
struct SignalNote {
    int signal;
    pid_t sender;
};

constexpr int handledSignals[] = {SIGINT, SIGHUP, SIGTERM};

int notePipe[2] = {-1, -1};
std::once_flag deliveryStarted;
std::mutex handlersLock;
std::vector<PHANDLER_ROUTINE> handlers;

// The signal handler only passes the signal on: write() is safe here.
void noteSignal(int signal, siginfo_t* info, void*)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int savedErrno = errno;
    const SignalNote note{signal, info ? info->si_pid : 0};
    (void)!write(notePipe[1], &note, sizeof note);
    errno = savedErrno;
}

bool runHandlers(DWORD event)
{
    // The handlers run on a copy, without the lock, so a handler may itself call
    // SetConsoleCtrlHandler().
    std::vector<PHANDLER_ROUTINE> current;
    {
        std::lock_guard lock(handlersLock);
        current = handlers;
    }
    return std::any_of(current.rbegin(), current.rend(), [event](PHANDLER_ROUTINE handler) { return handler(event); });
}

void deliver(const SignalNote& note)
{
    const DWORD event = ConsoleEventForSignal(note.signal, note.sender);
    const bool handled = runHandlers(event);
    // Only a handled Ctrl+C lets the process go on; an unhandled one ends it with 128 + 2 = 130.
    if (!(handled && event == CTRL_C_EVENT))
        ExitProcess(128 + static_cast<UINT>(note.signal));
}

void deliveryLoop()
{
    SignalNote note{};
    for (;;) {
        const ssize_t got = read(notePipe[0], &note, sizeof note);
        if (got == static_cast<ssize_t>(sizeof note))
            deliver(note);
        else if (got < 0 && errno != EINTR)
            return;
    }
}

void startDelivery()
{
    if (pipe2(notePipe, O_CLOEXEC) != 0)
        return;
    // With a full pipe the signal handler must not block, so the note is dropped instead. The pipe
    // and its reader exist before any signal is redirected to them.
    fcntl(notePipe[1], F_SETFL, O_NONBLOCK);
    std::thread(deliveryLoop).detach();
    struct sigaction action {};
    action.sa_sigaction = noteSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : handledSignals)
        sigaction(signal, &action, nullptr);
}

}  // namespace

BOOL SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add)
{
    if (!handler)
        return FALSE;
    std::call_once(deliveryStarted, startDelivery);
    std::lock_guard lock(handlersLock);
    if (add) {
        handlers.push_back(handler);
        return TRUE;
    }
    const auto found = std::find(handlers.rbegin(), handlers.rend(), handler);
    if (found == handlers.rend())
        return FALSE;
    // A reverse iterator's base() is one place further on, hence the step. With A, B, A in the
    // list, removing A erases the last one.
    handlers.erase(std::next(found).base());
    return TRUE;
}

DWORD ConsoleEventForSignal(int signal, pid_t sender)
{
    switch (signal) {
    case SIGINT: return CTRL_C_EVENT;
    case SIGHUP: return CTRL_CLOSE_EVENT;
    case SIGTERM: return sender == 1 ? CTRL_SHUTDOWN_EVENT : CTRL_LOGOFF_EVENT;
    default: return NO_CONSOLE_EVENT;
    }
}
