/*
 * Tests the records behind the operator, role, cell rights and password forms. A change or
 * deletion is handed the row as it was listed next to the new values, so the tests read or spell
 * out the current row again after each save. Saving an operator also touches cellpopedom: a new
 * operator receives rights on all places unless some were stored for his id before. Passwords are
 * stored as hashes, and a change of one's own password also updates the session.
 */
#include "AccountSetFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CellRights.h"
#include "estatecore/core/OperatorRecords.h"
#include "estatecore/core/PasswordChange.h"
#include "estatecore/core/RoleRecords.h"

namespace operator_records_test {

using OperatorRecordsTest = AccountSetFixture;

// Each operator made here has the password "pw" and the same user name, role and remark; tests
// overwrite just the fields they are about.
OperatorForm NewOperator(const char* id, const char* account)
{
    return {id, account, "pw", "姓名", "40698C7A188B97BC4C32D8DD0B27B9E9", "备注", FALSE};
}

// The operator's row as the operator list shows it.
std::vector<CString> Listed(const char* id)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(kOperatorListSql, rows);
    // The id is the sixth column of kOperatorListSql, and the five before it are what a form hands
    // back as its listed row. A change to the query's column order has to be followed here. An id
    // that is not in the list gives an empty vector.
    for (const std::vector<CString>& row : rows) {
        if (row[5] == CString(id))
            return {row.begin(), row.begin() + 5};
    }
    return {};
}

// Sets up three places that rights can be given for: the cells C1 and C2 and the park area P1. A
// failed insert ends only this helper, since ASSERT_TRUE returns from the function it stands in,
// and the calling test goes on.
void AddPlaces()
{
    ASSERT_TRUE(
        CAdoUtil::ExecuteNonQuerySql("insert into estate (id, pid, name) values ('E1', '0', '小区');"
                                     "insert into building (id, pid, num, name) values ('B1', 'E1', 'A01', '一号楼');"
                                     "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
                                     "insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-2', '二单元');"
                                     "insert into parks (id, pid, num, name) values ('PS', 'E1', 'P', '车场');"
                                     "insert into park (id, pid, num, name) values ('P1', 'PS', 'P1', '一区')"));
}

TEST_F(OperatorRecordsTest, SaveRefusesBadAccounts)
{
    struct Case {
        const char* account;
        const char* userName;
        const char* message;
    };
    // "or" between blanks is refused in any case, even in lower case, which the login accepts;
    // "ORson" passes because the letters are only part of a word. "ADMIN" clashes with the
    // existing admin, so the comparison ignores case. All cases share the id N1, which works
    // because only the last one, with its empty message, is stored.
    const Case cases[] = {
        {"a%b", "n", "对不起，你输入的帐号有不合法的字符，请重新输入。"},
        {"a OR b", "n", "对不起，你输入的帐号有不合法的字符，请重新输入。"},
        {"a or b", "n", "对不起，你输入的帐号有不合法的字符，请重新输入。"},
        {"a oR b", "n", "对不起，你输入的帐号有不合法的字符，请重新输入。"},
        {"", "n", "对不起，操作员帐号不能为空，请输入你要添加的帐号。"},
        {"new", "", "对不起，用户姓名不能为空，请输入你要添加的姓名。"},
        {"ADMIN", "n", "对不起，此操作员已经存在，请重新输入新的帐号。"},
        {"ORson", "n", ""},
    };
    for (const Case& c : cases) {
        OperatorForm form = NewOperator("N1", c.account);
        form.userName = c.userName;
        EXPECT_EQ(SaveOperator(form, true).text, CString(c.message)) << c.account;
    }
    EXPECT_EQ(Value("select name from operatorpopedom where id = 'N1'"), CString("ORson"));
    // Saving the same operator again under his own account is no clash.
    OperatorForm again = NewOperator("N1", "ORson");
    again.listed = Listed("N1");
    EXPECT_FALSE(SaveOperator(again, false));
}

TEST_F(OperatorRecordsTest, NewOperatorGetsEveryCellUnlessHisRightsWereSetFirst)
{
    AddPlaces();
    ASSERT_FALSE(SaveOperator(NewOperator("N1", "first"), true));
    // Three places with two rights each, edit and view, give 3 x 2 = 6 rows.
    EXPECT_EQ(Value("select count(*) from cellpopedom where opid = 'N1'"), CString("6"));
    EXPECT_TRUE(CPasswordHash::Verify("pw", Value("select password from operatorpopedom where id = 'N1'")));
    EXPECT_EQ(Value("select isstop from operatorpopedom where id = 'N1'"), CString("0"));

    // Rights chosen before the first save are kept as chosen.
    std::vector<CString> listed = StoredCellRights("N2");
    std::vector<CellRightRow> rights = LoadCellRights("N2");
    ASSERT_EQ(rights.size(), 3u);
    // No rights are stored for N2 yet, so the table opens with every box checked.
    for (const CellRightRow& row : rights)
        EXPECT_TRUE(row.edit && row.view) << row.cellId;
    // Clearing one box in the first row and both in the second leaves 6 - 3 = 3 rights. The save
    // of the operator below must find these and not fill them up to 6 again.
    rights[0].edit = false;
    rights[1].edit = rights[1].view = false;
    bool saved = false;
    EXPECT_EQ(SaveCellRights("N2", listed, rights, saved).text, CString("您的记录已成功保存！"));
    EXPECT_TRUE(saved);
    ASSERT_FALSE(SaveOperator(NewOperator("N2", "second"), true));
    EXPECT_EQ(Value("select count(*) from cellpopedom where opid = 'N2'"), CString("3"));
}

