/*
 * Drives the park register and the car space register through their controls and compares list,
 * captions and messages with the rows left in the database. RunByName() creates a register by
 * class name, gives it the parent id and runs the test's steps while it is open as a modal dialog.
 * Answers and nested dialogs are queued in the seam before the click that needs them. Much of what
 * is checked turns on numbers: fee tables refer to a car space by its number, which decides when a
 * number may change and which rows a delete takes along.
 */
#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/CFloorsDlg.h"
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/parking/CCarbarnDlg.h"
#include "estatecore/parking/CParkDlg.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace park_registers_test {

// ADD and MODIFY each have two roles. While a row is being entered or edited, ADD saves it and
// MODIFY cancels.
enum : int { ADD = 3001, MODIFY = 4022, DEL = 3139, NUMBER = 4001, GROUP = 4054, PARK_LIST = 4049, CAR_LIST = 4057 };

// Two park groups of estate A01, "A01-P" with park "A01-P-1" holding car space
// "A01-P-1-001", and "A01-Q" without parks.
class ParkRegistersTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // A park has a short number, '1', and a full one, 'A01-P-1', made of the group's number
        // and the short one. The stored cbamount of 1 agrees with the single car space C1.
        Run("insert into estate (id, pid, number, name) values ('E1', '0', 'A01', '花园小区');"
            "insert into parks (id, pid, num, name, type) values ('G1', 'E1', 'A01-P', '南停车场', '停车场');"
            "insert into parks (id, pid, num, name, type) values ('G2', 'E1', 'A01-Q', '北停车场', '停车场');"
            "insert into park (id, pid, number, num, name, cbamount) values ('K1', 'G1', '1', 'A01-P-1', '一区', '1');"
            "insert into carbarn (id, pid, num, name, ischarge) values ('C1', 'K1', 'A01-P-1-001', '001', '是')");
    }

    template <typename Dialog>
    void RunByName(const char* className, const CString& parentId, const std::function<void(Dialog&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog(className));
        // The cast gives null if the name does not create the expected dialog type. The assertion
        // then leaves this helper alone; the calling test goes on.
        auto* dialog = dynamic_cast<Dialog*>(made.get());
        ASSERT_NE(dialog, nullptr);
        // The parent id must be set before the dialog is shown. With an empty one the park
        // register picks the first group itself.
        dialog->m_strPID = parentId;
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDOK;
        });
        // ShowDialog() hands back the modal result, and 1 is the value of IDOK returned by the
        // handler above.
        EXPECT_EQ(made->ShowDialog(), 1);
    }

    static CListCtrl& ListOf(CDialog& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    // Tells the two modes apart: "添加|修改" when idle, "保存|取消" while an entry is open. A save that
    // went through returns to the first, a refused one stays in the second.
    static std::string Captions(CDialog& dialog)
    {
        return (TextOf(dialog, ADD) + "|" + TextOf(dialog, MODIFY)).toStdString();
    }
    static void PickGroup(CDialog& dialog, const CString& text)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(GROUP));
        // Searching from -1 starts at the first item, and the whole text must match. The tests
        // rely on the pick to reload the list for the new group.
        combo->PickItem(combo->FindStringExact(-1, text));
    }
    // The first click opens an entry and the second saves it. After a refusal the entry is still
    // open, so a retry types a new number and clicks ADD once instead of calling this again.
    static void AddRow(CDialog& dialog, const CString& number)
    {
        Click(dialog, ADD);
        Type(dialog, NUMBER, number);
        Click(dialog, ADD);
    }
};

TEST_F(ParkRegistersTest, ParksAreAddedUnderTheChosenGroupWithTheNumbersTheTilesRead)
{
    RunByName<first::CParkDlg>("CParkDlg", "", [&](first::CParkDlg& dialog) {
        // Made by name, the register shows the first park group.
        EXPECT_EQ(TextOf(dialog, GROUP), CString("南停车场"));
        CListCtrl& list = ListOf(dialog, PARK_LIST);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"1"});
        // No name is typed, so the number serves as the name. The full number is put together from
        // the group's A01-P and the typed 2.
        AddRow(dialog, "2");
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(Value("select pid || '|' || num || '|' || name from park where number = '2'"),
                  CString("G1|A01-P-2|2"));
        // Adding a park also gives the operator two rights rows for it, found by the new park's
        // id.
        EXPECT_EQ(Value("select count(*) from cellpopedom where opid = '12' and cellid = "
                        "(select id from park where number = '2')"),
                  CString("2"));

        // The same number in the other group is no duplicate.
        PickGroup(dialog, "北停车场");
        EXPECT_TRUE(Column(list, 0).empty());
        // Number 1 exists in the first group, but the full numbers differ, A01-P-1 against
        // A01-Q-1. The check after the dialog confirms that no message came up.
        AddRow(dialog, "1");
        EXPECT_EQ(Value("select num from park where pid = 'G2'"), CString("A01-Q-1"));
        ExpectTidyLayout(dialog, "CParkDlg", true);
    });
    EXPECT_TRUE(seam.messageBoxes.empty());
}

