/*
 * Drives CNBFeeDlg through its controls as an operator would and checks both what the dialog shows
 * and what ends up in nbfee. The fixture seeds two clients with pending lines, Drive opens the
 * dialog modally and hands it to the test's lambda, and Find loads one client. Answers to message
 * boxes and nested dialogs are queued on the shared seam before the click that raises them. Two
 * tests add a second desk that writes to the same database while the dialog is open. Table
 * contents are mostly checked after the dialog has closed.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "estatecore/collection/CNBFeeDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

namespace cnb_fee_dlg_test {

// ADD has two uses in these tests: the first click opens an entry, and the next one stores the new
// or changed line.
enum : int {
    NUM = 4001,
    QUERY = 3148,
    FEE = 1013,
    PRICE = 4024,
    QUANTITY = 3021,
    AMOUNT = 4023,
    TOTAL = 3008,
    ADD = 3001,
    DELETE = 3139,
    CHARGE = 4085
};

class CNBFeeDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // An empty chargetime marks a line as pending. K-01 therefore owes 400 + 12.5 = 412.5,
        // with the nameless L2 placed between the two real lines, and K-02 owes 200. N3 is
        // stopped, which leaves two selectable fee names.
        Run("insert into clientinfo (id, num, name, linkman) values ('CL1', 'K-01', '远大商贸', '王五'), "
            "('CL2', 'K-02', '恒信', '赵六');"
            "insert into nbfeeitem (id, name, unprice, stop) values ('N1', '场地费', '200', '0'), "
            "('N2', '广告费', '12.5', '0'), ('N3', '旧费', '1', '1');"
            "insert into nbfee (id, cid, cnum, name, unprice, amount, charge, chargetime) values "
            "('L1', 'CL1', 'K-01', '场地费', '200', '2', '400', ''), ('L2', 'CL1', 'K-01', '', '', '', '', ''), "
            "('L3', 'CL1', 'K-01', '广告费', '12.5', '1', '12.5', ''), "
            "('L4', 'CL2', 'K-02', '场地费', '200', '1', '200', '')");
    }
    // The dialog lives only until Drive returns, so a test copies anything it needs later into a
    // local variable declared outside the lambda.
    void Drive(const std::function<void(CNBFeeDlg&)>& drive)
    {
        CNBFeeDlg dialog;
        RunModal<CNBFeeDlg>(dialog, drive);
    }
    static void Find(CNBFeeDlg& dialog, const char* num)
    {
        Type(dialog, NUM, num);
        Click(dialog, QUERY);
    }
};

TEST_F(CNBFeeDlgTest, EntersLinesAndCollectsThemAll)
{
    CString receipt;
    Drive([&](CNBFeeDlg& dialog) {
        EXPECT_EQ(dialog.m_feeNames.GetCount(), 2);
        Find(dialog, "K-01");
        // The nameless line is left out, the line after it is listed.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(Text(dialog, TOTAL), CString("412.5"));
        // Opens an empty entry. Picking the fee name then fills in quantity 1 and the item's price
        // of 12.5.
        Click(dialog, ADD);
        Pick(dialog, FEE, "广告费");
        EXPECT_EQ(Text(dialog, QUANTITY), CString("1"));
        EXPECT_EQ(Text(dialog, AMOUNT), CString("12.5"));
        // 4 x 12.5 = 50, and storing the line lifts the total from 412.5 to 462.5.
        Type(dialog, QUANTITY, "4");
        EXPECT_EQ(Text(dialog, AMOUNT), CString("50"));
        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, TOTAL), CString("462.5"));
        // A changed line moves the total by its difference; a deleted one by its amount.
        dialog.m_list.ClickItem(0);
        // 3004 opens the selected line for changing, and ADD stores it. Row 0 drops from 400 to
        // 200, so the total goes 462.5 - 400 + 200 = 262.5.
        Click(dialog, 3004);
        Type(dialog, QUANTITY, "1");
        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, TOTAL), CString("262.5"));
        dialog.m_list.ClickItem(1);
        // The answer has to be queued first because the question comes up inside the Delete click.
        // Row 1 is the 12.5 line, which leaves 250.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE);
        EXPECT_EQ(Text(dialog, TOTAL), CString("250"));
        ExpectTidyLayout(dialog, "CNBFeeDlg", true);
        // Charging asks twice: OK confirms the collection, Cancel then declines to print.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, CHARGE);
        EXPECT_EQ(Shown().back(), CString("收费成功，要打印单据吗？"));
        // The collection's stamp is read back as the latest chargetime, and the dialog turns it
        // into its receipt query. The query text outlives the dialog and is run further down.
        receipt = dialog.GetSql(CString(Count("select max(chargetime) from nbfee").c_str()));
    });
    // The remaining lines add up to the 250 shown before charging. Collecting has also filled in
    // the payment style and the operator id.
    EXPECT_EQ(
        Count("select group_concat(x, ';') from (select name || '|' || amount || '|' || charge || '|' || style || "
              "'|' || (opid is not null) x from nbfee where chargetime <> '' order by name)"),
        "场地费|1|200|现金|1;广告费|4|50|现金|1");
    // Both lines must share one stamp, because the receipt query above is built from a single
    // chargetime.
    EXPECT_EQ(Count("select count(distinct chargetime) from nbfee where chargetime <> ''"), "1");
    // The other client's line stays pending; the receipt lists exactly the collected lines.
    EXPECT_EQ(Count("select chargetime from nbfee where id = 'L4'"), "");
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows(receipt, rows));
    // Stops the test here if rows are absent, since the next check indexes into them.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0] + "|" + rows[0][1] + "|" + rows[0][10], CString("K-01|远大商贸|营业外费用"));
}

// Another desk, a process of its own, collects fees of the same client in
// the second of this collection: the receipt lists this collection's lines alone.
TEST_F(CNBFeeDlgTest, TheReceiptListsTheLinesOfThisCollectionAlone)
{
    // Several seconds are covered because the second in which the Charge click lands is not known
    // in advance.
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> receipt;
    Drive([&](CNBFeeDlg& dialog) {
        Find(dialog, "K-01");
        // The foreign rows have the same client and a fee name that is also on this receipt, so
        // neither of those can tell them apart from this desk's lines. Each one is 5.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into nbfee (id, cid, cnum, name, unprice, amount, charge, "
                                             "chargetime) values ('O{N}', 'CL1', 'K-01', '广告费', '5', '1', '5', "
                                             "'{T}')"}));
        ASSERT_EQ(other.Failure(), "");
        // The first OK confirms the collection and the second accepts printing, which opens the
        // bill dialog answered next.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerModal([&](CDialog& bill) {
            // The rows have to be read while the bill is open; returning IDCANCEL then closes it.
            receipt = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, CHARGE);
        EXPECT_EQ(other.Finish(), "");
    });
    // 400 + 12.5 = 412.5. One foreign line would add a row and raise both sums by 5.
    EXPECT_EQ(receipt,
              (std::vector<std::string>{"K-01|场地费||400", "K-01|广告费||12.5", "小计|412.5|", "合计|412.5"}));
}

// Another desk, a process of its own, changes the quantity of a listed line
// after this desk listed the client's lines: the collection is refused,
// collects nothing, and the lines are listed as they are now.
TEST_F(CNBFeeDlgTest, ALineChangedMeanwhileRefusesTheCollection)
{
    Drive([&](CNBFeeDlg& dialog) {
        Find(dialog, "K-01");
        // The line was listed as 2 for 400 and is now 3 for 600, so what the operator sees no
        // longer matches the table.
        OtherDesk other(ConnectionText("estate"), {"update nbfee set amount = '3', charge = '600' where id = 'L1'"});
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, CHARGE);
        EXPECT_EQ(other.Finish(), "");
        // The refusal lists the client again: 600 + 12.5 = 612.5.
        EXPECT_EQ(Text(dialog, TOTAL), CString("612.5"));
    });
    EXPECT_EQ(Shown().back(), CString("收费失败！\n营业外费用“场地费”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                      "本次收费没有生效，请重新查询。"));
    // L3 was not touched by the other desk, yet it stays pending too: the collection is all or
    // nothing.
    EXPECT_EQ(Count("select count(*) from nbfee where chargetime <> ''"), "0");
}

TEST_F(CNBFeeDlgTest, RefusalsAndAFailedCollection)
{
    // The trigger aborts only updates that set a chargetime, so the failure comes at the moment of
    // collecting and not earlier.
    Run("create trigger refuse before update on nbfee when new.chargetime <> '' begin select raise(abort, 'refused'); end");
    Drive([&](CNBFeeDlg& dialog) {
        // No client has this number, so there is nobody to add a line for and ADD stays disabled.
        Find(dialog, "K-09");
        EXPECT_EQ(Shown().back(), CString("此客户不存在，请输入正确的客户编号"));
        EXPECT_FALSE(Enabled(dialog, ADD));
        Find(dialog, "K-02");
        Click(dialog, ADD);
        // Text that is not a number is reported at once and the field is emptied.
        Type(dialog, QUANTITY, "x");
        EXPECT_EQ(Shown().back(), CString("请输入合法的数值!"));
        EXPECT_EQ(Text(dialog, QUANTITY), CString());
        // Removes the fee selection so that storing the open entry hits the check for a missing
        // name.
        dialog.m_feeNames.SetCurSel(-1);
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("费用名称不能为空！"));
        Click(dialog, 3004);
        // Confirms the collection, which then runs into the trigger and ends in a box captioned as
        // a failure.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, CHARGE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
    });
    EXPECT_EQ(Count("select count(*) from nbfee where chargetime <> ''"), "0");
}

TEST_F(CNBFeeDlgTest, TheFactoryMakesIt)
{
    // The factory finds the class by its name as a string, so a renamed class or a lost
    // registration shows up here and not at compile time. The caller owns the returned dialog.
    std::unique_ptr<IMyDialog> dialog(CreateMyDialog("CNBFeeDlg"));
    ASSERT_TRUE(dialog);
    EXPECT_NE(dynamic_cast<CNBFeeDlg*>(dialog.get()), nullptr);
}

}  // namespace cnb_fee_dlg_test
