/*
 * Tests two dialogs that share the cleanexamine table: one arranges cleaning jobs, the other
 * records their inspection. Both are driven through simulated input on two planted jobs, and the
 * outcome is read from the list, the form and the table. A recurring theme is which row a write
 * lands in: an edit belongs to the job it was begun on, even when a click on another row triggers
 * the save. Another is that the arranging side must not lose inspection data, nor the inspecting
 * side change arrangement data.
 */
#include "RegisterFixture.h"

#include "estatecore/services/CCleanArrangeDlg.h"
#include "estatecore/services/CCleanExamineDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDate>

namespace cleaning_registers_test {

// MODIFY and CLEANER are used in both dialogs. Saving differs: the arranging dialog saves through
// ADD, the inspecting one has its own SAVE button.
enum : int { ADD = 3001, MODIFY = 4022, DEL = 3139, SAVE = 3147, ITEM = 3006, SORT = 3007, CLEANER = 5046 };
enum : int { ARRANGED = 5047, ARRANGE_LIST = 5043, EXAMINE_LIST = 5052, FACTTIME = 5060, CIRCS = 5055 };
enum : int { CENSOR = 5056, EXAMINED = 5057, EREMARK = 5062 };

// Two jobs, "楼道" already inspected by 李四 and "草坪" not yet.
class CleaningRegistersTest : public RegisterFixture {
protected:
    // J2 gets no censor or examinedate, so those columns stay null and a later "is null" query can
    // prove that nothing was written to them.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        Run("insert into cleanexamine (id, pid, name, cleansort, purifier, arrangedate, censor, examinedate) values "
            "('J1', '0', '楼道', '日常保洁', '王五', '2024-03-01', '李四', '2024-03-02');"
            "insert into cleanexamine (id, pid, name, cleansort, purifier, arrangedate) values "
            "('J2', '0', '草坪', '日常保洁', '赵六', '2024-03-05')");
    }

    // Reads "添  加|修  改" while browsing and "保  存|取  消" while a job is being entered or changed.
    static std::string Arrange(CDialog& dialog) { return Captions(dialog, ADD, MODIFY); }
};

TEST_F(CleaningRegistersTest, JobsAreAddedAndChangedByTheirUniqueItem)
{
    RunByName<first::CCleanArrangeDlg>("CCleanArrangeDlg", [&](first::CCleanArrangeDlg& dialog) {
        CListCtrl& list = ListOf(dialog, ARRANGE_LIST);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"楼道", "草坪"}));
        EXPECT_EQ(Arrange(dialog), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, ITEM));

        struct Refusal {
            const char* item;
            const char* message;
        };
        // The second case repeats the item of planted job J1; the message quotes the item that
        // collided.
        const Refusal refusals[] = {{"", "对不起，清洁项目不能为空！"}, {"楼道", "对不起，编号为“楼道”的记录已存在！"}};
        Click(dialog, ADD);
        EXPECT_EQ(Arrange(dialog), "保  存|取  消");
        // A refusal leaves the entry open, so the next case can type over the item without
        // pressing ADD to begin again.
        for (const Refusal& r : refusals) {
            seam.messageBoxes.clear();
            Type(dialog, ITEM, r.item);
            Click(dialog, ADD);
            ASSERT_EQ(Shown(), std::vector<CString>{r.message}) << r.item;
            EXPECT_EQ(Arrange(dialog), "保  存|取  消");
        }
        Type(dialog, ITEM, "电梯");
        Pick(dialog, SORT, "专项清洁");
        Type(dialog, CLEANER, "钱七");
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(ARRANGED))->PickDateTime(QDate(2024, 4, 8).startOfDay());
        Click(dialog, ADD);
        EXPECT_EQ(Arrange(dialog), "添  加|修  改");
        // The date picked as the start of 8 April is stored as plain "2024-04-08" without a time.
        // The pid of 0 was not entered by the test; the dialog supplies it.
        EXPECT_EQ(Value("select pid || '|' || cleansort || '|' || purifier || '|' || arrangedate from cleanexamine "
                        "where name = '电梯'"),
                  CString("0|专项清洁|钱七|2024-04-08"));
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"楼道", "草坪", "电梯"}));

        // Renaming to another job's item is refused; renaming to a new one keeps the check.
        seam.messageBoxes.clear();
        // Row 0 is J1, the job that already has an inspector, so losing the check during a rename
        // would show.
        list.ClickItem(0);
        EXPECT_EQ(TextOf(dialog, CLEANER), CString("王五"));
        Click(dialog, MODIFY);
        Type(dialog, ITEM, "草坪");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“草坪”的记录已存在！"});
        // The refused rename left the entry open, so a new item can be typed straight away.
        Type(dialog, ITEM, "楼梯");
        Click(dialog, ADD);
        // The row is looked up by its old id: the rename changes J1 in place, and 李四 is still its
        // inspector.
        EXPECT_EQ(Value("select name || '|' || censor from cleanexamine where id = 'J1'"), CString("楼梯|李四"));
        EXPECT_EQ(list.GetItemText(0, 0), CString("楼梯"));
        ExpectTidyLayout(dialog, "CCleanArrangeDlg", true);
    });
}

