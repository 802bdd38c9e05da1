#pragma once
// Functions every business dialog shares: edit guards, list texts and SQL
// literal helpers.

#include "estatecore/core/SqlText.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CString.h"

// Splits a comma list into the array from index 0; the array grows to hold
// every piece.
void SplitToArray(CString list, CStringArray& pieces);
