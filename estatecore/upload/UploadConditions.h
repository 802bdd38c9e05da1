#pragma once
// The conditions that narrow the rows the upload flags to the operator's dates.

#include "platform/afx/CString.h"

// " and <column> >= 'first' and <column> <= 'last'", each part only when given.
CString DateConditions(const char* column, const CString& first, const CString& last);
