/*
 * Passes the typed account and both passwords to ResetPassword once IsEditLegit accepts the form.
 */
#include "estatecore/core/CResetPasswordDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/PasswordChange.h"

void CResetPasswordDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 1008, m_account);
    DDX_Control(dx, 1007, m_newPassword);
    DDX_Control(dx, 1006, m_repeated);
}

BOOL CResetPasswordDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    return TRUE;
}

void CResetPasswordDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString account, newPassword, repeated;
    m_account.GetWindowText(account);
    m_newPassword.GetWindowText(newPassword);
    m_repeated.GetWindowText(repeated);
    bool done = false;
    // The notice is handed on whatever the outcome, so done alone decides whether to close; while
    // it is false the form stays open for another try.
    ShowNotice(this, ResetPassword(account, newPassword, repeated, done));
    if (done)
        EndDialog(IDOK);
}
