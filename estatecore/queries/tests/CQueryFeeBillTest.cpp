/*
 * Runs the fee bill query dialog and its details dialog against a small seeded database, checking
 * what the windows show and what the tables hold afterwards. SetUp seeds bills, bill lines and
 * charges; Drive opens a new list dialog and hands it to the test, which filters, lists the bills
 * of 2024 and clicks. A void is then judged by the bill states, the void marks on single charges
 * and the queue of rooms. Where a test supplies the answer to a message box or modal dialog, it
 * does so before the click that opens it. A refused void must leave none of its own changes
 * behind.
 */
#include "estatecore/queries/tests/QueryFixture.h"

#include "estatecore/queries/CFeeBillInfoDlg.h"
#include "estatecore/queries/CQueryFeeBill.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"
#include "viewkit/CViewKitHelper.h"

namespace c_query_fee_bill_test {

// PRINT is looked up in both the list dialog and the details dialog, while voiding has a separate
// id in each: VOID in the list, DETAIL_VOID in the details.
enum : int {
    KIND = 4054,
    STATE = 4155,
    BILLNUM_CHECK = 19142,
    BILLNUM = 19141,
    ROOMNAME_CHECK = 19078,
    ROOMNAME = 19170,
    PRINT = 3138,
    VOID = 19165,
    EXPORT = 3179,
    DETAIL_VOID = 19169
};

// Bills of 2024: N001 a receipt of room 0101 for P1, P2 and C1; N002 a void
// receipt of company 华星公司; N003 a receipt of another building whose state
// is neither '0' nor '1'; N004 a dunning note; N005 a refund note for the
// refund of P3; N006 a receipt of 2023.
class CQueryFeeBillTest : public QueryFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom("40698C7A188B97BC4C32D8DD0B27B9E9");
        // The entityid of a bill line ties the bill to what it charged, and the voiding tests
        // follow that link. It may hold several ids from different tables: 'P2,C1' on L2 names a
        // property fee and an other charge. For the refund note the path is longer: B5, line L3,
        // refund item FC1, then refund F1 through its pid and fee P3 through its chargeid. P3 is
        // marked as refunded so that undoing the refund has something to reset.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-05 10:00:00', '物业费'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', '2024', '03', '100', '2024-03-05 10:00:00', '车位费'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0101', '2024', '04', '120', '2024-04-05 10:00:00', '物业费');"
            "update propertyfee set isrefundment = '已退' where id = 'P3';"
            "insert into othercharge (id, roomid, name, charge, chargetime) values ('C1', 'A01-3-1-0101', '卫生费', "
            "'10.5', '2024-03-05 10:00:00');"
            "insert into refundment (id, pid, opid, redate, roomid, ownerid) values ('F1', '0', '12', "
            "'2024-05-01 09:00:00', 'A01-3-1-0101', 'O1');"
            "insert into refundmentc (id, pid, name, charge, chargeid) values ('FC1', 'F1', '物业管理费', '120', 'P3');"
            "insert into feebill (id, roomid, name, billnum, chargetime, type, state, remark) values "
            "('B1', 'A01-3-1-0101', '张三', 'N001', '2024-03-05 10:00:00', '0', '1', ''), "
            "('B2', 'A01-3-1-0102', '华星公司', 'N002', '2024-06-01 08:00:00', '0', '0', ''), "
            "('B3', 'A01-4-1-0101', '李四', 'N003', '2024-07-01 08:00:00', '0', '2', ''), "
            "('B4', 'A01-3-1-0101', '张三', 'N004', '2024-08-01 08:00:00', '1', '1', ''), "
            "('B5', 'A01-3-1-0101', '张三', 'N005', '2024-05-01 09:00:00', '2', '1', ''), "
            "('B6', 'A01-3-1-0101', '张三', 'N006', '2023-05-01 09:00:00', '0', '1', '');"
            "insert into feebillitem (id, pid, name, amount, unitprice, unit, charge, remark, entityid) values "
            "('L1', 'B1', '物业管理费', '80', '1.5', '平方米', '120', '2024-03', 'P1'), "
            "('L2', 'B1', '车位费', '1', '100', '个', '100', '2024-03', 'P2,C1'), "
            "('L3', 'B5', '物业管理费', '80', '1.5', '平方米', '120', '', 'FC1')");
    }

    // Each call builds a new dialog, so filters, rows and selection do not carry over to the next
    // call, but database changes made within the test do.
    void Drive(const std::function<void(CQueryFeeBill&)>& drive)
    {
        CQueryFeeBill dialog;
        RunModal<CQueryFeeBill>(dialog, drive);
    }
    static int Row(CListCtrl& list, const CString& billNumber)
    {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 3) == billNumber)
                return row;
        }
        return -1;
    }
    // Joins the states of B1 to B6 in id order, one digit per bill. The seeded data reads
    // "102111", so a changed digit shows by its position which bill was touched: "102101" means
    // that only B5 was voided.
    static std::string States()
    {
        return Count("select group_concat(state, '') from (select state from feebill order by id)");
    }
    static std::string Blank(const char* table, const char* id)
    {
        return Count(std::string("select isblank from ") + table + " where id = '" + id + "'");
    }
};

