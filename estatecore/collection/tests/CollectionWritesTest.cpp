/*
 * Runs the collection desk's database writes and reads the tables back to see what they kept. A
 * test puts its starting rows in with SQL, calls a write through a small helper or directly, and
 * checks the returned Notice, which tests false when the write went through and otherwise holds
 * the text for the operator. Failures come about in two ways: a row no longer matches what the
 * desk listed, or a trigger aborts a statement halfway. In both cases the tables are compared with
 * their earlier state, so a partly kept write shows up. The derived fixtures add their own rows
 * after the base SetUp has run.
 */
#include "estatecore/collection/CollectionWrites.h"

#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/core/tests/AccountSetFixture.h"

namespace collection_writes_test {

const char* const kNow = "2008-09-20 10:00:00";

// The collection desk's writes without a window: what each writes, and that a
// refusal or a refused statement keeps nothing of it.
class CollectionWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        // Empties the queue of rooms before the test starts, so that Queued() returns just what
        // the tested write appended.
        Run("update config set va = '' where name = 'chargeroomid'");
    }

    // Gives one string per row with the columns joined by "|"; an empty or null column shows as
    // nothing between two bars. The leading :: is needed, because a plain Rows here would find
    // this member and call itself.
    static std::vector<std::string> Rows(const char* sql) { return ::Rows(sql); }
    // The queue is one string with a comma after each entry: one write for room 0101 leaves
    // "0101,", two writes leave "0101,0101,".
    static std::string Queued() { return ::Value("select va from config where name = 'chargeroomid'"); }

    // Makes the next matching statement fail with the message "refused". The trigger fires per
    // row, so an update or delete that matches no row still succeeds; the test must have a
    // matching row in place. The abort undoes that one statement only, which leaves earlier
    // statements of the same write for the write itself to roll back. The trigger's name is fixed,
    // so a second call in one test needs "drop trigger refuse" first.
    static void Refuse(const char* when, const char* table)
    {
        CString sql;
        sql.Format("create trigger refuse before %s on %s begin select raise(abort, 'refused'); end", when, table);
        Run(sql);
    }

    // The writes of a collection whose time no other row of its room or client carries.
    static Notice Take(const DepositPayment& payment)
    {
        CString time;
        return TakeDeposit(payment, time);
    }
    static Notice Refund(const DepositRefund& refund)
    {
        CString time;
        return RefundDeposit(refund, time);
    }
    static Notice Charge(const std::vector<NamedRow>& lines, const char* time, const char* operatorId,
                         const char* payment)
    {
        // The wanted time goes in through the last argument here, not inside a record as with Take
        // and Refund, so the literal is copied into a variable the call can write to.
        CString written = time;
        return ChargeNonBusinessFees(lines, "CL1", operatorId, payment, written);
    }
    // A fee line as the fee form lists it: name, unit price, quantity, amount and remark.
    static NamedRow Line(const char* id, const std::vector<CString>& listed)
    {
        // The label is built from the first listed value, so the list must not be empty. A refusal
        // quotes this label to tell the operator which fee was concerned.
        return {{NonBusinessFeeScope(id), listed}, "营业外费用“" + listed[0] + "”"};
    }
    static Notice Save(const PurchaseEntry& entry, const std::function<void()>& step)
    {
        // The step callback is passed through unchanged; it runs once for each purchase in the
        // entry.
        CString time;
        return SavePurchases(entry, step, time);
    }

    // A write failure reports the action's text and the database's reason.
    static void ExpectFailure(const Notice& notice, const char* text)
    {
        const std::string shown = notice.text.toStdString();
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        // The added newline makes the action's text the whole first line.
        EXPECT_EQ(shown.rfind(std::string(text) + "\n", 0), 0u) << shown;
        // The word comes from the trigger that Refuse creates, so finding it shows that the
        // database's own message reached the operator.
        EXPECT_NE(shown.find("refused"), std::string::npos) << shown;
    }
};

