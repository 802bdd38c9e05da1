/*
 * Takes a login from the configured account sets to a filled session. OpenAccountSet must succeed
 * first, because CheckLogin queries the default connection it sets. CheckLogin ends in an outcome,
 * which LoginNotice turns into the operator's message, and only an accepted login reaches the
 * session.
 */
#include "estatecore/core/OperatorLogin.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/confstore/AppConfig.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

const char* const kConnectionKey = "DatabaseConnection";

Notice ConnectionFailed()
{
    return {"数据库连接不上，请查看您的网络是否连通，\r\n并确认您应用程序配置文件中的数据库连接是否正确！",
            NoticeIcon::Error, "错误"};
}

bool IsRefusedName(const CString& name)
{
    return name.Find(" Or ") >= 0 || name.Find(" oR ") >= 0 || name.Find('\'') >= 0;
}

struct OperatorRow {
    CString role;
    CString password;
    CString userName;
    CString stopped;
    CString name;
};

}  // namespace

// Commas at the end give no names, but an empty piece between two commas stays: "a,,b," gives "a",
// "" and "b".
std::vector<CString> AccountSetNames(CString dataBases)
{
    dataBases.TrimRight(',');
    std::vector<CString> names;
    if (dataBases.IsEmpty())
        return names;
    int start = 0;
    for (;;) {
        const int end = dataBases.Find(',', start);
        names.push_back(dataBases.Mid(start, (end < 0 ? dataBases.GetLength() : end) - start));
        if (end < 0)
            return names;
        start = end + 1;
    }
}

// The entry is the key with the set's name joined on, as OpenAccountSet writes it.
// "DatabaseConnectionDemo" leaves "demo", which matches a set "Demo" and also "Demo2", whichever
// is listed first. The key is cut off by length, without checking that it is there.
int CurrentAccountSet(const std::vector<CString>& names, const CString& connectionEntry)
{
    CString current = connectionEntry.Mid(CString(kConnectionKey).GetLength());
    current.MakeLower();
    for (size_t index = 0; index < names.size(); ++index) {
        // A copy, since MakeLower changes the string in place.
        CString name = names[index];
        if (name.MakeLower().Left(current.GetLength()) == current)
            return static_cast<int>(index);
    }
    return -1;
}

Notice OpenAccountSet(const CString& setName)
{
    if (setName.IsEmpty())
        return {"请选择您要登录的帐套！", NoticeIcon::Information, "提示"};
    CAppConfig& config = CAppConfig::GetAppConfig();
    // The plain key holds the name of another entry, and that entry holds the connection text.
    const CString entry = kConnectionKey + setName;
    const CString connectionText = config.GetValue(entry);
    if (connectionText.IsEmpty() || !CAdoUtil::SetDefaultConnection(connectionText))
        return ConnectionFailed();
    // Switched only once the set opens, so that the next start does not
    // begin with a set that cannot be opened.
    if (config.GetValue(kConnectionKey) != entry) {
        config.SetValue(kConnectionKey, entry);
        config.Save("");
    }
    return {};
}

// The order of the checks decides which outcome is told: a stopped account with a wrong password
// answers WrongPassword.
LoginOutcome CheckLogin(const CString& name, const CString& password)
{
    if (IsRefusedName(name))
        return LoginOutcome::RefusedName;
    CString sql;
    sql.Format("SELECT POPEDOMID, PASSWORD, username,isstop, name FROM OPERATORPOPEDOM WHERE NAME = '%s' ",
               DoubleQuotes(name));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return LoginOutcome::QueryFailed;
    if (records.IsEOF())
        return LoginOutcome::UnknownAccount;
    // Columns are read by position, so this order must follow the select list.
    OperatorRow row{records.GetCollectStr(0), records.GetCollectStr(1), records.GetCollectStr(2),
                    records.GetCollectStr(3), records.GetCollectStr(4)};
    records.CloseConnection();

    // The database may match names without regard to letter case, so the stored name is compared
    // again exactly.
    if (row.name != name)
        return LoginOutcome::WrongCase;
    if (!CPasswordHash::Verify(password, row.password))
        return LoginOutcome::WrongPassword;
    if (row.stopped == CString("1"))
        return LoginOutcome::Stopped;

    // Done here because the typed password, needed to make the new hash, has just been verified.
    if (CPasswordHash::NeedsRehash(row.password)) {
        // Only over the password checked: one changed meanwhile stays.
        const CString hashed = CPasswordHash::Hash(password);
        sql.Format("update OPERATORPOPEDOM set PASSWORD = '%s' where NAME = '%s' and PASSWORD = '%s'",
                   DoubleQuotes(hashed), DoubleQuotes(name), DoubleQuotes(row.password));
        // When no row was changed the login still goes on, with the stored password as it was
        // read.
        if (CAdoUtil::ExecuteChanges(sql) == 1)
            row.password = hashed;
    }
    // The session gets the password in its stored form, not as typed.
    CPopedomMng::GetPopedomMng()->SetInfo(name, row.password, row.userName, row.role, nullptr);
    return LoginOutcome::Accepted;
}

Notice LoginNotice(LoginOutcome outcome)
{
    switch (outcome) {
    case LoginOutcome::RefusedName:
    // Both outcomes share one text, so the message does not tell a refused name from an unknown
    // one.
    case LoginOutcome::UnknownAccount: return {"对不起，你输入的帐号不存在，请重新输入。", NoticeIcon::Error};
    case LoginOutcome::WrongCase: return {"对不起，你输入的帐号不正确，请重新输入。", NoticeIcon::Error};
    case LoginOutcome::WrongPassword: return {"对不起，你输入的口令不正确，请重新输入。", NoticeIcon::Error};
    case LoginOutcome::Stopped: return {"对不起，该用户已经被停用，请重新输入。", NoticeIcon::Error};
    case LoginOutcome::QueryFailed: return ConnectionFailed();
    case LoginOutcome::Accepted: break;
    }
    // Accepted ends here with an empty notice, which tests as false.
    return {};
}

bool MngRegionMissing()
{
    return CAdoUtil::ExecuteString("select va from config where name = 'MRNum'").IsEmpty();
}
