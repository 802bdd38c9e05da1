/*
 * Sets single check cells for the selection pages and writes a text to disk as GBK bytes.
 */
#include "exportdesk/ExportPages.h"

void SetCheckCell(CListReport& list, int row, int column, bool checked)
{
    list.AddItem(row, column, checked ? "1" : "0", CListItemCheckBox::GenerateProperty());
}

BOOL WriteGbkFile(const CString& path, const CString& text)
{
    const CStringA bytes = ToGbk(text);
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    try {
        // Counts the converted bytes, not the characters: a Chinese character takes two bytes in
        // GBK.
        file.Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
    } catch (const CFileException&) {
        return FALSE;
    }
    return TRUE;
}
