/*
 * Tests the operator list, the cell rights dialog and the two password dialogs against a real
 * account set. Callbacks queued in the seam act as the user while a dialog is modal: they type,
 * click and answer message boxes. Afterwards the tests read the tables back, so that both the
 * screen and the stored rows are checked. Answers to message boxes are queued before the click
 * that raises them. The operator with id 12 and account admin is the one row the fixture starts
 * with.
 */
#include "DialogFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CCellPopedomDlg.h"
#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "testsupport/OtherDesk.h"

#include <memory>

namespace c_operator_dlg_test {

// Adds one estate with cells C1 and C2 and park P1 to the common fixture. Those three are the
// places rights can be given for, so full rights for one operator make 3 x 2 = 6 rows in
// cellpopedom, one for edit (E) and one for view (L) each.
class COperatorDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into estate (id, pid, name) values ('E1', '0', '小区');"
            "insert into building (id, pid, num, name) values ('B1', 'E1', 'A01', '一号楼');"
            "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
            "insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-2', '二单元');"
            "insert into parks (id, pid, num, name) values ('PS', 'E1', 'P', '车场');"
            "insert into park (id, pid, num, name) values ('P1', 'PS', 'P1', '一区')");
    }

    // Makes the dialog by its name through the factory, as IMyDialog, and casts it down so that
    // the callback can reach its controls. The callback is queued before ShowDialog because that
    // call blocks until the dialog closes. A failed ASSERT leaves only this helper, not the test
    // that called it.
    void RunOperators(std::function<void(COperatorDlg&)> drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("COperatorDlg"));
        auto* dialog = dynamic_cast<COperatorDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDCANCEL;
        });
        EXPECT_EQ(made->ShowDialog(), 1);
    }

    // Button 32774 has two roles: the first click opens an empty form, the second saves it. The
    // dialog must therefore not be in the middle of an edit when this is called, or the first
    // click would already save.
    static void AddOperator(COperatorDlg& dialog, const char* account, const char* name)
    {
        Click(dialog, 32774);
        Type(dialog, 1006, account);
        Type(dialog, 1007, "pw");
        Type(dialog, 3006, name);
        Click(dialog, 32774);
    }

    // Finds a row by the account in column 0, or gives -1 when there is none. Callers look the row
    // up again after each save rather than keep a number that a refilled list could make stale.
    static int RowOf(COperatorDlg& dialog, const char* account)
    {
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 0) == CString(account))
                return row;
        }
        return -1;
    }
};

TEST_F(COperatorDlgTest, AddChangeAndDeleteAnOperator)
{
    RunOperators([&](COperatorDlg& dialog) {
        // Captions are compared exactly, spaces included: the button starts with two spaces
        // between the characters and has one after the first save.
        EXPECT_EQ(TextOf(dialog, 32774), CString("增  加"));
        EXPECT_FALSE(dialog.m_account.IsWindowEnabled());
        Click(dialog, 32774);
        EXPECT_EQ(TextOf(dialog, 32774), CString("保 存"));
        EXPECT_EQ(TextOf(dialog, 32775), CString("取 消"));
        Type(dialog, 1006, "lee");
        Type(dialog, 1007, "pw");
        Type(dialog, 3006, "李");
        Click(dialog, 32774);
        EXPECT_EQ(TextOf(dialog, 32774), CString("增 加"));
        EXPECT_EQ(TextOf(dialog, 32775), CString("修 改"));
        const int lee = RowOf(dialog, "lee");
        // Inside the callback a failed ASSERT returns from the callback only; the dialog then
        // still closes and the checks after it still run.
        ASSERT_GE(lee, 0);
        EXPECT_EQ(dialog.m_list.GetItemText(lee, 2), CString("系统管理员"));
        EXPECT_EQ(dialog.m_list.GetItemText(lee, 3), CString("使用"));

        dialog.m_list.ClickItem(RowOf(dialog, "admin"));
        EXPECT_FALSE(dialog.m_deleteButton.IsWindowEnabled());  // the first operator stays
        dialog.m_list.ClickItem(RowOf(dialog, "lee"));
        EXPECT_EQ(TextOf(dialog, 3006), CString("李"));
        EXPECT_TRUE(dialog.m_deleteButton.IsWindowEnabled());

        Click(dialog, 32775);  // change the name, leave the password empty
        Type(dialog, 3006, "李四");
        dialog.m_stopped.Click();
        Click(dialog, 32774);
        EXPECT_EQ(dialog.m_list.GetItemText(RowOf(dialog, "lee"), 3), CString("停用"));

        dialog.m_list.ClickItem(RowOf(dialog, "lee"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, 32776);
        EXPECT_EQ(RowOf(dialog, "lee"), -1);
    });
    // One box in the whole run: adding and changing the operator succeeded without any message.
    EXPECT_EQ(Shown(), std::vector<CString>{"确认要删除吗？"});
    EXPECT_EQ(Value("select count(*) from operatorpopedom where name = 'lee'"), CString("0"));
    // The rights go with their operator; rows left behind would carry the opid of somebody who no
    // longer exists.
    EXPECT_EQ(Value("select count(*) from cellpopedom"), CString("0"));
}

TEST_F(COperatorDlgTest, RefusalsKeepTheFormOpen)
{
    struct Case {
        const char* account;
        const char* name;
        const char* message;
    };
    // Each case breaks one rule and expects that rule's own message, so a refusal for another
    // reason fails the test. The account admin is taken by the fixture's operator, and "a Or b" is
    // refused although its word is in mixed case.
    const Case cases[] = {
        {"a Or b", "n", "对不起，你输入的帐号有不合法的字符，请重新输入。"},
        {"", "n", "对不起，操作员帐号不能为空，请输入你要添加的帐号。"},
        {"new", "", "对不起，用户姓名不能为空，请输入你要添加的姓名。"},
        {"admin", "n", "对不起，此操作员已经存在，请重新输入新的帐号。"},
        {"it's", "n", "对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"},
    };
    RunOperators([&](COperatorDlg& dialog) {
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            AddOperator(dialog, c.account, c.name);
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.account;
            // The save caption shows that the form is still open after the refusal.
            EXPECT_EQ(TextOf(dialog, 32774), CString("保 存")) << c.account;
            // Cancelling gives button 32774 its adding role back, which AddOperator needs at the
            // start of the next case.
            Click(dialog, 32775);  // cancel
        }
    });
    EXPECT_EQ(Value("select count(*) from operatorpopedom"), CString("1"));
}

