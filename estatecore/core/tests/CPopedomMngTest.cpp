/*
 * Tests the session object: which modules and cells an operator may use, the queue of rooms
 * waiting in the config row ChargeRoomID, and the settings it caches at login. The tests write
 * rows directly with Run, call the session, and read the table back with Value, so a cached answer
 * can be told from a stored one. A login comes first where rights or settings are tested, because
 * it fills the name, the role and the cache. The queue tests work on the config row without one.
 */
#include "AccountSetFixture.h"

#include "estatecore/core/CPopedomMng.h"

#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace c_popedom_mng_test {

using SessionTest = AccountSetFixture;

TEST_F(SessionTest, ModuleRightsCompareWholeListEntries)
{
    // Role R has "12" in its menu list and "7,1" in its graph list, so a plain search for the text
    // "1" would wrongly find it in "12".
    Run("insert into popedommodule (id, name, mngname, state) values ('1', '一', 'ModuleOne', '0');"
        "insert into popedommodule (id, name, mngname, state) values ('12', '十二', 'ModuleTwelve', '0');"
        "insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R', '0', '角色', '12', '', '7,1')");
    LogInAdmin("R");

    struct Case {
        const char* module;
        int graph;
        BOOL allowed;
    };
    // A module that is not registered is allowed in both lists; only registered ones are held
    // against the role.
    const Case cases[] = {
        {"ModuleOne", 0, FALSE},                             // "1" is not the entry "12"
        {"ModuleTwelve", 0, TRUE},  {"ModuleOne", 1, TRUE},  // the graph list is a list of its own
        {"ModuleTwelve", 1, FALSE}, {"NotRegistered", 0, TRUE},
        {"NotRegistered", 1, TRUE}, {"moduleone", 1, TRUE},  // module names compare without letter case
    };
    for (const Case& c : cases)
        EXPECT_EQ(Session().HavePopedom(CString(c.module), c.graph), c.allowed) << c.module << " " << c.graph;

    // With a role that has no row, registered modules are refused while unregistered ones stay
    // allowed.
    Session().SetPopedom("NoSuchRole");
    EXPECT_FALSE(Session().HavePopedom(CString("ModuleTwelve"), 0));
    EXPECT_TRUE(Session().HavePopedom(CString("NotRegistered"), 0));
}

TEST_F(SessionTest, CellRightsOfTheThreeKindsIgnoreTheLetterCase)
{
    // Rooms and car spaces have no rights of their own here and take them from their parent: room
    // A01-1-101 from cell C1, space K1 from park P1. The last row belongs to another operator and
    // names the room itself, so it must not give operator 12 edit of that room.
    Run("insert into estate (id, pid, name) values ('E1', '0', '小区');"
        "insert into building (id, pid, num, name) values ('B1', 'E1', 'A01', '一号楼');"
        "insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
        "insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-2', '二单元');"
        "insert into room (id, pid, num, name) values ('R1', 'C1', 'A01-1-101', '101');"
        "insert into room (id, pid, num, name) values ('R2', 'C2', 'A01-2-201', '201');"
        "insert into parks (id, pid, num, name) values ('PS', 'E1', 'P', '车场');"
        "insert into park (id, pid, num, name) values ('P1', 'PS', 'P1', '一区');"
        "insert into carbarn (id, pid, num, name) values ('K1', 'P1', 'K1', '一号位');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('1', '0', '12', 'C1', 'l');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('2', '0', '12', 'C2', 'E');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('3', '0', '12', 'P1', 'L');"
        "insert into cellpopedom (id, pid, opid, cellid, operat) values ('4', '0', 'other', 'R1', 'E')");
    LogInAdmin("");

    struct Case {
        const char* num;
        const char* right;
        UINT kind;
        BOOL allowed;
    };
    // Kind 1104 is asked with cell, building and park numbers, 1105 with rooms and 1106 with car
    // spaces. A right to edit does not come from a right to view: C1 has only view, so "e" is
    // refused there. Used as a pattern, "A0_-1" would match A01-1, yet it must be refused.
    const Case cases[] = {
        {"A01-1", "L", 1104, TRUE},  // stored as 'l'
        {"A01-1", "e", 1104, FALSE},    {"A01-2", "e", 1104, TRUE},
        {"A01", "L", 1104, TRUE},   // a building: its cells' numbers start with "A01-"
        {"A0%", "L", 1104, FALSE},  // no wildcard in a number
        {"A0_-1", "L", 1104, FALSE},    {"P1", "l", 1104, TRUE},
        {"A01-1-101", "L", 1105, TRUE}, {"A01-1-101", "E", 1105, FALSE},
        {"A01-2-201", "E", 1105, TRUE}, {"K1", "L", 1106, TRUE},
        {"K1", "E", 1106, FALSE},       {"A01-1", "L", 1107, FALSE},  // no such kind
    };
    for (const Case& c : cases)
        EXPECT_EQ(Session().HavePopedom(CString(c.num), CString(c.right), c.kind), c.allowed)
            << c.num << " " << c.right << " " << c.kind;

    // The rights follow the session's name: an account without a row has none.
    Session().SetName("nobody");
    EXPECT_FALSE(Session().HavePopedom(CString("A01-1"), CString("L"), 1104));
}

