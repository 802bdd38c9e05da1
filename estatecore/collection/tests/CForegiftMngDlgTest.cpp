/*
 * Drives the dialog that takes and refunds a company's deposits, reached through one of its rooms.
 * A deposit is a row in foregiftmng with state 0 while it is held and 1 once refunded; a refund
 * fills the qsum, qdate, qremark and qopid columns of the same row. Entry has two steps: the take
 * or the refund button opens the fields, then the take button saves in both cases. Answers to
 * message boxes and receipts have to be queued before the saving click.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "estatecore/collection/CForegiftMngDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

namespace c_foregift_mng_dlg_test {

enum : int {
    COMPANY = 3006,
    NAME = 19073,
    PAID = 19071,
    REFUNDED = 19072,
    REFUND_REMARK = 3016,
    TAKE = 19069,
    REFUND = 19063
};

class CForegiftMngDlgTest : public RefundFixture {
protected:
    // The room has to be set before the dialog runs, since the company it shows depends on the
    // room.
    void Drive(const char* room, const std::function<void(CForegiftMngDlg&)>& drive)
    {
        CForegiftMngDlg dialog;
        dialog.SetRoomID(room);
        RunModal<CForegiftMngDlg>(dialog, drive);
    }
};

TEST_F(CForegiftMngDlgTest, TakesAndRefundsTheCompanysDeposits)
{
    Run("insert into foregiftmng (id, name, paysum, paydate, state, companyid, qsum, qdate) values "
        "('F0', '旧押金', '300', '2024-01-01 08:00:00', '1', 'K1', '300', '2024-05-01 08:00:00')");
    CString time;
    Drive("A01-3-1-0102", [&](CForegiftMngDlg& dialog) {
        EXPECT_EQ(Text(dialog, COMPANY), CString("华星公司"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);  // refunded deposits are not listed
        EXPECT_FALSE(Enabled(dialog, NAME));
        // The first click only opens the fields for entry and renames the button to 保存; the second
        // one saves and restores the name 交押金.
        Click(dialog, TAKE);
        EXPECT_EQ(Text(dialog, TAKE), CString("保存"));
        EXPECT_TRUE(Enabled(dialog, NAME));
        EXPECT_FALSE(Enabled(dialog, REFUNDED));
        Type(dialog, NAME, "装修押金");
        Type(dialog, PAID, "1000");
        // Two boxes follow in this order: OK confirms the payment, Cancel turns down the offer to
        // print a receipt.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, TAKE);
        EXPECT_EQ(Shown().back(), CString("收取费用成功,是否要打印收据？"));
        EXPECT_EQ(Text(dialog, TAKE), CString("交押金"));
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        // Column 2 holds the payment time; it is passed to the receipt query below and later
        // identifies the stored deposit.
        time = dialog.m_list.GetItemText(0, 2);

        // The receipt lists the deposit just taken, not others of the company.
        Run("insert into foregiftmng (id, name, paysum, paydate, state, companyid) values "
            "('F9', '门禁押金', '50', '2020-01-01 08:00:00', '0', 'K1')");
        CAdoRows rows;
        // F9 belongs to the same company but was paid in 2020, so choosing by company alone would
        // give two rows.
        ASSERT_TRUE(CAdoUtil::ReadRows(dialog.ReceiptSql(time, FALSE), rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0] + "|" + rows[0][1] + "|" + rows[0][4] + "|" + rows[0][5] + "|" + rows[0][10],
                  CString("A01-3-1-0102|华星公司|装修押金|1000|押金"));

        // Refunding more than was paid asks twice.
        dialog.m_list.ClickItem(0);
        EXPECT_TRUE(Enabled(dialog, REFUND));
        Click(dialog, REFUND);
        EXPECT_TRUE(Enabled(dialog, REFUNDED));
        EXPECT_FALSE(Enabled(dialog, PAID));
        Type(dialog, REFUNDED, "1200");
        Type(dialog, REFUND_REMARK, "提前退租");
        // Yes goes on although 1200 exceeds the 1000 paid, OK confirms the refund and No declines
        // the note. These are three boxes, so the warning is the third from the end.
        seam.AnswerMessageBox(IDYES);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, TAKE);
        EXPECT_EQ(Shown()[Shown().size() - 3], CString("您的退款金额已大于交款金额，\n 是否继续？"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("1200"));
        // A refunded deposit cannot be refunded again.
        dialog.m_list.ClickItem(0);
        EXPECT_FALSE(Enabled(dialog, REFUND));
        ExpectTidyLayout(dialog, "CForegiftMngDlg", true);
    });
    // The refund updates the deposit's own row: paysum stays 1000 and paydate still equals the
    // listed time. The comparisons yield 1 when true, so the second 1 says that the same operator
    // took and refunded it.
    EXPECT_EQ(Count("select name || '|' || paysum || '|' || state || '|' || qsum || '|' || qremark || '|' || "
                    "(paydate = '" +
                    time.toStdString() +
                    "') || '|' || (qopid = opid) || '|' || companyid from "
                    "foregiftmng where paydate <> '2020-01-01 08:00:00' and id <> 'F0'"),
              "装修押金|1000|1|1200|提前退租|1|1|K1");
}

// Another desk refunded the deposit after this one listed it: the refund is
// refused, no refund note is offered, and the other desk's refund stands.
TEST_F(CForegiftMngDlgTest, ADepositRefundedElsewhereMeanwhileIsNotRefundedAgain)
{
    Run("insert into foregiftmng (id, name, paysum, paydate, state, companyid) values "
        "('F1', '装修押金', '1000', '2024-01-01 08:00:00', '0', 'K1')");
    Drive("A01-3-1-0102", [&](CForegiftMngDlg& dialog) {
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        dialog.m_list.ClickItem(0);
        Click(dialog, REFUND);
        Type(dialog, REFUNDED, "1000");
        // Runs while the refund fields are already open, so the dialog works from a row it listed
        // as held, and the state has to be checked again on saving.
        ASSERT_TRUE(RunAsOtherProgram("update foregiftmng set qsum = '1000', qdate = '2024-06-01 08:00:00', "
                                      "state = '1', qremark = '另一台' where id = 'F1'"));
        // One answer is enough: the confirmation still comes first, then the refusal takes the
        // place of the question about a note.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, TAKE);
        EXPECT_EQ(Shown().back(), CString("该押金已退款，本次退款没有保存。"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5), CString());
    });
    // Both refunds are for 1000, so the remark 另一台 is what tells whose refund was stored.
    EXPECT_EQ(Count("select qremark || '|' || qsum from foregiftmng where id = 'F1'"), "另一台|1000");
}

// Another desk, a process of its own, takes and refunds deposits of the same
// company and collects its room in the seconds of this desk's payment and
// refund: each of this desk's receipts lists its own deposit alone, without
// the paid amount of that collection.
TEST_F(CForegiftMngDlgTest, EachReceiptListsItsOwnDepositAlone)
{
    Run("insert into foregiftmng (id, name, paysum, paydate, state, companyid) values "
        "('F1', '装修押金', '1000', '2024-01-01 08:00:00', '0', 'K1')");
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::vector<std::string>> receipts;
    const auto capture = [&](CDialog& bill) {
        receipts.push_back(ReceiptRows(static_cast<CShowPrintDlg&>(bill)));
        return IDCANCEL;
    };
    Drive("A01-3-1-0102", [&](CForegiftMngDlg& dialog) {
        // The P rows are paid and the Q rows refunded in the chosen seconds, and the Q rows also
        // have F1's paydate. A time together with the company is therefore not enough to single
        // out one deposit.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into foregiftmng (id, name, paysum, paydate, state, companyid) "
                                             "values ('P{N}', '门禁押金', '50', '{T}', '0', 'K1')",
                                             "insert into foregiftmng (id, name, paysum, paydate, state, companyid, "
                                             "qsum, qdate) values ('Q{N}', '钥匙押金', '20', '2024-01-01 08:00:00', "
                                             "'1', 'K1', '20', '{T}')",
                                             "insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) "
                                             "values ('S{N}', '0', '90', '5467', '{T}', 'A01-3-1-0102')"}));
        ASSERT_EQ(other.Failure(), "");
        Click(dialog, TAKE);
        Type(dialog, NAME, "车位押金");
        Type(dialog, PAID, "300");
        // The offer to print after a payment is accepted with OK, the one after a refund further
        // down with Yes.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerModal(capture);
        Click(dialog, TAKE);
        EXPECT_EQ(other.Finish(), "");
        dialog.m_list.ClickItem(0);
        Click(dialog, REFUND);
        Type(dialog, REFUNDED, "1000");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal(capture);
        Click(dialog, TAKE);
    });
    // The payment comes first, then the refund, each with its own subtotal and total; the other
    // desk's 50, 20 and 90 appear in neither.
    EXPECT_EQ(receipts,
              (std::vector<std::vector<std::string>>{{"A01-3-1-0102|车位押金||300", "小计|300|", "合计|300"},
                                                     {"A01-3-1-0102|装修押金||1000", "小计|1000|", "合计|1000"}}));
}

TEST_F(CForegiftMngDlgTest, ARoomWithoutCompanyTakesNoDeposit)
{
    Drive("A01-3-1-0101", [&](CForegiftMngDlg& dialog) {
        EXPECT_EQ(Text(dialog, COMPANY), CString());
        EXPECT_FALSE(Enabled(dialog, TAKE));
    });
    EXPECT_EQ(Count("select count(*) from foregiftmng"), "0");
}

TEST_F(CForegiftMngDlgTest, TheHubOpensIt)
{
    // The dialog is chosen by its class name and run with the given room; the template number of
    // the last modal shows which one opened.
    EXPECT_TRUE(OpenInternalDialog("CForegiftMngDlg", RoomContext{"R2", "A01-3-1-0102", 1, 0}));
    EXPECT_EQ(seam.modals.back().templateId, 19028u);
}

}  // namespace c_foregift_mng_dlg_test
