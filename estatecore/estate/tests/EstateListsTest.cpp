/*
 * Works the building, cell and room lists, each opened on the parent id put in m_strPID. One
 * button both starts an entry and saves it, and the captions of ADD and MODIFY tell the state: add
 * and modify at rest, save and cancel during an edit. The tests therefore click ADD or MODIFY,
 * type, click ADD again and read the captions or messages to learn whether the save was taken. A
 * refused save keeps the form open, and several tests go on from there with corrected values.
 */
#include "EstateFixture.h"

#include "estatecore/estate/CBuildingDlg.h"
#include "estatecore/estate/CCellDlg.h"
#include "estatecore/estate/CRoomDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace estate_lists_test {

// The three list dialogs share these button ids. During an edit ADD saves and MODIFY carries the
// cancel caption.
enum : int { ADD = 3001, MODIFY = 4022, DEL = 3139 };

class EstateListsTest : public EstateFixture {};

TEST_F(EstateListsTest, BuildingNumberIsComposedFromTheEstateNumber)
{
    CBuildingDlg dialog;
    dialog.m_strPID = "E1";
    RunModal<CBuildingDlg>(dialog, [&](CBuildingDlg& d) {
        Click(d, ADD);
        // These two are proposed when the entry starts; the test leaves them alone and finds them
        // in the saved row.
        EXPECT_EQ(TextOf(d, 4054), CString("多层"));
        EXPECT_EQ(TextOf(d, 4055), CString("2户型"));
        Type(d, 3016, "5");
        EXPECT_EQ(TextOf(d, 4001), CString("A01-5"));
        Type(d, 4001, "A01-5甲");  // a change by hand stays until 楼号 changes again
        EXPECT_EQ(TextOf(d, 4001), CString("A01-5甲"));
        Type(d, 3016, "7");
        EXPECT_EQ(TextOf(d, 4001), CString("A01-7"));
        Type(d, 4040, "12");
        Type(d, 4041, "2");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添加|修改");
        // The list is refreshed by the save: the seeded building first, then the new one.
        EXPECT_EQ(Column(ListOf(d, 4027), 0), (std::vector<CString>{"A01-3", "A01-7"}));
    });
    // The row holds the last composed number, "A01-7", and nothing of the one typed by hand.
    EXPECT_EQ(Value("select num || '|' || type || '|' || roomtype from building where pid = 'E1' and number = '7'"),
              CString("A01-7|多层|2户型"));
}

TEST_F(EstateListsTest, BuildingSavesAreRefusedWithTheirMessages)
{
    // This building of the other estate serves two checks: its num "B02-9" must clash, while its
    // number "9" must stay free for E1.
    Run("insert into building (id, pid, num, number, name) values ('B9', 'E2', 'B02-9', '9', '别处')");
    struct Case {
        const char* number;
        const char* floors;
        const char* cells;
        const char* num;  // typed over the proposal when not null
        const char* message;
    };
    // The rows run in a single open entry, so each one types its values over those of the refused
    // row before it.
    const Case cases[] = {
        {"", "6", "2", nullptr, "对不起，楼号不能为空！"},
        {"4", "", "2", nullptr, "对不起，层数不能为空！"},
        {"4", "6", "", nullptr, "对不起，单元数不能为空！"},
        {"3", "6", "2", nullptr, "对不起，编号为“3”的记录已存在！"},
        // The full number is unique over all buildings, not only the estate's.
        {"4", "6", "2", "B02-9", "对不起，编号为“B02-9”的记录已存在！"},
    };
    CBuildingDlg dialog;
    dialog.m_strPID = "E1";
    RunModal<CBuildingDlg>(dialog, [&](CBuildingDlg& d) {
        Click(d, ADD);
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            // The number goes first because typing it composes control 4001 anew; typed later, it
            // would wipe out the num given by the case.
            Type(d, 3016, c.number);
            if (c.num)
                Type(d, 4001, c.num);
            Type(d, 4040, c.floors);
            Type(d, 4041, c.cells);
            Click(d, ADD);
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.message;
            EXPECT_EQ(Captions(d), "保存|取消");
        }
        // 楼号 "9" exists only in the other estate.
        Type(d, 3016, "9");
        // Typing "9" has also replaced the "B02-9" left by the last case with "A01-9", so neither
        // number clashes.
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添加|修改");
    });
    // The seeded building and the "9" just saved make two; the five refused saves wrote nothing.
    EXPECT_EQ(Count("select count(*) from building where pid = 'E1'"), "2");
}