// Room 0101 (held by company K1) takes for its next collection the first
// second at which no row that a receipt or refund note of the room finds by
// time is written; rows of another room or holder leave the second free.
TEST_F(CollectionWritesTest, ACollectionTakesTheFirstSecondItsRoomDoesNotCarry)
{
    // The owner matters because deposits are stored by company and not by room: a deposit of K1
    // blocks the second for room 0101, one of K2 does not.
    Run("insert into room (id, pid, num, name, ownerid) values ('R1', 'C1', '0101', '0101', 'K1'), "
        "('R2', 'C1', '0102', '0102', 'K2')");
    struct Case {
        const char* table;
        const char* row;  // its values at 10:00:00
        const char* free;
    };
    // The tables name the room in different ways: by number in roomid or cnum, by owner in
    // companyid, and by the room's id R1 in pid. The last two cases belong to room 0102 and
    // company K2, so 10:00:00 stays free.
    const Case cases[] = {
        {"propertyfee", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"watandele", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"othercharge", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"oncecharge", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"buycharge", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"[statistics]", "(id, roomid, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"nbfee", "(id, cnum, chargetime) values ('X', '0101', 'T')", "10:00:01"},
        {"refundment", "(id, roomid, redate) values ('X', '0101', 'T')", "10:00:01"},
        {"foregiftmng", "(id, companyid, paydate) values ('X', 'K1', 'T')", "10:00:01"},
        {"foregiftmng", "(id, companyid, qdate) values ('X', 'K1', 'T')", "10:00:01"},
        {"fithistory", "(id, pid, chargedate) values ('X', 'R1', 'T')", "10:00:01"},
        {"fitmentapply", "(id, pid, chargedate) values ('X', 'R1', 'T')", "10:00:01"},
        {"propertyfee", "(id, roomid, chargetime) values ('X', '0102', 'T')", "10:00:00"},
        {"foregiftmng", "(id, companyid, paydate) values ('X', 'K2', 'T')", "10:00:00"},
    };
    for (const Case& c : cases) {
        CString row = c.row;
        // The quotes are part of the searched text, so only the placeholder value is replaced and
        // no other letter T in the row.
        row.Replace("'T'", "'2008-09-20 10:00:00'");
        Run("insert into " + CString(c.table) + " " + row);
        EXPECT_EQ(FreeChargeTime("2008-09-20 10:00:00", {"0101"}), "2008-09-20 " + CString(c.free)) << c.row;
        // A deleted fitment application moves to the history.
        Run("delete from " + CString(c.table) + "; delete from fithistory");
    }
    // Each second taken sends the collection on to the next, past midnight too.
    Run("insert into propertyfee (id, roomid, chargetime) values ('X1', '0101', '2008-09-20 23:59:58'), "
        "('X2', '0102', '2008-09-20 23:59:59')");
    // 23:59:58 is taken by X1 in room 0101 and 23:59:59 by X2 in room 0102. Both rooms are in the
    // list, so the first second free for both is midnight of the next day.
    EXPECT_EQ(FreeChargeTime("2008-09-20 23:59:58", {"0102", "0101"}), "2008-09-21 00:00:00");
    // With no rooms given there is nothing to collide with, so the time comes back unchanged
    // although X1 carries it.
    EXPECT_EQ(FreeChargeTime("2008-09-20 23:59:58", {}), "2008-09-20 23:59:58");
}

TEST_F(CollectionWritesTest, DepositIsTakenAndRefundedOnce)
{
    // The apostrophe in the remark would end an SQL string early if it were not escaped; reading
    // it back whole shows that it is.
    EXPECT_FALSE(Take({"D1", "K1", "装修押金", "500", "交'款", "12", kNow, "0102"}));
    EXPECT_EQ(Rows("select name, paysum, paydate, state, remark, companyid, opid from foregiftmng"),
              std::vector<std::string>{"装修押金|500|2008-09-20 10:00:00|0|交'款|K1|12"});

    // Another desk's refund, or a deposit no longer of that amount or company.
    const DepositRefund refund{"D1", "K1", "500", "450", "退'款", "OP2", "2008-09-21 09:00:00", "0102"};
    DepositRefund otherAmount = refund;
    otherAmount.paid = "400";
    DepositRefund otherCompany = refund;
    otherCompany.companyId = "K2";
    // Both mismatches are tried while the deposit is still open. They must leave it at state 0, or
    // the matching refund after the loop would be refused too.
    for (const DepositRefund& refused : {otherAmount, otherCompany}) {
        const Notice notice = Refund(refused);
        EXPECT_EQ(notice.text, "该押金已退款，本次退款没有保存。");
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);
    }
    EXPECT_FALSE(Refund(refund));
    // The same refund matches in amount and company but now finds state 1, so a second payout is
    // turned away with the same text.
    EXPECT_EQ(Refund(refund).text, "该押金已退款，本次退款没有保存。");
    EXPECT_EQ(Rows("select qsum, qdate, state, qopid, qremark from foregiftmng"),
              std::vector<std::string>{"450|2008-09-21 09:00:00|1|OP2|退'款"});
}

