/*
 * Runs passes of CDuesWatch inside the test process, with a lambda as its clock. The config table
 * steers a pass: LODate and LWDate hold the times of the last arrears and warning runs,
 * ChargeRoomID queues rooms, and WEWarn and OtherChargeWarn switch the kinds of warning. A test
 * sets the keys it needs, calls ReadState once before the first RunPass, and then compares
 * oweinfo, warninfo and the keys the pass wrote back.
 */
#include "dueswatch/CDuesWatch.h"
#include "dueswatch/DuesLog.h"
#include "dueswatch/tests/DuesFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace service_pass_test {

class ServicePass : public DuesAccountSet {
protected:
    void SetUp() override
    {
        DuesAccountSet::SetUp();
        // The service writes its log to the work folder, so this puts DuesWatch.Log where the last
        // test reads it.
        g_strWorkDir = CString(m_folder.string());
        Run("insert into room(id, num, buildarea, usearea, ownerid) values('r2', 'A-102', '50', '40', 'o1')");
        // One uncollected one-off charge in each room.
        Run("insert into chargeitem(id, name, chargetype, unitprice, latefee, wdays, bday, eday, dis, stop) "
            "values('c1', '维修费', '其它费用', '', '0', '0', '', '', 100, '0')");
        // With no waiting days and no late fee, an amount reaches oweinfo unchanged, so the tests
        // can tell from the figure alone which rooms were computed and when.
        Run("insert into oncecharge(id, pid, roomid, name, charge, readtime, sign) values"
            "('q1', '0', 'A-101', '维修费', '10', '2009-05-01', '未收'), "
            "('q2', '0', 'A-102', '维修费', '20', '2009-05-01', '未收')");
    }

    static void SetKey(const std::string& name, const std::string& value)
    {
        Run("update config set va = '" + value + "' where name = '" + name + "'");
    }
    static std::string Key(const std::string& name)
    {
        return Value("select va from config where name = '" + name + "'");
    }
    static std::vector<std::string> Charges() { return Rows("select roomid, charge from oweinfo order by roomid"); }
};

TEST_F(ServicePass, FirstPassOfADayComputesEveryRoomAndClearsTheQueue)
{
    // Both dates lie on the day before the clock's, so this is the first pass of 15 May and it
    // covers A-102 too, though only A-101 is queued.
    SetKey("LODate", "2009-05-14 23:59:00");
    SetKey("LWDate", "2009-05-14 23:59:00");
    SetKey("ChargeRoomID", "A-101,");
    CDuesWatch watch([] { return Day(2009, 5, 15); });
    ASSERT_TRUE(watch.ReadState());
    watch.RunPass();
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10", "A-102|20"}));
    EXPECT_EQ(Key("ChargeRoomID"), "");
    EXPECT_EQ(Key("LODate"), "2009-05-15 10:00:00");
    EXPECT_EQ(Key("CODate"), "2009-05-15");
    EXPECT_EQ(Key("UpdateOwe") + Key("UpdateWarn"), "TRUETRUE");
    EXPECT_FALSE(watch.ConnectionLost());

    // Later the same day only the queued rooms are computed.
    Run("update oncecharge set charge = '99'");
    // Both charges now read 99 but only A-102 is queued, so the 10 that stays for A-101 shows that
    // its row was not recomputed.
    SetKey("ChargeRoomID", "A-102,");
    watch.RunPass();
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10", "A-102|99"}));
    EXPECT_EQ(Key("ChargeRoomID"), "");
    watch.RunPass();  // nothing queued: nothing done
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10", "A-102|99"}));
}

