/*
 * Declares the dialog and its control ids; the caller fills the public fields and runs it, and the
 * called operation shows the outcome of the work.
 */
#pragma once
// The console's dialog that backs a database up into a file (bBackUp) or
// restores it from one.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/dbadmin/ServerConnection.h"

enum : UINT { IDD_CONSOLE_BACK_RESTORE = 14104 };
enum : int {
    IDC_BackRestore_Prompt = 1000,
    IDC_BackRestore_ComDBs = 1002,
    IDC_BackRestore_PathLabel = 1003,
    IDC_BackRestore_txtFilePath = 1004,
    IDC_BackRestore_CmdSelectPath = 1005,
    IDC_BackRestore_CmdOk = 1006,
    IDC_BackRestore_CmdClose = 1007
};

class frmBackRestore : public CDialog {
public:
    frmBackRestore();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Keeps Enter from closing the dialog through the base class; IDC_BackRestore_CmdOk starts the
    // work.
    void OnOK() override {}

    // Borrowed from the caller; it must be set before the dialog opens and outlive it.
    dbadmin::ServerConnection* oSqlServer = nullptr;
    bool bBackUp = true;
    CString selDB;

    CComboBox m_ComDBs;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnCmdSelectPath();
    afx_msg void OnCmdOk();
    afx_msg void OnCmdClose();

private:
    void FillDatabaseNames();

    CString m_fileName;
};