TEST_F(ParkRegistersTest, AParkAddedInTheGraphViewIsListedByItsNumber)
{
    struct Case {
        const char* name;
        const char* stored;  // the name the tile shows
    };
    const Case cases[] = {{"东区", "A01-P-7|7|东区"}, {"", "A01-P-8|8|8"}};
    for (const Case& c : cases) {
        CFloorDlg editor;
        editor.SetInfo("G1", "");
        editor.SetType(1);
        seam.AnswerModal([&](CDialog& d) {
            // The number to type is cut out of the expected text: position 6 of "A01-P-7|7|东区" is
            // the 7. This works for one-digit numbers under a group number of five characters.
            Type(d, 4001, CString(c.stored).Mid(6, 1));
            // The second case leaves the name empty and expects the number, 8, to be stored in its
            // place.
            Type(d, 3006, c.name);
            Type(d, 4005, "4");
            Click(d, 3147);
            return IDOK;
        });
        editor.DoModal();
        // The editor was opened with an empty id; after the save GetID() names the new row.
        EXPECT_EQ(Value("select num || '|' || number || '|' || name from park where id = '" + editor.GetID() + "'"),
                  CString(c.stored));
    }
    RunByName<first::CParkDlg>("CParkDlg", "G1", [&](first::CParkDlg& dialog) {
        // K1 from the fixture comes first, and the list shows the short numbers, not the full
        // ones.
        EXPECT_EQ(Column(ListOf(dialog, PARK_LIST), 0), (std::vector<CString>{"1", "7", "8"}));
    });
}

TEST_F(ParkRegistersTest, ParkSavesAreRefusedWithoutNumberOrGroupAndOnDuplicates)
{
    // A park added in the graph view as "A01-P-3" holds the full number of number "3".
    Run("insert into park (id, pid, number, num, name) values ('K3', 'G1', '3', 'A01-P-3', '三区')");
    RunByName<first::CParkDlg>("CParkDlg", "G1", [&](first::CParkDlg& dialog) {
        struct Case {
            const char* number;
            const char* message;
        };
        const Case cases[] = {
            {"", "对不起，编号不能为空！"},
            {"1", "对不起，编号为“1”的记录已存在！"},
            {"3", "对不起，编号为“3”的记录已存在！"},
        };
        // One click opens the entry for all three cases. As a refused save keeps it open, the loop
        // just types the next number and saves again.
        Click(dialog, ADD);
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            Type(dialog, NUMBER, c.number);
            Click(dialog, ADD);
            ASSERT_EQ(Shown(), std::vector<CString>{c.message}) << c.number;
            EXPECT_EQ(Captions(dialog), "保存|取消");
        }
        // The entry is still open here, so this click cancels it; the row can then be selected and
        // edited from the idle state.
        Click(dialog, MODIFY);

        // A park holding car spaces keeps its number; its other values change.
        seam.messageBoxes.clear();
        ListOf(dialog, PARK_LIST).ClickItem(0);
        Click(dialog, MODIFY);
        // K1 holds car space C1, so a new number is refused. The edit stays open, and putting the
        // old number back lets the remark be saved in the same edit.
        Type(dialog, NUMBER, "9");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该停车场已有车位，不能修改编号！"});
        Type(dialog, NUMBER, "1");
        Type(dialog, 3015, "地下");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(Value("select num || '|' || name || '|' || remark from park where id = 'K1'"),
                  CString("A01-P-1|一区|地下"));
    });
    // Without any group the register has nothing to put a park under, and the save must be refused
    // before a row is written.
    Run("delete from parks");
    RunByName<first::CParkDlg>("CParkDlg", "", [&](first::CParkDlg& dialog) {
        seam.messageBoxes.clear();
        AddRow(dialog, "5");
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，请先选择停车场集！"});
    });
    EXPECT_EQ(Value("select count(*) from park where number = '5'"), CString("0"));
}

