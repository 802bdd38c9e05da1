/*
 * Runs ParseReceiver over a table of receiver strings and compares the module, class name and
 * toggle flag it returns with the expected ones.
 */
#include "shell/Receiver.h"

#include <gtest/gtest.h>

namespace receiver_test {

TEST(ReceiverTest, SplitsModuleAndClassAndDropsTheIgnoredTail)
{
    // Only the first slash splits, so "EstateCore/a/b" keeps "a/b" as its class. The tail from
    // "||" goes whatever it holds: "||EstateCore/CEstateDlg" leaves nothing before it, giving the
    // bare suffix ".dll".
    const struct {
        const char* receiver;
        const char* module;
        const char* className;
        BOOL toggle;
    } cases[] = {
        {"EstateCore/CGetChargeDlg", "EstateCore.dll", "CGetChargeDlg", FALSE},
        {"EstateCore/CGetChargeDlg||收费 双击", "EstateCore.dll", "CGetChargeDlg", FALSE},
        {"@TEstateCore/CTreeMyView", "EstateCore.dll", "CTreeMyView", TRUE},
        {"@TEstateCore/CTreeMyView||x/y", "EstateCore.dll", "CTreeMyView", TRUE},
        {"EstateCore", "EstateCore.dll", "", FALSE},
        {"EstateCore/a/b", "EstateCore.dll", "a/b", FALSE},
        {"||EstateCore/CEstateDlg", ".dll", "", FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiver);
        const tagReceiver parsed = ParseReceiver(c.receiver);
        EXPECT_EQ(parsed.module, CString(c.module));
        EXPECT_EQ(parsed.className, CString(c.className));
        EXPECT_EQ(parsed.toolbarToggle, c.toggle);
    }
}

}  // namespace receiver_test
