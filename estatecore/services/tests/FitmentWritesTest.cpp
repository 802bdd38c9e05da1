/*
 * Calls the decoration write functions directly and checks what they leave in the application,
 * charge, bill and history tables. Success comes back as an empty result, while a refusal is a
 * notice whose text gives the reason. Several inputs carry the values the form had read earlier,
 * which lets a write detect that the stored application has since changed. The tests with a second
 * desk start it first and let it hold an uncommitted change; the write must wait, see the new
 * state, and then refuse without leaving a trace.
 */
#include "estatecore/services/FitmentWrites.h"

#include "estatecore/charges/tests/ChargeFixture.h"
#include "testsupport/OtherDesk.h"

namespace fitment_writes_test {

// The decoration forms' writes without a window, on application F1 of room
// R1 (owner O1) with deposits paid for the owner and the pass card.
class FitmentWritesTest : public ChargeAccountSet {
protected:
    // Both risup and isup start at 1 and the operator at OP0, so a write that resets the marks or
    // enters its own operator shows up in the strings compared below.
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        Run("insert into fitmentapply (id, pid, ownerid, ownerensure, iocardensure, sumpb, opid, risup, isup) values "
            "('F1', 'R1', 'O1', '1000', '50', '0', 'OP0', 1, 1)");
    }

