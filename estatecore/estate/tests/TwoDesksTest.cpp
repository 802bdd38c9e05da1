// Two desks saving at the same moment: the other desk, a process of its own,
// has written a row with the same number (or a row that makes a number stay)
// and not yet committed it when this desk saves. This desk's check runs in
// its own transaction, so it waits for the other desk, sees the row and
// refuses; the number is never given twice.
#include "EstateFixture.h"

#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CBuildingEDlg.h"
#include "estatecore/estate/CCellDlg.h"
#include "estatecore/estate/CCellEDlg.h"
#include "estatecore/estate/CEstateEDlg.h"
#include "estatecore/estate/CFloorsDlg.h"
#include "estatecore/estate/CRoomDlg.h"
#include "testsupport/OtherDesk.h"

namespace two_desks_test {

// In the list dialogs ADD is clicked twice: the first click, made while the form is filled, opens
// a new entry, and the second, made by Race, saves it. The editors are saved with SAVE instead.
enum : int { ADD = 3001, MODIFY = 4022, SAVE = 3147 };

using Rows = std::vector<std::string>;

// One race with its expected end. Expect passes `other` back into `save`, so the rows are written
// down once and the same list reaches the other desk.
struct Case {
    const char* what;
    Rows other;                             // the other desk's rows
    std::function<void(const Rows&)> save;  // this desk's save, made while the other desk holds them
    const char* message;                    // what this desk is told
    const char* query;                      // what the account set holds afterwards
    // Compared as text with what Count returns, so a query may yield a row count such as "1" or a
    // column value such as "A01-3-1-0102".
    const char* expected;
};

// Control passes from Expect to a case's `save`, which builds a fresh dialog and hands it to Race;
// Race provokes the clash, and Expect then compares the message and the stored data.
class TwoDesksTest : public EstateFixture {
protected:
    void SetUp() override
    {
        EstateFixture::SetUp();
        LogInAdmin("40698C7A188B97BC4C32D8DD0B27B9E9");
    }

    // Fills the form, then clicks the save button while the other desk holds its rows.
    template <typename Dialog>
    void Race(Dialog& dialog, const Rows& other, const std::function<void(Dialog&)>& fill, int saveButton)
    {
        // The callback works on the open dialog, so filling, the other desk's write and the save
        // all happen within one modal run.
        RunModal<Dialog>(dialog, [&](Dialog& d) {
            fill(d);
            // Started only after the form is filled: whatever the dialog reads on opening or while
            // being typed into comes before the other desk's rows, which leaves the save itself to
            // find them.
            OtherDesk desk(ConnectionText("estate"), other);
            // ASSERT_EQ returns from this lambda only, not from the test. If the other desk could
            // not write its rows, the save is not clicked, and Expect still goes on to compare the
            // messages and the data.
            ASSERT_EQ(desk.Failure(), "");
            Click(d, saveButton);
            // Reached only after Click has returned. A save that waits for the other desk's commit
            // therefore cannot rely on this call to bring that commit about.
            EXPECT_EQ(desk.Finish(), "");
        });
    }

    // The cases of one test run in order on the same data, with no reset between them, so a row
    // committed in one case is still there in the next. New cases need ids and numbers that do not
    // collide with earlier ones.
    void Expect(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Without this the messages of earlier cases would still be in the list compared
            // below.
            seam.messageBoxes.clear();
            c.save(c.other);
            // The whole list is compared, so a second message box fails the case just as a missing
            // one does.
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.what;
            EXPECT_EQ(Count(c.query), c.expected) << c.what;
        }
    }
};

