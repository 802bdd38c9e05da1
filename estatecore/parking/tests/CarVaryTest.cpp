// The holder change of a car space: arrears and refundable months, the
// in-place refund amounts, the refund rows, the normal and forced change and
// the car-space right after Find.

#include "estatecore/collection/tests/ReceiptCapture.h"
#include "estatecore/estate/tests/StructureFixture.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarVaryDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

#include <functional>
#include <string>
#include <vector>

namespace car_vary_test {

// CHANGE, FORCE and REFUND are the buttons whose enabled state Buttons() reads, in that order.
// FORCE has the same number as the button clicked on the car space sheet in the last test; ids
// count per dialog, so the two do not clash.
enum : int { NUMBER = 4005, FIND = 4135, HOLDER = 3006, ROOM = 3007, TOTAL = 3008, WARNING = 19105 };
enum : int { REFUND = 19128, CHANGE = 3138, FORCE = 4125 };

// The year and month that lie that many months from now.
std::pair<int, int> MonthFromNow(int offset)
{
    const CTime now = CTime::GetCurrentTime();
    // Months are counted from year 0 with January as 0, so the division carries over the turn of
    // the year. December 2024 with offset 1 gives 2024 * 12 + 12 - 1 + 1 = 24300, that is 2025
    // with remainder 0, hence January 2025.
    const int number = now.GetYear() * 12 + now.GetMonth() - 1 + offset;
    return {number / 12, number % 12 + 1};
}

// Car space "A01-P-1-001" (named 001) held by 张三 of room A01-3-1-0101 since
// three months ago, 100 a month; car space "A01-P-1-002" held by 李四.
class CarVaryTest : public StructureFixture {
protected:
    void SetUp() override
    {
        StructureFixture::SetUp();
        // The start lies on the 5th of the month two back, so with the current month counted three
        // months are due: offsets -2, -1 and 0, the ones PayUpToNow() pays.
        const auto [year, month] = MonthFromNow(-2);
        CString start;
        start.Format("%d-%02d-05", year, month);
        // Charges and payments name the car space by its number, while the owner and the right are
        // tied by id. The cellpopedom row gives operator 12 the 'E' right on park K1. The config
        // value chargeroomid is emptied so that a test can compare exactly which rooms a refund
        // appends.
        Run("insert into park (id, pid, num, name) values ('K1', 'G1', 'A01-P-1', '一区');"
            "insert into carbarn (id, pid, num, name, ownerid, udate) values ('C1', 'K1', 'A01-P-1-001', '001', "
            "'O1', '" +
            start +
            "');"
            "insert into carbarn (id, pid, num, name, ownerid, udate) values ('C2', 'K1', 'A01-P-1-002', '002', "
            "'O2', '" +
            start +
            "');"
            "insert into ownerinfo (id, pid, name) values ('O1', '0', '张三');"
            "insert into ownerinfo (id, pid, name) values ('O2', '0', '李四');"
            "insert into room (id, pid, num, name, ownerid) values ('R1', 'L1', 'A01-3-1-0101', '0101', 'O1');"
            "insert into room (id, pid, num, name, ownerid) values ('R2', 'L1', 'A01-3-1-0102', '0102', 'O2');"
            "insert into carchargeitem (id, carid, unprice, name) values ('I1', 'A01-P-1-001', '100', '车位费');"
            "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', 'A01-P-1-001', "
            "'车位费');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E');"
            "update config set va = '' where name = 'chargeroomid'");
    }

