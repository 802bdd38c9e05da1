/*
 * Puts single uploads and replays through refusals, changes in mid-step and repeats, and checks
 * that a row counts as sent only when the head office holds it. The local isup flag runs through
 * the tests: 0 is waiting, 2 taken but not sent, 1 sent. Triggers cause the trouble, either
 * raising an error on the head office or changing the office's row while it is being sent. Where a
 * refusal was caused, its reason is then removed and the step run again, to show that nothing is
 * lost or doubled.
 */
#include "UploadFixture.h"

#include <QString>

namespace upload_paths_test {

class UploadPathsTest : public UploadFixture {
protected:
    std::string Estates(int count, const char* name)
    {
        // Ids are zero-padded to 32 characters so that each takes the same room in a batch's list;
        // k = 7 gives 31 zeros and a 7. The count must be at least 1, or the statement has no
        // values.
        std::string values;
        for (int k = 0; k < count; ++k)
            values += (k ? "," : "") +
                      ("('" + QString("%1").arg(k, 32, 10, QChar('0')).toStdString() + "', '" + name + "', 0)");
        return "insert into ESTATE (ID, NAME, isup) values " + values;
    }

    // The tests rely on the first table mapping being the one from ESTATE to ZVPA_PM_AREA. It is
    // returned by value because the mapping it comes from ends with the call.
    static UploadDescription Areas() { return BuildUploadMapping("S1").byTable.front(); }
};

TEST_F(UploadPathsTest, NothingWaitingSendsNothing)
{
    // Any row reaching the area table would raise an error, so success with a count of 0 shows
    // that none was sent.
    RunOffice("create trigger refuse before insert on ZVPA_PM_AREA begin select raise(abort, 'refused'); end");
    EXPECT_TRUE(m_engine->UploadTable(&m_work, Areas()));
    EXPECT_EQ(m_engine->GetErrorCount(), 0);
}

// Ids of 32 characters: 58 of them fill a list (2,032 characters). A refused
// row fails its own batch alone; the others arrive, and the refused batch's
// rows keep waiting until the next pass sends them.
TEST_F(UploadPathsTest, BatchesAreCutAtTwoThousandCharacters)
{
    Run(Estates(130, "东苑"));
    RunOffice("create trigger refuse before insert on ZVPA_PM_AREA when new.name = 'bad' "
              "begin select raise(abort, 'refused'); end");
    // 130 rows make batches of 58, 58 and 14, and the cases refuse the first and the last row of
    // each: 57 ends the first batch, 58 and 115 bound the second, 116 opens the third. The second
    // number is the size of the batch that was hit, so refusing row 116 leaves 14 waiting and 116
    // arrived.
    const struct {
        int refused;
        int waiting;
    } cases[] = {{0, 58}, {57, 58}, {58, 58}, {115, 58}, {116, 14}, {129, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        // Every case starts afresh with all rows waiting and one of them bad; head-office rows and
        // errors would otherwise carry over from the case before.
        Run("update estate set isup = 0, name = case when id = '" +
            QString("%1").arg(c.refused, 32, 10, QChar('0')).toStdString() + "' then 'bad' else '东苑' end");
        RunOffice("delete from ZVPA_PM_AREA");
        m_engine->ResetErrorCount();
        EXPECT_FALSE(m_engine->UploadTable(&m_work, Areas()));
        EXPECT_EQ(m_engine->GetErrorCount(), 1);
        EXPECT_EQ(Value("select count(*) from ZVPA_PM_AREA", &m_office), std::to_string(130 - c.waiting));
        EXPECT_EQ(Value("select count(*) from estate where isup <> 1"), std::to_string(c.waiting));
    }
    // The last case left ids 116 to 129 waiting. With the bad name gone they arrive, and a total
    // of 130 shows that the others were not doubled.
    Run("update estate set name = '东苑'");
    EXPECT_TRUE(m_engine->UploadTable(&m_work, Areas()));
    EXPECT_EQ(Value("select count(*) from ZVPA_PM_AREA", &m_office), "130");
    EXPECT_EQ(Value("select count(*) from estate where isup <> 1"), "0");
}

TEST_F(UploadPathsTest, ARowChangedWhileItIsSentIsSentAgain)
{
    // The trigger below is temporary and exists only on the connection that creates it, so it is
    // made on m_work, where the engine sends.
    Run("insert into ESTATE (ID, NAME, isup) values ('e1', '旧名', 0), ('e2', '西苑', 0)");
    // The office's writer changes e1 between the sending and the flagging.
    RunWork("create temp trigger writer after insert on OPENDATASOURCE('SQLOLEDB', 'Data Source=(local)')"
            ".[hq].[dbo].[ZVPA_PM_AREA] when new.id = 'e1' begin update estate set name = '新名', isup = 0 "
            "where id = 'e1'; end");
    ASSERT_TRUE(m_engine->UploadTable(&m_work, Areas()));
    // e1 went back to 0 while it was being sent, so the flagging has to pass it over; marked 1 all
    // the same, its new name would not be sent.
    EXPECT_EQ(Rows("select id, isup from estate order by id"), (std::vector<std::string>{"e1|0", "e2|1"}));
    RunWork("drop trigger writer");
    ASSERT_TRUE(m_engine->UploadTable(&m_work, Areas()));
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1||新名||S1", "e2||西苑||S1"}));
    EXPECT_EQ(Value("select count(*) from estate where isup = 1"), "2");
}

// A step the head office refuses part of is written not at all, whichever
// connection carries it: the head office keeps its earlier rows, the rows
// stay taken and the change stays queued for the next pass.
TEST_F(UploadPathsTest, ARefusedStepLeavesTheHeadOfficeAndTheQueueAsTheyWere)
{
    CUploadEngine ownConnection(m_settings, &m_office);
    for (CUploadEngine* engine : {m_engine.get(), &ownConnection}) {
        SCOPED_TRACE(engine == &ownConnection ? "own connection" : "fixture's engine");
        RunOffice("delete from ZVPA_PM_AREA");
        RunOffice("insert into ZVPA_PM_AREA (id, name) values ('e1', '旧'), ('e2', '旧')");
        Run("delete from estate; delete from updateinfo");
        Run("insert into ESTATE (ID, NAME, isup) values ('e1', '新', 0), ('e2', '新', 0)");
        Run("insert into updateinfo (id, state, tb, fn, va, ids) values "
            "('q1', 'update', 'ZVPA_PM_AREA', 'name', '改', 'e1,e2')");
        // Both triggers refuse only e2, so a change to e1 would remain visible if the step were
        // not undone as a whole.
        RunOffice("create trigger refuse_insert before insert on ZVPA_PM_AREA when new.id = 'e2' "
                  "begin select raise(abort, 'refused'); end");
        RunOffice("create trigger refuse_update before update on ZVPA_PM_AREA when new.id = 'e2' "
                  "begin select raise(abort, 'refused'); end");
        engine->ResetErrorCount();
        EXPECT_FALSE(engine->UploadTable(&m_work, Areas()));
        EXPECT_FALSE(engine->ReplayUpdateInfo(&m_work));
        EXPECT_EQ(engine->GetErrorCount(), 2);
        EXPECT_EQ(Rows("select id, name from ZVPA_PM_AREA order by id", &m_office),
                  (std::vector<std::string>{"e1|旧", "e2|旧"}));
        EXPECT_EQ(Rows("select id, isup from estate order by id"), (std::vector<std::string>{"e1|2", "e2|2"}));
        EXPECT_EQ(Value("select count(*) from updateinfo"), "1");
        RunOffice("drop trigger refuse_insert");
        RunOffice("drop trigger refuse_update");
        // The order matters: the upload writes 新 and the replay then turns it into 改. The other
        // way round, 新 would remain.
        EXPECT_TRUE(engine->UploadTable(&m_work, Areas()));
        EXPECT_TRUE(engine->ReplayUpdateInfo(&m_work));
        EXPECT_EQ(Rows("select id, name from ZVPA_PM_AREA order by id", &m_office),
                  (std::vector<std::string>{"e1|改", "e2|改"}));
        EXPECT_EQ(Value("select count(*) from updateinfo"), "0");
    }
}

// A decoration record r with its price row; the owner's deposit is 0.50.
const char* const kDecoration[] = {
    "insert into ROOM (id, pid, num, ownerid) values ('r1', 'c1', '0101', 'o1')",
    "insert into FITMENTAPPLY (ID, PID, CHARGEDATE, OWNERENSURE, COMPANYENSURE, WASTATE, MATERIAL, IOCARD, "
    "IOCARDENSURE, WASTATEENSURE, [SUM], opid, isblank) values ('a1', 'r1', '2008-06-01', '0.50', '2000', '0', "
    "'20', '10', '50', '300', '2380.5', 'op1', '0')",
    "insert into CHARGE (ID, PID, OWNERPRICE, COMPANYPRICE, TRANSPORTPRICE, MATERIALPRICE, IOCARDPRICE, "
    "IOCARDENSUREPRICE, CLEANPRICE, OWNERAM, COMAM, WASTAM, MATAM, IOCAM, IOCSURAM, WASTSURAM) values "
    "('a1', 'r1', '0.5', '2000', '0', '20', '10', '50', '300', '1', '1', '0', '1', '1', '1', '1')",
};

class DecorationUploadTest : public UploadFixture {
protected:
    // Chosen by position, so a query added before it in the mapping shifts it; the first test
    // checks localTable for that reason.
    UploadDescription Charges() const { return BuildUploadMapping("S1").byQuery[6]; }
};

TEST_F(DecorationUploadTest, EachChargeIsARowOfItsOwnAndAmountsBelowOneAreSent)
{
    for (const char* sql : kDecoration)
        Run(sql);
    ASSERT_EQ(Charges().localTable, CString("fitmentapply"));
    EXPECT_TRUE(m_engine->UploadTableWhere(&m_work, Charges()));
    // One record gives a row for each amount, with the charge's name added to the record's id to
    // keep the rows apart. WASTATE is 0 and gives none, while 0.50 is sent with its text
    // unchanged; the six amounts add up to the record's 2380.5.
    EXPECT_EQ(
        Rows("select id, name, shouldCharge, apartmentId, ownerId, count from zvpa_pm_charge order by name", &m_office),
        (std::vector<std::string>{"a1出入证工本费|出入证工本费|10|r1|o1|1", "a1出入证押金|出入证押金|50|r1|o1|1",
                                  "a1垃圾清运保证金|垃圾清运保证金|300|r1|o1|1", "a1施工保证金|施工保证金|2000|r1|o1|1",
                                  "a1业主保证金|业主保证金|0.50|r1|o1|1", "a1资料工本费|资料工本费|20|r1|o1|1"}));
    EXPECT_EQ(Value("select isup from fitmentapply"), "1");
}

TEST_F(DecorationUploadTest, ARecordWithARefusedChargeStaysWaiting)
{
    for (const char* sql : kDecoration)
        Run(sql);
    RunOffice("create trigger refuse before insert on ZVPA_PM_CHARGE when new.name = '施工保证金' "
              "begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(m_engine->UploadTableWhere(&m_work, Charges()));
    EXPECT_EQ(m_engine->GetErrorCount(), 1);
    // The other five charges arrive, but the record has one flag for all six, so it stays at 2 and
    // is taken again as a whole. The 6 at the end shows that the five were not doubled.
    EXPECT_EQ(Value("select count(*) from zvpa_pm_charge", &m_office), "5");
    EXPECT_EQ(Value("select isup from fitmentapply"), "2");
    RunOffice("drop trigger refuse");
    EXPECT_TRUE(m_engine->UploadTableWhere(&m_work, Charges()));
    EXPECT_EQ(Value("select count(*) from zvpa_pm_charge", &m_office), "6");
    EXPECT_EQ(Value("select isup from fitmentapply"), "1");
}

TEST_F(DecorationUploadTest, RefundedDepositsGoAsRefundRowsWithTheirDates)
{
    for (const char* sql : kDecoration)
        Run(sql);
    Run("update fitmentapply set ownerensurepb = '0.50', companyensurepb = '2000', oedate = '2008-07-01', "
        "cedate = '2008-07-02', sumpb = '2000.5', qopid = 'op2'");
    // The record leaves for the history; the history's uploads send it alike.
    Run("delete from fitmentapply");
    const UploadMapping mapping = BuildUploadMapping("S1");
    // Positions 5 and 10 are used below for the history's charges and refunds. These two checks
    // stop the test if the mapping's size or its last entry, fithistory with the flag risup, has
    // changed.
    ASSERT_EQ(mapping.byQuery.size(), 11u);
    ASSERT_EQ(mapping.byQuery[10].localTable + mapping.byQuery[10].flag, CString("fithistoryrisup"));
    EXPECT_TRUE(m_engine->UploadTableWhere(&m_work, mapping.byQuery[5]));
    EXPECT_TRUE(m_engine->UploadTableWhere(&m_work, mapping.byQuery[10]));
    // Each deposit has its own return date: the owner's 0.50 takes oedate and the company's 2000
    // takes cedate, while qopid is the user of both.
    EXPECT_EQ(Rows("select id, charge, chargeTime, cuserId, remark from zvpa_pm_sendbackcharge order by id", &m_office),
              (std::vector<std::string>{"a1施工保证金|2000|2008-07-02|op2|装修退费",
                                        "a1业主保证金|0.50|2008-07-01|op2|装修退费"}));
    EXPECT_EQ(Value("select count(*) from zvpa_pm_charge", &m_office), "6");
    EXPECT_EQ(Rows("select isup, risup from fithistory"), (std::vector<std::string>{"1|1"}));
}

class BillUploadTest : public UploadFixture {};

TEST_F(BillUploadTest, ASentAgainChargeKeepsItsBill)
{
    Run("insert into PROPERTYFEE (id, name, roomid, charge, isrefundment) values ('pf1', '物业费', '0101', '1', '未退')");
    Run("insert into feebill (id, billnum, state, type, isnb) values ('fb1', 'N1', '1', '0', '0'), "
        "('fb2', 'N2', '1', '0', '0')");
    Run("insert into feebillitem (id, pid, entityid) values ('i1', 'fb1', 'pf1')");
    m_engine->RunUploadPass(&m_work);
    EXPECT_EQ(Value("select chargeBillId from zvpa_pm_charge where id = 'pf1'", &m_office), "fb1");
    // A bill without lines links nothing and is sent all the same.
    EXPECT_EQ(Value("select count(*) from ZVPA_PM_CHARGEBILL", &m_office), "2");
    EXPECT_EQ(Value("select count(*) from feebill where isup = 1"), "2");
    // Only the charge waits again; fb1 is already flagged as sent, yet the row sent anew must
    // still name it.
    Run("update PROPERTYFEE set charge = '2', isup = 0");
    m_engine->RunUploadPass(&m_work);
    EXPECT_EQ(Rows("select shouldCharge, chargeBillId from zvpa_pm_charge", &m_office),
              (std::vector<std::string>{"2|fb1"}));
}

// A non-business refund line refused by its own table waits for it; it never
// lands among the business refunds.
TEST_F(BillUploadTest, ARefusedNonBusinessRefundStaysOutOfTheBusinessRefunds)
{
    // Both kinds of refund line lie in refundmentc under the same isup flag; isnb on the parent
    // tells them apart.
    Run("insert into REFUNDMENT (id, isnb) values ('t1', '1')");
    Run("insert into REFUNDMENTC (id, pid, name) values ('u1', 't1', '场地费')");
    RunOffice("create trigger refuse before insert on zvpa_pm_nbbackcharge begin select raise(abort, 'refused'); end");
    m_engine->RunUploadPass(&m_work);
    EXPECT_EQ(m_engine->GetErrorCount(), 1);
    EXPECT_EQ(Value("select count(*) from zvpa_pm_sendbackcharge", &m_office), "0");
    EXPECT_EQ(Value("select isup from refundmentc"), "2");
    RunOffice("drop trigger refuse");
    m_engine->RunUploadPass(&m_work);
    EXPECT_EQ(Value("select count(*) from zvpa_pm_nbbackcharge", &m_office), "1");
    EXPECT_EQ(Value("select isup from refundmentc"), "1");
}

}  // namespace upload_paths_test
