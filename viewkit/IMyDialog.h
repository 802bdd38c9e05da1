#pragma once
// The contract by which the shell runs a business dialog it made by class name.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class IMyDialog {
public:
    IMyDialog() = default;
    IMyDialog(const IMyDialog&) = default;
    IMyDialog& operator=(const IMyDialog&) = default;

    // Runs the dialog; the default shows nothing.
    virtual BOOL ShowDialog();
    // The shell passes the menu command id here before ShowDialog.
    virtual BOOL SendMessageA(UINT id, void* param);
    virtual ~IMyDialog();
};

// What a business library exports as \"CreateMyDialog\": the dialog of a class name, or null.
using CreateMyDialogProc = IMyDialog* (*)(CString);