TEST_F(SessionTest, UpdateRoomAppendsUpTo2000CharactersThenQueuesEveryRoom)
{
    struct Case {
        CString queued;  // "NULL" for a NULL value
        const char* room;
        CString expected;
    };
    // The limit applies to the text already queued, before the append. With 2000 characters the
    // room is still added, giving 2002; with 2001 the whole text is replaced by "%", which stands
    // for every room.
    const CString full(TCHAR('x'), 2000);
    const Case cases[] = {
        {"", "A01-1-101", "A01-1-101,"},
        {"A01-1-101,", "A01-1-101", "A01-1-101,A01-1-101,"},
        {full, "A", full + "A,"},
        {full + "x", "A", "%"},
        {"NULL", "B", "B,"},
        {"", "O'Neil", "O'Neil,"},
        {"", "A01-%", "A01-%,"},
        // Every room queued stays so: "%A," would name the rooms ending in "A".
        {"%", "A", "%,A,"},
        {"%", "%", "%,%,"},
        {"%,", "A", "%,A,"},
    };
    for (const Case& c : cases) {
        // NULL needs a statement of its own, since the quoted form below would store the word
        // instead.
        if (c.queued == CString("NULL"))
            Run("update config set va = null where name = 'ChargeRoomID'");
        else
            Run("update config set va = '" + c.queued + "' where name = 'ChargeRoomID'");
        Session().UpdateRoom(CString(c.room));
        EXPECT_EQ(Value("select va from config where name = 'ChargeRoomID'"), c.expected) << c.room;
    }
}

// The rooms a query reads go into the queue in one append; a list longer than
// the queue keeps queues every room.
TEST_F(SessionTest, UpdateRoomsQueuesTheRoomsAQueryReadsInOneAppend)
{
    Run("insert into room (id, pid, num, name) values ('R1', 'C1', 'A01-1-101', '101');"
        "insert into room (id, pid, num, name) values ('R2', 'C1', 'A01-1-102', '102');"
        "insert into room (id, pid, num, name) values ('R3', 'C2', 'A01-2-201', '201')");
    // Makes each number 9 + 1000 = 1009 characters long, so the three rooms together come to 3030
    // with their commas, over the limit of 2000. The list is then queued as "%".
    const CString longNumbers = "select num || '" + CString(TCHAR('x'), 1000) + "' from room";
    struct Case {
        CString query;
        BOOL read;
        const char* expected;
    };
    // "B," is queued before each case and must stay in front of what is added. A query that reads
    // no rows still succeeds, while one that fails returns FALSE; both leave the queue as it was.
    const Case cases[] = {
        {"select num from room where pid = 'C1' order by num", TRUE, "B,A01-1-101,A01-1-102,"},
        {"select num from room where id in ('R3', 'R1') order by num", TRUE, "B,A01-1-101,A01-2-201,"},
        {"select num from room where pid = 'none'", TRUE, "B,"},
        {longNumbers, TRUE, "B,%,"},
        {"select no_such_column from room", FALSE, "B,"},
    };
    for (const Case& c : cases) {
        Run("update config set va = 'B,' where name = 'ChargeRoomID'");
        EXPECT_EQ(Session().UpdateRooms(c.query), c.read) << c.query.Left(60).toStdString();
        EXPECT_EQ(Value("select va from config where name = 'ChargeRoomID'"), CString(c.expected))
            << c.query.Left(60).toStdString();
    }
}

TEST_F(SessionTest, TwoProcessesQueueingAtOnceLoseNoRoom)
{
    constexpr int kRooms = 60;
    // The connection is closed before the fork so that each process opens its own. A database
    // connection carried into a child would be used by both processes at once.
    CAdoUtil::ReleaseConnection();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Runs in both processes after the fork; the prefix tells later which of them queued a room.
    const char* prefix = child == 0 ? "C" : "P";
    const BOOL connected = CAdoUtil::SetDefaultConnection(kConnectionText);
    if (child == 0) {
        for (int room = 0; connected && room < kRooms; ++room) {
            CString number;
            number.Format("%s%d", prefix, room);
            Session().UpdateRoom(number);
        }
        // The child leaves with _exit so that it neither returns into the test runner nor runs the
        // parent's exit handlers. Its status reports whether it could connect.
        _exit(connected ? 0 : 1);
    }
    ASSERT_TRUE(connected);
    for (int room = 0; room < kRooms; ++room) {
        CString number;
        number.Format("%s%d", prefix, room);
        Session().UpdateRoom(number);
    }
    int status = 0;
    // The queue is read only after the child has ended, so that its last append is in it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::set<std::string> queued;
    CString rest = Value("select va from config where name = 'ChargeRoomID'");
    // Takes the text before each comma: "C0,P0," gives "C0", then start moves to 3 and gives "P0".
    // A set is used because the two processes may mix their rooms in any order. Both together add
    // 2 x (10 x 3 + 50 x 4) = 460 characters, well under the limit at which "%" would replace the
    // names.
    for (int start = 0, end; (end = rest.Find(',', start)) >= 0; start = end + 1)
        queued.insert(rest.Mid(start, end - start).toStdString());
    for (const char* who : {"C", "P"}) {
        for (int room = 0; room < kRooms; ++room)
            EXPECT_TRUE(queued.count(who + std::to_string(room))) << who << room;
    }
}

