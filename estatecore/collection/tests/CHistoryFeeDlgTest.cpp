/*
 * Checks the dialog that lists a room's past payments, either as single records or as bills, and
 * voids bills. The fixture stores one payment of three kinds of charge together with the bill that
 * covers them; the tests query the month of that payment and then void. A void has to change the
 * bill and its charges together or not at all, so the later tests make it fail halfway or let
 * another desk void the bill first. Queued rooms are checked as well, since a refused void must
 * queue nothing.
 */
#include "RefundFixture.h"

#include "estatecore/collection/CHistoryFeeDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"

namespace c_history_fee_dlg_test {

// The start and the end of the period each have a date control and a separate time control;
// QueryMarch sets the four of them.
enum : int {
    START = 4019,
    START_TIME = 4021,
    END = 4020,
    END_TIME = 4022,
    BILLS = 19167,
    QUERY = 3148,
    EXPORT = 3179,
    PRINT = 3,
    VOID = 19165
};

class CHistoryFeeDlgTest : public RefundFixture {
protected:
    // One payment at 2024-03-05 10:00:00 is spread over three tables, and bill F1 ties it
    // together: its items point to P1, C1 and M1 through entityid. F2 has the same bill number and
    // time but another room, so a void that went by the number alone would hit it. Amounts such as
    // 80.000, 120.50 and 25.00 are stored with trailing zeros on purpose, to show that the list
    // drops them.
    void SetUp() override
    {
        RefundFixture::SetUp();
        Run("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, amount) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120.50', '2024-03-05 10:00:00', '物业费', "
            "'80.000');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, amount) values "
            "('C1', 'A01-3-1-0101', '暖气费', '2024-11-15', '2025-03-15', '1000', '2024-03-05 10:00:00', '60');"
            "insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, state, amount) values "
            "('M1', 'A01-3-1-0101', '冷水', '100', '110', '25', '2024-03-05 10:00:00', '已收', '10');"
            "insert into feebill (id, roomid, name, chargetime, billnum, state) values "
            "('F1', 'A01-3-1-0101', '张三', '2024-03-05 10:00:00', '000007', '1'), "
            "('F2', 'A01-4-1-0101', '李四', '2024-03-05 10:00:00', '000007', '1');"
            "insert into feebillitem (id, pid, name, amount, unitprice, charge, entityid) values "
            "('I1', 'F1', '物业管理费', '80.000', '1.5', '120.50', 'P1'), "
            "('I2', 'F1', '暖气费', '60', '20', '1000', 'C1'), ('I3', 'F1', '冷水', '10', '2.5', '25.00', 'M1')");
        // Empties the queue of rooms, so that whatever a test finds there comes from its own void.
        Run("update config set va = '' where name = 'chargeroomid'");
    }
    void Drive(const std::function<void(CHistoryFeeDlg&)>& drive)
    {
        CHistoryFeeDlg dialog;
        dialog.SetRoomID("A01-3-1-0101");
        RunModal<CHistoryFeeDlg>(dialog, drive);
    }
    // Covers March 2024 from the first second to the last, 23:59:59 on the 31st, which takes in
    // the payment on the 5th. Without it the dialog lists nothing, as its own starting period is
    // recent.
    static void QueryMarch(CHistoryFeeDlg& dialog)
    {
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(START))->SetTime(CTime(2024, 3, 1, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(START_TIME))->SetTime(CTime(2024, 3, 1, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(END))->SetTime(CTime(2024, 3, 31, 0, 0, 0));
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(END_TIME))->SetTime(CTime(2024, 3, 31, 23, 59, 59));
        Click(dialog, QUERY);
    }
};

TEST_F(CHistoryFeeDlgTest, ListsRecordsOrBillsAndVoidsTheBills)
{
    Drive([&](CHistoryFeeDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);  // nothing since yesterday
        EXPECT_FALSE(Enabled(dialog, PRINT));
        // Unprinted records: quantities and amounts without trailing zeros; no void.
        dialog.CheckDlgButton(BILLS, BST_UNCHECKED);
        // The three charges are listed as records, one from each table. They can be printed, but
        // there is no bill in this view to void.
        QueryMarch(dialog);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_TRUE(Enabled(dialog, PRINT));
        EXPECT_FALSE(Enabled(dialog, VOID));
        // Switching the view needs a new query. The list again has three rows, this time the items
        // of F1; F2 has no items and another room.
        dialog.CheckDlgButton(BILLS, BST_CHECKED);
        QueryMarch(dialog);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("000007"));
        std::vector<CString> shown;
        for (int row = 0; row < 3; ++row)
            shown.push_back(dialog.m_list.GetItemText(row, 5) + "|" + dialog.m_list.GetItemText(row, 6) + "|" +
                            dialog.m_list.GetItemText(row, 9));
        // Sorted because the order of the rows is no part of the check; what counts is name,
        // quantity and amount together. 120.50 has become 120.5, 80.000 is 80 and 25.00 is 25.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<CString>{"冷水|10|25", "暖气费|60|1000", "物业管理费|80|120.5"}));
        EXPECT_TRUE(Enabled(dialog, VOID));
        ExpectTidyLayout(dialog, "CHistoryFeeDlg", true);
        // Answers the question asked before the void; without a confirmation nothing may be
        // written.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
    });
    // The room's bill and its three charges are void; another room's bill of the same number stays.
    EXPECT_EQ(Count("select group_concat(id || state) from (select id, state from feebill order by id)"), "F10,F21");
    // One digit for each kind of charge, so "111" means that the three were marked void along with
    // their bill.
    EXPECT_EQ(Count("select (select isblank from propertyfee) || (select isblank from othercharge) || "
                    "(select isblank from watandele)"),
              "111");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(CHistoryFeeDlgTest, ARefusedVoidChangesNothing)
{
    // The trigger refuses the change to the meter charge, which is just one of the tables a void
    // touches. The bill and the other charges must be restored with it.
    Run("create trigger refuse before update on watandele begin select raise(abort, 'refused'); end");
    Drive([&](CHistoryFeeDlg& dialog) {
        QueryMarch(dialog);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
    });
    // Two counts are joined as text, so "00" means that no bill is void and no property fee is
    // marked blank.
    EXPECT_EQ(Count("select count(*) from feebill where state = '0'") + Count("select count(*) from propertyfee where "
                                                                              "isblank = '1'"),
              "00");
    EXPECT_EQ(Queue(), "");
}

// A bill another desk voided after the listing is not voided again: the
// void is refused and the charges the other desk left are not touched.
TEST_F(CHistoryFeeDlgTest, ABillVoidedElsewhereSinceTheListingRefusesTheVoid)
{
    Drive([&](CHistoryFeeDlg& dialog) {
        QueryMarch(dialog);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        // The bill is voided after the listing, so this desk still shows it as valid. The void
        // must therefore check the stored state and cannot go by the list.
        ASSERT_TRUE(RunAsOtherProgram("update feebill set state = '0' where id = 'F1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, VOID);
        EXPECT_EQ(Shown().back(), CString("单据000007已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存。"));
    });
    // The other desk changed just the bill, so a marked charge could come only from this desk's
    // refused void.
    EXPECT_EQ(Count("select count(*) from propertyfee where isblank = '1'"), "0");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CHistoryFeeDlgTest, TheTileOpensIt)
{
    // The dialog opens and ends inside the call, so its template id is read afterwards from the
    // last recorded modal.
    EXPECT_TRUE(OpenInternalDialog("CHistoryFeeDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0}));
    EXPECT_EQ(seam.modals.back().templateId, 19065u);
}

}  // namespace c_history_fee_dlg_test