    // A car-space payment for the month that many months from now.
    static void Pay(const CString& id, int offset, const CString& charge, const CString& blank = "0",
                    const CString& carNum = "A01-P-1-001", const CString& room = "A01-3-1-0101")
    {
        const auto [year, month] = MonthFromNow(offset);
        CString sql;
        // The pid of a payment is the car space's number, not its id, and the month is stored
        // without a leading zero. isrefundment is not set here, so a later '已退' comes from the
        // code under test or from a test's own update.
        sql.Format("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, "
                   "style, isblank) values ('%s', '%s', '车位费', '%s', '%d', '%d', '%s', '2024-01-05 09:00:00', "
                   "'车位费', '%s')",
                   id, carNum, room, year, month, charge, blank);
        Run(sql);
    }
    // The digit in the id is the number of months back: N2, N1 and N0, with N0 the current month.
    // Tests use these ids to void the current month or to read the first one.
    static void PayUpToNow()
    {
        for (int offset = -2; offset <= 0; ++offset)
            Pay(CString("N") + CString(std::to_string(-offset).c_str()), offset, "100");
    }

    void Drive(const CString& num, const std::function<void(CCarVaryDlg&)>& drive)
    {
        // The car number is set before DoModal(), so the dialog opens with that car space already
        // loaded and no click on Find is needed. The handler must be queued first as well, because
        // DoModal() runs it while the dialog is open; the controls are therefore to be read inside
        // drive.
        CCarVaryDlg dialog;
        dialog.SetCarNum(num);
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Packs the state into four characters: change, forced change, refund, then W or - for the
    // warning. "010W" means that just the forced change is open and the arrears warning is
    // visible.
    static std::string Buttons(CDialog& dialog)
    {
        std::string text;
        for (int id : {CHANGE, FORCE, REFUND})
            text += Enabled(dialog, id) ? "1" : "0";
        return text + (dialog.GetDlgItem(WARNING)->IsWindowVisible() ? "W" : "-");
    }
};

// Arrears and refundable months steer different buttons. A debt shuts the normal change and opens
// the forced one, a paid month after the current one opens the refund, and a missing right shuts
// all three without showing the warning.
TEST_F(CarVaryTest, ButtonsFollowArrearsAndTheCarSpaceRight)
{
    struct Case {
        const char* what;
        std::function<void()> seed;
        const char* buttons;  // change, forced change, refund; W: the arrears warning shown
    };
    const Case cases[] = {
        {"every month paid up to now", [] { PayUpToNow(); }, "100-"},
        {"paid up to now and one month ahead", [] { PayUpToNow(), Pay("A1", 1, "100"); }, "101-"},
        {"the current month unpaid", [] { Pay("M2", -2, "100"), Pay("M1", -1, "100"); }, "010W"},
        {"a void payment does not count",
         [] { PayUpToNow(), Run("update propertyfee set isblank = '1' where id = 'N0'"); }, "010W"},
        {"a held car space without a start date owes",
         [] { PayUpToNow(), Run("update carbarn set udate = '' where id = 'C1'"); }, "010W"},
        {"without the car-space right nothing is open", [] { PayUpToNow(), Run("delete from cellpopedom"); }, "000-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is set up once for the whole test, so the loop puts back what the previous
        // case changed. C1 takes its start date from C2, which no case touches, and the right is
        // deleted before it is inserted so that it is never there twice.
        Run("delete from propertyfee; delete from cellpopedom;"
            "update carbarn set udate = (select udate from carbarn where id = 'C2') where id = 'C1';"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('K1-e', '0', '12', 'K1', 'E');");
        c.seed();
        Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
            EXPECT_EQ(TextOf(dialog, HOLDER), CString("张三"));
            EXPECT_EQ(TextOf(dialog, ROOM), CString("A01-3-1-0101"));
            EXPECT_EQ(Buttons(dialog), c.buttons);
        });
    }
}

TEST_F(CarVaryTest, FindListsOnlyThatCarSpaceAndRefusesUnknownNumbers)
{
    // The three payments up to now must stay out of the list. What remains for the first car space
    // is A1 and A2, 100 + 1250.5 = 1350.5, and B1 belongs to the other car space.
    PayUpToNow();
    Pay("A1", 1, "100");
    Pay("A2", 2, "1250.5");
    Pay("B1", 1, "80", "0", "A01-P-1-002", "A01-3-1-0102");
    Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("1350.5"));
        ExpectTidyLayout(dialog, "CCarVaryDlg", true);

