#pragma once
// Checks a dialog's layout as an eye on its screenshot would: every control
// inside the window, every text shown whole and, when asked, no two controls
// overlapping (group boxes excepted, they frame others). A dialog that stacks
// pages at one place hides all but one at run time, so only its own test can
// ask for the overlap check. The screenshot goes to the build folder.

#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

inline void ExpectTidyLayout(CDialog& dialog, const QString& screenshotName, bool checkOverlaps)
{
    dialog.ShowWindow(SW_SHOW);
    QWidget* window = dialog.widget();
    QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
    EXPECT_TRUE(window->grab().save(QString(ESTATE_TEST_BIN "/screenshots/%1.png").arg(screenshotName)));

    std::vector<QWidget*> controls;
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        controls.push_back(child->widget());
    for (QWidget* control : controls) {
        const QString name = afxwin::WidgetText(control).isEmpty() ? QString::number(afxwin::WidgetId(control))
                                                                   : afxwin::WidgetText(control);
        EXPECT_TRUE(window->rect().contains(control->geometry()))
            << qPrintable(screenshotName) << ": " << qPrintable(name);
        // A push button's own size hint has a style minimum; its text is what must fit.
        const bool push = qobject_cast<QPushButton*>(control) != nullptr;
        const int needed = push ? control->fontMetrics().horizontalAdvance(afxwin::WidgetText(control).remove('&')) + 8
                                : control->sizeHint().width();
        if (qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
            EXPECT_GE(control->width(), needed) << qPrintable(screenshotName) << ": " << qPrintable(name);
        }
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
            EXPECT_GE(control->height(), control->minimumSizeHint().height())
                << qPrintable(screenshotName) << ": " << qPrintable(name);
        }
        for (QWidget* other : controls) {
            if (!checkOverlaps || other == control || qobject_cast<QGroupBox*>(control) ||
                qobject_cast<QGroupBox*>(other))
                continue;
            EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                << qPrintable(screenshotName) << ": " << qPrintable(name) << " / "
                << qPrintable(afxwin::WidgetText(other));
        }
    }
}
