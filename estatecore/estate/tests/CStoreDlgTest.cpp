/*
 * Drives the list-and-form dialogs CStoreDlg and CStallDlg against a seeded database. Each test
 * hands RunDialog a lambda that runs while the dialog is open: it clicks, types and picks, then
 * compares captions, enabled states, list columns and table rows. The captions of two buttons
 * stand for the state of the form, at rest or being edited. Message boxes are recorded by the
 * seam, so a test clears the record before a step whose messages it compares as a whole, and
 * queues an answer before the step that asks a question.
 */
#include "EstateFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/CStoreDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <functional>
#include <memory>

namespace c_store_dlg_test {

// ADD and MODIFY change their roles with the state: while the form is open, ADD saves it and
// MODIFY cancels it.
enum : int {
    ADD = 3001,
    MODIFY = 4022,
    DEL = 3139,
    NUMBER = 4001,
    NAME = 3006,
    ISCHARGE = 4055,
    STYLE = 4056,
    STANDARD = 4033
};

// Store S9 sits under estate E2, so its number S3 must neither show in the list of E1 nor count as
// a duplicate there.
class CStoreDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '小区');"
            "insert into store (id, pid, number, name) values ('S1', 'E1', 'S1', '一号铺');"
            "insert into store (id, pid, number, name) values ('S2', 'E1', 'S2', '二号铺');"
            "insert into store (id, pid, number, name) values ('S9', 'E2', 'S3', '别处')");
    }

    // Runs the dialog made by name for the estate, the test driving it while it is open.
    void RunDialog(const char* className, const std::function<void(first::CChargedPlaceDlg&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog(className));
        // Both dialogs are reached through their common class CChargedPlaceDlg; a null pointer or
        // another class gives null and ends the helper at the assertion below.
        auto* dialog = dynamic_cast<first::CChargedPlaceDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        // The estate is set before the dialog is shown, as the tests expect the list to be filled
        // with its rows when the lambda starts.
        dialog->m_strPID = "E1";
        // Only queues the lambda; it runs inside ShowDialog below, so references captured by the
        // test are still alive then.
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDOK;
        });
        EXPECT_EQ(made->ShowDialog(), 1);
    }

    // The cast is unchecked: the id must be that of a list control, 4045 in CStoreDlg and 4046 in
    // CStallDlg.
    static CListCtrl& ListOf(CDialog& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    // Joins the two captions, so that one comparison tells the state: "添加|修改" at rest, "保存|取消"
    // while the form is open. CStallDlg writes the same words with two blanks inside.
    static std::string Captions(CDialog& dialog)
    {
        return (TextOf(dialog, ADD) + "|" + TextOf(dialog, MODIFY)).toStdString();
    }
    static void Pick(CDialog& dialog, int id, const CString& text)
    {
        // The search from -1 covers the whole list and wants the exact text, so the text must be
        // one of the entries of the combo box.
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        combo->PickItem(combo->FindStringExact(-1, text));
    }
};

