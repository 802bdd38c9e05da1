/*
 * Drives the charge query dialog through its modes against a seeded database: listing and
 * filtering charges, refunding selected rows, listing refund records and clearing records. Drive
 * puts a new dialog into a mode by a command and runs it modally, while the tables keep their
 * content from one Drive to the next within a test. Answers to message boxes and modal dialogs are
 * queued on seam before the click that opens them. Most checks compare a whole list column as one
 * string, then read the tables and the room queue to see what was really kept.
 */
#include "estatecore/queries/tests/QueryFixture.h"

#include "estatecore/collection/tests/ReceiptCapture.h"
#include "estatecore/queries/CChargeQueryDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

namespace c_charge_query_dlg_test {

// CHARGED and REFUNDED are the total boxes that a refund rewrites; PRINT, REFUND and CLEAR are
// shown or hidden by mode.
enum : int {
    DATE_TYPE = 3117,
    START_YEAR = 19174,
    START_MONTH = 1008,
    END_YEAR = 19175,
    END_MONTH = 1009,
    PRINT = 3138,
    EXPORT = 3179,
    CLEAR = 3149,
    REFUND = 19157,
    CHARGED = 19019,
    REFUNDED = 19022,
    GRAND = 19025
};

// Charges of rooms 0101 (owner 张三) and 0102 (company 华星公司) collected in 2024.
class CChargeQueryDlgTest : public QueryFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetPopedom(kFirstRole);
        // This area comes back as the amount 70 on the refund line of P3, the property fee of room
        // 0102.
        Run("update room set buildarea = '70' where id = 'R2'");
        // The five charges add up to 1335.75. Their dates are set apart on purpose: P3 pays for
        // May but was collected in June, and C1 runs into 2025 but was collected in October 2024,
        // so a query by belonging month and one by collection time give different rows. P2 keeps
        // its parking space in pid and is listed as "A车位车位费", not under its stored name.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into operatorpopedom (id, name, username) values ('OP2', '李四', 'li');"
            "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, style, opid) "
            "values ('P1', '0', '物业管理费', 'A01-3-1-0101', '2024', '03', '120', '2024-03-05 10:00:00', '物业费', 'OP2'), "
            "('P2', 'P-01', '车位费', 'A01-3-1-0101', '2024', '04', '100', '2024-03-05 10:00:00', '车位费', 'OP2'), "
            "('P3', '0', '物业管理费', 'A01-3-1-0102', '2024', '05', '90.25', '2024-06-01 08:00:00', '物业费', 'OP2');"
            "insert into othercharge (id, roomid, name, starttime, endtime, charge, chargetime, opid) values "
            "('C1', 'A01-3-1-0101', '暖气费', '2024-11-15', '2025-03-15', '1000.5', '2024-10-20 10:00:00', 'OP2');"
            "insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, opid, state) values "
            "('M1', 'A01-3-1-0102', '冷水', '100', '110', '25', '2024-07-01 09:00:00', 'OP2', '已收')");
    }

    void Drive(int command, const std::function<void(CChargeQueryDlg&)>& drive)
    {
        CChargeQueryDlg dialog;
        // The command sets the mode, so it has to come before the dialog is shown.
        EXPECT_TRUE(dialog.SendMessageA(command, nullptr));
        RunModal<CChargeQueryDlg>(dialog, drive);
    }
    static void Select(CChargeQueryDlg& dialog, const CString& fee)
    {
        // Selects each row with that fee name, so "物业管理费" takes both P1 and P3. Earlier selections
        // are not cleared; a row refunded before and still selected does no harm, because the
        // refund takes only rows that read "未退".
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 4) == fee)
                dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
};

TEST_F(CChargeQueryDlgTest, ListsTheChargesWithTrailerRowsThatSurviveSorting)
{
    // With P3 refunded the charged total is 120 + 100 + 1000.5 + 25 = 1245.5, the refunded total
    // 90.25 and the grand total 1335.75.
    Run("update propertyfee set isrefundment = '已退' where id = 'P3'");
    Drive(14008, [&](CChargeQueryDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, EXPORT));
        Query2024(dialog);
        // Room numbers shorter first, then the time; four trailer rows.
        EXPECT_EQ(Column(dialog.m_list, 6), "100|120|1000.5|90.25|25||1245.5|90.25|1335.75|");
        // Column ends each row with a bar, so the four trailer rows, which have no state, leave
        // four bars after the one that closes the fifth record.
        EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|已退|未退|||||");
        EXPECT_EQ(Text(dialog, CHARGED) + "|" + Text(dialog, REFUNDED) + "|" + Text(dialog, GRAND),
                  CString("1245.5|90.25|1335.75"));
        EXPECT_TRUE(Enabled(dialog, EXPORT));
        EXPECT_TRUE(Enabled(dialog, PRINT));
        // Descending by amount as a number: compared as text, 90.25 would come first. The trailer
        // rows must stay at the end, because a refund finds the total rows by counting from there.
        dialog.m_list.SortByColumn(6, false);
        EXPECT_EQ(Column(dialog.m_list, 6), "1000.5|120|100|90.25|25||1245.5|90.25|1335.75|");
        ExpectTidyLayout(dialog, "CChargeQueryDlg", false);
    });
}

