#include "DialogFixture.h"

#include "estatecore/core/CProgressDlg.h"

#include "platform/afx/win/Desktop.h"

#include <QImage>
#include <QWidget>

namespace {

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

TEST_F(CProgressDlgTest, TextProgressWithoutWindowAnswersMinusOne)
{
    CTextProgressCtrl bar;
    EXPECT_EQ(bar.SetPos(5), -1);
    EXPECT_EQ(bar.StepIt(), -1);
}

// The control draws the filled part, the rest, and its text over both in the
// colour that stands out there; the text it reads back is cut to the buffer.
TEST_F(CProgressDlgTest, TextProgressDrawsBarAndTextItself)
{
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(19043));
    progress.ShowWindow(SW_SHOWNORMAL);
    CTextProgressCtrl& bar = progress.m_bar;
    bar.SetRange(0, 100);
    bar.SetPos(50);
    const QRgb barColour = qRgb(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                                GetBValue(GetSysColor(COLOR_HIGHLIGHT)));
    const QRgb backColour = qRgb(GetRValue(GetSysColor(COLOR_WINDOW)), GetGValue(GetSysColor(COLOR_WINDOW)),
                                 GetBValue(GetSysColor(COLOR_WINDOW)));
    ASSERT_NE(barColour, backColour);
    // Whether some pixel of the half (left: the bar) has, or has not, the colour.
    auto halfHas = [&](const QImage& image, bool left, QRgb colour, bool equal = true) {
        const int from = left ? 0 : image.width() / 2 + 1;
        const int to = left ? image.width() / 2 - 1 : image.width();
        for (int y = 0; y < image.height(); ++y)
            for (int x = from; x < to; ++x)
                if (((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) == equal)
                    return true;
        return false;
    };
    struct Case {
        BOOL showText;
        const char* text;
        bool textShown;
    };
    for (const Case c : {Case{FALSE, "", false}, Case{TRUE, "", true}, Case{TRUE, "8888888888", true}}) {
        bar.SetShowText(c.showText);
        bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(CString(c.text).GetString()));
        const QImage image = bar.m_hWnd->grab().toImage();
        EXPECT_TRUE(halfHas(image, true, barColour)) << c.text;
        EXPECT_TRUE(halfHas(image, false, backColour)) << c.text;
        // The text, when shown, leaves its mark on both halves.
        EXPECT_EQ(halfHas(image, true, barColour, false), c.textShown) << c.showText << c.text;
        EXPECT_EQ(halfHas(image, false, backColour, false), c.textShown) << c.showText << c.text;
    }

    char16_t buffer[5];
    EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(CString(QString::fromUtf16(buffer)), CString("8888"));
    progress.DestroyWindow();
}

}  // namespace
