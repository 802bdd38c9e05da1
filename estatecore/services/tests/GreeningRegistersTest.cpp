/*
 * Drives the greening dialogs through a seeded account set and compares what the controls show,
 * which notices appear and which rows are stored. Each test does its steps inside the callback
 * given to RunByName, because the dialog is open just for that time. The steps lean on one
 * another: an entry left open, a marked row or a renumbered project is the starting point of the
 * next step. Answers to message boxes, menus and nested dialogs are queued on the seam before the
 * click that needs them.
 */
#include "RegisterFixture.h"

#include "estatecore/services/CVirescenceDetailDlg.h"
#include "estatecore/services/CVirescenceDlg.h"
#include "estatecore/services/CVirescenceExamDlg.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace greening_registers_test {

// The ids belong to different dialogs and may coincide: 5064 is PROJECT_NAME in the belts dialog
// and TREE in the inspection dialog. Use each name with its own dialog.
enum : int { ADD = 3001, MODIFY = 4022, DEL = 3139, SAVE = 3147, NUMBER = 4001, NAME = 3006, TOTALAREA = 5028 };
enum : int { PROJECT_LIST = 5025, BELT_LIST = 5036, BELT_AREA = 3025, PROJECT_NUMBER = 5063, PROJECT_NAME = 5064 };
enum : int { TREE = 5064, EXAM_LIST = 5065, CENSOR = 5056, CIRCS = 5066, EXAMPLACE = 5033 };

// Projects 01 (belts 东带, inspected by 李四, and 西带) and 02 (its own 东带).
class GreeningRegistersTest : public RegisterFixture {
protected:
    // B1 and B3 share the name 东带 under different projects, so a belt's name alone does not
    // identify it. The columns left out for B2 and B3 are why later queries wrap them in ifnull:
    // NULL joined with || gives NULL.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        Run("insert into virescenceprj (id, pid, number, name, totalarea) values ('P1', '0', '01', '中心花园', '500');"
            "insert into virescenceprj (id, pid, number, name) values ('P2', '0', '02', '北区绿地');"
            "insert into virescenceparticular (id, pid, name, virescencearea, censor, examdate) values "
            "('B1', 'P1', '东带', '120', '李四', '2024-05-01');"
            "insert into virescenceparticular (id, pid, name) values ('B2', 'P1', '西带');"
            "insert into virescenceparticular (id, pid, name) values ('B3', 'P2', '东带')");
    }

    // Sends the focus-lost notification by hand, with the control id in the low word and the code
    // in the high word. SendMessage returns after the handler has run, so the caller can check the
    // result on its next line.
    static void LeaveEdit(CDialog& dialog, int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
    }
    // Expects an entry that is already open through ADD or MODIFY; the click on ADD then stores
    // it. On an idle form the same click would open an entry instead.
    static void AddProject(CDialog& dialog, const CString& number, const CString& name)
    {
        Type(dialog, NUMBER, number);
        Type(dialog, NAME, name);
        Click(dialog, ADD);
    }
};

