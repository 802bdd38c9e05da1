// Values that no writer supplies but readers expect come from the account set
// itself: owners of readings and purchases, the begin reading, meter numbers,
// the order of buildings and park groups, the history of ended decorations
// and the arrears that a payment settles.

#include "testsupport/AccountSetFixture.h"

namespace derived_values_test {

// Rooms and charge items that the tests share. Each test inserts rows the way a writer does,
// leaving values out, and then reads back what the account set filled in.
class DerivedValues : public NewAccountSet {
protected:
    // The base class has to run first, since it makes the account set these inserts go into. Room
    // R1 has the owner O1 and R2 has none, so both outcomes of an owner lookup can be tested.
    void SetUp() override
    {
        NewAccountSet::SetUp();
        Run("insert into ROOM (id, pid, num, name, ownerid) values ('R1', 'C1', '01-1-1-01', '101', 'O1')");
        Run("insert into ROOM (id, pid, num, name) values ('R2', 'C1', '01-1-1-02', '102')");
        Run("insert into WATERCHARGEITEM (ID, PID, CHARGENAME, TYPE, STOP) values ('W1', '0', '水费', '水表', '0')");
        // W2 and W3 differ in the case of RORDER. The account set's collation ignores case, so the
        // direction of counting must come from an exact comparison for 'down' not to be taken as
        // 'DOWN'.
        Run("insert into WATERCHARGEITEM (ID, PID, CHARGENAME, TYPE, RORDER, STOP) values ('W2', '0', '热量', '热表', 'DOWN', '0')");
        Run("insert into WATERCHARGEITEM (ID, PID, CHARGENAME, TYPE, RORDER, STOP) values ('W3', '0', '冷量', '热表', 'down', '0')");
    }

