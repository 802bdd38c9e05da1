/*
 * Runs the dialog for simple fee items and checks that its list and the nbfeeitem table stay in
 * step. SetUp stores one active item and one with stop 1, which the list leaves out. ADD and
 * MODIFY change meaning while a form is open, becoming save and cancel, so tests read the two
 * captions to tell which state the dialog is in.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CNBFeeItemDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace cnb_fee_item_dlg_test {

enum : int { NAME = 3006, PRICE = 19123, REMARK = 3007, ADD = 3001, MODIFY = 3004, DEL = 3139 };

class CNBFeeItemDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // 打字费 counts as deleted through its stop value, which lets a test use the name again.
        Run("insert into nbfeeitem (id, name, unprice, stop) values ('N1', '复印费', '1', '0');"
            "insert into nbfeeitem (id, name, unprice, stop) values ('N2', '打字费', '2', '1')");
    }
    void Drive(const std::function<void(CNBFeeItemDlg&)>& drive)
    {
        CNBFeeItemDlg dialog;
        RunModal<CNBFeeItemDlg>(dialog, drive);
    }
    // Joins both captions so that one comparison shows whether the form is open.
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, MODIFY)).toStdString(); }
};

TEST_F(CNBFeeItemDlgTest, AddModifyAndDeleteKeepTheListAndTableTogether)
{
    Drive([&](CNBFeeItemDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, NAME));

        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        EXPECT_EQ(Text(dialog, PRICE), CString("0"));
        // A deleted item's name is free again.
        Type(dialog, NAME, "打字费");
        // Clearing the price doesn't leave it empty: it goes back to 0, and that is what gets
        // stored.
        Type(dialog, PRICE, "");
        EXPECT_EQ(Text(dialog, PRICE), CString("0"));
        Type(dialog, REMARK, "按页");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添  加|修  改");
        EXPECT_EQ(dialog.m_list.GetItemText(1, 2), CString("按页"));

        dialog.m_list.ClickItem(0);
        EXPECT_TRUE(Enabled(dialog, DEL));
        Click(dialog, MODIFY);
        // The name now belongs to the active item added above, so it is refused here although the
        // same name was accepted before.
        Type(dialog, NAME, "打字费");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("此名称已存在，请重新输入！"));
        Type(dialog, NAME, "");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("名称不能为空，请输入！"));
        Type(dialog, NAME, "复印费A");
        Type(dialog, PRICE, "1.5");
        Click(dialog, ADD);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 0), CString("复印费A"));

        dialog.m_list.ClickItem(1);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
    });
    // Deleting sets stop to 1 and keeps the row, so 打字费 appears twice: the seeded one at 2 and the
    // one just deleted at 0.
    EXPECT_EQ(Count("select group_concat(name || ':' || unprice || ':' || stop) from "
                    "(select * from nbfeeitem order by name, unprice desc)"),
              "打字费:2:1,打字费:0:1,复印费A:1.5:0");
}

TEST_F(CNBFeeItemDlgTest, AnUnsavedEditIsAskedAboutBeforeMovingOn)
{
    Drive([&](CNBFeeItemDlg& dialog) {
        Click(dialog, ADD);
        Type(dialog, NAME, "");
        // Yes with a refused save keeps the form.
        seam.AnswerMessageBox(IDYES);
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
        Type(dialog, NAME, "装订费");
        seam.AnswerMessageBox(IDYES);
        // Leaving the dialog raises the same question, and this time the name is valid and gets
        // stored.
        Click(dialog, 3003);
    });
    EXPECT_EQ(Count("select count(*) from nbfeeitem where name = '装订费'"), "1");
}

TEST_F(CNBFeeItemDlgTest, AFailedSaveSaysSoAndAddsNoRow)
{
    Run("create trigger refuse before insert on nbfeeitem begin select raise(abort, 'refused'); end");
    Drive([&](CNBFeeItemDlg& dialog) {
        Click(dialog, ADD);
        Type(dialog, NAME, "装订费");
        Click(dialog, ADD);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        // The form stays in its saving state, so the entry can be tried again.
        EXPECT_EQ(Captions(dialog), "保  存|取  消");
    });
}

TEST_F(CNBFeeItemDlgTest, Screenshot)
{
    Drive([&](CNBFeeItemDlg& dialog) { ExpectTidyLayout(dialog, "CNBFeeItemDlg", true); });
}

}  // namespace cnb_fee_item_dlg_test
