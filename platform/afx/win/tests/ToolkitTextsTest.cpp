// The toolkit's own dialogs speak the interface's language, whatever the desktop's.

#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Wnd.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every text on the buttons and labels of a window.
QStringList TextsOf(QWidget* window)
{
    QStringList texts;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        texts << button->text();
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    texts.removeAll(QString());
    return texts;
}

}  // namespace

TEST(ToolkitTextsTest, FileDialogAndEditMenuAreInChinese)
{
    AfxEnsureApplication();
    QStringList dialogTexts;
    QStringList filters;
    QTimer::singleShot(0, [&dialogTexts, &filters] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->resize(640, 400);
        QDir().mkpath(ESTATE_TEST_BIN "/screenshots");
        dialog->grab().save(ESTATE_TEST_BIN "/screenshots/file-dialog.png");
        dialogTexts = TextsOf(dialog);
        if (auto* files = qobject_cast<QFileDialog*>(dialog))
            filters = files->nameFilters();
        dialog->reject();
    });
    CFileDialog open(TRUE, CString(), CString(), OFN_HIDEREADONLY,
                     "文本文件 (*.txt)|*.txt|表格 (*.xls;*.xlsx)|*.xls;*.xlsx|备份|*.bak|说明 (中文)|*.doc||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    EXPECT_EQ(filters, (QStringList{"文本文件 (*.txt)", "表格 (*.xls *.xlsx)", "备份 (*.bak)", "说明 (中文) (*.doc)"}));
    EXPECT_TRUE(dialogTexts.contains("取消")) << dialogTexts.join(",").toStdString();
    EXPECT_FALSE(dialogTexts.contains("Cancel")) << dialogTexts.join(",").toStdString();
    EXPECT_FALSE(dialogTexts.contains("Look in:")) << dialogTexts.join(",").toStdString();

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    EXPECT_TRUE(items.filter("复制").size() == 1) << items.join(",").toStdString();
}
