/*
 * Checks which rows CWSMng's operations set to isup = 0, and that the rest stay as they were. One
 * test walks kCases: before each case it puts isup back to 1 in thirteen tables, then runs the
 * operation and compares the flagged ids of all thirteen. The other tests cover what doesn't fit
 * that scheme: the office flag kept in config, a refused update and the room lookup. SetUp loads
 * kSeed for each test.
 */
#include "estatecore/upload/CWSMng.h"
#include "testsupport/AccountSetFixture.h"

#include <functional>

namespace cws_mng_flags_test {

// Rows of every flagged table, all sent (isup = 1) before each operation.
const char* const kSeed[] = {
    "insert into ESTATE (ID, NAME, isup) values ('e1', 'A', 1), ('e2', 'B', 1)",
    "insert into BUILDING (ID, PID, NUM, isup) values ('b1', 'e1', 'B01', 1), ('b2', 'e1', 'B02', 1)",
    "insert into CELL (ID, PID, NUM, isup) values ('c1', 'b1', 'C1', 1), ('c2', 'b2', 'C2', 1)",
    "insert into room (id, pid, num, ownerid, isup) values ('r1', 'c1', '0101', 'o1', 1),"
    " ('r2', 'c1', '0102', '', 1), ('r3', 'c2', '0201', '', 1)",
    "insert into parks (id, pid, num, isup) values ('p1', 'e1', 'P1', 1), ('p2', 'e1', 'P2', 1)",
    "insert into park (ID, PID, NUM, ISUP) values ('q1', 'p1', 'Q1', 1), ('q2', 'p2', 'Q2', 1)",
    "insert into carbarn (ID, PID, NUM, ISUP) values ('k1', 'q1', 'A1', 1), ('k2', 'q2', 'A2', 1)",
    "insert into OWNERINFO (ID, NAME, isup) values ('o1', '张三', 1), ('o2', '李四', 1)",
    "insert into companyinfo (id, NAME, isup) values ('m1', '甲公司', 1), ('m2', '乙厂', 1)",
    "insert into clientinfo (id, name, isup) values ('l1', '王五', 1), ('l2', '赵六', 1)",
    "insert into feebill (id, billnum, chargetime, state, isup) values"
    " ('f1', 'N001', '2009-04-01 10:00:00', '1', 1), ('f2', 'N002', '2009-04-10 09:00:00', '0', 1),"
    " ('f3', 'M003', '2009-05-01 08:00:00', '0', 1)",
    "insert into nbfee (id, name, chargetime, isup) values ('n1', '水费', '2009-04-01', 1),"
    " ('n2', '电费', '2009-05-01', 1)",
    "insert into refundment (id, isnb, redate) values ('t1', 1, '2009-04-01'), ('t2', 0, '2009-04-01'),"
    " ('t3', 2, '2009-06-01')",
    "insert into refundmentc (id, pid, name, isup) values ('u1', 't1', '押金', 1), ('u2', 't2', '押金', 1),"
    " ('u3', 't3', '装修', 1)",
};

// One operation and the single table it may change; flagged lists the ids in order with a blank
// between them, and an empty text means that no row is expected.
struct FlagCase {
    const char* what;
    std::function<BOOL(CWSMng&)> operation;
    const char* table;
    const char* flagged;  // ids of the table with isup = 0 afterwards
};

// Gives the owner and client cases the BOOL that FlagCase asks for. It is TRUE whatever the
// operation did, so those cases are judged by the flagged rows alone.
BOOL Done(std::function<void()> run)
{
    run();
    return TRUE;
}

// A few results are easy to misread. A field the operation doesn't accept, such as pid for
// estates, drops the condition, so e1 and e2 are both flagged, just as an empty value flags b1 and
// b2. The value with quotes must be taken as one text and match no room. Void bills are those with
// state 0, thus f2 and f3. Refund lines count when the parent's isnb is 1 or 2, so u2 under t2
// stays out.
const FlagCase kCases[] = {
    {"estate by id", [](CWSMng& m) { return m.UpArea("id", "e2"); }, "ESTATE", "e2"},
    {"estate, field not accepted", [](CWSMng& m) { return m.UpArea("pid", "e1"); }, "ESTATE", "e1 e2"},
    {"buildings by num, empty value", [](CWSMng& m) { return m.UpBuildInfo("num", ""); }, "BUILDING", "b1 b2"},
    {"building by num pattern", [](CWSMng& m) { return m.UpBuildInfo("num", "%2"); }, "BUILDING", "b2"},
    {"building, pid not accepted", [](CWSMng& m) { return m.UpBuildInfo("pid", "zz"); }, "BUILDING", "b1 b2"},
    {"cells by pid", [](CWSMng& m) { return m.UpCellInfo("pid", "b1"); }, "CELL", "c1"},
    {"rooms of a cell", [](CWSMng& m) { return m.UpRoomInfo("pid", "c1"); }, "room", "r1 r2"},
    {"room by num pattern", [](CWSMng& m) { return m.UpRoomInfo("num", "02%"); }, "room", "r3"},
    {"room id with a quote", [](CWSMng& m) { return m.UpRoomInfo("id", "r1' or '1'='1"); }, "room", ""},
    {"park group by id", [](CWSMng& m) { return m.UpPark("id", "p2"); }, "parks", "p2"},
    {"parks of a group", [](CWSMng& m) { return m.UpParkPart("pid", "p1"); }, "park", "q1"},
    {"car space by num", [](CWSMng& m) { return m.UpCarBarn("num", "A2"); }, "carbarn", "k2"},
    {"owner by name", [](CWSMng& m) { return Done([&] { m.UpOwnerInfo("name", "张%", "个人"); }); }, "OWNERINFO", "o1"},
    {"company by id", [](CWSMng& m) { return Done([&] { m.UpOwnerInfo("id", "m2", "单位"); }); }, "companyinfo", "m2"},
    {"company kind leaves owners", [](CWSMng& m) { return Done([&] { m.UpOwnerInfo("id", "o1", "单位"); }); },
     "OWNERINFO", ""},
    {"client by name", [](CWSMng& m) { return Done([&] { m.UpClientInfo("name", "赵六"); }); }, "clientinfo", "l2"},
    {"every bill", [](CWSMng& m) { return m.UpDanJu("", "", "", ""); }, "feebill", "f1 f2 f3"},
    {"bills by pattern", [](CWSMng& m) { return m.UpDanJu("N%", "", "", ""); }, "feebill", "f1 f2"},
    {"bills from a date", [](CWSMng& m) { return m.UpDanJu("", "2009-04-05", "", ""); }, "feebill", "f2 f3"},
    // Times compare as texts: a bill later on the last day is after "2009-04-10".
    {"bills up to a date", [](CWSMng& m) { return m.UpDanJu("", "", "2009-04-10", ""); }, "feebill", "f1"},
    {"void bills", [](CWSMng& m) { return m.UpZuoFeiBill("", "", ""); }, "feebill", "f2 f3"},
    {"void bills in a range", [](CWSMng& m) { return m.UpZuoFeiBill("", "2009-04-01", "2009-04-30"); }, "feebill",
     "f2"},
    {"non-business fees by name", [](CWSMng& m) { return m.UpNBFee("水%", "", ""); }, "nbfee", "n1"},
    {"non-business fees by dates", [](CWSMng& m) { return m.UpNBFee("", "2009-04-02", "2009-05-01"); }, "nbfee", "n2"},
    {"non-business refund lines", [](CWSMng& m) { return m.UpNBBackFee("", "", ""); }, "refundmentc", "u1 u3"},
    {"non-business refund lines by date and name",
     [](CWSMng& m) { return m.UpNBBackFee("押%", "2009-03-01", "2009-12-31"); }, "refundmentc", "u1"},
    {"car information does nothing", [](CWSMng& m) { return m.UpCarInfo("x"); }, "room", ""},
};

class CWSMngFlagsTest : public NewAccountSet {
protected:
    void SetUp() override
    {
        // The base prepares the account set that the inserts go into, so it must run first.
        NewAccountSet::SetUp();
        for (const char* sql : kSeed)
            Run(sql);
    }

