#pragma once
// A new workbook file with one sheet of text columns, filled row by row: the
// spreadsheet driver the list export writes through. The file is in the Office
// Open XML form, so it belongs under the ".xlsx" extension.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

class CWorkbookTable {
public:
    CWorkbookTable() = default;
    CWorkbookTable(const CWorkbookTable&) = delete;
    CWorkbookTable& operator=(const CWorkbookTable&) = delete;
    // Writes the file with what was inserted so far.
    ~CWorkbookTable();

    // The name of the writer this build has; empty when it has none.
    static CString DriverName();

    // Starts the workbook at path with a sheet named sheet whose first row holds the titles.
    BOOL Create(const CString& path, const CString& sheet, const std::vector<CString>& titles);
    // Appends one row of texts.
    BOOL Insert(const std::vector<CString>& values);
    // Writes the file; FALSE when it could not be written.
    BOOL Close();
    // Why the last call failed, in the writer's words.
    CString GetLastError() const { return m_lastError; }

private:
    BOOL WriteRow(const std::vector<CString>& values);
    BOOL Fail(int error);

    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    unsigned m_nextRow = 0;
    CString m_lastError;
};
