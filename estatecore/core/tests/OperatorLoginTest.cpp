/*
 * Tests the login against operatorpopedom and the choice of the account set to log in to.
 * CheckLogin turns an account and a password into one outcome, and LoginNotice turns that outcome
 * into the message shown. An accepted login also fills the session object and replaces a plain
 * stored password with its hash, so the tests insert operators by SQL to control the stored form.
 * The account set tests cover the list of names, the match of the current one, and the rule that
 * the configuration changes only after the set has opened.
 */
#include "AccountSetFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/OperatorLogin.h"
#include "platform/confstore/AppConfig.h"
#include "testsupport/OtherDesk.h"

#include <fstream>

namespace operator_login_test {

using LoginTest = AccountSetFixture;

// The account goes into the SQL text as it stands, so it must not contain an apostrophe.
CString StoredPassword(const char* account)
{
    return CAdoUtil::ExecuteString(CString("select password from operatorpopedom where name = '") + account + "'");
}

TEST_F(LoginTest, CheckLoginPaths)
{
    // O1 to O4 hold plain passwords and O5 a hash, so both stored forms go through the same check.
    // O3 and O4 differ in the spelling of "or", which decides whether the name is refused.
    Run("insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O1', '0', 'Lee', '李', 'plain1', 'R1', '', '0');"
        "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O2', '0', 'Stop', '停', 'pw', 'R1', '', '1');"
        "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O3', '0', 'x Or y', '或', 'pw', 'R1', '', '0');"
        "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O4', '0', 'a or b', '或', 'pw', 'R1', '', '0');"
        "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O5', '0', 'Hash', '哈', '" +
        CPasswordHash::Hash("h1") + "', 'R1', '', '0')");

    struct Case {
        const char* name;
        const char* password;
        LoginOutcome outcome;
    };
    // The cases run in order on the same rows: the first one already turns Lee's password into a
    // hash, so PLAIN1 is compared with that hash. An account is found whatever its case, but "lee"
    // is then turned away as WrongCase. A stopped operator is told so only when his password is
    // right. "x Or y" is refused although the row exists, while the all lower-case "a or b" may
    // log in.
    const Case cases[] = {
        {"Lee", "plain1", LoginOutcome::Accepted},      {"lee", "plain1", LoginOutcome::WrongCase},
        {"Lee", "PLAIN1", LoginOutcome::WrongPassword}, {"Nobody", "x", LoginOutcome::UnknownAccount},
        {"Stop", "pw", LoginOutcome::Stopped},          {"Stop", "bad", LoginOutcome::WrongPassword},
        {"x Or y", "pw", LoginOutcome::RefusedName},    {"x oR y", "pw", LoginOutcome::RefusedName},
        {"Lee' --", "", LoginOutcome::RefusedName},     {"a or b", "pw", LoginOutcome::Accepted},
        {"Hash", "h1", LoginOutcome::Accepted},         {"Hash", "h2", LoginOutcome::WrongPassword},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLogin(c.name, c.password), c.outcome) << c.name << " / " << c.password;

    EXPECT_EQ(LoginNotice(LoginOutcome::WrongCase).text, CString("对不起，你输入的帐号不正确，请重新输入。"));
    // A refused name is reported as an account that does not exist, so the user is not told that
    // its characters were the reason.
    EXPECT_EQ(LoginNotice(LoginOutcome::RefusedName).text, CString("对不起，你输入的帐号不存在，请重新输入。"));
    EXPECT_EQ(LoginNotice(LoginOutcome::Stopped).icon, NoticeIcon::Error);
}

TEST_F(LoginTest, PlainPasswordIsMigratedToItsHashAndStillAccepted)
{
    Run("insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O1', '0', 'Lee', '李', 'plain1', 'R1', '', '0')");
    ASSERT_EQ(CheckLogin("Lee", "plain1"), LoginOutcome::Accepted);

    const CString stored = StoredPassword("Lee");
    EXPECT_TRUE(CPasswordHash::IsHashed(stored));
    EXPECT_LE(stored.GetLength(), 50);
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    // The session holds the stored hash, not the password as typed.
    EXPECT_EQ(session->GetPassWord(), stored);
    EXPECT_EQ(session->GetName(), CString("Lee"));
    EXPECT_EQ(session->GetUserNameA(), CString("李"));
    EXPECT_EQ(session->GetPopedom(), CString("R1"));
    EXPECT_EQ(session->GetDigit(), 2);  // the settings are loaded with the login

    EXPECT_EQ(CheckLogin("Lee", "plain1"), LoginOutcome::Accepted);
    EXPECT_EQ(StoredPassword("Lee"), stored);  // a hashed value is not hashed again
    EXPECT_EQ(CheckLogin("Lee", "plain2"), LoginOutcome::WrongPassword);
}

// Another desk, a process of its own, resets the password of an operator
// whose stored password is still plain while he logs in with it: the login
// does not write his old password back in its hashed form.
TEST_F(LoginTest, APasswordResetMeanwhileIsNotWrittenOverByTheLogin)
{
    Run("insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
        "('O1', '0', 'Lee', '李', 'plain1', 'R1', '', '0')");
    const CString reset = CPasswordHash::Hash("new");
    OtherDesk other(ConnectionText("estate"),
                    {("update operatorpopedom set password = '" + reset + "' where id = 'O1'").toStdString()});
    ASSERT_EQ(other.Failure(), "");
    // Being accepted with the old password shows that the login read the row before the reset
    // reached it. Its own write must then leave a row alone whose password has changed since that
    // read.
    EXPECT_EQ(CheckLogin("Lee", "plain1"), LoginOutcome::Accepted);
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(StoredPassword("Lee"), reset);
}

TEST_F(LoginTest, FailedLoginQueryIsReportedAsAConnectionFault)
{
    // Without the table the query itself fails. That must stay distinct from UnknownAccount, where
    // the query succeeds but finds no row.
    Run("drop table operatorpopedom");
    EXPECT_EQ(CheckLogin("admin", ""), LoginOutcome::QueryFailed);
    EXPECT_EQ(LoginNotice(LoginOutcome::QueryFailed).caption, CString("错误"));
}

TEST_F(LoginTest, AccountSetListAndCurrentSet)
{
    struct Case {
        const char* dataBases;
        const char* entry;
        std::vector<CString> names;
        int current;
    };
    // Empty parts between commas give no name. The entry is compared without its leading
    // "DatabaseConnection" and regardless of case, so "DatabaseConnectionB" picks index 1 of
    // a,b,c. A name that merely begins with the entry matches too, which is why estate2 wins over
    // estate when it stands first. -1 means that no name fits.
    const Case cases[] = {
        {"", "DatabaseConnectionestate", {}, -1},
        {"estate,", "DatabaseConnectionestate", {"estate"}, 0},
        {"estate2,estate,,", "DatabaseConnectionESTATE", {"estate2", "estate"}, 0},  // a prefix: first in order
        {"a,b,c", "DatabaseConnectionB", {"a", "b", "c"}, 1},
        {"a,b", "DatabaseConnectionz", {"a", "b"}, -1},
    };
    for (const Case& c : cases) {
        const std::vector<CString> names = AccountSetNames(c.dataBases);
        EXPECT_EQ(names, c.names) << c.dataBases;
        EXPECT_EQ(CurrentAccountSet(names, c.entry), c.current) << c.dataBases;
    }
}

TEST_F(LoginTest, AccountSetIsSwitchedOnlyOnceItOpens)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Open reads it. It starts with "other" as the current set, whose connection names a database
    // that cannot be opened.
    std::ofstream("config.txt")
        << "DataBases = estate,other,\n"
           "DatabaseConnection = DatabaseConnectionother\n"
           "DatabaseConnectionestate = "
        << kConnectionText << "\n"
        << "DatabaseConnectionother = Provider=SQLOLEDB.1;Initial Catalog=missing;Data Source=(local)\n";
    CAppConfig& config = CAppConfig::GetAppConfig();
    ASSERT_TRUE(config.Open("config.txt"));

    EXPECT_EQ(OpenAccountSet("").text, CString("请选择您要登录的帐套！"));
    EXPECT_EQ(OpenAccountSet("none").caption, CString("错误"));
    EXPECT_EQ(OpenAccountSet("other").icon, NoticeIcon::Error);
    EXPECT_EQ(config.GetValue("DatabaseConnection"), CString("DatabaseConnectionother"));

    EXPECT_FALSE(OpenAccountSet("estate"));
    // A second reader of the same file shows that the switch was written to disk and not only kept
    // in the shared object.
    CAppConfig reread;
    ASSERT_TRUE(reread.Open("config.txt"));
    EXPECT_EQ(reread.GetValue("DatabaseConnection"), CString("DatabaseConnectionestate"));
    EXPECT_TRUE(MngRegionMissing());
}

}  // namespace operator_login_test