        // Find replaces the holder, the list and the total in the open dialog, so nothing of the
        // first car space may be left over in the sum of 80.
        Type(dialog, NUMBER, "A01-P-1-002");
        Click(dialog, FIND);
        EXPECT_EQ(TextOf(dialog, HOLDER), CString("李四"));
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("80"));

        Type(dialog, NUMBER, "A01-P-9-009");
        Click(dialog, FIND);
        // The list of messages holds this one text alone, which also shows that the two successful
        // lookups before it were silent. After the failed lookup the rows and the button states of
        // the previous car space have to be gone too.
        EXPECT_EQ(Shown(), std::vector<CString>{"对不起，此编号不存在\n　请输入正确的房间编号!"});
        EXPECT_EQ(Buttons(dialog), "000-");
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
}

TEST_F(CarVaryTest, ARefundWritesEditedAmountsWithTheirMonthsAndMarksEveryPayment)
{
    PayUpToNow();
    Pay("A1", 1, "100");
    Pay("A2", 2, "100");
    Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        // 100 -> 60 lowers the total by 40; a text that is no amount puts the old one back.
        dialog.m_list.ClickItem(0, 4);
        // Column 4 holds the amount, and EndEdit(TRUE) commits the typed text. The total follows
        // each edit: 200 - 100 + 60 = 160, and after the second row is set to 0 it is 60.
        dialog.m_amountEditor.TypeText("60");
        dialog.m_amountEditor.EndEdit(TRUE);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("160"));
        dialog.m_list.ClickItem(1, 4);
        dialog.m_amountEditor.TypeText("0");
        dialog.m_amountEditor.EndEdit(TRUE);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("60"));
        // Answers are used up in the order they are queued, so both must be there before the
        // click. IDOK confirms the refund and IDNO declines the printing, which is why no handler
        // for a receipt dialog is queued.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, REFUND);
        EXPECT_EQ(Shown(), (std::vector<CString>{"确认要退款吗？", "您已经成功退款。是否打印单据？"}));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, REFUND));
        // The total keeps the refunded sum although the list is already empty.
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("60"));
    });
    const auto [year1, month1] = MonthFromNow(1);
    const auto [year2, month2] = MonthFromNow(2);
    CString lines;
    // The charge is the edited amount while unprice stays at 100. The month is written in two
    // ways, for March 2025 as 2025-03-01 in belongdate and as 2025-3 in remark. The month set to 0
    // still gets its row.
    lines.Format("001车位费|60|%d-%02d-01|%d-%d|100.000000|A01-P-1-001|A1;001车位费|0|%d-%02d-01|%d-%d|100.000000|"
                 "A01-P-1-001|A2",
                 year1, month1, year1, month1, year2, month2, year2, month2);
    // The rows are sorted in the inner select so that group_concat joins them in a fixed order.
    // Taking pid from refundment ties both lines to the one refund header.
    EXPECT_EQ(Value("select group_concat(x, ';') from (select name || '|' || charge || '|' || belongdate || '|' || "
                    "remark || '|' || unprice || '|' || carnum || '|' || chargeid as x from refundmentc where pid = "
                    "(select id from refundment) order by chargeid)"),
              lines);
    EXPECT_EQ(Value("select charge || '|' || roomid || '|' || ownerid || '|' || opid from refundment"),
              CString("60|A01-3-1-0101|O1|12"));
    // A2 is marked as well although nothing was paid back for it, so a month refunded at 0 is
    // settled too. The payments up to now stay unmarked.
    EXPECT_EQ(
        Value("select group_concat(id) from (select id from propertyfee where isrefundment = '已退' order by id)"),
        CString("A1,A2"));
    EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString("A01-3-1-0101,"));
}