TEST_F(GreeningRegistersTest, ProjectsAreKeyedByNumberAndTakeTheirBeltsAlong)
{
    RunByName<first::CVirescenceDlg>("CVirescenceDlg", [&](first::CVirescenceDlg& dialog) {
        CListCtrl& list = ListOf(dialog, PROJECT_LIST);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"01", "02"}));
        // Opens one entry that stays open through the refusals and the area checks below, until 南区
        // is stored.
        Click(dialog, ADD);
        struct Refusal {
            const char* number;
            const char* name;
            const char* message;
        };
        const Refusal refusals[] = {
            {"", "南区", "对不起，编号不能为空！"},
            {"03", "", "对不起，名称不能为空！"},
            {"01", "南区", "对不起，编号为“01”的记录已存在！"},
        };
        for (const Refusal& r : refusals) {
            // Cleared in each round so that Shown() holds just the notice of this round.
            seam.messageBoxes.clear();
            AddProject(dialog, r.number, r.name);
            ASSERT_EQ(Shown(), std::vector<CString>{r.message}) << r.number << r.name;
        }

        // Only the plain form of a number passes the area check.
        struct Area {
            const char* typed;
            const char* left;
            bool refused;
        };
        // An empty area turns into 0 without a notice, while a refused one such as 007 stays in
        // the edit as typed and brings one message box.
        const Area areas[] = {{"", "0", false},          {"12.5", "12.5", false}, {"-3", "-3", false},
                              {"12.50", "12.50", false}, {"007", "007", true},    {"1e3", "1e3", true},
                              {"+5", "+5", true}};
        for (const Area& a : areas) {
            seam.messageBoxes.clear();
            Type(dialog, TOTALAREA, a.typed);
            LeaveEdit(dialog, TOTALAREA);
            EXPECT_EQ(TextOf(dialog, TOTALAREA), CString(a.left));
            EXPECT_EQ(Shown().size(), a.refused ? 1u : 0u) << a.typed;
        }
        EXPECT_EQ(seam.messageBoxes.back().text, CString("输入无效，请重新输入！只能为整数或浮点数！"));
        // Replaces the refused +5 left by the last round, so that the entry can be stored with a
        // valid area.
        Type(dialog, TOTALAREA, "80");
        AddProject(dialog, "03", "南区");
        EXPECT_EQ(Value("select pid || '|' || name || '|' || totalarea from virescenceprj where number = '03'"),
                  CString("0|南区|80"));

        // A renumbered project keeps its belts; another project's number is refused.
        seam.messageBoxes.clear();
        list.ClickItem(0);
        Click(dialog, MODIFY);
        // Number 02 belongs to P2. The refusal leaves the change open, so the next call can store
        // 09 without another click on MODIFY.
        AddProject(dialog, "02", "中心花园");
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“02”的记录已存在！"});
        AddProject(dialog, "09", "中心花园");
        EXPECT_EQ(Value("select number from virescenceprj where id = 'P1'"), CString("09"));
        // Belts hang on the project's id through pid, not on its number, so both are still found
        // after 01 became 09.
        EXPECT_EQ(Value("select count(*) from virescenceparticular where pid = 'P1'"), CString("2"));

        // Deleting it takes its belts along and leaves nothing to change.
        list.ClickItem(0);
        Click(dialog, DEL);
        // B3 has the same name as the deleted B1, so its survival shows that belts go by project
        // and not by name.
        EXPECT_EQ(Value("select group_concat(id) from virescenceparticular"), CString("B3"));
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"02", "03"}));
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_EQ(TextOf(dialog, NUMBER), CString());
        ExpectTidyLayout(dialog, "CVirescenceDlg", true);
    });
}

TEST_F(GreeningRegistersTest, TheBeltsOfTheMarkedProjectOpenFromTheListAndItsMenu)
{
    RunByName<first::CVirescenceDlg>("CVirescenceDlg", [&](first::CVirescenceDlg& dialog) {
        CListCtrl& list = ListOf(dialog, PROJECT_LIST);
        // Queued first, because the double click below opens the belts dialog and this callback
        // runs against it while it is open.
        seam.AnswerModal([&](CDialog& detail) {
            EXPECT_EQ(TextOf(detail, PROJECT_NUMBER), CString("01"));
            EXPECT_EQ(TextOf(detail, PROJECT_NAME), CString("中心花园"));
            EXPECT_EQ(Column(ListOf(detail, BELT_LIST), 0), (std::vector<CString>{"东带", "西带"}));
            Click(detail, ADD);
            // 东带 is taken within project 01 and is refused. The entry stays open, so the name is
            // simply typed over with 南带 and stored by the next click.
            Type(detail, NAME, "东带");
            Click(detail, ADD);
            EXPECT_EQ(Shown(), std::vector<CString>{"对不起，编号为“东带”的记录已存在！"});
            Type(detail, NAME, "南带");
            Type(detail, BELT_AREA, "30");
            Click(detail, ADD);
            ExpectTidyLayout(detail, "CVirescenceDetailDlg", true);
            return IDOK;
        });
        list.DoubleClickItem(0);
        EXPECT_EQ(Value("select pid || '|' || virescencearea from virescenceparticular where name = '南带'"),
                  CString("P1|30"));

        // The context menu carries the buttons' captions and states.
        seam.AnswerModal([&](CDialog& detail) {
            EXPECT_EQ(TextOf(detail, PROJECT_NUMBER), CString("02"));
            return IDOK;
        });
        // Queues command 1144 as the choice from the menu that the right click opens; it leads to
        // the belts dialog of the row marked before, project 02.
        seam.AnswerPopupMenu(1144);
        list.ClickItem(1);
        list.RightClickItem(1);
        // Stops here when no menu was opened, since the next lines read element 0.
        ASSERT_EQ(seam.popupMenus.size(), 1u);
        EXPECT_EQ(seam.popupMenus[0].texts, (std::vector<CString>{"详细信息", "添  加", "修  改", "删  除"}));
        EXPECT_EQ(seam.popupMenus[0].grayed, (std::vector<bool>{false, false, false, false}));
        // The checks in a queued callback count for nothing if it is never called; the number of
        // modal dialogs guards against that.
        EXPECT_EQ(seam.modals.size(), 2u);
    });
}

