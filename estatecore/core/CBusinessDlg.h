#pragma once
// The base of the business dialogs that programs create by class name: a
// dialog from its template that runs modally for ShowDialog, and the close
// and row-height handlers many of them share.

#include "platform/afx/win/Dialog.h"
#include "viewkit/IMyDialog.h"

class CBusinessDlg : public CDialog, public IMyDialog {
public:
    explicit CBusinessDlg(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // Runs the dialog modally; 1 whatever closed it.
    BOOL ShowDialog() override;

protected:
    // Shared handlers: button 3003 and the close box end the dialog with IDOK;
    // owner-drawn list rows are 20 pixels high.
    afx_msg void OnCloseButton();
    afx_msg void OnClose();
    afx_msg void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT measure);
};
