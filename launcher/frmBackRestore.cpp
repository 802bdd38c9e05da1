/*
 * Lets the operator choose a database and a file, then calls BackupDatabase or RestoreDatabase,
 * depending on bBackUp. The caller sets oSqlServer, bBackUp and selDB before the dialog opens,
 * since OnInitDialog already needs them for the texts, the proposed file name and the list. The
 * path is read from the text field at OK, so a typed path counts as much as a picked one.
 */
#include "launcher/frmBackRestore.h"

#include "launcher/DatabaseOperations.h"
#include "platform/afx/win/CommonDialogs.h"

BEGIN_MESSAGE_MAP(frmBackRestore, CDialog)
    ON_BN_CLICKED(IDC_BackRestore_CmdSelectPath, OnCmdSelectPath)
    ON_BN_CLICKED(IDC_BackRestore_CmdOk, OnCmdOk)
    ON_BN_CLICKED(IDC_BackRestore_CmdClose, OnCmdClose)
END_MESSAGE_MAP()

frmBackRestore::frmBackRestore() : CDialog(IDD_CONSOLE_BACK_RESTORE) {}

void frmBackRestore::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BackRestore_ComDBs, m_ComDBs);
}

BOOL frmBackRestore::OnInitDialog()
{
    CDialog::OnInitDialog();
    // For selDB "shop" the file dialog proposes "shop.bak".
    m_fileName = selDB + ".bak";
    if (!bBackUp) {
        SetWindowText("数据库还原");
        SetDlgItemText(IDC_BackRestore_Prompt, "请输入数据库名和还原路径");
        SetDlgItemText(IDC_BackRestore_PathLabel, "还原路径");
    }
    FillDatabaseNames();
    return TRUE;
}

void frmBackRestore::FillDatabaseNames()
{
    m_ComDBs.ResetContent();
    try {
        for (const dbadmin::DatabaseInfo& database : oSqlServer->Databases())
            m_ComDBs.AddString(database.name);
    } catch (const std::exception& error) {
        MessageBox(CString(std::string(error.what())), "系统消息", MB_OK | MB_ICONINFORMATION);
    }
    // Set last, because ResetContent clears the edit part too; a failed listing still leaves the
    // name filled in.
    m_ComDBs.SetWindowText(selDB);
}

// A backup names a file that may not exist yet; a restore picks an existing one.
void frmBackRestore::OnCmdSelectPath()
{
    CFileDialog dialog(bBackUp ? FALSE : TRUE, CString(), m_fileName,
                       OFN_HIDEREADONLY | (bBackUp ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST), "*.bak|*.bak||", this);
    if (dialog.DoModal() == IDOK)
        m_fileName = dialog.GetPathName();
    SetDlgItemText(IDC_BackRestore_txtFilePath, m_fileName);
}

void frmBackRestore::OnCmdOk()
{
    CString name;
    CString path;
    m_ComDBs.GetWindowText(name);
    GetDlgItemText(IDC_BackRestore_txtFilePath, path);
    if (name.IsEmpty() || path.IsEmpty()) {
        MessageBox(name.IsEmpty() ? "数据库名不能为空，请输入数据库名称。" : "请选择正确的路径。", "提示",
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The restore passes no data folder, set 1 and replace false, the values RestoreDatabase
    // accepts, and leaves the overwrite question to it.
    if (bBackUp)
        BackupDatabase(*oSqlServer, name, path);
    else
        RestoreDatabase(*oSqlServer, path, name, CString(), 1, false);
    EndDialog(IDOK);
}

void frmBackRestore::OnCmdClose()
{
    EndDialog(IDCANCEL);
}