TEST_F(COperatorDlgTest, LeavingAnEditedFormAsksToSave)
{
    RunOperators([&](COperatorDlg& dialog) {
        Click(dialog, 32774);
        Type(dialog, 1006, "wang");
        Type(dialog, 3006, "王");
        // Clicking another row with the form still open raises the question; Yes saves the new
        // operator before the selection moves.
        seam.AnswerMessageBox(IDYES);
        dialog.m_list.ClickItem(0);
    });
    EXPECT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置。"});
    EXPECT_EQ(Value("select username from operatorpopedom where name = 'wang'"), CString("王"));
    // Saved without his own rights first: he sees and edits every cell and park.
    EXPECT_EQ(Value("select count(*) from cellpopedom c, operatorpopedom o where c.opid = o.id and o.name = 'wang'"),
              CString("6"));
}

TEST_F(COperatorDlgTest, CellRightsFollowEditAndViewRules)
{
    // The operator starts with view and edit of C1 only. The clicks below turn this round to C2
    // only, so the final check shows both that new rights are inserted and that old ones are
    // removed.
    Run("insert into cellpopedom (id, pid, opid, cellid, operat) values ('1', '0', '12', 'C1', 'L');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('2', '0', '12', 'C1', 'E')");
    CCellPopedomDlg dialog("12");
    seam.AnswerModal([&](CDialog&) -> INT_PTR {
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, CString("单元管理权限--admin"));
        // Rows in name order: P1 (车场), C2 (二单元), C1 (一单元).
        EXPECT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_list.GetItemText(2, 2), CString("一单元"));

        dialog.m_list.ClickItem(1, CCellPopedomDlg::EditColumn);  // edit C2: view comes along
        EXPECT_EQ(dialog.m_list.GetItemText(1, CCellPopedomDlg::ViewColumn), CString("1"));
        dialog.m_list.ClickItem(2, CCellPopedomDlg::ViewColumn);  // no view of C1: no edit either
        EXPECT_EQ(dialog.m_list.GetItemText(2, CCellPopedomDlg::EditColumn), CString("0"));

        // This answers the confirmation raised by the save button. The success message follows as
        // the second box, and the third comes from closing.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, 3147);
        // The two header clicks leave the grid empty, which differs from the saved state, so
        // closing asks. Cancel drops that change, and the table keeps what the save button wrote.
        dialog.m_list.ClickColumnHeader(CCellPopedomDlg::ViewColumn);  // toggle 1: every view
        dialog.m_list.ClickColumnHeader(CCellPopedomDlg::ViewColumn);  // toggle 0: nothing at all
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, 3003);
        return IDCANCEL;
    });
    dialog.DoModal();
    // An ASSERT, because the lines below index into the list of boxes.
    ASSERT_EQ(seam.messageBoxes.size(), 3u);
    EXPECT_EQ(seam.messageBoxes[0].caption, CString("确认"));
    EXPECT_EQ(seam.messageBoxes[1].text, CString("您的记录已成功保存！"));
    EXPECT_EQ(seam.messageBoxes[1].caption, CString("成功"));
    EXPECT_EQ(seam.messageBoxes[2].text, CString("是否保存所做的修改？"));
    // The inner query sorts the rows first, so that the joined text has a fixed order to compare
    // with.
    EXPECT_EQ(Value("select group_concat(cellid || operat) from (select cellid, operat from cellpopedom "
                    "where opid = '12' order by cellid, operat)"),
              CString("C2E,C2L"));
}