    // Two of the seven items carry money: 12.5 × 80 = 1000 in slot 0 and 10 × 3 = 30 in slot 4,
    // giving the total 1030. The quote in OP'1 would end an SQL literal early if it were not
    // escaped.
    static FitmentCharge Charge()
    {
        FitmentCharge charge{"F1", "R1", {}, {}, {}, "1030", "1100", "2024-03-01 09:00:00", "OP'1", {}};
        for (int i = 0; i < 7; ++i) {
            charge.prices[i] = "0";
            charge.amounts[i] = "0";
            charge.counts[i] = "0";
        }
        charge.prices[0] = "12.5";
        charge.amounts[0] = "1000";
        charge.counts[0] = "80";
        charge.prices[4] = "10";
        charge.amounts[4] = "30";
        charge.counts[4] = "3";
        return charge;
    }
    // Of the four deposits, the first and last were paid: 600 of the 1000 and the whole 50 go
    // back, so the total is 650. Empty strings stand for what was not paid or not yet refunded.
    static DepositPayBack PayBack()
    {
        return {"F1",
                "R1",
                {"1000", "", "", "50"},
                {"", "", "", ""},
                {"600", "0", "0", "50"},
                {"2024-04-01", "", "", "2024-04-01"},
                "650",
                "OP'1",
                true};
    }
    // Joins the charge rows with ';', so an unwanted second row would show in the result. With no
    // rows group_concat is null, which ifnull turns into an empty string.
    static std::string Charged()
    {
        return Value("select ifnull(group_concat(x, ';'), '') from (select ownerprice || '|' || ownerensure || '|' || "
                     "owneram || '|' || iocard || '|' || iocam || '|' || summoney x from charge)")
            .toStdString();
    }
    // Nullable columns go through ifnull because one null operand would make the whole ||
    // expression null. There is no where clause, so this suits tests with a single application.
    static std::string Applied()
    {
        return Value(
                   "select ifnull(chargedate, '') || '|' || ownerensure || '|' || ifnull(iocard, '') || '|' || ifnull([sum], "
                   "'') || '|' || ifnull(fsum, '') || '|' || opid || '|' || isup from fitmentapply")
            .toStdString();
    }
    // The same columns are read from either table, so an application can be compared before and
    // after it moves into the history.
    static std::string PaidBack(const char* table)
    {
        CString sql;
        sql.Format("select ifnull(ownerensurepb, '') || '|' || ifnull(iocardensurepb, '') || '|' || ifnull(oedate, "
                   "'') || '|' || sumpb || '|' || opid || '|' || risup || '|' || ifnull(qopid, '') from %s",
                   table);
        return Value(sql).toStdString();
    }
    // The form of application F1 with its company, payee and check date
    // entered, read with nothing entered.
    static FitmentApplication ApplicationForm()
    {
        // The slots used below are the company (1), the payee (8) and the check date (10), as the
        // columns read back after a save confirm. The company name has a quote in it to exercise
        // escaping.
        FitmentApplication form{"F1", "R1", {}, {}, "OP'1"};
        form.texts[1] = "装修'队";
        form.texts[8] = "管理员";
        form.texts[10] = "2024-03-05";
        return form;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the notice may go on with further detail.
    static void ExpectFailure(const Notice& notice, const std::string& text)
    {
        EXPECT_EQ(notice.text.toStdString().rfind(text, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString("失败"));
    }
};

TEST_F(FitmentWritesTest, ChargesAreRecordedInOneRowAndUpdatedOnTheNextSave)
{
    CString time;
    EXPECT_FALSE(CollectFitmentCharge(Charge(), time));
    EXPECT_EQ(time, CString("2024-03-01 09:00:00"));
    EXPECT_EQ(Charged(), "12.5|1000|80|30|3|1030");
    // The application takes over the charge time, the card amount 30, the total 1030, the sum 1100
    // and the operator, while isup drops from 1 to 0.
    EXPECT_EQ(Applied(), "2024-03-01 09:00:00|1000|30|1030|1100|OP'1|0");

    FitmentCharge again = Charge();
    again.listed.found = true;
    // The listed values must be copied before the amounts change: they tell the function what the
    // form had read, which is the first collection.
    for (int i = 0; i < 7; ++i) {
        again.listed.prices[i] = again.prices[i];
        again.listed.amounts[i] = again.amounts[i];
        again.listed.counts[i] = again.counts[i];
    }
    // One more card: 10 × 4 = 40, and 1000 + 40 = 1040.
    again.amounts[4] = "40";
    again.counts[4] = "4";
    again.total = "1040";
    // The room carries the first collection's second: the next one is its own.
    EXPECT_FALSE(CollectFitmentCharge(again, time));
    EXPECT_EQ(time, CString("2024-03-01 09:00:01"));
    // Still a single row, now with the new figures, so the second save updated the charge instead
    // of adding one.
    EXPECT_EQ(Charged(), "12.5|1000|80|40|4|1040");
}

// A void or ended application, or a refused statement: nothing is recorded.
TEST_F(FitmentWritesTest, ARefusedOrFailedChargeRecordsNothing)
{
    const std::string before = Applied();
    CString time;
    // An empty application id matches no application, so there is nothing to charge.
    FitmentCharge noApplication = Charge();
    noApplication.applyId = "";
    ExpectFailure(CollectFitmentCharge(noApplication, time), "保存失败！");
    Run("update fitmentapply set isblank = '1'");
    ExpectFailure(CollectFitmentCharge(Charge(), time), "保存失败！");
    // The void mark is taken off before the trigger exists, leaving the trigger as the one cause
    // of the next refusal.
    Run("update fitmentapply set isblank = '0';"
        "create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end");
    ExpectFailure(CollectFitmentCharge(Charge(), time), "保存失败！\n");
    // No charge row is left behind, although the statement that failed was on the application
    // table: both writes stand or fall together.
    EXPECT_EQ(Charged(), "");
    EXPECT_EQ(Applied(), before);
}

TEST_F(FitmentWritesTest, AVoidVoidsTheApplicationAndItsBillsOnce)
{
    // Both bills are in the same room and differ in the application id that starts their item's
    // entityid, so matching by room alone would wrongly void B9 too.
    Run("insert into feebill (id, roomid, state, isup) values ('B1', 'A01-3-1-0101', '1', 1), "
        "('B9', 'A01-3-1-0101', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金'), ('I9', 'B9', 'F2业主保证金')");
    EXPECT_FALSE(VoidFitment({"F1", "R1", "O1", ""}));
    EXPECT_EQ(Value("select isblank || '|' || isup from fitmentapply"), "1|0");
    // B1, billed for F1, goes to state 0 with isup 0; B9, billed for F2, keeps both values.
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || state || '|' || isup x from feebill order "
                    "by id)"),
              "B1|0|0;B9|1|1");

    // The bills are set back to 1 so that a second void reaching them would be visible. It is
    // refused, and both stay at 1.
    Run("update feebill set state = '1'");
    ExpectFailure(VoidFitment({"F1", "R1", "O1", ""}),
                  "装修作废失败！\n该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。");
    EXPECT_EQ(Value("select group_concat(state, '') from feebill"), "11");
}

