#pragma once
// What the wizard's selection pages share.

#include "platform/afx/CFile.h"
#include "platform/listkit/CListReport.h"

// Sets a check-box cell of the page's list, its box and its "1" or "0".
void SetCheckCell(CListReport& list, int row, int column, bool checked);

// Writes the text as GBK into the file at path, created or replaced; FALSE when it cannot.
BOOL WriteGbkFile(const CString& path, const CString& text);
