/*
 * Supplies a millisecond tick from the steady clock, which setting the system time does not move,
 * and keeps the tick of the last input in one atomic shared by all threads.
 */
#include "platform/afx/Ticks.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<DWORD>& lastInputTick()
{
    // Created on first use, so it is ready whatever order static objects are initialised in.
    static std::atomic<DWORD> tick{GetTickCount()};
    return tick;
}

// Noted when the library loads, so that the program's start is the first "input".
[[maybe_unused]] const bool startNoted = (lastInputTick().load(), true);

}  // namespace

DWORD GetTickCount()
{
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count());
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void NoteUserInput()
{
    lastInputTick().store(GetTickCount());
}

BOOL GetLastInputInfo(LASTINPUTINFO* info)
{
    if (!info)
        return FALSE;
    info->dwTime = lastInputTick().load();
    return TRUE;
}