TEST_F(CleaningRegistersTest, APendingJobIsStoredIntoItsOwnRowBeforeAClickIsActedOn)
{
    RunByName<first::CCleanArrangeDlg>("CCleanArrangeDlg", [&](first::CCleanArrangeDlg& dialog) {
        CListCtrl& list = ListOf(dialog, ARRANGE_LIST);
        // Row 1 is 草坪 (J2). The later click goes to row 0, so edited row and clicked row differ.
        list.ClickItem(1);
        Click(dialog, MODIFY);
        Type(dialog, CLEANER, "孙八");
        seam.AnswerMessageBox(IDYES);
        list.ClickItem(0);
        ASSERT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置。"});
        // 孙八 belongs to 草坪, where the change began. A save that used the newly clicked row would
        // have put it into 楼道 instead.
        EXPECT_EQ(Value("select group_concat(name || ':' || purifier, ',') from cleanexamine"),
                  CString("楼道:王五,草坪:孙八"));
        // Once the save is done the click is carried out, and the form shows the cleaner of 楼道.
        EXPECT_EQ(TextOf(dialog, CLEANER), CString("王五"));

        // No: the new job is dropped and the clicked row shown.
        Click(dialog, ADD);
        Type(dialog, ITEM, "门厅");
        seam.AnswerMessageBox(IDNO);
        list.ClickItem(1);
        EXPECT_EQ(Arrange(dialog), "添  加|修  改");
        EXPECT_EQ(TextOf(dialog, ITEM), CString("草坪"));
        // The count is still the two planted jobs, so 门厅 was not stored.
        EXPECT_EQ(Value("select count(*) from cleanexamine"), CString("2"));
    });
}

TEST_F(CleaningRegistersTest, DeletedJobsLeaveNothingToChangeAndRefusedWritesKeepTheList)
{
    // Inserted directly, since the dialog would refuse a second 楼道, and before it opens, so that
    // the list loads three jobs.
    Run("insert into cleanexamine (id, pid, name) values ('J3', '0', '楼道')");
    RunByName<first::CCleanArrangeDlg>("CCleanArrangeDlg", [&](first::CCleanArrangeDlg& dialog) {
        CListCtrl& list = ListOf(dialog, ARRANGE_LIST);
        list.ClickItem(0);
        Click(dialog, DEL);
        // This dialog deletes without asking for confirmation.
        EXPECT_TRUE(seam.messageBoxes.empty());
        // Only the job as listed goes: another of the same item stays, listed;
        // the form forgets the deleted job.
        EXPECT_EQ(Value("select count(*) from cleanexamine where id <> 'J1'"), CString("2"));
        // The two counts work together: two rows other than J1 and two rows in total mean J1 is
        // gone while J2 and J3 remain.
        EXPECT_EQ(Value("select count(*) from cleanexamine"), CString("2"));
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"草坪", "楼道"}));
        EXPECT_EQ(TextOf(dialog, ITEM), CString());
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, DEL));

        RefuseWrites("cleanexamine");
        // With J1 deleted, row 0 is now 草坪, whose cleaner is 赵六.
        list.ClickItem(0);
        Click(dialog, MODIFY);
        Type(dialog, CLEANER, "周九");
        Click(dialog, ADD);
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        EXPECT_TRUE(seam.messageBoxes[0].text.Find("保存失败") == 0) << seam.messageBoxes[0].text;
        EXPECT_EQ(Arrange(dialog), "保  存|取  消");
        // The list still shows the stored cleaner, not the typed 周九, because the write did not
        // succeed.
        EXPECT_EQ(list.GetItemText(0, 2), CString("赵六"));
    });
}

