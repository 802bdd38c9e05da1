#pragma once
// Exports what a list control shows into a new workbook: one sheet named by
// the caller, the column titles in its first row and one row per list row,
// every cell as text.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CListCtrl;

class CExportHelper {
public:
    CExportHelper() = default;
    CExportHelper(const CExportHelper&) = default;
    CExportHelper& operator=(const CExportHelper&) = default;
    virtual ~CExportHelper() = default;

    static CExportHelper& GetExportHelper();

    // Every column; TRUE after an export, FALSE when nothing was exported.
    static BOOL ExportListToExcel(CListCtrl* list, CString sheet);
    // The columns named by comma-separated zero-based indexes ("0,2,5"), in the list's order.
    static BOOL ExportListToExcel(CListCtrl* list, CString sheet, CString columns);
    // Lets the operator choose the columns among the comma-separated titles first;
    // TRUE without exporting when none is chosen.
    BOOL ExportToExcel(CListCtrl* list, CString sheet, CString titles);

    // The workbook writer of this build; empty when it has none.
    static CString GetExcelDriver();
    // Asks for the file to write and makes room for it; FALSE when cancelled or not free.
    static BOOL GetDefaultXlsFileName(CString& path);
    // Creates every folder on the path (and the path itself unless it names a
    // file); TRUE when something exists at the path afterwards.
    static BOOL MakeSurePathExists(CString& path, BOOL isFilePath);

    static constexpr const char* kExtension = ".xlsx";

private:
    static BOOL Export(CListCtrl* list, const CString& sheet, const CString* columns);

    static CExportHelper m_exportHelper;
};