TEST_F(GreeningRegistersTest, NoBeltIsAddedWithoutAProject)
{
    // Made by name, the belts dialog has no project behind it. ADD must then refuse, keep its idle
    // caption and leave the name edit disabled.
    RunByName<first::CVirescenceDetailDlg>("CVirescenceDetailDlg", [&](first::CVirescenceDetailDlg& dialog) {
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，请先选择绿化工程！"});
        EXPECT_EQ(Captions(dialog, ADD, MODIFY), "添  加|修  改");
        EXPECT_FALSE(Enabled(dialog, NAME));
    });
    EXPECT_EQ(Value("select count(*) from virescenceparticular"), CString("3"));
}

TEST_F(GreeningRegistersTest, ACheckIsWrittenIntoTheBeltOfTheProjectItWasBegunIn)
{
    RunByName<first::CVirescenceExamDlg>("CVirescenceExamDlg", [&](first::CVirescenceExamDlg& dialog) {
        CTreeCtrl& tree = dialog.m_tree;
        CListCtrl& list = ListOf(dialog, EXAM_LIST);
        const HTREEITEM root = tree.GetRootItem();
        EXPECT_EQ(tree.GetItemText(root), CString("绿化工程编号 名称"));
        const HTREEITEM first = tree.GetChildItem(root);
        const HTREEITEM second = tree.GetNextSiblingItem(first);
        EXPECT_EQ(tree.GetItemText(first), CString("01.中心花园"));
        EXPECT_EQ(tree.GetItemText(second), CString("02.北区绿地"));
        // The list stays empty until a project is clicked in the tree.
        EXPECT_EQ(list.GetItemCount(), 0);

        tree.ClickItem(first);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"东带", "西带"}));
        list.ClickItem(0);
        EXPECT_EQ(TextOf(dialog, CENSOR), CString("李四"));
        Click(dialog, MODIFY);
        Type(dialog, CENSOR, "王五");
        Pick(dialog, CIRCS, "合格");
        // Choosing another project first settles the open check.
        seam.AnswerMessageBox(IDYES);
        tree.ClickItem(second);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存当前的设置。"});
        // The inner select fixes the order of the joined rows, and ifnull keeps a belt without
        // values in the result as B2:: instead of dropping it. B1 alone has changed.
        EXPECT_EQ(Value("select group_concat(id || ':' || ifnull(censor, '') || ':' || ifnull(examcircs, ''), ',') "
                        "from (select * from virescenceparticular order by id)"),
                  CString("B1:王五:合格,B2::,B3::"));
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"东带"});
        EXPECT_FALSE(Enabled(dialog, MODIFY));

        // A click on another belt stores into the belt marked at Modify.
        tree.ClickItem(first);
        list.ClickItem(1);
        Click(dialog, MODIFY);
        Type(dialog, EXAMPLACE, "西门");
        // The mark has moved to row 0 by the time the question is answered, yet 西门 must go to B2
        // in row 1, where MODIFY was clicked.
        seam.AnswerMessageBox(IDYES);
        list.ClickItem(0);
        EXPECT_EQ(Value("select ifnull(examplace, '') from virescenceparticular where id = 'B2'"), CString("西门"));
        EXPECT_EQ(list.GetItemText(1, 6), CString("西门"));
        // The controls now show B1, which has no place stored, and no check is open any more.
        EXPECT_EQ(TextOf(dialog, EXAMPLACE), CString());
        EXPECT_FALSE(Enabled(dialog, SAVE));
        ExpectTidyLayout(dialog, "CVirescenceExamDlg", true);
    });
}

}  // namespace greening_registers_test
