#pragma once
// The system options of an account set (its config rows) and the buttons
// that empty one group of tables each.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/OptionsWrites.h"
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
    // Asks, then empties the group's tables (ClearTables).
    void Clear(TableGroup group);

    // The warning switches as they were when the dialog opened: a save that
    // differs from them queues every room.
    CString m_weWarn;
    CString m_otherChargeWarn;
    // The settings as the dialog showed them when it opened, or as it last saved them.
    OptionSettings m_opened;
};
