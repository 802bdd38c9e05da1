/*
 * Collects the old password and the new one twice and leaves the decision to ChangeOwnPassword.
 */
#include "estatecore/core/CChangePasswordDlg.h"

#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/PasswordChange.h"

void CChangePasswordDlg::DoDataExchange(CDataExchange* dx)
{
    CBusinessDlg::DoDataExchange(dx);
    DDX_Control(dx, 1008, m_oldPassword);
    DDX_Control(dx, 1006, m_newPassword);
    DDX_Control(dx, 1007, m_repeated);
}

BOOL CChangePasswordDlg::OnInitDialog()
{
    CBusinessDlg::OnInitDialog();
    SetEditLimit(this);
    return TRUE;
}

void CChangePasswordDlg::OnOK()
{
    if (!IsEditLegit(this))
        return;
    CString oldPassword, newPassword, repeated;
    m_oldPassword.GetWindowText(oldPassword);
    m_newPassword.GetWindowText(newPassword);
    m_repeated.GetWindowText(repeated);
    bool done = false;
    // ShowNotice gets the result of either outcome; only done closes the dialog, so a refused
    // change keeps the typed texts for another try.
    ShowNotice(this, ChangeOwnPassword(oldPassword, newPassword, repeated, done));
    if (done)
        EndDialog(IDOK);
}