    static std::string Flagged(const std::string& table)
    {
        std::string ids;
        // The blank goes in before each id except the first: e1, then e1 e2.
        for (const std::string& id : Rows("select id from " + table + " where isup = 0 order by id"))
            ids += (ids.empty() ? "" : " ") + id;
        return ids;
    }
};

TEST_F(CWSMngFlagsTest, EachOperationFlagsExactlyTheRowsNamed)
{
    const char* tables[] = {"ESTATE",    "BUILDING",    "CELL",       "room",    "parks", "park",       "carbarn",
                            "OWNERINFO", "companyinfo", "clientinfo", "feebill", "nbfee", "refundmentc"};
    for (const FlagCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Resetting every table keeps what one case flagged from showing up in the next.
        for (const char* table : tables)
            Run(std::string("update ") + table + " set isup = 1");
        EXPECT_TRUE(c.operation(*CWSMng::GetWSMng()));
        // The table names are compared as texts, not as pointers. For "estate by id", ESTATE must
        // give e2 and the other twelve tables an empty text.
        for (const char* table : tables)
            EXPECT_EQ(Flagged(table), table == std::string(c.table) ? c.flagged : "") << table;
    }
}

TEST_F(CWSMngFlagsTest, FlagsTheOfficeForRegistration)
{
    // The office's flag is the config entry isup, a text; it starts at 1 so that the change can be
    // seen.
    Run("update config set va = '1' where name = 'isup'");
    EXPECT_TRUE(CWSMng::GetWSMng()->UpGlcInfo());
    EXPECT_EQ(Value("select va from config where name = 'isup'"), "0");
}

TEST_F(CWSMngFlagsTest, AFailedStatementIsReported)
{
    // The trigger fires for each row updated, so the id must be one that exists; with r1 the
    // statement fails.
    Run("create trigger refuse before update on room begin select raise(abort, 'refused'); end");
    EXPECT_FALSE(CWSMng::GetWSMng()->UpRoomInfo("id", "r1"));
}

TEST_F(CWSMngFlagsTest, ReadsTheRoomAndItsOwner)
{
    // Both outputs start with a marker to tell untouched from emptied: for the unknown number 9999
    // GetRoomInfo leaves them alone, so a caller must set them beforehand.
    CString owner = "before";
    CString room = "before";
    CWSMng::GetWSMng()->GetRoomInfo(owner, room, "0101");
    EXPECT_EQ(room, CString("r1"));
    EXPECT_EQ(owner, CString("o1"));

    owner = room = "before";
    CWSMng::GetWSMng()->GetRoomInfo(owner, room, "9999");
    EXPECT_EQ(room, CString("before"));
    EXPECT_EQ(owner, CString("before"));
}

}  // namespace cws_mng_flags_test
