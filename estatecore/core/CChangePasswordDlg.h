/*
 * Holds the three password edits that DoDataExchange binds and OnOK reads; the dialog ends with
 * IDOK only after a successful change.
 */
#pragma once
// The logged-in operator changes his own password.

#include "estatecore/core/CBusinessDlg.h"
#include "platform/afx/win/Controls.h"

class CChangePasswordDlg : public CBusinessDlg {
public:
    explicit CChangePasswordDlg(CWnd* parent = nullptr) : CBusinessDlg(164, parent) {}

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CEdit m_oldPassword;
    CEdit m_newPassword;
    CEdit m_repeated;
};
