#pragma once
// The receiver of a menu command, as the shell's XML file writes it:
// module "/" class, optionally followed by "||" and text that is ignored.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct tagReceiver {
    CString module;              // the library's file name, ".dll" appended
    CString className;           // a view's ctrlname or a dialog's class name
    BOOL toolbarToggle = FALSE;  // the module was written with "@T" in front
};

// Cuts before the first "||" and splits at the first "/" (no "/": all of it
// is the module). A module holding "@T" loses its first two characters and
// the command toggles the toolbar of the named view.
tagReceiver ParseReceiver(CString receiver);
