/*
 * Exercises CMaterialDlg, the dialog for documents that bring goods into stock, together with its
 * header form, line form and goods picker. Saving a line adds its amount to the document's depot;
 * deleting or changing one first has to take the old amount out again, which is refused when part
 * of it has been issued. Tests queue a driver or answer, click the button that consumes it, and
 * compare the document, line and stock tables after the dialog has closed. The chosen document and
 * line are held in statics, which SetUp clears.
 */
#include "StockFixture.h"

#include "estatecore/core/DialogFactory.h"
#include "estatecore/stockstaff/CMaContDlg.h"
#include "estatecore/stockstaff/CMaItemDlg.h"
#include "estatecore/stockstaff/CMaterialDlg.h"
#include "estatecore/stockstaff/COperationDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"
#include "viewkit/IMyDialog.h"

#include <memory>

namespace c_material_dlg_test {

// Ids repeat between windows: 3026 is DELETE_ITEM on the main dialog but NUMBER on the header
// form, and 3030 is MODIFY_CONT there but DEPOT here. Passing the wrong window to Click or Type
// would reach another control without a compile error.
enum : int {
    ITEMS = 3023,
    CONTS = 3024,
    ADD_ITEM = 3025,
    DELETE_ITEM = 3026,
    MODIFY_ITEM = 3027,
    ADD_CONT = 3028,
    DELETE_CONT = 3029,
    MODIFY_CONT = 3030,
    // header form
    NUMBER = 3026,
    BUYER = 3027,
    KEEPER = 3028,
    DEPOT = 3030,
    DATE = 3033,
    // line form
    NAME = 3006,
    AMOUNT = 3021,
    PRICE = 3010,
    MONEY = 3037,
    PROVIDER = 3036,
    SELECT = 3041
};

// Shown when a deletion cannot take its amount out of stock. A change that fails for the same
// reason shows a different text, spelled out in the tests below.
const char kNotInStock[] = "删除该条目可能使库存数目与现实不符，请核对！";

// Document D1 in "主仓库" holds 10 of A01 (all still in stock) and 5 of B02
// (3 of them issued); document D2 in "二仓" holds 6 of A01.
class CMaterialDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // Statics keep their values from one dialog to the next, so a document or line selected in
        // an earlier test must be forgotten here.
        CMaterialDlg::strItemID = CMaterialDlg::strContCol7 = CMaterialDlg::strContID = "";
        // C03 is in the goods table but has no stockinfo row, which lets tests see that booking it
        // creates one. B02 has a line of 5 but a stock of 2, which makes it the line that cannot
        // be taken back.
        Run("insert into enumeratevalue (id, pid, name) values ('V2', 'C2DEBF9A6600E4BB8DAA37430D7B619C', '二仓');"
            "insert into goodsdata (id, pid, codename, name, unitprice) values ('G1', '0', 'A01', '扫帚', '12.5');"
            "insert into goodsdata (id, pid, codename, name, unitprice) values ('G2', '0', 'B02', '水管', '3');"
            "insert into goodsdata (id, pid, codename, name, unitprice) values ('G3', '0', 'C03', '灯泡', '2');"
            "insert into entermaterial (id, pid, docnumber, depot, buyer, depotruler, enterdate) "
            "values ('D1', '0', 'R-001', '主仓库', '李四', '王五', '2026-03-05');"
            "insert into entermaterial (id, pid, docnumber, depot, buyer, depotruler, enterdate) "
            "values ('D2', '0', 'R-002', '二仓', '李四', '王五', '2026-03-06');"
            "insert into entercontent (id, pid, codename, name, amount, unitprice, money, provider) "
            "values ('L1', 'D1', 'A01', '扫帚', '10', '12.5', '125.000000', '某厂');"
            "insert into entercontent (id, pid, codename, name, amount, unitprice, money, provider) "
            "values ('L2', 'D1', 'B02', '水管', '5', '3', '15.000000', '某厂');"
            "insert into entercontent (id, pid, codename, name, amount, unitprice, money, provider) "
            "values ('L3', 'D2', 'A01', '扫帚', '6', '12.5', '75.000000', '某厂');"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S1', '0', 'A01', '主仓库', 10);"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S2', '0', 'B02', '主仓库', 2);"
            "insert into stockinfo (id, pid, codename, depot, stockamount) values ('S3', '0', 'A01', '二仓', 6)");
    }
    // The callback runs while the dialog is open, and the object is gone when Drive returns.
    // Checks on lists and buttons therefore belong inside, and checks on the saved rows can
    // follow.
    void Drive(const std::function<void(CMaterialDlg&)>& drive)
    {
        CMaterialDlg dialog;
        RunModal<CMaterialDlg>(dialog, drive);
    }
    // Runs the next form with the driver; the form's own end wins over IDCANCEL.
    void Form(const std::function<void(CDialog&)>& drive)
    {
        // The answer is stored until some later click opens a form, hence the copy of the driver.
        // A driver may itself queue a further answer for a window opened from its form.
        seam.AnswerModal([drive](CDialog& form) {
            drive(form);
            return IDCANCEL;
        });
    }
    // Row 0 is D1 and row 1 is D2 in the initial listing. A deletion shifts the rows, so the index
    // has to be chosen for the list as it stands.
    static void SelectDocument(CMaterialDlg& dialog, int row) { dialog.m_itemList.ClickItem(row); }
    static std::string Stock()
    {
        return Rows("select group_concat(codename || '@' || depot || '=' || stockamount, ' ') from "
                    "(select * from stockinfo order by codename, depot)");
    }
    // Gives the goods and amounts of one document, sorted by code so that the order of insertion
    // does not matter. A document without lines compares equal to an empty string.
    static std::string Lines(const char* document)
    {
        return Rows(std::string("select group_concat(codename || ':' || amount, ' ') from (select * from entercontent "
                                "where pid = '") +
                    document + "' order by codename)");
    }
};

