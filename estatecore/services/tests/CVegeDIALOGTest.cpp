/*
 * Drives the vegetation dialog by simulated clicks and typing, and checks button captions, message
 * boxes, list contents and the rows left in the database. The fixture plants two rows before a
 * test opens the dialog by name, and the steps run in the callback that receives it. Message boxes
 * gather in the shared seam, so a test clears them before comparing the whole list of texts, and
 * queues an answer before the click that will raise a question. The last test adds a second
 * process with an uncommitted insert to show how two desks saving one number are kept apart.
 */
#include "RegisterFixture.h"

#include "estatecore/services/CVegeDIALOG.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

namespace c_vege_dialog_test {

// ADD and MODIFY change their role with their caption: while an entry is open, ADD saves it and
// MODIFY cancels it.
enum : int { LIST = 3000, ADD = 3001, DEL = 3002, MODIFY = 3004, NUMBER = 3016, NAME = 3006, SORT = 3007 };

// Plants 001 银杏 and 002 月季.
class CVegeDIALOGTest : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        Run("insert into vegetationdata (id, pid, number, name, sort, unit) values ('V1', '0', '001', '银杏', '乔木', "
            "'株');"
            "insert into vegetationdata (id, pid, number, name, sort, unit) values ('V2', '0', '002', '月季', '花卉', "
            "'株')");
    }

    // Both captions are read as one string because together they tell the mode: "增  加|修  改" while
    // browsing, "保  存|取  消" while an entry is open.
    static std::string State(CDialog& dialog) { return Captions(dialog, ADD, MODIFY); }
};

TEST_F(CVegeDIALOGTest, PlantsAreStoredTrimmedUnderAUniqueNumber)
{
    RunByName<CVegeDIALOG>("CVegeDIALOG", [&](CVegeDIALOG& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        EXPECT_EQ(State(dialog), "增  加|修  改");
        // No row is chosen on opening, so there is nothing to modify, and the fields stay locked
        // until an entry is begun.
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, NUMBER));
        Click(dialog, ADD);
        EXPECT_EQ(State(dialog), "保  存|取  消");
        struct Refusal {
            const char* number;
            const char* name;
            const char* message;
        };
        // The blanks matter: "  " has to count as empty, and " 001 " has to collide with the
        // stored 001, so trimming must come before both checks. The third case uses the free
        // number 003 to get past them to the name check.
        const Refusal refusals[] = {
            {"  ", "松树", "对不起，植被代号不能为空，请输入你要添加的代号。"},
            {" 001 ", "松树", "对不起，该物资代号已经存在，请重新输入新的代号。"},
            {"003", " ", "对不起，名称不能为空，请输入你要添加的名称。"},
        };
        for (const Refusal& r : refusals) {
            seam.messageBoxes.clear();
            Type(dialog, NUMBER, r.number);
            Type(dialog, NAME, r.name);
            Click(dialog, ADD);
            ASSERT_EQ(Shown(), std::vector<CString>{r.message}) << r.number;
            EXPECT_EQ(State(dialog), "保  存|取  消");
        }
        seam.messageBoxes.clear();
        // The typed blanks must not reach the row: the query below finds it by the exact number
        // '003' and expects the bare name.
        Type(dialog, NUMBER, " 003 ");
        Type(dialog, NAME, " 松树 ");
        Pick(dialog, SORT, "灌木");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"你的记录已经成功保存。"});
        EXPECT_EQ(State(dialog), "增  加|修  改");
        // The test never enters a unit, so 个 has to come from the dialog itself.
        EXPECT_EQ(Value("select name || '|' || sort || '|' || unit from vegetationdata where number = '003'"),
                  CString("松树|灌木|个"));
        // Two planted rows plus the new one, listed without reopening the dialog.
        EXPECT_EQ(list.GetItemCount(), 3);
        ExpectTidyLayout(dialog, "CVegeDIALOG", true);
    });
}

