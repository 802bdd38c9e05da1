/*
 * Tests the pay-back page CRePayBackDlg against a real database, together with the stored
 * procedure and the fee-record query that list collected charges. A shared fixture seeds paid
 * charges of several kinds for two rooms. The page tests then open the dialog for room 0101, query
 * the year 2024, select rows by fee name and press the refund button. Answers to message boxes and
 * modal dialogs are queued in the seam before the click that needs them. Results are read back
 * with SQL after the dialog has closed, so the tests check what was saved as well as what was
 * shown.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CRePayBackDlg.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

#include <algorithm>

namespace c_re_pay_back_dlg_test {

// Control ids of the page. The enum is unscoped with an int base, so its values pass straight to
// GetDlgItem and the click helpers.
enum : int { KIND = 3114, START = 4019, END = 4020, END_TIME = 4022, QUERY = 3148, REFUND = 19063, EXPORT = 3179 };

// Collected charges of rooms 0101 (owner 张三) and 0102 (company 华星公司) in 2024.
class PayBackFixture : public RefundFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the rows below refer to rooms and holders that are not
        // inserted here.
        RefundFixture::SetUp();
        // P1 and P2 share one charge time, so a range that starts and ends in that second finds
        // both. P2 and P3 were paid outside the month they are for, which tells the two date bases
        // apart. C2 has a charge of 0. M1 and B1 carry the same name and charge but come from
        // different tables, one metered and one prepaid.
        Run("insert into operatorpopedom (id, name, username) values ('OP2', '李四', 'li');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, opid) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-05 10:00:00', '物业费', 'OP2'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', '2024', '04', '100', '2024-03-05 10:00:00', '车位费', 'OP2'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0102', '2024', '05', '90', '2024-06-01 08:00:00', '物业费', 'OP2');"
            "update propertyfee set isp = '是' where id = 'P3';"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, opid) values "
            "('C1', 'A01-3-1-0101', '暖气费', '2024-11-15', '2025-03-15', '1000.5', '2024-10-20 10:00:00', 'OP2'), "
            "('C2', 'A01-3-1-0101', '卫生费', '2024-01-01', '2024-06-30', '0', '2024-01-02 10:00:00', 'OP2');"
            "insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, opid, state) values "
            "('M1', 'A01-3-1-0102', '冷水', '100', '110', '25', '2024-07-01 09:00:00', 'OP2', '已收');"
            "insert into oncecharge (id, roomid, name, charge, chargetime, opid, sign) values "
            "('X1', 'A01-3-1-0101', '搬家费', '50', '2024-08-08 08:08:08', 'OP2', '已收');"
            "insert into buycharge (id, roomid, type, name, charge, reading, chargetime, reopid) values "
            "('B1', 'A01-3-1-0101', '水表', '冷水', '25', '10', '2024-09-09 09:00:00', 'OP2')");
        Run("update config set va = '' where name = 'chargeroomid'");
    }
};

// Reduces a result to sorted texts of id, first column and charge, so two queries with different
// column layouts and row orders can be compared. The caller passes the position of the id: 10 for
// the procedure, 12 for the fee-record query. Duplicates stay in the list, so a record returned
// twice shows up as a difference.
std::vector<std::string> Ids(const CString& sql, int column)
{
    CAdoRows rows;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(CAdoUtil::ReadRows(sql, rows)) << sql.toStdString() << CAdoUtil::GetLastError().toStdString();
    std::vector<std::string> ids;
    for (const auto& row : rows)
        ids.push_back((row[column] + "|" + row[0] + "|" + CStringHelper::FormateFloat(CStringHelper::atold(row[5]), -1))
                          .toStdString());
    std::sort(ids.begin(), ids.end());
    return ids;
}

using QueryChargeTest = PayBackFixture;

// The procedure gives the records the fee-record query gives for the same filters.
TEST_F(QueryChargeTest, GivesTheRecordsOfTheFeeRecordQuery)
{
    // Both tables must be filled before the loop: neither the procedure nor GetChargeListSql is
    // handed the fee names as an argument.
    ASSERT_TRUE(FillTempTable("temptable", "C1,C9"));
    ASSERT_TRUE(FillTempTable("t2", "物业管理费,车位费,暖气费,卫生费,冷水,搬家费"));
    struct Case {
        const char* from;
        const char* to;
        const char* name;
        const char* op;
        const char* room;
        const char* printed;
        const char* refund;
        const char* roomName;
        int basis;
        size_t rows;
    };
    // The last case shows what basis 0 does. No seeded charge was paid between 2024-04-01 and
    // 2024-05-31, yet two records are expected: P2, charged for 2024-04, and P3, charged for
    // 2024-05. The operator filter goes by user name: "l" finds li, "z" finds nobody.
    const Case cases[] = {
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "%", "%", "%", "%", 1, 6},
        {"2024-03-05 10:00:00", "2024-03-05 10:00:00", "%", "%", "%", "%", "%", "%", 1, 2},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "张", "%", "%", "%", "%", "%", 1, 4},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "l", "0102", "是", "未退", "%", 1, 1},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "z", "%", "%", "%", "%", 1, 0},
        {"2024-01-01 00:00:00", "2024-12-31 23:59:59", "%", "%", "%", "%", "%", "0101", 1, 4},
        {"2024-04-01", "2024-05-31", "%", "%", "%", "%", "%", "%", 0, 2},
    };
    for (const Case& c : cases) {
        CString call;
        call.Format("exec QueryCharge '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%d'", c.from, c.to, c.name, c.op,
                    c.room, c.printed, c.refund, c.roomName, c.basis);
        const auto procedure = Ids(call, 10);
        // The fixed count keeps two equally empty or equally short results from passing as
        // agreement.
        EXPECT_EQ(procedure.size(), c.rows) << call.toStdString();
        // The argument order differs from the procedure's: the room comes before the holder and
        // operator here, after them there.
        EXPECT_EQ(procedure, Ids(GetChargeListSql(c.from, c.to, c.room, c.name, c.op, c.printed, c.refund, c.roomName,
                                                  0, 0, c.basis),
                                 12))
            << call.toStdString();
    }
    // The refund state comes beside the printed state.
    Run("update propertyfee set isrefundment = '已退' where id = 'P1'");
    CAdoRows rows;
    // P1 and P2 both fall in this second; the refund filter leaves P1.
    ASSERT_TRUE(CAdoUtil::ReadRows("exec QueryCharge '2024-03-05 10:00:00', '2024-03-05 10:00:00', '%', '%', '%', '%', "
                                   "'已退', '%', '1'",
                                   rows));
    ASSERT_EQ(rows.size(), 1u);
    // P1 was seeded without a printed mark and is reported as 否.
    EXPECT_EQ(rows[0][8] + rows[0][9] + rows[0][10], CString("否已退P1"));
    EXPECT_EQ(rows[0][1] + "|" + rows[0][3] + "|" + rows[0][6] + "|" + rows[0][7],
              CString("张三|物业管理费|li|2024-03"));
}

class CRePayBackDlgTest : public PayBackFixture {
protected:
    // Runs one session of the page for room 0101. The room is set before the dialog opens, and the
    // dialog is gone when this returns, so list checks belong inside the callback and database
    // checks can follow it. An ASSERT inside the callback leaves just the callback; the rest of
    // the test still runs.
    void Drive(const std::function<void(CRePayBackDlg&)>& drive)
    {
        CRePayBackDlg dialog;
        dialog.SetRoomID("A01-3-1-0101");
        RunModal<CRePayBackDlg>(dialog, drive);
    }
    // The end of the range is spread over two controls, a date and a time of day, and both have to
    // be set to cover 31 December up to 23:59:59.
    static void Query2024(CRePayBackDlg& dialog)
    {
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(START))->SetTime(CTime(2024, 1, 1, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(END))->SetTime(CTime(2024, 12, 31, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(END_TIME))->SetTime(CTime(2024, 12, 31, 23, 59, 59));
        Click(dialog, QUERY);
    }
    // Adds rows to the selection without clearing it, so repeated calls build up a multiple
    // selection. The fee must be given as the list shows it: the parking fee reads A车位车位费, and a
    // name that matches no row selects nothing without failing.
    static void Select(CRePayBackDlg& dialog, const CString& fee)
    {
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 4) == fee)
                dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
};

TEST_F(CRePayBackDlgTest, RefundsTheSelectedRecordsAsOneRefundPerRoomAndHolder)
{
    Drive([&](CRePayBackDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, REFUND));
        Query2024(dialog);
        // The room's records of the ticked fee names (a one-off charge is none) and the total row.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 4);
        EXPECT_EQ(dialog.m_list.GetItemText(3, 0), CString("收费合计"));
        // 120 + 100 + 1000.5 for P1, P2 and C1.
        EXPECT_EQ(dialog.m_list.GetItemText(3, 6), CString("1220.5"));
        EXPECT_TRUE(Enabled(dialog, REFUND));
        EXPECT_TRUE(Enabled(dialog, EXPORT));
        for (const char* fee : {"物业管理费", "A车位车位费", "暖气费"})
            Select(dialog, fee);
        // Answers are used in order: OK to the refund itself, then No to the question about
        // printing.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(), CString("您已经成功退款。是否打印单据？"));
        // The list is read again after the refund; the refunded records are gone and the total row
        // remains.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        ExpectTidyLayout(dialog, "CRePayBackDlg", true);
    });
    // One refund whose charge is the sum of its lines.
    EXPECT_EQ(
        Count("select count(*) || '|' || max(ownerid) || '|' || max(roomid) || '|' || max(charge) from refundment"),
        "1|O1|A01-3-1-0101|1220.5");
    // The month of a line comes from the charge's own year and month where it has them: P2 was
    // paid on 2024-03-05 for month 04 and gives 2024-04-01. C1 has a period instead, and its line
    // takes the month of payment, 2024-10-20 giving 2024-10-01, not the start of the period in
    // November.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "carnum || '|' || amount x from refundmentc order by name)"),
              "A车位车位费|100|2024-04-01|P-01|1;暖气费|1000.5|2024-10-01||60;物业管理费|120|2024-03-01||80");
    EXPECT_EQ(Count("select group_concat(id) from (select id from propertyfee where isrefundment = '已退' union all "
                    "select id from othercharge where isrefundment = '已退' order by id)"),
              "C1,P1,P2");
    // Three records of one room queue that room once.
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(CRePayBackDlgTest, PrepaidPurchasesAndTheTotalRowAlone)
{
    Drive([&](CRePayBackDlg& dialog) {
        Query2024(dialog);
        // The total row alone refunds nothing.
        dialog.m_list.SetItemState(dialog.m_list.GetItemCount() - 1, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(), CString("您没有选中任何费用，退款操作不能进行！"));

        // Switches to the prepaid purchases. The fees are ticked after the switch, because the
        // query lists the ticked names.
        static_cast<CComboBox*>(dialog.GetDlgItem(KIND))->PickItem(0);
        for (HTREEITEM item = dialog.m_feeTree.GetRootItem(); item; item = dialog.m_feeTree.GetNextSiblingItem(item))
            dialog.m_feeTree.SetCheck(item, TRUE);
        Query2024(dialog);
        // The purchase B1 and the total row.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("冷水"));
        dialog.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
    });
    EXPECT_EQ(Count("select count(*) from refundment"), "1");
    // The month is that of the purchase, 2024-09-09 giving 2024-09-01, and the amount is 1, not
    // the reading of 10.
    EXPECT_EQ(Count("select name || '|' || belongdate || '|' || amount || '|' || chargetime from refundmentc"),
              "冷水|2024-09-01|1|2024-09-09 09:00:00");
    EXPECT_EQ(Count("select isrefundment from buycharge"), "已退");
}

// Another desk, a process of its own, refunds another record of room 0101,
// its 暖气费, in each of the seconds in which this pay-back falls: the refund
// note lists this pay-back's refund alone.
TEST_F(CRePayBackDlgTest, TheRefundNoteListsThisPayBackAlone)
{
    // The seconds are fixed before the dialog opens, and the other desk's refunds are dated with
    // them. Whichever of them this pay-back falls in, a foreign refund of the same room and owner
    // carries the same time, so time, room and owner cannot tell the two apart.
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> note;
    Drive([&](CRePayBackDlg& dialog) {
        Query2024(dialog);
        Select(dialog, "物业管理费");
        std::vector<std::string> refunds =
            EachSecond(seconds, {"insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) "
                                 "values ('R{N}', '0', '12', '1000.5', '{T}', 'A01-3-1-0101', 'O1')",
                                 "insert into refundmentc (id, pid, name, charge, chargetime, belongdate, unprice, "
                                 "amount) values ('L{N}', 'R{N}', '暖气费', '1000.5', '2024-10-20 10:00:00', "
                                 "'2024-11-01', '', '1')"});
        // Added after the expansion because it is needed once, not per second. It marks C1, which
        // is not selected here, so this pay-back is not refused.
        refunds.push_back("update othercharge set isrefundment = '已退' where id = 'C1'");
        OtherDesk other(ConnectionText("estate"), refunds);
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        // The rows are copied out while the bill dialog is open, since it exists just for the
        // length of this callback.
        seam.AnswerModal([&](CDialog& bill) {
            note = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, REFUND);
        EXPECT_EQ(other.Finish(), "");
    });
    // A foreign line would also show in the sums, as 1120.5 in place of 120.
    EXPECT_EQ(note, (std::vector<std::string>{"A01-3-1-0101|物业管理费|2024-03|120", "小计|120|", "合计|120"}));
}

TEST_F(CRePayBackDlgTest, ARefusedRefundChangesNothing)
{
    // The trigger stops the first refund line. The header must not survive it either, which shows
    // that header, lines and marks are saved together or not at all.
    Run("create trigger refuse before insert on refundmentc begin select raise(abort, 'refused'); end");
    Drive([&](CRePayBackDlg& dialog) {
        Query2024(dialog);
        Select(dialog, "物业管理费");
        // One answer is enough: a failed refund never gets to the print question.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 4);
    });
    EXPECT_EQ(Count("select count(*) from refundment"), "0");
    EXPECT_EQ(Count("select count(*) from propertyfee where isrefundment = '已退'"), "0");
    EXPECT_EQ(Queue(), "");
}

// A record another desk refunded after the listing refuses the pay-back;
// the records before it are not refunded either.
TEST_F(CRePayBackDlgTest, ARecordRefundedElsewhereSinceTheListingRefusesThePayBack)
{
    Drive([&](CRePayBackDlg& dialog) {
        Query2024(dialog);
        for (const char* fee : {"物业管理费", "暖气费"})
            Select(dialog, fee);
        // The order matters: the change has to come after the query and before the click, so the
        // list still offers C1 as refundable.
        ASSERT_TRUE(RunAsOtherProgram("update othercharge set isrefundment = '已退' where id = 'C1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(), CString("房间A01-3-1-0101的暖气费已经退款或作废，可能是其他收费台刚刚处理过。\n"
                                          "本次退款没有保存，请重新查询。"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 4);
    });
    EXPECT_EQ(Count("select count(*) from refundment"), "0");
    // P1 itself was still refundable, but it stays unmarked because C1 fails the whole pay-back.
    EXPECT_EQ(Count("select count(*) from propertyfee where isrefundment = '已退'"), "0");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CRePayBackDlgTest, TheTileOpensThePage)
{
    EXPECT_TRUE(OpenInternalDialog("CRePayBackDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0}));
    EXPECT_EQ(seam.modals.back().templateId, 20027u);
}

}  // namespace c_re_pay_back_dlg_test
