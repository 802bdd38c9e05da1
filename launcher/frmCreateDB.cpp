/*
 * Asks for a name and creates the database through CreateDatabase, which shows its own failures.
 * oSqlServer must be set before OK is pressed.
 */
#include "launcher/frmCreateDB.h"

#include "launcher/DatabaseOperations.h"

BEGIN_MESSAGE_MAP(frmCreateDB, CDialog)
    ON_BN_CLICKED(IDC_CreateDB_CmdOk, OnCmdOk)
    ON_BN_CLICKED(IDC_CreateDB_CmdClose, OnCmdClose)
END_MESSAGE_MAP()

frmCreateDB::frmCreateDB() : CDialog(IDD_CONSOLE_CREATE_DB) {}

void frmCreateDB::OnCmdOk()
{
    GetDlgItemText(IDC_CreateDB_txtDBName, strDBName);
    if (strDBName.IsEmpty()) {
        MessageBox("数据库名不能为空，请输入您要创建的数据库名。", "提示", MB_OK | MB_ICONINFORMATION);
    } else if (CreateDatabase(*oSqlServer, strDBName)) {
        MessageBox("创建成功", "成功", MB_OK | MB_ICONINFORMATION);
        EndDialog(IDOK);
        return;
    }
    // Reached after an empty name or a failed creation: the dialog stays open for another try.
    GetDlgItem(IDC_CreateDB_txtDBName)->SetFocus();
}

void frmCreateDB::OnCmdClose()
{
    EndDialog(IDCANCEL);
}
