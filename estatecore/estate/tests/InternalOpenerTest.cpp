/*
 * Checks that asking for an internal dialog under an unknown name fails silently, with no message
 * box or modal window, and that the dialog factory does not claim the names of internally opened
 * dialogs.
 */
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"

#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

namespace internal_opener_test {

TEST(InternalOpenerTest, DialogsNotBuiltYetOpenNothingAndStayApartFromTheFactory)
{
    UiSeam seam;
    RoomContext room{"R1", "A01-3-1-0101", 1, 0};
    // The second name differs from CInfoDlg only in case.
    for (const char* name : {"CNoSuchDlg", "cinfodlg"})
        EXPECT_FALSE(OpenInternalDialog(name, room)) << name;
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_TRUE(seam.modals.empty());
    EXPECT_FALSE(IsDialogClassName("CInfoDlg"));
    for (const char* name : {"CHistoryFeeDlg", "CRefundmentDlg", "CForegiftMngDlg", "CRePayBackDlg"})
        EXPECT_FALSE(IsDialogClassName(name)) << name;
}

}  // namespace internal_opener_test
