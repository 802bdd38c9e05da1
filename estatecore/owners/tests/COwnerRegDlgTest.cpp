/*
 * Drives the owner registration dialog through its controls against a prepared database, then
 * checks the stored rows, captions and message boxes. RunReg picks the estate and searches before
 * it hands the open dialog to a test's callback, so such callbacks start from a finished search.
 * Button 5016 opens the form and, pressed again, saves it; 5020 and 5021 step to the previous and
 * next row, and 5017 closes the dialog. Controls are read inside the callback while the dialog is
 * up, and stored rows after the modal run. Other cases use the dialog as an owner picker or follow
 * a new estate into the owner query.
 */
#include "estatecore/owners/COwnerRegDlg.h"

#include "OwnersFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/owners/CQueryOwnerDlg.h"

#include <memory>

namespace c_owner_reg_dlg_test {

class OwnerRegDlgTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the insert below relies on its tables. The extra
        // room has a three-digit number in cell C1, so the list mixes numbers of different
        // lengths.
        OwnersFixture::SetUp();
        Run("insert into room (id, pid, num, name) values ('R3', 'C1', 'A01-3-1-101', '101')");
    }
    void RunReg(COwnerRegDlg& dialog, const std::function<void(COwnerRegDlg&)>& drive)
    {
        RunModal<COwnerRegDlg>(dialog, [&](COwnerRegDlg& d) {
            Pick(d, 3157, "花园小区");
            Click(d, 5018);
            drive(d);
        });
    }
    // The date a picker shows, "" when it shows none.
    static std::string Shows(CDialog& dialog, int id)
    {
        CTime date;
        // A picker that can show no date reports GDT_NONE instead of GDT_VALID. The status is
        // therefore tested before the date is formatted, and an empty picker compares as "".
        if (static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(id))->GetTime(date) != GDT_VALID)
            return "";
        return CStringHelper::TimeToString(date, 0).toStdString();
    }
};

TEST_F(OwnerRegDlgTest, RegistersTypedOwnersOfTheCellAndSeedsTheirCharges)
{
    GiveRoomACompany("A01-3-1-0102");
    AssignCharges("A01-3-1-101");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        // The shorter number comes first: a plain text comparison would put A01-3-1-0101 ahead of
        // A01-3-1-101, since '0' sorts before '1'. Later row indexes depend on this order.
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"A01-3-1-101", "A01-3-1-0101", "A01-3-1-0102"}));
        // Rooms without an owner already list the default 汉族, while the company's room lists
        // nothing. The default alone creates no owner, as the count of one ownerinfo row below
        // shows.
        EXPECT_EQ(Column(list, 7), (std::vector<CString>{"汉族", "汉族", ""}));
        EXPECT_EQ(Column(list, 1)[2].toStdString(), "甲公司");
        EXPECT_EQ(TextOf(d, 4146).toStdString(), "花园小区-三号楼-1单元信息");
        Click(d, 5016);
        EXPECT_EQ(TextOf(d, 5016).toStdString(), "保　存");
        list.ClickItem(0);
        Type(d, 5001, "赵六");
        PickDate(d, 5076, 2025, 6, 1);
        // Stepping to the next row writes the typed values back into the row being left, so the
        // list shows the name before anything is saved.
        Click(d, 5021);
        EXPECT_EQ(list.GetItemText(0, 1).toStdString(), "赵六");
        // The company's room keeps its form closed.
        Click(d, 5021);
        EXPECT_FALSE(Enabled(d, 5001));
        ExpectTidyLayout(d, "COwnerRegDlg", true);
        Click(d, 5016);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功。"}));
    EXPECT_EQ(Count("select o.name || '|' || o.pid || '|' || o.folk || '|' || o.belongdate || '|' || r.udate "
                    "from room r, ownerinfo o where r.ownerid = o.id and r.num = 'A01-3-1-101'"),
              "赵六|1|汉族|2025-06-01|2025-06-01");
    EXPECT_EQ(Count("select count(*) from ownerinfo"), "1");
    // The company's room keeps its holder K1 through the save, although the whole list was open
    // for editing.
    EXPECT_EQ(Count("select ownerid from room where num = 'A01-3-1-0102'"), "K1");
    // The date picked in 5076 becomes the start of the room's existing charge as well as the
    // owner's belongdate and the room's udate.
    EXPECT_EQ(Count("select bdate from usercharge where id = 'U3'"), "2025-06-01");
    EXPECT_EQ(Count("select count(*) from othercharge where roomid = 'A01-3-1-101'"), "2");
    // The save queues the cell as one pattern with a trailing comma, not one entry for each room.
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-%,");
}