TEST_F(CStoreDlgTest, CaptionsCarryTheStateThroughAddSaveModifyCancelAndDelete)
{
    RunDialog("CStoreDlg", [&](first::CChargedPlaceDlg& dialog) {
        CListCtrl& list = ListOf(dialog, 4045);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S1", "S2"}));
        EXPECT_EQ(Captions(dialog), "添加|修改");
        // No row is selected yet, so there is nothing to change or delete.
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, NUMBER));

        // Add opens an empty form with the combo boxes at their first values.
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保存|取消");
        EXPECT_TRUE(Enabled(dialog, NUMBER));
        // This button now cancels, so it is enabled although no row is selected.
        EXPECT_TRUE(Enabled(dialog, MODIFY));
        EXPECT_EQ(TextOf(dialog, ISCHARGE), CString("是"));
        EXPECT_EQ(TextOf(dialog, STYLE), CString("按月收费"));
        Type(dialog, NUMBER, "S3");
        Type(dialog, NAME, "三号'铺");
        Click(dialog, ADD);
        // A single quote is refused before anything is written.
        EXPECT_EQ(Captions(dialog), "保存|取消");
        Type(dialog, NAME, "三号铺");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S1", "S2", "S3"}));
        // The two combo boxes were never touched, yet their first values are stored with the row.
        EXPECT_EQ(
            Value("select name || '|' || ischarge || '|' || chargestyle from store where pid = 'E1' and number = 'S3'"),
            CString("三号铺|是|按月收费"));

        // Modify the selected row; cancel keeps the typed texts in the closed form.
        list.ClickItem(1);
        EXPECT_EQ(TextOf(dialog, NAME), CString("二号铺"));
        EXPECT_TRUE(Enabled(dialog, MODIFY));
        EXPECT_TRUE(Enabled(dialog, DEL));
        Click(dialog, MODIFY);
        EXPECT_EQ(Captions(dialog), "保存|取消");
        // A row cannot be deleted while it is being edited.
        EXPECT_FALSE(Enabled(dialog, DEL));
        Type(dialog, NAME, "改过");
        Click(dialog, MODIFY);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(TextOf(dialog, NAME), CString("改过"));
        EXPECT_EQ(Value("select name from store where id = 'S2'"), CString("二号铺"));

        // A change that keeps the number passes the duplicate test.
        Click(dialog, MODIFY);
        // The cancel kept the selection, so the form is open on S2 again without another click in
        // the list.
        Type(dialog, NAME, "二号大铺");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(list.GetItemText(1, 1), CString("二号大铺"));
        EXPECT_EQ(Value("select name from store where id = 'S2'"), CString("二号大铺"));

        // Delete removes the selected row from table and list.
        list.ClickItem(0);
        Click(dialog, DEL);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S2", "S3"}));
        EXPECT_EQ(Value("select count(*) from store where pid = 'E1'"), CString("2"));
    });
    EXPECT_TRUE(seam.messageBoxes.size() == 1u);  // the single-quote refusal
}

// A refused save leaves the form open, so the cases run one after the other in the same form and
// ADD means save each time.
TEST_F(CStoreDlgTest, RefusedSavesKeepTheEditingState)
{
    RunDialog("CStoreDlg", [&](first::CChargedPlaceDlg& dialog) {
        struct Case {
            const char* number;
            const char* message;
        };
        const Case cases[] = {
            {"", "对不起，编号不能为空！"},
            {"S1", "对不起，编号为“S1”的记录已存在！"},
        };
        Click(dialog, ADD);
        for (const Case& c : cases) {
            // Shown() is compared as a whole below, so the message of the case before must be
            // gone.
            seam.messageBoxes.clear();
            Type(dialog, NUMBER, c.number);
            Click(dialog, ADD);
            // Has to be an ASSERT: the next line reads the first message box, which must exist.
            ASSERT_EQ(Shown(), std::vector<CString>{c.message}) << c.number;
            EXPECT_EQ(seam.messageBoxes[0].caption, CString("提示："));
            EXPECT_EQ(Captions(dialog), "保存|取消");
        }
        // The same number in another estate is no duplicate; "S3" exists only there.
        Type(dialog, NUMBER, "S3");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");

        // Changing a number to that of another row is refused.
        ListOf(dialog, 4045).ClickItem(0);
        // Row 0 is S1, so S2 is the number of its neighbour and not its own.
        Click(dialog, MODIFY);
        seam.messageBoxes.clear();
        Type(dialog, NUMBER, "S2");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“S2”的记录已存在！"});
        EXPECT_EQ(Captions(dialog), "保存|取消");
    });
    // Only the row saved above counts here; S9 has the same number but another pid.
    EXPECT_EQ(Value("select count(*) from store where pid = 'E1' and number = 'S3'"), CString("1"));
}

