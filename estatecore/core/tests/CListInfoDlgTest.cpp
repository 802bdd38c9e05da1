/*
 * Drives a query list dialog and the printing of its rows through the test seam. Each test queues
 * a callback with AnswerModal, then calls DoModal, which hands control to that callback while the
 * dialog is open. The callback reads the list or prints it, and the checks after DoModal compare
 * the result, the PDF file and the message boxes.
 */
#include "DialogFixture.h"

#include "estatecore/core/CListInfoDlg.h"
#include "estatecore/core/DialogFunctions.h"

namespace c_list_info_dlg_test {

using CListInfoDlgTest = DialogFixture;

TEST_F(CListInfoDlgTest, ListInfoShowsTheQueryUnderItsTitle)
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
        // This click has already ended the dialog with IDOK, so DoModal returns that and not the
        // IDCANCEL below.
        Click(dialog, 3003);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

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
    // The cases keep only a pointer to these characters, so the string must outlive the array.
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
        // A file left by the previous case would make the exists check below pass or fail for the
        // wrong reason.
        std::filesystem::remove(m_folder / "list.pdf");
        CListInfoDlg dialog;
        dialog.SetParameter(c.titles, "select name, username, remark, remark from operatorpopedom", "操作员");
        BOOL printed = FALSE;
        seam.AnswerModal([&](CDialog&) {
            // The answer must be queued before PrintListCtrl, which asks for the printer while it
            // runs.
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

}  // namespace c_list_info_dlg_test
