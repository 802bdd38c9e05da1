#pragma once
// Checks a dialog's layout as an eye on its screenshot would: every control
// inside the window, every text shown whole (the column titles and cells of its
// lists too) and, when asked, no two controls overlapping (group boxes excepted,
// they frame others). A dialog that stacks pages at one place hides all but one
// at run time, so only its own test can ask for the overlap check. The
// screenshot goes to the build folder.

#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

// The widest cell text of a column, to name what was cut.
inline QString WidestCellText(const QAbstractItemView& view, int column)
{
    QString widest;
    const QFontMetrics metrics(view.font());
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const QString text = view.model()->index(row, column).data().toString();
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

// Every column title and cell text of a list with columns shown whole, as the
// list's own measures have them. A column of width 0 is hidden on purpose.
inline void ExpectWholeColumnTexts(const QAbstractItemView& view, const QString& where)
{
    const auto* table = qobject_cast<const QTableView*>(&view);
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    QHeaderView* header = table ? table->horizontalHeader() : tree ? tree->header() : nullptr;
    if (!header || !view.model())
        return;
    for (int column = 0; column < view.model()->columnCount(); ++column) {
        const int width = header->sectionSize(column);
        if (header->isSectionHidden(column) || width == 0)
            continue;
        const QString title = view.model()->headerData(column, Qt::Horizontal).toString();
        if (!header->isHidden()) {
            QStyleOptionHeader option;
            option.initFrom(header);
            option.section = column;
            option.text = title;
            const int needed =
                header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
            EXPECT_GE(width, needed) << qPrintable(where) << ": column title " << qPrintable(title);
        }
        EXPECT_GE(width, view.sizeHintForColumn(column)) << qPrintable(where) << ": column " << qPrintable(title)
                                                         << ", cell " << qPrintable(WidestCellText(view, column));
    }
}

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
        if (const auto* list = qobject_cast<QAbstractItemView*>(control))
            ExpectWholeColumnTexts(*list, screenshotName + ": " + name);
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