    // Inserts a reading without an owner or a begin reading; those two are what the account set
    // has to supply.
    static void Read(const char* id, const char* room, const char* name, const char* time, const char* reading)
    {
        // The type has to fit the item's row in WATERCHARGEITEM: 水费 is a 水表 item, and the other
        // two names used here are 热表 items.
        const std::string type = std::string(name) == "水费" ? "水表" : "热表";
        Run(std::string("INSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME,READING,STATE, reopid) values ('") +
            id + "', '0', '" + room + "', '" + type + "', '" + name + "', '" + time + "', '" + reading +
            "', '未收', 'op')");
    }
};

// One reading and its expected result. The steps share one account set and build on each other, so
// moving or removing one changes what later ones expect.
struct ReadingStep {
    const char* before;  // a change made before the reading, or nullptr
    const char* id;
    const char* room;
    const char* name;
    const char* time;
    const char* reading;
    // Written as owner|begin: "O1|100" is owner O1 and a period from 100, and "|0" is a room
    // without an owner and a first reading.
    const char* ownerAndBegin;  // what the reading gets from the account set
};

// The period of a reading begins where the collection desk finds the meter's
// previous reading, so that bills and uploads show the usage that was charged.
const ReadingStep kReadings[] = {
    {nullptr, "X1", "01-1-1-01", "水费", "2024-01-01 08:00:00", "100", "O1|0"},
    {nullptr, "X2", "01-1-1-01", "水费", "2024-02-01 08:00:00", "130", "O1|100"},
    {"update WATANDELE set ISBLANK = '1' where ID = 'X2'", "X3", "01-1-1-01", "水费", "2024-03-01 08:00:00", "150",
     "O1|100"},
    {nullptr, "X4", "01-1-1-02", "水费", "2024-03-01 08:00:00", "7", "|0"},
    {"update ROOM set ownerid = 'O2' where id = 'R1'", "X5", "01-1-1-01", "水费", "2024-04-01 08:00:00", "170",
     "O2|150"},
    // a new meter's base reading below the old count starts a new series
    {nullptr, "X6", "01-1-1-01", "水费", "2024-05-01 08:00:00", "5", "O2|0"},
    {nullptr, "X7", "01-1-1-01", "水费", "2024-05-01 08:00:00", "9", "O2|5"},
    {nullptr, "X8", "01-1-1-01", "水费", "2024-06-01 08:00:00", "25", "O2|9"},
    // 'DOWN' counts down; any other spelling counts up
    {nullptr, "H1", "01-1-1-01", "热量", "2024-01-01 08:00:00", "900", "O2|0"},
    {nullptr, "H2", "01-1-1-01", "热量", "2024-02-01 08:00:00", "850", "O2|900"},
    {nullptr, "C1", "01-1-1-01", "冷量", "2024-01-01 08:00:00", "10", "O2|0"},
    {nullptr, "C2", "01-1-1-01", "冷量", "2024-02-01 08:00:00", "30", "O2|10"},
};

// X3 begins at 100 and not at 130, because X2 has been blanked and X1 is the last reading that
// counts. X5 takes the new owner O2 but still begins at X3's 150. X6 reads 5, below 170, and so
// begins at 0. X7 has the same time as X6 and begins at its 5; X8 then begins at 9, so of two
// readings at one time the later inserted counts. H2 falls from 900 to 850 on a 'DOWN' item and
// begins at 900, where a meter counting up would have started anew.
TEST_F(DerivedValues, ReadingsTakeTheRoomsOwnerAndBeginAtThePreviousReading)
{
    for (const ReadingStep& step : kReadings) {
        // The change must be in place before the insert, because the reading takes its owner and
        // begin value from the state it finds.
        if (step.before)
            Run(step.before);
        Read(step.id, step.room, step.name, step.time, step.reading);
        // A NULL owner would make the whole joined text NULL, so isnull turns it into an empty
        // text. BEGINDATA has no such guard: it is expected to be filled for a first reading too,
        // with 0.
        EXPECT_EQ(Value(std::string("select isnull(OWNERID, '') + '|' + BEGINDATA from WATANDELE where ID = '") +
                        step.id + "'"),
                  step.ownerAndBegin)
            << step.id;
    }
}

// A missing owner comes in two forms, both covered: the column left out, as for B1 and N1, and an
// empty text, as for T1. T2 names O9 although the room belongs to O1, and a given owner must
// stand.
TEST_F(DerivedValues, PurchasesAndChargesWithoutOwnerTakeTheRoomsOwner)
{
    Run("INSERT INTO BUYCHARGE(ID, PID, ROOMID,TYPE,NAME, CHARGE,reading, CHARGETIME, reopid) "
        "values ('B1', '0', '01-1-1-01', '水表', '水费', '30', '10', '2024-03-01 09:00:00', 'op')");
    Run("INSERT INTO ONCECHARGE(ID, PID, NAME, ROOMID, CHARGE,READTIME,REOPID,REMARK,amount) "
        "values ('N1', '0', '清运费', '01-1-1-01', '20', '2024-03-01', 'op', '', '1')");
    Run("INSERT INTO OTHERCHARGE (ID, PID, ROOMID,STARTTIME, ENDTIME, CHARGETIME, CHARGE,NAME, OPID, OWNERID) "
        "values ('T1', '0', '01-1-1-01', '2024-01-01', '2024-04-01', '2024-01-01 09:00:00', '30', '暖气费', 'op', '')");
    Run("INSERT INTO OTHERCHARGE (ID, PID, ROOMID,STARTTIME, ENDTIME, CHARGETIME, CHARGE,NAME, OPID, OWNERID) "
        "values ('T2', '0', '01-1-1-01', '2024-04-01', '2024-07-01', '2024-04-01 09:00:00', '30', '暖气费', 'op', 'O9')");

    EXPECT_EQ(Value("select ownerid from BUYCHARGE where id = 'B1'"), "O1");
    EXPECT_EQ(Value("select ownerid from ONCECHARGE where id = 'N1'"), "O1");
    EXPECT_EQ(Rows("select ID, ownerid from OTHERCHARGE order by ID"), (std::vector<std::string>{"T1|O1", "T2|O9"}));
}

// M1 and M2 name a room and get a row each; M3 names a cell and gets none. The type 水表 is not part
// of the insert: it belongs to the charge item 水费. The meter number stays empty until someone
// enters it.
TEST_F(DerivedValues, EveryRoomMeterHasOneMeterNumberRow)
{
    Run("INSERT INTO USERMETER (ID, PID,ROOMID,CHARGENAME) values ('M1', '0', '01-1-1-01', '水费')");
    Run("INSERT INTO USERMETER (ID, PID, ROOMID, CHARGENAME) values ('M2', 0, '01-1-1-02', '水费')");
    Run("INSERT INTO USERMETER (ID, PID, CELLID, CHARGENAME) values ('M3', 0, '01-1-1', '水费')");
    EXPECT_EQ(Rows("select roomid, type, chargename, wenum from WATANDELENUM order by roomid"),
              (std::vector<std::string>{"01-1-1-01|水表|水费|", "01-1-1-02|水表|水费|"}));

    Run("update WATANDELENUM set wenum = 'A-7' where roomid = '01-1-1-01'");
    // Deleting a meter takes its number row along, while the other room keeps its row and the
    // number entered for it.
    Run("delete from USERMETER where ID = 'M2'");
    EXPECT_EQ(Rows("select roomid, wenum from WATANDELENUM"), (std::vector<std::string>{"01-1-1-01|A-7"}));
    // One row is left by now, so Value reads that one. Its id was given by no insert here and has
    // to be 32 characters long.
    EXPECT_EQ(Value("select id from WATANDELENUM").size(), 32u);
}

// Neither insert supplies rownumber, so the order can come from the account set alone.
TEST_F(DerivedValues, BuildingsAndParkGroupsKeepTheirOrderOfCreation)
{
    // The ids are inserted out of alphabetical order; otherwise sorting by ID would give the same
    // answer and the test would prove nothing.
    for (const char* id : {"B3", "B1", "B2"})
        Run(std::string("insert into BUILDING (ID, PID, NUM, NUMBER, NAME) values ('") + id + "', 'E1', '01-" + id +
            "', '" + id + "', '楼')");
    for (const char* id : {"P2", "P1"})
        Run(std::string("insert into PARKS (id, pid, name, num, type) values ('") + id + "', 'E1', '车场', '01-" + id +
            "', '停车场')");
    EXPECT_EQ(Rows("select ID from BUILDING order by rownumber"), (std::vector<std::string>{"B3", "B1", "B2"}));
    EXPECT_EQ(Rows("select id from PARKS order by rownumber"), (std::vector<std::string>{"P2", "P1"}));
}

// Deleting the application is what ends a decoration, and the history row is made from the deleted
// one.
TEST_F(DerivedValues, AnEndedDecorationMovesWholeIntoTheHistory)
{
    Run("INSERT INTO FITMENTAPPLY(ID, PID, ownerid) values ('F1', 'R1', 'O1')");
    // These columns are filled by an update after the insert, so the history must take the row as
    // it stands when it is deleted. SUM is in brackets because it is also the name of a function.
    Run("update FITMENTAPPLY set FITMENTCOMPANY = '装修队', CHARGEDATE = '2024-03-01 09:00:00', OWNERENSURE = '500', "
        "[SUM] = '500', isup = 1 where ID = 'F1'");
    // The insert does not set isblank, so this condition matches through the column's default of
    // '0'. With another default the row would stay and the history would be empty.
    Run("delete from FITMENTAPPLY where PID = 'R1' and isblank = '0'");

    EXPECT_EQ(Value("select count(*) from FITMENTAPPLY"), "0");
    EXPECT_EQ(Rows("select ID, PID, ownerid, FITMENTCOMPANY, CHARGEDATE, OWNERENSURE, [SUM], isblank, isp, isup, risup "
                   "from FITHISTORY"),
              (std::vector<std::string>{"F1|R1|O1|装修队|2024-03-01 09:00:00|500|500|0|否|1|0"}));
}

// The year 2024 and month 03 of a payment together match the arrears' remark '2024-03'. PF1
// settles A1 and PF2, for charge K-1, settles A3. A2 is another month and A4 another room, so both
// remain.
TEST_F(DerivedValues, APaidMonthLeavesTheArrears)
{
    const char* owed[] = {
        "('A1', '0', '物业费', '01-1-1-01', '80', '2024-03-05', '物业费', '0', '2024-03')",
        "('A2', '0', '物业费', '01-1-1-01', '80', '2024-04-05', '物业费', '0', '2024-04')",
        "('A3', 'K-1', '车位费', '01-1-1-01', '50', '2024-03-05', '车位费', 'K-1', '2024-03')",
        "('A4', '0', '物业费', '01-1-1-02', '60', '2024-03-05', '物业费', '0', '2024-03')",
    };
    for (const char* row : owed)
        Run(std::string(
                "insert into oweinfo (id, pid, name, roomid, charge, endtime, type, chargeid, remark) values ") +
            row);

    Run("insert into propertyfee(id, pid, name,roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, "
        "ownerid, style,amount) values ('PF1','0', '物业费', '01-1-1-01', '2024', '03', '100', '80', "
        "'2024-03-06 10:00:00', 'op', 'O1', '物业费', '80')");
    // The empty owner is deliberate: this payment has to settle the arrears and also receive the
    // room's owner O1.
    Run("insert into propertyfee(id, pid, name,roomid, chargeyear, chargemonth, discount, charge, chargetime, opid, "
        "ownerid, style,amount) values ('PF2','K-1', '车位费', '01-1-1-01', '2024', '03', '100', '50', "
        "'2024-03-06 10:00:00', 'op', '', '车位费', '1')");

    EXPECT_EQ(Rows("select id from oweinfo order by id"), (std::vector<std::string>{"A2", "A4"}));
    EXPECT_EQ(Value("select ownerid from propertyfee where id = 'PF2'"), "O1");
}

// Once the office has a site id, an arrears row that goes, whatever its upload
// flag and whoever deletes it, is queued for removal at the head office.
TEST_F(DerivedValues, ArrearsRowsThatGoAreQueuedForTheHeadOffice)
{
    // The upload flags 0, 1 and 2 are all present, so a queue that looked at the flag would miss
    // some of the rows. A5 is owed for a reading and shows that other kinds of arrears are queued
    // as well.
    Run("insert into oweinfo (id, pid, name, roomid, type, chargeid, remark, isup) values "
        "('A1', '0', '物业费', '01-1-1-01', '物业费', '0', '2024-02', 1), "
        "('A2', '0', '物业费', '01-1-1-01', '物业费', '0', '2024-03', 0), "
        "('A3', '0', '物业费', '01-1-1-01', '物业费', '0', '2024-04', 1), "
        "('A4', '0', '物业费', '01-1-1-02', '物业费', '0', '2024-03', 2), "
        "('A5', '0', '水表', '01-1-1-02', '水费', 'X1', '100-110', 1)");
    // Builds a payment of the property fee for room 01-1-1-01 in a month of 2024; month and refund
    // state are what the steps vary.
    const auto pay = [](const char* id, const char* month, const char* refunded) {
        return std::string("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, style, "
                           "isrefundment) values ('") +
               id + "', '0', '物业费', '01-1-1-01', '2024', '" + month + "', '物业费', '" + refunded + "')";
    };
    // The lists are cumulative. A1 goes before the site id exists and is not queued afterwards
    // either. PF1 pays March, which removes and queues A2. PF2 is refunded, so A3 stays. The last
    // step deletes the other room's rows directly and adds A4 and A5.
    const struct {
        std::string change;
        std::vector<std::string> queued;  // the removals queued so far
    } steps[] = {
        {"delete from oweinfo where id = 'A1'", {}},  // an office without a site id sends nothing
        {"insert into config (id, pid, name, va) values ('M1', '0', 'MRID', 'S1')", {}},
        {pay("PF1", "03", "未退"), {"A2"}},
        {pay("PF2", "04", "已退"), {"A2"}},  // a refunded month is still owed
        {"delete from oweinfo where roomid = '01-1-1-02'", {"A2", "A4", "A5"}},
    };
    for (const auto& step : steps) {
        Run(step.change);
        EXPECT_EQ(Rows("select ids from updateinfo where state = 'del' and tb = 'ZVPA_PM_ARREARAGE' and fn is null "
                       "and va is null and length(id) = 32 order by ids"),
                  step.queued)
            << step.change;
    }
    // Counted without the conditions used above, so that an entry of another kind, for instance
    // one caused by the payments or the config row, would be noticed.
    EXPECT_EQ(Value("select count(*) from updateinfo"), "3");
    EXPECT_EQ(Rows("select id from oweinfo"), std::vector<std::string>{"A3"});
}

}  // namespace derived_values_test