TEST_F(CleaningRegistersTest, TheCheckWritesOnlyItsOwnColumnsIntoTheRowItWasBegunOn)
{
    RunByName<first::CCleanExamineDlg>("CCleanExamineDlg", [&](first::CCleanExamineDlg& dialog) {
        CListCtrl& list = ListOf(dialog, EXAMINE_LIST);
        EXPECT_EQ(Captions(dialog, SAVE, MODIFY), "保  存|修  改");
        EXPECT_FALSE(Enabled(dialog, SAVE));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        list.ClickItem(0);
        EXPECT_EQ(TextOf(dialog, CENSOR), CString("李四"));
        // While browsing, both fields are locked. Beginning a check unlocks SAVE but leaves the
        // cleaner locked, as that belongs to the arrangement.
        EXPECT_FALSE(Enabled(dialog, CLEANER));
        EXPECT_FALSE(Enabled(dialog, CENSOR));

        Click(dialog, MODIFY);
        EXPECT_TRUE(Enabled(dialog, SAVE));
        EXPECT_FALSE(Enabled(dialog, CLEANER));
        // Text is forced into the locked field on purpose: the save must ignore it, and the query
        // below still finds 王五.
        Type(dialog, CLEANER, "不存");
        Type(dialog, FACTTIME, "2小时");
        Pick(dialog, CIRCS, "不合格");
        Type(dialog, EREMARK, "返工");
        // A click on another job first stores the open check into job 楼道.
        seam.AnswerMessageBox(IDYES);
        list.ClickItem(1);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置。"});
        // The stored string mixes kept and new values: 王五, 李四 and 2024-03-02 come from the planted
        // row, while 2小时, 不合格 and 返工 come from this check.
        EXPECT_EQ(Value("select purifier || '|' || facttime || '|' || examinecircs || '|' || censor || '|' || "
                        "examinedate || '|' || eremark from cleanexamine where id = 'J1'"),
                  CString("王五|2小时|不合格|李四|2024-03-02|返工"));
        // J2 was the row clicked when the save ran, yet none of the check went into it.
        EXPECT_EQ(Value("select facttime is null from cleanexamine where id = 'J2'"), CString("1"));
        EXPECT_EQ(list.GetItemText(0, 6), CString("2小时"));
        // J2 has no inspector yet; its null shows as an empty field and replaces the 李四 of the row
        // before.
        EXPECT_EQ(TextOf(dialog, CENSOR), CString(""));
        EXPECT_EQ(TextOf(dialog, CLEANER), CString("赵六"));

        // Cancel stores nothing; the typed text stays until a row is shown.
        Click(dialog, MODIFY);
        Type(dialog, CENSOR, "吴十");
        // The second click on MODIFY, with a check open, acts as cancel.
        Click(dialog, MODIFY);
        EXPECT_FALSE(Enabled(dialog, SAVE));
        EXPECT_EQ(TextOf(dialog, CENSOR), CString("吴十"));
        // Still null rather than 吴十 or an empty string, so the cancelled check made no write.
        EXPECT_EQ(Value("select censor is null from cleanexamine where id = 'J2'"), CString("1"));

        // A refused write is reported; the check stays open and the list as it was.
        RefuseWrites("cleanexamine");
        Click(dialog, MODIFY);
        Type(dialog, CENSOR, "郑一");
        seam.messageBoxes.clear();
        Click(dialog, SAVE);
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0) << seam.messageBoxes[0].text;
        EXPECT_TRUE(Enabled(dialog, SAVE));
        EXPECT_EQ(list.GetItemText(1, 13), CString());
        // Cancels the check that the refused write left open, so the layout is examined in
        // browsing state.
        Click(dialog, MODIFY);
        ExpectTidyLayout(dialog, "CCleanExamineDlg", true);
    });
}

}  // namespace cleaning_registers_test
