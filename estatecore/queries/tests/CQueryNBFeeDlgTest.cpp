/*
 * Checks CQueryNBFeeDlg in its two modes, the list of fees and the list of refunds, and the refund
 * that leads from one to the other. A test opens the dialog through Drive with a mode command,
 * sets filters, queries 2024 and reads list columns as text joined by bars. Refund selects rows
 * and answers the popup menu; message boxes and modal dialogs are answered through seam, and those
 * answers have to be set before the action that opens them. After the dialog closes the tests read
 * the tables and the queue, so a refused refund is checked for leftovers in the refund notes,
 * their lines, the fee marks and the queue.
 */
#include "estatecore/queries/tests/QueryFixture.h"

#include "estatecore/collection/tests/ReceiptCapture.h"
#include "estatecore/queries/CQueryNBFeeDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

namespace c_query_nb_fee_dlg_test {

enum : int {
    OP_CHECK = 19077,
    OP = 3007,
    PRINTED = 3115,
    PAYMENT = 3114,
    PRINT = 3138,
    EXPORT = 3179,
    CHARGED = 19019,
    REFUNDED = 19022,
    GRAND = 19025,
    ID_REFUND = 1147
};

// Fees of 2024 from clients KH01 (东方商贸, N1 and N2 paid in cash, N3 by
// cheque and printed) and KH02 (西城物流, N4, collected by 李四), and a void
// fee N5.
class CQueryNBFeeDlgTest : public QueryFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom("40698C7A188B97BC4C32D8DD0B27B9E9");
        // KH011 begins with KH01 and its name with 东方, so it tells an exact number filter from a
        // name filter that accepts a beginning. The stopped item I3 stays out of the fee tree, and
        // the void fee N5 out of the lists.
        Run("insert into clientinfo (id, num, name) values ('K01', 'KH01', '东方商贸'), ('K02', 'KH02', '西城物流'), "
            "('K03', 'KH011', '东方二部');"
            "insert into operatorpopedom (id, name, username) values ('OP2', 'lisi', '李四');"
            "insert into nbfeeitem (id, name, stop) values ('I1', '场地费', '0'), ('I2', '广告费', '0'), "
            "('I3', '旧费', '1');"
            "insert into nbfee (id, cid, name, unprice, amount, charge, chargetime, opid, style, isp, remark) values "
            "('N1', 'K01', '场地费', '100', '3', '300', '2024-03-05 10:00:00', '12', '现金', '否', '三月'), "
            "('N2', 'K01', '广告费', '50', '1', '50.5', '2024-03-05 10:00:00', '12', '现金', '否', ''), "
            "('N3', 'K01', '场地费', '100', '1', '100', '2024-04-05 10:00:00', '12', '支票', '是', ''), "
            "('N4', 'K02', '场地费', '100', '2', '200', '2024-05-05 10:00:00', 'OP2', '现金', '否', ''), "
            "('N6', 'K03', '场地费', '100', '1', '100', '2024-05-06 10:00:00', '12', '现金', '否', '');"
            "insert into nbfee (id, cid, name, charge, chargetime, isblank) values ('N5', 'K02', '场地费', '9', "
            "'2024-05-05 10:00:00', '1')");
    }

    // The command goes to the dialog before it is shown and selects the mode: 24003 lists the
    // fees, 24006 the refunds.
    void Drive(UINT command, const std::function<void(CQueryNBFeeDlg&)>& drive)
    {
        CQueryNBFeeDlg dialog;
        EXPECT_TRUE(dialog.SendMessageA(command, nullptr));
        RunModal<CQueryNBFeeDlg>(dialog, drive);
    }
    // From 2024 to the end of 2024, or of today.
    static void Query2024(CQueryNBFeeDlg& dialog, bool untilToday = false)
    {
        // The end is passed as a day and a time of day. Refunds are stamped when the test runs, so
        // a query that ends with 2024 would not find them; untilToday moves the last day to the
        // current one.
        QueryPeriod(dialog, CTime(2024, 1, 1, 0, 0, 0),
                    untilToday ? CTime::GetCurrentTime() : CTime(2024, 12, 31, 0, 0, 0),
                    CTime(2024, 12, 31, 23, 59, 59));
    }
    void Refund(CQueryNBFeeDlg& dialog, std::initializer_list<int> rows)
    {
        // Rows are selected first, since the menu command works on the selection. The menu answer
        // must be in place before the right click that opens the menu. The list of rows must not
        // be empty, because its first entry is the row clicked.
        for (int row : rows)
            dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerPopupMenu(ID_REFUND);
        dialog.m_list.RightClickItem(*rows.begin());
    }
};

