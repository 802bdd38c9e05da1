/*
 * Checks CNotifyIcon against the tray icons the platform layer records, which are found by window
 * and icon id. It covers the cutting of long tips, the lifetime of an icon compared with that of
 * the object that made it, and taking a window off the task bar and putting it back.
 */
#include "viewkit/CNotifyIcon.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace c_notify_icon_test {

class NotifyIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(CString("物业"), WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}, nullptr, 0));
    }

    CString Tip(UINT id)
    {
        CString tip;
        // The marker text keeps a missing icon apart from one whose tip is empty.
        return AfxGetTrayIconTip(window.GetSafeHwnd(), id, tip) ? tip : CString("(no icon)");
    }

    UiSeam seam;
    CWnd window;
};

TEST_F(NotifyIconTest, CreateShowsTheIconAndRemoveTakesItAway)
{
    const CString longLatin(u'x', 70);
    const CString exactLatin(u'y', 63);
    const CString longChinese(u'物', 40);  // two bytes a character in the code page
    const std::pair<CString, CString> cases[] = {
        {"物业管理", "物业管理"},
        {exactLatin, exactLatin},
        {longLatin, CString(u'x', 63)},
        {longChinese, CString(u'物', 31)},
        {"", ""},
    };
    // A new id for each case keeps an earlier icon from answering for a later one.
    UINT id = 128;
    for (const auto& [tip, shown] : cases) {
        CNotifyIcon icon;
        EXPECT_TRUE(icon.Create(window.GetSafeHwnd(), id, 1147, nullptr, tip));
        EXPECT_EQ(Tip(id), shown);
        EXPECT_TRUE(icon.Remove());
        EXPECT_EQ(Tip(id), CString("(no icon)"));
        ++id;
    }
}

TEST_F(NotifyIconTest, TheDestructorLeavesTheIconAndACopyNamesTheSameIcon)
{
    // Declared outside the block, the copy outlives the original and can still remove the icon.
    CNotifyIcon copy;
    {
        CNotifyIcon icon;
        ASSERT_TRUE(icon.Create(window.GetSafeHwnd(), 128, 1147, nullptr, "物业"));
        copy = icon;
    }
    EXPECT_EQ(Tip(128), CString("物业"));
    EXPECT_TRUE(copy.Remove());
    EXPECT_EQ(Tip(128), CString("(no icon)"));
}

TEST_F(NotifyIconTest, ShowWndOnTaskBarTakesTheButtonAwayAndGivesItBack)
{
    window.ShowWindow(SW_SHOW);
    QWidget* widget = window.widget();
    EXPECT_EQ(CNotifyIcon::ShowWndOnTaskBar(window.GetSafeHwnd(), FALSE), TRUE);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::Tool));
    // Changing window flags hides a widget in Qt, so it has to be shown again each time.
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(CNotifyIcon::ShowWndOnTaskBar(window.GetSafeHwnd(), TRUE), TRUE);
    EXPECT_FALSE(widget->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(CNotifyIcon::ShowWndOnTaskBar(nullptr, TRUE), TRUE);
}

}  // namespace c_notify_icon_test
