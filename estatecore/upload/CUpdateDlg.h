#pragma once
// Sends one kind of data to the head office again: the matching rows are
// flagged for the upload service's next pass.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CUpdateDlg : public CBusinessDlg {
public:
    explicit CUpdateDlg(CWnd* parent = nullptr) : CBusinessDlg(20034, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CComboBox m_type;
    CDateTimeCtrl m_first;
    CDateTimeCtrl m_last;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBdateCheck();
    afx_msg void OnEdateCheck();
    afx_msg void OnNumCheck();
    afx_msg void OnSendButton();
    afx_msg void OnSelchangeTypeCombo();

private:
    CString ChosenKind() const;
    BOOL IsChecked(int id) const;
    // The picker's date as "yyyy-mm-dd" when its box is checked, else empty.
    CString DateOf(int check, const CDateTimeCtrl& picker) const;

    CString m_firstDate;
    CString m_lastDate;
    CString m_pattern;
};