TEST_F(EstateListsTest, ABuildingIsNotAddedUnderNoEstate)
{
    // An empty parent id and an id without an estate row must both be refused with the same
    // message.
    for (const char* estate : {"", "GONE"}) {
        seam.messageBoxes.clear();
        CBuildingDlg dialog;
        dialog.m_strPID = estate;
        RunModal<CBuildingDlg>(dialog, [&](CBuildingDlg& d) {
            Click(d, ADD);
            // The fields are filled completely, so that the missing estate is the sole reason left
            // for a refusal.
            Type(d, 3016, "4");
            Type(d, 4040, "6");
            Type(d, 4041, "2");
            Click(d, ADD);
            EXPECT_EQ(Captions(d), "保存|取消") << estate;
        });
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，请先在管理区域中选择楼宇所在的小区！"}) << estate;
    }
    EXPECT_EQ(Count("select count(*) from building"), "1");
}

TEST_F(EstateListsTest, ABuildingWithCellsKeepsItsNumber)
{
    CBuildingDlg dialog;
    dialog.m_strPID = "E1";
    RunModal<CBuildingDlg>(dialog, [&](CBuildingDlg& d) {
        // MODIFY works on the selected row, so the row is clicked first.
        ListOf(d, 4027).ClickItem(0);
        Click(d, MODIFY);
        // The new number would make the building "A01-8" while its cell stays "A01-3-1".
        Type(d, 3016, "8");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该楼宇下已有单元，不能修改编号！"});
        // Its name may change.
        Type(d, 3016, "3");
        // The edit is still open after the refusal; with the number back at "3", a new name alone
        // is accepted.
        Type(d, 3006, "新三号楼");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添加|修改");
    });
    EXPECT_EQ(Value("select num || '|' || name from building where id = 'B1'"), CString("A01-3|新三号楼"));
}

TEST_F(EstateListsTest, DeletingABuildingIsRefusedWithChargesAndElseCascades)
{
    // The charge names its room by the full number, not by the id. It hangs on R2, two levels
    // below the building, so the check has to go down through the cells to their rooms.
    Run("insert into propertyfee (id, pid, roomid) values ('F1', '0', 'A01-3-1-0102')");
    CBuildingDlg dialog;
    dialog.m_strPID = "E1";
    RunModal<CBuildingDlg>(dialog, [&](CBuildingDlg& d) {
        ListOf(d, 4027).ClickItem(0);
        // The question is asked before the charges are reported, so a refused delete shows two
        // boxes.
        seam.AnswerMessageBox(IDYES);
        Click(d, DEL);
        EXPECT_EQ(Shown(), (std::vector<CString>{"此操作将删除所有相关信息，\n确实要删除么？",
                                                 "三号楼有收费记录，要删除三号楼，请先删除它的收费记录！！"}));
        EXPECT_EQ(ListOf(d, 4027).GetItemCount(), 1);
        EXPECT_EQ(Count("select count(*) from room where pid = 'C1'"), "2");

        Run("delete from propertyfee");
        seam.AnswerMessageBox(IDYES);
        Click(d, DEL);
        EXPECT_EQ(ListOf(d, 4027).GetItemCount(), 0);
    });
    // The seeded rows reach from the building down to its rooms, with graph cells at two levels
    // and a cell permission; each table must end up empty.
    for (const char* table : {"building", "cell", "room", "graphcell", "cellpopedom"})
        EXPECT_EQ(Count(std::string("select count(*) from ") + table), "0") << table;
}

TEST_F(EstateListsTest, CellNumberAndRoomProposalFollowTheForm)
{
    CCellDlg dialog;
    dialog.m_strPID = "B1";
    RunModal<CCellDlg>(dialog, [&](CCellDlg& d) {
        // The number cannot be typed either at rest or during an entry, because it is composed
        // from the name.
        EXPECT_FALSE(Enabled(d, 4001));
        Click(d, ADD);
        EXPECT_FALSE(Enabled(d, 4001));
        EXPECT_TRUE(Enabled(d, 3006));
        struct Case {
            const char* name;
            const char* num;
        };
        // The unit word is cut off and the rest follows the building's number, so "10单元" gives
        // "A01-3-10". An empty name leaves the bare prefix.
        const Case cases[] = {{"2单元", "A01-3-2"}, {"10单元", "A01-3-10"}, {"东单元", "A01-3-东"}, {"", "A01-3-"}};
        for (const Case& c : cases) {
            Type(d, 3006, c.name);
            EXPECT_EQ(TextOf(d, 4001), CString(c.num)) << c.name;
        }
        Pick(d, 4054, "3户型");
        // The proposal agrees with three rooms on each of B1's six floors: 3 x 6 = 18.
        EXPECT_EQ(TextOf(d, 3007), CString("18"));

        // "1号" composes the number of the existing "1单元".
        Type(d, 3006, "1号");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，本楼编号为“A01-3-1”的单元已存在！\n请您重新输入！"});
        // This name clashes both as a name and as the number "A01-3-1"; the message below shows
        // that the name is checked first.
        Type(d, 3006, "1单元");
        seam.messageBoxes.clear();
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，名称为“1单元”的记录已存在！"});
        Type(d, 3006, "10单元");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添加|修改");
    });
    // The proposed 18 is saved as it stood, without being typed.
    EXPECT_EQ(Value("select num || '|' || type || '|' || roomamount from cell where name = '10单元'"),
              CString("A01-3-10|3户型|18"));
    EXPECT_EQ(Value("select group_concat(operat) from (select p.operat from cellpopedom p, cell c "
                    "where p.cellid = c.id and c.name = '10单元' order by p.operat desc)"),
              CString("L,E"));
}