// Another desk, a process of its own, refunds the holder's room in this
// second and the next ones: the refund note lists this refund's lines alone.
TEST_F(CarVaryTest, TheRefundNoteListsThisRefundAlone)
{
    PayUpToNow();
    Pay("A1", 1, "100");
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> note;
    Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
        // The other desk starts once the dialog is loaded and writes refunds with the same
        // operator, room and owner at the seconds around the click. Finding the refund's lines by
        // time, room or owner would bring its 99 into the note.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into refundment (id, pid, opid, charge, redate, roomid, ownerid) "
                                             "values ('R{N}', '0', '12', '99', '{T}', 'A01-3-1-0101', 'O1')",
                                             "insert into refundmentc (id, pid, name, charge, chargetime, "
                                             "belongdate, unprice, amount) values ('L{N}', 'R{N}', '卫生费', '99', "
                                             "'2024-07-01 09:00:00', '2024-07-01', '10', '1')"}));
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        // This handler is for the receipt dialog that follows the IDYES answer. Its rows are
        // copied out while it is open and checked after Drive() has returned.
        seam.AnswerModal([&](CDialog& bill) {
            note = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, REFUND);
        EXPECT_EQ(other.Finish(), "");
    });
    // Three rows are one payment, the subtotal and the total. For the first one just the beginning
    // is compared, since rfind with position 0 tests whether the text starts with it.
    ASSERT_EQ(note.size(), 3u);
    EXPECT_EQ(note[0].rfind("A01-3-1-0101|001车位费|", 0), 0u) << note[0];
    EXPECT_EQ(std::vector<std::string>(note.begin() + 1, note.end()),
              (std::vector<std::string>{"小计|100|", "合计|100"}));
}

TEST_F(CarVaryTest, AFailedRefundWritesNothing)
{
    PayUpToNow();
    Pay("A1", 1, "100");
    // The trigger makes the database refuse the detail rows, so the refund fails partway through.
    // The header row and the marks on the payments must then be absent as well.
    Run("create trigger refuse before insert on refundmentc begin select raise(abort, 'refused'); end");
    Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        // Five characters are the fixed beginning of the message; the text after it is not
        // compared.
        EXPECT_EQ(Shown().back().Left(5), CString("退款失败！"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
    });
    // The two counts are joined as text, so "00" means zero refunds and zero marked payments.
    EXPECT_EQ(Value("select count(*) from refundment") +
                  Value("select count(*) from propertyfee where isrefundment = '已退'"),
              CString("00"));
}

// A month another desk refunded after the listing refuses the whole refund.
TEST_F(CarVaryTest, AMonthRefundedElsewhereSinceTheListingRefusesTheRefund)
{
    PayUpToNow();
    Pay("A1", 1, "100");
    Pay("A2", 2, "100");
    Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        // The mark has to come after the dialog has listed both months and before the click. The
        // listed rows are then out of date, and the refund has to notice this from the database.
        ASSERT_TRUE(RunAsOtherProgram("update propertyfee set isrefundment = '已退' where id = 'A2'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_NE(Shown().back().Find("月的车位费已经退款或作废，可能是其他收费台刚刚处理过。"), -1)
            << Shown().back().toStdString();
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    });
    // A1 could still have been refunded, yet it is neither written nor marked: one stale month
    // stops the others too. The room is not added to chargeroomid either.
    EXPECT_EQ(Value("select count(*) from refundment") + Value("select count(*) from refundmentc"), CString("00"));
    EXPECT_EQ(Value("select group_concat(id) from propertyfee where isrefundment = '已退'"), CString("A2"));
    EXPECT_EQ(Value("select va from config where name = 'chargeroomid'"), CString(""));
}

