/*
 * Both entry points test their input first and write last, through one helper whose UPDATE takes
 * the old hash as an extra condition only for the operator's own change. The count of changed rows
 * decides the answer: negative is a failure, zero means no row matched, and a positive count is a
 * success. The session's copy of the hash follows only after the table took the new one, since the
 * next change is verified and matched against that copy.
 */
#include "estatecore/core/PasswordChange.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

Notice Mismatch()
{
    return {"对不起，你两次输入的新密码不一致，请重新输入。", NoticeIcon::Warning};
}

// Stores the hashed form of the account's new password over the one it
// holds as read (any, when asRead is null): the failure, a refusal when no
// such password was stored, or an empty notice.
Notice StorePassword(const CString& account, const CString& stored, const CString* asRead)
{
    CString sql;
    sql.Format("UPDATE OPERATORPOPEDOM SET PASSWORD = '%s' WHERE NAME = '%s'", DoubleQuotes(stored),
               DoubleQuotes(account));
    if (asRead)
        sql += FormatQuoted(" AND PASSWORD = '%s'", *asRead);
    const long changed = CAdoUtil::ExecuteChanges(sql);
    if (changed < 0)
        return WriteFailed("密码修改失败。");
    if (changed == 0)
        return ChangedMeanwhile({"密码修改失败。", "修改"}, "操作员“" + account + "”");
    return {};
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
    // This tests the session's hash, not the table's, so a password reset elsewhere shows only
    // when StorePassword matches no row.
    if (!CPasswordHash::Verify(oldPassword, session->GetPassWord()))
        return {"对不起，你输入的旧密码不正确，请重新输入。", NoticeIcon::Warning};
    if (newPassword != repeated)
        return Mismatch();
    const CString stored = CPasswordHash::Hash(newPassword);
    const CString asRead = session->GetPassWord();
    if (Notice refused = StorePassword(session->GetName(), stored, &asRead))
        return refused;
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
    // With no old hash to match, the name is the only condition, so zero changed rows means the
    // account went after the lookup above.
    if (Notice refused = StorePassword(account, CPasswordHash::Hash(newPassword), nullptr))
        return refused;
    done = true;
    return Changed();
}