TEST_F(CQueryNBFeeDlgTest, ListsTheFeesWithTheirTotals)
{
    // The amounts are the fee rows, a blank row, then collected, refunded and the difference: 300
    // + 50.5 + 100 + 200 + 100 = 750.5 without a filter. "KH01" leaves out the 100 of KH011,
    // giving 450.5, while the name 东方 keeps it, giving 550.5. The operator is found by user name,
    // 李 for 李四. Clearing the first tree item, 场地费, leaves the 50.5 of 广告费.
    struct Case {
        std::function<void(CQueryNBFeeDlg&)> filter;
        const char* amounts;
    };
    // Clients by the length of their number, then by number and time.
    const Case cases[] = {
        {[](CQueryNBFeeDlg&) {}, "300|50.5|100|200|100||750.5|0|750.5|"},
        {[](CQueryNBFeeDlg& d) { Check(d, NUM_CHECK, NUM, "KH01"); }, "300|50.5|100||450.5|0|450.5|"},
        {[](CQueryNBFeeDlg& d) { Check(d, NAME_CHECK, NAME, "东方"); }, "300|50.5|100|100||550.5|0|550.5|"},
        {[](CQueryNBFeeDlg& d) { Check(d, NAME_CHECK, NAME, "[东]方"); }, "|0|0|0|"},
        {[](CQueryNBFeeDlg& d) { Check(d, OP_CHECK, OP, "李"); }, "200||200|0|200|"},
        {[](CQueryNBFeeDlg& d) { Pick(d, PAYMENT, "支票"); }, "100||100|0|100|"},
        {[](CQueryNBFeeDlg& d) { Pick(d, PRINTED, "否"); }, "300|50.5|200|100||650.5|0|650.5|"},
        {[](CQueryNBFeeDlg& d) { d.m_feeTree.SetCheck(d.m_feeTree.GetRootItem(), FALSE); }, "50.5||50.5|0|50.5|"},
    };
    // Each case opens its own dialog, so no filter carries over to the next.
    for (const Case& c : cases) {
        Drive(24003, [&](CQueryNBFeeDlg& dialog) {
            EXPECT_EQ(dialog.m_feeTree.GetCount(), 2U);
            c.filter(dialog);
            Query2024(dialog);
            EXPECT_EQ(Column(dialog.m_list, 7), c.amounts);
            // This holds for the bracket case too, where no fee is found and the list has just the
            // blank row and the totals.
            EXPECT_TRUE(Enabled(dialog, EXPORT));
        });
    }
    Drive(24003, [&](CQueryNBFeeDlg& dialog) {
        Query2024(dialog);
        // KH011 follows KH02 because shorter numbers come first. The blank row and the three
        // totals have their captions in this same column.
        EXPECT_EQ(Column(dialog.m_list, 1), "KH01|KH01|KH01|KH02|KH011||收费合计|退费合计|合计|");
        EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|未退|未退|||||");
        // A printed fee in the list leaves print off.
        EXPECT_FALSE(Enabled(dialog, PRINT));
        // Sorting downwards reverses the five fees, while the blank row and the totals keep their
        // place at the end.
        dialog.m_list.SortByColumn(0, false);
        EXPECT_EQ(Column(dialog.m_list, 7), "100|200|100|50.5|300||750.5|0|750.5|");
        EXPECT_EQ(Text(dialog, GRAND), CString("750.5"));
    });
}