TEST_F(CChargeQueryDlgTest, BelongingMonthsReachTheLastDayOfTheEndMonth)
{
    struct Case {
        const char* from;
        const char* to;
        const char* amounts;
    };
    // Monthly fees count by the month they pay for, other charges by their collection time.
    const Case cases[] = {
        {"2024-04", "2024-05", "100|90.25||190.25|0|190.25|"},
        {"2024-03", "2024-03", "120||120|0|120|"},
        {"2025-01", "2025-12", "|0|0|0|"},
    };
    // April to May finds P2 and P3, 100 + 90.25 = 190.25, although they were collected in March
    // and June. The year 2025 finds nothing: C1 runs into it but was collected in 2024. An empty
    // result still has the blank row and three zero totals.
    for (const Case& c : cases) {
        Drive(14008, [&](CChargeQueryDlg& dialog) {
            Pick(dialog, DATE_TYPE, "归属日期");
            EXPECT_TRUE(Visible(dialog, START_YEAR));
            EXPECT_FALSE(Visible(dialog, START));
            const CString from = c.from, to = c.to;
            for (auto [id, text] : {std::pair{START_YEAR, from.Left(4)},
                                    {START_MONTH, from.Mid(5)},
                                    {END_YEAR, to.Left(4)},
                                    {END_MONTH, to.Mid(5)}}) {
                dialog.SetDlgItemText(id, text);
            }
            Click(dialog, QUERY);
            EXPECT_EQ(Column(dialog.m_list, 6), c.amounts) << c.from;
            // Four rows are the trailer alone, so export needs a fifth, that is at least one
            // record.
            EXPECT_EQ(Enabled(dialog, EXPORT), dialog.m_list.GetItemCount() > 4);
        });
    }
    Drive(14008, [&](CChargeQueryDlg& dialog) {
        Pick(dialog, DATE_TYPE, "归属日期");
        // The third character is the letter O, not a zero, so the year is not a number and the
        // query is refused with a notice.
        dialog.SetDlgItemText(START_YEAR, "2O24");
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("请输入正确的年份和月份！"));
    });
}

// A typed filter matches as typed, as the printed list does: its wildcards and
// brackets are themselves.
TEST_F(CChargeQueryDlgTest, TypedFiltersMatchAsTyped)
{
    struct Case {
        int check;
        int edit;
        const char* typed;
        const char* amounts;
    };
    // Part of a name is enough: "华星" finds 华星公司, whose room 0102 holds P3 and M1, 90.25 + 25 =
    // 115.25. The other patterns would find the same rows if "[ ]", "%" or "_" acted as SQL
    // wildcards, so their empty lists show that the typed text is taken literally.
    const Case cases[] = {
        {NAME_CHECK, NAME, "华星", "90.25|25||115.25|0|115.25|"},
        {NAME_CHECK, NAME, "[华]星", "|0|0|0|"},
        {NAME_CHECK, NAME, "%星", "|0|0|0|"},
        {NUM_CHECK, NUM, "0102", "90.25|25||115.25|0|115.25|"},
        {NUM_CHECK, NUM, "_102", "|0|0|0|"},
    };
    for (const Case& c : cases) {
        Drive(14008, [&](CChargeQueryDlg& dialog) {
            Check(dialog, c.check, c.edit, c.typed);
            Query2024(dialog);
            EXPECT_EQ(Column(dialog.m_list, 6), c.amounts) << c.typed;
        });
    }
}

