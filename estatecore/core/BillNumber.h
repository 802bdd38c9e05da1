#pragma once
// The running bill number and its step as the print settings keep them: set in
// the print settings, counted on by every numbered bill.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The largest running bill number, and the largest step.
constexpr int kLastBillNumber = 2147483647;
// A running number or step as the print settings hold it: TRUE with its
// value for a whole number from 0 to kLastBillNumber ("" reads as 0, as an
// unset step does), FALSE for anything else.
BOOL ReadBillNumber(const CString& text, int& value);