// The charge form read F1 with 1937.5 collected and nothing paid back.
// Another desk, holding its change while this desk voids, pays a deposit
// back, collects again, or voids F1 and opens F2 for the owner: the void
// waits for it and is refused with why, keeping nothing.
TEST_F(FitmentWritesTest, AVoidAfterAnotherDesksPayBackCollectionOrVoidKeepsNothing)
{
    const char* const paidBack = "该押金已经退款，可能是其他收费台刚刚处理过。";
    // Each case gives the other desk's statements, the expected reason, and the applications
    // afterwards as id|isblank|isup. The first four refund one deposit kind each. The fifth adds
    // 40, moving the sum from 1937.5 to 1977.5. The last leaves F2 as the owner's live
    // application, which must not be voided in F1's place.
    const struct {
        std::vector<std::string> otherDesk;
        const char* reason;
        const char* applications;
    } cases[] = {
        {{"update fitmentapply set ownerensurepb = '1000', oedate = '2024-04-01 10:00:00' where id = 'F1'"},
         paidBack,
         "F1|0|1"},
        {{"update fitmentapply set companyensurepb = '800', cedate = '2024-04-01 10:00:00' where id = 'F1'"},
         paidBack,
         "F1|0|1"},
        {{"update fitmentapply set wastateensurepb = '30', wedate = '2024-04-01 10:00:00' where id = 'F1'"},
         paidBack,
         "F1|0|1"},
        {{"update fitmentapply set iocardensurepb = '50', ioedate = '2024-04-01 10:00:00' where id = 'F1'"},
         paidBack,
         "F1|0|1"},
        {{"update fitmentapply set material = '40', [sum] = '1977.5' where id = 'F1'"},
         "该装修单的收费金额已经改变，可能是其他收费台刚刚处理过。",
         "F1|0|1"},
        {{"update fitmentapply set isblank = '1' where id = 'F1'",
          "insert into fitmentapply (id, pid, ownerid, [sum], isup) values ('F2', 'R1', 'O1', '1937.5', 1)"},
         "该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。",
         "F1|1|1;F2|0|1"},
    };
    // The one bill has items of both F1 and F2, so it would change if the void went through for
    // either application.
    Run("insert into feebill (id, roomid, state, isup) values ('B1', 'A01-3-1-0101', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金'), ('I2', 'B1', 'F2业主保证金')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherDesk[0]);
        // The other desk's change is committed in each round, so the application is rebuilt to
        // match what the form is supposed to have read.
        Run("delete from fitmentapply;"
            "insert into fitmentapply (id, pid, ownerid, ownerensure, [sum], isup) values ('F1', 'R1', 'O1', '1000', "
            "'1937.5', 1)");
        OtherDesk other(ConnectionText("estate"), c.otherDesk);
        ASSERT_EQ(other.Failure(), "");
        // 1937.5 is the sum the form had read; the void compares it with what is stored once the
        // wait is over.
        ExpectFailure(VoidFitment({"F1", "R1", "O1", "1937.5"}), std::string("装修作废失败！\n") + c.reason);
        EXPECT_EQ(other.Finish(), "");
        // isup is still 1, where a completed void would have set it to 0. What differs from the
        // planted row is the other desk's own change.
        EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || isblank || '|' || isup x from "
                        "fitmentapply order by id)"),
                  c.applications);
        EXPECT_EQ(Value("select state || '|' || isup from feebill"), "1|1");
    }
}

// The application form of room R1 opens its owner's application F1 and saves
// its texts into it, the check date and the operator with them; the
// application a former owner left in the room keeps its own.
TEST_F(FitmentWritesTest, TheApplicationFormIsWrittenIntoTheApplicationItOpened)
{
    // F0 lies in the same room under another owner, so the lookup has to match the owner as well
    // as the room.
    Run("insert into fitmentapply (id, pid, ownerid, fitmentcompany) values ('F0', 'R1', 'O9', '旧')");
    EXPECT_EQ(OpenFitmentApplication("R1", "O1"), CString("F1"));
    // The id for R2 is not known beforehand, so the test asks for a non-empty one and for the same
    // id on a second opening, which rules out a new application per opening.
    const CString made = OpenFitmentApplication("R2", "O2");
    EXPECT_FALSE(made.IsEmpty());
    EXPECT_EQ(OpenFitmentApplication("R2", "O2"), made);

    EXPECT_FALSE(SaveFitmentApplication(ApplicationForm()));
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || ifnull(fitmentcompany, '') || '|' || "
                    "ifnull(payee, '') || '|' || ifnull(checkdate, '') || '|' || ifnull(opid, '') x from fitmentapply "
                    "where pid = 'R1' order by id)"),
              "F0|旧|||;F1|装修'队|管理员|2024-03-05|OP'1");
}

