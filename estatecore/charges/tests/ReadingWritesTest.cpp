/*
 * Runs the saves and deletions behind the meter reading forms against a test account set and
 * checks the stored rows, the returned notice and the queue of rooms. A case seeds the tables,
 * builds the input a form would hand over, calls one write and compares text dumps of the tables.
 * An empty notice means success; otherwise the tables and the queue must be as before. Cases in a
 * loop share one database, so they clear or reseed what the previous one left. Input that carries
 * the last reading the form saw must match the stored one, or the write is refused.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/ReadingWrites.h"

namespace reading_writes_test {

const char kTime[] = "2026-03-01 09:00:00";
// The apostrophe is deliberate: it would end an SQL text literal early if a write put the operator
// into its statement unescaped.
const char kOperator[] = "OP'1";

// The reading forms' writes without a window. Room 0101 of cell A01-3-1
// (holder O1) has water and electricity meters; the operator may edit the
// cells of 三号楼 only.
class ReadingWritesTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        // The edit right is given for the cells under B1, so A01-4-1 stays outside it; the
        // deletion test relies on that. The multiplier 2.9 is chosen to show that its fraction is
        // dropped: the expected fees below come from 2.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', "
            "(select id from operatorpopedom where name = 'admin'), id, 'E' from cell where pid = 'B1';"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W1', '水费', '水表', 0, 'UP', '1.234', '2.9');"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W2', '公摊水', '水表', 0, 'UP', '2', '1');"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W3', '公摊电', '电表', 0, 'DOWN', '1', '2.9');"
            "insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费');"
            "insert into usermeter (id, roomid, chargename) values ('M2', 'A01-3-1-0101', '电费');"
            "insert into usermeter (id, roomid, chargename) values ('M3', 'A01-3-1-0102', '水费')");
        // Makes admin the current operator, the one the cell rights above were inserted for.
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    }

    // The last reading is fixed at 120 and listed stays empty, which fits a meter without stored
    // readings. A test that stores some must fill in listed itself.
    static RoomReading Typed(const char* reading, bool countsDown, bool base)
    {
        return {"A01-3-1-0101", "水表", "水费", reading, "120", base, countsDown, kTime, kOperator};
    }
    // The three lines cover a meter with a last reading, a meter without one, and a room that has
    // no holder. The last three values of a line are the last reading, the new one and the usage;
    // the 1 after the flags is the number of decimals of the fee.
    static GridReadings Grid(bool chargeAll, bool base)
    {
        return {{{"A01-3-1-0101", "水表", "水费", "100", "130", "30"},
                 {"A01-3-1-0101", "电表", "电费", "", "57", "57"},
                 {"A01-4-1-0101", "水表", "水费", "10", "15", "5"}},
                base,
                chargeAll,
                1,
                kTime,
                kOperator};
    }
    // Rooms 0101 and 0104 of cell A01-3-1 are occupied, 0102 is vacant and
    // 0105's holder has not moved in.
    static void OccupyCell()
    {
        Run("update room set isbelong = '是' where id = 'R1';"
            "insert into room (id, pid, num, name, ownerid, isbelong) values "
            "('R5', 'C1', 'A01-3-1-0104', '0104', 'O5', '是'), ('R6', 'C1', 'A01-3-1-0105', '0105', 'O6', '否')");
    }
    // Wraps one line, with shares kept to two decimals. A line holds the place, the item, the last
    // and the new reading, whether the meter counts down, and optionally the last reading as the
    // form saw it.
    static SharedReadings Shared(const char* style, const SharedReading& line, bool base = false)
    {
        return {{line}, style, base, 2, kTime, kOperator};
    }

    // Fields are parted by one blank, so the four blanks after 未收 in the expected texts stand for
    // an empty fee, collection time and collecting operator. Changing the columns here means
    // changing every such text.
    static std::string Readings()
    {
        return Count(
            "select ifnull(group_concat(t, ' | '), '') from (select roomid || ' ' || name || ' ' || reading || "
            "' ' || state || ' ' || isnull(charge, '') || ' ' || isnull(chargetime, '') || ' ' || "
            "isnull(opid, '') || ' ' || begindata || ' ' || isnull(ownerid, '') || ' ' || reopid || ' ' || readtime as t "
            "from watandele order by roomid, name)");
    }
    // The join demands that a share points to its reading by pid and carries the same item name; a
    // share linked wrongly drops out of the text and fails the comparison.
    static std::string Shares()
    {
        return Count("select ifnull(group_concat(t, ' | '), '') from (select o.roomid || ' ' || o.charge || ' ' || "
                     "o.amount || ' ' || o.ownerid || ' ' || o.readtime || ' ' || o.reopid as t from oncecharge o, "
                     "apportioncharge a where o.pid = a.id and o.name = a.name order by o.roomid)");
    }
    // Every row of the tables the reading forms write.
    static std::string Everything()
    {
        // Compares ids, so it notices rows added or removed but not a changed value. Use
        // Readings() or Shares() where the contents matter. The parts are the readings, the room
        // meters, the shared readings and their shares, in that order.
        return Count("select (select ifnull(group_concat(id), '') from (select id from watandele order by id)) || '/' "
                     "|| (select ifnull(group_concat(id), '') from (select id from usermeter order by id)) || '/' || "
                     "(select ifnull(group_concat(id), '') from (select id from apportioncharge order by id)) || '/' "
                     "|| (select ifnull(group_concat(id), '') from (select id from oncecharge order by id))");
    }
    static void ExpectFailure(const Notice& notice, const std::string& text)
    {
        // Finding the text at position 0 makes this a prefix test; what follows it in the notice
        // may vary.
        EXPECT_EQ(notice.text.toStdString().rfind(text, 0), 0u) << notice.text.toStdString();
        EXPECT_EQ(notice.caption, CString("失败"));
    }
};

TEST_F(ReadingWritesTest, ARoomReadingFollowsItsMetersDirectionAndABaseIsStoredCollected)
{
    struct Case {
        const char* name;
        const char* reading;
        bool countsDown;
        bool base;
        const char* refusal;
        const char* stored;
    };
    // The last reading is 120 in every case, and reading exactly 120 again is accepted as no
    // usage. A base is not compared with it: 10 is stored although it is lower, and it also
    // becomes the reading the usage starts from, hence 10 in both places.
    const Case cases[] = {
        {"below the last", "119", false, false, "本次读数应该大于等于上次读数，请重新输入！", ""},
        {"the last again", "120", false, false, "", "A01-3-1-0101 水费 120 未收    120 O1 OP'1 2026-03-01 09:00:00"},
        {"above the last, counting down", "121", true, false, "本次读数应该小于等于上次读数，请重新输入！", ""},
        {"below the last, counting down", "119", true, false, "",
         "A01-3-1-0101 水费 119 未收    120 O1 OP'1 2026-03-01 09:00:00"},
        {"a base below the last", "10", false, true, "", "A01-3-1-0101 水费 10 已收    10 O1 OP'1 2026-03-01 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the readings and the queue, so that Queue() below shows this case alone.
        Run("delete from watandele; update config set va = '' where name = 'chargeroomid'");
        const Notice notice = SaveRoomReading(Typed(c.reading, c.countsDown, c.base));
        EXPECT_EQ(notice.text, CString(c.refusal));
        if (notice) {
            EXPECT_EQ(notice.caption, CString("警告"));
        }
        EXPECT_EQ(Readings(), c.stored);
        // A refused reading must not queue its room.
        EXPECT_EQ(Queue(), *c.stored ? "A01-3-1-0101," : "");
    }
}

TEST_F(ReadingWritesTest, RemovingAMeterTakesOnlyThatRoomsMeterOfTheItem)
{
    // M2 is another item's meter in the same room and M3 the same item's meter in another room. A
    // condition on just one of the two values would take one of them along.
    EXPECT_FALSE(RemoveRoomMeter("A01-3-1-0101", "水费"));
    EXPECT_EQ(Count("select group_concat(id) from (select id from usermeter order by id)"), "M2,M3");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

// A meter's first reading is its base: stored as collected, with the room's
// holder, and counted from by the next usage.
TEST_F(ReadingWritesTest, AMeterIsAddedWithItsFirstReadingAsACollectedBase)
{
    struct Case {
        const char* name;
        const char* meterName;
        const char* charge;
        const char* reading;
        const char* refusal;
    };
    // The order of the checks is part of the result: the third case lacks a first reading and also
    // repeats an existing meter, and the notice names the existing meter.
    const Case cases[] = {
        {"no meter name", "", "公摊水", "7", "对不起，表名称不能为空。"},
        {"the room has a meter of the item", "冷水表", "水费", "7", "该用户已经存在该表了，请核实。"},
        {"that and no first reading", "冷水表", "水费", "", "该用户已经存在该表了，请核实。"},
        {"no first reading", "公摊水表", "公摊水", "", "请你对表读数进行初始化。"},
        {"added", "公摊水表", "公摊水", "7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Notice notice =
            AddRoomMeter({"A01-3-1-0101", "水表", c.meterName, c.charge, c.reading, kTime, kOperator});
        EXPECT_EQ(notice.text, CString(c.refusal));
        if (notice) {
            EXPECT_EQ(notice.caption, CString("提示"));
            EXPECT_EQ(notice.icon, NoticeIcon::Warning);
            // M1 to M3 are the seeded meters; the empty parts show that no reading was left behind
            // for a meter that was refused.
            EXPECT_EQ(Everything(), "/M1,M2,M3//");
            EXPECT_EQ(Queue(), "");
        }
    }
    EXPECT_EQ(Count("select group_concat(roomid || ' ' || chargename) from usermeter where id not in ('M1', 'M2', "
                    "'M3')"),
              "A01-3-1-0101 公摊水");
    // This base carries a fee of 0 and a collection time but no collecting operator, which is the
    // double blank before 7. Bases saved through the grid leave the fee and the time empty as
    // well.
    EXPECT_EQ(Readings(), "A01-3-1-0101 公摊水 7 已收 0 2026-03-01 09:00:00  7 O1 OP'1 2026-03-01 09:00:00");
    EXPECT_EQ(Count("select type from watandele"), "水表");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

// A reading after a last one is owed, or collected with its fee (usage x 2 x
// 1.234 to one decimal) when every reading is charged as it is taken; the
// first reading of a meter, and every base, is stored collected.
TEST_F(ReadingWritesTest, GridReadingsAreOwedCollectedOrBases)
{
    struct Case {
        bool chargeAll;
        bool base;
        const char* stored;
    };
    // With every reading charged, 30 x 2 x 1.234 = 74.04 is stored as 74 and 5 x 2 x 1.234 = 12.34
    // as 12.3. The 电费 line has no last reading, so it is collected without a fee in all three
    // cases and starts from its own 57. In the last case the base flag wins over charging, and no
    // line gets a fee.
    const Case cases[] = {
        {false, false,
         "A01-3-1-0101 电费 57 已收    57 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-3-1-0101 水费 130 未收    100 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-4-1-0101 水费 15 未收    10  OP'1 2026-03-01 09:00:00"},
        {true, false,
         "A01-3-1-0101 电费 57 已收    57 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-3-1-0101 水费 130 已收 74 2026-03-01 09:00:00 OP'1 100 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-4-1-0101 水费 15 已收 12.3 2026-03-01 09:00:00 OP'1 10  OP'1 2026-03-01 09:00:00"},
        {true, true,
         "A01-3-1-0101 电费 57 已收    57 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-3-1-0101 水费 130 已收    130 O1 OP'1 2026-03-01 09:00:00 | "
         "A01-4-1-0101 水费 15 已收    15  OP'1 2026-03-01 09:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chargeAll) + std::to_string(c.base));
        Run("delete from watandele; update config set va = '' where name = 'chargeroomid'");
        // The lines' listed values are empty, which agrees with the table just cleared; with
        // readings left from the previous case they would be out of date.
        EXPECT_FALSE(StoreGridReadings(Grid(c.chargeAll, c.base)));
        EXPECT_EQ(Readings(), c.stored);
        // Each room once, in the order of its first line.
        EXPECT_EQ(Queue(), "A01-3-1-0101,A01-4-1-0101,");
    }
}

TEST_F(ReadingWritesTest, ASharedReadingIsSplitOverTheOccupiedRoomsOfItsPlace)
{
    // Adds two occupied rooms and two that must get no share. Counting the vacant 0102 or the
    // holder of 0105 would change the divisor and so every share.
    OccupyCell();
    // 2 x 1 x 120 over two rooms.
    EXPECT_FALSE(StoreSharedReadings(Shared("单元/层", {"A01-3-1", "公摊水", "1000", "1120", false})));
    // The usage 120 costs 240 and is halved. A share keeps both readings as its amount and the
    // holder of its own room.
    EXPECT_EQ(Shares(), "A01-3-1-0101 120 1000-1120 O1 2026-03-01 09:00:00 OP'1 | "
                        "A01-3-1-0104 120 1000-1120 O5 2026-03-01 09:00:00 OP'1");
    EXPECT_EQ(Count("select cellid || ' ' || name || ' ' || ldata || ' ' || cdata || ' ' || opid || ' ' || readdate "
                    "from apportioncharge"),
              "A01-3-1 公摊水 1000 1120 OP'1 2026-03-01 09:00:00");
    EXPECT_EQ(Count("select distinct remark from oncecharge"),
              "公摊费用,公摊方式:单元/层,用量：1000-1120，共计用量120，共计2人分摊");
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0104,");

    // A building's meter counts down over the rooms of all its cells: 20 x 2 x 1 over two rooms.
    Run("delete from apportioncharge; delete from oncecharge");
    // The usage is 500 - 480 = 20, as the meter counts down. The multiplier 2.9 counts as 2, so 20
    // x 2 x 1 = 40 is split into two shares of 20. The earlier shares had to be deleted first,
    // since the counts below look at the whole table.
    EXPECT_FALSE(StoreSharedReadings(Shared("区域分项", {"A01-3", "公摊电", "500", "480", true})));
    EXPECT_EQ(Count("select group_concat(distinct charge) || ' x ' || count(*) from oncecharge"), "20 x 2");
    EXPECT_EQ(Count("select distinct remark from oncecharge"),
              "公摊费用,公摊方式:区域分项,用量：500-480，共计用量20，共计2人分摊");
}

// A base, the first reading of a meter and a place without occupied rooms
// store the reading only.
TEST_F(ReadingWritesTest, SharedReadingsWithoutAUsageSplitNothing)
{
    OccupyCell();
    // In order: a base with a last reading present, a meter with no last reading, and a cell whose
    // rooms are not occupied. Each has one reason for splitting nothing, so a lost check shows up
    // in its own case.
    const SharedReadings cases[] = {
        Shared("单元/层", {"A01-3-1", "公摊水", "1000", "1120", false}, true),
        Shared("单元/层", {"A01-3-1", "公摊水", "", "1120", false}),
        Shared("单元/层", {"A01-4-1", "公摊水", "1000", "1120", false}),
    };
    for (const SharedReadings& readings : cases) {
        SCOPED_TRACE(readings.lines[0].place.toStdString() + readings.lines[0].last.toStdString());
        Run("delete from apportioncharge");
        EXPECT_FALSE(StoreSharedReadings(readings));
        EXPECT_EQ(Count("select count(*) from apportioncharge"), "1");
        EXPECT_EQ(Count("select count(*) from oncecharge"), "0");
        // Rooms are queued for the shares they receive; with no share there is no room to queue,
        // although the reading is stored.
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(ReadingWritesTest, OnlyTheLastOpenReadingOfAMeterTheOperatorMayEditIsDeleted)
{
    // The open rows have an empty collection time, the collected ones a date. A1 has two open
    // shares, so its deletion has to take both O1 and O2, while the one collected share O3 is
    // enough to hold A2.
    Run("insert into watandele (id, roomid, name, readtime, reading, chargetime) values "
        "('R1', 'A01-3-1-0101', '水费', '2026-01-01 00:00:00', '1', ''), "
        "('R2', 'A01-3-1-0101', '水费', '2026-02-01 00:00:00', '2', ''), "
        "('R3', 'A01-3-1-0102', '水费', '2026-02-01 00:00:00', '2', '2026-02-02 00:00:00'), "
        "('R4', 'A01-4-1-0101', '水费', '2026-02-01 00:00:00', '2', '');"
        "insert into apportioncharge (id, cellid, name, readdate, cdata) values "
        "('A1', 'A01-3-1', '公摊水', '2026-01-01 00:00:00', '1000'), "
        "('A2', 'A01-3-1', '公摊电', '2026-01-01 00:00:00', '500');"
        "insert into oncecharge (id, pid, roomid, name, chargetime) values "
        "('O1', 'A1', 'A01-3-1-0101', '公摊水', ''), ('O2', 'A1', 'A01-3-1-0104', '公摊水', ''), "
        "('O3', 'A2', 'A01-3-1-0101', '公摊电', '2026-02-02 00:00:00')");
    struct Case {
        const char* id;
        bool shared;
        bool deletable;
    };
    // R1 has a later reading, R3 is collected, R4 is of a cell the operator
    // may not edit, A2's split is collected.
    const Case cases[] = {{"R1", false, false}, {"R2", false, true}, {"R3", false, false},
                          {"R4", false, false}, {"A1", true, true},  {"A2", true, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadingDeletable({c.id, c.shared}), c.deletable) << c.id;
    const std::string before = Everything();
    for (const Case& c : cases) {
        if (c.deletable)
            continue;
        // A refusal comes back through this flag while the notice stays empty, so a caller that
        // looks at the notice alone would take it for a success.
        bool refused = false;
        EXPECT_FALSE(DeleteReading({c.id, c.shared}, refused)) << c.id;
        EXPECT_TRUE(refused) << c.id;
    }
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Queue(), "");

    // Starts as true to show that a successful deletion resets the flag.
    bool refused = true;
    EXPECT_FALSE(DeleteReading({"R2", false}, refused));
    EXPECT_FALSE(refused);
    EXPECT_FALSE(DeleteReading({"A1", true}, refused));
    EXPECT_FALSE(refused);
    // R2 is gone, and A1 together with its two shares; the meters are untouched.
    EXPECT_EQ(Everything(), "R1,R3,R4/M1,M2,M3/A2/O3");
    // A room reading queues its room, a shared reading the pattern that matches the rooms of its
    // cell.
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-%,");
}

// Another desk entered a newer reading of the meter, or corrected, refunded,
// voided or deleted its last one, since the form read it: the usage would be
// counted from a reading that is no longer the last, so nothing is stored and
// no room queued.
TEST_F(ReadingWritesTest, AReadingIsStoredOnlyWhileItsMetersLastReadingIsTheOneRead)
{
    // With occupied rooms a shared reading that slipped through would write shares and queue
    // rooms, so the checks below would notice it.
    OccupyCell();
    const char* const seed =
        "delete from watandele; delete from apportioncharge;"
        "insert into watandele (id, roomid, type, name, readtime, reading, state, isrefundment, isblank) values "
        "('L1', 'A01-3-1-0101', '水表', '水费', '2026-01-01 08:00:00', '100', '已收', '未退', '0');"
        "insert into apportioncharge (id, cellid, name, readdate, cdata) values "
        "('A1', 'A01-3-1', '公摊水', '2026-01-01 08:00:00', '1000'), ('A2', 'A01-3', '公摊电', '2026-01-01 08:00:00', '500')";
    // The seed has to be in place before the last readings are looked up: they stand for what the
    // form saw before the other desk changed anything.
    Run(seed);
    RoomReading typed = Typed("130", false, false);
    typed.last = "100";
    typed.listed = LastRoomReading("A01-3-1-0101", "水表", "水费", false);
    GridReadings grid{{{"A01-3-1-0101", "水表", "水费", "100", "130", "30"}}, false, false, 1, kTime, kOperator};
    grid.lines[0].listed = GridLastReading("A01-3-1-0101", "水费");
    // Pins the form of the snapshot: the reading first, then its time. Were it empty, the refusals
    // below would prove nothing about a changed reading.
    ASSERT_EQ(grid.lines[0].listed, (std::vector<CString>{"100", "2026-01-01 08:00:00"}));
    const CString room = "保存失败！\n房间A01-3-1-0101的水费读数已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                         "本次保存没有生效，请重新查询。";
    // One change per case, each applied to a fresh seed. The typed 130 is above the last 100
    // throughout, so the refusal can't come from the direction check.
    const char* const roomMeddles[] = {
        "insert into watandele (id, roomid, type, name, readtime, reading, state, isrefundment, isblank) values "
        "('L2', 'A01-3-1-0101', '水表', '水费', '2026-02-01 08:00:00', '110', '未收', '未退', '0')",
        "update watandele set reading = '105' where id = 'L1'",
        "update watandele set isrefundment = '已退' where id = 'L1'",
        "update watandele set isblank = '1' where id = 'L1'",
        "delete from watandele where id = 'L1'",
    };
    for (const char* meddle : roomMeddles) {
        SCOPED_TRACE(meddle);
        Run(seed);
        Run(meddle);
        const std::string before = Everything();
        // Both saves run against the same changed state; this works because a refused save leaves
        // the tables as they were.
        EXPECT_EQ(SaveRoomReading(typed).text, room);
        EXPECT_EQ(StoreGridReadings(grid).text, room);
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(Queue(), "");
    }

    struct SharedCase {
        const char* style;
        SharedReading line;
        const char* meddle;
        const char* refusal;
    };
    // The lookups of the last shared reading run here, while the table is being built. The rows of
    // the latest seed are still unchanged at that point, so the lines hold the state from before
    // the change. The refusal names the place as 单元 or 区域 according to the style.
    const SharedCase sharedCases[] = {
        {"单元/层",
         {"A01-3-1", "公摊水", "1000", "1120", false, LastSharedReading("A01-3-1", "公摊水", false)},
         "insert into apportioncharge (id, cellid, name, readdate, cdata) values "
         "('A3', 'A01-3-1', '公摊水', '2026-02-01 08:00:00', '1050')",
         "保存失败！\n单元A01-3-1的公摊水读数已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。"},
        {"区域分项",
         {"A01-3", "公摊电", "500", "480", true, LastSharedReading("A01-3", "公摊电", true)},
         "delete from apportioncharge where id = 'A2'",
         "保存失败！\n区域A01-3的公摊电读数已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有生效，请重新查询。"},
    };
    for (const SharedCase& c : sharedCases) {
        SCOPED_TRACE(c.meddle);
        Run(seed);
        Run(c.meddle);
        const std::string before = Everything();
        EXPECT_EQ(StoreSharedReadings(Shared(c.style, c.line)).text, CString(c.refusal));
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(Queue(), "");
    }
}

// The rooms' queue is written last: its refusal takes back all the rest.
TEST_F(ReadingWritesTest, AWriteRefusedAtTheQueueKeepsNothing)
{
    OccupyCell();
    // Gives the deletions something they are allowed to delete: an open reading R1, and A1 with
    // its open share O1. Otherwise they would be refused before reaching the queue.
    Run("insert into watandele (id, roomid, name, readtime, reading, chargetime) values "
        "('R1', 'A01-3-1-0101', '水费', '2026-01-01 00:00:00', '1', '');"
        "insert into apportioncharge (id, cellid, name, readdate, cdata) values "
        "('A1', 'A01-3-1', '公摊水', '2026-01-01 00:00:00', '1000');"
        "insert into oncecharge (id, pid, roomid, name, chargetime) values ('O1', 'A1', 'A01-3-1-0101', '公摊水', '')");
    RefuseQueueing();
    const std::string before = Everything();
    bool refused = false;
    struct Case {
        const char* name;
        std::function<Notice()> write;
        const char* failure;
    };
    // The writes are wrapped in functions so that they run inside the loop, after the snapshot and
    // under their own trace name.
    const Case cases[] = {
        {"room reading", [] { return SaveRoomReading(Typed("130", false, false)); }, "保存失败！\n"},
        {"meter addition",
         [] {
             return AddRoomMeter({"A01-3-1-0101", "水表", "公摊水表", "公摊水", "7", kTime, kOperator});
         },
         "保存失败！\n"},
        {"meter removal", [] { return RemoveRoomMeter("A01-3-1-0101", "水费"); }, "删除失败！\n"},
        {"grid",
         [] {
             GridReadings grid = Grid(true, false);
             // Repeats the reading and time of R1, which is now the meter's last one. Left empty,
             // it would bring the refusal for a changed reading, and the queue would not be
             // reached.
             grid.lines[0].listed = {"1", "2026-01-01 00:00:00"};
             return StoreGridReadings(grid);
         },
         "保存失败！\nrefused"},
        {"shared",
         [] {
             // The listed values match the stored A1 for the same reason: the save must pass the
             // check on the last reading and fail at the queue.
             return StoreSharedReadings(Shared(
                 "单元/层", {"A01-3-1", "公摊水", "1000", "1120", false, {"1000", "1000", "2026-01-01 00:00:00"}}));
         },
         "保存失败！\nrefused"},
        {"reading deletion",
         [&] {
             return DeleteReading({"R1", false}, refused);
         },
         "删除失败！\n"},
        {"shared deletion",
         [&] {
             return DeleteReading({"A1", true}, refused);
         },
         "删除失败！\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFailure(c.write(), c.failure);
        // A failed write is reported by the notice and not by the flag, which is kept for readings
        // that may not be deleted.
        EXPECT_FALSE(refused);
        // The snapshot was taken once before the loop, so a row left by one write would fail the
        // later cases too.
        EXPECT_EQ(Everything(), before);
    }
    EXPECT_EQ(Queue(), "");
}

}  // namespace reading_writes_test
