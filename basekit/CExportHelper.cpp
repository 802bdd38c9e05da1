/*
 * Writes the rows of a list control to a workbook the operator names, either with all columns or
 * with a chosen subset. The public variants end in Export, which tests for rows and a writer
 * before it asks for a file name. The column indexes gathered by UsedColumns then fix the order of
 * the titles and of the cells in each row. A workbook error is shown to the operator and ends the
 * export with FALSE.
 */
#include "basekit/CExportHelper.h"

#include "basekit/CExportColumnDlg.h"
#include "basekit/CStringHelper.h"
#include "basekit/CWorkbookTable.h"
#include "platform/afx/CFile.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

constexpr int kTitleBufferSize = 100;

// The titles of the list's columns, from the first until the list reports no
// more; with columns, only those whose index the comma-separated text names.
std::vector<int> UsedColumns(CListCtrl* list, const CString* columns, std::vector<CString>& titles)
{
    std::vector<int> used;
    // Commas on both sides make the search match whole numbers: in ",0,12," column 1 is sought as
    // ",1," and not found, while ",12," is.
    const CString chosen = columns ? CString(",") + *columns + CString(",") : CString();
    for (int column = 0;; ++column) {
        TCHAR buffer[kTitleBufferSize] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = buffer;
        info.cchTextMax = kTitleBufferSize;
        if (!list->GetColumn(column, &info))
            break;
        CString index;
        index.Format(",%d,", column);
        if (columns && chosen.Find(index) < 0)
            continue;
        // Both vectors grow together, so a title and its column index share a position.
        used.push_back(column);
        titles.push_back(CString(buffer));
    }
    return used;
}

BOOL Refused(const CWorkbookTable& table)
{
    AfxMessageBox(table.GetLastError());
    return FALSE;
}

}  // namespace

CExportHelper CExportHelper::m_exportHelper;

CExportHelper& CExportHelper::GetExportHelper()
{
    return m_exportHelper;
}

BOOL CExportHelper::ExportListToExcel(CListCtrl* list, CString sheet)
{
    return Export(list, sheet, nullptr);
}

BOOL CExportHelper::ExportListToExcel(CListCtrl* list, CString sheet, CString columns)
{
    if (columns.IsEmpty()) {
        AfxMessageBox("请指定要导出的字段！");
        return FALSE;
    }
    return Export(list, sheet, &columns);
}

BOOL CExportHelper::ExportToExcel(CListCtrl* list, CString sheet, CString titles)
{
    CExportColumnDlg dialog;
    dialog.SetTitles(titles);
    dialog.DoModal();
    // The dialog's return code is not needed: cancelling and checking nothing both leave this text
    // empty. Row numbers serve as column indexes, so titles must follow the list's column order.
    const CString columns = dialog.GetColumns();
    if (columns.IsEmpty())
        return TRUE;
    return ExportListToExcel(list, sheet, columns);
}

BOOL CExportHelper::Export(CListCtrl* list, const CString& sheet, const CString* columns)
{
    if (list->GetItemCount() == 0)
        return FALSE;
    if (GetExcelDriver().IsEmpty()) {
        AfxMessageBox("没有安装Excel!\n请先安装Excel软件才能使用导出功能!");
        return FALSE;
    }
    CString path;
    // A file that stood at path has been deleted once this succeeds.
    if (!GetDefaultXlsFileName(path))
        return FALSE;

    std::vector<CString> titles;
    const std::vector<int> used = UsedColumns(list, columns, titles);
    CWorkbookTable table;
    if (!table.Create(path, sheet, titles))
        return Refused(table);
    for (int row = 0; row < list->GetItemCount(); ++row) {
        std::vector<CString> values;
        // Taken in the order of used, so that each value falls under its title.
        for (int column : used)
            values.push_back(list->GetItemText(row, column));
        if (!table.Insert(values)) {
            table.Close();
            return Refused(table);
        }
    }
    // Success is reported only after closing, because closing can fail too.
    if (!table.Close())
        return Refused(table);

    CString saved;
    saved.Format("导出文件保存于%s!", path);
    AfxMessageBox(saved);
    return TRUE;
}

CString CExportHelper::GetExcelDriver()
{
    return CWorkbookTable::DriverName();
}

BOOL CExportHelper::GetDefaultXlsFileName(CString& path)
{
    const CString proposed = CStringHelper::GetCurStamp() + kExtension;
    // The save dialog never changes the current folder.
    CFileDialog dialog(FALSE, CString(kExtension).Mid(1), proposed, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Excel文件(*.xlsx)|*.xlsx|所有文件(*.*)|*.*||");
    dialog.m_ofn.lpstrTitle = "导出";
    if (dialog.DoModal() != IDOK)
        return FALSE;

    // A name typed without the extension gets it here: "report" becomes "report.xlsx".
    path = dialog.GetPathName();
    if (path.Find(CString(kExtension)) < 0)
        path += CString(kExtension);
    // The result is ignored because it is FALSE for a new file even when its folders were made.
    MakeSurePathExists(path, TRUE);
    const QString file = QString::fromStdString(ToNativePath(path));
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        AfxMessageBox("覆盖文件时出错！");
        return FALSE;
    }
    return TRUE;
}

BOOL CExportHelper::MakeSurePathExists(CString& path, BOOL isFilePath)
{
    const QString native = QString::fromStdString(ToNativePath(path));
    // Starting at 1 skips a leading slash: "/a/b/c.xlsx" makes "/a" and then "/a/b". Making a
    // folder that exists merely fails, so those results are ignored and the check at the end
    // decides.
    for (qsizetype slash = native.indexOf(QLatin1Char('/'), 1); slash > 0;
         slash = native.indexOf(QLatin1Char('/'), slash + 1))
        QDir().mkdir(native.left(slash));
    if (!isFilePath)
        QDir().mkdir(native);
    return QFileInfo::exists(native) ? TRUE : FALSE;
}
