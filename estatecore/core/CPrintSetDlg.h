#pragma once
// The receipt printing settings of the account set: bill numbers, how they
// are made, whether the form itself is printed, drawn or spreadsheet receipts.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"

#include <vector>

class CPrintSetDlg : public CBusinessDlg {
public:
    explicit CPrintSetDlg(CWnd* parent = nullptr) : CBusinessDlg(19042, parent) {}

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBillCheck();
    afx_msg void OnOkButton();

private:
    // Writes the settings and the running number the operator changed, each
    // only over the value the form read: empty when saved, else what to tell
    // the operator.
    Notice SaveSettings(const std::vector<CString>& values, const CString& number);

    CString m_readNumber;         // the running number as the form showed it
    std::vector<CString> m_read;  // the other settings as the form read them
};
