/*
 * Leads the operator from a server to a recorded account set. The automatic path connects to
 * kAutomaticServer; the manual path connects to a chosen server and then creates a database or
 * adopts one. Both end in WriteConfigAndLaunch, which keeps the password, records the account set,
 * writes the hand-off file and starts the shell. m_server is made in the connecting step and used
 * by the pages after it, while m_connected tells only whether a successful connection is waiting
 * for the Next button.
 */
#include "launcher/frmConnection.h"

#include "launcher/ConfigFile.h"
#include "launcher/DatabaseOperations.h"
#include "launcher/FirstOperator.h"
#include "launcher/HandOff.h"
#include "platform/afx/CFile.h"
#include "platform/afx/InstallPaths.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Gdi.h"
#include "platform/confstore/AtomicFile.h"
#include "platform/dbadmin/PasswordFile.h"
#include "platform/rowgate/CAdoUtil.h"

#include <QFile>

namespace {

const CString kPicture = ".//resources//login.jpg";
const CString kAutomaticServer = "(local)\\VTDB";
const CString kHint = "提示";

CString WindowText(const CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text;
}

// ";" and "=" would change the meaning of the connection text the value goes into.
bool IsConnectionValue(const CString& value)
{
    return value.Find(';') < 0 && value.Find('=') < 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(frmConnection, CDialog)
    ON_BN_CLICKED(IDC_Command1, OnStartNext)
    ON_BN_CLICKED(IDC_Command2, OnClose)
    ON_BN_CLICKED(IDC_cmdAutoExit, OnClose)
    ON_BN_CLICKED(IDC_CmdClose, OnClose)
    ON_BN_CLICKED(IDC_cmdClose2, OnClose)
    ON_BN_CLICKED(IDC_cmdAutoTop, OnBackToStart)
    ON_BN_CLICKED(IDC_cmdConTop, OnBackToStart)
    ON_BN_CLICKED(IDC_cmdReturn, OnBackToConnection)
    ON_BN_CLICKED(IDC_CheckLoginWay, OnCheckLoginWay)
    ON_BN_CLICKED(IDC_CmdTest, OnTest)
    ON_BN_CLICKED(IDC_cmdNext, OnConnectionNext)
    ON_BN_CLICKED(IDC_Option1, OnOption1)
    ON_BN_CLICKED(IDC_Option2, OnOption2)
    ON_BN_CLICKED(IDC_cmdAutoCreate, OnAutoComplete)
    ON_BN_CLICKED(IDC_cmdComplete, OnDatabaseComplete)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

frmConnection::frmConnection() : CDialog(IDD_ACCOUNT_WIZARD) {}

void frmConnection::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ComServer, m_ComServer);
    DDX_Control(dx, IDC_cmDBNames, m_cmDBNames);
    DDX_Control(dx, IDC_txtUser, m_txtUser);
    DDX_Control(dx, IDC_txtPwd, m_txtPwd);
}

BOOL frmConnection::OnInitDialog()
{
    // The base call comes first: it runs DoDataExchange, which binds the member controls used
    // below.
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_AutoOpt, IDC_CreateOpt, IDC_AutoOpt);
    SetDlgItemText(IDC_TxtAutoDB, "estatecore");
    m_ComServer.SetWindowText(kAutomaticServer);
    m_txtUser.SetWindowText("sa");
    CheckDlgButton(IDC_CheckLoginWay, BST_CHECKED);
    m_txtUser.EnableWindow(FALSE);
    m_txtPwd.EnableWindow(FALSE);
    UseNewDatabase(true);
    m_listFilled = false;
    ShowPage(StartPage);
    LoadPictures();
    return TRUE;
}

void frmConnection::ShowPage(Page page)
{
    m_page = page;
    // Integer division of a control's id gives its page: 1203 / 100 is 12, so the server box shows
    // on ConnectionPage. A new control needs an id in its page's hundred, or it stays hidden.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        child->ShowWindow(child->GetDlgCtrlID() / 100 == page ? SW_SHOW : SW_HIDE);
}