TEST_F(CollectionWritesTest, RefusedDepositWritesReportTheReason)
{
    Refuse("insert", "foregiftmng");
    ExpectFailure(Take({"D1", "K1", "押金", "500", "", "12", kNow, "0102"}), "保存失败！");
    Run("drop trigger refuse");
    // The deposit is written directly, with the amount and company that the refund below names.
    // Without a matching row the update would touch nothing, the trigger would not fire, and the
    // refund would be refused for another reason.
    Run("insert into foregiftmng (id, pid, name, paysum, state, companyid) values ('D1', '0', '押金', '500', '0', "
        "'K1')");
    Refuse("update", "foregiftmng");
    ExpectFailure(Refund({"D1", "K1", "500", "500", "", "12", kNow, "0102"}), "退款失败！");
    EXPECT_EQ(Rows("select state from foregiftmng"), std::vector<std::string>{"0"});
}

// Bills B1 (two lines) and B2 of room 0101, and a bill numbered B1 of
// another room; the lines' charge rows are property fees.
class VoidBillsTest : public CollectionWritesTest {
protected:
    void SetUp() override
    {
        CollectionWritesTest::SetUp();
        // The two flags run in opposite directions: a valid bill has state 1 and a void one 0,
        // while a valid charge has isblank 0 and a void one 1.
        Run("insert into feebill (id, pid, billnum, roomid, state) values ('F1', '0', 'B1', '0101', '1'), "
            "('F2', '0', 'B2', '0101', '1'), ('F3', '0', 'B1', '0102', '1');"
            "insert into propertyfee (id, name, roomid, charge, isblank) values ('P1', '物业费', '0101', '10', '0'), "
            "('P2', '车位费', '0101', '20', '0'), ('P3', '物业费', '0101', '30', '0'), "
            "('P4', '物业费', '0102', '40', '0')");
    }
    static std::vector<std::string> States()
    {
        // Puts bills and charges in one list sorted by id, F before P. Voiding turns "F1|1" into
        // "F1|0" but "P1|0" into "P1|1".
        return Rows("select id, state from feebill union all select id, isblank from propertyfee order by 1");
    }
};

TEST_F(VoidBillsTest, VoidsTheRoomsBillsAndTheirCharges)
{
    // B1 is passed twice, once per charge line. By the second pair its bill may already be void
    // through this same call, which must not count as another desk's voiding. F3 has the same
    // number in room 0102 and has to stay valid.
    EXPECT_FALSE(VoidBills("0101", {{"B1", "P1"}, {"B1", "P2"}, {"B2", "P3"}}));
    EXPECT_EQ(States(), (std::vector<std::string>{"F1|0", "F2|0", "F3|1", "P1|1", "P2|1", "P3|1", "P4|0"}));
    EXPECT_EQ(Queued(), "0101,");
}

TEST_F(VoidBillsTest, BillVoidedMeanwhileKeepsNothing)
{
    Run("update feebill set state = '0' where id = 'F2'");
    const std::vector<std::string> before = States();
    // B1 can still be voided and stands before B2, so the unchanged states below show that the
    // work on B1 and P1 is given up as well.
    const Notice notice = VoidBills("0101", {{"B1", "P1"}, {"B2", "P3"}});
    EXPECT_EQ(notice.text, "单据B2已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存。");
    EXPECT_EQ(States(), before);
    EXPECT_EQ(Queued(), "");

    Run("update feebill set state = '1' where id = 'F2'");
    Refuse("update", "propertyfee");
    ExpectFailure(VoidBills("0101", {{"B1", "P1"}}), "作废失败！");
    // The trigger sits on the charges, yet the bill is checked: a bill voided without its charge
    // would be half a write.
    EXPECT_EQ(Rows("select state from feebill where id = 'F1'"), std::vector<std::string>{"1"});
}

TEST_F(CollectionWritesTest, RefundItemBelongsToItsMonth)
{
    // The day given is the 17th of June, but belongdate is stored as the first of that month,
    // 2008-06-01. The charge time stays empty.
    EXPECT_FALSE(SaveRefundItem({"I1", "O1", "12.5", "多'收", "物业费", "2.5", "2008-06-17"}));
    EXPECT_EQ(Rows("select pid, charge, remark, name, chargetime, belongdate, unprice from refundmentc"),
              std::vector<std::string>{"O1|12.5|多'收|物业费||2008-06-01|2.5"});
    Refuse("insert", "refundmentc");
    ExpectFailure(SaveRefundItem({"I2", "O1", "1", "", "物业费", "1", "2008-06-17"}), "保存失败！");
}