TEST_F(CQueryFeeBillTest, FiltersTheBillsOfTheCheckedCells)
{
    // The filter runs on a newly opened dialog before the query; billNumbers is the expected bill
    // number column, with a "|" after each row.
    struct Case {
        std::function<void(CQueryFeeBill&)> filter;
        const char* billNumbers;
    };
    // Without a filter the notes N004 and N005 are missing because they are of other kinds, and
    // N006 because of its year. N003 appears under neither state choice, as its state is '2'. A
    // bill number has to match in full ("N00" finds nothing), while room number and name match in
    // part. In the name, "%" still acts as a wildcard, but "_" and brackets stand for themselves.
    // Clearing the tree from its root leaves no cell to list.
    const Case cases[] = {
        {[](CQueryFeeBill&) {}, "N001|N002|N003|"},
        {[](CQueryFeeBill& d) { Pick(d, STATE, "有用"); }, "N001|"},
        {[](CQueryFeeBill& d) { Pick(d, STATE, "作废"); }, "N002|"},
        {[](CQueryFeeBill& d) { Check(d, NUM_CHECK, NUM, "A01-3"); }, "N001|N002|"},
        {[](CQueryFeeBill& d) { Check(d, BILLNUM_CHECK, BILLNUM, "N00"); }, ""},
        {[](CQueryFeeBill& d) { Check(d, BILLNUM_CHECK, BILLNUM, "N002"); }, "N002|"},
        {[](CQueryFeeBill& d) { Check(d, NAME_CHECK, NAME, "华星"); }, "N002|"},
        {[](CQueryFeeBill& d) { Check(d, NAME_CHECK, NAME, "%"); }, "N001|N002|N003|"},
        {[](CQueryFeeBill& d) { Check(d, NAME_CHECK, NAME, "_三"); }, ""},
        {[](CQueryFeeBill& d) { Check(d, NAME_CHECK, NAME, "[张]三"); }, ""},
        {[](CQueryFeeBill& d) { Check(d, ROOMNAME_CHECK, ROOMNAME, "0102"); }, "N002|"},
        {[](CQueryFeeBill& d) { Pick(d, KIND, "欠费单据"); }, "N004|"},
        {[](CQueryFeeBill& d) { Pick(d, KIND, "退款单据"); }, "N005|"},
        {[](CQueryFeeBill& d) { CViewKitHelper::SetAllCheck(&d.m_estateTree, d.m_estateTree.GetRootItem(), FALSE); },
         ""},
    };
    for (const Case& c : cases) {
        Drive([&](CQueryFeeBill& dialog) {
            c.filter(dialog);
            Query2024(dialog);
            EXPECT_EQ(Column(dialog.m_list, 3), c.billNumbers);
            // Export has to be available exactly when rows are listed, which the cases with an
            // empty result check from the other side.
            EXPECT_EQ(Enabled(dialog, EXPORT), dialog.m_list.GetItemCount() > 0);
        });
    }
}

TEST_F(CQueryFeeBillTest, AQuoteInAFilterRefusesTheQuery)
{
    Drive([&](CQueryFeeBill& dialog) {
        Check(dialog, ROOMNAME_CHECK, ROOMNAME, "01'02");
        Query2024(dialog);
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        // The kind code is still empty, so a refused query has not recorded a kind either.
        EXPECT_EQ(dialog.GetKindCode(), CString());
    });
}

TEST_F(CQueryFeeBillTest, ListsTheBillsWithTheTimeTitleOfTheirKind)
{
    Drive([&](CQueryFeeBill& dialog) {
        // Nothing to void before a valid bill is picked.
        EXPECT_FALSE(Enabled(dialog, VOID));
        EXPECT_FALSE(Enabled(dialog, PRINT));
        Pick(dialog, KIND, "欠费单据");
        Query2024(dialog);
        // The heading of the time column follows the kind that was queried.
        EXPECT_EQ(dialog.m_list.GetColumnHeading(4), CString("催款时间"));
        // A dunning note is neither voided nor reprinted here, even after the kind changed.
        Pick(dialog, KIND, "收费单据");
        dialog.m_list.ClickItem(0);
        EXPECT_FALSE(Enabled(dialog, VOID));
        // The kind code belongs to the listed rows, not to the current choice in the box. It stays
        // "1" for the dunning notes until the next query, which keeps the void button off for rows
        // of the old kind.
        EXPECT_EQ(dialog.GetKindCode(), CString("1"));
        Pick(dialog, KIND, "收费单据");
        Query2024(dialog);
        // N003 shows as valid although its state is '2': the column tells '0' from the rest.
        EXPECT_EQ(Column(dialog.m_list, 5), "有用|作废|有用|");
        EXPECT_EQ(Column(dialog.m_list, 1), "A01-3-1-0101|A01-3-1-0102|A01-4-1-0101|");
        dialog.m_list.ClickItem(1);
        EXPECT_FALSE(Enabled(dialog, VOID));
        dialog.m_list.ClickItem(0);
        EXPECT_TRUE(Enabled(dialog, VOID));
        EXPECT_TRUE(Enabled(dialog, PRINT));
        ExpectTidyLayout(dialog, "CQueryFeeBill", true);
    });
}

