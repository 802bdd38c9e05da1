// The room hub's save without its window: the room page's row and the holder
// pages' rows in one transaction, with the charges restarted from a moved
// holder date.
#include "estatecore/owners/RoomHubWrites.h"

#include "OwnersFixture.h"

#include "testsupport/OtherProgram.h"

#include <functional>
#include <string>

namespace room_hub_writes_test {

class RoomHubWritesTest : public OwnersAccountSet {
protected:
    // The room as the room page reads it.
    static ListedRow RoomAsRead()
    {
        CAdoRows rows;
        CAdoUtil::ReadRows("SELECT NAME,ISBELONG,WITHASUNNY,BUILDAREA,USEAREA,HAMOUNT,CAMOUNT,TAMOUNT,DAMOUNT,VAMOUNT,"
                           "REMARK,color,darea FROM ROOM WHERE NUM = 'A01-3-1-0101'",
                           rows);
        return ListedRoom(kRoom, rows.empty() ? std::vector<CString>() : rows.front());
    }
    // Stored room 0101 as the hub shows it, with new areas and counts.
    static RoomHub Hub()
    {
        RoomHub hub;
        hub.room.num = kRoom;
        hub.room.listed = RoomAsRead();
        hub.room.cellNum = "A01-3-1";
        hub.room.own = "0101";
        hub.room.name = "0101";
        hub.room.buildArea = "88.5";
        hub.room.useArea = "70";
        hub.room.halls = "2室";
        hub.room.remark = "朝'南";
        hub.room.color = "1,2,3";
        hub.owner.num = hub.resident.num = hub.company.num = kRoom;
        return hub;
    }
    // The hub with owner O1 (as GiveRoomAnOwner stores him) renamed and moved
    // in later, and a new resident.
    static RoomHub HubWithHolders()
    {
        RoomHub hub = Hub();
        hub.owner.listedHolder = hub.company.listedHolder = "O1";
        hub.owner.listed = {"张三", "", "", "", "", "", "2023-12-01", "2024-01-01", ""};
        hub.owner.id = "O1";
        hub.owner.name = "张三丰";
        hub.owner.receiveDate = "2024-05-20";
        hub.owner.belongDate = "2024-06-01";
        hub.resident.id = "U9";
        hub.resident.isNew = true;
        hub.resident.name = "王'五";
        return hub;
    }
    static std::string Room(const char* num = kRoom)
    {
        return Count(std::string("select pid || '|' || name || '|' || buildarea || '|' || usearea || '|' || hamount || "
                                 "'|' || remark || '|' || isnull(usetype, '') || '|' || isnull(ownerid, '') || '|' || "
                                 "isnull(udate, '') || '|' || isnull(residentid, '') from room where num = '") +
                     num + "'");
    }
    static std::string Queue() { return Count("select isnull(va, '') from config where name = 'chargeroomid'"); }
    // Everything a refused or failed save must leave as it was.
    static std::string Everything()
    {
        return Count("select group_concat(t, ' ') from (select num || ':' || name || ':' || isnull(buildarea, '') || "
                     "':' || isnull(ownerid, '') || ':' || isnull(residentid, '') t from room order by num) s") +
               " / " +
               Count("select group_concat(t, ' ') from (select id || ':' || name || ':' || isnull(belongdate, '') t "
                     "from ownerinfo order by id) s") +
               " / " + Count("select count(*) from userinfo") + " " + Count("select count(*) from companyinfo") + " " +
               Count("select roomamount from cell where id = 'C1'") + " / " +
               Count("select group_concat(t, ' ') from (select chargetype || '@' || isnull(bdate, '') t from "
                     "usercharge order by id) s") +
               " " + Count("select count(*) from othercharge") + " / " + Queue();
    }
};

// The owner renamed and moved in later, a new resident: one save writes the
// room's areas, both holders, and restarts the owner's charges from the new
// date; the room is queued.
TEST_F(RoomHubWritesTest, AStoredRoomIsSavedWithItsHoldersAndItsChargesRestartFromTheMovedDate)
{
    GiveRoomAnOwner();
    AssignCharges();
    Run("update config set va = '' where name = 'chargeroomid'");
    EXPECT_FALSE(SaveRoomHub(HubWithHolders()));
    EXPECT_EQ(Room(), "C1|0101|88.5|70|2|朝'南||O1|2024-05-20|U9");
    EXPECT_EQ(Count("select name || '|' || belongdate || '|' || receivedate from ownerinfo where id = 'O1'"),
              "张三丰|2024-06-01|2024-05-20");
    EXPECT_EQ(Count("select name || '|' || roomid from userinfo where id = 'U9'"), "王'五|A01-3-1-0101");
    EXPECT_EQ(Count("select bdate from usercharge where id = 'U3'"), "2024-06-01");
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0101,A01-3-1-0101,");
}

// A new room takes the number its form gives it, counts in its cell, and its
// new owner points at it; an empty company page writes nothing.
TEST_F(RoomHubWritesTest, ANewRoomIsAddedWithItsNewOwnerAndCountedInItsCell)
{
    RoomHub hub = Hub();
    hub.room.num = "A01-3-1-0103";
    hub.room.isNew = true;
    hub.room.kind = 2;
    hub.room.own = "0103";
    hub.room.name = "0103";
    hub.owner.num = hub.resident.num = hub.company.num = "A01-3-1-0103";
    hub.owner.id = "O7";
    hub.owner.isNew = true;
    hub.owner.name = "李四";
    hub.owner.receiveDate = "2025-01-01";
    hub.owner.belongDate = "2025-01-01";

    EXPECT_FALSE(SaveRoomHub(hub));
    EXPECT_EQ(Room("A01-3-1-0103"), "C1|0103|88.5|70|2|朝'南|商铺用|O7|2025-01-01|");
    EXPECT_EQ(Count("select roomamount from cell where id = 'C1'"), "3");
    EXPECT_EQ(Count("select name || '|' || roomid from ownerinfo where id = 'O7'"), "李四|A01-3-1-0103");
    EXPECT_EQ(Count("select count(*) from companyinfo"), "0");
}

TEST_F(RoomHubWritesTest, ARefusedOrFailedSaveKeepsNothing)
{
    GiveRoomAnOwner();
    AssignCharges();
    const struct {
        const char* what;
        std::function<void(RoomHub&)> change;
        const char* refusal;  // the failure's opening words when it is no refusal
        const char* undo;
    } cases[] = {
        {"a number another room has", [](RoomHub& hub) { hub.room.own = "0102"; }, "此编号已经存在，请选择其它的编号。",
         ""},
        {"a name another room of the cell has", [](RoomHub& hub) { hub.room.name = "0102"; },
         "此名称已经存在，请选择其它的名称 。", ""},
        {"a use area over the building area", [](RoomHub& hub) { hub.room.useArea = "88.6"; },
         "套内面积不能大于建筑面积。", ""},
        {"a resident not written", [](RoomHub&) { RefuseWrites("userinfo"); }, "保存失败！",
         "drop trigger refuse_userinfo; drop trigger refuse_insert_userinfo"},
        {"a company not written", [](RoomHub&) { RefuseWrites("companyinfo"); }, "保存失败！",
         "drop trigger refuse_companyinfo; drop trigger refuse_insert_companyinfo"},
        {"a restart not written", [](RoomHub&) { RefuseWrites("othercharge"); }, "保存失败！",
         "drop trigger refuse_othercharge; drop trigger refuse_insert_othercharge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoomHub hub = HubWithHolders();
        hub.company.id = "K9";
        hub.company.isNew = true;
        hub.company.name = "乙公司";
        c.change(hub);
        const std::string before = Everything();
        const Notice outcome = SaveRoomHub(hub);
        EXPECT_EQ(outcome.text.Find(c.refusal), 0) << outcome.text.toStdString();
        EXPECT_EQ(Everything(), before);
        if (*c.undo)
            Run(c.undo);
    }
}

// Another desk changed, renumbered or deleted the room while its hub was
// open: the save neither writes the room nor holders for it, nor says it
// saved.
TEST_F(RoomHubWritesTest, ARoomChangedRenumberedOrDeletedByAnotherDeskMeanwhileIsRefused)
{
    const char* const others[] = {
        "update room set remark = '别人的' where num = 'A01-3-1-0101'",
        "update room set name = '0109', num = 'A01-3-1-0109' where num = 'A01-3-1-0101'",
        "delete from room where num = 'A01-3-1-0101'",
    };
    for (const char* other : others) {
        SCOPED_TRACE(other);
        Run("delete from room where num in ('A01-3-1-0101', 'A01-3-1-0109');"
            "insert into room (id, pid, num, name) values ('R1', 'C1', 'A01-3-1-0101', '0101')");
        RoomHub hub = Hub();
        hub.owner.id = "O7";
        hub.owner.isNew = true;
        hub.owner.name = "李四";
        ASSERT_TRUE(RunAsOtherProgram(other));
        const std::string before = Everything();
        EXPECT_EQ(SaveRoomHub(hub).text,
                  CString("房间A01-3-1-0101的房间资料已经被修改或删除，可能是其他操作员刚刚处理过"
                          "。\n本次保存没有完成，请重新查找。"));
        EXPECT_EQ(Everything(), before);
    }
}

// Another desk moved the room's owner out, or another in, or changed the
// owner's row after the hub read them: the save writes nothing and says so.
TEST_F(RoomHubWritesTest, AHolderChangedByAnotherDeskMeanwhileIsRefused)
{
    const char* const moved =
        "房间A01-3-1-0101的业主已经变更，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。";
    const struct {
        const char* what;
        const char* other;
        const char* message;
    } cases[] = {
        {"the owner moved out", kHolderMovedOut, moved},
        {"another owner moved in", kOtherHolderMovedIn, moved},
        {"the owner renamed", kHolderRenamed,
         "房间A01-3-1-0101的业主资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。"},
    };
    AssignCharges();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run("delete from ownerinfo; update room set ownerid = '', isbelong = '否'");
        GiveRoomAnOwner();
        ASSERT_TRUE(RunAsOtherProgram(c.other));
        const std::string before = Everything();
        EXPECT_EQ(SaveRoomHub(HubWithHolders()).text, CString(c.message));
        EXPECT_EQ(Everything(), before);
    }
}

}  // namespace room_hub_writes_test
