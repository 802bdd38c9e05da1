#pragma once
// Whether the operator of the session may run a command whose receiver names
// this class (a view's ctrlname or a dialog's class name).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// The collecting dialog asks for the graph right of fee collection; any other
// class is free when no module is registered under its name, and otherwise
// needs the module's id in the menu list of the operator's role.
BOOL HaveCommandRight(const CString& className);
