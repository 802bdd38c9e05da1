#pragma once
// The console's connection dialog: connects the server connection it is given
// to the server strServer, with Windows authentication or a login.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/dbadmin/ServerConnection.h"

enum : UINT { IDD_CONSOLE_LOGIN = 14103 };
enum : int {
    IDC_Login_txtUser = 1002,
    IDC_Login_txtPwd = 1004,
    IDC_Login_CheckLoginWay = 1005,
    IDC_Login_CmdOk = 1006,
    IDC_Login_CmdClose = 1007
};

class frmLogin : public CDialog {
public:
    frmLogin();

    BOOL OnInitDialog() override;
    void OnOK() override {}

    CString strServer;
    dbadmin::ServerConnection* oSqlServer = nullptr;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCheckLoginWay();
    afx_msg void OnCmdOk();
    afx_msg void OnCmdClose();
};