TEST_F(ServicePass, RoomQueuedDuringTheRunStaysQueued)
{
    SetKey("LODate", "2009-05-15 08:00:00");
    SetKey("LWDate", "2009-05-15 08:00:00");
    SetKey("ChargeRoomID", "A-101,");
    int calls = 0;
    // The computation reads the clock; a desk queues a room meanwhile.
    CDuesWatch watch([&calls] {
        // The third reading of the clock falls inside the computation, after the pass has read the
        // queue. The 3 depends on how often ReadState and RunPass ask for the time, so it has to
        // follow when those readings change.
        if (++calls == 3)
            CAdoUtil::ExecuteNonQuerySql("update config set va = 'A-101,A-102,' where name = 'ChargeRoomID'");
        return Day(2009, 5, 15);
    });
    ASSERT_TRUE(watch.ReadState());
    watch.RunPass();
    // The queue no longer equals the text the pass began with, so it is kept whole. The next pass
    // repeats A-101 and picks up A-102, which costs a second computation but loses no room.
    EXPECT_EQ(Key("ChargeRoomID"), "A-101,A-102,");
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10"}));
    watch.RunPass();
    EXPECT_EQ(Key("ChargeRoomID"), "");
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10", "A-102|20"}));
}

// The desks queue "%" or "%%" for every room, alone or among numbers; a
// number is one room.
TEST_F(ServicePass, AQueuedPercentComputesEveryRoom)
{
    // Both dates are already today's, so a computation of every room can only come from the
    // percent entry and not from the daily run.
    SetKey("LODate", "2009-05-15 08:00:00");
    SetKey("LWDate", "2009-05-15 08:00:00");
    CDuesWatch watch([] { return Day(2009, 5, 15); });
    ASSERT_TRUE(watch.ReadState());
    struct Case {
        const char* queue;
        std::vector<std::string> charges;
    };
    const Case cases[] = {
        {"%", {"A-101|1", "A-102|2"}},   {"A-101,%,", {"A-101|1", "A-102|2"}},  {"%,A-101,", {"A-101|1", "A-102|2"}},
        {"%%,", {"A-101|1", "A-102|2"}}, {"A-102,%%,", {"A-101|1", "A-102|2"}}, {"A-102,", {"A-102|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        // Emptying oweinfo makes a skipped room visible: with A-102 alone in the queue, only its
        // row comes back.
        Run("delete from oweinfo; update oncecharge set charge = case roomid when 'A-101' then '1' else '2' end");
        SetKey("ChargeRoomID", c.queue);
        watch.RunPass();
        EXPECT_EQ(Charges(), c.charges);
        EXPECT_EQ(Key("ChargeRoomID"), "");
    }
}

TEST_F(ServicePass, FailedRunKeepsTheQueueAndStampsNothing)
{
    SetKey("LODate", "2009-05-15 08:00:00");
    SetKey("LWDate", "2009-05-15 08:00:00");
    SetKey("ChargeRoomID", "A-101,A-102,");
    // An older row for A-101 that its recomputation has to replace; the single 10 at the end shows
    // that it did.
    Run("insert into oweinfo(id, roomid, type, charge) values('old', 'A-101', '物业费', '5')");
    Run("create trigger refuse before insert on oweinfo when new.roomid = 'A-102' "
        "begin select raise(abort, 'refused'); end");
    CDuesWatch watch([] { return Day(2009, 5, 15); });
    ASSERT_TRUE(watch.ReadState());
    watch.RunPass();
    // The refused insert counts as a lost connection, which makes the service connect anew. The
    // queue keeps both rooms, even the one already written, so a later pass can repeat them.
    EXPECT_TRUE(watch.ConnectionLost());
    EXPECT_EQ(Key("ChargeRoomID"), "A-101,A-102,");
    EXPECT_EQ(Key("LODate"), "2009-05-15 08:00:00");
    EXPECT_EQ(Key("UpdateOwe") + Key("UpdateWarn"), "TRUETRUE");
    // The first room was written whole; the refused room kept nothing half done.
    EXPECT_EQ(Charges(), (std::vector<std::string>{"A-101|10"}));
}

TEST_F(ServicePass, WarningRunHonoursTheSwitchesAndLeavesTheDailyPass)
{
    SetKey("LODate", "2009-05-15 08:00:00");
    SetKey("LWDate", "2009-05-15 08:00:00");
    SetKey("WEWarn", "TRUE");
    SetKey("OtherChargeWarn", "TRUE");
    // The two water rows of A-101 share room, type and name and must end as one warning. The car
    // space row carries its number in pid, which the warning has to keep.
    Run("insert into oweinfo(id, pid, name, roomid, type) values"
        "('w1', '0', '冷水', 'A-101', '水费'), ('w2', '0', '冷水', 'A-101', '水费'), "
        "('w3', '0', '维修费', 'A-101', '其它费用'), ('w4', 'P1-01', '车位费', 'A-102', '车位费')");
    CDuesWatch watch([] { return Day(2009, 5, 16); });
    ASSERT_TRUE(watch.ReadState());

    struct SwitchCase {
        const char* we;
        const char* other;
        std::vector<std::string> warnings;  // type|roomid|name|pid|endtime, types in collation order
    };
    // Each case differs from the switches before it, beginning with TRUE and TRUE at ReadState. It
    // is this change that brings on a warning run: the pass after the loop, with nothing changed,
    // turns to the arrears. Repeating a pair here would let that run come too early.
    const SwitchCase cases[] = {
        {"FALSE", "TRUE", {"车位费|A-102|车位费|P1-01|", "其它费用|A-101|维修费|0|"}},
        {"TRUE", "TRUE", {"车位费|A-102|车位费|P1-01|", "其它费用|A-101|维修费|0|", "水费|A-101|冷水|0|"}},
        {"TRUE", "FALSE", {"水费|A-101|冷水|0|"}},
        {"FALSE", "FALSE", {}},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string(c.we) + c.other);
        SetKey("WEWarn", c.we);
        SetKey("OtherChargeWarn", c.other);
        watch.RunPass();
        EXPECT_EQ(Rows("select type, roomid, name, pid, endtime from warninfo order by type, roomid"), c.warnings);
        EXPECT_EQ(Key("LODate"), "2009-05-15 08:00:00");
        EXPECT_EQ(Key("LWDate"), "2009-05-16 10:00:00");
    }
    // The next pass is the day's arrears run, which keeps the switches.
    watch.RunPass();
    EXPECT_EQ(Key("LODate"), "2009-05-16 10:00:00");
    // Both switches are still FALSE from the last case, so the arrears run leaves no warnings
    // either.
    EXPECT_TRUE(Rows("select type from warninfo").empty());
}

TEST_F(ServicePass, KeysAreMatchedByName)
{
    Run("delete from config where name = 'LWDate'");
    SetKey("LODate", "2009-05-15 08:00:00");
    SetKey("ChargeRoomID", "A-102,");
    std::map<CString, CString> keys;
    ASSERT_TRUE(ReadServiceKeys(keys));
    EXPECT_EQ(keys["chargeroomid"], CString("A-102,"));
    EXPECT_EQ(keys["lodate"], CString("2009-05-15 08:00:00"));
    // The row was deleted above, and operator[] yields an empty CString for a key the map lacks,
    // so this holds whether ReadServiceKeys stores a blank or leaves the key out. The lookups use
    // lower case although the table spells the names in mixed case.
    EXPECT_EQ(keys["lwdate"], CString(""));
    EXPECT_EQ(keys["wewarn"], CString("TRUE"));
}

TEST_F(ServicePass, RunsAreLoggedInTheChineseCodePage)
{
    CDuesWatch watch([] { return Day(2009, 5, 15); });
    ASSERT_TRUE(watch.ReadState());
    watch.RunPass();
    std::ifstream in(m_folder / "DuesWatch.Log", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string started = ToGbk(CString(": 开始计算欠费……\r\n")).GetString();
    const std::string finished = ToGbk(CString(": 欠费计算完毕！\r\n")).GetString();
    // A time such as 2009-05-15 10:00:00 takes 19 bytes in front of each message. The exact total
    // leaves no room for a third line in the log.
    ASSERT_EQ(log.size(), 2 * 19 + started.size() + finished.size());
    EXPECT_EQ(log.substr(19, started.size()), started);
    EXPECT_EQ(log.substr(log.size() - finished.size()), finished);
    EXPECT_EQ(log[4], '-');
    EXPECT_EQ(log[13], ':');
}

}  // namespace service_pass_test
