#pragma once
// The message boxes of the database operations. The windowing program installs
// its message box here; tests install one that records and answers.

#include "platform/afx/CString.h"

#include <functional>

enum class OperationMessageKind {
    Information, // information icon, OK
    Question,    // question icon, OK and Cancel
};

// Shows the text and answers true when the operator chose OK.
using OperationMessageBox = std::function<bool(const CString& text, const CString& caption, OperationMessageKind kind)>;

void SetOperationMessageBox(OperationMessageBox box);
// Without an installed box the text goes to standard error and a question is
// answered with Cancel, so that nothing is overwritten unasked.
bool ShowOperationMessage(const CString& text, const CString& caption, OperationMessageKind kind);
