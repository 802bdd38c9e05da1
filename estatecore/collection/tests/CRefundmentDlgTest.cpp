/*
 * Tests the refund page CRefundmentDlg, its entry dialog CRefundInfo and the refund note, all
 * against a seeded database. The page lists what a room's holder can get back: charges paid ahead,
 * deposits and lines entered by hand. Tests load a room, edit or delete lines, press the refund
 * button with the answers queued beforehand, and then check the header, its lines, the marks on
 * the source records and the queue of rooms. Failure cases check that a refund which cannot be
 * completed leaves none of these behind. Others let a second process write at the same moment, to
 * check that refunds stay apart.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/collection/CRefundInfo.h"
#include "estatecore/collection/CRefundmentDlg.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

namespace c_refundment_dlg_test {

enum : int { ROOM = 3007, LOAD = 4135, OWNER = 3006, TOTAL = 3008, ADD = 3001, DELETE = 3139, REFUND = 19128 };

class CRefundmentDlgTest : public RefundFixture {
protected:
    // Seeds one record on each side of the rules that decide what is refundable. Property fees are
    // dated relative to the current year, so that paid-ahead months stay ahead whenever the tests
    // run; the cyclic charges use 2999 and 2000 as ends that are clearly open or past.
    void SetUp() override
    {
        RefundFixture::SetUp();
        const std::string next = Year(1);
        const std::string last = Year(-1);
        // P2 is for a past month, C2 has ended and C3 is already refunded, so none of them may be
        // listed. P3, P4 and P5 probe the comparison of amounts as texts: '0' is not above '0',
        // '-5' sorts below it because the minus sign comes before the digits, but '0.00' is longer
        // than '0' and sorts above it. F1 is a deposit held for the company K1, the holder of room
        // 0102.
        Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '" +
            next +
            "', '3', '120', '2024-01-05 09:00:00', '物业费'), "
            "('P2', '0', '物业管理费', 'A01-3-1-0101', '" +
            last +
            "', '12', '120', '2024-01-05 09:00:00', '物业费'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0101', '" +
            next +
            "', '4', '0', '2024-01-05 09:00:00', '物业费'), "
            "('P4', '0', '物业管理费', 'A01-3-1-0101', '" +
            next +
            "', '5', '0.00', '2024-01-05 09:00:00', '物业费'), "
            "('P5', '0', '物业管理费', 'A01-3-1-0101', '" +
            next +
            "', '6', '-5', '2024-01-05 09:00:00', '物业费'), "
            "('P6', 'P-01', '车位费', 'A01-3-1-0101', '" +
            next +
            "', '3', '100', '2024-01-05 09:00:00', '车位费');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime) values "
            "('C1', 'A01-3-1-0101', '暖气费', '2024-11-15', '2999-03-15', '1000.5', '2024-10-20 10:00:00'), "
            "('C2', 'A01-3-1-0101', '卫生费', '2000-01-01', '2000-06-30', '60', '2000-01-02 10:00:00');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, isrefundment) values "
            "('C3', 'A01-3-1-0101', '卫生费', '2024-01-01', '2999-06-30', '60', '2024-01-02 10:00:00', '已退');"
            "insert into foregiftmng (id, name, paysum, paydate, state, companyid) values "
            "('F1', '装修押金', '500', '2024-02-10 08:00:00', '0', 'K1')");
        Run("update config set va = '' where name = 'chargeroomid'");
    }
    // Opens the page for one room and runs the steps while it is open. Each call uses a new
    // dialog, so nothing but the database carries over from one call to the next.
    void Drive(const char* room, const std::function<void(CRefundmentDlg&)>& drive)
    {
        CRefundmentDlg dialog;
        dialog.SetRoomID(room);
        RunModal<CRefundmentDlg>(dialog, drive);
    }
    // Gives the lines as sorted "name=amount" texts. Expected lists must be written in that sorted
    // order, not in the order of the page.
    static std::vector<CString> Names(CRefundmentDlg& dialog)
    {
        std::vector<CString> names;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            names.push_back(dialog.m_list.GetItemText(row, 0) + "=" + dialog.m_list.GetItemText(row, 2));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CRefundmentDlgTest, ListsWhatIsRefundable)
{
    Drive("A01-3-1-0101", [&](CRefundmentDlg& dialog) {
        // 物业管理费=0 is P4, stored as '0.00'; it passes the text comparison and is shown as 0.
        EXPECT_EQ(Text(dialog, OWNER), CString("张三"));
        // Later months only, amounts above '0' as texts, cyclic charges not ended, nothing refunded.
        EXPECT_EQ(Names(dialog),
                  (std::vector<CString>{"A车位车位费=100", "暖气费=1000.5", "物业管理费=0", "物业管理费=120"}));
        EXPECT_TRUE(Enabled(dialog, REFUND));
    });
    Drive("A01-3-1-0102", [&](CRefundmentDlg& dialog) {
        EXPECT_EQ(Text(dialog, OWNER), CString("华星公司"));
        // The deposit is found through the company that holds the room, as F1 names no room.
        EXPECT_EQ(Names(dialog), std::vector<CString>{"押金=500"});
    });
    // A room without holder, and a number that does not exist.
    Drive("A01-4-1-0101", [&](CRefundmentDlg& dialog) {
        // With no holder there is nobody to return money to, so lines can be neither added nor
        // refunded.
        EXPECT_FALSE(Enabled(dialog, ADD));
        EXPECT_FALSE(Enabled(dialog, REFUND));
        Type(dialog, ROOM, "X-9");
        Click(dialog, LOAD);
        EXPECT_EQ(Shown().back(), CString("对不起，此编号不存在\n　请输入正确的房间编号!"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
}

// Follows one refund from the edited list to the saved rows: one line deleted, one amount changed,
// and the total overwritten by hand to show that it does not count.
TEST_F(CRefundmentDlgTest, ARefundWritesItsLinesMarksItsSourcesAndQueuesTheRoom)
{
    Drive("A01-3-1-0101", [&](CRefundmentDlg& dialog) {
        // The amount of a line changed in place; the total typed over by hand.
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            // Picks the zero line of P4. Once it is deleted, 120 + 100 + 1000.5 = 1220.5 remain.
            if (dialog.m_list.GetItemText(row, 2) == "0")
                dialog.m_list.ClickItem(row);
        }
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE);
        EXPECT_EQ(Text(dialog, TOTAL), CString("1220.5"));
        int heating = 0;
        // Relies on 暖气费 being listed; the loop has no other end.
        while (dialog.m_list.GetItemText(heating, 0) != "暖气费")
            ++heating;
        // A click on the amount column opens the editor in place. The new amount counts when the
        // edit is ended with TRUE, and the total follows: 120 + 100 + 2000.5 = 2220.5.
        dialog.m_list.ClickItem(heating, 2);
        dialog.m_amountEditor.TypeText("2000.5");
        dialog.m_amountEditor.EndEdit(TRUE);
        EXPECT_EQ(Text(dialog, TOTAL), CString("2220.5"));
        // The header saved below is still 2220.5, the sum of the lines, not this 5.
        Type(dialog, TOTAL, "5");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
    });
    EXPECT_EQ(Shown().back(), CString("您已经成功退款。是否打印单据？"));
    // The header is what its lines return.
    EXPECT_EQ(Count("select charge || '|' || roomid || '|' || ownerid || '|' || opid from refundment"),
              "2220.5|A01-3-1-0101|O1|12");
    // The edited amount goes into the line, and chargeid ties each line to the record it came
    // from. The month '3' of the source is padded to 03 in the date.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "carnum || '|' || amount || '|' || chargeid x from refundmentc where pid = (select id from "
                    "refundment) order by name)"),
              "A车位车位费|100|" + Year(1) + "-03-01|P-01|1|P6;暖气费|2000.5|2024-10-01||60|C1;物业管理费|120|" +
                  Year(1) + "-03-01||80|P1");
    // C3 was marked by the set-up. P4 is missing because its line was deleted before the refund:
    // deleting a line leaves the source record unmarked.
    EXPECT_EQ(Count("select group_concat(id) from (select id from propertyfee where isrefundment = '已退' union all "
                    "select id from othercharge where isrefundment = '已退' order by id)"),
              "C1,C3,P1,P6");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
    // The refund note lists the refund's lines under the holder's name.
    CAdoRows rows;
    // The note is looked up by the time of the refund and its rooms, so the time is read back from
    // the saved header.
    ASSERT_TRUE(CAdoUtil::ReadRows(
        RefundBillSql(CString(Count("select redate from refundment").c_str()), {"A01-3-1-0101"}), rows));
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        EXPECT_EQ(row[1], CString("张三"));
}

TEST_F(CRefundmentDlgTest, ADepositRefundReturnsItWhole)
{
    Drive("A01-3-1-0102", [&](CRefundmentDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
    });
    // The deposit gets the full sum, the refunded state and the same time as the refund header,
    // compared within one statement.
    EXPECT_EQ(Count("select qsum || '|' || state || '|' || (qdate = (select redate from refundment)) from foregiftmng"),
              "500|1|1");
    // The month is taken from the payment date, 2024-02-10 giving 2024-02-01.
    EXPECT_EQ(Count("select name || '|' || belongdate || '|' || chargeid from refundmentc"), "押金|2024-02-01|F1");
    EXPECT_EQ(Count("select ownerid from refundment"), "K1");
}

// A deposit another desk refunded after the page listed it is not returned
// twice: the whole refund is refused.
TEST_F(CRefundmentDlgTest, ADepositRefundedElsewhereSinceTheListingRefusesTheRefund)
{
    Drive("A01-3-1-0102", [&](CRefundmentDlg& dialog) {
        // Has to run after the page has loaded the deposit, so that the page still offers a line
        // whose record has meanwhile changed.
        ASSERT_TRUE(RunAsOtherProgram("update foregiftmng set qsum = '500', qdate = '2024-06-01 08:00:00', "
                                      "state = '1' where id = 'F1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(),
                  CString("押金已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存，请重新载入。"));
    });
    // Both counts are texts and are joined, not added: "00" means that neither table has a row.
    EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
    // The other desk's date is kept, so the refused refund did not overwrite it.
    EXPECT_EQ(Count("select qdate from foregiftmng where id = 'F1'"), "2024-06-01 08:00:00");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CRefundmentDlgTest, TheRefundNoteOpensInTheBillDialog)
{
    Drive("A01-3-1-0102", [&](CRefundmentDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bills) {
            EXPECT_EQ(Text(bills, 19136), CString("退款单据"));
            // The cast to a reference throws if the modal is some other dialog, so a wrong dialog
            // cannot pass unnoticed.
            const CListCtrlEx& list = dynamic_cast<CShowPrintDlg&>(bills).m_list;
            bool deposit = false;
            for (int row = 0; row < list.GetItemCount(); ++row) {
                for (int column = 0; column < 12; ++column)
                    deposit = deposit || list.GetItemText(row, column) == "押金";
            }
            EXPECT_TRUE(deposit);
            return IDCANCEL;
        });
        Click(dialog, REFUND);
    });
    // The refund page and the bill dialog it opened.
    EXPECT_EQ(seam.modals.size(), 2u);
    EXPECT_EQ(seam.modals.front().templateId, 19045u);
}

// Another desk, a process of its own, refunds the same room and a room whose
// number ends the same in the second of this refund: the refund note lists
// this refund alone.
TEST_F(CRefundmentDlgTest, TheRefundNoteListsThisRefundAlone)
{
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> note;
    Drive("A01-3-1-0102", [&](CRefundmentDlg& dialog) {
        std::vector<std::string> refunds;
        // The second number ends in the first, which would catch a lookup that matches rooms by
        // their ending. The first letter goes into the ids, giving A{N} and X{N}, so the two
        // rooms' refunds do not collide.
        for (const char* room : {"A01-3-1-0102", "XA01-3-1-0102"}) {
            const std::string id = std::string(room).substr(0, 1) + "{N}";
            refunds.push_back("insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) values ('" + id +
                              "', '0', '12', '99', '{T}', '" + room + "', 'K1')");
            refunds.push_back("insert into refundmentc (id, pid, name, charge, chargetime, belongdate, unprice, "
                              "amount) values ('L" +
                              id + "', '" + id + "', '多收', '99', '', '2024-01-01', '99', '1')");
        }
        // The other desk is started and checked before the click, so that it is at work while this
        // refund is saved.
        OtherDesk other(ConnectionText("estate"), EachSecond(seconds, refunds));
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            note = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, REFUND);
        EXPECT_EQ(other.Finish(), "");
    });
    // The foreign lines are 99 each; one of them in the note would change both sums. A deposit has
    // no month, so that field stays empty.
    EXPECT_EQ(note, (std::vector<std::string>{"A01-3-1-0102|押金||500", "小计|500|", "合计|500"}));
}

TEST_F(CRefundmentDlgTest, ARefusedRefundChangesNothing)
{
    // Lets the refund get as far as marking C1 in othercharge and fails there. The header, the
    // lines and any property fee marked by then must all be undone.
    Run("create trigger refuse before update on othercharge begin select raise(abort, 'refused'); end");
    Drive("A01-3-1-0101", [&](CRefundmentDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        // After the failure the page must accept input again, so the user can retry or leave.
        EXPECT_TRUE(dialog.IsWindowEnabled());
    });
    EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
    EXPECT_EQ(Count("select count(*) from propertyfee where isrefundment = '已退'"), "0");
    EXPECT_EQ(Queue(), "");
}

// A line entered by hand is saved at once, before any refund exists. Until then its pid holds the
// holder's id; a refund's own lines carry the id of the refund header there.
TEST_F(CRefundmentDlgTest, HandEnteredLinesBelongToTheHolderUntilRefundedOrDeleted)
{
    // R9 gives the holder O1 a second room without charges of its own. The usercharge row gives
    // the entry dialog a fee to offer for room 0101.
    Run("insert into room (id, pid, num, name, ownerid) values ('R9', 'C1', 'A01-3-1-0109', '0109', 'O1');"
        "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '卫生费', '周期性费用')");
    Drive("A01-3-1-0101", [&](CRefundmentDlg& dialog) {
        // Stands in for the user in the entry dialog: checks the unit price offered, enters the
        // amount and date, and confirms. 35.50 is listed as 35.5, and 2025-07-19 is saved as
        // 2025-07-01.
        seam.AnswerModal([&](CDialog& info) {
            EXPECT_EQ(Text(info, 4024), CString("10"));
            Type(info, 4023, "35.50");
            static_cast<CDateTimeCtrl*>(info.GetDlgItem(19138))->SetTime(CTime(2025, 7, 19, 0, 0, 0));
            Click(info, 3138);
            return IDOK;
        });
        Click(dialog, ADD);
        EXPECT_EQ(dialog.m_list.GetItemText(dialog.m_list.GetItemCount() - 1, 2), CString("35.5"));
        ExpectTidyLayout(dialog, "CRefundmentDlg", true);
    });
    EXPECT_EQ(Count("select pid || '|' || belongdate || '|' || unprice || '|' || chargetime from refundmentc"),
              "O1|2025-07-01|10|");
    // Another room of the same holder offers the line; deleting it there removes it.
    Drive("A01-3-1-0109", [&](CRefundmentDlg& dialog) {
        // The line shows here because it belongs to the holder, not to the room it was entered
        // for.
        ASSERT_EQ(Names(dialog), std::vector<CString>{"卫生费=35.5"});
        dialog.m_list.ClickItem(0);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_EQ(Text(dialog, TOTAL), CString("0"));
        EXPECT_FALSE(Enabled(dialog, REFUND));
    });
    EXPECT_EQ(Count("select count(*) from refundmentc"), "0");
}

TEST_F(CRefundmentDlgTest, TheEntryDialog)
{
    // The meter is the one source of fee names for this room, so the list holds a single entry.
    Run("insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '冷水')");
    CRefundInfo info;
    info.SetRoomID("A01-3-1-0101");
    info.SetOwnerID("O1");
    RunModal<CRefundInfo>(info, [&](CRefundInfo& dialog) {
        EXPECT_EQ(dialog.m_names.GetCount(), 1);
        EXPECT_EQ(Text(dialog, 4024), CString("2.5"));
        ExpectTidyLayout(dialog, "CRefundInfo", true);
    });
    // The dialog was closed without saving, so there is no id to hand back to the page.
    EXPECT_EQ(info.GetSavedID(), CString());
}

// Needs no fixture, as it tests a function from text to text. The month is padded to two digits,
// and a day or time after it is dropped: 2009-12-31 23:59:59 becomes 2009-12-01.
TEST(RefundBelongDate, IsTheFirstDayOfTheMonth)
{
    for (auto [text, date] : {std::pair{"2009-3", "2009-03-01"}, std::pair{"2009-03", "2009-03-01"},
                              std::pair{"2009-12-31 23:59:59", "2009-12-01"}, std::pair{"2010-1-5", "2010-01-01"}})
        EXPECT_EQ(RefundBelongDate(text), CString(date)) << text;
}

TEST_F(CRefundmentDlgTest, TilesAndHubsOpenThePage)
{
    // Checks from inside the opened page that the room number in the context reached its room
    // field.
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(Text(dialog, ROOM), CString("A01-3-1-0101"));
        return IDOK;
    });
    EXPECT_TRUE(OpenInternalDialog("CRefundmentDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0}));
    EXPECT_EQ(seam.modals.back().templateId, 20011u);
}

}  // namespace c_refundment_dlg_test