TEST_F(EstateListsTest, RoomValuesAreTrimmedAndCountedAsTheyAreSaved)
{
    first::CRoomDlg dialog;
    dialog.m_strPID = "C1";
    RunModal<first::CRoomDlg>(dialog, [&](first::CRoomDlg& d) {
        // These captions hold an ideographic blank, unlike those of the building and cell lists,
        // so the expected texts differ too.
        EXPECT_EQ(Captions(d), "添　加|修　改");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "保　存|取　消");
        EXPECT_EQ(TextOf(d, 4065), CString("是"));
        EXPECT_EQ(TextOf(d, 4066), CString("东"));
        Type(d, 3006, "0301");
        // The room's name is added to the cell's number: "A01-3-1" and "0301".
        EXPECT_EQ(TextOf(d, 4001), CString("A01-3-1-0301"));
        Type(d, 4030, "85.50");
        Type(d, 4031, "abc");
        Type(d, 4046, "2间");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添　加|修　改");
        CListCtrl& list = ListOf(d, 4064);
        // Row 2 is the new room, after the seeded R1 and R2. The areas are shown as numbers:
        // "85.50" loses its trailing zero and "abc" counts as 0.
        EXPECT_EQ(list.GetItemText(2, 4), CString("85.5"));
        EXPECT_EQ(list.GetItemText(2, 5), CString("0"));
        // The list keeps the text as typed, while the row checked below stores the bare 2.
        EXPECT_EQ(list.GetItemText(2, 6), CString("2间"));
    });
    // Joining a null would make the whole text null in SQL, so isnull turns the unset usetype into
    // a word that can be compared.
    EXPECT_EQ(Value("select buildarea || '|' || usearea || '|' || hamount || '|' || camount || '|' || "
                    "isnull(usetype, 'null') from room where name = '0301'"),
              CString("85.5|0|2|0|null"));
}

TEST_F(EstateListsTest, CaptionsAreComparedAsExactTexts)
{
    // One ASCII blank where the room list has an ideographic one is not its add caption.
    first::CRoomDlg dialog;
    dialog.m_strPID = "C1";
    RunModal<first::CRoomDlg>(dialog, [&](first::CRoomDlg& d) {
        d.GetDlgItem(ADD)->SetWindowText("添 加");
        Click(d, ADD);
        // The click was ignored: the name field stays locked and MODIFY keeps its caption. The
        // caption is the dialog's state, so changing a caption's text means changing what the
        // handler compares it with.
        EXPECT_FALSE(Enabled(d, 3006));
        EXPECT_EQ(TextOf(d, MODIFY), CString("修　改"));
        d.GetDlgItem(ADD)->SetWindowText("添　加");
        Click(d, ADD);
        EXPECT_TRUE(Enabled(d, 3006));
    });
}

TEST_F(EstateListsTest, RenamingARoomCarriesItsNumberUnlessMoneyNamesIt)
{
    // Both rows name rooms by full number, but the kinds differ: the usercharge of 0101 follows a
    // rename, while the oncecharge of 0102 forbids one.
    Run("insert into usercharge (id, pid, roomid) values ('U1', '0', 'A01-3-1-0101');"
        "insert into oncecharge (id, pid, roomid) values ('O1', '0', 'A01-3-1-0102')");
    first::CRoomDlg dialog;
    dialog.m_strPID = "C1";
    RunModal<first::CRoomDlg>(dialog, [&](first::CRoomDlg& d) {
        CListCtrl& list = ListOf(d, 4064);
        list.ClickItem(0);
        Click(d, MODIFY);
        Type(d, 3006, "0111");
        Click(d, ADD);
        // The name is the last part of the number, so renaming 0101 to 0111 renumbers the room.
        EXPECT_EQ(list.GetItemText(0, 0), CString("A01-3-1-0111"));

        list.ClickItem(1);
        Click(d, MODIFY);
        Type(d, 3006, "0112");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该房间已有收费记录，不能修改名称！"});
        EXPECT_EQ(Captions(d), "保　存|取　消");
    });
    // Were this row left on the old number, it would no longer name any room.
    EXPECT_EQ(Value("select roomid from usercharge"), CString("A01-3-1-0111"));
    EXPECT_EQ(Value("select num from room where id = 'R2'"), CString("A01-3-1-0102"));
}

