#pragma once
// Sets a new password for any operator named by account.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CResetPasswordDlg : public CBusinessDlg {
public:
    explicit CResetPasswordDlg(CWnd* parent = nullptr) : CBusinessDlg(189, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CEdit m_account;
    CEdit m_newPassword;
    CEdit m_repeated;
};
