// A new account set starts with working settings, every guarded function
// registered and granted to the first role, the first operator locked until
// the account-set creation gives it its password, the enumeration lists, and
// scratch tables that each connection keeps to itself.

#include "testsupport/AccountSetFixture.h"

#include <sstream>
#include <utility>

namespace seed_rows_test {

// A separator at the end adds no empty entry: "3,7," gives 3 and 7. Two separators in a row do
// give an empty entry between them, and an empty list gives no entries at all.
std::vector<std::string> Split(const std::string& list, char separator)
{
    std::vector<std::string> entries;
    std::istringstream in(list);
    for (std::string entry; std::getline(in, entry, separator);)
        entries.push_back(entry);
    return entries;
}

// Reads each setting back as a whole list of rows, so a missing row and a doubled row both fail,
// not just a wrong value. That also keeps two cases apart: ChargeRoomID must exist with an empty
// value, while MRID must have no row.
TEST_F(NewAccountSet, SettingsStartWithWorkingValues)
{
    const std::pair<const char*, const char*> settings[] = {
        {"DIGIT", "2"},          {"MAXSEC", "1800"},       {"FITSTYLE", "BUILDAREA"},
        {"BELONGSTATE", "NAME"}, {"ChargeRoomID", ""},     {"UpdateOwe", "TRUE"},
        {"UpdateWarn", "TRUE"},  {"WEWarn", "TRUE"},       {"OtherChargeWarn", "TRUE"},
        {"ISUPDATE", "FALSE"},   {"ISCHARGEALL", "FALSE"}, {"MRNum", ""},
        {"isup", "0"},           {"PBBILL", "FALSE"},      {"PRINTNUM", "1"},
    };
    for (const auto& [key, value] : settings)
        EXPECT_EQ(Rows(std::string("select va from config where name = '") + key + "'"),
                  std::vector<std::string>{value})
            << key;
    // the office registers itself at its first login
    EXPECT_EQ(Rows("select va from config where name = 'MRID'"), std::vector<std::string>{});
    // readers that take rows by their position in name order
    EXPECT_EQ(
        Rows("select name from config where name in('PNUM','PBBILL','PBFRM', 'PRINTNUM', 'PDC', 'PBC') order by name"),
        (std::vector<std::string>{"PBBILL", "PBC", "PBFRM", "PDC", "PNUM", "PRINTNUM"}));
    // The names are asked for in lower case but must come back in their stored spelling, so this
    // checks the lookup, the spelling and the sort order in one go.
    EXPECT_EQ(Rows("select name from config where name in ('wewarn', 'otherchargewarn', 'lwdate', 'lodate', "
                   "'chargeroomid') order by name"),
              (std::vector<std::string>{"ChargeRoomID", "LODate", "LWDate", "OtherChargeWarn", "WEWarn"}));
    // the arrears queue grows by appending to the value
    Run("update config set va = va + '01-1-1-01,' where name = 'chargeroomid'");
    // The value is exactly the appended text because the setting starts as an empty string. Had it
    // started as null, SQL would make null plus text null again and the queue would never grow.
    EXPECT_EQ(Value("select va from config where name = 'ChargeRoomID'"), "01-1-1-01,");
}

// Checks two things: that the listed functions exist with the right state, and that each row of
// popedommodule, listed here or not, is granted to the role of operator 12.
TEST_F(NewAccountSet, GuardedFunctionsAreRegisteredAndGrantedToTheFirstRole)
{
    const std::pair<const char*, const char*> guarded[] = {
        {"COperatorDlg", "0"},
        {"CPartPopedomDlg", "0"},
        {"CResetPasswordDlg", "0"},
        {"CInitDlg", "0"},
        {"CImportDataDlg", "0"},
        {"CUpdateDlg", "0"},
        {"CChargeQueryDlgQ", "0"},
        {"CChargeQueryDlgC", "0"},
        {"收费记录明细", "0"},
        {"应收款一览表", "0"},
        {"CEmployeeCheck2", "0"},
        {"CCarQueryDlg", "0"},
        {"CBatchInPut", "0"},
        {"CInputOtherChargeDlg", "0"},
        {"职务", "0"},
        {"处理类型", "0"},
        {"收费", "1"},
        {"编辑图层", "1"},
        {"维护房间信息", "1"},
        {"退押金", "1"},
        {"添加用户费用", "1"},
        {"车位费用设置", "1"},
        {"维护业主资料", "1"},
    };
    for (const auto& [name, state] : guarded)
        EXPECT_EQ(Value(std::string("select state from popedommodule where mngname = '") + name + "'"), state) << name;

    // The role is found through the operator's own row rather than by a fixed id, so the seed may
    // number its roles freely.
    const std::string role = Value("select popedomid from operatorpopedom where id = '12'");
    // A role holds its grants as two comma lists of module ids, menuID and graphID. Splitting them
    // makes the search below compare whole ids, so id 1 is not taken as granted because 12 is in
    // the list.
    const std::vector<std::string> menus = Split(Value("select menuID from popedom where id = '" + role + "'"), ',');
    const std::vector<std::string> graphs = Split(Value("select graphID from popedom where id = '" + role + "'"), ',');
    for (const std::string& module : Rows("select id, state, mngname from popedommodule")) {
        const std::vector<std::string> fields = Split(module, '|');
        // Rows joins the columns with '|', so the fields follow the select: id, state, mngname.
        // State 1 sends the id to the graphID list and any other state to menuID; a row "7|1|收费"
        // needs 7 in graphID, and finding it in menuID would not do.
        const std::vector<std::string>& granted = fields[1] == "1" ? graphs : menus;
        EXPECT_NE(std::find(granted.begin(), granted.end(), fields[0]), granted.end()) << module;
    }
}

TEST_F(NewAccountSet, TheFirstOperatorCannotLogInBeforeItsPasswordIsSet)
{
    // The operator is not marked as stopped, so it is the placeholder password alone that keeps it
    // from logging in.
    EXPECT_EQ(Rows("select name, isstop from operatorpopedom where id = '12'"), std::vector<std::string>{"admin|0"});
    const std::string placeholder = Value("select password from operatorpopedom where name = 'admin'");
    // An empty password would be matched by a login form left blank.
    EXPECT_FALSE(placeholder.empty());
    EXPECT_NE(placeholder.find('\n'), std::string::npos);  // no edit box takes a line break
}

// Each pair holds a list name and the entry that must come first in it. A new entry may be added
// to a list as long as its SEQUENCE does not put it ahead of that one.
TEST_F(NewAccountSet, EnumerationListsStartWithTheValuesTheFormsPreselect)
{
    const std::pair<const char*, const char*> lists[] = {
        {"是否", "是"},           {"朝向", "东"},           {"楼宇类型", "多层"}, {"单元类型", "1户型"},
        {"收费方式", "按月收费"}, {"职务", "经理"},         {"职称", "高级"},     {"清洁类别", "日常保洁"},
        {"收费项目", "物业费"},   {"投诉类型", "服务态度"}, {"报修类型", "水电"}, {"处理类型", "电话答复"},
        {"收费类型", "物业费"},   {"计算方式", "建筑面积"}, {"表类型", "水表"},   {"支付方式", "现金"},
        {"性别", "男"},           {"民族", "汉族"},         {"婚姻状况", "已婚"}, {"学历", "本科"},
        {"车辆类别", "小型车"},   {"检查情况", "优秀"},     {"投诉方式", "电话"}, {"难度", "简单"},
        {"满意程度", "满意"},     {"植被类别", "乔木"},     {"单位", "个"},       {"物资类别", "办公用品"},
        {"仓库", "主仓库"},       {"领用部门", "办公室"},   {"部门", "办公室"},   {"工种", "管理"},
        {"政治面貌", "群众"},     {"健康状况", "良好"},
    };
    for (const auto& [list, first] : lists)
        EXPECT_EQ(Value(std::string("SELECT NAME FROM ENUMERATEVALUE WHERE PID IN(SELECT ID FROM ENUMERATEMAIN "
                                    "WHERE NAME = '") +
                        list + "') order by SEQUENCE"),
                  first)
            << list;
}

// Writes different rows through two open connections to the same account set and checks that
// neither sees the other's. With shared tables both reads of temptable would return C1 and C2
// together.
TEST_F(NewAccountSet, EachConnectionKeepsItsOwnSelections)
{
    CAdoConnection other;
    ASSERT_TRUE(CAdoUtil::Connect(other, CString(ConnectionText("estate"))));
    Run("insert into temptable (info) values ('C1')");
    Run("insert into t2 values ('物业费')");
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("insert into temptable (info) values ('C2')", &other));

    EXPECT_EQ(Rows("select info from temptable"), std::vector<std::string>{"C1"});
    EXPECT_EQ(Rows("select info from temptable", &other), std::vector<std::string>{"C2"});
    // Only the first connection wrote to t2, so the second one must find it empty.
    EXPECT_EQ(Rows("select VDF from t2", &other), std::vector<std::string>{});
}

}  // namespace seed_rows_test
