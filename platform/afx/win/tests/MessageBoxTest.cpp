#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>

#include <gtest/gtest.h>

namespace message_box_test {

// Shows a real message box of the given type, reads its button labels and
// presses the one labelled `press`; without such a button the box is closed.
int ShowAndPress(UINT type, const QString& press, QStringList& labels)
{
    AfxEnsureApplication();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton* pressed = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            labels << button->text();
            if (button->text() == press)
                pressed = button;
        }
        if (pressed)
            QTimer::singleShot(0, pressed, &QAbstractButton::click);
        else
            QTimer::singleShot(0, box, &QMessageBox::reject);
    });
    return AfxMessageBox("提示内容", type);
}

// The buttons read as the system's own boxes do, and each answers its id.
TEST(MessageBoxTest, ButtonsCarryChineseLabelsAndAnswerTheirIds)
{
    struct Case {
        UINT type;
        const char* press;
        int answer;
        QStringList labels;
    };
    const Case cases[] = {
        {MB_OK, "确定", IDOK, {"确定"}},
        {MB_OKCANCEL, "取消", IDCANCEL, {"确定", "取消"}},
        {MB_YESNO, "否(&N)", IDNO, {"是(&Y)", "否(&N)"}},
        {MB_YESNOCANCEL, "是(&Y)", IDYES, {"是(&Y)", "否(&N)", "取消"}},
    };
    for (const Case& c : cases) {
        QStringList labels;
        EXPECT_EQ(ShowAndPress(c.type, QString::fromUtf8(c.press), labels), c.answer) << c.press;
        labels.sort();
        QStringList expected = c.labels;
        expected.sort();
        EXPECT_EQ(labels, expected) << c.press;
    }
}

// The caption shows whole in the title bar, beside the icon and the buttons the
// window manager puts there, also when the text is shorter than the caption.
TEST(MessageBoxTest, BoxIsWideEnoughForItsCaption)
{
    AfxEnsureApplication();
    const char* const captions[] = {"数据库管理控制台提示信息", "Estate office database console", "系统消息", "提示"};
    for (const char* caption : captions) {
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont bold = box->font();
            bold.setBold(true);
            const int titleButton = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
            needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 6 * titleButton;
            width = box->width();
            QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
            box->grab().save(QString(ESTATE_TEST_BIN "/screenshots/message-box-%1.png").arg(box->windowTitle()));
            box->reject();
        });
        MessageBox(nullptr, "创建成功", caption, MB_OK | MB_ICONINFORMATION);
        EXPECT_GE(width, needed) << caption;
    }
}

}  // namespace message_box_test