TEST_F(OperatorRecordsTest, ChangeKeepsOrReplacesThePassword)
{
    ASSERT_FALSE(SaveOperator(NewOperator("N1", "lee"), true));
    const CString first = Value("select password from operatorpopedom where id = 'N1'");

    OperatorForm form = NewOperator("N1", "lee2");
    // On a change an empty password means that the stored one stays, while the account and the
    // stop flag are still written.
    form.password = "";
    form.stopped = TRUE;
    form.listed = Listed("N1");
    ASSERT_FALSE(SaveOperator(form, false));
    EXPECT_EQ(Value("select password from operatorpopedom where id = 'N1'"), first);
    EXPECT_EQ(Value("select name || '|' || isstop from operatorpopedom where id = 'N1'"), CString("lee2|1"));

    form.password = "new";
    // The save above changed the account and the stop flag, so the listed row has to be read anew
    // before the next save.
    form.listed = Listed("N1");
    ASSERT_FALSE(SaveOperator(form, false));
    EXPECT_TRUE(CPasswordHash::Verify("new", Value("select password from operatorpopedom where id = 'N1'")));
}

TEST_F(OperatorRecordsTest, OnlyOperatorsWithoutRecordsAreDeletedWithTheirRights)
{
    AddPlaces();
    for (const char* id : {"N1", "N2", "N3"}) {
        CString account = CString("op") + id;
        ASSERT_FALSE(SaveOperator(NewOperator(id, account.toStdString().c_str()), true));
    }
    // N2 is named in opid and N3 only in reopid: a record counts against an operator through
    // either column.
    Run("insert into propertyfee (id, opid) values ('F1', 'N2');"
        "insert into watandele (id, opid, reopid) values ('W1', 'x', 'N3')");

    struct Case {
        const char* id;
        bool deletable;
    };
    // The operator 12 is the fixture's admin and may not be deleted, although no record is added
    // for him here.
    for (const Case& c : {Case{"12", false}, Case{"N1", true}, Case{"N2", false}, Case{"N3", false}})
        EXPECT_EQ(CanDeleteOperator(c.id), c.deletable) << c.id;

    // The list also contains 12, yet no notice comes back: he is passed over and N1 is still
    // deleted together with his rights. The count of 1 below is the row of 12.
    EXPECT_FALSE(DeleteOperators({{"N1", Listed("N1")}, {"12", Listed("12")}}));
    EXPECT_EQ(Value("select count(*) from operatorpopedom where id in ('N1', '12')"), CString("1"));
    EXPECT_EQ(Value("select count(*) from cellpopedom where opid = 'N1'"), CString("0"));
}

TEST_F(OperatorRecordsTest, OperatorWhoseRoleIsGoneIsStillListed)
{
    ASSERT_FALSE(SaveOperator(NewOperator("N1", "lee"), true));
    Run("update operatorpopedom set popedomid = 'gone' where id = 'N1'");
    CAdoRecordSet rows;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery(kOperatorListSql, rows));
    std::vector<std::string> listed;
    for (; !rows.IsEOF(); rows.MoveNext())
        listed.push_back(
            (rows.GetCollectStr(0) + "|" + rows.GetCollectStr(2) + "|" + rows.GetCollectStr(3)).toStdString());
    // The role name comes out empty for lee. A plain inner join on the role would drop his row
    // from the list instead.
    EXPECT_EQ(listed, (std::vector<std::string>{"admin|系统管理员|使用", "lee||使用"}));
}

