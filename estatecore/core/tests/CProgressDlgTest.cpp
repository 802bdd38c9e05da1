/*
 * Drives the progress window through its one message, whose wParam is the command: 12 starts a run
 * and shows the window, 36 counts a step, 24 fills the bar and hides the window. The test keeps
 * one window throughout, so each check builds on the position and step count left by the messages
 * before it.
 */
#include "DialogFixture.h"

#include "estatecore/core/CProgressDlg.h"

namespace c_progress_dlg_test {

using CProgressDlgTest = DialogFixture;

TEST_F(CProgressDlgTest, MessageProtocolShowsStepsAndFinishes)
{
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(19043));
    EXPECT_FALSE(progress.IsWindowVisible());
    EXPECT_EQ(progress.m_bar.GetPos(), 0);

    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    EXPECT_TRUE(progress.IsWindowVisible());
    EXPECT_EQ(progress.m_bar.GetPos(), 20);
    CString seconds;
    progress.GetDlgItemText(19184, seconds);
    EXPECT_EQ(seconds, CString("00"));

    struct Case {
        int steps;
        int position;  // after these further steps
    };
    // With 34 steps per move of 10, 33 steps leave the bar at 20 and one more makes 30. 34 * 17
    // steps are 17 moves, 30 + 170 = 200, and the move after that starts over at 10. The rows hold
    // only in this order.
    for (const Case c : {Case{33, 20}, Case{1, 30}, Case{34 * 17, 200}, Case{34, 10}}) {
        for (int step = 0; step < c.steps; ++step)
            progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        EXPECT_EQ(progress.m_bar.GetPos(), c.position) << c.steps;
    }

    progress.SendMessage(CProgressDlg::WM_PROGRESS, 99, 0);  // any other command does nothing
    EXPECT_EQ(progress.m_bar.GetPos(), 10);
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 200);
    EXPECT_FALSE(progress.IsWindowVisible());

    // A second run starts at 20 with the count of the last: 0 keeps 34 steps per move.
    for (int step = 0; step < 30; ++step)
        progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 20);
    for (int step = 0; step < 4; ++step)
        progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 30);
    progress.DestroyWindow();
}

}  // namespace c_progress_dlg_test
