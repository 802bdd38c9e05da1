/*
 * Calls the removal functions directly, without any dialog, and checks the outcome they return
 * against the rows left behind. A removal takes the whole branch below its target or nothing:
 * recorded charges, a row already gone and a database error each refuse it with an outcome of
 * their own. The tests provoke errors with triggers that abort a delete, and watch the
 * chargeroomid setting, where rooms are queued when a car space they pay for goes.
 */
#include "EstateFixture.h"

#include "estatecore/estate/EstateRemoval.h"

#include <functional>

namespace estate_removal_test {

using EstateRemovalTest = EstateAccountSet;

TEST_F(EstateRemovalTest, ACascadeThatFailsHalfWayLeavesEveryRow)
{
    // The cascade is stopped at the building, so anything it deleted before that point has to come
    // back.
    Run("create trigger refuse before delete on building begin select raise(abort, 'refused'); end");
    EXPECT_EQ(RemoveEstate("E1"), RemovalOutcome::Failed);
    for (const char* table : {"estate", "building", "cell", "room", "graphcell", "cellpopedom"})
        EXPECT_NE(Count(std::string("select count(*) from ") + table), "0") << table;
    // The loop above would pass with one room lost, so the rooms are counted exactly.
    EXPECT_EQ(Count("select count(*) from room"), "2");
}

// Each removal carries its own reason: a later removal does not take it
// from one still to be reported.
TEST_F(EstateRemovalTest, AFailedRemovalKeepsItsReason)
{
    Run("create trigger refuse before delete on building begin select raise(abort, 'refused'); end");
    // The result is kept unread while a second removal runs, so a reason held in one shared place
    // would be overwritten by then.
    const Removal failed = RemoveEstate("E1");
    Run("insert into propertyfee (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')");
    const Removal charged = RemoveRoom("R1");
    EXPECT_EQ(charged, RemovalOutcome::HasCharges);
    // A refusal because of charges is no database failure and carries no reason text.
    EXPECT_TRUE(charged.failure.IsEmpty());
    EXPECT_EQ(failed, RemovalOutcome::Failed);
    // "refused" is the text the trigger raises; Find gives -1 when it is absent.
    EXPECT_NE(failed.failure.Find("refused"), -1) << failed.failure.toStdString();
}

TEST_F(EstateRemovalTest, EveryMoneyTableKeepsItsRoom)
{
    struct Case {
        const char* insert;
    };
    // The first six tables name the room by its full number in roomid, the last two by its id in
    // pid. A check that used one key for both kinds would miss some.
    const Case cases[] = {
        {"insert into propertyfee (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into othercharge (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into watandele (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into oncecharge (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into buycharge (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into refundment (id, pid, roomid) values ('M', '0', 'A01-3-1-0101')"},
        {"insert into fitmentapply (id, pid) values ('M', 'R1')"},
        {"insert into fithistory (id, pid) values ('M', 'R1')"},
    };
    for (const Case& c : cases) {
        // One table holds a row at a time, so a table left out of the check shows up as its own
        // failing case.
        Run(c.insert);
        EXPECT_EQ(RemoveRoom("R1"), RemovalOutcome::HasCharges) << c.insert;
        // The cell has no charge itself; it is refused because of the room inside it.
        EXPECT_EQ(RemoveCell("C1"), RemovalOutcome::HasCharges) << c.insert;
        EXPECT_EQ(Count("select count(*) from room"), "2") << c.insert;
        // The tables are emptied again, or the next case would be refused because of this one's
        // row.
        for (const char* table : {"propertyfee", "othercharge", "watandele", "oncecharge", "buycharge", "refundment",
                                  "fitmentapply", "fithistory"})
            Run(std::string("delete from ") + table);
    }
    // The rows that only describe the room go with it.
    Run("insert into usercharge (id, pid, roomid) values ('U', '0', 'A01-3-1-0101');"
        "insert into oweinfo (id, roomid) values ('O', 'A01-3-1-0101')");
    // Neither a usercharge nor an oweinfo row blocks the removal; both go with the room.
    EXPECT_EQ(RemoveRoom("R1"), RemovalOutcome::Removed);
    EXPECT_EQ(Count("select count(*) from usercharge"), "0");
    EXPECT_EQ(Count("select count(*) from oweinfo"), "0");
    EXPECT_EQ(Count("select count(*) from graphcell where entityid = 'R1'"), "0");
}

// A row another desk removed meanwhile is not reported removed: the whole
// removal is refused, keeping every row it would have taken.
TEST_F(EstateRemovalTest, ARowNoLongerThereRefusesTheRemoval)
{
    // Stands in for the other desk: R2 is gone before the removal that still lists it.
    Run("delete from room where id = 'R2'");
    const Removal removal = RemoveRooms({"R1", "R2"});
    EXPECT_EQ(removal, RemovalOutcome::ChangedMeanwhile);
    // R1 was there and could have been deleted, but stays because R2 was missing.
    EXPECT_EQ(Count("select id from room"), "R1");
    // An id that never existed gives the same outcome as a row deleted meanwhile.
    EXPECT_EQ(RemoveCell("C9"), RemovalOutcome::ChangedMeanwhile);
    EXPECT_EQ(Count("select count(*) from cell"), "1");
}

// A car space removed, alone or with its park, park group or estate, takes its
// holder's fee row: the holder's room is queued for the arrears service, whose
// rows of the car space would stay otherwise.
TEST_F(EstateRemovalTest, RemovingACarSpaceQueuesItsHoldersRoom)
{
    struct Case {
        const char* what;
        std::function<Removal()> remove;
    };
    // The cases climb from the car space to the estate. The estate comes last because the loop
    // does not insert E2 again.
    const Case cases[] = {
        {"car space", [] { return RemoveCarSpaces({"K1"}); }},
        {"park", [] { return RemoveParks({"PK"}); }},
        {"park group", [] { return RemoveParkGroup("PS"); }},
        {"estate", [] { return RemoveEstate("E2"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows are built afresh because the previous case deleted them. The fee row names the
        // space by number in chargetype and its holder by room; K2 has no holder, so it adds
        // nothing to the queue.
        Run("delete from parks; delete from park; delete from carbarn; delete from usercharge;"
            "insert into parks (id, pid, num, name) values ('PS', 'E2', 'B02-P', '车场');"
            "insert into park (id, pid, num, name) values ('PK', 'PS', 'B02-P-1', '一区');"
            "insert into carbarn (id, pid, num) values ('K1', 'PK', 'B02-P-1-1');"
            "insert into carbarn (id, pid, num) values ('K2', 'PK', 'B02-P-1-2');"
            "insert into usercharge (id, pid, roomid, chargetype, style) values "
            "('U1', '0', 'A01-3-1-0101', 'B02-P-1-1', '车位费');"
            "update config set va = '' where name = 'chargeroomid'");
        EXPECT_EQ(c.remove(), RemovalOutcome::Removed);
        EXPECT_EQ(Count("select count(*) from usercharge"), "0");
        // The queue holds the room's full number and a comma. That room belongs to E1, so it is
        // queued even when the whole estate E2 is removed.
        EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,");
    }
    // A removal that fails queues nothing.
    Run("insert into carbarn (id, pid, num) values ('K3', 'PK', 'B02-P-1-3');"
        "insert into usercharge (id, pid, roomid, chargetype, style) values "
        "('U3', '0', 'A01-3-1-0102', 'B02-P-1-3', '车位费');"
        "create trigger refuse before delete on carbarn begin select raise(abort, 'refused'); end");
    EXPECT_EQ(RemoveCarSpaces({"K3"}), RemovalOutcome::Failed);
    // The entry left by the last case is still alone; a queued K3 would have added
    // "A01-3-1-0102,".
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,");
}

}  // namespace estate_removal_test
