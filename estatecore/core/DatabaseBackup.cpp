#include "estatecore/core/DatabaseBackup.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/ProgramRestart.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/confstore/AppConfig.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerConnection.h"
#include "platform/rowgate/RowGate.h"

namespace {

const char* const kFilter = "bak Files (*.bak)|*.bak||";

// config.txt's DatabaseConnection holds "DatabaseConnection" and the set's name.
CString AccountSetName()
{
    return CAppConfig::GetAppConfig().GetValue("DatabaseConnection").Mid(18);
}

CString AccountSetConnectionText()
{
    CAppConfig& config = CAppConfig::GetAppConfig();
    return config.GetValue(config.GetValue("DatabaseConnection"));
}

void Tell(const CString& text)
{
    MessageBox(nullptr, text, AfxGetAppName(), MB_OK);
}

// Runs a step on the account set's database, on the server its connection
// text names; false when it failed. A refusal because other programs have the
// database open leaves its text in inUse.
template <typename Step>
bool Succeeds(Step step, CString* inUse = nullptr)
{
    try {
        dbadmin::ServerConnection server;
        const CString database = server.ConnectFor(AccountSetConnectionText());
        step(server, database);
        return true;
    } catch (const dbadmin::DatabaseInUse& refusal) {
        if (inUse)
            *inUse = CString(std::string(refusal.what()));
        return false;
    } catch (const dbadmin::DbAdminError&) {
        return false;
    }
}

}  // namespace

void BackupDatabaseToFile()
{
    const CString name = AccountSetName();
    CFileDialog dialog(FALSE, "bak", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (Succeeds(
            [&](dbadmin::ServerConnection& server, const CString& database) { server.BackupDatabase(database, path); }))
        Tell("您的数据已经成功备份！！");
    else
        Tell("您的数据备份失败！！\n 请检查路径是否存在？");
}

int RestoreDatabaseFromFile()
{
    CPopedomMng& session = *CPopedomMng::GetPopedomMng();
    // Restoring replaces every operator's data: a right of its own, not only the tree's.
    if (!session.HavePopedom(kRestoreRight, 0)) {
        MessageBox(nullptr, "对不起，您的权限不足，不能执行此操作。", "提示", MB_OK | MB_ICONINFORMATION);
        return IDCANCEL;
    }
    if (MessageBox(nullptr, "确认要还原数据库吗？还原后程序将重新启动！", AfxGetAppName(), MB_OKCANCEL) != IDOK)
        return IDCANCEL;
    CFileDialog dialog(TRUE, "bak", "", OFN_HIDEREADONLY, kFilter);
    dialog.m_ofn.lpstrTitle = "请选择要恢复的数据文件";
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return IDOK;
    const CString path = dialog.GetPathName();
    session.SetRestoreState(1);
    // A restore is refused while anyone else has the database open: the
    // program lets go of its own connection meanwhile.
    CAdoUtil::ReleaseConnection();
    CString inUse;
    const bool restored = Succeeds(
        [&](dbadmin::ServerConnection& server, const CString& database) {
            server.CheckAccountSetFile(path);
            server.RestoreDatabase(path, database);
        },
        &inUse);
    CAdoUtil::SetDefaultConnection(AccountSetConnectionText());
    if (!restored) {
        Tell(inUse.IsEmpty() ? CString("您的数据恢复失败！！\n 请检查路径是否存在？") : inUse);
        session.SetRestoreState(0);
        return IDOK;
    }
    Tell("您的数据已经成功恢复！！将重新启动该程序");
    RestartThroughLauncher();
    return IDOK;
}