TEST_F(CChargeQueryDlgTest, RefundsTheSelectedRowsInOneTransaction)
{
    Drive(14008, [&](CChargeQueryDlg& dialog) {
        Query2024(dialog);
        for (const char* fee : {"物业管理费", "A车位车位费", "冷水"})
            Select(dialog, fee);
        // The first answer confirms the refund, the second declines the offer to print the bill.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(), CString("您已经成功退款。是否打印单据？"));
        // The heating fee, third in the list, was not selected and stays "未退". The others come to
        // 120 + 100 + 90.25 + 25 = 335.25, which leaves 1335.75 - 335.25 = 1000.5 charged.
        EXPECT_EQ(Column(dialog.m_list, 10), "已退|已退|未退|已退|已退|||||");
        // Charged total less the refunded sum; the grand total stays.
        EXPECT_EQ(Column(dialog.m_list, 6), "100|120|1000.5|90.25|25||1000.5|335.25|1335.75|");
        EXPECT_EQ(Text(dialog, CHARGED) + "|" + Text(dialog, REFUNDED), CString("1000.5|335.25"));
    });
    // One refund per room and holder, each with its owner; items carry the month they belong to.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select roomid || '|' || ownerid x from refundment order by "
                    "roomid)"),
              "A01-3-1-0101|O1;A01-3-1-0102|K1");
    // A property fee's amount is the room's building area, 80 and 70 here, and its month becomes
    // the first day of that month. The parking fee brings its space along as carnum, and the water
    // fee, which has no month, takes its collection date.
    EXPECT_EQ(Count("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "carnum || '|' || amount || '|' || chargeid x from refundmentc order by chargeid)"),
              "冷水|25|2024-07-01||1|M1;物业管理费|120|2024-03-01||80|P1;A车位车位费|100|2024-04-01|P-01|1|P2;"
              "物业管理费|90.25|2024-05-01||70|P3");
    // Each room is queued once, though two charges were refunded in each.
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0102,");
}

// Another desk, a process of its own, refunds both rooms in this second and
// the next ones while this desk refunds room 0101 twice: each refund note
// lists that refund's lines alone.
TEST_F(CChargeQueryDlgTest, EachRefundNoteListsItsOwnLinesAlone)
{
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::vector<std::string>> notes;
    Drive(14008, [&](CChargeQueryDlg& dialog) {
        Query2024(dialog);
        // The other desk's notes name the same rooms and owners and can fall in the same second as
        // this desk's. A bill gathered by room and time alone would therefore also show its 卫生费 or
        // 冷水 lines.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) "
                                             "values ('R{N}', '0', '12', '99', '{T}', 'A01-3-1-0101', 'O1'), "
                                             "('Q{N}', '0', '12', '98', '{T}', 'A01-3-1-0102', 'K1')",
                                             "insert into refundmentc (id, pid, name, charge, chargetime, "
                                             "belongdate, unprice, amount) values ('L{N}', 'R{N}', '卫生费', '99', "
                                             "'2024-07-01 09:00:00', '2024-07-01', '10', '1'), ('M{N}', 'Q{N}', "
                                             "'冷水', '98', '2024-07-01 09:00:00', '2024-07-01', '2.5', '1')"}));
        ASSERT_EQ(other.Failure(), "");
        for (const char* fee : {"A车位车位费", "暖气费"}) {
            Select(dialog, fee);
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDYES);
            // Takes the bill's rows while it is open, then closes it without printing. IDYES to
            // the offer before it is what opens the bill.
            seam.AnswerModal([&](CDialog& bill) {
                notes.push_back(ReceiptRows(static_cast<CShowPrintDlg&>(bill)));
                return IDCANCEL;
            });
            Click(dialog, REFUND);
        }
        EXPECT_EQ(other.Finish(), "");
    });
    // Each note holds one line whose sum is also its subtotal and total, so a line from the other
    // desk or from this desk's first refund would show at once.
    EXPECT_EQ(notes, (std::vector<std::vector<std::string>>{
                         {"A01-3-1-0101|A车位车位费|2024-04|100", "小计|100|", "合计|100"},
                         {"A01-3-1-0101|暖气费|2024-11-15至2025-03-15|1000.5", "小计|1000.5|", "合计|1000.5"}}));
    // Leaving out the other desk's R and Q notes, this desk's two refunds of the same room must
    // carry different times, however quickly the second follows the first.
    EXPECT_EQ(Count("select count(distinct redate) from refundment where id not like 'R%' and id not like 'Q%'"), "2");
}