// Covers the dialogs that add and change rows in their own list. Three cases clash on a number;
// the last clashes on a charge.
TEST_F(TwoDesksTest, TheListsCheckNumbersAndChargesInTheTransactionOfTheSave)
{
    const std::vector<Case> cases = {
        {"a building",
         {"insert into building (id, pid, num, number, name) values ('B7', 'E1', 'A01-7', '7', '七号楼')"},
         [&](const Rows& other) {
             CBuildingDlg dialog;
             dialog.m_strPID = "E1";
             Race<CBuildingDlg>(
                 dialog, other,
                 [&](CBuildingDlg& d) {
                     // Typing 7 under E1 leads to A01-7, the other desk's number. The expected
                     // count of 1 is that desk's row alone: 2 would mean both saves went through.
                     Click(d, ADD);
                     Type(d, 3016, "7");
                     Type(d, 4040, "6");
                     Type(d, 4041, "2");
                 },
                 ADD);
         },
         "对不起，编号为“7”的记录已存在！",
         "select count(*) from building where num = 'A01-7'",
         "1"},
        {"a cell",
         {"insert into cell (id, pid, num, name) values ('C7', 'B1', 'A01-3-7', '7单元')"},
         [&](const Rows& other) {
             CCellDlg dialog;
             dialog.m_strPID = "B1";
             Race<CCellDlg>(
                 dialog, other,
                 [&](CCellDlg& d) {
                     Click(d, ADD);
                     // Only the name is typed. The 7 in it makes the number A01-3-7 under B1, and
                     // the refusal quotes the name, not the number.
                     Type(d, 3006, "7单元");
                 },
                 ADD);
         },
         "对不起，名称为“7单元”的记录已存在！",
         "select count(*) from cell where num = 'A01-3-7'",
         "1"},
        {"a room",
         {"insert into room (id, pid, num, name) values ('R7', 'C1', 'A01-3-1-0107', '0107')"},
         [&](const Rows& other) {
             first::CRoomDlg dialog;
             dialog.m_strPID = "C1";
             Race<first::CRoomDlg>(
                 dialog, other,
                 [&](first::CRoomDlg& d) {
                     Click(d, ADD);
                     // Under C1 the name 0107 becomes the last part of the number, A01-3-1-0107.
                     Type(d, 3006, "0107");
                 },
                 ADD);
         },
         "对不起，名称为“0107”的记录已存在！",
         "select count(*) from room where num = 'A01-3-1-0107'",
         "1"},
        // Money rows name a room by its number: a room the other desk charges keeps it.
        {"a room renamed while it is charged",
         {"insert into oncecharge (id, pid, roomid) values ('O7', '0', 'A01-3-1-0102')"},
         [&](const Rows& other) {
             first::CRoomDlg dialog;
             dialog.m_strPID = "C1";
             Race<first::CRoomDlg>(
                 dialog, other,
                 [&](first::CRoomDlg& d) {
                     // This click must land on R2, room 0102, which the charge and the query both
                     // refer to. The 0107 room left by the case before is in the same list and
                     // must not take its place.
                     ListOf(d, 4064).ClickItem(1);
                     Click(d, MODIFY);
                     // The other desk writes no room 0112, so the refusal comes from its charge on
                     // 0102 and not from a duplicate. The query then proves that R2 kept its old
                     // number.
                     Type(d, 3006, "0112");
                 },
                 ADD);
         },
         "对不起，该房间已有收费记录，不能修改名称！",
         "select num from room where id = 'R2'",
         "A01-3-1-0102"},
    };
    Expect(cases);
}

// Covers the editors, opened directly without their lists. Their messages are worded differently
// from those of the lists, so the expected texts cannot be shared between the two tests.
TEST_F(TwoDesksTest, TheEditorsCheckNumbersInTheTransactionOfTheSave)
{
    const std::vector<Case> cases = {
        {"an estate",
         {"insert into estate (id, pid, number, name) values ('E7', '0', 'C03', '别的小区')"},
         [&](const Rows& other) {
             CEstateEDlg editor;
             editor.SetModify(0, "", "小区");
             Race<CEstateEDlg>(
                 editor, other,
                 [&](CEstateEDlg& d) {
                     // The two desks use different names, 三区 and 别的小区, so C03 is the only thing
                     // they have in common.
                     Type(d, 4001, "C03");
                     Type(d, 3006, "三区");
                 },
                 SAVE);
         },
         "对不起，“C03”编号已存在！\n请您重新输入！",
         "select count(*) from estate where number = 'C03'",
         "1"},
        {"a building",
         {"insert into building (id, pid, num, number, name) values ('B7', 'E1', 'A01-7', '7', '七号楼')"},
         [&](const Rows& other) {
             CBuildingEDlg editor;
             editor.SetModify(0, "E1", "");
             Race<CBuildingEDlg>(
                 editor, other,
                 [&](CBuildingEDlg& d) {
                     Type(d, 3016, "7");
                     Type(d, 4040, "6");
                     Type(d, 4041, "2");
                 },
                 SAVE);
         },
         "对不起，本小区楼号为“7”的楼宇已存在！\n请您重新输入！",
         "select count(*) from building where num = 'A01-7'",
         "1"},
        {"a cell",
         {"insert into cell (id, pid, num, name) values ('C7', 'B1', 'A01-3-7', '七单元')"},
         [&](const Rows& other) {
             CCellEDlg editor;
             editor.SetInfo("", "B1");
             Race<CCellEDlg>(
                 editor, other,
                 [&](CCellEDlg& d) {
                     // The number has its own field here. The names differ, 七单元 against 7单元, so
                     // the refusal has to rest on number 7.
                     Type(d, 4041, "7");
                     Type(d, 3006, "7单元");
                 },
                 SAVE);
         },
         "对不起，本楼编号为“7”的单元已存在！\n请您重新输入！",
         "select count(*) from cell where num = 'A01-3-7'",
         "1"},
        {"a building of a commercial estate",
         {"insert into building (id, pid, num, number, name) values ('B8', 'E2', 'B02-8', '8', '八层')"},
         [&](const Rows& other) {
             CFloorsDlg editor;
             editor.SetInfo("E2", "");
             Race<CFloorsDlg>(
                 editor, other,
                 [&](CFloorsDlg& d) {
                     // Number 8 under E2 leads to B02-8, the number the other desk has just
                     // written.
                     Type(d, 4001, "8");
                     Type(d, 3006, "八");
                     Type(d, 4003, "5");
                     Type(d, 4005, "20");
                 },
                 SAVE);
         },
         "该编号已经存在，请输入新的编号。",
         "select count(*) from building where num = 'B02-8'",
         "1"},
    };
    Expect(cases);
}

}  // namespace two_desks_test