TEST_F(CMaterialDlgTest, HeaderFormAddsAndChangesDocumentsUnderUniqueNumbers)
{
    Drive([&](CMaterialDlg& dialog) {
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 2);
        // With no document selected, only adding a document is possible; changing one or adding a
        // line needs a selection to act on.
        EXPECT_TRUE(Enabled(dialog, ADD_ITEM));
        EXPECT_FALSE(Enabled(dialog, MODIFY_ITEM));
        EXPECT_FALSE(Enabled(dialog, ADD_CONT));

        Form([&](CDialog& form) {
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，单据号不能为空，请输入你要添加的单据号。"));
            // R-001 belongs to D1, but the missing buyer and keeper are reported before it: the
            // lookup for a duplicate number comes after the required fields.
            Type(form, NUMBER, "R-001");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，采购员不能为空。"));
            Type(form, BUYER, "赵六");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，仓管员不能为空。"));
            Type(form, KEEPER, "钱七");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，该单据号已经存在，请重新输入新的单据号。"));
            Type(form, NUMBER, "R-003");
            static_cast<CDateTimeCtrl*>(form.GetDlgItem(DATE))->SetTime(CTime(2026, 4, 7, 0, 0, 0));
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        });
        Click(dialog, ADD_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 3);

        // Changing keeps its own number but may not take another document's.
        SelectDocument(dialog, 0);
        // Selecting a row puts the document's id into this static, the same one SetUp clears.
        EXPECT_EQ(CMaterialDlg::strItemID, CString("D1"));
        Form([&](CDialog& form) {
            EXPECT_EQ(TextOf(form, IDOK), CString("保存"));
            EXPECT_EQ(TextOf(form, DEPOT), CString("主仓库"));
            CTime date;
            static_cast<CDateTimeCtrl*>(form.GetDlgItem(DATE))->GetTime(date);
            // CTime::GetDay is the day of the month, so 5 shows that the form took over D1's date
            // 2026-03-05 and did not start on another day.
            EXPECT_EQ(date.GetDay(), 5);
            Type(form, NUMBER, "R-002");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，该单据号已经存在，请重新输入新的单据号。"));
            Type(form, BUYER, "孙八");
            // R-001 is already in the table, but as D1's own number, so the uniqueness check must
            // leave the document being changed out of its search.
            Type(form, NUMBER, "R-001");
            Click(form, IDOK);
        });
        Click(dialog, MODIFY_ITEM);
    });
    EXPECT_EQ(Rows("select group_concat(docnumber || ':' || depot || ':' || buyer || ':' || enterdate, ' ') from "
                   "(select * from entermaterial order by docnumber)"),
              "R-001:主仓库:孙八:2026-03-05 R-002:二仓:李四:2026-03-06 R-003:主仓库:赵六:2026-04-07");
}

