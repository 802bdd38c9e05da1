// The toolkit's own dialogs speak the interface's language, whatever the desktop's.

#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Wnd.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace toolkit_texts_test {

// Every text on the buttons and labels of a window.
QStringList TextsOf(QWidget* window)
{
    QStringList texts;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        texts << button->text();
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    // Labels without text, such as those that only show an icon, would add empty entries to the
    // list.
    texts.removeAll(QString());
    return texts;
}

// The type and date columns of a file dialog's row for `path` as its list shows them,
// once its model has read the folder.
QStringList ColumnsOf(QFileDialog& dialog, const QString& path)
{
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {};
    QElapsedTimer waited;
    waited.start();
    // QFileSystemModel gathers a folder's content on another thread and delivers it through
    // events, so the wait has to run the event loop. After five seconds the loop gives up; the
    // index is then invalid and both columns come back empty, which fails the comparison instead
    // of hanging the test.
    while (!model->index(path).isValid() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    QAbstractItemModel* shown = model;
    QModelIndex row = model->index(path);
    // With a proxy in place the list shows the proxy's rows, whose order and texts may differ from
    // the model's, so the row is translated before the columns are read.
    if (QAbstractProxyModel* proxy = dialog.proxyModel()) {
        shown = proxy;
        row = proxy->mapFromSource(row);
    }
    // QFileSystemModel's columns are name, size, type and date, counted from 0.
    return {shown->index(row.row(), 2, row.parent()).data().toString(),
            shown->index(row.row(), 3, row.parent()).data().toString()};
}

TEST(ToolkitTextsTest, FileDialogAndEditMenuAreInChinese)
{
    AfxEnsureApplication();
    QStringList dialogTexts;
    QStringList filters;
    // DoModal blocks in an event loop of its own, so the timer set beforehand fires inside that
    // loop, when the dialog is the active modal widget. The captured lists outlive the call.
    QTimer::singleShot(0, [&dialogTexts, &filters] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->resize(640, 400);
        // Saving an image does not create missing folders.
        QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
        dialog->grab().save(ESTATE_TEST_BIN "/screenshots/file-dialog.png");
        dialogTexts = TextsOf(dialog);
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            filters = files->nameFilters();
        // Ends the modal loop; DoModal then returns IDCANCEL below.
        dialog->reject();
    });
    // Label and pattern alternate between the bars. "备份|*.bak" must gain its pattern and become
    // "备份 (*.bak)", while a label that already shows its patterns must not repeat them. The
    // brackets in "说明 (中文)" hold no pattern, so "(*.doc)" is still added.
    CFileDialog open(TRUE, CString(), CString(), OFN_HIDEREADONLY,
                     "文本文件 (*.txt)|*.txt|表格 (*.xls;*.xlsx)|*.xls;*.xlsx|备份|*.bak|说明 (中文)|*.doc|"
                     "*.bak|*.bak|*.xls;*.xlsx|*.xls;*.xlsx||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(filters, (QStringList{"文本文件 (*.txt)", "表格 (*.xls *.xlsx)", "备份 (*.bak)", "说明 (中文) (*.doc)",
                                    "*.bak", "*.xls *.xlsx"}));
    EXPECT_TRUE(dialogTexts.contains("取消")) << dialogTexts.join(",").toStdString();
    EXPECT_FALSE(dialogTexts.contains("Cancel")) << dialogTexts.join(",").toStdString();
    EXPECT_FALSE(dialogTexts.contains("Look in:")) << dialogTexts.join(",").toStdString();

    QLineEdit edit;
    // The caller owns this menu; being declared after the edit, it is destroyed first.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    // A menu text can also carry a mnemonic and a shortcut, so the check looks for a part of the
    // text.
    EXPECT_TRUE(items.filter("复制").size() == 1) << items.join(",").toStdString();
}

// A folder's type and date read as the interface's language writes them, whole.
TEST(ToolkitTextsTest, FileDialogListsFoldersInChinese)
{
    AfxEnsureApplication();
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("档案"));
    const QString inner = folder.filePath("档案");
    QStringList columns;
    QTimer::singleShot(0, [&columns, &inner] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        columns = ColumnsOf(*dialog, inner);
        auto* files = dialog->findChild<QTreeView*>();
        ASSERT_NE(files, nullptr);
        // Lets pending layout and paint events run before the picture is taken and the columns are
        // measured.
        QApplication::processEvents();
        dialog->grab().save(ESTATE_TEST_BIN "/screenshots/file-dialog-folder.png");
        ExpectWholeColumnTexts(*files, "file dialog");
        dialog->reject();
    });
    CFileDialog open(TRUE, CString(), CString(), OFN_HIDEREADONLY, "全部 (*.*)|*.*||");
    open.m_ofn.lpstrInitialDir = folder.path();
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    // The expected date comes from the disk, not the clock, so a minute passing during the test
    // does not matter.
    const QDateTime changed = QFileInfo(inner).lastModified();
    // The locale is named outright; the default one would follow the desktop's settings.
    const QStringList expected{"文件夹",
                               QLocale(QLocale::Chinese, QLocale::China).toString(changed, QLocale::ShortFormat)};
    EXPECT_EQ(columns, expected) << columns.join(" | ").toStdString();
}

}  // namespace toolkit_texts_test