// Searching again or closing with the form open asks the dialog's own question
// (searching under the caption "确定"); yes saves the open form, no drops it.
TEST_F(OwnerRegDlgTest, LeavingAnOpenFormAsksItsQuestionAndSavesOnYesOnly)
{
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        Click(d, 5016);
        list.ClickItem(0);
        Type(d, 5001, "赵六");
        // The answer has to be queued before the click that raises the question, because the box
        // is answered while that click is still running.
        seam.AnswerMessageBox(IDYES);
        Click(d, 5018);
        // The search has left the form closed after saving, so this press opens it again. Were it
        // still open, the press would save instead.
        Click(d, 5016);
        list.ClickItem(0);
        Type(d, 5001, "孙七");
        seam.AnswerMessageBox(IDNO);
        Click(d, 5017);
    });
    // Exactly two boxes appear, so saving by answering yes does not add the success message that
    // button 5016 gives.
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    const UiSeam::MessageBoxShown& search = seam.messageBoxes[0];
    EXPECT_EQ(search.text.toStdString(), "是否保存当前所作的设置？");
    EXPECT_EQ(search.caption.toStdString(), "确定");
    const UiSeam::MessageBoxShown& close = seam.messageBoxes[1];
    EXPECT_EQ(close.text.toStdString(), "您所做的设置还没有保存，是否保存？");
    EXPECT_EQ(close.caption.toStdString(), "提示");
    for (const UiSeam::MessageBoxShown& shown : seam.messageBoxes) {
        EXPECT_EQ(shown.Icon(), static_cast<UINT>(MB_ICONQUESTION));
        EXPECT_EQ(shown.Buttons(), static_cast<UINT>(MB_YESNO));
    }
    EXPECT_EQ(Count("select o.name from room r, ownerinfo o where r.ownerid = o.id and r.num = 'A01-3-1-101'"), "赵六");
    EXPECT_EQ(Count("select count(*) from ownerinfo where name = '孙七'"), "0");
}

// Each row's pickers show that row's dates. A row without a birth date stores
// none; one without a receive or move-in date the registration day, so that a
// property fee never starts on the date another owner moved in.
TEST_F(OwnerRegDlgTest, ARowWithoutDatesTakesNoneOfTheRowShownBefore)
{
    AssignCharges("A01-3-1-101");
    // The second room needs a property fee of its own, because the final query joins usercharge
    // and would find no row without one.
    Run("insert into usercharge (id, pid, roomid, chargetype, style) values ('U5', '0', 'A01-3-1-0101', '物业费', "
        "'物业费')");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        Click(d, 5016);
        list.ClickItem(0);
        EXPECT_EQ(Shows(d, 5019), "");
        Type(d, 5001, "赵六");
        PickDate(d, 5019, 1980, 2, 3);
        PickDate(d, 5075, 2025, 5, 20);
        PickDate(d, 5076, 2025, 6, 1);
        list.ClickItem(1);
        EXPECT_EQ(Shows(d, 5019), "");
        EXPECT_EQ(Shows(d, 5075), Today());
        EXPECT_EQ(Shows(d, 5076), Today());
        Type(d, 5001, "钱七");
        ExpectTidyLayout(d, "COwnerRegDlg-dates", true);
        // Going back to the first row must bring its own dates back from what was kept on leaving
        // it. The save then happens from this row and still has to store both.
        Click(d, 5020);
        EXPECT_EQ(Shows(d, 5019), "1980-02-03");
        EXPECT_EQ(Shows(d, 5076), "2025-06-01");
        Click(d, 5016);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功。"}));
    // The inner joins give a result only if the room, its owner and its property fee all exist. A
    // null in any joined column would make the whole text null, so the gap after 钱七 shows that a
    // missing birth date is stored as empty text.
    const auto owner = [](const char* room) {
        return Count("select o.name || '|' || o.birthday || '|' || o.receivedate || '|' || o.belongdate || '|' || "
                     "r.udate || '|' || u.bdate from room r, ownerinfo o, usercharge u where r.ownerid = o.id and "
                     "u.roomid = r.num and u.style = '物业费' and r.num = '" +
                     std::string(room) + "'");
    };
    EXPECT_EQ(owner("A01-3-1-101"), "赵六|1980-02-03|2025-05-20|2025-06-01|2025-06-01|2025-06-01");
    const std::string today = Today();
    EXPECT_EQ(owner("A01-3-1-0101"), "钱七||" + today + "|" + today + "|" + today + "|" + today);
}