TEST_F(ParkRegistersTest, DeletingParksAsksChecksRightsAndTakesTheirCarSpacesAlong)
{
    // The charge rows point to the car space by number and the graph cell by its id, so the delete
    // has to follow both kinds of reference.
    Run("insert into carchargeitem (id, carid) values ('F1', 'A01-P-1-001');"
        "insert into usercharge (id, roomid, chargetype) values ('U1', 'A01-3-1-0101', 'A01-P-1-001');"
        "insert into graphcell (id, pid, celltype, entityid) values ('T1', 'K1', 'CarBarnWnd', 'C1')");
    RunByName<first::CParkDlg>("CParkDlg", "G1", [&](first::CParkDlg& dialog) {
        CListCtrl& list = ListOf(dialog, PARK_LIST);
        list.ClickItem(0);
        // Without the right to edit the layout and the park nothing goes.
        Click(dialog, DEL);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，您的权限不足，不能执行此操作。"});
        // This delete is tried after both the layout right and the cell right on K1 were granted.
        // Cancelling the question leaves the park in place.
        GrantGraph({"编辑图层"});
        GrantCell("K1");
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"1"});
        // A fee row of a car space refuses the whole delete.
        Run("insert into propertyfee (id, pid) values ('M1', 'A01-P-1-001')");
        // The question is confirmed first and the refusal follows it, which is why the last
        // message is the one compared.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"1"});
        EXPECT_EQ(seam.messageBoxes.back().text,
                  CString("此停车场有收费记录，要删除此停车场，请先删除它的收费记录！！"));
        Run("delete from propertyfee");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_TRUE(Column(list, 0).empty());
    });
    // The park's delete reaches down through its car space to the charges and the drawn cell. Each
    // of these tables held rows of K1 alone, so a count of 0 is enough.
    for (const char* table : {"park", "carbarn", "carchargeitem", "usercharge", "graphcell"})
        EXPECT_EQ(Value(CString("select count(*) from ") + table), CString("0")) << table;
}

TEST_F(ParkRegistersTest, CarSpaceNumbersAreUniqueOverAllParksAndTheParkCountFollows)
{
    Run("insert into park (id, pid, number, num, name) values ('K2', 'G2', '1', 'A01-Q-1', '北一区')");
    RunByName<first::CCarbarnDlg>("CCarbarnDlg", "K2", [&](first::CCarbarnDlg& dialog) {
        // In this register the same control id shows the park, by its full number.
        EXPECT_EQ(TextOf(dialog, GROUP), CString("A01-Q-1"));
        // The number is taken by a car space of K1, a park in another group, and is refused all
        // the same. The entry stays open for the next number.
        AddRow(dialog, "A01-P-1-001");
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“A01-P-1-001”的记录已存在！"});
        Type(dialog, NUMBER, "A01-Q-1-001");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");
        EXPECT_EQ(Column(ListOf(dialog, CAR_LIST), 0), std::vector<CString>{"A01-Q-1-001"});
        ExpectTidyLayout(dialog, "CCarbarnDlg", true);
    });
    // With nothing but the number typed, the name falls back to it, and colour and use get their
    // default values.
    EXPECT_EQ(
        Value("select pid || '|' || name || '|' || color || '|' || usetype from carbarn where num = 'A01-Q-1-001'"),
        CString("K2|A01-Q-1-001|0,255,0|自用"));
    // K2 was inserted without a count, so the unset value is taken as 0 and becomes 1.
    EXPECT_EQ(Value("select cbamount from park where id = 'K2'"), CString("1"));
}

TEST_F(ParkRegistersTest, TheOwnerPickedIsSavedWithTheCarSpace)
{
    Run("insert into ownerinfo (id, name) values ('O1', '张三')");
    RunByName<first::CCarbarnDlg>("CCarbarnDlg", "K1", [&](first::CCarbarnDlg& dialog) {
        ListOf(dialog, CAR_LIST).ClickItem(0);
        Click(dialog, MODIFY);
        // The picker is closed with IDCANCEL and the owner is still taken over. The choice is thus
        // read from the owner id set in the picker, not from the dialog's result.
        seam.AnswerModal([&](CDialog& picker) {
            static_cast<first::COwnerDataDlg&>(picker).SetSelectOwnerID("O1");
            return IDCANCEL;
        });
        Click(dialog, 4135);
        EXPECT_EQ(TextOf(dialog, 4048), CString("张三"));
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添加|修改");
    });
    // The car space stores the owner's name next to the id, so both must be written by the save.
    EXPECT_EQ(Value("select ownerid || '|' || ownername from carbarn where id = 'C1'"), CString("O1|张三"));
}

