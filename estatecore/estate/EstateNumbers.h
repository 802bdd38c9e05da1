#pragma once
// Full numbers: every row below an estate carries its parent's full number,
// "-" and its own number, and the rows below it start with that.

#include "platform/afx/CString.h"

CString FullNumber(const CString& parentNumber, const CString& own);

// A cell's own number taken from its name: the digits it starts with, so that
// "1单元" and "10单元" differ; else its first character; empty for an empty name.
CString CellOwnNumber(const CString& name);

// The number of rows of the table whose column equals the value ("select
// count(*) from table where column = 'value'", excepting the row with that id).
int CountOtherRows(const CString& table, const CString& column, const CString& value, const CString& idColumn,
                   const CString& exceptId);
