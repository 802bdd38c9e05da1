/*
 * Drives the estate list, the detail window opened from it and the editor of a single estate, and
 * compares what they show with what the database holds afterwards. RunEstates runs a lambda inside
 * the open list; RunEditor fills in the editor, saves, and returns its id. The tests rest on two
 * seeded estates: E1 with number A01 and a building below it, and E2 with number B02. The list and
 * the editor write the same table under different rules, so several tests go through both.
 */
#include "EstateFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/estate/CEstateDlg.h"
#include "estatecore/estate/CEstateEDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

#include <memory>

namespace estate_dlg_test {

// SAVE belongs to the editor; the other three are buttons of the list. In the list ADD and MODIFY
// also serve as save and cancel while the form is open.
enum : int { ADD = 3001, MODIFY = 4022, DEL = 3139, SAVE = 3147 };

// The bare ids in the tests are controls too: 4000 is the estate list, 4001 the number and 3006
// the name, both in the list's form and in the editor.
class EstateDlgTest : public EstateFixture {
protected:
    void RunEstates(const std::function<void(first::CEstateDlg&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CEstateDlg"));
        auto* dialog = dynamic_cast<first::CEstateDlg*>(made.get());
        // Ends only this helper; a test goes on after it with its lambda never run.
        ASSERT_NE(dialog, nullptr);
        RunModal<first::CEstateDlg>(*dialog, drive);
    }

    // Runs the editor, typing the texts into the form and saving it; the editor's id.
    CString RunEditor(int mode, const CString& id, const CString& kind,
                      const std::vector<std::pair<int, CString>>& texts)
    {
        CEstateEDlg editor;
        // Mode 0 adds and takes an empty id, mode 1 changes the row of the id. It is set before
        // the run, which shows the form.
        editor.SetModify(mode, id, kind);
        RunModal<CEstateEDlg>(editor, [&](CEstateEDlg& d) {
            for (const auto& [control, text] : texts)
                Type(d, control, text);
            Click(d, SAVE);
        });
        // Read after the run: empty when an add was refused, which is how the tests tell that
        // nothing was saved.
        return editor.GetID();
    }
};

TEST_F(EstateDlgTest, TheEstateListKeepsItsStateInCaptionsWithTwoBlanks)
{
    RunEstates([&](first::CEstateDlg& d) {
        CListCtrl& list = ListOf(d, 4000);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"A01", "B02"}));
        EXPECT_EQ(Captions(d), "添  加|修  改");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "保  存|取  消");
        Type(d, 4001, "C03");
        // A name of blanks alone counts as empty.
        Type(d, 3006, "   ");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，名称不能为空！"});
        // The refusal left the form open with C03 still in it, so only the name is typed again.
        Type(d, 3006, "三区");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添  加|修  改");
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"A01", "B02", "C03"}));

        // Changing a number to another estate's is refused; so is renumbering
        // an estate that has buildings.
        list.ClickItem(2);
        Click(d, MODIFY);
        seam.messageBoxes.clear();
        Type(d, 4001, "B02");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“B02”的记录已存在！"});
        // C03 has nothing below it, so it may take the free number C04.
        Type(d, 4001, "C04");
        Click(d, ADD);
        EXPECT_EQ(Captions(d), "添  加|修  改");
        // Row 0 is A01, which has a building; A09 is free, so the refusal can only come from what
        // lies below the estate.
        list.ClickItem(0);
        Click(d, MODIFY);
        seam.messageBoxes.clear();
        Type(d, 4001, "A09");
        Click(d, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，该管理区域下已有楼宇或停车场，不能修改编号！"});
    });
    // An estate added by this list gets pid 0 and no type, unlike one saved by the editor, which
    // stores its kind.
    EXPECT_EQ(Value("select pid || '|' || isnull(type, 'null') from estate where number = 'C04'"), CString("0|null"));
}

