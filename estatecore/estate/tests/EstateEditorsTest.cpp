/*
 * Runs the modal editors for buildings, cells and floors against the seeded estate, then checks
 * the boxes shown, the editor's getters and the rows written. An editor learns its target before
 * it runs: a parent id with an empty own id adds a record, an own id with an empty parent changes
 * one. The callback given to RunModal acts while the dialog is open, so checks of controls sit
 * inside it and checks of the outcome mostly follow it. Answers to a confirmation are handed to
 * the seam before the click that raises it.
 */
#include "EstateFixture.h"

#include "estatecore/estate/CBuildingEDlg.h"
#include "estatecore/estate/CCellEDlg.h"
#include "estatecore/estate/CFloorsDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace estate_editors_test {

enum : int { SAVE = 3147, CLOSE = 3003 };

class EstateEditorsTest : public EstateFixture {
protected:
    void SetUp() override
    {
        // The base creates the account set and its rows, so it runs before the login.
        EstateFixture::SetUp();
        LogInAdmin("40698C7A188B97BC4C32D8DD0B27B9E9");
    }

    // Runs the editor, typing the texts and saving when asked.
    template <typename Editor>
    void Edit(Editor& editor, const std::vector<std::pair<int, CString>>& texts, bool save = true)
    {
        // The texts are typed in the order given, since a later control may react to an earlier
        // one. The modal run ends with IDOK whether or not the save was accepted, so callers judge
        // the outcome by the messages and GetID.
        RunModal<Editor>(editor, [&](Editor& d) {
            for (const auto& [control, text] : texts)
                Type(d, control, text);
            if (save)
                Click(d, SAVE);
        });
    }
};

TEST_F(EstateEditorsTest, TheBuildingEditorComposesAndRefusesNumbers)
{
    struct Case {
        const char* number;
        const char* floors;
        const char* cells;
        const char* message;
    };
    // The second row leaves three fields empty and expects the message about cells, which shows
    // that the cell count is checked before the number and the floors. The last row clashes with
    // the seeded building "3" of the same estate.
    const Case cases[] = {
        {"3-1", "6", "2", "编号中请勿使用“－”字符。"},
        {"", "", "", "对不起，楼宇单元数不能为空！\n请您重新输入！"},
        {"", "6", "2", "对不起，楼宇编号不能为空！\n请您重新输入！"},
        {"7", "", "2", "对不起，楼宇层数不能为空！\n请您重新输入！"},
        {"3", "6", "2", "对不起，本小区楼号为“3”的楼宇已存在！\n请您重新输入！"},
    };
    for (const Case& c : cases) {
        // The seam outlives each editor, and the comparison below expects this case's message
        // alone.
        seam.messageBoxes.clear();
        CBuildingEDlg editor;
        // Mode 0 goes with the parent estate's id; mode 1, used in the next test, goes with the
        // building's own id.
        editor.SetModify(0, "E1", "");
        Edit(editor, {{3016, c.number}, {4040, c.floors}, {4041, c.cells}});
        EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.message;
        EXPECT_EQ(editor.GetID(), CString(""));
    }
    CBuildingEDlg editor;
    editor.SetModify(0, "E1", "");
    Edit(editor, {{3016, "5"}, {3006, "五号楼"}, {4040, "6"}, {4041, "2"}});
    ASSERT_FALSE(editor.GetID().IsEmpty());
    EXPECT_EQ(editor.GetName(), CString("五号楼"));
    EXPECT_EQ(editor.GetChangeState(), 1);  // the unit type went from none to the first
    // The estate's number and the typed one are joined by a hyphen: "A01" and "5" give num
    // "A01-5", while number keeps the bare "5".
    EXPECT_EQ(Value("select num || '|' || number || '|' || pid from building where id = '" + editor.GetID() + "'"),
              CString("A01-5|5|E1"));
}

