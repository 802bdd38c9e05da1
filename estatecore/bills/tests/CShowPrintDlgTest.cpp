/*
 * Tests the bill dialog opened directly and through ShowPrintDlg, which either runs the dialog or
 * prints straight from a query. The fixture's seam stands in for the user, so the answer to a
 * dialog has to be set up before the call that opens it. Results are read from the controls, the
 * return value and the feebill table.
 */
#include "BillFixture.h"

#include "estatecore/bills/BillMerge.h"
#include "estatecore/core/DialogFunctions.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QFontMetrics>
#include <QTableView>

namespace c_show_print_dlg_test {

enum : int { PRINT = 3138, PAYMENTS = 19146, PRINTERS = 19147, LIST_TITLE = 19136 };

using CShowPrintDlgTest = BillFixture;

TEST_F(CShowPrintDlgTest, OpensWithTheSettingsOfTheBillAndALayoutThatFits)
{
    SetNumbering("A", "7", "3", "1");
    CShowPrintDlg dialog;
    dialog.SetTitle("支票");
    dialog.SetPrintInfo(kReceiptMode, ChargeQuery(Collection()), 0);
    seam.AnswerModal([&](CDialog&) {
        EXPECT_EQ(TextOf(dialog, LIST_TITLE), CString("收费单据"));
        EXPECT_EQ(TextOf(dialog, 19205), CString("收费人员:"));
        EXPECT_EQ(TextOf(dialog, PAYMENTS), CString("支票"));
        EXPECT_EQ(TextOf(dialog, PRINTERS), CString("系统管理员"));
        EXPECT_EQ(TextOf(dialog, 3139), CString("删　除"));
        EXPECT_TRUE(dialog.GetDlgItem(PRINT)->IsWindowEnabled());
        ExpectTidyLayout(dialog, "CShowPrintDlg", true);
        auto* list = qobject_cast<QTableView*>(dialog.GetDlgItem(3000)->widget());
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            for (int column = 0; column < list->model()->columnCount(); ++column) {
                // Cells are measured in the list's own font, so a text wider than its column fails
                // with its row and column.
                const QString text = list->model()->index(row, column).data().toString();
                EXPECT_LE(metrics.horizontalAdvance(text), list->columnWidth(column))
                    << row << "," << column << " " << text.toStdString();
            }
        }
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(dialog.GetResult(), 0);
}

TEST_F(CShowPrintDlgTest, ShowPrintDlgRunsTheDialogOrPrintsAtOnce)
{
    SetNumbering("A", "7", "3", "1");
    seam.printFile = (m_folder / "bill.pdf").string();
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, LIST_TITLE), CString("退款单据"));
        // Set before the click, because printing asks for the printer while the click is still
        // being handled.
        seam.AnswerPrintDialog(TRUE);
        Click(dialog, PRINT);
        return IDCANCEL;
    });
    // The result is 1 although the dialog closes with IDCANCEL: it tells that something was
    // printed, not how the dialog ended. The bill number A007 is the prefix A and number 7 padded
    // to three digits.
    EXPECT_EQ(ShowPrintDlg(ChargeQuery({Collection()[5]}, true), FALSE, kRefundMode, "现金", 0), 1);
    EXPECT_EQ(Rows("select type, pstyle, billnum from feebill"), std::vector<std::string>{"2|现金|A007"});

    seam.AnswerPrintDialog(TRUE);
    EXPECT_EQ(
        ShowPrintDlg("select f.roomid, f.name, f.chargetime, fi.remark, fi.name, fi.charge, f.billnum, fi.unit, "
                     "fi.unitprice, fi.amount, f.remark, f.smoney from feebill f, feebillitem fi where f.id = fi.pid",
                     TRUE, kRefundMode, "现金", 0),
        1);
    // Printing at once opens no second dialog and records no further bill, so both counts stay at
    // one.
    EXPECT_EQ(seam.modals.size(), 1u);
    EXPECT_EQ(Rows("select count(*) from feebill")[0], "1");

    // Cancelled at the printer: nothing printed, 0.
    seam.AnswerPrintDialog(FALSE);
    EXPECT_EQ(ShowPrintDlg("select 1", TRUE, kReceiptMode, "现金", 0), 0);
}

}  // namespace c_show_print_dlg_test