// An estate added in the estate list has no kind; owner registration and the
// owner query take it for a residential quarter, as the tree does.
TEST_F(OwnerRegDlgTest, AnEstateAddedInTheEstateListTakesOwners)
{
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CEstateDlg"));
    // The smart pointer keeps ownership and estates only borrows the object. The cast gives null
    // if the factory built another type, so the assertion stops the test before the pointer is
    // dereferenced.
    auto* estates = dynamic_cast<first::CEstateDlg*>(made.get());
    ASSERT_NE(estates, nullptr);
    RunModal<first::CEstateDlg>(*estates, [&](first::CEstateDlg& d) {
        Click(d, 3001);
        Type(d, 4001, "C03");
        Type(d, 3006, "三区");
        Click(d, 3001);
    });
    EXPECT_EQ(Count("select isnull(type, 'null') from estate where number = 'C03'"), "null");
    // The dialog chose the new estate's id itself, so the building takes it from a select on the
    // number. Without the 'E' right on the new cell, registration would refuse it, as
    // CellWithoutEditRightListsNothing shows.
    Run("insert into building (id, pid, num, number, name) select 'B3', id, 'C03-1', '1', '一号楼' from estate "
        "where number = 'C03';"
        "insert into cell (id, pid, num, name) values ('C3', 'B3', 'C03-1-1', '1单元');"
        "insert into room (id, pid, num, name) values ('R7', 'C3', 'C03-1-1-0101', '0101');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P3', '0', '12', 'C3', 'E'), "
        "('P4', '0', '12', 'C3', 'L')");
    COwnerRegDlg dialog(nullptr);
    RunModal<COwnerRegDlg>(dialog, [&](COwnerRegDlg& d) {
        Pick(d, 3157, "三区");
        Click(d, 5018);
        EXPECT_EQ(Column(ListOf(d, 5068), 0), (std::vector<CString>{"C03-1-1-0101"}));
        Click(d, 5016);
        ListOf(d, 5068).ClickItem(0);
        Type(d, 5001, "周九");
        Click(d, 5016);
    });
    EXPECT_EQ(Count("select o.name from room r, ownerinfo o where r.ownerid = o.id and r.num = 'C03-1-1-0101'"),
              "周九");
    CQueryOwnerDlg query(nullptr);
    RunModal<CQueryOwnerDlg>(query, [&](CQueryOwnerDlg& d) {
        Pick(d, 3157, "三区");
        Click(d, 5018);
        EXPECT_EQ(Column(ListOf(d, 3000), 2), (std::vector<CString>{"周九"}));
    });
}

TEST_F(OwnerRegDlgTest, SavingAgainKeepsOwnersAndWhatTheFormDoesNotShow)
{
    GiveRoomAnOwner();
    AssignCharges();
    // The form has no say over cusedate, so a value is planted here to show whether a save
    // rewrites the whole row or leaves such columns alone.
    Run("update ownerinfo set cusedate = '2024-02-02' where id = 'O1'");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        Click(d, 5016);
        Click(d, 5016);
    });
    EXPECT_EQ(Count("select count(*) from ownerinfo"), "1");
    EXPECT_EQ(
        Count("select name || '|' || photo || '|' || cusedate || '|' || belongdate from ownerinfo where id = 'O1'"),
        "张三|p.jpg|2024-02-02|2024-01-01");
    // A room that already had its owner gets no charges seeded again, unlike the newly registered
    // one in the first test, which gets two.
    EXPECT_EQ(Count("select count(*) from othercharge"), "0");
}

TEST_F(OwnerRegDlgTest, PickerReturnsTheRowChosenWithPreviousAndNext)
{
    GiveRoomAnOwner("A01-3-1-0102");
    Run("insert into ownerinfo (id, pid, name) values ('O2', '0', '钱七');"
        "update room set ownerid = 'O2' where num = 'A01-3-1-0101'");
    COwnerRegDlg dialog(nullptr);
    dialog.SetSelectOwnerID("O1");
    RunReg(dialog, [&](COwnerRegDlg& d) {
        EXPECT_EQ(TextOf(d, 5017).toStdString(), "确　定");
        EXPECT_EQ(ListOf(d, 5068).GetNextItem(-1, LVNI_SELECTED), 2);
        // Row 2 is the last of three, so there is no next row. Stepping back lands on row 1,
        // A01-3-1-0101, whose owner O2 is what the dialog returns.
        EXPECT_FALSE(Enabled(d, 5021));
        Click(d, 5020);
        Click(d, 5017);
    });
    EXPECT_EQ(dialog.GetSelectOwnerID().toStdString(), "O2");
}

TEST_F(OwnerRegDlgTest, CellWithoutEditRightListsNothing)
{
    Run("delete from cellpopedom where operat = 'E'");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        EXPECT_EQ(ListOf(d, 5068).GetItemCount(), 0);
        EXPECT_FALSE(Enabled(d, 5016));
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您的权限不足！不能对此单元进行操作！"}));
}

TEST_F(OwnerRegDlgTest, RefusedSaveWritesNoRowAndSaysSo)
{
    RefuseWrites("ownerinfo");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        Click(d, 5016);
        ListOf(d, 5068).ClickItem(0);
        Type(d, 5001, "赵六");
        Click(d, 5021);
        Click(d, 5016);
        EXPECT_EQ(TextOf(d, 5016).toStdString(), "保　存");
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0);
    // No room may point to an owner whose record was refused, so the room update has to fail along
    // with the owner insert.
    EXPECT_EQ(Count("select count(*) from room where isnull(ownerid, '') <> ''"), "0");
}

}  // namespace c_owner_reg_dlg_test