TEST_F(CMaterialDlgTest, ChangingTheDepotMovesTheBookedStockOrIsRefused)
{
    Drive([&](CMaterialDlg& dialog) {
        // D1's B02 is partly issued: its 5 are no longer all in "主仓库".
        SelectDocument(dialog, 0);
        // Moving D1 would need 10 of A01 and 5 of B02 out of "主仓库", where only 2 of B02 are left.
        Form([&](CDialog& form) {
            Pick(form, DEPOT, "二仓");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("你的库存数量小于你要提取的数量，请核对！"));
        });
        Click(dialog, MODIFY_ITEM);
        // A01's 10 could have moved, yet they are still in "主仓库": one line that cannot move holds
        // back the whole document.
        EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=10 B02@主仓库=2");
        SelectDocument(dialog, 1);
        Form([&](CDialog& form) {
            Pick(form, DEPOT, "主仓库");
            Click(form, IDOK);
        });
        Click(dialog, MODIFY_ITEM);
    });
    // D2's 6 leave "二仓", 6 - 6 = 0, and join the 10 already in "主仓库", 10 + 6 = 16.
    EXPECT_EQ(Stock(), "A01@二仓=0 A01@主仓库=16 B02@主仓库=2");
    EXPECT_EQ(Rows("select depot from entermaterial where id = 'D2'"), "主仓库");
}

TEST_F(CMaterialDlgTest, LineFormBooksPositiveWholeAmountsIntoTheDocumentsDepot)
{
    Drive([&](CMaterialDlg& dialog) {
        // No document is selected yet, so the click must open no form and show no message. No
        // answer has been queued for one either.
        Click(dialog, ADD_CONT);
        EXPECT_TRUE(Shown().empty());
        SelectDocument(dialog, 1);
        Form([&](CDialog& form) {
            // The picker opens from within the line form, so its answer is queued inside the
            // form's driver, just before the click on SELECT. Row 2 is C03, the third of the
            // goods.
            seam.AnswerModal([&](CDialog& picker) {
                static_cast<COperationDlg&>(picker).m_list.ClickItem(2);
                return IDOK;
            });
            Click(form, SELECT);
            EXPECT_EQ(TextOf(form, NAME), CString("灯泡"));
            Type(form, PROVIDER, "某厂");
            // Only plain digits above zero pass. The last two would get through a lenient
            // conversion, which skips a leading blank or stops at the first letter, so they check
            // that the whole text is examined.
            const char* refused[] = {"", "0", "-5", "2.5", " 3", "3x"};
            for (const char* amount : refused) {
                SCOPED_TRACE(amount);
                Type(form, AMOUNT, amount);
                Click(form, IDOK);
                EXPECT_EQ(Shown().back(), CString("对不起，数量请输入正整数。"));
            }
            Type(form, AMOUNT, "4");
            // Calls the calculation directly and then reads the field: 4 at C03's unit price of 2
            // gives 8, written with six decimals.
            static_cast<CMaContDlg&>(form).Computing();
            EXPECT_EQ(TextOf(form, MONEY), CString("8.000000"));
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        });
        Click(dialog, ADD_CONT);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 2);

        // The same goods twice in one document is refused.
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            // The code goes into the static directly instead of through the picker. The other
            // fields are filled in properly, so the save gets as far as the duplicate check.
            CMaContDlg::m_strCodeName = "C03";
            Type(form, NAME, "灯泡");
            Type(form, PROVIDER, "某厂");
            Type(form, AMOUNT, "1");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("对不起，该物品已经入库，请核对。"));
        });
        Click(dialog, ADD_CONT);
    });
    EXPECT_EQ(Lines("D2"), "A01:6 C03:4");
    // C03 had no stock in any depot; the save created its row under "二仓", the depot of D2. The
    // refused second line added nothing to the 4.
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=10 B02@主仓库=2 C03@二仓=4");
}

