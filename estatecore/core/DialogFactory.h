#pragma once
// The two factories that programs look up by name in the library: business
// dialogs and the main window's view controls, created from a class name.

#include "platform/afx/CString.h"

#include <vector>

class IMyDialog;
class IMyViewCtrl;

// Makes one dialog; null while the dialog of that class is not built.
using DialogCreator = IMyDialog* (*)();

// The creator registered for a class name of the dialog list; null for a
// name outside the list, compared exactly (letter case counts, no namespace).
DialogCreator FindDialogCreator(const CString& className);
bool IsDialogClassName(const CString& className);
// Every class name of the dialog list, in its order.
std::vector<CString> DialogClassNames();

extern "C" {
IMyDialog* CreateMyDialog(CString className);
IMyViewCtrl* CreateViewCtrl(CString className);
}
