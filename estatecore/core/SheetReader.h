#pragma once
// Reads the worksheet "Sheet1" of a workbook: ".xls" (the binary format) or
// ".xlsx" (the Open XML format the list export writes). Its first row holds
// the column titles, each further row one record.

#include "platform/afx/CString.h"

#include <vector>

struct SheetCell {
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    CString text;  // a text as written; a date as "yyyy-mm-dd"
    double number = 0;
};

struct SheetTable {
    std::vector<CString> titles;
    std::vector<std::vector<SheetCell>> rows;  // each as wide as the titles; blank rows left out

    // The column under the title, or -1.
    int Column(const CString& title) const;
};

// False when the file cannot be read as a workbook or has no sheet "Sheet1".
bool ReadSheet(const CString& path, SheetTable& table);