TEST_F(CQueryNBFeeDlgTest, AQuoteInAFilterRefusesTheQuery)
{
    Drive(24003, [&](CQueryNBFeeDlg& dialog) {
        Check(dialog, OP_CHECK, OP, "li'");
        Query2024(dialog);
        // The quote is refused with a message before anything is listed; even the totals rows are
        // absent.
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
}

TEST_F(CQueryNBFeeDlgTest, RefundsTheSelectedFeesInOneTransaction)
{
    Drive(24003, [&](CQueryNBFeeDlg& dialog) {
        // Leaving out the printed N3 makes rows 0 to 3 the fees N1, N2, N4 and N6, and turns print
        // on.
        Pick(dialog, PRINTED, "否");
        Query2024(dialog);
        EXPECT_TRUE(Enabled(dialog, PRINT));
        // Two boxes follow each other and take the answers in this order: the confirmation of the
        // refund, then the question whether to print, declined here.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Refund(dialog, {0, 1, 2});
        EXPECT_EQ(Shown().back(), CString("您已经成功退款。是否打印单据？"));
        // The open list is updated without a new query.
        EXPECT_EQ(Column(dialog.m_list, 10), "已退|已退|已退|未退|||||");
        // The refunded fees move from the first total to the second: 300 + 50.5 + 200 = 550.5,
        // which leaves the 100 of N6 as collected. The third total stays at 650.5, the sum of
        // both.
        EXPECT_EQ(Column(dialog.m_list, 7), "300|50.5|200|100||100|550.5|650.5|");
        EXPECT_EQ(Text(dialog, CHARGED) + "|" + Text(dialog, REFUNDED), CString("100|550.5"));
        ExpectTidyLayout(dialog, "CQueryNBFeeDlg", true);
    });
    // One refund per client, with its client id; each line the month it belongs to and its fee.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select roomid || '|' || ownerid || '|' || isnb x from "
                    "refundment order by roomid)"),
              "KH01|K01|1;KH02|K02|1");
    // The month is stored as its first day: N1, charged on 2024-03-05, gives 2024-03-01. Ordering
    // by chargeid keeps the text stable whatever order the lines were written in.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "chargeid x from refundmentc order by chargeid)"),
              "场地费|300|2024-03-01|N1;广告费|50.5|2024-03-01|N2;场地费|200|2024-05-01|N4");
    // In order of id: N1, N2 and N4 are marked, while N3, N5 and N6, which were not selected, are
    // untouched.
    EXPECT_EQ(Count("select group_concat(isrefundment, '') from (select isrefundment from nbfee order by id)"),
              "已退已退未退已退未退未退");
    // KH01 had two fees refunded and is queued once.
    EXPECT_EQ(Queue(), "KH01,KH02,");
    // The second dialog reads the refunds just stored. In this mode the amount is in column 6
    // instead of 7, and a single total follows the blank row.
    Drive(24006, [&](CQueryNBFeeDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), 1050);
        EXPECT_FALSE(Visible(dialog, CHARGED));
        EXPECT_FALSE(Visible(dialog, PAYMENT));
        Query2024(dialog, true);
        EXPECT_EQ(Column(dialog.m_list, 6), "300|50.5|200||550.5|");
        EXPECT_EQ(Column(dialog.m_list, 2), "东方商贸|东方商贸|西城物流|||");
        ExpectTidyLayout(dialog, "CQueryNBFeeDlg-refunds", false);
    });
}

// Another desk, a process of its own, refunds clients KH01 and KH02 in this
// second and the next ones while this desk refunds KH01 twice: each refund
// note lists that refund's lines alone.
TEST_F(CQueryNBFeeDlgTest, EachRefundNoteListsItsOwnLinesAlone)
{
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::vector<std::string>> notes;
    Drive(24003, [&](CQueryNBFeeDlg& dialog) {
        Query2024(dialog);
        // The other desk's lines cost 99 and 98, amounts that no fee of this desk has, so a line
        // of its refunds that slipped into a note would show up in the comparison below. Its
        // refunds for KH01 share the client with this desk's, which leaves the client number
        // unable to tell them apart.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into refundment (id, pid, opid, charge, redate, roomid, isnb, "
                                             "ownerid) values ('R{N}', '0', '12', '', '{T}', 'KH01', '1', 'K01'), "
                                             "('Q{N}', '0', '12', '', '{T}', 'KH02', '1', 'K02')",
                                             "insert into refundmentc (id, pid, name, charge, chargetime, "
                                             "belongdate, unprice) values ('L{N}', 'R{N}', '场地费', '99', "
                                             "'2024-03-01 09:00:00', '2024-03-01', '99'), ('M{N}', 'Q{N}', "
                                             "'场地费', '98', '2024-03-01 09:00:00', '2024-03-01', '98')"}));
        // A failed ASSERT leaves the lambda alone; the checks after Drive still run.
        ASSERT_EQ(other.Failure(), "");
        // Rows 0 and 1 are N1 and N2, both of KH01, refunded one at a time so that each gets its
        // own note.
        for (int row : {0, 1}) {
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDYES);
            // Saying yes to printing opens the note as a modal dialog. The handler copies its rows
            // while it is open and then cancels it.
            seam.AnswerModal([&](CDialog& bill) {
                notes.push_back(ReceiptRows(static_cast<CShowPrintDlg&>(bill)));
                return IDCANCEL;
            });
            Refund(dialog, {row});
        }
        EXPECT_EQ(other.Finish(), "");
    });
    // 三月 is the remark of N1; N2 has none, so its cell is empty. Each note's subtotal and total
    // equal its single line.
    EXPECT_EQ(notes, (std::vector<std::vector<std::string>>{{"KH01|场地费|三月|300", "小计|300|", "合计|300"},
                                                            {"KH01|广告费||50.5", "小计|50.5|", "合计|50.5"}}));
    // This desk's two refunds carry different times, although one follows directly on the other.
    // The ids starting with R and Q belong to the other desk and are left out of the count.
    EXPECT_EQ(Count("select count(distinct redate) from refundment where id not like 'R%' and id not like 'Q%'"), "2");
}

