#include "DialogFixture.h"

#include "estatecore/core/CListInfoDlg.h"
#include "estatecore/core/CProgressDlg.h"
#include "estatecore/core/DialogFunctions.h"

namespace {

using CProgressDlgTest = DialogFixture;

TEST_F(CProgressDlgTest, MessageProtocolShowsStepsAndFinishes)
{
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(19043));
    EXPECT_FALSE(progress.IsWindowVisible());
    EXPECT_EQ(progress.m_bar.GetPos(), 0);

    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 34);
    EXPECT_TRUE(progress.IsWindowVisible());
    EXPECT_EQ(progress.m_bar.GetPos(), 20);
    CString seconds;
    progress.GetDlgItemText(19184, seconds);
    EXPECT_EQ(seconds, CString("00"));

    struct Case {
        int steps;
        int position;  // after these further steps
    };
    for (const Case c : {Case{33, 20}, Case{1, 30}, Case{34 * 17, 200}, Case{34, 10}}) {
        for (int step = 0; step < c.steps; ++step)
            progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
        EXPECT_EQ(progress.m_bar.GetPos(), c.position) << c.steps;
    }

    progress.SendMessage(CProgressDlg::WM_PROGRESS, 99, 0);  // any other command does nothing
    EXPECT_EQ(progress.m_bar.GetPos(), 10);
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 24, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 200);
    EXPECT_FALSE(progress.IsWindowVisible());

    // A second run starts at 20 with the count of the last: 0 keeps 34 steps per move.
    for (int step = 0; step < 30; ++step)
        progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
    progress.SendMessage(CProgressDlg::WM_PROGRESS, 12, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 20);
    for (int step = 0; step < 4; ++step)
        progress.SendMessage(CProgressDlg::WM_PROGRESS, 36, 0);
    EXPECT_EQ(progress.m_bar.GetPos(), 30);
    progress.DestroyWindow();
}

TEST_F(CProgressDlgTest, TextProgressWithoutWindowAnswersMinusOne)
{
    CTextProgressCtrl bar;
    EXPECT_EQ(bar.SetPos(5), -1);
    EXPECT_EQ(bar.StepIt(), -1);
}

TEST_F(CProgressDlgTest, ListInfoShowsTheQueryUnderItsTitle)
{
    CListInfoDlg dialog;
    dialog.SetParameter("名称,编号,0", "select name, id, 'x' from operatorpopedom", "操作员");
    seam.AnswerModal([&](CDialog&) {
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, CString("操作员"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("12"));
        EXPECT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 2);  // no column named 0
        Click(dialog, 3003);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace

namespace {

using PrintListTest = DialogFixture;

// Prints the rows of a query list on the test printer; the message boxes shown.
TEST_F(PrintListTest, ListPrintsOnThePickedPrinterUnlessItsColumnsDoNotFit)
{
    struct Case {
        const char* titles;
        BOOL answer;
        BOOL printed;
        bool refused;
    };
    CString wide = "这是一个非常长的列标题";
    for (int copy = 0; copy < 5; ++copy)
        wide += "," + wide;  // 32 long titles: far wider than any page
    const std::string wideTitles = wide.toStdString();
    const Case cases[] = {
        {"帐号,姓名,备注说明", TRUE, TRUE, false},
        {"帐号,姓名,备注说明", FALSE, FALSE, false},
        {wideTitles.c_str(), TRUE, FALSE, true},
    };
    Run("update operatorpopedom set remark = '一段比标题长得多的备注文字' where id = '12'");
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        seam.printFile = (m_folder / "list.pdf").string();
        std::filesystem::remove(m_folder / "list.pdf");
        CListInfoDlg dialog;
        dialog.SetParameter(c.titles, "select name, username, remark, remark from operatorpopedom", "操作员");
        BOOL printed = FALSE;
        seam.AnswerModal([&](CDialog&) {
            seam.AnswerPrintDialog(c.answer);
            printed = PrintListCtrl(&dialog.m_list);
            return IDOK;
        });
        dialog.DoModal();
        EXPECT_EQ(printed, c.printed) << c.titles;
        EXPECT_EQ(std::filesystem::exists(m_folder / "list.pdf"), c.printed == TRUE) << c.titles;
        EXPECT_EQ(Shown(), c.refused ? std::vector<CString>{"字段太多，无法在一行内打印，请试用较大的纸，或横向打印。"}
                                     : std::vector<CString>{});
    }
}

}  // namespace
