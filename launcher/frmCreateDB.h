#pragma once
// The console's new-database dialog; strDBName holds the created database's
// name when the dialog ends with IDOK.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/dbadmin/ServerConnection.h"

enum : UINT { IDD_CONSOLE_CREATE_DB = 14105 };
enum : int { IDC_CreateDB_txtDBName = 1002, IDC_CreateDB_CmdOk = 1003, IDC_CreateDB_CmdClose = 1004 };

class frmCreateDB : public CDialog {
public:
    frmCreateDB();

    void OnOK() override {}

    dbadmin::ServerConnection* oSqlServer = nullptr;
    CString strDBName;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCmdOk();
    afx_msg void OnCmdClose();
};
