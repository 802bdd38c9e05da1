#pragma once
// What the wage dialogs write: the wage items, each a current version that a
// change or a delete retires while wage sheets point to it, and one month's
// wages of the listed employees.

#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/afx/CString.h"

#include <vector>

// A wage item as its form gives it; the order as typed, stored as its whole-number value.
struct WageItem {
    CString name;
    CString type;
    CString charge;
    CString order;
};
// The current version of an item as the list read it (the order as stored).
struct WageItemVersion {
    CString id;
    WageItem item;
};

// In one transaction: while the version listed (when one is given) is as
// listed and no other current item holds the name, the version listed is
// retired (deleted when no wage row points to it) and the item stored as a
// new version with the id given. Empty when written, else the refusal or the
// failure with its reason; nothing is kept then.
Notice SaveWageItem(const WageItem& item, const CString& newId, const WageItemVersion* listed);
// The item's version retired, or deleted when no wage row points to it, while
// it is as listed; the basic wage ("基本工资") stays.
Notice DeleteWageItem(const WageItemVersion& listed);

// One wage item's amount on an employee's line.
struct WageAmount {
    CString itemId;
    CString name;
    CString charge;
};
struct EmployeeWages {
    CString employeeId;
    std::vector<WageAmount> amounts;
    std::vector<ListedRow> listed;  // the employee's rows of the month as the sheet read them
};
// The employee's wage rows of the month as stored, to be given back as listed.
std::vector<ListedRow> ReadMonthWages(const CString& employeeId, const CString& year, const CString& month);
// Replaces the month's wage rows of every employee given, as one whole, while
// each employee's rows of the month are as listed; rows of other employees
// stay. Empty when written, else the refusal naming the month or the failure
// with its reason; nothing is kept then.
Notice SaveWageSheet(const CString& year, const CString& month, const std::vector<EmployeeWages>& employees);