TEST_F(CMaterialDlgTest, ChangingALineGivesBackTheOldAmountFirst)
{
    Drive([&](CMaterialDlg& dialog) {
        SelectDocument(dialog, 0);
        EXPECT_FALSE(Enabled(dialog, MODIFY_CONT));
        // 3 of B02's 5 were issued: the 5 cannot come out again.
        dialog.m_contList.ClickItem(1);
        Form([&](CDialog& form) {
            // The form opens with the line's stored amount, and it is this 5 that has to come out
            // of stock, whatever is typed afterwards.
            EXPECT_EQ(TextOf(form, AMOUNT), CString("5"));
            Type(form, AMOUNT, "1");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString("你的库存数量小于你要提取的数量，请核对！"));
        });
        Click(dialog, MODIFY_CONT);
        // A01's 10 are all there: 10 out, 4 of C03 in.
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            // A change may also switch the goods. The old code then loses its amount and the new
            // one gains its own, so two stock rows are touched by one save.
            CMaContDlg::m_strCodeName = "C03";
            Type(form, NAME, "灯泡");
            Type(form, AMOUNT, "4");
            Click(form, IDOK);
        });
        Click(dialog, MODIFY_CONT);
        // A successful change leaves no line selected, so the button is disabled until another row
        // is clicked.
        EXPECT_FALSE(Enabled(dialog, MODIFY_CONT));
    });
    EXPECT_EQ(Lines("D1"), "B02:5 C03:4");
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=0 B02@主仓库=2 C03@主仓库=4");
}

// 物资人事 → 物资合同: the shell makes the line form through the factory, gives
// it the menu's command and runs it; no document was selected since the start.
TEST_F(CMaterialDlgTest, TheLineFormFromTheMenuSavesNoLineWithoutADocument)
{
    // Recreates the state in which no document has been chosen and the line form is not changing
    // an existing line; earlier tests may have left other values in these statics.
    CMaterialDlg::strItemCol2 = "";
    CMaterialDlg::m_bModifyContMode = 0;
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CMaContDlg"));
    ASSERT_TRUE(made);
    made->SendMessageA(3103, nullptr);
    // Queued ahead of ShowDialog, which is what opens the form. The driver fills in goods, amount
    // and provider correctly so that the missing document is the one reason left to refuse.
    Form([&](CDialog& form) {
        seam.AnswerModal([&](CDialog& picker) {
            static_cast<COperationDlg&>(picker).m_list.ClickItem(2);
            return IDOK;
        });
        Click(form, SELECT);
        Type(form, AMOUNT, "4");
        Type(form, PROVIDER, "某厂");
        Click(form, IDOK);
        EXPECT_EQ(seam.messageBoxes.back().caption + "|" + Shown().back(),
                  CString("提示|请选择或新建入库项目，再填充入库详单！"));
    });
    // ShowDialog reports true although the form was left without saving, so its result does not
    // tell whether a line was stored.
    EXPECT_TRUE(made->ShowDialog());
    EXPECT_EQ(Rows("select count(*) from entercontent"), "3");
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=10 B02@主仓库=2");
}

TEST_F(CMaterialDlgTest, AFailedLineSaveMovesNoStock)
{
    // Created after SetUp has inserted its lines, so it blocks just the save below. Changing a
    // line runs into it as well, because the changed line is written with an insert.
    Run("create trigger refuse before insert on entercontent begin select raise(abort, 'refused'); end");
    Drive([&](CMaterialDlg& dialog) {
        SelectDocument(dialog, 0);
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            Type(form, AMOUNT, "4");
            Click(form, IDOK);
            EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        });
        Click(dialog, MODIFY_CONT);
    });
    EXPECT_EQ(Lines("D1"), "A01:10 B02:5");
    // The change would have taken 10 of A01 out and put 4 in. Both the old line and its stock are
    // unchanged, so line and stock must be saved in one transaction.
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=10 B02@主仓库=2");
}

TEST_F(CMaterialDlgTest, DeletingTakesTheStockOutOrRefusesTheWholeDocument)
{
    Drive([&](CMaterialDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, DELETE_CONT));
        // D1's second line is no longer in stock: nothing of D1 goes.
        SelectDocument(dialog, 0);
        // The first message box asks for confirmation and takes this answer; the refusal that
        // follows is a second message.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(Shown().back(), CString(kNotInStock));
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 2);
        // Its first line alone can go; the second is refused.
        dialog.m_contList.ClickItem(1);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(Shown().back(), CString(kNotInStock));
        dialog.m_contList.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(dialog.m_contList.GetItemCount(), 1);
        // D2 goes whole, the other depot untouched.
        SelectDocument(dialog, 1);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 1);
        // Deleting also drops the selection, so another document has to be chosen before the
        // button works again.
        EXPECT_FALSE(Enabled(dialog, DELETE_ITEM));
    });
    EXPECT_EQ(Lines("D1"), "B02:5");
    EXPECT_EQ(Lines("D2"), "");
    EXPECT_EQ(Rows("select group_concat(id) from entermaterial"), "D1");
    // D1's A01 went out of "主仓库", 10 - 10 = 0, and D2's out of "二仓", 6 - 6 = 0. The rows stay with
    // a zero amount, and B02 keeps its 2 because its line was refused.
    EXPECT_EQ(Stock(), "A01@二仓=0 A01@主仓库=0 B02@主仓库=2");
}