TEST_F(CChargeQueryDlgTest, ARefundWithoutTheRightOrFailingPartWayChangesNothing)
{
    struct Case {
        const char* setup;
        const char* caption;
    };
    // P1 comes before P3 in the list, so the first trigger refuses a refund that has already
    // begun. The last case takes away the module right instead: its caption is that of the rights
    // notice and not of a failed write.
    const Case cases[] = {
        {"create trigger refuse before insert on refundmentc when new.chargeid = 'P3' begin select raise(abort, "
         "'refused'); end",
         "失败"},
        // The rooms are queued for the arrears service inside the refund.
        {"create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
         "begin select raise(abort, 'refused'); end",
         "失败"},
        {"update popedom set menuid = replace(menuid, '3C1B7E0A5D2F48E69A4B0C7D1E2F3A51', '')", "提示"},
    };
    for (const Case& c : cases) {
        Run(c.setup);
        Drive(14008, [&](CChargeQueryDlg& dialog) {
            Query2024(dialog);
            for (const char* fee : {"物业管理费", "冷水"})
                Select(dialog, fee);
            // The confirmation is asked before the right is checked, so the case without the right
            // needs this answer too.
            seam.AnswerMessageBox(IDOK);
            Click(dialog, REFUND);
            EXPECT_EQ(seam.messageBoxes.back().caption, CString(c.caption));
            EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|未退|未退|||||");
        });
        // The two counts are strings and are joined, not added: "00" means that both tables are
        // empty.
        EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
        EXPECT_EQ(Count("select count(*) from propertyfee where isrefundment = '已退'"), "0");
        EXPECT_EQ(Queue(), "");
    }
}

// Another desk refunded one of the rows after this desk listed them: the
// whole refund is refused and nothing of it is written.
TEST_F(CChargeQueryDlgTest, ARowRefundedElsewhereSinceTheListingRefusesTheRefund)
{
    Drive(14008, [&](CChargeQueryDlg& dialog) {
        Query2024(dialog);
        for (const char* fee : {"物业管理费", "冷水"})
            Select(dialog, fee);
        // The change must come after the query and before the click, so that the list still shows
        // M1 as "未退" while the table no longer does.
        ASSERT_TRUE(RunAsOtherProgram("update watandele set isrefundment = '已退' where id = 'M1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown().back(), CString("房间A01-3-1-0102的冷水已经退款或作废，可能是其他收费台刚刚处理过。\n"
                                          "本次退款没有保存，请重新查询。"));
        // A refused refund does not touch the list, so M1 still reads "未退" here; the notice
        // therefore asks for a new query.
        EXPECT_EQ(Column(dialog.m_list, 10), "未退|未退|未退|未退|未退|||||");
    });
    EXPECT_EQ(Count("select count(*) from refundment") + Count("select count(*) from refundmentc"), "00");
    EXPECT_EQ(Count("select count(*) from propertyfee where isrefundment = '已退'"), "0");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CChargeQueryDlgTest, RefundRecordsListTwoTrailerRows)
{
    // The refund's own charge is left empty, so the 120 in the list and in the total must come
    // from its item.
    Run("insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) values ('F1', '0', '12', '', "
        "'2024-05-01 10:00:00', 'A01-3-1-0101', 'O1');"
        "insert into refundmentc (id, pid, name, charge, remark, chargetime, belongdate, unprice, carnum, chargeid, "
        "amount) values ('FC1', 'F1', '物业管理费', '120', '2024-03', '2024-03-05 10:00:00', '2024-03-01', '1.5', '', "
        "'P1', '80')");
    Drive(14102, [&](CChargeQueryDlg& dialog) {
        EXPECT_EQ(dialog.GetMode(), 1050);
        EXPECT_FALSE(Visible(dialog, CHARGED));
        EXPECT_FALSE(Visible(dialog, REFUND));
        Query2024(dialog);
        // One record, the blank row and the total: refund records have no charged and refunded
        // sums to tell apart.
        EXPECT_EQ(Column(dialog.m_list, 6), "120||120|");
        EXPECT_EQ(Text(dialog, GRAND), CString("120"));
        ExpectTidyLayout(dialog, "CChargeQueryDlg-refunds", false);
    });
}

