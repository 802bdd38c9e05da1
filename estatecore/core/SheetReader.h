#pragma once
// Reads the worksheet "Sheet1" of a workbook: ".xls" (the binary format) or
// ".xlsx" (the Open XML format the list export writes). Its first row holds
// the column titles, each further row one record. The rows are handed on as
// they are read, so that a sheet of any length is never held whole.

#include "platform/afx/CString.h"

#include <vector>

struct SheetCell {
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    CString text;  // a text as written; a date as "yyyy-mm-dd"
    double number = 0;
};

// What takes the rows of a sheet, in the sheet's order: first the titles (the
// first row's texts up to its last title; none when the sheet has no first
// row), then each further row that is not blank, as wide as the titles. Each
// answers "" to go on, or why the reading is to stop.
class SheetRows {
public:
    virtual ~SheetRows() = default;
    virtual CString Titles(const std::vector<CString>& titles) = 0;
    virtual CString Record(const std::vector<SheetCell>& record) = 0;
};

// Reads the sheet "Sheet1" of the workbook at path into rows. "" when every
// row was read and taken; otherwise why not: the answer of rows that stopped
// it, or what in the file did (the file missing, no sheet "Sheet1", a part
// cut off or corrupt, a sheet beyond the limits of its format).
CString ReadSheet(const CString& path, SheetRows& rows);