TEST_F(SessionTest, LoginCachesTheSettingsOfTheAccountSet)
{
    // The values cover the ways a setting is read: "600abc" and "7x" count up to the first letter,
    // giving 600 and 7, and the deleted FITSTYLE gives an empty text. Only the account is passed
    // to SetInfo; the id 12 is looked up from it.
    Run("update config set va = '3' where name = 'DIGIT';"
        "update config set va = '600abc' where name = 'MAXSEC';"
        "delete from config where name = 'FITSTYLE';"
        "update config set va = '10.0.0.5' where name = 'IP';"
        "update config set va = '8080' where name = 'PORT';"
        "update config set va = '/estate' where name = 'URLPRE';"
        "update config set va = 'TRUE' where name = 'ISUPDATE';"
        "update config set va = 'true' where name = 'ISCHARGEALL';"
        "update config set va = '7x' where name = 'PROPID';"
        "update config set va = '物业公司' where name = 'PropName'");
    Session().SetInfo("admin", "secret", "系统管理员", "R", nullptr);

    EXPECT_EQ(Session().GetName(), CString("admin"));
    EXPECT_EQ(Session().GetPassWord(), CString("secret"));
    EXPECT_EQ(Session().GetID(), CString("12"));
    EXPECT_EQ(Session().GetDigit(), 3);
    EXPECT_EQ(Session().GetMaxSec(), 600);
    EXPECT_EQ(Session().GetFitmentStyle(), CString(""));
    EXPECT_EQ(Session().GetBelongState(), CString("NAME"));
    EXPECT_EQ(Session().GetPropID(), 7);
    EXPECT_EQ(Session().GetPropName(), CString("物业公司"));
    EXPECT_TRUE(Session().GetIsUpdate());
    EXPECT_FALSE(Session().GetIsChargeAll());  // only the exact "TRUE" counts
    // Put together from the three settings IP, PORT and URLPRE, with a fixed service path at the
    // end.
    EXPECT_EQ(Session().GetChargeURL(), CString("http://10.0.0.5:8080/estate/services/ChargeDataAccess"));
    EXPECT_EQ(Session().GetValue("NoSuchKey"), CString(""));

    Run("update config set va = 'abc' where name = 'MAXSEC'");
    // A second login reads the settings again; text without leading digits gives 0.
    Session().SetInfo("admin", "", "", "", nullptr);
    EXPECT_EQ(Session().GetMaxSec(), 0);
}

TEST_F(SessionTest, SettersWriteOnlyChangesAndCacheOnlyWhatTheDatabaseTook)
{
    LogInAdmin("");
    ASSERT_EQ(Session().GetDigit(), 2);

    // The cache answers: an unchanged value sends no statement.
    Run("update config set va = '5' where name = 'DIGIT'");
    // The table was changed to 5 behind the session's back, but the cache still says 2. Setting 2
    // is therefore no change, and the 5 stays.
    Session().SetDigit(2);
    EXPECT_EQ(Value("select va from config where name = 'DIGIT'"), CString("5"));
    Session().SetDigit(4);
    EXPECT_EQ(Value("select va from config where name = 'DIGIT'"), CString("4"));
    EXPECT_EQ(Session().GetDigit(), 4);

    // Only the leading number is stored, so the table gets 1800 without the word.
    Session().SetMaxSec("1800 seconds");
    EXPECT_EQ(Value("select va from config where name = 'MAXSEC'"), CString("1800"));
    Session().SetMaxSec("900");
    EXPECT_EQ(Value("select va from config where name = 'MAXSEC'"), CString("900"));
    EXPECT_EQ(Session().GetMaxSec(), 900);

    // The apostrophe must arrive in the table as typed and not end the SQL text early.
    Session().SetPropName("O'Brien 物业");
    EXPECT_EQ(Value("select va from config where name = 'PROPNAME'"), CString("O'Brien 物业"));
    Session().SetFitmentStyle("USEAREA");
    EXPECT_EQ(Value("select va from config where name = 'FITSTYLE'"), CString("USEAREA"));

    // Without the table both writes below fail, so the getters must still give the last values
    // that were stored or read.
    Run("drop table config");
    Session().SetBelongState("OTHER");
    Session().SetDigit(1);
    EXPECT_EQ(Session().GetBelongState(), CString("NAME"));
    EXPECT_EQ(Session().GetDigit(), 4);
}

}  // namespace c_popedom_mng_test
