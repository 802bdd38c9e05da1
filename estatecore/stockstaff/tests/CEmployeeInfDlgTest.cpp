/*
 * Drives the employee register dialog through adding, changing, searching, deleting and picking,
 * and compares the list with the employeeinfo table. SetUp supplies two departments and no
 * employees, so each test adds the rows it needs before the dialog opens and reads them. ADD and
 * MODIFY turn into save and cancel while an entry is pending, which is why the same click means
 * different things along a test. Unlike deleting or leaving a pending entry, saving with the
 * button raises no question here, so those clicks have no answer queued.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CEmployeeInfDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_employee_inf_dlg_test {

enum : int {
    NUMBER = 4001,
    NAME = 3006,
    SEX = 4123,
    DEPARTMENT = 5041,
    DUTY = 5011,
    SORT = 5042,
    JOBNAME = 5049,
    RESUME = 5009,
    FILTER_NUMBER = 4002,
    FILTER_NAME = 8012,
    FILTER_DEPARTMENT = 5040,
    FILTER_DUTY = 5012,
    SEARCH = 8013,
    SHOW_ALL = 3147,
    ADD = 3001,
    MODIFY = 5020,
    DEL = 3139,
    CLOSE = 3003
};

using first::CEmployeeInfDlg;

class CEmployeeInfDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // The tests pick these two names in the department boxes, so they must exist before a
        // dialog opens.
        Run("insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S1', '01', '保安部', '');"
            "insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S2', '02', '工程部', '')");
    }
    void AddEmployee(const char* number, const char* name, const char* department, const char* duty)
    {
        CString sql;
        // The id is made from the number, E01 giving IDE01, so ordering by id follows the order of
        // the numbers given at the start.
        sql.Format("insert into employeeinfo (id, pid, number, name, sex, department, duty, sort, jobname, photo) "
                   "values ('ID%s', '0', '%s', '%s', '男', '%s', '%s', '保安', '初级', '')",
                   number, number, name, department, duty);
        Run(sql);
    }
    // A test that needs the dialog's state afterwards, or has to set it up first, passes its own;
    // otherwise a fresh one is used and dropped.
    void Drive(const std::function<void(CEmployeeInfDlg&)>& drive, CEmployeeInfDlg* given = nullptr)
    {
        CEmployeeInfDlg own;
        RunModal<CEmployeeInfDlg>(given ? *given : own, drive);
    }
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, MODIFY)).toStdString(); }
    static std::string Numbers(CEmployeeInfDlg& dialog)
    {
        std::string numbers;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            numbers += (row ? " " : "") + dialog.m_list.GetItemText(row, 0).toStdString();
        return numbers;
    }
    // Fills exactly the seven fields that saving demands, so an entry made this way can fail only
    // for its number or in the database.
    static void FillRequired(CEmployeeInfDlg& dialog, const char* number)
    {
        Type(dialog, NUMBER, number);
        Type(dialog, NAME, "赵六");
        Pick(dialog, SEX, "女");
        Pick(dialog, DEPARTMENT, "工程部");
        Pick(dialog, DUTY, "经理");
        Pick(dialog, SORT, "维修");
        Pick(dialog, JOBNAME, "中级");
    }
};

TEST_F(CEmployeeInfDlgTest, AnEmptyRegisterSaysSoOnceAndAddingChecksTheRequiredFieldsInOrder)
{
    Drive([&](CEmployeeInfDlg& dialog) {
        // The register is empty, so the message appears on opening, and the exact comparison shows
        // that it comes just once.
        EXPECT_EQ(Shown(), std::vector<CString>{"未找到相关记录！"});
        EXPECT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 24);
        EXPECT_EQ(Text(dialog, FILTER_DEPARTMENT), CString("所有部门"));
        EXPECT_EQ(Text(dialog, FILTER_DUTY), CString("所有"));
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        EXPECT_FALSE(Enabled(dialog, MODIFY));

        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        EXPECT_TRUE(Enabled(dialog, RESUME));
        EXPECT_EQ(Text(dialog, SEX), CString(""));
        // Each step fills the field the previous message asked for, and the next save must
        // complain about the following one. The first step does nothing, so the empty form is
        // reported by its number.
        const std::pair<std::function<void()>, const char*> steps[] = {
            {[] {}, "对不起，编号不能为空！"},
            {[&] { Type(dialog, NUMBER, "E01"); }, "对不起，姓名不能为空！"},
            {[&] { Type(dialog, NAME, "赵六"); }, "对不起，性别不能为空！"},
            {[&] { Pick(dialog, SEX, "女"); }, "对不起，所有部门不能为空！"},
            {[&] { Pick(dialog, DEPARTMENT, "工程部"); }, "对不起，职务不能为空！"},
            {[&] { Pick(dialog, DUTY, "经理"); }, "对不起，工种不能为空！"},
            {[&] { Pick(dialog, SORT, "维修"); }, "对不起，职称不能为空！"},
        };
        for (const auto& [step, message] : steps) {
            step();
            Click(dialog, ADD);
            EXPECT_EQ(Shown().back(), CString(message));
            EXPECT_EQ(seam.messageBoxes.back().caption, CString("提示："));
        }
        // The job title is the last required field; from here on the save succeeds.
        Pick(dialog, JOBNAME, "中级");
        // The comma and blank in the text must survive both in the list's last column and in the
        // table.
        Type(dialog, RESUME, "1990年起, 在本公司");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        EXPECT_EQ(Numbers(dialog), "E01");
        EXPECT_EQ(dialog.m_list.GetItemText(0, 23), CString("1990年起, 在本公司"));
    });
    EXPECT_EQ(Rows("select pid || ':' || name || ':' || department || ':' || jobname || ':' || photo || ':' || resume "
                   "from employeeinfo where number = 'E01'"),
              "0:赵六:工程部:中级::1990年起, 在本公司");
}

TEST_F(CEmployeeInfDlgTest, ANumberIsKeptOrChangedButNeverTakenFromAnother)
{
    AddEmployee("E01", "张三", "保安部", "经理");
    AddEmployee("E02", "李四", "工程部", "主管");
    Drive([&](CEmployeeInfDlg& dialog) {
        Click(dialog, ADD);
        FillRequired(dialog, "E02");
        Click(dialog, ADD);
        // E02 belongs to 李四, so a new entry with that number is refused and stays pending.
        EXPECT_EQ(Shown().back(), CString("对不起，编号为“E02”的记录已存在！"));

        Click(dialog, MODIFY);  // cancels the entry
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Text(dialog, NAME), CString("张三"));
        EXPECT_EQ(Text(dialog, DEPARTMENT), CString("保安部"));
        Click(dialog, MODIFY);
        EXPECT_TRUE(Enabled(dialog, NUMBER));
        EXPECT_FALSE(Enabled(dialog, DEL));
        Type(dialog, NAME, "张三丰");
        // Saved under its own number E01: an employee must not count as a duplicate of itself.
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");

        // The row is still selected after the save, so it can be modified again without another
        // click.
        Click(dialog, MODIFY);
        Type(dialog, NUMBER, "E02");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，编号为“E02”的记录已存在！"));
        Type(dialog, NUMBER, "E09");
        Click(dialog, ADD);
        // A free number is accepted, and the changed employee keeps its place ahead of E02 in the
        // list.
        EXPECT_EQ(Numbers(dialog), "E09 E02");
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("张三丰"));
    });
    // Still two rows: the new number replaced E01 and did not add a third employee.
    EXPECT_EQ(Rows("select group_concat(number || ':' || name, ' ') from (select * from employeeinfo order by id)"),
              "E09:张三丰 E02:李四");
}

TEST_F(CEmployeeInfDlgTest, SearchFiltersAndAPendingEntryIsSettledFirst)
{
    AddEmployee("E1", "张三", "保安部", "经理");
    AddEmployee("E12", "张小三", "工程部", "主管");
    AddEmployee("F1", "李四", "工程部", "经理");
    AddEmployee("[E]1", "王五", "保安部", "主管");
    struct Case {
        const char* number;
        const char* name;
        const char* department;
        const char* duty;
        const char* found;
    };
    // The number's wildcards count; a bracket is itself.
    const Case cases[] = {
        {"", "", "所有部门", "所有", "E1 E12 F1 [E]1"},
        {"E1", "", "所有部门", "所有", "E1"},
        {"E%", "", "所有部门", "所有", "E1 E12"},
        {"[E]1", "", "所有部门", "所有", "[E]1"},
        {"", "张", "所有部门", "所有", "E1 E12"},
        {"", "[张]三", "所有部门", "所有", ""},
        {"", "", "工程部", "所有", "E12 F1"},
        {"", "", "工程部", "经理", "F1"},
        {"", "%", "所有部门", "所有", ""},
    };
    Drive([&](CEmployeeInfDlg& dialog) {
        for (const Case& c : cases) {
            Type(dialog, FILTER_NUMBER, c.number);
            Type(dialog, FILTER_NAME, c.name);
            Pick(dialog, FILTER_DEPARTMENT, c.department);
            Pick(dialog, FILTER_DUTY, c.duty);
            Click(dialog, SEARCH);
            EXPECT_EQ(Numbers(dialog), c.found) << c.number << "|" << c.name << "|" << c.department;
        }
        // Two of the cases find nothing, "[张]三" and "%", and each gives one message; opening a
        // filled register gives none.
        EXPECT_EQ(Shown(), std::vector<CString>(2, "未找到相关记录！"));
        // Showing all also resets the filters, as the department box proves.
        Click(dialog, SHOW_ALL);
        EXPECT_EQ(Numbers(dialog), "E1 E12 F1 [E]1");
        EXPECT_EQ(Text(dialog, FILTER_DEPARTMENT), CString("所有部门"));

        // Answering No to the question drops the entry; Yes stores it.
        Click(dialog, ADD);
        FillRequired(dialog, "G1");
        // The search has to settle the pending entry first. After No, G1 is gone, and it is
        // missing from the last listing below.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, SEARCH);
        EXPECT_EQ(Shown().back(), CString("是否保存当前的设置。"));
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        Click(dialog, ADD);
        FillRequired(dialog, "G2");
        // After Yes the entry is stored before the listing is read, so G2 is already in it.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, SHOW_ALL);
        EXPECT_EQ(Numbers(dialog), "E1 E12 F1 [E]1 G2");
    });
}

TEST_F(CEmployeeInfDlgTest, DeletingSeveralRowsAsksOnce)
{
    AddEmployee("E1", "张三", "保安部", "经理");
    AddEmployee("E2", "李四", "工程部", "主管");
    AddEmployee("E3", "王五", "工程部", "经理");
    AddEmployee("E4", "赵六", "工程部", "经理");
    Drive([&](CEmployeeInfDlg& dialog) {
        // Rows 0, 2 and 3 are E1, E3 and E4; the gap at row 1 shows that the selection is
        // followed, not a range. Several rows can be deleted together but not modified.
        for (int row : {0, 2, 3})
            dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_TRUE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        // This question is confirmed with OK, not with Yes.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Shown(), std::vector<CString>{"确认要删除吗？\n 删除后数据将无法恢复！"});
        EXPECT_EQ(Numbers(dialog), "E2");
    });
    EXPECT_EQ(Rows("select group_concat(number) from employeeinfo"), "E2");
}

TEST_F(CEmployeeInfDlgTest, ThePickerMarksTheGivenNumberAndReturnsTheMarkedOne)
{
    AddEmployee("E1", "张三", "保安部", "经理");
    AddEmployee("E2", "李四", "工程部", "主管");
    CEmployeeInfDlg picker;
    // The number is given before the dialog opens, so the matching row, index 1, is marked when
    // the list is filled.
    picker.SetNum("E2", 1);
    Drive(
        [&](CEmployeeInfDlg& dialog) {
            EXPECT_EQ(Text(dialog, CLOSE), CString("确  定"));
            EXPECT_EQ(dialog.m_list.GetSelectionMark(), 1);
            dialog.m_list.ClickItem(0);
            Click(dialog, CLOSE);
        },
        &picker);
    // The picker returns the row clicked last, not the number it was given.
    EXPECT_EQ(picker.GetNum(), CString("E1"));

    CEmployeeInfDlg unmarked;
    // No employee has the number X9, so nothing is marked, and closing must hand it back
    // unchanged.
    unmarked.SetNum("X9", 1);
    Drive([&](CEmployeeInfDlg& dialog) { Click(dialog, CLOSE); }, &unmarked);
    EXPECT_EQ(unmarked.GetNum(), CString("X9"));
}

TEST_F(CEmployeeInfDlgTest, ARefusedWriteKeepsTheEntryPending)
{
    // Refuses inserts in the database, so the entry passes the dialog's own checks and fails only
    // on writing. The table must stay empty, hence no AddEmployee here.
    Run("create trigger refuse before insert on employeeinfo begin select raise(abort, 'refused'); end");
    Drive([&](CEmployeeInfDlg& dialog) {
        Click(dialog, ADD);
        FillRequired(dialog, "E1");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
        // The entry stays open for another try, and the list gains no row for an employee that was
        // not stored.
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        Click(dialog, MODIFY);
    });
}

TEST_F(CEmployeeInfDlgTest, Screenshot)
{
    AddEmployee("E1", "张三", "保安部", "经理");
    Drive([&](CEmployeeInfDlg& dialog) {
        // Selecting the employee fills the form, so the layout is checked with text in the fields.
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "CEmployeeInfDlg", true);
    });
}

}  // namespace c_employee_inf_dlg_test
