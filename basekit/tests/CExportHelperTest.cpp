/*
 * Checks the export of a list control to an .xlsx workbook, with and without the dialog that
 * chooses the columns. The fixture builds a real list of three columns, and UiSeam stands in for
 * the operator: a test sets the answer to a save or modal dialog before the call that opens it.
 * Afterwards the workbook is read back with ReadFirstSheet and compared as rows of text, headings
 * first. Dialogs and messages shown on the way are read from the same UiSeam.
 */
#include "basekit/CExportColumnDlg.h"
#include "basekit/CExportHelper.h"
#include "basekit/tests/WorkbookReader.h"

#include "platform/afx/CTime.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace c_export_helper_test {

using Rows = std::vector<std::vector<std::string>>;

class ExportHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/estatecoreres/resources");
        // A failed assertion in SetUp makes gtest skip the test body, so the tests can rely on the
        // window and the list.
        ASSERT_TRUE(window.CreateEx(0, "", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
        ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 300, 200), &window, 1));
        const char* headings[] = {"车牌号", "车主", "金额"};
        for (int column = 0; column < 3; ++column)
            list.InsertColumn(column, headings[column], LVCFMT_LEFT, 80);
    }

    void AddRow(const CString& a, const CString& b, const CString& c)
    {
        // Inserting at the current count appends the row; the other two cells need the row index
        // this returns.
        const int row = list.InsertItem(list.GetItemCount(), a);
        list.SetItemText(row, 1, b);
        list.SetItemText(row, 2, c);
    }

    void AddRows()
    {
        // The cells cover what a writer may stumble over: Chinese text, a quote mark, a number
        // that has to stay text, and an empty cell.
        AddRow("京A-12345", "O'Brien", "12.5");
        AddRow("沪B-00001", "张三", "");
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : seam.messageBoxes)
            texts.push_back(shown.text.toStdString());
        return texts;
    }

    // Members are destroyed in reverse order: the list goes before its parent window, and the
    // UiSeam outlives both.
    UiSeam seam;
    QTemporaryDir dir;
    CWnd window;
    CListCtrl list;
};

// Presses a button of the running dialog and answers IDCANCEL whichever button it was. Cases that
// press the export button still expect a file, so the outcome has to come from the click and not
// from this value. The id must belong to a button, as the cast is unchecked.
INT_PTR Click(CDialog& dialog, int id)
{
    static_cast<CButton*>(dialog.GetDlgItem(id))->Click();
    return IDCANCEL;
}

TEST_F(ExportHelperTest, WritesEveryColumnAndRowAsText)
{
    AddRows();
    // The answer has no extension; the export is expected to add .xlsx.
    seam.AnswerFileDialog(CString(Path("out")));
    // The two times bracket the export. The stamp in the proposed name has a fixed width with the
    // year first, so comparing the texts compares the moments.
    const CTime before = CTime::GetCurrentTime();
    EXPECT_TRUE(CExportHelper::ExportListToExcel(&list, "车辆信息"));
    const CTime after = CTime::GetCurrentTime();

    const QString written = Path("out.xlsx");
    const WorkbookSheet sheet = ReadFirstSheet(written.toStdString());
    EXPECT_EQ(sheet.name, "车辆信息");
    EXPECT_EQ(sheet.rows,
              (Rows{{"车牌号", "车主", "金额"}, {"京A-12345", "O'Brien", "12.5"}, {"沪B-00001", "张三", ""}}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"导出文件保存于" + written.toStdString() + "!"});

    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    const auto& shown = seam.fileDialogs[0];
    EXPECT_FALSE(shown.open);
    EXPECT_EQ(shown.defaultExt, CString("xlsx"));
    EXPECT_EQ(shown.filter, CString("Excel文件(*.xlsx)|*.xlsx|所有文件(*.*)|*.*||"));
    // The proposed name is the moment of the export: year, month, day, hour, minute and second.
    const QString name = shown.fileName.toQString();
    ASSERT_TRUE(QRegularExpression("^\\d{14}\\.xlsx$").match(name).hasMatch()) << name.toStdString();
    const CString stamp = name.left(14);
    EXPECT_GE(stamp, before.Format("%Y%m%d%H%M%S"));
    EXPECT_LE(stamp, after.Format("%Y%m%d%H%M%S"));
}

