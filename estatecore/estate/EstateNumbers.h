#pragma once
// Full numbers: every row below an estate carries its parent's full number,
// "-" and its own number, and the rows below it start with that.

#include "platform/afx/CString.h"

CString FullNumber(const CString& parentNumber, const CString& own);

// The numbers a park row carries: its own number (the park register's
// "编号"), its full number (its park group's number, "-", its own) that the
// tiles and the car-space numbers start with, and the name its tile shows
// (the own number when no name is given).
struct ParkNumbers {
    CString number;
    CString num;
    CString name;
};
ParkNumbers ComposePark(const CString& groupNumber, const CString& own, const CString& name);

// A cell's own number taken from its name: the digits it starts with, so that
// "1单元" and "10单元" differ; else its first character; empty for an empty name.
CString CellOwnNumber(const CString& name);

// The number of rows of the table whose column equals the value ("select
// count(*) from table where column = 'value'", excepting the row with that id).
int CountOtherRows(const CString& table, const CString& column, const CString& value, const CString& idColumn,
                   const CString& exceptId);