// The holder's room loses the car space's fee row: it is queued for the arrears service.
TEST_F(ParkRegistersTest, DeletingCarSpacesTakesTheirFeeRowsAndLowersTheCount)
{
    // The right on the park's cell is enough to delete a car space here; no layout right is
    // granted, unlike in the test that deletes a park.
    GrantCell("K1");
    Run("insert into carbarn (id, pid, num) values ('C2', 'K1', 'A01-P-1-002');"
        "update config set va = '' where name = 'chargeroomid';"
        "update park set cbamount = '2' where id = 'K1';"
        "insert into carchargeitem (id, carid) values ('F1', 'A01-P-1-001');"
        "insert into usercharge (id, roomid, chargetype) values ('U1', 'A01-3-1-0101', 'A01-P-1-001')");
    RunByName<first::CCarbarnDlg>("CCarbarnDlg", "K1", [&](first::CCarbarnDlg& dialog) {
        CListCtrl& list = ListOf(dialog, CAR_LIST);
        list.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"A01-P-1-002"});
    });
    // Three values are joined as text: no car charge, no room charge, and a park count lowered
    // from 2 to 1.
    EXPECT_EQ(Value("select count(*) from carchargeitem") + Value("select count(*) from usercharge") +
                  Value("select cbamount from park where id = 'K1'"),
              CString("001"));
    // The room comes from the deleted usercharge row, so it has to be read before that row goes. A
    // comma follows the entry.
    EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString("A01-3-1-0101,"));
}

TEST_F(ParkRegistersTest, ACarSpaceNamedByFeeRowsKeepsItsNumber)
{
    // Six tables can name the car space, through carid, chargetype, pid or carnum. One row in any
    // single table must be enough to hold the number.
    const char* const feeRows[] = {
        "insert into carchargeitem (id, carid) values ('F', 'A01-P-1-001')",
        "insert into usercharge (id, roomid, chargetype) values ('F', 'A01-3-1-0101', 'A01-P-1-001')",
        "insert into propertyfee (id, pid, style) values ('F', 'A01-P-1-001', '车位费')",
        "insert into refundmentc (id, pid, carnum) values ('F', 'R', 'A01-P-1-001')",
        "insert into warninfo (id, pid) values ('F', 'A01-P-1-001')",
        "insert into oweinfo (id, pid) values ('F', 'A01-P-1-001')",
    };
    // Opens a new register for each attempt and tries to save the first car space under the given
    // number. Closing it after a refusal drops the open edit, so attempts do not affect each
    // other.
    auto renumber = [&](const CString& number) {
        RunByName<first::CCarbarnDlg>("CCarbarnDlg", "K1", [&](first::CCarbarnDlg& dialog) {
            ListOf(dialog, CAR_LIST).ClickItem(0);
            Click(dialog, MODIFY);
            Type(dialog, NUMBER, number);
            Click(dialog, ADD);
        });
    };
    for (const char* feeRow : feeRows) {
        SCOPED_TRACE(feeRow);
        Run(feeRow);
        seam.messageBoxes.clear();
        renumber("A01-P-1-009");
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该车位已有费用记录，不能修改编号！"});
        EXPECT_EQ(Value("select num from carbarn where id = 'C1'"), CString("A01-P-1-001"));
        // Clearing the six tables leaves the next row as the sole reference, so a refusal can come
        // from that table alone. It also leaves no reference for the final attempt, which must
        // succeed.
        for (const char* table : {"carchargeitem", "usercharge", "propertyfee", "refundmentc", "warninfo", "oweinfo"})
            Run(CString("delete from ") + table);
    }
    // Without them the number may change.
    renumber("A01-P-1-009");
    EXPECT_EQ(Value("select num from carbarn where id = 'C1'"), CString("A01-P-1-009"));
}

}  // namespace park_registers_test
