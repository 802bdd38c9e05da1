#pragma once

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// Gives an operator the view ('L') and edit ('E') rights on every cell or
// park whose id is the first column of the query's rows. FALSE when the
// query fails.
BOOL AddCellPopedom(CString query, CString operatorId);