// Unpaid one-off charges X1 (垃圾费, assigned to the room) and X2 (搬家费) of room 0101.
class OnceChargeWritesTest : public CollectionWritesTest {
protected:
    void SetUp() override
    {
        CollectionWritesTest::SetUp();
        // U1 links the room to the charge name 垃圾费, the name of X1. Collecting X1 removes this
        // link, so its count tells whether a collection was kept.
        Run("insert into ONCECHARGE (id, pid, roomid, name, charge, readtime, sign, amount) values "
            "('X1', '0', '0101', '垃圾费', '5', '2008-09-01', '未收', '1'), "
            "('X2', '0', '0101', '搬家费', '50', '2008-09-02', '未收', '1');"
            "insert into usercharge (id, roomid, chargetype, style) values ('U1', '0101', '垃圾费', '其它费用')");
    }
    // The total of 55 is the sum of the two listed charges, 5 and 50.
    static OnceCollection Collection() { return {"0101", {kX1, kX2}, "55", kNow, "OP2"}; }
    // The charges as listed.
    inline static const ListedHandCharge kX1{"X1", {"垃圾费", "5", "2008-09-01", ""}};
    inline static const ListedHandCharge kX2{"X2", {"搬家费", "50", "2008-09-02", ""}};
    static std::vector<std::string> Charges()
    {
        // reopid holds whoever entered or last changed the charge, and opid whoever collected it,
        // so opid and chargetime are empty while the charge is unpaid.
        return Rows("select id, name, charge, readtime, remark, sign, chargetime, opid, reopid from ONCECHARGE "
                    "order by id");
    }
};

TEST_F(OnceChargeWritesTest, AddsAndChangesAnUnpaidCharge)
{
    // The flag starts out true, so the check below passes only if the write itself sets it to
    // false.
    bool refused = true;
    EXPECT_FALSE(SaveOnceCharge({"X3", "0101", "停车费", "8", "2008-09-03", "'临时'", "12", {}, true}, refused));
    EXPECT_FALSE(refused);
    // The inner braces are the values the desk had listed. The change goes ahead only while the
    // stored row still equals them; a new charge, as above, has none to compare.
    EXPECT_FALSE(SaveOnceCharge(
        {"X1", "0101", "清洁费", "7", "2008-09-04", "改", "OP2", {"垃圾费", "5", "2008-09-01", ""}, false}, refused));
    EXPECT_EQ(Charges(),
              (std::vector<std::string>{"X1|清洁费|7|2008-09-04|改|未收|||OP2", "X2|搬家费|50|2008-09-02||未收|||",
                                        "X3|停车费|8|2008-09-03|'临时'|未收|||12"}));
    // Each save adds its own entry, and a room already in the queue is added again.
    EXPECT_EQ(Queued(), "0101,0101,");
}

// A charge collected, changed in any listed column or deleted since it was
// listed refuses its change, its delete and the collection, keeping nothing.
TEST_F(OnceChargeWritesTest, ChargeCollectedChangedOrDeletedMeanwhileIsRefused)
{
    // One meddling for the paid mark, one for each of the four listed values, and one for the
    // missing row, so a comparison that skips a column is caught.
    const char* const meddles[] = {
        "update ONCECHARGE set sign = '已收' where id = 'X1'",
        "update ONCECHARGE set name = '清洁费' where id = 'X1'",
        "update ONCECHARGE set charge = '6' where id = 'X1'",
        "update ONCECHARGE set readtime = '2008-09-05' where id = 'X1'",
        "update ONCECHARGE set remark = '改' where id = 'X1'",
        "delete from ONCECHARGE where id = 'X1'",
    };
    const CString changed = "其它费用“垃圾费”已经被修改或删除，可能是其他操作员刚刚处理过。\n";
    for (const char* meddle : meddles) {
        SCOPED_TRACE(meddle);
        // X1 is put back before each meddling, because the one before left it changed or gone. The
        // delete comes first since X1 usually still exists and would otherwise be there twice.
        Run(std::string("delete from ONCECHARGE where id = 'X1';"
                        "insert into ONCECHARGE (id, pid, roomid, name, charge, readtime, sign, amount) values "
                        "('X1', '0', '0101', '垃圾费', '5', '2008-09-01', '未收', '1');") +
            meddle);
        // Taken after the meddling, so the other desk's change is part of what must be preserved.
        const std::vector<std::string> before = Charges();
        bool refused = false;
        Notice notice =
            SaveOnceCharge({"X1", "0101", "清洁费", "7", "2008-09-04", "", "12", kX1.listed, false}, refused);
        // True means that the listed data is out of date and must be queried again; a statement
        // the database rejects leaves the flag false.
        EXPECT_TRUE(refused);
        EXPECT_EQ(notice.text, "保存失败！\n" + changed + "本次保存没有生效，请重新查询。");
        EXPECT_EQ(notice.icon, NoticeIcon::Warning);

        refused = false;
        // The untouched X2 comes first, so finding it still there shows that one stale row cancels
        // the whole delete.
        notice = DeleteOnceCharges("0101", {kX2, kX1}, refused);
        EXPECT_TRUE(refused);
        EXPECT_EQ(notice.text, "删除失败！\n" + changed + "本次删除没有生效，请重新查询。");

        CString time;
        notice = CollectOnceCharges(Collection(), time);
        EXPECT_EQ(notice.text, "收取费用失败！\n" + changed + "本次收费没有生效，请重新查询。");
        EXPECT_EQ(notice.caption, "提示");
        EXPECT_EQ(Charges(), before);
        EXPECT_EQ(Rows("select count(*) from usercharge"), std::vector<std::string>{"1"});
        EXPECT_EQ(Queued(), "");
        EXPECT_EQ(Rows("select count(*) from [statistics]"), std::vector<std::string>{"0"});
    }
}