// The delete is tried twice, first with a fee record in the way and then without it.
TEST_F(EstateDlgTest, DeletingAnEstateRemovesEverythingBelowItUnlessMoneyNamesARoom)
{
    // Rows hang below E1 in different ways: parks, park and carbarn in a chain of pids, the charge
    // item by the car space number A01-P-1-1, and the permission by the id of the park. G4 points
    // at nothing of E1 and must survive. The fee F1 names the car space and blocks the delete.
    Run("insert into store (id, pid, number) values ('S1', 'E1', 'S1');"
        "insert into stall (id, pid, number) values ('T1', 'E1', 'T1');"
        "insert into parks (id, pid, num, name) values ('PS', 'E1', 'A01-P', '车场');"
        "insert into park (id, pid, num, name) values ('PK', 'PS', 'A01-P-1', '一区');"
        "insert into carbarn (id, pid, num) values ('CB', 'PK', 'A01-P-1-1');"
        "insert into carchargeitem (id, pid, carid) values ('CI', '0', 'A01-P-1-1');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('P2', '0', '12', 'PK', 'E');"
        "insert into graphcell (id, pid, celltype, entityid) values ('G3', 'E1', '楼宇', 'B1');"
        "insert into graphcell (id, pid, celltype, entityid) values ('G4', 'B2', '楼宇', 'B9');"
        "insert into propertyfee (id, pid, roomid) values ('F1', 'A01-P-1-1', 'A01-P-1-1')");
    RunEstates([&](first::CEstateDlg& d) {
        CListCtrl& list = ListOf(d, 4000);
        list.ClickItem(0);
        // Answers the question whether to delete; the refusal follows as a second box.
        seam.AnswerMessageBox(IDYES);
        Click(d, DEL);
        EXPECT_EQ(Shown(), (std::vector<CString>{"此操作将删除该瞎区的所有信息 且 不可恢复！\n\t   确实要删除么？",
                                                 "花园小区有收费记录，要删除花园小区，请先删除它的收费记录！！"}));
        EXPECT_EQ(list.GetItemCount(), 2);

        // The row is still selected after the refusal, so the next click on delete needs no new
        // selection.
        Run("delete from propertyfee");
        seam.AnswerMessageBox(IDYES);
        Click(d, DEL);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"B02"});
    });
    // The counts cover whole tables, so they reach 0 only as long as the seed puts no such rows
    // under E2.
    for (const char* table :
         {"building", "cell", "room", "store", "stall", "parks", "park", "carbarn", "carchargeitem", "cellpopedom"})
        EXPECT_EQ(Count(std::string("select count(*) from ") + table), "0") << table;
    EXPECT_EQ(Count("select id from graphcell"), "G4");
    EXPECT_EQ(Count("select count(*) from estate"), "1");
}

