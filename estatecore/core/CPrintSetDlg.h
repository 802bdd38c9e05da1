#pragma once
// The receipt printing settings of the account set: bill numbers, how they
// are made, whether the form itself is printed, drawn or spreadsheet receipts.

#include "estatecore/core/CBusinessDlg.h"
#include "estatecore/core/Notice.h"

class CPrintSetDlg : public CBusinessDlg {
public:
    explicit CPrintSetDlg(CWnd* parent = nullptr) : CBusinessDlg(19042, parent) {}

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBillCheck();
    afx_msg void OnOkButton();

private:
    // Runs the batch of the other settings and writes the running number
    // when it was changed: empty when saved, else what to tell the operator.
    Notice SaveSettings(const CString& otherSettings, const CString& number);

    CString m_readNumber;  // the running number as the form showed it
};