TEST_F(CQueryFeeBillTest, VoidsTheSelectedValidBillsWithTheirCharges)
{
    Drive([&](CQueryFeeBill& dialog) {
        Query2024(dialog);
        dialog.m_list.ClickItem(0);
        // Clicking selects row 0, and the other rows are added to that selection. Row 1 is already
        // void, and its presence must not stop the other two from being voided.
        for (int row : {1, 2})
            dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(Shown().back(), CString("您已经成功将这些单据作废!"));
        EXPECT_EQ(Column(dialog.m_list, 5), "作废|作废|作废|");
        EXPECT_FALSE(Enabled(dialog, VOID));
        EXPECT_FALSE(Enabled(dialog, PRINT));
    });
    EXPECT_EQ(States(), "000111");
    // P1, P2 and C1 hang on the lines of B1 and become void. P3 belongs to the refund note B5,
    // which was not selected, so the last digit stays 0.
    EXPECT_EQ(Blank("propertyfee", "P1") + Blank("propertyfee", "P2") + Blank("othercharge", "C1") +
                  Blank("propertyfee", "P3"),
              "1110");
    // The rooms of B1 and B3 are queued. Room A01-3-1-0102 is absent because its bill B2 was void
    // beforehand, so nothing changed for it.
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-4-1-0101,");
}

TEST_F(CQueryFeeBillTest, AVoidedRefundNoteVoidsTheRefund)
{
    Drive([&](CQueryFeeBill& dialog) {
        Pick(dialog, KIND, "退款单据");
        Query2024(dialog);
        dialog.m_list.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(Column(dialog.m_list, 5), "作废|");
    });
    EXPECT_EQ(Blank("refundment", "F1"), "1");
    // Voiding the refund returns the fee to not refunded, but the fee itself must not become void;
    // the query joins both columns, giving "未退" followed by "0".
    EXPECT_EQ(Count("select isrefundment || isblank from propertyfee where id = 'P3'"), "未退0");
    EXPECT_EQ(States(), "102101");
}

TEST_F(CQueryFeeBillTest, AVoidWithoutTheRightOrFailingPartWayChangesNothing)
{
    // The caption tells the two outcomes apart: "失败" for a void that the database refused, "提示"
    // for one turned down because the operator's menu right was removed.
    struct Case {
        const char* setup;
        const char* caption;
    };
    const Case cases[] = {
        {"create trigger refuse before update on othercharge begin select raise(abort, 'refused'); end", "失败"},
        // The rooms are queued for the arrears service inside the void.
        {"create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
         "begin select raise(abort, 'refused'); end",
         "失败"},
        {"update popedom set menuid = replace(menuid, '5D0C7B2E9A1F4E36B8D2C4A6E1F3B705', '')", "提示"},
    };
    for (const Case& c : cases) {
        Run(c.setup);
        Drive([&](CQueryFeeBill& dialog) {
            Query2024(dialog);
            dialog.m_list.ClickItem(0);
            seam.AnswerMessageBox(IDOK);
            Click(dialog, VOID);
            EXPECT_EQ(seam.messageBoxes.back().caption, CString(c.caption));
            EXPECT_EQ(Column(dialog.m_list, 5), "有用|作废|有用|");
        });
        EXPECT_EQ(States(), "102111");
        // P1 and C1 sit on different lines of B1 and in different tables, so both are read to show
        // that no part of the void was kept.
        EXPECT_EQ(Blank("propertyfee", "P1") + Blank("othercharge", "C1"), "00");
        EXPECT_EQ(Queue(), "");
    }
}

