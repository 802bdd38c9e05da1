/*
 * Calls the password, role, operator, office and cell-right functions while a trigger aborts one
 * kind of change on one table. The first test takes each case through the same steps: create the
 * trigger, copy four tables, run the action, compare its text and the tables, drop the trigger.
 * The second checks full failure texts, reason included. Cases whose action also reports through a
 * flag or an id turn a wrong one into a text that cannot match.
 */
#include "AccountSetFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CellRights.h"
#include "estatecore/core/MngRegion.h"
#include "estatecore/core/OperatorRecords.h"
#include "estatecore/core/PasswordChange.h"
#include "estatecore/core/RoleRecords.h"

#include <functional>

namespace write_refusal_test {

// Every write of the session code, made while the database refuses one kind
// of change on one table: the action reports the failure with the
// database's reason, and no table changed at all.
class WriteRefusalTest : public AccountSetFixture {
protected:
    // A row trigger fires only for rows a statement touches, so a refused update or delete needs a
    // row to hit, such as R1 for the roles, N1 for the operators and G1 for deleting an operator's
    // rights. The session gets the same password as row 12, so ChangeOwnPassword("old", ...)
    // reaches its write.
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("insert into estate (id, pid, name) values ('E1', '0', '小区');"
            "insert into building (id, pid, num, name) values ('B1', 'E1', 'A01', '一号楼');"
            "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
            "insert into parks (id, pid, num, name) values ('PS', 'E1', 'P', '车场');"
            "insert into park (id, pid, num, name) values ('P1', 'PS', 'P1', '一区');"
            "insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R1', '0', '收费员', '1', '', '');"
            "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) "
            "values ('N1', '0', 'lee', '李', 'x', 'R1', '', '0');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('G1', '0', 'N1', 'C1', 'L');"
            "update operatorpopedom set password = 'old' where id = '12'");
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "old", "系统管理员", "", nullptr);
    }

    // Event and table are part of the trigger's name, as in refuse_update_popedom, so several can
    // stand at once and the first test can rebuild the name to drop it.
    static void Refuse(const char* when, const char* table)
    {
        CString sql;
        sql.Format("create trigger refuse_%s_%s before %s on %s begin select raise(abort, 'refused'); end", when, table,
                   when, table);
        Run(sql);
    }

    // Sorting by id gives both copies the same row order, so they differ only if the data does.
    static std::vector<CAdoRows> Tables()
    {
        std::vector<CAdoRows> tables;
        for (const char* table : {"operatorpopedom", "popedom", "cellpopedom", "config"}) {
            CAdoRows rows;
            EXPECT_TRUE(CAdoUtil::ReadRows(CString("select * from ") + table + " order by id", rows)) << table;
            tables.push_back(rows);
        }
        return tables;
    }
};

// The id is empty: SaveRole is to add this role, and must leave the id empty when the insert is
// refused.
RoleForm NewRole()
{
    return {"", "出纳", "1", ""};
}

OperatorForm NewOperator()
{
    return {"N2", "wang", "pw", "王", "R1", "", FALSE};
}

