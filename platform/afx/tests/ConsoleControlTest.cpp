/*
 * Sends real signals to the test process and checks which console events the registered handlers
 * receive and which exits follow. The handlers run on a delivery thread and leave their
 * observations in the shared object seen, which the test thread waits on. Exits are recorded by a
 * CRecordingSystemSeam, so the test process survives them. Handlers are asked in reverse order of
 * registration until one returns TRUE.
 */
#include "platform/afx/ConsoleControl.h"
#include "platform/afx/RecordingSystemSeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace console_control_test {

// What the handlers saw, filled on the delivery thread.
struct Seen {
    // Guards the two lists and the thread id, which the delivery thread writes and the test thread
    // reads.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DWORD> firstHandler;
    std::vector<DWORD> secondHandler;
    std::thread::id thread;
    // Atomic because the test sets it and the handler reads it without taking the lock.
    std::atomic<BOOL> secondAnswer{FALSE};

    void note(std::vector<DWORD>& list, DWORD event)
    {
        std::lock_guard guard(lock);
        list.push_back(event);
        thread = std::this_thread::get_id();
        changed.notify_all();
    }
} seen;

BOOL firstHandler(DWORD event)
{
    seen.note(seen.firstHandler, event);
    // FALSE declines the event and leaves the decision to whatever comes next.
    return FALSE;
}

BOOL secondHandler(DWORD event)
{
    // Read before note, which wakes the test: the test then sets the answer for its next signal,
    // and a later read could pick that one up.
    const BOOL answer = seen.secondAnswer.load();
    seen.note(seen.secondHandler, event);
    return answer;
}

// Sends the signal to this process and waits until a handler has seen it.
void sendAndSettle(int signal)
{
    // The lock is held from the count until the wait releases it, so a handler can't record its
    // event before the count is taken.
    std::unique_lock guard(seen.lock);
    const size_t before = seen.firstHandler.size() + seen.secondHandler.size();
    kill(getpid(), signal);
    seen.changed.wait_for(guard, std::chrono::seconds(10),
                          [before] { return seen.firstHandler.size() + seen.secondHandler.size() > before; });
}

std::vector<UINT> exitCodes(const CRecordingSystemSeam& seam)
{
    std::vector<UINT> codes;
    for (const SystemCall& call : seam.Calls())
        codes.push_back(call.exitCode);
    return codes;
}

TEST(ConsoleControl, SignalsMapToConsoleEvents)
{
    const struct {
        int signal;
        pid_t sender;
        DWORD event;
    } cases[] = {
        {SIGINT, 4321, CTRL_C_EVENT},      {SIGHUP, 4321, CTRL_CLOSE_EVENT},  {SIGTERM, 4321, CTRL_LOGOFF_EVENT},
        {SIGTERM, 1, CTRL_SHUTDOWN_EVENT}, {SIGUSR1, 4321, NO_CONSOLE_EVENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConsoleEventForSignal(c.signal, c.sender), c.event) << c.signal << " from " << c.sender;
}

TEST(ConsoleControl, HandlersRunOnTheirOwnThreadAndDecideTheEnd)
{
    ASSERT_TRUE(SetConsoleCtrlHandler(firstHandler, TRUE));
    ASSERT_TRUE(SetConsoleCtrlHandler(secondHandler, TRUE));
    // An event accepted with TRUE doesn't reach firstHandler. Accepting Ctrl+C also prevents the
    // exit, but a close event ends the program even when accepted. Exit codes are 128 plus the
    // signal number, so 130 for SIGINT.
    const struct {
        int signal;
        BOOL secondAnswer;
        std::vector<DWORD> secondSees;
        std::vector<DWORD> firstSees;  // only when the later handler declines
        std::vector<UINT> exits;
    } cases[] = {
        {SIGINT, TRUE, {CTRL_C_EVENT}, {}, {}},
        {SIGINT, FALSE, {CTRL_C_EVENT}, {CTRL_C_EVENT}, {128 + SIGINT}},
        {SIGHUP, TRUE, {CTRL_CLOSE_EVENT}, {}, {128 + SIGHUP}},
        {SIGTERM, FALSE, {CTRL_LOGOFF_EVENT}, {CTRL_LOGOFF_EVENT}, {128 + SIGTERM}},
    };
    for (const auto& c : cases) {
        const CRecordingSystemSeam seam;
        {
            std::lock_guard guard(seen.lock);
            seen.firstHandler.clear();
            seen.secondHandler.clear();
        }
        // Must be set before the signal goes out, as the handler may run at once.
        seen.secondAnswer = c.secondAnswer;
        sendAndSettle(c.signal);
        // A declined Ctrl+C behind it shows that nothing else was left to come.
        seen.secondAnswer = FALSE;
        sendAndSettle(SIGINT);
        // sendAndSettle may return after the first of two handlers, so the recorded exits mark the
        // real end: those of the case plus one for the closing Ctrl+C.
        seam.WaitForCalls(c.exits.size() + 1, std::chrono::seconds(10));

        std::lock_guard guard(seen.lock);
        std::vector<DWORD> secondSees = c.secondSees;
        secondSees.push_back(CTRL_C_EVENT);
        std::vector<DWORD> firstSees = c.firstSees;
        firstSees.push_back(CTRL_C_EVENT);
        std::vector<UINT> exits = c.exits;
        exits.push_back(128 + SIGINT);
        EXPECT_EQ(seen.secondHandler, secondSees) << c.signal;
        EXPECT_EQ(seen.firstHandler, firstSees) << c.signal;
        EXPECT_EQ(exitCodes(seam), exits) << c.signal;
        EXPECT_NE(seen.thread, std::this_thread::get_id());
    }
    EXPECT_TRUE(SetConsoleCtrlHandler(secondHandler, FALSE));
    EXPECT_TRUE(SetConsoleCtrlHandler(firstHandler, FALSE));
    // The handler has just been removed, so a second removal fails.
    EXPECT_FALSE(SetConsoleCtrlHandler(firstHandler, FALSE));
}

}  // namespace console_control_test