TEST_F(EstateDlgTest, TheContextMenuAndDoubleClickOpenTheDetailWindow)
{
    // Gives E2 a building numbered 9, while that of E1 is 3, so the building page tells which
    // estate it was filled for.
    Run("insert into building (id, pid, num, number, name) values ('B9', 'E2', 'B02-9', '9', '九号楼')");
    RunEstates([&](first::CEstateDlg& d) {
        CListCtrl& list = ListOf(d, 4000);
        list.ClickItem(0);
        // Selects row 1 in addition to row 0: with two estates selected the menu still opens, but
        // each of its entries is gray.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        list.RightClickItem(1);
        ASSERT_EQ(seam.popupMenus.size(), 1u);
        EXPECT_EQ(seam.popupMenus[0].texts,
                  (std::vector<CString>{"楼宇信息", "商铺信息", "摊位信息", "停车场信息", "车位信息"}));
        for (UINT id : {1034u, 1044u, 1054u, 1064u, 1074u})
            EXPECT_EQ(d.m_menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << id;

        std::vector<CString> titles;
        std::vector<std::vector<CString>> buildings;
        // Queued before the detail window opens; it stands in for the user and notes the title and
        // the building numbers.
        seam.AnswerModal([&](CDialog& detail) {
            CString title;
            detail.GetWindowText(title);
            titles.push_back(title);
            // Read through the list dialog's own member, as the parameter is a plain CDialog
            // without the pages.
            buildings.push_back(Column(d.m_detail.m_tab.m_buildingDlg.m_list, 1));
            return IDOK;
        });
        // A plain click brings the selection back to one row, which enables the menu entries.
        list.ClickItem(1);
        seam.AnswerPopupMenu(1054);
        list.RightClickItem(1);
        EXPECT_EQ(d.m_menu.GetMenuState(1054, MF_BYCOMMAND) & MF_GRAYED, 0u);
        seam.AnswerModal([&](CDialog& detail) {
            CString title;
            detail.GetWindowText(title);
            titles.push_back(title);
            buildings.push_back(Column(d.m_detail.m_tab.m_buildingDlg.m_list, 1));
            return IDOK;
        });
        // The second opening goes by double click and to the other estate, so anything left from
        // the first would show.
        list.ClickItem(0);
        list.DoubleClickItem(0);
        // In the order of opening: E2 from the menu, then E1 by double click.
        EXPECT_EQ(titles, (std::vector<CString>{"辖区详细信息     所在辖区编号: B02  所在辖区名称: 二区",
                                                "辖区详细信息     所在辖区编号: A01  所在辖区名称: 花园小区"}));
        EXPECT_EQ(buildings, (std::vector<std::vector<CString>>{{"9"}, {"3"}}));
    });
}

// The key is handed straight to PreTranslateMessage, as no message loop runs in the test.
TEST_F(EstateDlgTest, EnterOnTheBuildingPageActsAsItsAddButton)
{
    first::CEstateDetailDlg detail;
    // The estate must be known before the window runs.
    detail.m_strEstateID = "E1";
    RunModal<first::CEstateDetailDlg>(detail, [&](first::CEstateDetailDlg& d) {
        CBuildingDlg& page = d.m_tab.m_buildingDlg;
        EXPECT_FALSE(page.GetDlgItem(3003)->IsWindowVisible());
        MSG enter;
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        d.PreTranslateMessage(&enter);
        // The page is now in its editing state, which is what its add button brings about.
        EXPECT_EQ(Captions(page), "保存|取消");
        ExpectTidyLayout(d, "CEstateDetailDlg", false);
    });
}

// Covers three things in turn: the stored kind, the refusals of an add, and a change.
TEST_F(EstateDlgTest, TheEditorStoresTheKindAndRefusesNumbersAndNames)
{
    struct KindCase {
        const char* kind;
        const char* type;
    };
    // The left word is passed to the editor, the right one is stored. Several words fall together,
    // such as "县城" and "商铺管理层" in "商铺", and an unknown word ends as "小区".
    const KindCase kinds[] = {
        {"小区", "小区"}, {"商务层", "商务楼"}, {"县城", "商铺"}, {"商铺管理层", "商铺"}, {"别的", "小区"}};
    int n = 0;
    for (const KindCase& c : kinds) {
        // Gives K1 to K5, with names made from them, because the editor refuses a number or a name
        // that is taken.
        const CString number = CString("K") + CString(std::to_string(++n));
        const CString id = RunEditor(0, "", c.kind, {{4001, number}, {3006, number + "园"}});
        ASSERT_FALSE(id.IsEmpty()) << c.kind;
        EXPECT_EQ(Value("select type from estate where id = '" + id + "'"), CString(c.type)) << c.kind;
    }

    struct RefusalCase {
        const char* number;
        const char* name;
        const char* message;
    };
    // A01 and 花园小区 both belong to E1, each tried with the other field free, so that each case
    // meets one refusal.
    const RefusalCase refusals[] = {
        {"", "新区", "对不起，编号不能为空！\n请您重新输入！"},
        {"A-1", "新区", "编号中请勿使用“-”字符。"},
        {"A01", "新区", "对不起，“A01”编号已存在！\n请您重新输入！"},
        {"N1", "花园小区", "对不起，名称为“花园小区”已存在！\n请您重新输入！"},
    };
    for (const RefusalCase& c : refusals) {
        seam.messageBoxes.clear();
        EXPECT_EQ(RunEditor(0, "", "小区", {{4001, c.number}, {3006, c.name}}), CString("")) << c.message;
        EXPECT_EQ(Shown(), std::vector<CString>{c.message});
    }

    // A change keeps the number and may take another estate's name.
    seam.messageBoxes.clear();
    CEstateEDlg editor;
    editor.SetModify(1, "E1", "商务楼");
    RunModal<CEstateEDlg>(editor, [&](CEstateEDlg& d) {
        EXPECT_EQ(TextOf(d, 4001), CString("A01"));
        // The name is already there before anything is saved.
        EXPECT_EQ(editor.GetName(), CString("花园小区"));
        // This is the name of E2; an add would be refused with it.
        Type(d, 3006, "二区");
        Click(d, SAVE);
        ExpectTidyLayout(d, "CEstateEDlg", true);
    });
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(editor.GetName(), CString("二区"));
    // The type follows the kind word given to SetModify, although nothing in the form was changed
    // for it.
    EXPECT_EQ(Value("select name || '|' || type from estate where id = 'E1'"), CString("二区|商务楼"));
}

// The construction, completion and hand-over dates are stored as picked, and
// empty where nobody picked one: not as the day of entry, nor as the date the
// row shown before left in the picker, in the list and in the editor alike.
TEST_F(EstateDlgTest, DatesNobodyPickedAreStoredEmpty)
{
    // The only date stored at the start; whatever else shows up in the result was picked or
    // leaked.
    Run("update estate set startdate = '2020-05-01' where id = 'E2'");
    const auto pick = [](CDialog& d, int id, int year, int month, int day) {
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(id))->PickDateTime(QDateTime(QDate(year, month, day), QTime(0, 0)));
    };
    RunEstates([&](first::CEstateDlg& d) {
        CListCtrl& list = ListOf(d, 4000);
        // Puts the date of E2 into the picker, so that the add below starts from a picker that is
        // not blank.
        list.ClickItem(1);
        EXPECT_EQ(TextOf(d, 4019), CString("2020-05-01"));
        Click(d, ADD);
        Type(d, 4001, "C03");
        Type(d, 3006, "三区");
        Click(d, ADD);
        // The date shown for E2 must not have been saved with the new row.
        EXPECT_EQ(list.GetItemText(2, 10), CString());
        // Goes past E2 again before E1 is edited, so the picker has just held a date that E1
        // lacks.
        list.ClickItem(1);
        list.ClickItem(0);
        Click(d, MODIFY);
        Type(d, 4003, "东路");
        Click(d, ADD);
        list.ClickItem(1);
        Click(d, MODIFY);
        // Picks one date only: the stored start date has to survive the save and the hand-over
        // date has to stay empty.
        pick(d, 4020, 2021, 6, 30);
        Click(d, ADD);
    });
    RunEditor(0, "", "小区", {{4001, "D04"}, {3006, "四区"}});
    CEstateEDlg editor;
    editor.SetModify(1, "E2", "小区");
    RunModal<CEstateEDlg>(editor, [&](CEstateEDlg& d) {
        EXPECT_EQ(TextOf(d, 4019), CString("2020-05-01"));
        // The third date of E2 comes from the editor, which must keep the two already stored.
        pick(d, 4021, 2022, 1, 15);
        Click(d, SAVE);
    });
    // Changes a field that is no date, so the empty dates of E1 must stay empty.
    RunEditor(1, "E1", "小区", {{4003, "西路"}});
    // Null and empty read alike here. "A01|||" is a number with three empty dates; B02 carries the
    // start date of the seed, the end date picked in the list and the hand-over date picked in the
    // editor.
    EXPECT_EQ(Rows("select number || '|' || isnull(startdate, '') || '|' || isnull(enddate, '') || '|' || "
                   "isnull(handoverdate, '') from estate order by number"),
              (std::vector<std::string>{"A01|||", "B02|2020-05-01|2021-06-30|2022-01-15", "C03|||", "D04|||"}));
}

// Checks the layout of the list as it opens, with no row clicked.
TEST_F(EstateDlgTest, Screenshot)
{
    RunEstates([&](first::CEstateDlg& d) { ExpectTidyLayout(d, "CEstateDlg", true); });
}

}  // namespace estate_dlg_test
