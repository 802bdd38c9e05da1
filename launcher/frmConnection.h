#pragma once
// The account-set wizard: it connects to a server, creates a new account set
// from the schema scripts or adopts an existing database, records the account
// set in config.txt and hands off to the shell. Four pages share the window;
// the ids of a page's controls lie in its own hundred.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/dbadmin/ServerConnection.h"

#include <memory>

enum : UINT { IDD_ACCOUNT_WIZARD = 14101 };

enum : int {
    // start page
    IDC_Image1 = 1000,
    IDC_AutoOpt = 1001,
    IDC_CreateOpt = 1002,
    IDC_Command1 = 1003,
    IDC_Command2 = 1004,
    // automatic page
    IDC_Image2 = 1100,
    IDC_TxtAutoDB = 1102,
    IDC_labAutoInfo = 1103,
    IDC_cmdAutoTop = 1104,
    IDC_cmdAutoCreate = 1105,
    IDC_cmdAutoExit = 1106,
    // connection page
    IDC_Image3 = 1200,
    IDC_ComServer = 1203,
    IDC_txtUser = 1205,
    IDC_txtPwd = 1207,
    IDC_CheckLoginWay = 1208,
    IDC_CmdTest = 1209,
    IDC_cmdConTop = 1210,
    IDC_cmdNext = 1211,
    IDC_CmdClose = 1212,
    // database page
    IDC_Image4 = 1300,
    IDC_Option1 = 1302,
    IDC_txtDBName = 1303,
    IDC_Option2 = 1304,
    IDC_cmDBNames = 1305,
    IDC_labInfo = 1306,
    IDC_cmdReturn = 1307,
    IDC_cmdComplete = 1308,
    IDC_cmdClose2 = 1309,
};

class frmConnection : public CDialog {
public:
    enum Page { StartPage = 10, AutomaticPage = 11, ConnectionPage = 12, DatabasePage = 13 };
    enum class CreationPath { Automatic, Manual };

    frmConnection();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter finishes nothing: each page has its own buttons.
    void OnOK() override {}
    Page CurrentPage() const { return m_page; }

    CComboBox m_ComServer;
    CComboBox m_cmDBNames;
    CEdit m_txtUser;
    CEdit m_txtPwd;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnStartNext();
    afx_msg void OnClose();
    afx_msg void OnBackToStart();
    afx_msg void OnBackToConnection();
    afx_msg void OnCheckLoginWay();
    afx_msg void OnTest();
    afx_msg void OnConnectionNext();
    afx_msg void OnOption1();
    afx_msg void OnOption2();
    afx_msg void OnAutoComplete();
    afx_msg void OnDatabaseComplete();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

private:
    void ShowPage(Page page);
    void LoadPictures();
    void FillServerList();
    void UseNewDatabase(bool useNew);
    void ConnectWizardServer();
    bool IsExistsDB(const CString& name) const;
    bool CheckNewAccountName(const CString& name);
    bool CheckAccountDatabase(const CString& name) const;
    bool CreateAccountSet(const CString& name, CreationPath path);
    void CreateFromPage(int nameId, int infoId, CreationPath path);
    bool KeepPassword(CreationPath path);
    void WriteConfigAndLaunch(CreationPath path, const CString& name);
    CString ConnectionString(CreationPath path, const CString& name) const;

    std::unique_ptr<dbadmin::ServerConnection> m_server;
    bool m_connected = false;
    bool m_listFilled = false;
    Page m_page = StartPage;
};