TEST_F(OnceChargeWritesTest, DeletesTheCharges)
{
    bool refused = true;
    EXPECT_FALSE(DeleteOnceCharges("0101", {kX1, kX2}, refused));
    EXPECT_FALSE(refused);
    EXPECT_TRUE(Charges().empty());
    // Two charges deleted in one call queue their room once, unlike two separate saves.
    EXPECT_EQ(Queued(), "0101,");
}

TEST_F(OnceChargeWritesTest, CollectsEveryChargeWithTheTakings)
{
    CString time;
    EXPECT_FALSE(CollectOnceCharges(Collection(), time));
    // The string goes in empty and comes back with the time actually written, which can be later
    // than the requested one if the room already carries that second.
    EXPECT_EQ(time, "2008-09-20 10:00:00");
    EXPECT_EQ(Charges(), (std::vector<std::string>{"X1|垃圾费|5|2008-09-01||已收|2008-09-20 10:00:00|OP2|",
                                                   "X2|搬家费|50|2008-09-02||已收|2008-09-20 10:00:00|OP2|"}));
    EXPECT_EQ(Rows("select count(*) from usercharge"), std::vector<std::string>{"0"});
    EXPECT_EQ(Rows("select smoney, fmoney, chargetime, roomid from [statistics]"),
              std::vector<std::string>{"55|55|2008-09-20 10:00:00|0101"});
    EXPECT_EQ(Queued(), "0101,");
}

TEST_F(OnceChargeWritesTest, RefusedStatementsKeepNothing)
{
    const std::vector<std::string> before = Charges();
    Refuse("insert", "[statistics]");
    CString time;
    // The takings row is only one part of the collection. The charges and the usercharge link are
    // compared at the end of the test, so marks made on them before the abort must be rolled back.
    const Notice collected = CollectOnceCharges(Collection(), time);
    ExpectFailure(collected, "收取费用失败！");
    EXPECT_EQ(collected.caption, "提示");
    Run("drop trigger refuse");
    Refuse("update", "ONCECHARGE");
    bool refused = true;
    ExpectFailure(SaveOnceCharge({"X1", "0101", "清洁费", "7", "2008-09-04", "", "12", kX1.listed, false}, refused),
                  "保存失败！");
    EXPECT_FALSE(refused);
    Run("drop trigger refuse");
    Refuse("delete", "ONCECHARGE");
    ExpectFailure(DeleteOnceCharges("0101", {kX1}, refused), "删除失败！");
    EXPECT_FALSE(refused);
    EXPECT_EQ(Charges(), before);
    EXPECT_EQ(Rows("select count(*) from usercharge"), std::vector<std::string>{"1"});
    EXPECT_EQ(Queued(), "");
}