TEST_F(ExportHelperTest, WritesTheChosenColumnsInTheListsOrder)
{
    AddRows();
    struct Case {
        const char* columns;
        Rows expected;
    };
    // The string names column indexes, but the list decides the order: "1,0" still writes column 0
    // first. An index the list does not have, such as 9, is passed over without failing the
    // export.
    const Case cases[] = {
        {"1", {{"车主"}, {"O'Brien"}, {"张三"}}},
        {"1,0", {{"车牌号", "车主"}, {"京A-12345", "O'Brien"}, {"沪B-00001", "张三"}}},
        {"2,9,0", {{"车牌号", "金额"}, {"京A-12345", "12.5"}, {"沪B-00001", ""}}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        const QString path = Path(QString("chosen%1.xlsx").arg(++file));
        seam.AnswerFileDialog(CString(path));
        EXPECT_TRUE(CExportHelper::ExportListToExcel(&list, "车辆信息", c.columns));
        EXPECT_EQ(ReadFirstSheet(path.toStdString()).rows, c.expected);
    }

    seam.messageBoxes.clear();
    // An empty string chooses no column and is refused, whereas leaving the argument out exports
    // the full list. The refusal comes before the save dialog, so the count stays at the three
    // from the loop.
    EXPECT_FALSE(CExportHelper::ExportListToExcel(&list, "车辆信息", ""));
    EXPECT_EQ(Messages(), std::vector<std::string>{"请指定要导出的字段！"});
    EXPECT_EQ(seam.fileDialogs.size(), 3u);
}

TEST_F(ExportHelperTest, NothingIsWrittenWithoutRowsOrAFile)
{
    // No rows: nothing is asked or shown.
    EXPECT_FALSE(CExportHelper::ExportListToExcel(&list, "车辆信息"));
    EXPECT_TRUE(seam.fileDialogs.empty());
    EXPECT_TRUE(seam.messageBoxes.empty());

    // The operator cancels the save dialog.
    AddRows();
    // An empty path stands for a cancelled dialog. Cancelling is no error: the result is false,
    // but no message follows.
    seam.AnswerFileDialog(CString());
    EXPECT_FALSE(CExportHelper::ExportListToExcel(&list, "车辆信息"));
    EXPECT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExportHelperTest, ReplacesAnOldFileAndMakesItsFolders)
{
    AddRows();
    QFile old(Path("old.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("not a workbook");
    old.close();
    seam.AnswerFileDialog(CString(Path("old.xlsx")));
    EXPECT_TRUE(CExportHelper::ExportListToExcel(&list, "车辆信息", "0"));
    // One heading row and two data rows. The old content was no workbook, so reading these back
    // proves the file was replaced.
    EXPECT_EQ(ReadFirstSheet(Path("old.xlsx").toStdString()).rows.size(), 3u);

    seam.AnswerFileDialog(CString(Path("new/deeper/cars.xlsx")));
    EXPECT_TRUE(CExportHelper::ExportListToExcel(&list, "车辆信息", "0"));
    EXPECT_TRUE(QFile::exists(Path("new/deeper/cars.xlsx")));

    // Something in the way that cannot be removed.
    QDir(dir.path()).mkpath("busy.xlsx/inside");
    seam.messageBoxes.clear();
    seam.AnswerFileDialog(CString(Path("busy.xlsx")));
    EXPECT_FALSE(CExportHelper::ExportListToExcel(&list, "车辆信息"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"覆盖文件时出错！"});
}

TEST_F(ExportHelperTest, RefusedStatementsShowTheWritersReason)
{
    AddRows();
    seam.AnswerFileDialog(CString(Path("bad.xlsx")));
    // A colon is not allowed in the name of an Excel sheet. The test asks for some text and not
    // its wording, which belongs to the writer, and expects that no file is left behind.
    EXPECT_FALSE(CExportHelper::ExportListToExcel(&list, "车辆:信息"));
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_FALSE(seam.messageBoxes[0].text.IsEmpty());
    EXPECT_FALSE(QFile::exists(Path("bad.xlsx")));
}

TEST_F(ExportHelperTest, MakeSurePathExistsCreatesEveryFolder)
{
    CString folder = CString(Path("a/b/c"));
    EXPECT_TRUE(CExportHelper::MakeSurePathExists(folder, FALSE));
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());

    CString file = CString(Path("d/e/f.xlsx"));
    file.Replace(u'/', u'\\');
    // With TRUE the last part counts as a file name: d and d/e are created, f.xlsx is not, and the
    // result is false here, where that file does not exist.
    EXPECT_FALSE(CExportHelper::MakeSurePathExists(file, TRUE));
    EXPECT_TRUE(QFileInfo(Path("d/e")).isDir());
    EXPECT_FALSE(QFileInfo::exists(Path("d/e/f.xlsx")));
}

TEST_F(ExportHelperTest, ColumnChooserDecidesWhatIsExported)
{
    AddRows();
    struct Case {
        const char* name;
        std::function<INT_PTR(CDialog&)> choose;
        Rows expected;  // empty: nothing exported
    };
    auto chooser = [](CDialog& dialog) -> CExportColumnDlg& { return static_cast<CExportColumnDlg&>(dialog); };
    const Case cases[] = {
        {"rows 0 and 2",
         [&](CDialog& d) {
             // Column 2 is checked before column 0, yet the workbook keeps the order of the list.
             chooser(d).m_listColumns.ClickCheckBox(2);
             chooser(d).m_listColumns.ClickCheckBox(0);
             return Click(d, IDC_EXPORT_EXPORT);
         },
         {{"车牌号", "金额"}, {"京A-12345", "12.5"}, {"沪B-00001", ""}}},
        {"check all",
         [&](CDialog& d) {
             Click(d, IDC_EXPORT_CHECK_ALL);
             return Click(d, IDC_EXPORT_EXPORT);
         },
         {{"车牌号", "车主", "金额"}, {"京A-12345", "O'Brien", "12.5"}, {"沪B-00001", "张三", ""}}},
        {"check all then clear all",
         [&](CDialog& d) {
             Click(d, IDC_EXPORT_CHECK_ALL);
             Click(d, IDC_EXPORT_CLEAR_ALL);
             return Click(d, IDC_EXPORT_EXPORT);
         },
         {}},
        {"cancelled",
         [&](CDialog& d) {
             Click(d, IDC_EXPORT_CHECK_ALL);
             return Click(d, IDC_EXPORT_CANCEL);
         },
         {}},
        {"closed otherwise",
         [&](CDialog& d) {
             Click(d, IDC_EXPORT_CHECK_ALL);
             return IDCANCEL;
         },
         {}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below tells whether this case got as far as the
        // save dialog.
        seam.fileDialogs.clear();
        const QString path = Path(QString("chooser%1.xlsx").arg(++file));
        seam.AnswerModal(c.choose);
        if (!c.expected.empty())
            seam.AnswerFileDialog(CString(path));
        // The result is true even when the operator cancels or chooses nothing, so it does not
        // tell whether a file was written; the number of save dialogs does.
        EXPECT_TRUE(CExportHelper::GetExportHelper().ExportToExcel(&list, "车辆信息", "车牌号,车主,金额"));
        EXPECT_EQ(seam.fileDialogs.size(), c.expected.empty() ? 0u : 1u);
        if (!c.expected.empty()) {
            EXPECT_EQ(ReadFirstSheet(path.toStdString()).rows, c.expected);
        }
    }
}

TEST_F(ExportHelperTest, ColumnChooserListsTheTitlesUnchecked)
{
    CExportColumnDlg dialog;
    // The titles have to be set before DoModal, as the rows are already expected when the dialog
    // is up.
    dialog.SetTitles("车牌号,车主,金额");
    // The checks run inside the modal answer, while the dialog and its controls are alive.
    seam.AnswerModal([&](CDialog&) {
        CListCtrl& columns = dialog.m_listColumns;
        EXPECT_EQ(columns.GetColumnHeading(0), CString("导出"));
        EXPECT_EQ(columns.GetColumnHeading(1), CString("列名"));
        EXPECT_EQ(columns.GetItemCount(), 3);
        for (int row = 0; row < columns.GetItemCount(); ++row)
            EXPECT_FALSE(columns.GetCheck(row)) << row;
        EXPECT_EQ(columns.GetItemText(2, 1), CString("金额"));
        EXPECT_EQ(columns.GetExtendedStyle() & LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
        EXPECT_EQ(qobject_cast<QTableView*>(columns.m_hWnd)->verticalHeader()->defaultSectionSize(), 20);
        return Click(dialog, IDC_EXPORT_EXPORT);
    });
    dialog.DoModal();
    // Nothing was checked, so pressing export leaves no chosen columns. The choice is read after
    // DoModal has returned.
    EXPECT_EQ(dialog.GetColumns(), CString());
}

}  // namespace c_export_helper_test