TEST_F(EstateEditorsTest, TheBuildingEditorShowsTheRealCellCountAndAsksBeforeAChange)
{
    // The building's stored cellamount stays '1' after this insert, so the 2 expected below can
    // come only from counting the cell rows.
    Run("insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-3-2', '2单元')");
    CBuildingEDlg editor;
    editor.SetModify(1, "", "B1");
    // Saving a change raises a question, and its answer has to be waiting before SAVE is clicked.
    seam.AnswerMessageBox(IDOK);
    RunModal<CBuildingEDlg>(editor, [&](CBuildingEDlg& d) {
        EXPECT_EQ(TextOf(d, 4041), CString("2"));
        EXPECT_EQ(TextOf(d, 4001), CString("A01-"));
        EXPECT_FALSE(d.GetDlgItem(3016)->IsWindowEnabled());
        Type(d, 3006, "新名");
        Click(d, SAVE);
        ExpectTidyLayout(d, "CBuildingEDlg", true);
    });
    EXPECT_EQ(Shown(), std::vector<CString>{"确认要修改吗？\n 修改后楼层、房间中原来的数据将丢失。"});
    // The save also writes the counted 2 over the stored 1.
    EXPECT_EQ(Value("select name || '|' || cellamount from building where id = 'B1'"), CString("新名|2"));

    // A building with cells keeps its full number.
    seam.messageBoxes.clear();
    CBuildingEDlg renumber;
    renumber.SetModify(1, "", "B1");
    // Only the prefix is changed, which would turn "A01-3" into "A02-3" while the cells below
    // still carry numbers beginning "A01-3-". No question is shown before the refusal.
    Edit(renumber, {{4001, "A02-"}});
    EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该楼宇下已有单元，不能修改编号！"});
    EXPECT_EQ(Value("select num from building where id = 'B1'"), CString("A01-3"));
}

TEST_F(EstateEditorsTest, TheCellEditorAddsAndChangesCells)
{
    CCellEDlg adder;
    // CCellEDlg takes its own id first and the parent second; the floor editors further down take
    // them the other way round.
    adder.SetInfo("", "B1");
    RunModal<CCellEDlg>(adder, [&](CCellEDlg& d) {
        EXPECT_EQ(TextOf(d, 4001), CString("A01-3-"));
        EXPECT_EQ(TextOf(d, 4044), CString("1"));
        Type(d, 4044, "-3");
        d.GetDlgItem(4044)->SendMessage(WM_COMMAND, MAKEWPARAM(4044, EN_KILLFOCUS), 0);
        // This has the form of an edit control's own notice to its parent: id and code in wParam,
        // the window handle in lParam. Leaving the field with "-3" puts back 1.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(4044, EN_KILLFOCUS), reinterpret_cast<LPARAM>(d.GetDlgItem(4044)->m_hWnd));
        EXPECT_EQ(TextOf(d, 4044), CString("1"));
        Type(d, 4041, "1");
        Type(d, 3006, "新单元");
        Click(d, SAVE);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，本楼编号为“1”的单元已存在！\n请您重新输入！"});
        // The refused save left the editor open with the name still typed, so just the number is
        // replaced.
        Type(d, 4041, "2");
        Click(d, SAVE);
    });
    ASSERT_FALSE(adder.GetID().IsEmpty());
    EXPECT_EQ(Value("select num || '|' || beginnum from cell where id = '" + adder.GetID() + "'"),
              CString("A01-3-2|1"));
    // A new cell also gets two cellpopedom rows. The inner descending order fixes the joined text
    // as "L,E" whatever order they were inserted in.
    EXPECT_EQ(Value("select group_concat(operat) from (select operat from cellpopedom where cellid = '" +
                    adder.GetID() + "' order by operat desc)"),
              CString("L,E"));

    // A change keeps the own number; cancelling the question keeps the editor open.
    seam.messageBoxes.clear();
    CCellEDlg changer;
    changer.SetInfo("C1", "");
    RunModal<CCellEDlg>(changer, [&](CCellEDlg& d) {
        EXPECT_EQ(TextOf(d, 4041), CString("1"));
        EXPECT_FALSE(d.GetDlgItem(4041)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(4054)->IsWindowEnabled());
        Type(d, 3006, "一单元");
        seam.AnswerMessageBox(IDCANCEL);
        Click(d, SAVE);
        EXPECT_EQ(Value("select name from cell where id = 'C1'"), CString("1单元"));
        seam.AnswerMessageBox(IDOK);
        Click(d, SAVE);
        ExpectTidyLayout(d, "CCellEDlg", true);
    });
    EXPECT_EQ(Value("select name from cell where id = 'C1'"), CString("一单元"));
}

TEST_F(EstateEditorsTest, AFailedCellInsertLeavesNoIdBehind)
{
    // The trigger makes the database itself refuse the insert, after the form's own checks have
    // passed.
    Run("create trigger refuse before insert on cell begin select raise(abort, 'refused'); end");
    CCellEDlg adder;
    adder.SetInfo("", "B1");
    Edit(adder, {{4041, "9"}, {3006, "九单元"}});
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(FirstLine(Shown()[0]), CString("保存失败!"));
    // A caller reads a filled id as a row that exists, so a failed insert must leave it empty.
    EXPECT_EQ(adder.GetID(), CString(""));
}