TEST_F(CollectionWritesTest, NonBusinessFeesAreEnteredChangedAndCharged)
{
    EXPECT_FALSE(SaveNonBusinessFee({"N1", "现金", "C01", "CL1", "场地费", "100", "2", "200", "'备注'", "IT1", "12"}));
    EXPECT_FALSE(SaveNonBusinessFee({"N2", "现金", "C01", "CL1", "广告费", "50", "1", "50", "", "IT2", "12"}));
    const NamedRow entered = Line("N1", {"场地费", "100", "2", "200", "'备注'"});
    // The form's own id is blank: the row to change is found through the listed fee passed as the
    // second argument.
    EXPECT_FALSE(
        SaveNonBusinessFee({"", "支票", "C01", "CL1", "场地费", "100", "3", "300", "改", "IT1", "OP2"}, &entered));
    EXPECT_FALSE(DeleteNonBusinessFees({Line("N2", {"广告费", "50", "1", "50", ""})}));
    // The line carries the values from the change above, 3 and 300, since the fee is compared with
    // its stored row again. The first listing with 2 and 200 would now be refused.
    EXPECT_FALSE(Charge({Line("N1", {"场地费", "100", "3", "300", "改"})}, kNow, "OP2", "转账"));
    // N1 has gone from 2 units and 200 to 3 and 300, and its payment from 现金 through 支票 to 转账. N2
    // was deleted, so one row is left.
    EXPECT_EQ(Rows("select id, reopid, style, cnum, cid, name, unprice, amount, charge, remark, chargetime, itemid, "
                   "opid from nbfee"),
              std::vector<std::string>{"N1|OP2|转账|C01|CL1|场地费|100|3|300|改|2008-09-20 10:00:00|IT1|OP2"});

    EXPECT_FALSE(SaveNonBusinessFee({"N4", "现金", "C01", "CL1", "场地费", "1", "1", "1", "", "", "12"}));
    const NamedRow n4 = Line("N4", {"场地费", "1", "1", "1", ""});
    Refuse("update", "nbfee");
    ExpectFailure(Charge({n4}, "2008-09-21 10:00:00", "12", "现金"), "收费失败！");
    Run("drop trigger refuse");
    Refuse("delete", "nbfee");
    ExpectFailure(DeleteNonBusinessFees({n4}), "删除失败！");
    Run("drop trigger refuse");
    Refuse("insert", "nbfee");
    ExpectFailure(SaveNonBusinessFee({"N3", "现金", "C01", "CL1", "场地费", "1", "1", "1", "", "", "12"}),
                  "保存失败！");
    // N4 still has no charge time, so the aborted collection left no trace, and N3 was never
    // added.
    EXPECT_EQ(Rows("select id, chargetime from nbfee order by id"),
              (std::vector<std::string>{"N1|2008-09-20 10:00:00", "N4|"}));
}

// After this desk listed N1, N2 and N3, another desk collected N2 and changed
// N3's quantity: changing, deleting or collecting a listed fee that is no
// longer as listed keeps nothing and names it.
TEST_F(CollectionWritesTest, NonBusinessFeeCollectedMeanwhileIsRefused)
{
    const std::vector<CString> listed{"场地费", "100", "1", "100", ""};
    // The three fees have identical values, so N1 stays as listed while the refusals for N2 and N3
    // quote the same name.
    for (const char* id : {"N1", "N2", "N3"})
        EXPECT_FALSE(SaveNonBusinessFee({id, "现金", "C01", "CL1", "场地费", "100", "1", "100", "", "IT1", "12"}));
    Run("update nbfee set chargetime = '2008-09-19 09:00:00', opid = 'OP9' where id = 'N2';"
        "update nbfee set amount = '2', charge = '200' where id = 'N3'");
    const std::vector<std::string> before =
        Rows("select id, name, amount, charge, chargetime, opid from nbfee order by id");
    const NamedRow n1 = Line("N1", listed);
    const NamedRow changed = Line("N3", listed);
    const NamedRow collected = Line("N2", listed);
    const NonBusinessFeeForm form{"", "现金", "C01", "CL1", "广告费", "5", "1", "5", "", "IT1", "12"};

    // The six writes run while this array is being filled, before the loop checks the first of
    // them. In the multi-row cases the unchanged N1 stands first, so a write that stopped at the
    // stale fee without rolling back would have altered it.
    const struct {
        const char* failure;
        const char* verb;
        Notice notice;
    } cases[] = {
        {"保存失败！", "保存", SaveNonBusinessFee(form, &collected)},
        {"保存失败！", "保存", SaveNonBusinessFee(form, &changed)},
        {"删除失败！", "删除", DeleteNonBusinessFees({n1, collected})},
        {"删除失败！", "删除", DeleteNonBusinessFees({n1, changed})},
        {"收费失败！", "收费", Charge({n1, collected}, kNow, "12", "现金")},
        {"收费失败！", "收费", Charge({n1, changed}, kNow, "12", "现金")},
    };
    for (const auto& refusal : cases) {
        EXPECT_EQ(refusal.notice.text, CString(refusal.failure) +
                                           "\n营业外费用“场地费”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次" +
                                           refusal.verb + "没有生效，请重新查询。");
        EXPECT_EQ(Rows("select id, name, amount, charge, chargetime, opid from nbfee order by id"), before)
            << refusal.verb;
    }
}