// The application form read F1 with nothing entered. Another desk, holding
// its change while this desk saves, voids F1 and opens F2 for the owner,
// ends the decoration, or enters F1's company or check date: the save is
// refused with why and keeps nothing.
TEST_F(FitmentWritesTest, AnApplicationFormSavedAfterAnotherDesksChangeKeepsNothing)
{
    const char* const gone =
        "该装修申请已经作废或装修已经结束，可能是其他操作员刚刚处理过。\n本次保存没有生效，请关闭后重新打开。";
    const char* const changed =
        "该装修申请已经被修改，可能是其他操作员刚刚处理过。\n本次保存没有生效，请关闭后重新打开。";
    // The reason depends on what the save finds after waiting: a voided or deleted F1 counts as
    // gone, while a text differing from the one the form read counts as changed. The deletion case
    // expects an empty string because no application is left.
    const struct {
        std::vector<std::string> otherDesk;
        const char* reason;
        const char* applications;
    } cases[] = {
        {{"update fitmentapply set isblank = '1' where id = 'F1'",
          "insert into fitmentapply (id, pid, ownerid) values ('F2', 'R1', 'O1')"},
         gone,
         "F1|1||;F2|0||"},
        {{"delete from fitmentapply where id = 'F1'"}, gone, ""},
        {{"update fitmentapply set fitmentcompany = '老公司' where id = 'F1'"}, changed, "F1|0|老公司|"},
        {{"update fitmentapply set checkdate = '2024-01-02' where id = 'F1'"}, changed, "F1|0||2024-01-02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherDesk[0]);
        // F1 is recreated without texts, which agrees with the empty values the form claims to
        // have read; the other desk's change is then the sole difference.
        Run("delete from fitmentapply; insert into fitmentapply (id, pid, ownerid) values ('F1', 'R1', 'O1')");
        OtherDesk other(ConnectionText("estate"), c.otherDesk);
        ASSERT_EQ(other.Failure(), "");
        ExpectFailure(SaveFitmentApplication(ApplicationForm()), std::string("保存失败！\n") + c.reason);
        EXPECT_EQ(other.Finish(), "");
        EXPECT_EQ(Value("select ifnull(group_concat(x, ';'), '') from (select id || '|' || isblank || '|' || "
                        "ifnull(fitmentcompany, '') || '|' || ifnull(checkdate, '') x from fitmentapply order by id)"),
                  c.applications);
    }
}

TEST_F(FitmentWritesTest, DepositsArePaidBackIntoTheApplicationOrItsHistoryRow)
{
    EXPECT_FALSE(PayBackDeposits(PayBack()));
    // The refund resets risup from 1 to 0 and enters the operator in both opid and qopid.
    EXPECT_EQ(PaidBack("fitmentapply"), "600|50|2024-04-01|650|OP'1|0|OP'1");

    // A run that refunds nothing new leaves the head office's mark alone.
    Run("update fitmentapply set risup = 1, qopid = ''");
    // Listing the same refunds as already made leaves nothing new to pay, so risup has to stay 1
    // and qopid empty.
    DepositPayBack ending = PayBack();
    for (int i = 0; i < 4; ++i)
        ending.listedRefunds[i] = ending.amounts[i];
    ending.refundsNow = false;
    EXPECT_FALSE(EndFitment(ending));
    // Ending moves the application: the row leaves fitmentapply and turns up in fithistory with
    // its refunds.
    EXPECT_EQ(Value("select count(*) from fitmentapply"), "0");
    EXPECT_EQ(PaidBack("fithistory"), "600|50|2024-04-01|650|OP'1|1|");

    // The application is no longer there, so neither a second ending nor a late refund finds a row
    // to write to.
    ExpectFailure(EndFitment(ending), "保存失败！\n该装修已经结束或已作废，可能是其他收费台刚刚处理过。");
    ExpectFailure(PayBackDeposits(PayBack()), "保存失败！");
}

TEST_F(FitmentWritesTest, ARefusedPayBackOrEndKeepsNothing)
{
    const std::string before = PaidBack("fitmentapply");
    // Triggers on both tables refuse updates, so ending fails whichever of them it updates first.
    Run("create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end;"
        "create trigger refuse_history before update on fithistory begin select raise(abort, 'refused'); end");
    ExpectFailure(PayBackDeposits(PayBack()), "保存失败！\n");
    ExpectFailure(EndFitment(PayBack()), "保存失败！\n");
    EXPECT_EQ(PaidBack("fitmentapply"), before);
    // No copy may remain in the history when ending fails, or the decoration would exist in both
    // tables.
    EXPECT_EQ(Value("select count(*) from fithistory"), "0");
}

}  // namespace fitment_writes_test
