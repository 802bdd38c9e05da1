/*
 * Tests the idle lock with a clock set by hand and hooks that count dialogs instead of opening
 * them. Each test sets the times and the window states, ticks the lock and reads the dialog count
 * and the pending flag.
 */
#include "shell/IdleLock.h"

#include <gtest/gtest.h>

namespace idle_lock_test {

class FakeClock : public IIdleClock {
public:
    DWORD Now() const override { return now; }
    DWORD LastInput() const override { return lastInput; }
    DWORD now = 0;
    DWORD lastInput = 0;
};

class IdleLockTest : public ::testing::Test {
protected:
    CIdleLock MakeLock()
    {
        return CIdleLock(clock, {[this] { return loginOpen; }, [this] { return frameVisible; },
                                 [this] {
                                     ++dialogs;
                                     pendingInDialog = lock->IsPending();
                                     // Does nothing while the lock is pending. Without that flag,
                                     // the 200 idle seconds of the later tests would open dialog
                                     // after dialog from here.
                                     lock->OnTick(0);  // the timer keeps running meanwhile
                                 }});
    }

    FakeClock clock;
    bool loginOpen = false;
    bool frameVisible = true;
    int dialogs = 0;
    BOOL pendingInDialog = FALSE;
    // Must point to the lock under test before a dialog can open, since the dialog hook uses it.
    CIdleLock* lock = nullptr;
};

TEST_F(IdleLockTest, LocksOnlyPastTheLimit)
{
    // 60999 ms is cut to 60 seconds, which is not past 60, while 61000 ms is. The wrapped case
    // comes to 70 seconds, and with limit -1 even 0 seconds is past it.
    const struct {
        const char* name;
        DWORD now;
        DWORD lastInput;
        int maxSec;
        int dialogs;
    } cases[] = {
        {"61 s idle, limit 60", 161000, 100000, 60, 1},
        {"60.999 s idle, limit 60", 160999, 100000, 60, 0},
        {"limit 0 after one full second", 101000, 100000, 0, 1},
        {"limit 0 within the first second", 100999, 100000, 0, 0},
        {"tick count wrapped", 30000, 0xFFFFFFFFu - 40000, 60, 1},
        {"negative limit locks at once", 100000, 100000, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.now = c.now;
        clock.lastInput = c.lastInput;
        dialogs = 0;
        CIdleLock idle = MakeLock();
        lock = &idle;
        idle.OnTick(c.maxSec);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_FALSE(idle.IsPending());
    }
}

TEST_F(IdleLockTest, DialogIsPendingWhileOpenAndDoesNotLockAgain)
{
    // The last input stays at 0, so the idle time is 200 seconds.
    clock.now = 200000;
    CIdleLock idle = MakeLock();
    lock = &idle;
    idle.OnTick(60);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(pendingInDialog);
    EXPECT_FALSE(idle.IsPending());
}

TEST_F(IdleLockTest, HiddenFrameLocksWhenMaximisedAgain)
{
    clock.now = 200000;
    frameVisible = false;
    CIdleLock idle = MakeLock();
    lock = &idle;

    idle.OnTick(60);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(idle.IsPending());
    // The lock is already pending, so this tick changes nothing.
    idle.OnTick(60);
    EXPECT_EQ(dialogs, 0);

    frameVisible = true;
    idle.OnMaximised();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(idle.IsPending());
    // The first dialog cleared the flag, so maximising again shows none.
    idle.OnMaximised();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(IdleLockTest, OpenLoginWindowKeepsTheLockAway)
{
    clock.now = 200000;
    loginOpen = true;
    CIdleLock idle = MakeLock();
    lock = &idle;
    idle.OnTick(60);
    EXPECT_EQ(dialogs, 0);
    // Lock returns before it sets the flag, so nothing is left to catch up on.
    EXPECT_FALSE(idle.IsPending());
}

}  // namespace idle_lock_test
