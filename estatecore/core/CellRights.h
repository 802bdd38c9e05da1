#pragma once

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Gives an operator the view ('L') and edit ('E') rights on every cell or
// park whose id is the first column of the query's rows. FALSE, with
// nothing granted, when a statement fails.
BOOL AddCellPopedom(CString query, CString operatorId);

#include "estatecore/core/Notice.h"

#include <vector>

// One cell or park in an operator's rights table.
struct CellRightRow {
    CString estate;
    CString building;  // or park group
    CString cell;      // or park
    CString cellId;
    bool edit = false;
    bool view = false;
};

// The account of an operator id; empty for one not saved yet.
CString OperatorAccount(const CString& operatorId);

// Every cell and park with the operator's rights on it. An operator not
// saved yet who has no rights rows starts with every right.
std::vector<CellRightRow> LoadCellRights(const CString& operatorId);
// The operator's rights rows as stored ("<cell id>|<letter>"), in one order.
std::vector<CString> StoredCellRights(const CString& operatorId);

// Replaces the operator's rights by those of the rows, all or nothing, while
// they are stored as listed (read before the rows were loaded); listed then
// holds them as saved. saved tells whether they were.
Notice SaveCellRights(const CString& operatorId, std::vector<CString>& listed, const std::vector<CellRightRow>& rows,
                      bool& saved);
