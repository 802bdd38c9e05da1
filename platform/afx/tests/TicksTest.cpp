/*
 * Checks that GetLastInputInfo reports the tick of the latest NoteUserInput call and refuses a
 * null pointer.
 */
#include "platform/afx/Ticks.h"

#include <gtest/gtest.h>

namespace ticks_test {

TEST(Ticks, IdleTimeCountsFromTheLastNotedInput)
{
    LASTINPUTINFO info;
    ASSERT_TRUE(GetLastInputInfo(&info));
    EXPECT_LE(static_cast<DWORD>(GetTickCount() - info.dwTime), 60000u) << "the start counts as input";

    NoteUserInput();
    const DWORD noted = GetTickCount();
    Sleep(50);
    ASSERT_TRUE(GetLastInputInfo(&info));
    // Unsigned subtraction keeps the difference right when the tick count wraps round to zero.
    const DWORD idle = GetTickCount() - info.dwTime;
    EXPECT_GE(idle, 50u);
    EXPECT_LE(static_cast<DWORD>(noted - info.dwTime), 5u) << "the input noted just before";
    EXPECT_FALSE(GetLastInputInfo(nullptr));
}

}  // namespace ticks_test
