/*
 * Drives the employee assessment and training dialog through its controls and checks both what it
 * shows and what reaches the tables. The command sent before the dialog opens chooses the kind:
 * 15007 works on employeecheck, 15008 on employeetrain. Each test starts from the same three
 * documents, queues answers for the message boxes and pickers before the click that raises them,
 * and then reads the list, the captions and the stored rows. Since dates matter to the default
 * listing, one document of each kind is dated today.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CEmployeeCheckDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDate>

namespace c_employee_check_dlg_test {

// ADD and MODIFY have two roles: while an entry is pending they read "保  存" and "取  消", so the
// same ids then save and cancel.
enum : int {
    BNUM = 19132,
    PERSON = 3008,
    FDATE = 3058,
    ENUM = 19184,
    EMPLOYEE_NAME = 3007,
    DEPARTMENT = 3009,
    CONTENT = 4080,
    FILTER_ENUM = 19185,
    FILTER_BNUM = 19186,
    FROM = 3059,
    TO = 3060,
    SEARCH = 8013,
    PICK = 4135,
    LABEL = 19016,
    ADD = 3001,
    MODIFY = 3004,
    DEL = 3139,
    CLOSE = 3003
};

// Values for popedom.menuID: the first opens the dialog for command 15007, the second for 15008.
const char kAssessmentRight[] = "1F356666F11D6BADCF0B6B214FDF3CEB";
const char kTrainingRight[] = "D7C6638CD4B2A8DC561809401C0B4B58";

class CEmployeeCheckDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        m_today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
        Run("insert into employeeinfo (id, pid, number, name, department) values ('P1', '0', 'E1', '张三', '保安部');"
            "insert into employeeinfo (id, pid, number, name, department) values ('P2', '0', 'E2', '李四', '工程部')");
        // K-01 exists in both tables and K-02 only among the assessments, dated 2020. This lets
        // the tests tell uniqueness within a table from uniqueness across both, and the default
        // listing from a dated search.
        AddDocument("employeecheck", "C1", "K-01", "E1", m_today.c_str());
        AddDocument("employeecheck", "C2", "K-02", "E2", "2020-01-05");
        AddDocument("employeetrain", "T1", "K-01", "E2", m_today.c_str());
    }
    static void AddDocument(const char* table, const char* id, const char* number, const char* employee,
                            const char* date)
    {
        // The two tables differ in the name of the person column only, as far as this insert goes.
        const char* person = CString(table) == "employeetrain" ? "trainer" : "checker";
        CString sql;
        sql.Format("insert into %s (id, pid, name, bnum, %s, fdate, enum, bdate, edate, content) "
                   "values ('%s', '0', '', '%s', '王经理', '%s', '%s', '%s', '%s', '内容')",
                   table, person, id, number, date, employee, date, date);
        Run(sql);
    }
    static void GiveRights(const CString& menus)
    {
        // The row id is fixed, so an earlier R9 has to be deleted before rights are given again.
        Run("insert into popedom (id, pid, name, menuID) values ('R9', '0', '考评员', '" + menus + "')");
        LogInAdmin("R9");
    }
    void Drive(int command, const std::function<void(CEmployeeCheckDlg&)>& drive)
    {
        CEmployeeCheckDlg dialog;
        // The kind has to be set before the dialog runs, as its title, table and list follow from
        // it.
        dialog.SendMessageA(command, nullptr);
        RunModal<CEmployeeCheckDlg>(dialog, drive);
    }
    static std::string Column(CEmployeeCheckDlg& dialog, int column)
    {
        std::string texts;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            texts += (row ? " " : "") + dialog.m_list.GetItemText(row, column).toStdString();
        return texts;
    }
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, MODIFY)).toStdString(); }

    std::string m_today;
};

TEST_F(CEmployeeCheckDlgTest, EachKindNeedsItsOwnRight)
{
    struct Case {
        const char* rights;
        UINT command;
        bool shown;
    };
    // The first two cases hold the other kind's right and are refused. Command 4711 is neither
    // kind and opens with the assessment right.
    const Case cases[] = {
        {kTrainingRight, 15007, false}, {kAssessmentRight, 15008, false}, {kAssessmentRight, 15007, true},
        {kTrainingRight, 15008, true},  {kAssessmentRight, 4711, true},
    };
    for (const Case& c : cases) {
        Run("delete from popedom where id = 'R9'");
        GiveRights(c.rights);
        // Modals and messages add up in the seam, so they are cleared to let each case expect
        // exactly one modal or one refusal.
        seam.modals.clear();
        seam.messageBoxes.clear();
        CEmployeeCheckDlg dialog;
        dialog.SendMessageA(c.command, nullptr);
        seam.AnswerModal([](CDialog&) { return IDOK; });
        EXPECT_EQ(dialog.ShowDialog(), c.shown ? TRUE : FALSE) << c.command;
        EXPECT_EQ(seam.modals.size(), c.shown ? 1u : 0u) << c.command;
        EXPECT_EQ(Shown(),
                  c.shown ? std::vector<CString>{} : std::vector<CString>{"对不起，您的权限不足，不能执行此操作。"});
    }
    Run("delete from popedom where id = 'R9'");
    // Rights are joined by a comma in one menuID value; both kinds must then open for the same
    // user.
    GiveRights(CString(kAssessmentRight) + "," + kTrainingRight);
    for (UINT command : {15007u, 15008u}) {
        CEmployeeCheckDlg dialog;
        dialog.SendMessageA(command, nullptr);
        seam.AnswerModal([](CDialog&) { return IDOK; });
        EXPECT_TRUE(dialog.ShowDialog());
    }
}

TEST_F(CEmployeeCheckDlgTest, TheKindChoosesTableTitlesAndTexts)
{
    Drive(15008, [&](CEmployeeCheckDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), int(CEmployeeCheckDlg::TRAINING));
        EXPECT_EQ(Text(dialog, LABEL), CString("培训人员:"));
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, CString("员工培训"));
        EXPECT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 12);
        // The documents filled in today, with the employee's name and department.
        EXPECT_EQ(Column(dialog, 0) + "|" + Column(dialog, 4) + "|" + Column(dialog, 5), "K-01|李四|工程部");

        // This click starts the entry; the next click on ADD tries to save it.
        Click(dialog, ADD);
        Type(dialog, BNUM, "K-02");  // used by an assessment, free among training documents
        // The save question comes before the required fields are checked, so every attempt needs a
        // Yes first, even one that ends in a refusal.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("培训人员不能为空！"));
        Type(dialog, PERSON, "刘老师");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("员工编号不能为空！"));
        // The picker is answered by clicking its first row, E1, and confirming with its own
        // button, which has the same id as CLOSE here. The three employee fields are then filled
        // from that row.
        seam.AnswerModal([&](CDialog& picker) {
            static_cast<CListCtrl*>(picker.GetDlgItem(5015))->ClickItem(0);
            static_cast<CButton*>(picker.GetDlgItem(CLOSE))->Click();
            return IDOK;
        });
        Click(dialog, PICK);
        EXPECT_EQ(Text(dialog, ENUM) + "|" + Text(dialog, EMPLOYEE_NAME) + "|" + Text(dialog, DEPARTMENT),
                  CString("E1|张三|保安部"));
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已成功保存！"));
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("成功"));
        // The new document appears at once because its date is today, which the default listing
        // covers.
        EXPECT_EQ(Column(dialog, 0), "K-01 K-02");
        EXPECT_EQ(dialog.m_list.GetItemText(1, 4), CString("张三"));
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
    });
    // The comparison with today yields 1 when true, so the expected text ends in ":1". The name
    // column stays empty.
    EXPECT_EQ(Rows("select name || ':' || trainer || ':' || enum || ':' || (fdate = '" + m_today +
                   "') from employeetrain where bnum = 'K-02'"),
              ":刘老师:E1:1");
    // Still the two assessments from SetUp: the training document went to its own table only.
    EXPECT_EQ(Rows("select count(*) from employeecheck"), "2");
}

TEST_F(CEmployeeCheckDlgTest, NumbersStayUniqueWithinTheirTable)
{
    Drive(15007, [&](CEmployeeCheckDlg& dialog) {
        EXPECT_EQ(Column(dialog, 0), "K-01");
        // The listing opens with today's document only; moving the start date back to 2020-01-01
        // brings in K-02 of 2020-01-05.
        PickDate(dialog, FROM, "2020-01-01");
        Click(dialog, SEARCH);
        EXPECT_EQ(Column(dialog, 0), "K-01 K-02");

        // Keeping one's number is allowed, taking another document's is not.
        dialog.m_list.ClickItem(1);
        EXPECT_EQ(Text(dialog, FDATE), CString("2020-01-05"));
        EXPECT_TRUE(Enabled(dialog, DEL));
        Click(dialog, MODIFY);
        // While a document is being modified it cannot be deleted, and the employee number cannot
        // be typed over.
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, ENUM));
        Type(dialog, CONTENT, "年度考评");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("你的记录已成功保存！"));
        dialog.m_list.ClickItem(1);
        Click(dialog, MODIFY);
        Type(dialog, BNUM, "K-01");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("此单据编号已经存在，请重新输入!"));

        // No to the save question keeps the entry pending, and a click then stops.
        Type(dialog, BNUM, "K-03");
        seam.AnswerMessageBox(IDNO);
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        // Clicking another row while an entry is pending raises two questions. Yes to "是否保存所作的设置？"
        // leads to "确认要保存吗？", and No there stops the move, so K-03 stays in the form.
        seam.AnswerMessageBox(IDYES);
        seam.AnswerMessageBox(IDNO);
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Shown().back(), CString("确认要保存吗？"));
        EXPECT_EQ(Text(dialog, BNUM), CString("K-03"));
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        // No to the first question drops the entry instead, and the click goes through to K-01.
        seam.AnswerMessageBox(IDNO);
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Shown().back(), CString("是否保存所作的设置？"));
        EXPECT_EQ(Text(dialog, BNUM), CString("K-01"));
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
    });
    // K-03 was never stored; of all the edits only the content of K-02 remains.
    EXPECT_EQ(Rows("select group_concat(bnum || ':' || content, ' ') from (select * from employeecheck order by id)"),
              "K-01:内容 K-02:年度考评");
}

TEST_F(CEmployeeCheckDlgTest, FiltersAndDelete)
{
    Drive(15007, [&](CEmployeeCheckDlg& dialog) {
        PickDate(dialog, FROM, "2020-01-01");
        Type(dialog, FILTER_ENUM, "E2");
        Click(dialog, SEARCH);
        EXPECT_EQ(Column(dialog, 0), "K-02");
        Type(dialog, FILTER_ENUM, "");
        Type(dialog, FILTER_BNUM, "K-01");
        Click(dialog, SEARCH);
        EXPECT_EQ(Column(dialog, 0), "K-01");
        // The end date is inclusive: K-02 is dated 2020-01-05 itself and is found, while K-01 of
        // today falls outside.
        PickDate(dialog, TO, "2020-01-05");
        Type(dialog, FILTER_BNUM, "");
        Click(dialog, SEARCH);
        EXPECT_EQ(Column(dialog, 0), "K-02");

        dialog.m_list.ClickItem(0);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("确认要删除吗？删除后数据将无法恢复！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        seam.AnswerMessageBox(IDYES);
        Click(dialog, DEL);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        // The form keeps showing the deleted document, but with no row selected both buttons are
        // off.
        EXPECT_EQ(Text(dialog, BNUM), CString("K-02"));
    });
    EXPECT_EQ(Rows("select group_concat(bnum) from employeecheck"), "K-01");
}

TEST_F(CEmployeeCheckDlgTest, ARefusedWriteKeepsTheEntryPending)
{
    // The trigger makes the database itself refuse the update, after all checks of the dialog have
    // passed.
    Run("create trigger refuse before update on employeecheck begin select raise(abort, 'refused'); end");
    Drive(15007, [&](CEmployeeCheckDlg& dialog) {
        dialog.m_list.ClickItem(0);
        Click(dialog, MODIFY);
        Type(dialog, PERSON, "钱经理");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, ADD);
        // Position 0 means the message starts with the failure text; whatever reason follows is
        // left open.
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        // The list must go on showing the stored person, not the typed one.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("王经理"));
        // Cancels the pending entry, so that the dialog does not end with one open.
        Click(dialog, MODIFY);
    });
}

TEST_F(CEmployeeCheckDlgTest, Screenshot)
{
    // A row is selected first, so the layout is checked with filled fields.
    Drive(15007, [&](CEmployeeCheckDlg& dialog) {
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "CEmployeeCheckDlg", true);
    });
}

}  // namespace c_employee_check_dlg_test
