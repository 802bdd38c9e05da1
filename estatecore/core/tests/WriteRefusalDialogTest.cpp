/*
 * Puts four dialogs through writes that a database trigger aborts, and checks what the user sees.
 * Each case names a dialog, the event to refuse, the input to give and the messages expected; the
 * loop creates the trigger, runs the dialog with that input, compares messages, result and stored
 * data, then drops the trigger. The input runs inside ShowDialog, so it must be handed to the seam
 * first.
 */
#include "DialogFixture.h"

#include "estatecore/core/COperatorDlg.h"
#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/DialogFactory.h"

#include <functional>
#include <memory>

namespace write_refusal_dialog_test {

// The dialogs show a refused write as a failure, stay open, and keep the
// rows they could not delete.
class WriteRefusalDialogTest : public DialogFixture {
protected:
    // The password "old" goes into both the operator row and the session, so the old password
    // typed into CChangePasswordDlg fits whichever is compared and the change gets as far as the
    // refused update. Operator lee is there to be reset and deleted.
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) "
            "values ('N1', '0', 'lee', '李', 'x', '', '', '0');"
            "update operatorpopedom set password = 'old' where id = '12'");
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "old", "系统管理员", "", nullptr);
    }

    // A null va would make name || va null, and group_concat skips nulls; isnull keeps such a
    // config row in the text.
    static CString Snapshot()
    {
        return Value("select (select group_concat(id || name || password, ',') from operatorpopedom) || '/' || "
                     "(select group_concat(id || name, ',') from popedom) || '/' || "
                     "(select group_concat(name || isnull(va, ''), ',') from config)");
    }
};

TEST_F(WriteRefusalDialogTest, RefusedWritesShowTheFailureAndKeepTheDialog)
{
    struct Case {
        const char* dialog;
        const char* trigger;
        std::function<void(CDialog&)> drive;
        std::vector<CString> shown;
    };
    const Case cases[] = {
        {"CChangePasswordDlg",
         "before update on operatorpopedom",
         [](CDialog& dialog) {
             Type(dialog, 1008, "old");
             Type(dialog, 1006, "new");
             Type(dialog, 1007, "new");
             Click(dialog, IDOK);
         },
         {"密码修改失败。\nrefused"}},
        {"CResetPasswordDlg",
         "before update on operatorpopedom",
         [](CDialog& dialog) {
             Type(dialog, 1008, "lee");
             Type(dialog, 1006, "new");
             Type(dialog, 1007, "new");
             Click(dialog, IDOK);
         },
         {"密码修改失败。\nrefused"}},
        {"CMngRegionDlg",
         "before update on config",
         [](CDialog& dialog) {
             Type(dialog, 4001, "M01");
             Type(dialog, 3006, "第一管理处");
             Click(dialog, 3147);
         },
         {"保存失败！\nrefused"}},
        {"COperatorDlg",
         "before delete on operatorpopedom",
         [this](CDialog& made) {
             auto& dialog = dynamic_cast<COperatorDlg&>(made);
             const int count = dialog.m_list.GetItemCount();
             for (int row = 0; row < count; ++row) {
                 if (dialog.m_list.GetItemText(row, 0) == CString("lee"))
                     dialog.m_list.ClickItem(row);
             }
             // The answer is queued before the click because the confirmation opens while Click is
             // still running.
             seam.AnswerMessageBox(IDOK);
             Click(dialog, 32776);
             EXPECT_EQ(dialog.m_list.GetItemCount(), count);
         },
         {"确认要删除吗？", "删除失败！\nrefused"}},
        {"CPartPopedomDlg",
         "before delete on popedom",
         [this](CDialog& made) {
             auto& dialog = dynamic_cast<CPartPopedomDlg&>(made);
             const int count = dialog.m_list.GetItemCount();
             // A failed ASSERT_GT leaves only this lambda, before ClickItem(0) can touch an empty
             // list.
             ASSERT_GT(count, 0);
             dialog.m_list.ClickItem(0);
             seam.AnswerMessageBox(IDOK);
             Click(dialog, 3002);
             EXPECT_EQ(dialog.m_list.GetItemCount(), count);
         },
         {"确认要删除吗？", "删除失败！\nrefused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // The trigger has the same name in every round, so the drop at the end must come before
        // the next create.
        Run(CString("create trigger refuse ") + c.trigger + " begin select raise(abort, 'refused'); end");
        const CString before = Snapshot();
        seam.messageBoxes.clear();
        seam.modals.clear();
        std::unique_ptr<IMyDialog> made(CreateMyDialog(c.dialog));
        ASSERT_NE(made, nullptr);
        seam.AnswerModal([&](CDialog& dialog) {
            c.drive(dialog);
            // A dialog that closed itself on the refused write would not end with this result,
            // which the check below relies on.
            return IDABORT;
        });
        made->ShowDialog();
        EXPECT_EQ(Shown(), c.shown);
        ASSERT_EQ(seam.modals.size(), 1u);
        EXPECT_EQ(seam.modals[0].result, IDABORT);  // still open
        EXPECT_EQ(Snapshot(), before);
        Run("drop trigger refuse");
    }
}

}  // namespace write_refusal_dialog_test