// A bill another desk voided after the listing refuses the whole void: the
// bill before it stays valid and its charges are not voided.
TEST_F(CQueryFeeBillTest, ABillVoidedElsewhereSinceTheListingRefusesTheVoid)
{
    Drive([&](CQueryFeeBill& dialog) {
        Query2024(dialog);
        dialog.m_list.ClickItem(0);
        dialog.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        // The change falls between listing and voiding, so the list still offers N003 as valid.
        // The conflict can be noticed only by looking at the stored state during the void.
        ASSERT_TRUE(RunAsOtherProgram("update feebill set state = '0' where id = 'B3'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(Shown().back(),
                  CString("单据N003已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存，请重新查询。"));
        // The refusal does not refresh the rows: N003 still reads as valid here although the table
        // already has it void, hence the request in the message to query again.
        EXPECT_EQ(Column(dialog.m_list, 5), "有用|作废|有用|");
    });
    // The third digit is the other program's change; the first is still 1, so N001 was not voided
    // along the way.
    EXPECT_EQ(States(), "100111");
    EXPECT_EQ(Blank("propertyfee", "P1") + Blank("othercharge", "C1"), "00");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CQueryFeeBillTest, TheDetailsShowTheLinesAndVoidTheBill)
{
    Drive([&](CQueryFeeBill& dialog) {
        Query2024(dialog);
        // The handler is registered first because the double click opens the details dialog and
        // runs it to its end before returning. The cast is unchecked and relies on that dialog
        // being the next modal one.
        seam.AnswerModal([&](CDialog& shown) {
            auto& details = static_cast<CFeeBillInfoDlg&>(shown);
            CString caption;
            details.GetWindowText(caption);
            EXPECT_EQ(caption, CString("N001单据详单"));
            EXPECT_EQ(Column(details.m_list, 1), "车位费|物业管理费||");
            EXPECT_EQ(Column(details.m_list, 0), "1|2|合 计|");
            // The last row adds up the line charges, 100 + 120 = 220. The 10.5 of C1 does not
            // appear, since the amounts come from the bill lines and not from the linked charges.
            EXPECT_EQ(Column(details.m_list, 5), "100|120|220|");
            ExpectTidyLayout(details, "CFeeBillInfoDlg", true);
            seam.AnswerMessageBox(IDOK);
            Click(details, DETAIL_VOID);
            EXPECT_EQ(details.GetState(), CFeeBillInfoDlg::VOIDED);
            return IDOK;
        });
        dialog.m_list.ClickItem(0);
        dialog.m_list.DoubleClickItem(0);
        // The list dialog takes over the result of the details dialog and marks the row without a
        // new query.
        EXPECT_EQ(Column(dialog.m_list, 5), "作废|作废|有用|");
        EXPECT_EQ(Shown().back(), CString("您已经成功将这些单据作废"));
    });
    EXPECT_EQ(States(), "002111");
    EXPECT_EQ(Blank("propertyfee", "P1") + Blank("othercharge", "C1"), "11");
}

TEST_F(CQueryFeeBillTest, DetailsOfADunningNoteOrAVoidBillCannotBeVoided)
{
    struct Case {
        const char* kind;
        BOOL readOnly;
        bool print;
    };
    // Both cases load the same bill B4, so the difference in the print button comes from the
    // arguments alone: the second passes kind "0" and read-only although B4 is stored as a dunning
    // note.
    for (const Case& c : {Case{"1", FALSE, true}, Case{"0", TRUE, false}}) {
        CFeeBillInfoDlg details;
        details.SetBillInfo("B4", c.readOnly, c.kind);
        RunModal<CFeeBillInfoDlg>(details, [&](CFeeBillInfoDlg& shown) {
            EXPECT_FALSE(Enabled(shown, DETAIL_VOID));
            EXPECT_EQ(Enabled(shown, PRINT), c.print);
            // A bill without lines shows only its total.
            EXPECT_EQ(Column(shown.m_list, 5), "0|");
        });
        EXPECT_EQ(details.GetState(), CFeeBillInfoDlg::NOTHING);
    }
}

TEST_F(CQueryFeeBillTest, AFailedVoidInTheDetailsKeepsTheBill)
{
    // Has to find the database as seeded and leave it so, because it runs twice in this test, each
    // time against a different obstacle.
    const auto voidFails = [&] {
        CFeeBillInfoDlg details;
        details.SetBillInfo("B1", FALSE, "0");
        RunModal<CFeeBillInfoDlg>(details, [&](CFeeBillInfoDlg& shown) { Click(shown, DETAIL_VOID); });
        EXPECT_EQ(details.GetState(), CFeeBillInfoDlg::NOTHING);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(Blank("propertyfee", "P1"), "0");
        EXPECT_EQ(States(), "102111");
    };
    // Refusing the update of the bill itself shows that its charges are not voided without it: P1
    // must still read "0".
    Run("create trigger refuse before update on feebill begin select raise(abort, 'refused'); end");
    voidFails();
    // The rooms are queued for the arrears service inside the void's transaction.
    Run("drop trigger refuse");
    // With the first trigger dropped, the bill update can succeed again, so this failure has to
    // come from the queueing step.
    RefuseQueueing();
    voidFails();
}

}  // namespace c_query_fee_bill_test
