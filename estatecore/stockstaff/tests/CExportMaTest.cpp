/*
 * Exercises CExportMa, the dialog for documents that take goods out of stock, by clicking through
 * it and reading the database back. Each test starts from the rows inserted by SetUp and opens the
 * dialog through Drive. Answers are queued with Form or AnswerMessageBox before the click that
 * opens the form or question, since that click does not return until it is answered. Controls are
 * checked inside the callback, while the dialog exists; Lines and Stock read the tables once it
 * has closed. Stock is kept per goods code and depot, so the expected figures follow from amounts
 * given back and taken out.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CExportCont.h"
#include "estatecore/stockstaff/CExportMa.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"

namespace c_export_ma_test {

// The ids are unique only within one dialog: 3048 is ADD_CONT on the main dialog and NUMBER on the
// header form, so an id must be used with the window it belongs to.
enum : int {
    ITEMS = 3043,
    ADD_ITEM = 3045,
    MODIFY_ITEM = 3046,
    DELETE_ITEM = 3047,
    ADD_CONT = 3048,
    MODIFY_CONT = 3049,
    DELETE_CONT = 3050,
    // header form
    NUMBER = 3048,
    DEPOT = 3030,
    PERSON = 3054,
    DEPT = 3064,
    // line form
    NAME = 3006,
    AMOUNT = 3021,
    PRICE = 3010
};

const char kNotInStock[] = "你的库存数量小于你要提取的数量，请核对！";

// "主仓库" holds 3 of A01 after document X1 took 6 (line of 6 at 12.5);
// "二仓" holds 5 of A01; document X2 takes from "二仓" nothing yet.
class CExportMaTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // These statics outlive a dialog object, so without the reset a test could start with the
        // document or line chosen in the one before.
        CExportMa::strItemID = CExportMa::m_strContCol6 = CExportMa::m_strContID = "";
        Run("insert into enumeratevalue (id, pid, name) values ('V2', 'C2DEBF9A6600E4BB8DAA37430D7B619C', '二仓');"
            "insert into exportmaterial (id, pid, docnumber, depot, person, usedept, exportdate) "
            "values ('X1', '0', 'C-001', '主仓库', '李四', '', '2026-03-05');"
            "insert into exportmaterial (id, pid, docnumber, depot, person, usedept, exportdate) "
            "values ('X2', '0', 'C-002', '二仓', '李四', '', '2026-03-06');"
            "insert into exportcontent (id, pid, name, amount, unitprice, money, codename) "
            "values ('L1', 'X1', '扫帚', '6', '12.5', '75.000000', 'A01');"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A01', '主仓库', 3);"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S2', '0', 'A01', '二仓', 5)");
    }
    // The dialog lives only for this call. Anything that looks at its lists or buttons has to run
    // inside the callback.
    void Drive(const std::function<void(CExportMa&)>& drive)
    {
        CExportMa dialog;
        RunModal<CExportMa>(dialog, drive);
    }
    // Queues the driver for the next modal form, so it must come before the click that opens that
    // form. The driver is copied into the queued answer because it runs later, during that click.
    void Form(const std::function<void(CDialog&)>& drive)
    {
        seam.AnswerModal([drive](CDialog& form) {
            drive(form);
            return IDCANCEL;
        });
    }
    // The inner select fixes the order, which makes the joined text comparable as one string. A
    // row that has run down to nothing still shows, as "=0".
    static std::string Stock()
    {
        return Rows("select group_concat(codename || '@' || depot || '=' || stockamount, ' ') from "
                    "(select * from stockinfo order by codename, depot)");
    }
    // The unit price is part of the text and of the sort order because a document may hold the
    // same goods twice at different prices. With no lines left the result compares equal to an
    // empty string.
    static std::string Lines()
    {
        return Rows("select group_concat(pid || ':' || codename || ':' || amount || ':' || unitprice, ' ') from "
                    "(select * from exportcontent order by pid, codename, unitprice)");
    }
};

TEST_F(CExportMaTest, LinesTakeStockOutOfTheDocumentsDepotOrAreRefused)
{
    Drive([&](CExportMa& dialog) {
        dialog.m_itemList.ClickItem(0);
        // A change from 6 to 9 counts the 6 given back: 9 of 9 go out.
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            Type(form, AMOUNT, "10");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(kNotInStock));
            // Saving the refused 10 again checks that the first refusal undid its give-back. Had
            // the 6 stayed in stock, the depot would hold 9, the next try would count 9 + 6 = 15,
            // and 10 would pass.
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(kNotInStock));
            Type(form, AMOUNT, "9");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        });
        Click(dialog, MODIFY_CONT);
        EXPECT_EQ(Stock(), "A01@二仓=5 A01@主仓库=0");

        // Same goods at the same price is refused; at another price it needs stock.
        Form([&](CDialog& form) {
            // Sets the goods code directly in the form's static, where it is kept apart from the
            // visible name, so no picker has to be run.
            CExportCont::m_strCodeName = "A01";
            Type(form, NAME, "扫帚");
            Type(form, PRICE, "12.5");
            // The first three amounts fail on their form, before goods or stock matter. "1" is a
            // valid amount and so gets as far as the duplicate check, which finds A01 at 12.5
            // already in X1.
            const std::pair<const char*, const char*> amounts[] = {{"", "对不起，数量不能为空。"},
                                                                   {"-5", "对不起，数量请输入正整数。"},
                                                                   {"2.5", "对不起，数量请输入正整数。"},
                                                                   {"1", "对不起，该物品已经登记出库，请核对。"}};
            for (const auto& [amount, message] : amounts) {
                Type(form, AMOUNT, amount);
                Click(form, IDOK);
                EXPECT_EQ(Shown().back(), CString(message)) << amount;
            }
            // The new price gets past the duplicate check with the amount still "1", but the 9
            // taken above left "主仓库" with 0.
            Type(form, PRICE, "13");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(kNotInStock));
        });
        Click(dialog, ADD_CONT);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 1);
    });
    EXPECT_EQ(Lines(), "X1:A01:9:12.5");
    EXPECT_EQ(Stock(), "A01@二仓=5 A01@主仓库=0");
}

TEST_F(CExportMaTest, DeletingGivesTheAmountsBackToTheDocumentsDepot)
{
    // These rows go straight into the table and move no stock, so the starting figures stay at 3
    // and 5.
    Run("insert into exportcontent (id, pid, name, amount, unitprice, money, codename) "
        "values ('L2', 'X1', '扫帚', '1', '13', '13.000000', 'A01');"
        "insert into exportcontent (id, pid, name, amount, unitprice, money, codename) "
        "values ('L3', 'X2', '扫帚', '2', '12.5', '25.000000', 'A01')");
    Drive([&](CExportMa& dialog) {
        // Deleting one of two lines of the same goods gives back that line only.
        dialog.m_itemList.ClickItem(0);
        dialog.m_contList.ClickItem(1);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 1);
        // The line of 1 at 13 comes back to "主仓库": 3 + 1 = 4. Matching by goods code alone would
        // also have returned the 6 of the other line.
        EXPECT_EQ(Stock(), "A01@二仓=5 A01@主仓库=4");
        dialog.m_itemList.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dialog.m_itemList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 0);
    });
    EXPECT_EQ(Lines(), "");
    // X1's remaining 6 make 4 + 6 = 10 in "主仓库", and X2's 2 make 5 + 2 = 7 in "二仓".
    EXPECT_EQ(Stock(), "A01@二仓=7 A01@主仓库=10");
}

// Several documents go in one transaction: when the second cannot give its
// stock back, the first stays too.
TEST_F(CExportMaTest, DeletingSeveralDocumentsIsAllOrNothing)
{
    // Without L1, document X1 has no stock to give back and could be deleted on its own. X2 must
    // update stockinfo for its 2, which the trigger aborts, so the failure comes only at the
    // second document.
    Run("delete from exportcontent where id = 'L1';"
        "insert into exportcontent (id, pid, name, amount, unitprice, money, codename) "
        "values ('L3', 'X2', '扫帚', '2', '12.5', '25.000000', 'A01');"
        "create trigger refuse before update on stockinfo begin select raise(abort, 'refused'); end");
    Drive([&](CExportMa& dialog) {
        dialog.m_itemList.ClickItem(0);
        dialog.m_itemList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 2);
    });
    EXPECT_EQ(Rows("select group_concat(id) from (select id from exportmaterial order by id)"), "X1,X2");
    EXPECT_EQ(Lines(), "X2:A01:2:12.5");
    EXPECT_EQ(Stock(), "A01@二仓=5 A01@主仓库=3");
}

// Another desk deleted a line after this desk listed it and gave its stock
// back: deleting or changing the line again is refused, the stock given once.
TEST_F(CExportMaTest, ALineRemovedElsewhereSinceTheListingMovesNoStockTwice)
{
    Drive([&](CExportMa& dialog) {
        dialog.m_itemList.ClickItem(0);
        dialog.m_contList.ClickItem(0);
        // Must run after the line was listed, so that the dialog holds a row the database no
        // longer has. The 9 is the 3 in stock plus the 6 of the deleted line.
        ASSERT_TRUE(RunAsOtherProgram(
            "delete from exportcontent where id = 'L1'; update stockinfo set stockamount = 9 where id = 'S1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(Shown().back(), CString(StockLedger::kLineChangedMeanwhile));
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            Type(form, AMOUNT, "2");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(StockLedger::kLineChangedMeanwhile));
        });
        Click(dialog, MODIFY_CONT);
    });
    EXPECT_EQ(Lines(), "");
    // A second give-back would show 9 + 6 = 15, and a change to 2 would show 15 - 2 = 13.
    EXPECT_EQ(Stock(), "A01@二仓=5 A01@主仓库=9");
}

TEST_F(CExportMaTest, HeaderFormKeepsNumbersUniqueAndMovesTakenStockWithTheDepot)
{
    Drive([&](CExportMa& dialog) {
        Form([&](CDialog& form) {
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，单据号不能为空，请输入你要添加的单据号。"));
            // The number is already taken, yet the empty person is reported first: uniqueness is
            // checked after the required fields.
            Type(form, NUMBER, "C-002");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，领用人不能为空。"));
            Type(form, PERSON, "周九");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，该单据号已经存在，请重新输入新的单据号。"));
            Type(form, NUMBER, "C-003");
            Click(form, IDOK);
        });
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 3);
        dialog.m_itemList.ClickItem(0);
        Form([&](CDialog& form) {
            Type(form, NUMBER, "C-002");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，该单据号已经存在，请重新输入新的单据号。"));
            Type(form, NUMBER, "C-001");
            // "二仓" holds 5 of the 6 the document took.
            Pick(form, DEPOT, "二仓");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(kNotInStock));
            // The form is still open after the refusal, so raising the stock to 6 lets the same
            // save succeed on the next click.
            Run("update stockinfo set stockamount = 6 where depot = '二仓'");
            Click(form, IDOK);
        });
        Click(dialog, MODIFY_ITEM);
    });
    EXPECT_EQ(Rows("select depot from exportmaterial where id = 'X1'"), "二仓");
    // The 6 taken by X1 now come out of "二仓", 6 - 6 = 0, and go back to "主仓库", 3 + 6 = 9.
    EXPECT_EQ(Stock(), "A01@二仓=0 A01@主仓库=9");
}

TEST_F(CExportMaTest, Screenshots)
{
    Drive([&](CExportMa& dialog) {
        // A document and a line are selected first because the two change buttons below open their
        // forms for the selected rows.
        dialog.m_itemList.ClickItem(0);
        dialog.m_contList.ClickItem(0);
        ExpectTidyLayout(dialog, "CExportMa", true);
        Form([&](CDialog& form) { ExpectTidyLayout(form, "CExportItem", true); });
        Click(dialog, MODIFY_ITEM);
        Form([&](CDialog& form) { ExpectTidyLayout(form, "CExportCont", true); });
        Click(dialog, MODIFY_CONT);
    });
}

}  // namespace c_export_ma_test
