/*
 * Puts rows of text into a new workbook through libxlsxwriter when BASEKIT_WORKBOOK_WRITER is
 * defined; otherwise Create and Insert fail with a fixed message. Create has to succeed before
 * Insert: it opens the workbook and its sheet and writes the titles as row 0, and later rows
 * follow at m_nextRow. Close writes the file and clears both pointers, after which Create can
 * start another.
 */
#include "basekit/CWorkbookTable.h"

#include "platform/afx/CFile.h"

#ifdef BASEKIT_WORKBOOK_WRITER
#include <xlsxwriter.h>
#endif

CWorkbookTable::~CWorkbookTable()
{
    Close();
}

#ifdef BASEKIT_WORKBOOK_WRITER

CString CWorkbookTable::DriverName()
{
    return "Excel Workbook Writer (*.xlsx)";
}

BOOL CWorkbookTable::Create(const CString& path, const CString& sheet, const std::vector<CString>& titles)
{
    // A workbook still open from an earlier Create is finished and written first.
    Close();
    m_workbook = workbook_new(ToNativePath(path).c_str());
    if (!m_workbook)
        return Fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const std::string sheetName = sheet.toStdString();
    lxw_error error = workbook_validate_sheet_name(m_workbook, sheetName.c_str());
    if (!error) {
        m_sheet = workbook_add_worksheet(m_workbook, sheetName.c_str());
        error = m_sheet ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    if (error) {
        // No file is written for a sheet that could not be made.
        lxw_workbook_free(m_workbook);
        m_workbook = nullptr;
        m_sheet = nullptr;
        return Fail(error);
    }
    m_nextRow = 0;
    return WriteRow(titles);
}

BOOL CWorkbookTable::Insert(const std::vector<CString>& values)
{
    return WriteRow(values);
}

BOOL CWorkbookTable::WriteRow(const std::vector<CString>& values)
{
    if (!m_sheet)
        return FALSE;
    for (size_t column = 0; column < values.size(); ++column) {
        const std::string text = values[column].toStdString();
        const lxw_error error =
            worksheet_write_string(m_sheet, m_nextRow, static_cast<lxw_col_t>(column), text.c_str(), nullptr);
        // m_nextRow has not moved yet, so the next call after a failure starts on the same row
        // again.
        if (error)
            return Fail(error);
    }
    ++m_nextRow;
    return TRUE;
}

BOOL CWorkbookTable::Close()
{
    if (!m_workbook)
        return TRUE;
    // workbook_close frees the workbook and its sheets even when it fails, so both pointers are
    // dropped before the error is looked at.
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    return error ? Fail(error) : TRUE;
}

BOOL CWorkbookTable::Fail(int error)
{
    m_lastError = CString(lxw_strerror(static_cast<lxw_error>(error)));
    return FALSE;
}

#else

CString CWorkbookTable::DriverName()
{
    return CString();
}

BOOL CWorkbookTable::Create(const CString&, const CString&, const std::vector<CString>&)
{
    return Fail(0);
}

BOOL CWorkbookTable::Insert(const std::vector<CString>&)
{
    return Fail(0);
}

BOOL CWorkbookTable::Close()
{
    return TRUE;
}

BOOL CWorkbookTable::Fail(int)
{
    m_lastError = "no workbook writer in this build";
    return FALSE;
}

#endif