// The table is dropped only once the dialog is open and its list filled, so that each later write
// fails while the list still has rows to compare.
TEST_F(CStoreDlgTest, AFailedSaveOrDeleteSaysSoAndLeavesTheListAsItWas)
{
    RunDialog("CStoreDlg", [&](first::CChargedPlaceDlg& dialog) {
        CListCtrl& list = ListOf(dialog, 4045);
        Run("drop table store");
        Click(dialog, ADD);
        Type(dialog, NUMBER, "S7");
        Click(dialog, ADD);
        ASSERT_EQ(Shown().size(), 1u);
        // Only the first line is fixed by the test; the text after it is left open.
        EXPECT_EQ(FirstLine(Shown()[0]), CString("保存失败"));
        EXPECT_EQ(seam.messageBoxes[0].caption, CString("失败"));
        EXPECT_EQ(Captions(dialog), "保存|取消");
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S1", "S2"}));

        // Cancels the form that the failed save left open; otherwise the click on a row would
        // raise the question whether to save.
        Click(dialog, MODIFY);
        list.ClickItem(0);
        Click(dialog, MODIFY);
        Type(dialog, NAME, "新名");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保存|取消");
        // The typed name must not reach the list when the write failed.
        EXPECT_EQ(list.GetItemText(0, 1), CString("一号铺"));

        // Closes the form again, as delete is disabled during editing.
        Click(dialog, MODIFY);
        seam.messageBoxes.clear();
        Click(dialog, DEL);
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_EQ(FirstLine(Shown()[0]), CString("删除失败"));
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S1", "S2"}));
    });
}

TEST_F(CStoreDlgTest, LeavingAnUnsavedFormAsksFirst)
{
    RunDialog("CStoreDlg", [&](first::CChargedPlaceDlg& dialog) {
        CListCtrl& list = ListOf(dialog, 4045);
        // No abandons the form; the typed text stays until a row is shown.
        Click(dialog, ADD);
        Type(dialog, NUMBER, "S5");
        // The answer is queued first, because the click on the row raises the question at once.
        seam.AnswerMessageBox(IDNO);
        list.ClickItem(0);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置？"});
        EXPECT_EQ(Captions(dialog), "添加|修改");
        // Neither row was added: the list still has just S1 and S2.
        EXPECT_EQ(Column(list, 0).size(), 2u);
        // Yes saves it.
        Click(dialog, ADD);
        Type(dialog, NUMBER, "S6");
        seam.AnswerMessageBox(IDYES);
        // The click itself saves the form, so S6 is in the list without a click on ADD.
        list.ClickItem(1);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"S1", "S2", "S6"}));
    });
}

// Uses CStallDlg, which also covers its own captions and list id.
TEST_F(CStoreDlgTest, ChargeSwitchAndMultipleSelection)
{
    RunDialog("CStallDlg", [&](first::CChargedPlaceDlg& dialog) {
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        Type(dialog, NUMBER, "T1");
        Type(dialog, STANDARD, "5");
        Pick(dialog, STYLE, "按年收费");
        // Switching the charge off puts the style back to its first value, empties the standard
        // and locks both, so the picked "按年收费" and the typed "5" are lost.
        Pick(dialog, ISCHARGE, "否");
        EXPECT_FALSE(Enabled(dialog, STYLE));
        EXPECT_FALSE(Enabled(dialog, STANDARD));
        EXPECT_EQ(TextOf(dialog, STYLE), CString("按月收费"));
        EXPECT_EQ(TextOf(dialog, STANDARD), CString(""));
        Pick(dialog, ISCHARGE, "是");
        EXPECT_TRUE(Enabled(dialog, STYLE));
        Click(dialog, ADD);
        // The click before saved T1; this one opens a new form for T2.
        Click(dialog, ADD);
        Type(dialog, NUMBER, "T2");
        Click(dialog, ADD);

        CListCtrl& list = ListOf(dialog, 4046);
        list.ClickItem(0);
        // Adds the second row to the selection instead of replacing it. Modify needs exactly one
        // row, delete takes several.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_TRUE(Enabled(dialog, DEL));
        // One click removes both rows, from the list and from the table.
        Click(dialog, DEL);
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_EQ(Value("select count(*) from stall"), CString("0"));
    });
}

// Checks both layouts as the dialogs open, before any click.
TEST_F(CStoreDlgTest, Screenshots)
{
    for (const char* name : {"CStoreDlg", "CStallDlg"}) {
        RunDialog(name, [&](first::CChargedPlaceDlg& dialog) { ExpectTidyLayout(dialog, name, true); });
    }
}

}  // namespace c_store_dlg_test