TEST_F(WriteRefusalTest, RefusedWritesAreReportedAndChangeNothing)
{
    struct Case {
        const char* action;
        const char* when;
        const char* table;
        std::function<CString()> run;  // the failure's text
        const char* failure;
    };
    const Case cases[] = {
        {"own password", "update", "operatorpopedom",
         [] {
             // done starts as true, so a function that fails without clearing it returns "done"
             // here and the case fails.
             bool done = true;
             const CString text = ChangeOwnPassword("old", "new", "new", done).text;
             return done ? CString("done") : text;
         },
         "密码修改失败。"},
        {"reset password", "update", "operatorpopedom",
         [] {
             bool done = true;
             const CString text = ResetPassword("lee", "new", "new", done).text;
             return done ? CString("done") : text;
         },
         "密码修改失败。"},
        {"add role", "insert", "popedom",
         [] {
             RoleForm role = NewRole();
             const CString text = SaveRole(role).text;
             return role.id.IsEmpty() ? text : CString("id set");
         },
         "保存失败！"},
        {"change role", "update", "popedom",
         [] {
             // The inner braces repeat R1 as SetUp stored it, name 收费员 and menu 1; the outer
             // values are the change, 出纳 and 2.
             RoleForm role{"R1", "出纳", "2", "", {"收费员", "1", "", ""}};
             return SaveRole(role).text;
         },
         "保存失败！"},
        {"delete role", "delete", "popedom",
         [] {
             return DeleteRoles({ListedRole("R1", {"收费员", "1", "", ""})}).text;
         },
         "删除失败！"},
        {"add operator, operator row refused after his rights", "insert", "operatorpopedom",
         [] { return SaveOperator(NewOperator(), true).text; }, "保存失败！"},
        {"add operator, rights refused", "insert", "cellpopedom", [] { return SaveOperator(NewOperator(), true).text; },
         "保存失败！"},
        {"change operator", "update", "operatorpopedom",
         [] {
             OperatorForm form = NewOperator();
             // N1 exists, so the form now changes lee into wang instead of adding an operator.
             form.id = "N1";
             form.listed = {"lee", "李", "收费员", "使用", ""};
             return SaveOperator(form, false).text;
         },
         "保存失败！"},
        {"delete operator, rights refused", "delete", "cellpopedom",
         [] {
             return DeleteOperators({{"N1", {"lee", "李", "收费员", "使用", ""}}}).text;
         },
         "删除失败！"},
        {"office, id refused after the six values", "insert", "config",
         [] {
             // Only inserts are refused here, so updates made before the refused insert go through
             // at first and must be undone for the tables to compare equal.
             return SaveMngRegion({"M01", "第一管理处", "王经理", "123", "北路1号", ""}, {}).text;
         },
         "保存失败！"},
        {"office values refused", "update", "config",
         [] {
             return SaveMngRegion({"M01", "第一管理处", "王经理", "123", "北路1号", ""}, {}).text;
         },
         "保存失败！"},
        {"cell rights, old rows kept", "insert", "cellpopedom",
         [] {
             bool saved = true;
             std::vector<CString> listed = StoredCellRights("N1");
             std::vector<CellRightRow> rows = LoadCellRights("N1");
             // Both rights on every row give the save something to insert, which the trigger
             // refuses; G1 must still be there afterwards.
             for (CellRightRow& row : rows)
                 row.edit = row.view = true;
             const CString text = SaveCellRights("N1", listed, rows, saved).text;
             return saved ? CString("saved") : text;
         },
         "保存失败！"},
        {"grant every cell", "insert", "cellpopedom",
         [] {
             // The result is only a yes or no, so the expected text is supplied here.
             return AddCellPopedom("select id from cell union all select id from park", "12") ? CString("done")
                                                                                              : CString("保存失败！");
         },
         "保存失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Refuse(c.when, c.table);
        const std::vector<CAdoRows> before = Tables();
        const CString failure = c.run();
        // Only the start is compared, since the database's reason follows the text.
        EXPECT_EQ(failure.Left(CString(c.failure).GetLength()), CString(c.failure)) << failure.toStdString();
        EXPECT_EQ(Tables(), before);
        CString drop;
        // Left standing, this trigger would refuse writes in later cases too.
        drop.Format("drop trigger refuse_%s_%s", c.when, c.table);
        Run(drop);
    }
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetPassWord(), CString("old"));
}

// The reason shown is the database's own, on the line after the text.
TEST_F(WriteRefusalTest, FailureNoticeNamesTheDatabasesReason)
{
    Refuse("update", "operatorpopedom");
    bool done = true;
    const Notice notice = ChangeOwnPassword("old", "new", "new", done);
    EXPECT_FALSE(done);
    EXPECT_EQ(notice.text, CString("密码修改失败。\nrefused"));
    EXPECT_EQ(notice.caption, CString("失败"));
    EXPECT_EQ(notice.icon, NoticeIcon::Warning);
    EXPECT_EQ(Value("select password from operatorpopedom where id = '12'"), CString("old"));

    RoleForm role = NewRole();
    // The earlier trigger stays; the two differ in event and table, so their names do not clash.
    Refuse("insert", "popedom");
    EXPECT_EQ(SaveRole(role).text, CString("保存失败！\nrefused"));
    Refuse("insert", "operatorpopedom");
    EXPECT_EQ(SaveOperator(NewOperator(), true).text, CString("保存失败！\nrefused"));
}

}  // namespace write_refusal_test