// Both ways of changing clear holder and start date, write one carvary row and remove the car
// space's charges. They differ in the questions asked and in whether a void payment is marked. The
// text in asked is one longer than answers because the closing success message gets no queued
// answer.
TEST_F(CarVaryTest, ChangesReleaseTheCarSpaceAndMarkLaterPayments)
{
    struct Case {
        const char* what;
        bool forced;
        std::vector<int> answers;
        std::vector<CString> asked;
        const char* marked;  // the payments marked "已退"
    };
    const Case cases[] = {
        {"a change with listed months asks twice and leaves void payments",
         false,
         {IDOK, IDOK},
         {"确认要变更吗？", "有未退的费用，确认不退款直接进行变更吗？", "变更成功！"},
         "A1"},
        {"a forced change warns twice and marks void payments too",
         true,
         {IDOK, IDOK},
         {"本操作将使业主欠费信息清零，\n 确认进行强制变更操作吗？",
          "该业主该业主变更后，\n 所有欠费记录将被删除，\n 请再次确认！", "变更成功！"},
         "A1,V1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // U2 belongs to a different room but names the same car space, so the check for zero
        // usercharge rows shows that the charges go by car space and not by the holder's room.
        Run("delete from propertyfee; delete from carvary; delete from usercharge;"
            "update carbarn set ownerid = 'O1', udate = '2000-01-01' where id = 'C1';"
            "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', 'A01-P-1-001', "
            "'车位费'), ('U2', 'A01-9-9-0909', 'A01-P-1-001', '车位费')");
        // The forced case starts in the year 2000 with one month paid, which leaves arrears. The
        // normal case moves the start to the month of N2, written as year and month without a day,
        // so the three payments cover it.
        if (c.forced)
            Pay("M1", -1, "100");
        else
            PayUpToNow(), Run("update carbarn set udate = (select chargeyear || '-' || chargemonth from propertyfee "
                              "where id = 'N2') where id = 'C1'");
        Pay("A1", 1, "100");
        Pay("V1", 2, "100", "1");
        // The recorded messages pile up over the loop, and the comparison with asked below needs
        // those of this case alone.
        seam.messageBoxes.clear();
        Drive("A01-P-1-001", [&](CCarVaryDlg& dialog) {
            EXPECT_TRUE(Enabled(dialog, c.forced ? FORCE : CHANGE));
            for (int answer : c.answers)
                seam.AnswerMessageBox(answer);
            Click(dialog, c.forced ? FORCE : CHANGE);
        });
        EXPECT_EQ(Shown(), c.asked);
        // A lone separator means that both columns hold empty text. A null in either would make
        // the whole SQL expression null.
        EXPECT_EQ(Value("select ownerid || '|' || udate from carbarn where id = 'C1'"), CString("|"));
        EXPECT_EQ(Value("select roomid || '|' || carid || '|' || ownerid || '|' || opid from carvary"),
                  CString("A01-3-1-0101|A01-P-1-001|O1|12"));
        EXPECT_EQ(Value("select count(*) from usercharge"), CString("0"));
        EXPECT_EQ(Value("select group_concat(id) from (select id from propertyfee where isrefundment = '已退' "
                        "order by id)"),
                  CString(c.marked));
    }
}

TEST_F(CarVaryTest, TheSheetOpensTheChangeAndShowsTheHolderLeft)
{
    PayUpToNow();
    CCarBarnInfoDlg sheet;
    sheet.SetCarBarn("A01-P-1-001", 0, 0);
    seam.AnswerModal([&](CDialog&) {
        // The inner handler is queued while the sheet is already open, so it serves the change
        // dialog that the click on the sheet brings up. One answer is enough, because with no
        // month paid ahead the question about unrefunded fees does not come.
        seam.AnswerModal([&](CDialog& vary) {
            seam.AnswerMessageBox(IDOK);
            Click(vary, CHANGE);
            return IDOK;
        });
        Click(sheet, 4125);
        return IDOK;
    });
    sheet.DoModal();
    ASSERT_EQ(seam.modals.size(), 2u);
    EXPECT_EQ(seam.modals[0].templateId, 20023u);
    EXPECT_EQ(Value("select ownerid from carbarn where id = 'C1'"), CString(""));
}

}  // namespace car_vary_test
