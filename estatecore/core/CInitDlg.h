#pragma once
// The system options of an account set (its config rows) and the buttons
// that empty one group of tables each.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CInitDlg : public CBusinessDlg {
public:
    explicit CInitDlg(CWnd* parent = nullptr) : CBusinessDlg(16001, parent) {}

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnApplyButton();
    afx_msg void OnClearGraphButton();
    afx_msg void OnClearItemButton();
    afx_msg void OnClearNoteButton();
    afx_msg void OnClearCouncilButton();
    afx_msg void OnClearTenementButton();
    afx_msg void OnClearOwnerButton();
    afx_msg void OnClearEmployButton();
    afx_msg void OnClearWeItemButton();
    afx_msg void OnAreaRadio() {}

private:
    BOOL IsChecked(int id) const;
    // Whether emptying a group changes what rooms owe.
    enum class Dues { Keep, Change };
    // Asks, then runs the group's statements (and the extra step) in one
    // transaction; a group the arrears depend on queues every room in it.
    void Clear(const CString& statements, Dues dues = Dues::Keep, void (*afterwards)() = nullptr);

    // The warning switches as they were when the dialog opened.
    CString m_weWarn;
    CString m_otherChargeWarn;
};
