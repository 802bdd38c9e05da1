// The owner forms' writes without their windows: the charges restarted for a
// room's holder, the owners of a cell registered, the move-out.
#include "estatecore/owners/OwnerChange.h"
#include "estatecore/owners/OwnerWrites.h"

#include "OwnersFixture.h"

#include "platform/rowgate/RowGate.h"
#include "testsupport/OtherDesk.h"

#include <functional>
#include <string>
#include <vector>

namespace owner_writes_test {

// Turns the database state into short texts, so a test can compare all that matters before and
// after a write with one string. The helpers read through the same tables the writes change, and a
// test takes its "before" text after all its preparations.
class OwnerWritesTest : public OwnersAccountSet {
protected:
    // Refuses updates of the queue's row alone, so other config rows can still be written and a
    // failure is sure to come from queueing.
    static void RefuseQueueing()
    {
        Run("create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
            "begin select raise(abort, 'refused'); end");
    }
    static std::string Queue() { return Count("select isnull(va, '') from config where name = 'chargeroomid'"); }
    // The room's zero-amount starting rows and the start dates of its assigned items.
    static std::string Charges(const char* room = kRoom)
    {
        CString sql;
        // Gives for example "暖气费@2024-11-15/O1 | 物业费@2024-01-01 停车费@", where an item without a
        // start date ends at the @. The inner selects sort the rows first, since group_concat
        // itself promises no order.
        sql.Format("select isnull((select group_concat(t, ' ') from (select name || '@' || starttime || '/' || ownerid "
                   "t from othercharge where roomid = '%s' and charge = '0' order by starttime) s), '') || ' | ' || "
                   "(select group_concat(t, ' ') from (select chargetype || '@' || isnull(bdate, '') t from "
                   "usercharge where roomid = '%s' order by id) s)",
                   room, room);
        return Count(sql.toStdString());
    }
    // Everything a refused or failed write must leave as it was.
    static std::string Everything()
    {
        // Charges() without an argument covers kRoom only, so a test that also writes to room 0102
        // must add that room's charges itself.
        return Count("select group_concat(t, ' ') from (select num || ':' || isnull(ownerid, '') || ':' || "
                     "isnull(udate, '') || ':' || isnull(isbelong, '') t from room order by num) s") +
               " / " +
               Count("select group_concat(t, ' ') from (select id || ':' || name || ':' || isnull(belongdate, '') t "
                     "from ownerinfo order by id) s") +
               " / " + Count("select count(*) from othercharge") + " " + Count("select count(*) from ownervary") + " " +
               Count("select count(*) from fitmentapply") + " / " + Charges() + " / " + Queue();
    }
    static RegisteredOwner Owner(const char* room, const char* id, const char* name, const char* belongDate)
    {
        // Fields not set here stay as RegisteredOwner leaves them; a test that needs another, such
        // as the remark, sets it on the result.
        RegisteredOwner owner;
        owner.roomNum = room;
        owner.ownerId = id;
        owner.name = name;
        owner.folk = "汉族";
        owner.belongDate = belongDate;
        return owner;
    }
    // The owner of a row as the clerk leaves it, with the room's holder and
    // the owner's row as the registration list reads them now.
    static RegistrationRow Listed(const RegisteredOwner& owner)
    {
        // This is a snapshot that the registration compares with the tables when it saves. It must
        // therefore be taken before another desk changes anything, or the change would look as if
        // the clerk had already seen it.
        RegistrationRow row{owner, Value("select isnull(ownerid, '') from room where num = '" + owner.roomNum + "'"),
                            std::nullopt};
        // Each name is followed by a comma and the closing ID ends the list, so result column i
        // matches entry i of kRegisteredOwnerColumns.
        CString columns;
        for (const RegisteredOwnerColumn& column : kRegisteredOwnerColumns)
            columns += CString(column.column) + ",";
        CAdoRows stored;
        CAdoUtil::ReadRows("select " + columns + "ID from ownerinfo where id = '" + owner.ownerId + "'", stored);
        // A new owner has no row yet, and listed then stays empty.
        if (!stored.empty()) {
            row.listed.emplace();
            for (size_t i = 0; i < std::size(kRegisteredOwnerColumns); ++i)
                *row.listed.*kRegisteredOwnerColumns[i].value = stored.front()[i];
        }
        return row;
    }
};

TEST_F(OwnerWritesTest, ANewHolderDateRestartsTheRoomsChargesForItsHolderAndQueuesTheRoom)
{
    const std::string today = Today();
    // With the holder date 2024-01-01, 物业费 starts on that date, 暖气费 on its item's own 2024-11-15,
    // 卫生费 today, and 停车费 gets no date. Only 暖气费 and 卫生费 get a zero-amount starting row. For the
    // company the contract date 2024-03-01 takes the place of the move-in date.
    const struct {
        const char* what;
        std::function<void()> holder;
        const char* oldDate;
        std::string charges;  // "" for nothing written and nothing queued
    } cases[] = {
        {"a first owner", [] { GiveRoomAnOwner(); }, "",
         "暖气费@2024-11-15/O1 卫生费@" + today + "/O1 | 卫生费@" + today +
             " 暖气费@2024-11-15 物业费@2024-01-01 停车费@"},
        {"an owner's date moved", [] { GiveRoomAnOwner(); }, "2023-05-01",
         "暖气费@2024-11-15/O1 卫生费@" + today + "/O1 | 卫生费@" + today +
             " 暖气费@2024-11-15 物业费@2024-01-01 停车费@"},
        {"a company's contract start", [] { GiveRoomACompany(); }, "2024-01-01",
         "暖气费@2024-11-15/K1 卫生费@" + today + "/K1 | 卫生费@" + today +
             " 暖气费@2024-11-15 物业费@2024-03-01 停车费@"},
        {"the date as it was", [] { GiveRoomAnOwner(); }, "2024-01-01", ""},
        {"no holder", [] {}, "2023-05-01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The helpers insert the same fixed ids in every round, so the rows of the round before
        // must go first.
        Run("delete from othercharge; delete from usercharge; delete from chargeitem; delete from ownerinfo; "
            "delete from companyinfo; update room set ownerid = ''; update config set va = '' where name = "
            "'ChargeRoomID'");
        AssignCharges();
        c.holder();
        // Taken after the holder is in place, so that it shows what the restart alone changed, or
        // left alone.
        const std::string before = Charges();
        // A Notice that tests false means there is nothing to report. That holds also when the
        // date did not move or the room has no holder, which are not errors.
        EXPECT_FALSE(RestartRoomCharges({kRoom, c.oldDate}));
        EXPECT_EQ(Charges(), c.charges.empty() ? before : c.charges);
        EXPECT_EQ(Queue(), c.charges.empty() ? "" : "A01-3-1-0101,");
    }
}

TEST_F(OwnerWritesTest, AFailedRestartUndoesTheHolderWrittenInTheCallersTransaction)
{
    AssignCharges();
    const struct {
        const char* what;
        std::function<void()> refuse;
        const char* drop;
    } cases[] = {
        {"the queue", [] { RefuseQueueing(); }, "drop trigger refuse_queue"},
        {"a starting row", [] { RefuseWrites("othercharge"); },
         "drop trigger refuse_othercharge; drop trigger refuse_insert_othercharge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        const std::string before = Everything();
        Notice outcome;
        {
            CTransactionGuard guard;
            // The holder goes in before the restart because the restart reads the holder and his
            // date from the tables. The empty old date below makes 2025-02-01 count as moved.
            Run("insert into ownerinfo (id, pid, name, belongdate) values ('O9', '0', '李四', '2025-02-01');"
                "update room set ownerid = 'O9' where num = 'A01-3-1-0101'");
            outcome = RestartRoomCharges({kRoom, ""});
            // The caller's own statements succeeded, yet Commit must return false after the failed
            // restart. Otherwise O9 would hold the room without its charges having started.
            EXPECT_FALSE(guard.Commit());
        }
        EXPECT_EQ(outcome.text.Find("保存失败！"), 0) << outcome.text.toStdString();
        // Compared after the inner block, when the guard has ended and its transaction is closed.
        EXPECT_EQ(Everything(), before);
        // Each refusal is lifted before the next round, so that each round fails at one place
        // only.
        Run(c.drop);
    }
}

TEST_F(OwnerWritesTest, RegisteredOwnersAreWrittenAndOnlyAMovedDateRestartsCharges)
{
    GiveRoomAnOwner();
    // The owner also holds a room of another cell.
    Run("insert into room (id, pid, num, name, ownerid) values ('R9', 'C9', 'A01-4-1-0101', '0101', 'O1')");
    AssignCharges("A01-3-1-0102");
    // The date 2020-01-01 differs from the owner's 2024-01-01 on purpose: a restart of this room
    // would overwrite it, so finding it unchanged proves there was none.
    Run("insert into usercharge (id, pid, roomid, chargetype, style, bdate) values ('V3', '0', 'A01-3-1-0101', "
        "'物业费', '物业费', '2020-01-01')");
    const std::string unchanged = Charges();
    // The name and remark change but the date stays 2024-01-01, so this row must update the owner
    // and queue his rooms without restarting charges.
    RegisteredOwner same = Owner(kRoom, "O1", "张三丰", "2024-01-01");
    same.remark = "改名";
    // N1 is in no table yet, so this row has to insert the owner, put him in the room and start
    // its charges from 2025-06-01.
    const RegisteredOwner first = Owner("A01-3-1-0102", "N1", "赵六", "2025-06-01");

    // Both kinds of row go through one call. Room 0102 gets no queue entry of its own: the queue
    // checked at the end closes with the pattern A01-3-1-% for the cell.
    EXPECT_FALSE(RegisterCellOwners({"C1", {Listed(same), Listed(first)}}));

    EXPECT_EQ(Charges(), unchanged);
    EXPECT_EQ(Charges("A01-3-1-0102"), "暖气费@2024-11-15/N1 卫生费@" + Today() + "/N1 | 卫生费@" + Today() +
                                           " 暖气费@2024-11-15 物业费@2025-06-01 停车费@");
    // Room R9 belongs to another cell and has no udate, which makes its text null, and
    // group_concat skips nulls. That is why O1's second room is missing from the expected text.
    EXPECT_EQ(Count("select group_concat(t, ' ') from (select num || ':' || ownerid || ':' || udate t from room "
                    "order by num) s"),
              "A01-3-1-0101:O1:2024-01-01 A01-3-1-0102:N1:2025-06-01");
    // The owner known before keeps what the registration does not show.
    EXPECT_EQ(Count("select group_concat(t, ' ') from (select id || ':' || pid || ':' || name || ':' || folk || ':' "
                    "|| isnull(remark, '') || ':' || isnull(photo, '') || ':' || roomid t from ownerinfo order by "
                    "id) s"),
              "N1:1:赵六:汉族:::A01-3-1-0102 O1:0:张三丰:汉族:改名:p.jpg:A01-3-1-0101");
    // The arrears rows carry the owner's name: every room of the renamed owner is queued.
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-4-1-0101,A01-3-1-%,");
}

TEST_F(OwnerWritesTest, ARegistrationFailingAnywhereKeepsNothing)
{
    GiveRoomAnOwner();
    // Only the second row's room has items, so the refused starting row can come from that row
    // alone. The first row, with its date moved to 2024-02-01, must be undone along with it.
    AssignCharges("A01-3-1-0102");
    const struct {
        const char* what;
        std::function<void()> refuse;
        const char* drop;
    } cases[] = {
        {"the queue", [] { RefuseQueueing(); }, "drop trigger refuse_queue"},
        {"an owner's row", [] { RefuseWrites("ownerinfo"); },
         "drop trigger refuse_ownerinfo; drop trigger refuse_insert_ownerinfo"},
        {"a starting row", [] { RefuseWrites("othercharge"); },
         "drop trigger refuse_othercharge; drop trigger refuse_insert_othercharge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        // Room 0102 is added because Everything() lists the charges of room 0101 only.
        const std::string before = Everything() + Charges("A01-3-1-0102");
        const Notice outcome = RegisterCellOwners({"C1",
                                                   {Listed(Owner(kRoom, "O1", "张三", "2024-02-01")),
                                                    Listed(Owner("A01-3-1-0102", "N1", "赵六", "2025-06-01"))}});
        // Find returning 0 checks how the message begins and leaves open what follows.
        EXPECT_EQ(outcome.text.Find("保存失败！"), 0) << outcome.text.toStdString();
        EXPECT_EQ(Everything() + Charges("A01-3-1-0102"), before);
        Run(c.drop);
    }
}

TEST_F(OwnerWritesTest, ARoomDeletedByAnotherDeskMeanwhileRefusesTheWholeRegistration)
{
    GiveRoomAnOwner();
    AssignCharges();
    const std::string charges = Charges();
    // Built while room 0102 still exists, as the clerk's list would have been. Building it after
    // the deletion would test a different case.
    const CellRegistration registration{
        "C1",
        {Listed(Owner(kRoom, "O1", "张三", "2024-02-01")), Listed(Owner("A01-3-1-0102", "N1", "赵六", "2025-06-01"))}};
    OtherDesk other(ConnectionText("estate"), {"delete from room where num = 'A01-3-1-0102'"});
    // If the other desk could not do its part, the checks below would prove nothing, so the test
    // stops here.
    ASSERT_EQ(other.Failure(), "");
    const Notice outcome = RegisterCellOwners(registration);
    EXPECT_EQ(other.Finish(), "");
    EXPECT_EQ(outcome.text.toStdString(),
              "房间A01-3-1-0102已经不存在，可能是其他操作员刚刚删除。\n本次登记没有保存，请重新查找。");
    EXPECT_EQ(Count("select count(*) from ownerinfo where id = 'N1'"), "0");
    // One room is left, and its empty udate shows that the first row, valid by itself with
    // 2024-02-01, was not kept either.
    EXPECT_EQ(Count("select ownerid || ':' || isnull(udate, '') from room"), "O1:");
    EXPECT_EQ(Charges(), charges);
    EXPECT_EQ(Queue(), "");
}

// Another desk changes the holder of a room the registration lists, or the
// listed owner's row: the whole registration is refused, naming the room.
TEST_F(OwnerWritesTest, AHolderChangedByAnotherDeskMeanwhileRefusesTheRegistration)
{
    const char* const moved = kRegistrationHolderMoved;
    const char* const changed = kRegistrationHolderChanged;
    // The message depends on what no longer matches. A room with another holder, or none, counts
    // as moved. When the room still names O1 but his row differs or is gone, his data counts as
    // changed, which is why deleting him gives the second message.
    const struct {
        const char* what;
        const char* other;
        const char* message;
    } cases[] = {
        {"the owner moved out", kHolderMovedOut, moved},
        {"another owner moved in", kOtherHolderMovedIn, moved},
        {"the owner renamed", kHolderRenamed, changed},
        {"the owner deleted", "delete from ownerinfo where id = 'O1'", changed},
    };
    AssignCharges();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes O2 and the new name left by earlier rounds, so every round starts with O1 as the
        // fixture writes him. The assigned items can stay, since a refused registration leaves
        // them alone.
        Run("delete from ownerinfo; update room set ownerid = ''");
        GiveRoomAnOwner();
        const CellRegistration registration{"C1",
                                            {Listed(Owner(kRoom, "O1", "张三", "2025-06-01")),
                                             Listed(Owner("A01-3-1-0102", "N1", "赵六", "2025-06-01"))}};
        OtherDesk other(ConnectionText("estate"), {c.other});
        ASSERT_EQ(other.Failure(), "");
        const Notice outcome = RegisterCellOwners(registration);
        EXPECT_EQ(other.Finish(), "");
        EXPECT_EQ(outcome.text.toStdString(), c.message);
        // The row for N1 has no conflict of its own, so its absence shows that the refusal covers
        // the whole registration.
        EXPECT_EQ(Count("select count(*) from ownerinfo where id = 'N1'"), "0");
        EXPECT_EQ(Count("select isnull(ownerid, '') from room where num = 'A01-3-1-0102'"), "");
        EXPECT_EQ(Count("select count(*) from othercharge"), "0");
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(OwnerWritesTest, TheHolderShownIsMovedOutRecordedAndTheRoomQueued)
{
    GiveRoomAnOwner();
    // The two applications differ only in isblank: F1 with '0' goes with the owner, F2 with '1'
    // stays with the room.
    Run("insert into fitmentapply (id, pid, isblank) values ('F1', 'R1', '0');"
        "insert into fitmentapply (id, pid, isblank) values ('F2', 'R1', '1')");
    EXPECT_FALSE(MoveOwnerOut({kRoom, "O1", "张三"}));
    EXPECT_EQ(Count("select isnull(ownerid, '') || '|' || isbelong from room where id = 'R1'"), "|否");
    // The record keeps the owner's id and name as they were at the move-out, together with the
    // operator logged in.
    EXPECT_EQ(Count("select roomid || '|' || ownerid || '|' || name || '|' || operator || '|' || pid from ownervary"),
              "A01-3-1-0101|O1|张三|系统管理员|0");
    EXPECT_EQ(Count("select group_concat(id) from fitmentapply"), "F2");
    // Moving out cuts the link between room and owner; the owner's own row stays.
    EXPECT_EQ(Count("select name from ownerinfo where id = 'O1'"), "张三");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(OwnerWritesTest, AHolderChangedByAnotherDeskMeanwhileIsNotMovedOut)
{
    GiveRoomAnOwner();
    Run("insert into fitmentapply (id, pid, isblank) values ('F1', 'R1', '0')");
    // The third column is what the other desk left behind, which the refused move-out must not
    // touch. It is empty for the deleted room because the query then finds no row.
    const struct {
        const char* what;
        const char* other;
        const char* room;  // the room's holder afterwards
    } cases[] = {
        {"moved out", kHolderMovedOut, "|否"},
        {"another holder moved in", "update room set ownerid = 'O2' where num = 'A01-3-1-0101'", "O2|是"},
        {"the room deleted", "delete from room where num = 'A01-3-1-0101'", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The room is built anew each round, since the last case deletes it and the others change
        // its holder. The owner's row is left alone by all three cases, so it is written only
        // once.
        Run("delete from room where id = 'R1';"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R1', 'C1', 'A01-3-1-0101', '0101', "
            "'O1', '是')");
        OtherDesk other(ConnectionText("estate"), {c.other});
        ASSERT_EQ(other.Failure(), "");
        // O1 is the holder the form showed. The move-out goes ahead only if the room still names
        // him, otherwise it would put out whoever moved in meanwhile.
        const Notice outcome = MoveOwnerOut({kRoom, "O1", "张三"});
        EXPECT_EQ(other.Finish(), "");
        EXPECT_EQ(outcome.text.toStdString(),
                  "房间A01-3-1-0101的业主已经变更，可能是其他操作员刚刚处理过。\n本次变更没有保存，请重新查找。");
        EXPECT_EQ(Count("select isnull(ownerid, '') || '|' || isbelong from room where id = 'R1'"), c.room);
        EXPECT_EQ(Count("select count(*) from ownervary"), "0");
        EXPECT_EQ(Count("select count(*) from fitmentapply"), "1");
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(OwnerWritesTest, AFailedMoveOutKeepsNothing)
{
    GiveRoomAnOwner();
    Run("insert into fitmentapply (id, pid, isblank) values ('F1', 'R1', '0')");
    // The record and the queue are separate writes, and a refusal of either must also bring back
    // the room's holder and the application F1.
    const struct {
        const char* what;
        std::function<void()> refuse;
        const char* drop;
    } cases[] = {
        {"the queue", [] { RefuseQueueing(); }, "drop trigger refuse_queue"},
        {"the record", [] { RefuseWrites("ownervary"); },
         "drop trigger refuse_ownervary; drop trigger refuse_insert_ownervary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.refuse();
        // Taken with the trigger already in place; the text covers only table contents, so the
        // trigger itself makes no difference to it.
        const std::string before = Everything();
        const Notice outcome = MoveOwnerOut({kRoom, "O1", "张三"});
        EXPECT_EQ(outcome.text.Find("保存失败！"), 0) << outcome.text.toStdString();
        EXPECT_EQ(Everything(), before);
        Run(c.drop);
    }
}

}  // namespace owner_writes_test
