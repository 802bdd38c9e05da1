/*
 * Opens the dialog made from its class name and checks that the toggle button widens it to show a
 * second panel and narrows it again.
 */
#include "estatecore/core/tests/DialogFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/services/CLoseReportDlg.h"
#include "platform/afx/win/Geometry.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "viewkit/IMyDialog.h"

#include <memory>

namespace c_lose_report_dlg_test {

enum : int { TOGGLE = 3098, ITEM = 3083 };

using CLoseReportDlgTest = DialogFixture;

int Width(CWnd& dialog)
{
    CRect rect;
    dialog.GetWindowRect(&rect);
    return rect.Width();
}

TEST_F(CLoseReportDlgTest, TheToggleOpensAndClosesThePanel)
{
    // made owns the dialog; the cast pointer is a typed view of it and must not outlive it.
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CLoseReportDlg"));
    auto* dialog = dynamic_cast<CLoseReportDlg*>(made.get());
    ASSERT_NE(dialog, nullptr);
    seam.AnswerModal([&](CDialog&) {
        const int closed = Width(*dialog);
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_EQ(TextOf(*dialog, TOGGLE), CString(">>>>"));
        EXPECT_EQ(TextOf(*dialog, 3006), CString());
        // The second round shows that closing restores the starting state, with no width gained or
        // lost.
        for (int round = 0; round < 2; ++round) {
            Click(*dialog, TOGGLE);
            EXPECT_TRUE(dialog->IsOpen());
            EXPECT_EQ(TextOf(*dialog, TOGGLE), CString("<<<<"));
            // The open width is twice the closed one less 20, so 400 would become 780.
            EXPECT_EQ(Width(*dialog), 2 * closed - 20);
            Click(*dialog, TOGGLE);
            EXPECT_EQ(TextOf(*dialog, TOGGLE), CString(">>>>"));
            EXPECT_EQ(Width(*dialog), closed);
        }
        Click(*dialog, TOGGLE);
        ExpectTidyLayout(*dialog, "CLoseReportDlg", true);
        Type(*dialog, ITEM, "钥匙");
        return IDOK;
    });
    EXPECT_TRUE(made->ShowDialog());
}

}  // namespace c_lose_report_dlg_test