// The areas price the room's area-based charges: a changed area queues the
// room for the arrears service in the save's transaction; a remark, or an
// area written otherwise, does not.
TEST_F(EstateListsTest, AChangeOfAreaInTheRoomListQueuesTheRoom)
{
    // Known areas and an empty queue give the cases below a fixed start.
    Run("update room set buildarea = '80', usearea = '70' where id = 'R1';"
        "update config set va = '' where name = 'chargeroomid'");
    struct Case {
        int id;
        const char* text;
        const char* queue;
    };
    // "80.0" equals the stored 80 as a number and so is no change, while 72 against 70 is one. The
    // queue is not emptied between the cases, so those expecting nothing come first.
    const Case cases[] = {
        {3015, "朝南", ""},
        {4030, "80.0", ""},
        {4031, "72", "A01-3-1-0101,"},
    };
    first::CRoomDlg dialog;
    dialog.m_strPID = "C1";
    RunModal<first::CRoomDlg>(dialog, [&](first::CRoomDlg& d) {
        CListCtrl& list = ListOf(d, 4064);
        for (const Case& c : cases) {
            // A finished save ends the edit, so each case selects the row and opens it again.
            list.ClickItem(0);
            Click(d, MODIFY);
            Type(d, c.id, c.text);
            Click(d, ADD);
            EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), c.queue) << c.text;
        }
        // A refused save queues nothing.
        Run("update config set va = '' where name = 'chargeroomid';"
            "create trigger refuse before update on room begin select raise(abort, 'refused'); end");
        list.ClickItem(0);
        Click(d, MODIFY);
        // 90 differs from 80 and would queue the room if the update went through; the trigger
        // stops it.
        Type(d, 4030, "90");
        Click(d, ADD);
        EXPECT_EQ(FirstLine(Shown().back()), CString("保存失败"));
    });
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "");
    // 72 remains from the last accepted case, and the refused 90 left no trace.
    EXPECT_EQ(Count("select buildarea || '|' || usearea from room where id = 'R1'"), "80|72");
}

TEST_F(EstateListsTest, RoomsAreDeletedTogetherOrNotAtAll)
{
    // The room amount is set to match the two rooms, so that its fall to 0 can be seen. The
    // application names R2 by id, not by number.
    Run("update cell set roomamount = '2' where id = 'C1';"
        "insert into fitmentapply (id, pid) values ('D1', 'R2')");
    first::CRoomDlg dialog;
    dialog.m_strPID = "C1";
    RunModal<first::CRoomDlg>(dialog, [&](first::CRoomDlg& d) {
        CListCtrl& list = ListOf(d, 4064);
        list.ClickItem(0);
        // Adds the second row to the selection, so both rooms are deleted in one go.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        Click(d, DEL);
        // R2 alone has an application, yet the message names both rooms and neither is deleted.
        // Unlike with a building, no question comes first.
        EXPECT_EQ(Shown(), std::vector<CString>{"0101、0102有收费记录，要删除0101、0102，请先删除它的收费记录！！"});
        EXPECT_EQ(list.GetItemCount(), 2);

        Run("delete from fitmentapply; delete from fithistory");
        // The selection survived the refusal, so the same two rooms are tried again.
        Click(d, DEL);
        EXPECT_EQ(list.GetItemCount(), 0);
    });
    EXPECT_EQ(Count("select count(*) from room"), "0");
    EXPECT_EQ(Count("select count(*) from graphcell where pid = 'C1'"), "0");
    EXPECT_EQ(Count("select roomamount from cell where id = 'C1'"), "0");
}

// Opens each list once on the seeded rows to check its layout; nothing is edited.
TEST_F(EstateListsTest, Screenshots)
{
    CBuildingDlg buildings;
    buildings.m_strPID = "E1";
    RunModal<CBuildingDlg>(buildings, [&](CBuildingDlg& d) { ExpectTidyLayout(d, "CBuildingDlg", true); });
    CCellDlg cells;
    cells.m_strPID = "B1";
    RunModal<CCellDlg>(cells, [&](CCellDlg& d) { ExpectTidyLayout(d, "CCellDlg", true); });
    first::CRoomDlg rooms;
    rooms.m_strPID = "C1";
    RunModal<first::CRoomDlg>(rooms, [&](first::CRoomDlg& d) { ExpectTidyLayout(d, "CRoomDlg", true); });
}

}  // namespace estate_lists_test
