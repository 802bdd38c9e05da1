/*
 * Drives the section dialog through its own controls against a seeded database, then checks
 * captions, enabled states, messages and stored rows. SetUp seeds two estates and one section;
 * Drive opens the dialog modally and hands it to the test's lambda, and once it has closed the
 * test reads the table back through Sections. Answers to message boxes are queued in the seam
 * before the click that raises them.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CSectionSetDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_section_set_dlg_test {

// ADD and EDIT change roles with the dialog's state: while an entry is open, ADD saves it and EDIT
// cancels it. Read every click on them together with the captions expected just before.
enum : int { NUMBER = 8012, NAME = 8013, AREA = 3157, ADD = 3001, EDIT = 4022, DEL = 3139 };

class CSectionSetDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // The section belongs to the second estate, so a form showing the row's own area differs
        // from one showing the first entry of the estate box.
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into estate (id, pid, number, name) values ('E2', '0', 'B02', '二区');"
            "insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S1', '01', '保安部', '二区')");
    }
    void Drive(const std::function<void(CSectionSetDlg&)>& drive)
    {
        CSectionSetDlg dialog;
        RunModal<CSectionSetDlg>(dialog, drive);
    }
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, EDIT)).toStdString(); }
    static std::string Sections()
    {
        // The inner select sorts first, so the joined text does not depend on the order in which
        // rows were written. With no rows the delete test expects an empty string.
        return Rows("select group_concat(sectionid || ':' || sectionname || ':' || belongarea, ' ') from "
                    "(select * from sectionctrl order by sectionid)");
    }
    // Needs at least one message box to have been shown already, since back() on an empty vector
    // is undefined.
    UINT LastIcon() const { return seam.messageBoxes.back().Icon(); }
};

TEST_F(CSectionSetDlgTest, AddingRefusesEmptyFieldsAndUsedNumbersThenReloads)
{
    Drive([&](CSectionSetDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, EDIT));
        EXPECT_FALSE(Enabled(dialog, DEL));

        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        EXPECT_TRUE(Enabled(dialog, NUMBER));
        Type(dialog, NUMBER, "12345");
        // The number box holds four characters, so the fifth digit of 12345 is dropped.
        EXPECT_EQ(Text(dialog, NUMBER), CString("1234"));
        // Save is offered only while both the number and the name hold text.
        EXPECT_FALSE(Enabled(dialog, ADD));
        Type(dialog, NAME, "工程部");
        EXPECT_TRUE(Enabled(dialog, ADD));
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("所属区域不能为空，请选择所属区域。"));
        EXPECT_EQ(LastIcon(), UINT(MB_ICONQUESTION));
        Pick(dialog, AREA, "花园小区");
        // 01 is the number of the seeded section, so this save meets the uniqueness check.
        Type(dialog, NUMBER, "01");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("编号已经存在，请重新填写编号！"));
        EXPECT_EQ(LastIcon(), 0u);
        // A quote inside the number is refused before anything is stored: the table ends with just
        // sections 01 and 02.
        Type(dialog, NUMBER, "0'2");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        Type(dialog, NUMBER, "02");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("保存成功！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_EQ(Text(dialog, NUMBER), CString("02"));
        EXPECT_EQ(Text(dialog, NAME), CString("工程部"));
        EXPECT_EQ(Text(dialog, AREA), CString("花园小区"));  // the estate box is refilled, first entry selected
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        EXPECT_TRUE(Enabled(dialog, EDIT));
        EXPECT_TRUE(Enabled(dialog, DEL));
    });
    EXPECT_EQ(Sections(), "01:保安部:二区 02:工程部:花园小区");
}

TEST_F(CSectionSetDlgTest, ModifyingKeepsTheNumberAndCancelKeepsTheTable)
{
    Drive([&](CSectionSetDlg& dialog) {
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Text(dialog, NAME), CString("保安部"));
        EXPECT_EQ(Text(dialog, AREA), CString("二区"));
        Click(dialog, EDIT);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        EXPECT_TRUE(Enabled(dialog, NAME));
        Type(dialog, NAME, "物业部");
        // EDIT cancels here. The typed name stays in the form while Delete goes grey, so the row
        // is clicked again before the next edit.
        Click(dialog, EDIT);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_EQ(Text(dialog, NAME), CString("物业部"));

        dialog.m_list.ClickItem(0);
        Click(dialog, EDIT);
        Type(dialog, NAME, "安保部");
        Pick(dialog, AREA, "花园小区");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("保存成功！"));
        // A click below the rows empties the form.
        dialog.m_list.ClickItem(-1);
        EXPECT_EQ(Text(dialog, NUMBER), CString(""));
        EXPECT_FALSE(Enabled(dialog, EDIT));
    });
    EXPECT_EQ(Sections(), "01:安保部:花园小区");
}

TEST_F(CSectionSetDlgTest, DeleteAsksFirstAndARefusedWriteIsReported)
{
    Drive([&](CSectionSetDlg& dialog) {
        dialog.m_list.ClickItem(0);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("确认要删除吗？\n 删除后数据将无法恢复！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);

        // The trigger blocks updates only, so changing the section fails here while the delete
        // further down still goes through.
        Run("create trigger refuse before update on sectionctrl begin select raise(abort, 'refused'); end");
        Click(dialog, EDIT);
        Type(dialog, NAME, "物业部");
        Click(dialog, ADD);
        // Only the start of the message is compared, which leaves room for further text after it.
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");

        // The refused save left the entry open, so this click cancels it and the row can be
        // selected again.
        Click(dialog, EDIT);
        dialog.m_list.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("删除成功！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_EQ(Text(dialog, NUMBER), CString(""));
    });
    EXPECT_EQ(Sections(), "");
}

TEST_F(CSectionSetDlgTest, Screenshot)
{
    Drive([&](CSectionSetDlg& dialog) {
        // Selecting a row first fills the form, so the layout is checked with text in it.
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "CSectionSetDlg", true);
    });
}

}  // namespace c_section_set_dlg_test
