#pragma once
// What the wage sheet writes: one month's wages of the listed employees.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <vector>

// One wage item's amount on an employee's line.
struct WageAmount {
    CString itemId;
    CString name;
    CString charge;
};
struct EmployeeWages {
    CString employeeId;
    std::vector<WageAmount> amounts;
};
// Replaces the month's wage rows of every employee given, as one whole; rows
// of other employees stay. Empty when written, else the failure with its reason.
Notice SaveWageSheet(const CString& year, const CString& month, const std::vector<EmployeeWages>& employees);
