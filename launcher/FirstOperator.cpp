/*
 * Reads the password from the setting file, hashes it and writes the hash into the operatorpopedom
 * row with id '12'. A file that cannot be read or an empty password throws before a statement is
 * run, and the public function turns that into its message and false. The table must already
 * exist, so the account set's scripts have to run first.
 */
#include "launcher/FirstOperator.h"

#include "basekit/CPasswordHash.h"
#include "platform/afx/InstallPaths.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/confstore/AppConfig.h"
#include "platform/dbadmin/DbAdminError.h"

namespace {

const CString kSettingFile = install::kFirstOperatorFile;

CString FirstOperatorPassword()
{
    CAppConfig setting;
    if (!setting.Open(kSettingFile))
        throw dbadmin::DbAdminError(("无法读取文件“" + kSettingFile + "”").toStdString());
    const CString password = setting.GetValue("Password");
    if (password.IsEmpty())
        throw dbadmin::DbAdminError(("文件“" + kSettingFile + "”中没有首个操作员的密码（Password）").toStdString());
    return password;
}

}  // namespace

bool SetFirstOperatorPassword(dbadmin::ServerConnection& server, const CString& database)
{
    try {
        const CString hashed = CPasswordHash::Hash(FirstOperatorPassword());
        server.ExecuteImmediate(database, "UPDATE operatorpopedom SET password = '" + hashed + "' WHERE id = '12'");
        return true;
    } catch (const std::exception& error) {
        MessageBox(nullptr, "信息：" + CString(std::string(error.what())), "失败", MB_OK | MB_ICONINFORMATION);
        return false;
    }
}