// What the cleared records paid is owed again: their room is queued for the arrears service.
TEST_F(CChargeQueryDlgTest, ClearingDeletesTheListedRecordsOnly)
{
    Run("update config set va = '' where name = 'chargeroomid'");
    Drive(14010, [&](CChargeQueryDlg& dialog) {
        EXPECT_TRUE(Visible(dialog, CLEAR));
        EXPECT_FALSE(Visible(dialog, PRINT));
        EXPECT_FALSE(Enabled(dialog, CLEAR));
        // Narrows the list to room 0102, that is P3 and M1. The records of room 0101 are what must
        // survive the clearing.
        dialog.CheckDlgButton(19074, BST_CHECKED);
        Type(dialog, 4001, "0102");
        Query2024(dialog);
        EXPECT_EQ(Column(dialog.m_list, 6), "90.25|25||115.25|0|115.25|");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, CLEAR);
        EXPECT_EQ(Shown().back(), CString("清理成功！"));
        // The trailer rows go as well, so nothing is left to clear and the button is disabled
        // again.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, CLEAR));
        ExpectTidyLayout(dialog, "CChargeQueryDlg-clearing", false);
    });
    EXPECT_EQ(Count("select group_concat(id) from (select id from propertyfee union all select id from othercharge "
                    "union all select id from watandele order by id)"),
              "C1,P1,P2");
    // P3 and M1 belong to the same room, which is queued once.
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-0102,");
}

// Another desk, a process of its own, changes, voids, renumbers or deletes a
// listed record while this desk clears the list: the whole clearing is
// refused, the other desk's change stays and nothing of the clearing is kept.
TEST_F(CChargeQueryDlgTest, ARecordChangedElsewhereSinceTheListingRefusesTheClearing)
{
    struct Case {
        const char* other;
        const char* meters;  // the readings' records after both desks
    };
    const Case cases[] = {
        {"update watandele set chargetime = '2024-07-02 09:00:00' where id = 'M1'", "M1|2024-07-02 09:00:00|0"},
        {"update watandele set isblank = '1' where id = 'M1'", "M1|2024-07-01 09:00:00|1"},
        {"update watandele set id = 'M9' where id = 'M1'", "M9|2024-07-01 09:00:00|0"},
        {"delete from watandele where id = 'M1'", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        // The cases before may have renamed or deleted M1, so the readings are rebuilt each time.
        // The insert leaves isblank out, and the 0 expected in meters is the column's default. The
        // property fees need no reset, since a refused clearing keeps them.
        Run("update config set va = '' where name = 'chargeroomid';delete from watandele;"
            "insert into watandele (id, roomid, name, begindata, enddata, charge, chargetime, opid, state) values "
            "('M1', 'A01-3-1-0102', '冷水', '100', '110', '25', '2024-07-01 09:00:00', 'OP2', '已收')");
        Drive(14010, [&](CChargeQueryDlg& dialog) {
            dialog.CheckDlgButton(19074, BST_CHECKED);
            Type(dialog, 4001, "0102");
            Query2024(dialog);
            ASSERT_EQ(Column(dialog.m_list, 6), "90.25|25||115.25|0|115.25|");
            OtherDesk other(ConnectionText("estate"), {c.other});
            ASSERT_EQ(other.Failure(), "");
            seam.AnswerMessageBox(IDOK);
            Click(dialog, CLEAR);
            EXPECT_EQ(other.Finish(), "");
            // The notice names the collection time as it was listed, even in the case where the
            // other desk has just moved it to the next day.
            EXPECT_EQ(Shown().back(),
                      CString("清理失败！\n房间A01-3-1-0102于2024-07-01 09:00:00收取的冷水已经被修改或删除，"
                              "可能是其他操作员刚刚处理过。\n本次删除没有生效，请重新查询。"));
            // Two records and four trailer rows: the list stays until the operator queries again.
            EXPECT_EQ(dialog.m_list.GetItemCount(), 6);
        });
        // P3 was in the same clearing and nobody else changed it, yet it must stay too, because
        // one stale record refuses the whole.
        EXPECT_EQ(Count("select group_concat(id) from (select id from propertyfee order by id)"), "P1,P2,P3");
        EXPECT_EQ(Count("select group_concat(x) from (select id || '|' || chargetime || '|' || isblank x from "
                        "watandele)"),
                  c.meters);
        // The room must not be queued either, as no payment of it was removed.
        EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "");
    }
}

TEST_F(CChargeQueryDlgTest, ModesAndTheirRights)
{
    CChargeQueryDlg dialog;
    EXPECT_FALSE(dialog.SendMessageA(14009, nullptr));
    EXPECT_EQ(dialog.GetMode(), 1049);
    Run("update popedom set menuid = replace(menuid, 'F6DE8197E19CCF589E98754336D5BE17', '')");
    // The mode is accepted without the right; it is ShowDialog that checks the right, refuses and
    // shows the notice.
    EXPECT_TRUE(dialog.SendMessageA(14010, nullptr));
    EXPECT_FALSE(dialog.ShowDialog());
    EXPECT_EQ(Shown().back(), CString("对不起，您的权限不足!"));
}

}  // namespace c_charge_query_dlg_test