TEST_F(EstateEditorsTest, FloorsAndParkGroupsAreNumberedUnderTheirEstate)
{
    Run("insert into estate (id, pid, number, name) values ('E3', '0', 'A1', '商务区');"
        "insert into estate (id, pid, number, name) values ('E4', '0', 'B1', '商铺区')");
    struct Case {
        const char* estate;
        int kind;
        const char* own;
        const char* message;  // null: saved
    };
    // The order matters: the first row saves the "2" that the second one collides with, and the
    // third shows that another estate may use it again. Kind 1 is stored in parks instead of
    // building.
    const Case cases[] = {
        {"E3", 0, "2", nullptr},
        {"E3", 0, "2", "该编号已经存在，请输入新的编号。"},
        {"E4", 0, "2", nullptr},
        {"E3", 0, "2-1", "编号中请勿使用“－”字符。"},
        {"E3", 0, "", "编号不能为空，请输入编号。"},
        {"E3", 1, "P", nullptr},
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        CFloorsDlg editor;
        // Here the parent comes first and the own id second.
        editor.SetInfo(c.estate, "");
        editor.SetType(c.kind);
        Edit(editor, {{4001, c.own}, {3006, "名"}, {4003, "3"}, {4005, "10"}});
        if (c.message) {
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.message;
            EXPECT_EQ(editor.GetID(), CString(""));
        } else {
            EXPECT_TRUE(Shown().empty()) << c.own;
            EXPECT_FALSE(editor.GetID().IsEmpty());
        }
    }
    // The hyphen separates the levels, as in "A1" and "2" giving "A1-2"; this is why "2-1" was
    // refused as an own number.
    EXPECT_EQ(Value("select num || '|' || number from building where pid = 'E3'"), CString("A1-2|2"));
    EXPECT_EQ(Value("select num || '|' || type from parks where pid = 'E3'"), CString("A1-P|停车场"));
}

TEST_F(EstateEditorsTest, ChangingAFloorsRowShowsItsChildCountAndReportsChanges)
{
    CFloorsDlg editor;
    editor.SetInfo("", "B1");
    seam.AnswerMessageBox(IDOK);
    RunModal<CFloorsDlg>(editor, [&](CFloorsDlg& d) {
        // This is the count of B1's cells, one, and not its flooramount of 6.
        EXPECT_EQ(TextOf(d, 4003), CString("1"));
        // The full number "A01-3" is shown in two parts: the fixed prefix here and the own number
        // in 4001.
        EXPECT_EQ(TextOf(d, 19013), CString("A01-"));
        EXPECT_EQ(TextOf(d, 4001), CString("3"));
        EXPECT_FALSE(d.GetDlgItem(4001)->IsWindowEnabled());
        Type(d, 3006, "新三号楼");
        Type(d, 4005, "24");
        Click(d, SAVE);
        ExpectTidyLayout(d, "CFloorsDlg", true);
    });
    // A new name and a new value in 4005 leave the change state at 0.
    EXPECT_EQ(editor.GetChangeState(), 0);
    EXPECT_EQ(editor.GetName(), CString("新三号楼"));

    CFloorDlg floor;
    floor.SetInfo("B1", "");
    Edit(floor, {{4001, "2"}, {3006, "二层"}, {4005, "8"}});
    ASSERT_FALSE(floor.GetID().IsEmpty());
    // A floor is kept as a cell row with type 0, numbered under its building: "A01-3" and "2" give
    // "A01-3-2".
    EXPECT_EQ(Value("select num || '|' || type || '|' || roomamount from cell where id = '" + floor.GetID() + "'"),
              CString("A01-3-2|0|8"));
    EXPECT_EQ(Value("select count(*) from cellpopedom where cellid = '" + floor.GetID() + "'"), CString("2"));

    CFloorDlg change;
    change.SetInfo("", "C1");
    RunModal<CFloorDlg>(change, [&](CFloorDlg& d) {
        EXPECT_EQ(TextOf(d, 4005), CString("2"));  // its rooms, counted
        EXPECT_EQ(TextOf(d, 4001), CString("1"));
        ExpectTidyLayout(d, "CFloorDlg", true);
    });
}

}  // namespace estate_editors_test