// Several documents go one transaction each: the first stays deleted when the
// second is refused.
TEST_F(CMaterialDlgTest, DeletingSeveralDocumentsKeepsThoseDeletedBeforeARefusal)
{
    // With 5 of B02 in stock, D1 can be taken back completely. With 0 of A01 in "二仓", D2's 6
    // cannot, so the refusal falls on the second document.
    Run("update stockinfo set stockamount = 5 where id = 'S2'; update stockinfo set stockamount = 0 where id = 'S3'");
    Drive([&](CMaterialDlg& dialog) {
        SelectDocument(dialog, 0);
        dialog.m_itemList.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_ITEM);
        EXPECT_EQ(Shown().back(), CString(kNotInStock));
        EXPECT_EQ(dialog.m_itemList.GetItemCount(), 1);
    });
    EXPECT_EQ(Rows("select group_concat(id) from entermaterial"), "D2");
    EXPECT_EQ(Lines("D1"), "");
    EXPECT_EQ(Stock(), "A01@二仓=0 A01@主仓库=0 B02@主仓库=0");
}

// Another desk deleted a line after this desk listed it and took its stock
// out: deleting or changing the line again is refused, the stock taken once.
TEST_F(CMaterialDlgTest, ALineRemovedElsewhereSinceTheListingMovesNoStockTwice)
{
    // Starts with 20 so that 10 are left after the other desk took the line's 10 out. With too
    // little stock, the refusal could come from the stock check and would prove nothing about the
    // missing line.
    Run("update stockinfo set stockamount = 20 where id = 'S1'");
    Drive([&](CMaterialDlg& dialog) {
        SelectDocument(dialog, 0);
        dialog.m_contList.ClickItem(0);
        ASSERT_TRUE(RunAsOtherProgram(
            "delete from entercontent where id = 'L1'; update stockinfo set stockamount = 10 where id = 'S1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE_CONT);
        EXPECT_EQ(Shown().back(), CString(StockLedger::kLineChangedMeanwhile));
        dialog.m_contList.ClickItem(0);
        Form([&](CDialog& form) {
            Type(form, AMOUNT, "4");
            Click(form, IDOK);
            EXPECT_EQ(Shown().back(), CString(StockLedger::kLineChangedMeanwhile));
        });
        Click(dialog, MODIFY_CONT);
    });
    EXPECT_EQ(Lines("D1"), "B02:5");
    // Taking the line out twice would have left 10 - 10 = 0, and the change to 4 would have added
    // its amount on top.
    EXPECT_EQ(Stock(), "A01@二仓=6 A01@主仓库=10 B02@主仓库=2");
}

TEST_F(CMaterialDlgTest, SetTimeReadsYearMonthAndDay)
{
    const std::pair<const char*, CTime> dates[] = {{"2026-03-05", CTime(2026, 3, 5, 0, 0, 0)},
                                                   {"2026-3-5", CTime(2026, 3, 5, 0, 0, 0)}};
    for (const auto& [text, expected] : dates) {
        // SetTime returns an object on the heap that the caller owns, hence the unique_ptr. Month
        // and day are read with or without a leading zero.
        std::unique_ptr<CTime> time(CMaItemDlg::SetTime(text));
        EXPECT_EQ(time->GetTime(), expected.GetTime()) << text;
    }
}

TEST_F(CMaterialDlgTest, Screenshots)
{
    Drive([&](CMaterialDlg& dialog) {
        // Both a document and a line must be selected before the change buttons open the two forms
        // whose layout is checked.
        SelectDocument(dialog, 0);
        dialog.m_contList.ClickItem(0);
        ExpectTidyLayout(dialog, "CMaterialDlg", true);
        Form([&](CDialog& form) { ExpectTidyLayout(form, "CMaItemDlg", true); });
        Click(dialog, MODIFY_ITEM);
        Form([&](CDialog& form) { ExpectTidyLayout(form, "CMaContDlg", true); });
        Click(dialog, MODIFY_CONT);
    });
}

}  // namespace c_material_dlg_test