TEST_F(OperatorRecordsTest, RolesHaveUniqueNamesAndNameTheirModules)
{
    Run("delete from popedommodule;"
        "insert into popedommodule (id, name, mngname, state) values ('1', '甲', 'A', '0');"
        "insert into popedommodule (id, name, mngname, state) values ('12', '乙', 'B', '0');"
        "insert into popedommodule (id, name, mngname, state) values ('3', '丙', 'C', '1')");
    // The names do not follow the order of the ids passed in: "12,1" gives the name of 1 before
    // that of 12. Text that fits no id gives an empty string, and so does one with an apostrophe.
    EXPECT_EQ(ModuleNames("12,1"), CString("甲,乙"));
    EXPECT_EQ(ModuleNames(""), CString(""));
    EXPECT_EQ(ModuleNames("x'y"), CString(""));

    // The empty id asks for a new role. SaveRole puts the new id into role.id, which the queries,
    // the later save and the deletion below rely on.
    RoleForm role{"", "收费员", "1,12", "3"};
    ASSERT_FALSE(SaveRole(role));
    EXPECT_EQ(Value("select menuID || '|' || estateid || '|' || graphID from popedom where id = '" + role.id + "'"),
              CString("1,12||3"));

    RoleForm other{"", "收费员", "", ""};
    EXPECT_EQ(SaveRole(other).text, CString("该权限名称已经存在，请重新输入。"));
    other.name = "";
    EXPECT_EQ(SaveRole(other).text, CString("权限名称不能为空，请重新输入。"));

    role.menuIds = "1";
    // The listed values stand in the order name, menuID, estateid, graphID and hold what was
    // stored before this change, so "1,12" and not the new "1".
    role.listed = {"收费员", "1,12", "", "3"};
    EXPECT_FALSE(SaveRole(role));  // its own name is no clash
    EXPECT_EQ(Value("select menuID from popedom where id = '" + role.id + "'"), CString("1"));

    // The listed menuID is "1" here because the save above replaced "1,12".
    EXPECT_FALSE(DeleteRoles({ListedRole(role.id, {"收费员", "1", "", "3"})}));
    EXPECT_EQ(Value("select count(*) from popedom where name = '收费员'"), CString("0"));
}

TEST_F(OperatorRecordsTest, CellRightsTableReadsAndReplacesTheRights)
{
    AddPlaces();
    // Each right is a row of its own: C1 has both letters in two rows, P1 has only L, and C2 has a
    // lower-case l.
    Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('1', '0', '12', 'C1', 'L');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('2', '0', '12', 'C1', 'E');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('3', '0', '12', 'P1', 'L');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('4', '0', '12', 'C2', 'l')");
    EXPECT_EQ(OperatorAccount("12"), CString("admin"));

    std::vector<CString> listed = StoredCellRights("12");
    std::vector<CellRightRow> rows = LoadCellRights("12");
    std::vector<std::string> shown;
    for (const CellRightRow& row : rows)
        shown.push_back((row.cellId + (row.edit ? "E" : "-") + (row.view ? "L" : "-")).toStdString());
    // Only the upper-case letters check a box; rows come in the names' order.
    EXPECT_EQ(shown, (std::vector<std::string>{"P1-L", "C2--", "C1EL"}));

    // By the order checked above, rows[1] is C2 and rows[0] is P1. After the save C1 keeps E and L
    // and C2 gains L, which makes 3 rows; an old lower-case row left behind would make it 4.
    rows[1].view = true;
    rows[0].view = false;
    bool saved = false;
    EXPECT_EQ(SaveCellRights("12", listed, rows, saved).caption, CString("成功"));
    EXPECT_TRUE(saved);
    EXPECT_EQ(Value("select count(*) from cellpopedom where opid = '12'"), CString("3"));
    EXPECT_EQ(Value("select count(*) from cellpopedom where opid = '12' and cellid = 'P1'"), CString("0"));
}

TEST_F(OperatorRecordsTest, PasswordsAreChangedAndResetHashed)
{
    // The table and the session both start with the plain password, so the old password has to be
    // accepted in that form as well as hashed, as the second change below shows.
    Run("update operatorpopedom set password = 'old' where id = '12'");
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "old", "系统管理员", "", nullptr);
    // Starts as true so that the check after the two refusals proves that they set it to false.
    bool done = true;
    EXPECT_EQ(ChangeOwnPassword("bad", "n1", "n1", done).text, CString("对不起，你输入的旧密码不正确，请重新输入。"));
    EXPECT_EQ(ChangeOwnPassword("old", "n1", "n2", done).text,
              CString("对不起，你两次输入的新密码不一致，请重新输入。"));
    EXPECT_FALSE(done);
    EXPECT_EQ(ChangeOwnPassword("old", "n1", "n1", done).text, CString("密码修改成功。"));
    EXPECT_TRUE(done);
    const CString stored = Value("select password from operatorpopedom where id = '12'");
    // The session must follow the stored hash, as the user goes on working and may change his
    // password again without a new login.
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetPassWord(), stored);
    EXPECT_TRUE(CPasswordHash::Verify("n1", stored));
    EXPECT_EQ(ChangeOwnPassword("n1", "n2", "n2", done).text, CString("密码修改成功。"));

    // A reset asks for no old password. It looks the account up regardless of case, so "ADMIN"
    // below changes the row of admin.
    EXPECT_EQ(ResetPassword("nobody", "x", "x", done).text, CString("对不起，此操作员不存在，请重新输入。"));
    EXPECT_EQ(ResetPassword("admin", "x", "y", done).text, CString("对不起，你两次输入的新密码不一致，请重新输入。"));
    EXPECT_EQ(ResetPassword("ADMIN", "x", "x", done).text, CString("密码修改成功。"));
    EXPECT_TRUE(CPasswordHash::Verify("x", Value("select password from operatorpopedom where id = '12'")));
}

}  // namespace operator_records_test
