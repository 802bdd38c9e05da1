/*
 * Renders a CMyButton to an image and searches the pixels for the colours of its normal, hover and
 * disabled looks, then checks that a click still raises Qt's clicked signal. Hovering is produced
 * by sending an enter event to the widget, so the result does not hang on the real mouse pointer.
 */
#include "viewkit/CMyButton.h"

#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/Wnd.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace c_my_button_test {

class MyButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host has to exist first, since the button is created as its child.
        ASSERT_TRUE(host.Create(CString("host"), WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(button.Create("确定", WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 50}, &host, 1));
    }

    QImage Look() { return button.widget()->grab().toImage(); }

    // Stops at the first pixel that passes; an empty image gives false.
    template <typename Test>
    static bool Any(const QImage& image, Test test)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (test(image.pixel(x, y)))
                    return true;
            }
        }
        return false;
    }
    static bool Holds(const QImage& image, QRgb colour)
    {
        // The mask drops the alpha byte, so only red, green and blue are compared.
        return Any(image, [colour](QRgb pixel) { return (pixel & 0xffffff) == (colour & 0xffffff); });
    }
    // Caption strokes are smoothed: red text shows as strongly red pixels.
    static bool HoldsRedText(const QImage& image)
    {
        return Any(image, [](QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 120 && qBlue(pixel) < 120; });
    }

    UiSeam seam;
    CWnd host;
    CMyButton button;
};

TEST_F(MyButtonTest, DrawsItsThreeLooksInItsColours)
{
    // SetUp did not ask for this style, so the button adds it itself.
    EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
    const QRgb normalLine = qRgb(208, 235, 249);
    const QRgb hoverLine = qRgb(128, 255, 255);

    QImage normal = Look();
    EXPECT_EQ(normal.pixel(normal.width() / 2, normal.height() / 2) & 0xffffff, qRgb(243, 243, 243) & 0xffffff);
    EXPECT_TRUE(Holds(normal, normalLine));
    EXPECT_FALSE(Holds(normal, hoverLine));

    button.SetForeColor(RGB(255, 0, 0));
    button.SetBkColor(RGB(200, 220, 240));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(button.widget(), &enter);
    QImage hover = Look();
    EXPECT_TRUE(Holds(hover, hoverLine));
    EXPECT_TRUE(HoldsRedText(hover));
    // Row 6 at half width lies inside the border and above the caption, so it shows the plain
    // background.
    EXPECT_EQ(hover.pixel(hover.width() / 2, 6) & 0xffffff, qRgb(200, 220, 240) & 0xffffff);

    // No leave event was sent, so the disabled look has to win over hovering and over the red text
    // colour.
    button.EnableWindow(FALSE);
    QImage disabled = Look();
    EXPECT_FALSE(Holds(disabled, hoverLine));
    EXPECT_FALSE(Holds(disabled, normalLine));
    EXPECT_FALSE(HoldsRedText(disabled));
}

TEST_F(MyButtonTest, StillClicksAsAButton)
{
    int clicks = 0;
    QObject::connect(qobject_cast<QAbstractButton*>(button.widget()), &QAbstractButton::clicked, [&] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace c_my_button_test