void frmConnection::LoadPictures()
{
    CBitmap picture;
    if (!picture.LoadFromFile(kPicture)) {
        MessageBox("无法打开图片文件“" + kPicture + "”。", "错误", MB_OK | MB_ICONINFORMATION);
        return;
    }
    for (int id : {IDC_Image1, IDC_Image2, IDC_Image3, IDC_Image4}) {
        auto* image = static_cast<CStatic*>(GetDlgItem(id));
        CRect box;
        image->GetClientRect(&box);
        CBitmap scaled;
        scaled.Attach(
            picture.toQImage().scaled(box.Width(), box.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        image->SetBitmap(&scaled);
    }
}

HBRUSH frmConnection::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const int id = wnd->GetDlgCtrlID();
    if (id == IDC_labAutoInfo || id == IDC_labInfo)
        dc->SetTextColor(RGB(255, 0, 0));
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void frmConnection::OnClose()
{
    EndDialog(IDCANCEL);
}

void frmConnection::OnStartNext()
{
    if (IsDlgButtonChecked(IDC_CreateOpt)) {
        FillServerList();
        // A connection tested on an earlier visit does not count, so Next has to connect again.
        m_connected = false;
        ShowPage(ConnectionPage);
    } else {
        m_server = std::make_unique<dbadmin::ServerConnection>();
        // With Windows authentication ConnectServer passes an empty login and password, so "sa" is
        // not used here.
        ConnectServer(*m_server, kAutomaticServer, "sa", CString(), true);
        ShowPage(AutomaticPage);
    }
}

void frmConnection::FillServerList()
{
    // The servers are looked up once per dialog; later visits keep the list.
    if (m_listFilled)
        return;
    const CString typed = WindowText(&m_ComServer);
    m_ComServer.AddString("(local)");
    for (const CString& server : dbadmin::ServerConnection::AvailableServers()) {
        if (server != "(local)" && server != ".")
            m_ComServer.AddString(server);
    }
    m_ComServer.SetWindowText(typed);
    m_listFilled = true;
}

void frmConnection::OnBackToStart()
{
    ShowPage(StartPage);
}

void frmConnection::OnBackToConnection()
{
    ShowPage(ConnectionPage);
}

void frmConnection::OnCheckLoginWay()
{
    // Windows authentication uses neither field, so both are emptied and locked; clearing the box
    // unlocks them, still empty.
    const bool windows = IsDlgButtonChecked(IDC_CheckLoginWay) == BST_CHECKED;
    for (CEdit* edit : {&m_txtUser, &m_txtPwd}) {
        edit->EnableWindow(windows ? FALSE : TRUE);
        if (windows)
            edit->SetWindowText(CString());
    }
}

void frmConnection::ConnectWizardServer()
{
    const CString server = WindowText(&m_ComServer);
    if (server.IsEmpty()) {
        MessageBox("服务器名不能为空，请输入服务器名称。", kHint, MB_OK | MB_ICONINFORMATION);
        return;
    }
    const CString login = WindowText(&m_txtUser);
    if (!IsConnectionValue(server) || !IsConnectionValue(login)) {
        MessageBox("服务器名和用户名不能包含“;”或“=”。", kHint, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Each attempt gets a new object, so no state of an earlier login carries over; the result
    // goes into m_connected for the callers.
    m_server = std::make_unique<dbadmin::ServerConnection>();
    m_connected = ConnectServer(*m_server, server, login, WindowText(&m_txtPwd),
                                IsDlgButtonChecked(IDC_CheckLoginWay) == BST_CHECKED);
}

void frmConnection::OnTest()
{
    ConnectWizardServer();
    if (m_connected)
        MessageBox("测试成功！！！", "成功", MB_OK | MB_ICONINFORMATION);
}

void frmConnection::OnConnectionNext()
{
    // A successful test is used as it is; otherwise Next connects itself and stays on this page
    // after a failure.
    if (!m_connected) {
        ConnectWizardServer();
        if (!m_connected)
            return;
    }
    // Used up here: after a return to the connection page, Next connects again with the fields as
    // they are then.
    m_connected = false;
    ShowPage(DatabasePage);
    m_cmDBNames.ResetContent();
    try {
        for (const dbadmin::DatabaseInfo& database : m_server->Databases())
            m_cmDBNames.AddString(database.name);
    } catch (const std::exception& error) {
        MessageBox(CString(std::string(error.what())), "系统消息", MB_OK | MB_ICONINFORMATION);
    }
}

// Sets both buttons and both inputs together, so only the input of the chosen option is enabled.
void frmConnection::UseNewDatabase(bool useNew)
{
    CheckDlgButton(IDC_Option1, useNew ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_Option2, useNew ? BST_UNCHECKED : BST_CHECKED);
    GetDlgItem(IDC_txtDBName)->EnableWindow(useNew ? TRUE : FALSE);
    m_cmDBNames.EnableWindow(useNew ? FALSE : TRUE);
}

void frmConnection::OnOption1()
{
    UseNewDatabase(true);
}

void frmConnection::OnOption2()
{
    UseNewDatabase(false);
}

// A name is taken when IsExistsAccount knows it or the server lists it. An exception from the
// listing is left to CheckNewAccountName.
bool frmConnection::IsExistsDB(const CString& name) const
{
    if (IsExistsAccount(name))
        return true;
    for (const dbadmin::DatabaseInfo& database : m_server->Databases()) {
        if (database.name == name)
            return true;
    }
    return false;
}

bool frmConnection::CheckNewAccountName(const CString& name)
{
    if (name.IsEmpty()) {
        MessageBox("帐套名称不能为空，请输入正确的帐套名！", kHint, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    try {
        if (IsExistsDB(name)) {
            MessageBox("此帐套已经存在，请输入其它的帐套名！", kHint, MB_OK | MB_ICONINFORMATION);
            return false;
        }
    } catch (const std::exception& error) {
        // A failed listing counts as a refusal: without the list the name cannot be shown to be
        // free.
        MessageBox(CString(std::string(error.what())), "系统消息", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool frmConnection::CheckAccountDatabase(const CString& name) const
{
    if (!CheckDbName(name))
        return false;
    // A database server's database is read as it is: opening it through RowGate
    // would first add the dialect's functions to a database that may not be an
    // account set.
    if (m_server->IsDatabaseServer()) {
        try {
            return m_server->IsServerAccountSet(name);
        } catch (const std::exception&) {
            return false;
        }
    }
    CAdoConnection connection;
    CAdoRecordSet records;
    // Each step runs only if the one before it succeeded; a returned row means that a user table
    // named config exists, the mark of an account set here.
    return CAdoUtil::Connect(connection, m_server->ConnectionText(name)) &&
           CAdoUtil::ExecuteQuery("select 1 from sysobjects where id = object_id('config') and "
                                  "objectproperty(id,'isusertable') = 1",
                                  records, &connection) &&
           !records.IsEOF();
}

bool frmConnection::CreateAccountSet(const CString& name, CreationPath path)
{
    if (!CreateDatabase(*m_server, name))
        return false;
    // The order matters and the first failure stops it: the password comes last, since its UPDATE
    // needs the table and the operator's row to be there.
    const bool filled = RunScriptFile(*m_server, name, install::kCreateScript) &&
                        RunScriptFile(*m_server, name, install::kSeedScript) &&
                        SetFirstOperatorPassword(*m_server, name);
    if (!filled) {
        // A half-filled database is removed; otherwise IsExistsDB would find its name and the next
        // try would be refused.
        DropDatabase(*m_server, name);
        return false;
    }
    MessageBox("创建成功", "成功", MB_OK | MB_ICONINFORMATION);
    WriteConfigAndLaunch(path, name);
    return true;
}

void frmConnection::CreateFromPage(int nameId, int infoId, CreationPath path)
{
    const CString name = WindowText(GetDlgItem(nameId));
    if (!CheckNewAccountName(name))
        return;
    SetDlgItemText(infoId, "正在创建...");
    // Painted at once, because the creation below blocks the message loop and the text would
    // otherwise appear too late.
    GetDlgItem(infoId)->UpdateWindow();
    // Made or not, the creation is over; a wizard left open after it must not say otherwise.
    CreateAccountSet(name, path);
    SetDlgItemText(infoId, CString());
}

void frmConnection::OnAutoComplete()
{
    CreateFromPage(IDC_TxtAutoDB, IDC_labAutoInfo, CreationPath::Automatic);
}

void frmConnection::OnDatabaseComplete()
{
    if (IsDlgButtonChecked(IDC_Option1)) {
        CreateFromPage(IDC_txtDBName, IDC_labInfo, CreationPath::Manual);
        return;
    }
    const CString name = WindowText(&m_cmDBNames);
    // Null means the existing database is accepted; it is then only recorded, and no script or
    // password update runs on it.
    const char* refusal = nullptr;
    if (!CheckAccountDatabase(name))
        refusal = "此帐套格式不正确，请输入其它帐套";
    else if (name.IsEmpty())
        refusal = "帐套名称不能为空，请输入正确的帐套名！";
    else if (IsExistsAccount(name))
        refusal = "此帐套已经存在，请输入其它的帐套名！";
    if (refusal) {
        MessageBox(refusal, kHint, MB_OK | MB_ICONINFORMATION);
        return;
    }
    WriteConfigAndLaunch(CreationPath::Manual, name);
}

CString frmConnection::ConnectionString(CreationPath path, const CString& name) const
{
    // The embedded engine asks for no password, so none is written.
    if (path == CreationPath::Automatic)
        return "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;Initial Catalog=" + name +
               ";Data Source=" + kAutomaticServer;
    // Integrated Security takes the place of a User ID; the server name comes from the connection
    // that was made, not from the field.
    if (m_server->LoginSecure())
        return "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=false;Initial Catalog=" + name +
               ";Data Source=" + m_server->Name();
    // Login "bob", server "srv" and database "shop" give User ID=bob, Initial Catalog=shop and
    // Data Source=srv. Server and login passed IsConnectionValue before the connection was made,
    // so neither can add a part of its own.
    return "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=" + m_server->Login() + ";Initial Catalog=" + name +
           ";Data Source=" + m_server->Name();
}

// A database server's password goes into the user's password file, where
// every program of the user finds it; config.txt names only the login.
bool frmConnection::KeepPassword(CreationPath path)
{
    // Nothing to keep also answers true: the automatic path, the embedded engine, a Windows login
    // or an empty password.
    if (path == CreationPath::Automatic || !m_server->IsDatabaseServer() || m_server->LoginSecure() ||
        m_server->Password().IsEmpty())
        return true;
    try {
        dbadmin::KeepServerPassword(m_server->Name(), m_server->Login(), m_server->Password());
        return true;
    } catch (const std::exception& error) {
        MessageBox(CString(std::string(error.what())), "错误", MB_OK | MB_ICONINFORMATION);
        return false;
    }
}

void frmConnection::WriteConfigAndLaunch(CreationPath path, const CString& name)
{
    // The password comes first: if it cannot be kept, the configuration is left unchanged.
    if (!KeepPassword(path))
        return;
    const QString file = QString::fromStdString(ToNativePath(install::kConfigFile));
    bool written = false;
    {
        // Held over both the read and the write, so that a change made by another holder of this
        // lock is not overwritten from old lines. The block ends before the message box and the
        // shell's start, so neither happens under the lock.
        const FileUpdateLock lock(file);
        const auto lines = ReadConfigLines();
        // A missing file is written anew; one that exists but could not be read must not be
        // replaced, or its account sets would be lost.
        const bool unreadable = !lines && QFile::exists(file);
        written = lock.IsHeld() && !unreadable &&
                  WriteConfigText(ConfigWithAccountSet(lines, name, ConnectionString(path, name)));
    }
    if (!written) {
        MessageBox("无法读写文件“" + CString(install::kConfigFile) + "”。", "错误", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The shell is started only once the hand-off file is written; if either step fails, the
    // wizard stays open.
    if (WriteHandOffFile() && StartShell())
        EndDialog(IDOK);
}