// Room 0101's water purchase W1 of June on its bill F1 with another line.
class PurchaseWritesTest : public CollectionWritesTest {
protected:
    void SetUp() override
    {
        CollectionWritesTest::SetUp();
        // The bill line finds its purchase through entityid. L2 points to Q9 and must keep its
        // values when W1 changes.
        Run("insert into buycharge (id, pid, roomid, type, name, charge, reading, chargetime, isblank, isup) values "
            "('W1', '0', '0101', '水表', '冷水', '30', '10', '2008-06-15 10:00:00', '0', '1');"
            "insert into feebill (id, pid, roomid, chargetime, isup) values ('F1', '0', '0101', '2008-06-15 10:00:00', "
            "1);"
            "insert into feebillitem (id, pid, entityid, charge, amount) values ('L1', 'F1', 'W1', '30', '10'), "
            "('L2', 'F1', 'Q9', '5', '1')");
    }
    static std::vector<std::string> Purchases()
    {
        return Rows("select roomid, type, name, charge, reading, chargetime, reopid, isup from buycharge order by "
                    "roomid, chargetime");
    }
};

TEST_F(PurchaseWritesTest, AddsPurchasesAndChangesListedOnes)
{
    int steps = 0;
    const auto step = [&steps] { ++steps; };
    // With false the entry adds new rows, even for the item that carries the id W1: the June
    // purchase stays and room 0101 gets a second row. With true, as further down, W1 itself is
    // rewritten.
    EXPECT_FALSE(Save({{{"", "0102", "冷水", "15", "5", ""}, {"W1", "0101", "冷水", "60", "20", "2008-06-15 10:00:00"}},
                       "水表",
                       false,
                       kNow,
                       "OP2"},
                      step));
    // One step for each of the two purchases.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Purchases(), (std::vector<std::string>{"0101|水表|冷水|30|10|2008-06-15 10:00:00||1",
                                                     "0101|水表|冷水|60|20|2008-09-20 10:00:00|OP2|0",
                                                     "0102|水表|冷水|15|5|2008-09-20 10:00:00|OP2|0"}));

    EXPECT_FALSE(
        Save({{{"W1", "0101", "冷水", "45", "15", "2008-06-15 10:00:00"}}, "水表", true, "2008-09-21 08:00:00", "12"},
             step));
    EXPECT_EQ(Rows("select charge, reading, chargetime, isup from buycharge where id = 'W1'"),
              std::vector<std::string>{"45|15|2008-09-21 08:00:00|0"});
    // The bill follows the changed purchase: L1 takes the new 45 and 15 while L2 stays. The bill
    // also takes the new time, and isup goes back from 1 to 0 on both purchase and bill.
    EXPECT_EQ(Rows("select id, charge, amount from feebillitem order by id"),
              (std::vector<std::string>{"L1|45|15", "L2|5|1"}));
    EXPECT_EQ(Rows("select chargetime, isup from feebill"), std::vector<std::string>{"2008-09-21 08:00:00|0"});
}

TEST_F(PurchaseWritesTest, PurchaseChangedMeanwhileKeepsNothing)
{
    const std::vector<std::string> before = Purchases();
    // W1 is given with the time 2008-06-14 but is stored with 2008-06-15, which stands for a
    // change by another desk. The purchase for room 0102 comes first and has nothing wrong with
    // it, yet it must not be kept.
    const PurchaseEntry entry{
        {{"", "0102", "冷水", "15", "5", ""}, {"W1", "0101", "冷水", "45", "15", "2008-06-14 10:00:00"}},
        "水表",
        true,
        kNow,
        "12"};
    const Notice notice = Save(entry, [] {});
    EXPECT_EQ(notice.text, "房间0101的购买记录已被其他收费台修改或作废。\n本次更新没有保存，请重新查询。");
    EXPECT_EQ(Purchases(), before);

    Refuse("insert", "buycharge");
    ExpectFailure(Save({{{"", "0102", "冷水", "15", "5", ""}}, "水表", false, kNow, "12"}, [] {}), "保存失败！");
    EXPECT_EQ(Purchases(), before);
}

