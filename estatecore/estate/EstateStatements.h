#pragma once
// Running the statements of one operator action together.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Runs the statements in one transaction: all of them, or none when one
// fails; then the reason goes to *reason when given.
BOOL RunInOneTransaction(const std::vector<CString>& statements, CString* reason = nullptr);
