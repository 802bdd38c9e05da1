#pragma once
// The receipt printing settings of the account set: bill numbers, how they
// are made, whether the form itself is printed, drawn or spreadsheet receipts.

#include "estatecore/core/CBusinessDlg.h"

class CPrintSetDlg : public CBusinessDlg {
public:
    explicit CPrintSetDlg(CWnd* parent = nullptr) : CBusinessDlg(19042, parent) {}

    BOOL OnInitDialog() override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnBillCheck();
    afx_msg void OnOkButton();
};