// Rooms 0101 (cell C1, which the administrator may edit) and 0102 (cell C2)
// owe a water reading, a one-off charge, a month's property fee and a year's
// sanitation fee.
class ArrearsWritesTest : public CollectionWritesTest {
protected:
    void SetUp() override
    {
        CollectionWritesTest::SetUp();
        // The right 'E' is given to operator 12 for cell C1 only. Room 0102 lies in C2, so
        // collecting for it is refused.
        Run("insert into room (id, pid, num, name) values ('R1', 'C1', '0101', '0101'), ('R2', 'C2', '0102', '0102');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('G1', '0', '12', 'C1', 'E');"
            "insert into watandele (id, roomid, name, charge, state) values ('M1', '0101', '冷水', '30', '未收');"
            "insert into ONCECHARGE (id, pid, roomid, name, charge, sign) values ('X1', '0', '0101', '搬家费', '50', "
            "'未收')");
        LogInAdmin("");
    }
    static std::vector<ListedArrear> Listed()
    {
        // M1 is listed at 31 although 30 is stored, which shows that the listed amount is what
        // gets written. The last value is the period: "2008-09" is split into year and month, and
        // "2008-01-01..2008-12-31" into start and end.
        return {{"M1", "0101", "水表", "冷水", "31", ""},
                {"X1", "0101", "其它费用", "搬家费", "50", ""},
                {"U1", "0101", "物业费", "物业管理费", "250", "2008-09"},
                {"U2", "0101", "周期性费用", "卫生'费", "120", "2008-01-01..2008-12-31"}};
    }
    // Gathers the results from the four tables in a fixed order, with the amount, time and
    // operator always in columns two to four. An empty table adds no rows.
    static std::vector<std::string> Written()
    {
        std::vector<std::string> rows;
        for (const char* sql : {"select id, charge, chargetime, opid, state from watandele",
                                "select id, charge, chargetime, opid, sign from ONCECHARGE",
                                "select pid, charge, chargetime, opid, chargeyear, chargemonth, name, style from "
                                "propertyfee order by pid",
                                "select roomid, charge, chargetime, opid, name, starttime, endtime from othercharge"})
            for (const std::string& row : Rows(sql))
                rows.push_back(row);
        return rows;
    }
};

TEST_F(ArrearsWritesTest, CollectsEveryListedRow)
{
    int steps = 0;
    bool refused = true;
    CString time;
    EXPECT_FALSE(CollectArrears(
        {Listed(), kNow, "12"}, refused, [&steps] { ++steps; }, time));
    EXPECT_EQ(time, kNow);
    EXPECT_FALSE(refused);
    // One step per listed row, whichever table it is written to.
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(Written(), (std::vector<std::string>{
                             "M1|31|2008-09-20 10:00:00|12|已收",
                             "X1|50|2008-09-20 10:00:00|12|已收",
                             "U1|250|2008-09-20 10:00:00|12|2008|09|物业管理费|物业费",
                             "0101|120|2008-09-20 10:00:00|12|卫生'费|2008-01-01|2008-12-31",
                         }));
    // A collection of arrears queues "%" in place of a room number.
    EXPECT_EQ(Queued(), "%,");
}

TEST_F(ArrearsWritesTest, RoomNotEditableOrCollectedMeanwhileKeepsNothing)
{
    std::vector<ListedArrear> otherCell = Listed();
    otherCell.insert(otherCell.begin(), {"X2", "0102", "其它费用", "搬家费", "50", ""});
    // The month is stored as '9' while the list says "2008-09", so the two must be compared
    // without regard to the leading zero for the fee to count as collected.
    Run("insert into propertyfee (id, pid, roomid, chargeyear, chargemonth, style, isrefundment, isblank) values "
        "('P0', 'U1', '0101', '2008', '9', '物业费', '未退', 0)");
    const std::vector<std::string> before = Written();
    const struct {
        std::vector<ListedArrear> rows;
        const char* refusal;
    } cases[] = {
        {otherCell, "您没有房间0102的编辑权限，不能为它收费！\n本次收费没有保存。"},
        {Listed(), "房间0101的物业管理费已经收取，可能是其他收费台刚刚收过。\n本次收费没有保存，请重新查询后再收费。"},
    };
    // The collected fee is present in both cases, yet the first is refused for the missing right.
    // In the second, U1 is the third row, so the meter reading and the one-off charge before it
    // must also remain unpaid.
    for (const auto& listed : cases) {
        bool refused = false;
        CString time;
        const Notice notice = CollectArrears(
            {listed.rows, kNow, "12"}, refused, [] {}, time);
        EXPECT_TRUE(refused);
        EXPECT_EQ(notice.text, listed.refusal);
        EXPECT_EQ(notice.caption, "失败");
        EXPECT_EQ(Written(), before);
        EXPECT_EQ(Queued(), "");
    }
}

TEST_F(ArrearsWritesTest, RefusedStatementKeepsNothing)
{
    const std::vector<std::string> before = Written();
    // Only the yearly fee, the last listed row, is written to this table, so the other three rows
    // must be undone along with it.
    Refuse("insert", "othercharge");
    bool refused = true;
    CString time;
    const Notice notice = CollectArrears(
        {Listed(), kNow, "12"}, refused, [] {}, time);
    EXPECT_FALSE(refused);
    ExpectFailure(notice, "收费失败！");
    EXPECT_EQ(notice.caption, "失败");
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(Queued(), "");
}

}  // namespace collection_writes_test