TEST_F(CQueryNBFeeDlgTest, ARefundWithoutTheRightOrFailingPartWayChangesNothing)
{
    struct Case {
        const char* setup;
        const char* caption;
    };
    // Rows 0 and 3 are N1 of KH01 and N4 of KH02. The first trigger accepts a line for N1 and
    // refuses the one for N4, so whatever was stored for KH01 has to be undone as well. In the
    // last case the operator loses the right, and the message has the caption 提示 instead of 失败.
    const Case cases[] = {
        {"create trigger refuse before insert on refundmentc when new.chargeid = 'N4' begin select raise(abort, "
         "'refused'); end",
         "失败"},
        // The clients are queued for the arrears service inside the refund.
        {"create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
         "begin select raise(abort, 'refused'); end",
         "失败"},
        {"update popedom set menuid = replace(menuid, '9E4A2C6D1B3F4078A5C7E9D1F2B4A683', '')", "提示"},
    };
    for (const Case& c : cases) {
        Run(c.setup);
        Drive(24003, [&](CQueryNBFeeDlg& dialog) {
            Query2024(dialog);
            seam.AnswerMessageBox(IDOK);
            Refund(dialog, {0, 3});
            EXPECT_EQ(seam.messageBoxes.back().caption, CString(c.caption));
            // The list must not run ahead of the database: no row may read 已退 after a refund that
            // did not go through.
            EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|未退|未退|||||");
        });
        // Count returns text, so the two zeros are joined, not added.
        EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
        EXPECT_EQ(Count("select count(*) from nbfee where isrefundment = '已退'"), "0");
        EXPECT_EQ(Queue(), "");
    }
}

// A fee another desk refunded after the listing refuses the whole refund.
TEST_F(CQueryNBFeeDlgTest, AFeeRefundedElsewhereSinceTheListingRefusesTheRefund)
{
    Drive(24003, [&](CQueryNBFeeDlg& dialog) {
        // With N3 filtered out, row 2 is N4, the fee changed next.
        Pick(dialog, PRINTED, "否");
        Query2024(dialog);
        // The update comes from another process after the query, so this dialog still shows N4 as
        // not refunded and has to find out when it saves.
        ASSERT_TRUE(RunAsOtherProgram("update nbfee set isrefundment = '已退' where id = 'N4'"));
        seam.AnswerMessageBox(IDOK);
        Refund(dialog, {0, 1, 2});
        // The message names the client and the fee that stopped the refund, so the operator knows
        // what to look for.
        EXPECT_EQ(Shown().back(), CString("客户KH02的场地费已经退款或作废，可能是其他收费台刚刚处理过。\n"
                                          "本次退款没有保存，请重新查询。"));
        // The rows stay as listed, N4 included, until the operator queries again.
        EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|未退|||||");
    });
    EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
    // The one mark is the other program's on N4; N1 and N2, valid on their own, were not refunded
    // either.
    EXPECT_EQ(Count("select group_concat(isrefundment, '') from (select isrefundment from nbfee order by id)"),
              "未退未退未退已退未退未退");
    EXPECT_EQ(Queue(), "");
}

}  // namespace c_query_nb_fee_dlg_test