TEST_F(COperatorDlgTest, PasswordDialogsStoreTheHash)
{
    Run("update operatorpopedom set password = 'old' where id = '12'");
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "old", "系统管理员", "", nullptr);
    struct Case {
        const char* dialog;
        const char* fields[3];  // the three edits in the order 1008, 1006, 1007
        const char* message;
    };
    // The cases share one operator and depend on their order. The first two are refused and leave
    // the password "old" for the third, which changes it to "n1"; the last resets it to "x", the
    // value verified at the end. In the reset dialog, field 1008 takes the account instead of the
    // old password.
    const Case cases[] = {
        {"CChangePasswordDlg", {"bad", "n1", "n1"}, "对不起，你输入的旧密码不正确，请重新输入。"},
        {"CChangePasswordDlg", {"old", "n1", "n2"}, "对不起，你两次输入的新密码不一致，请重新输入。"},
        {"CChangePasswordDlg", {"old", "n1", "n1"}, "密码修改成功。"},
        {"CResetPasswordDlg", {"nobody", "x", "x"}, "对不起，此操作员不存在，请重新输入。"},
        {"CResetPasswordDlg", {"admin", "x", "x"}, "密码修改成功。"},
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        std::unique_ptr<IMyDialog> made(CreateMyDialog(c.dialog));
        ASSERT_NE(made, nullptr);
        seam.AnswerModal([&](CDialog& dialog) {
            Type(dialog, 1008, c.fields[0]);
            Type(dialog, 1006, c.fields[1]);
            Type(dialog, 1007, c.fields[2]);
            Click(dialog, IDOK);
            return IDABORT;
        });
        made->ShowDialog();
        EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.dialog << " " << c.fields[0];
    }
    EXPECT_TRUE(CPasswordHash::Verify("x", Value("select password from operatorpopedom where id = '12'")));
}

// Another desk, a process of its own, resets this operator's password after
// he logged in and typed his old one: his change is refused and the reset
// password stays.
TEST_F(COperatorDlgTest, APasswordResetMeanwhileRefusesTheOwnChange)
{
    Run("update operatorpopedom set password = 'old' where id = '12'");
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "old", "系统管理员", "", nullptr);
    // The hash is made once and kept, so that the final check can compare the stored text itself.
    const CString reset = CPasswordHash::Hash("other");
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CChangePasswordDlg"));
    ASSERT_NE(made, nullptr);
    seam.AnswerModal([&](CDialog& dialog) {
        Type(dialog, 1008, "old");
        Type(dialog, 1006, "n1");
        Type(dialog, 1007, "n1");
        // The other desk starts after the old password was typed and before OK is clicked. That
        // order makes the session's copy of the password out of date at the moment of saving.
        OtherDesk other(ConnectionText("estate"),
                        {("update operatorpopedom set password = '" + reset + "' where id = '12'").toStdString()});
        EXPECT_EQ(other.Failure(), "");
        Click(dialog, IDOK);
        EXPECT_EQ(other.Finish(), "");
        return IDABORT;
    });
    made->ShowDialog();
    EXPECT_EQ(Shown(),
              std::vector<CString>{"密码修改失败。\n操作员“admin”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                   "本次修改没有生效，请重新查询。"});
    EXPECT_EQ(Value("select password from operatorpopedom where id = '12'"), reset);
    // The refused change must not reach the session either: it still holds the password of the
    // login.
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetPassWord(), CString("old"));
}

// Closing with changed rights asks OK or Cancel; OK saves them.
TEST_F(COperatorDlgTest, ClosingChangedCellRightsSavesOnOk)
{
    CCellPopedomDlg dialog("12");
    seam.AnswerModal([&](CDialog&) -> INT_PTR {
        // No rights are stored at first, and this one click on edit also sets view, hence the two
        // rows expected for C2.
        dialog.m_list.ClickItem(1, CCellPopedomDlg::EditColumn);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, 3003);
        return IDCANCEL;
    });
    dialog.DoModal();
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    const UiSeam::MessageBoxShown& question = seam.messageBoxes[0];
    EXPECT_EQ(question.text, CString("是否保存所做的修改？"));
    EXPECT_EQ(question.caption, CString("提示"));
    EXPECT_EQ(question.Icon(), static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(question.Buttons(), static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(seam.messageBoxes[1].text, CString("您的记录已成功保存！"));
    EXPECT_EQ(Value("select group_concat(cellid || operat) from (select cellid, operat from cellpopedom "
                    "where opid = '12' order by cellid, operat)"),
              CString("C2E,C2L"));
}

}  // namespace c_operator_dlg_test
