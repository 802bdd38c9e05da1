#include "estatecore/core/PasswordChange.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

Notice Mismatch()
{
    return {"对不起，你两次输入的新密码不一致，请重新输入。", NoticeIcon::Warning};
}

// Stores the hashed form of the account's new password; false when the
// database refused it.
bool StorePassword(const CString& account, const CString& stored)
{
    CString sql;
    sql.Format("UPDATE OPERATORPOPEDOM SET PASSWORD = '%s' WHERE NAME = '%s'", DoubleQuotes(stored),
               DoubleQuotes(account));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

Notice NotChanged()
{
    return WriteFailed("密码修改失败。");
}

Notice Changed()
{
    return {"密码修改成功。", NoticeIcon::Information};
}

}  // namespace

Notice ChangeOwnPassword(const CString& oldPassword, const CString& newPassword, const CString& repeated, bool& done)
{
    done = false;
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    if (!CPasswordHash::Verify(oldPassword, session->GetPassWord()))
        return {"对不起，你输入的旧密码不正确，请重新输入。", NoticeIcon::Warning};
    if (newPassword != repeated)
        return Mismatch();
    const CString stored = CPasswordHash::Hash(newPassword);
    if (!StorePassword(session->GetName(), stored))
        return NotChanged();
    session->SetPassWord(stored);
    done = true;
    return Changed();
}

Notice ResetPassword(const CString& account, const CString& newPassword, const CString& repeated, bool& done)
{
    done = false;
    CString sql;
    sql.Format("SELECT * FROM OPERATORPOPEDOM WHERE NAME = '%s'", DoubleQuotes(account));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"对不起，此操作员不存在，请重新输入。", NoticeIcon::Warning};
    if (newPassword != repeated)
        return Mismatch();
    if (!StorePassword(account, CPasswordHash::Hash(newPassword)))
        return NotChanged();
    done = true;
    return Changed();
}
