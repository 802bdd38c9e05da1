/*
 * Runs the connection dialog: Windows authentication is the starting choice, the check box
 * switches the two login fields, and OnCmdOk hands the entries to ConnectServer, which works on
 * the caller's connection through oSqlServer.
 */
#include "launcher/frmLogin.h"

#include "launcher/DatabaseOperations.h"

BEGIN_MESSAGE_MAP(frmLogin, CDialog)
    ON_BN_CLICKED(IDC_Login_CheckLoginWay, OnCheckLoginWay)
    ON_BN_CLICKED(IDC_Login_CmdOk, OnCmdOk)
    ON_BN_CLICKED(IDC_Login_CmdClose, OnCmdClose)
END_MESSAGE_MAP()

frmLogin::frmLogin() : CDialog(IDD_CONSOLE_LOGIN) {}

BOOL frmLogin::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_Login_txtUser, "sa");
    CheckDlgButton(IDC_Login_CheckLoginWay, BST_CHECKED);
    // CheckDlgButton sends no click message, so OnCheckLoginWay does not run here and the fields
    // must be disabled by hand.
    GetDlgItem(IDC_Login_txtUser)->EnableWindow(FALSE);
    GetDlgItem(IDC_Login_txtPwd)->EnableWindow(FALSE);
    return TRUE;
}

void frmLogin::OnCheckLoginWay()
{
    const bool windows = IsDlgButtonChecked(IDC_Login_CheckLoginWay) == BST_CHECKED;
    for (int id : {IDC_Login_txtUser, IDC_Login_txtPwd}) {
        GetDlgItem(id)->EnableWindow(windows ? FALSE : TRUE);
        if (windows)
            SetDlgItemText(id, CString());
    }
}

void frmLogin::OnCmdOk()
{
    if (strServer.IsEmpty()) {
        MessageBox("服务器名不能为空，请输入服务器名称。", "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString login;
    CString password;
    GetDlgItemText(IDC_Login_txtUser, login);
    GetDlgItemText(IDC_Login_txtPwd, password);
    ConnectServer(*oSqlServer, strServer, login, password, IsDlgButtonChecked(IDC_Login_CheckLoginWay) == BST_CHECKED);
    // Ends with IDOK whatever ConnectServer reported; ConnectTreeServer therefore looks at the
    // connection's Name instead.
    EndDialog(IDOK);
}

void frmLogin::OnCmdClose()
{
    EndDialog(IDCANCEL);
}