TEST_F(CVegeDIALOGTest, AChangeReplacesTheRowOrLeavesItWhole)
{
    RunByName<CVegeDIALOG>("CVegeDIALOG", [&](CVegeDIALOG& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        list.ClickItem(0);
        EXPECT_EQ(TextOf(dialog, NAME), CString("银杏"));
        EXPECT_EQ(TextOf(dialog, SORT), CString("乔木"));
        Click(dialog, MODIFY);
        Type(dialog, NAME, "");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，名称不能为空，请输入你要添加的名称。"});
        // The empty name is refused before the stored row is touched.
        EXPECT_EQ(Value("select name from vegetationdata where id = 'V1'"), CString("银杏"));

        // A refused insert takes the delete of the old row back with it.
        RefuseWrites("vegetationdata");
        seam.messageBoxes.clear();
        Type(dialog, NAME, "白果");
        Click(dialog, ADD);
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        // Find returning 0 means the text starts with this prefix; what follows it is left open.
        EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0) << seam.messageBoxes[0].text;
        EXPECT_EQ(Value("select name from vegetationdata where id = 'V1'"), CString("银杏"));
        // The entry stays open after the failure, so the typed 白果 can be saved by another click
        // once writes are allowed again.
        EXPECT_EQ(State(dialog), "保  存|取  消");

        Run("drop trigger refuse_insert");
        Click(dialog, ADD);
        // One row is left under 001, with the new name, and the last 1 says its id is no longer
        // V1: a change deletes the old row and inserts one under a new id.
        EXPECT_EQ(Value("select count(*) || '|' || max(name) || '|' || (max(id) <> 'V1') from vegetationdata where "
                        "number = '001'"),
                  CString("1|白果|1"));
    });
}

TEST_F(CVegeDIALOGTest, DeletesAskOnceAndAClickMayDropTheOpenEntry)
{
    RunByName<CVegeDIALOG>("CVegeDIALOG", [&](CVegeDIALOG& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        Click(dialog, ADD);
        Type(dialog, NUMBER, "004");
        // The answer has to be queued first, because the question comes up while the click is
        // still being handled.
        seam.AnswerMessageBox(IDNO);
        list.ClickItem(1);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置。"});
        // Answering No drops entry 004 and goes on with the click, so the form shows row 1, which
        // is 002.
        EXPECT_EQ(TextOf(dialog, NAME), CString("月季"));
        EXPECT_EQ(State(dialog), "增  加|修  改");
        EXPECT_EQ(Value("select count(*) from vegetationdata"), CString("2"));

        // Row 1 is still chosen from the click above. Cancel must leave both plants; OK then
        // removes 002.
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(list.GetItemCount(), 2);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        // Earlier boxes are not cleared in this test, so the last one is examined.
        EXPECT_EQ(seam.messageBoxes.back().text, CString("确认要删除吗？"));
        EXPECT_EQ(Value("select group_concat(number) from vegetationdata"), CString("001"));
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"001"});
        // The deleted plant was the chosen one, and no other takes its place, so both buttons
        // lock.
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
    });
}

// Another desk, a process of its own, has written plant 003 and not yet
// committed it when this desk saves 003: the number check runs in this
// desk's transaction, waits for the other desk and refuses.
TEST_F(CVegeDIALOGTest, ANumberAnotherDeskIsSavingIsRefused)
{
    RunByName<CVegeDIALOG>("CVegeDIALOG", [&](CVegeDIALOG& dialog) {
        Click(dialog, ADD);
        Type(dialog, NUMBER, "003");
        Type(dialog, NAME, "松树");
        // The entry is filled in before the other desk starts, so that the save is the one step
        // that meets the uncommitted row.
        OtherDesk other(ConnectionText("estate"),
                        {"insert into vegetationdata (id, pid, number, name) values ('V3', '0', '003', '柳树')"});
        // Without this check a failed insert on the other desk would leave no conflict to test.
        ASSERT_EQ(other.Failure(), "");
        Click(dialog, ADD);
        EXPECT_EQ(other.Finish(), "");
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该物资代号已经存在，请重新输入新的代号。"});
    });
    // Had both desks stored 003, group_concat would return two names here.
    EXPECT_EQ(Value("select group_concat(name) from vegetationdata where number = '003'"), CString("柳树"));
}

}  // namespace c_vege_dialog_test
