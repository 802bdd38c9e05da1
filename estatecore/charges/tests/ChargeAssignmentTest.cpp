// A charge item given to, taken from and deleted from whole buildings,
// without a window.

#include "ChargeFixture.h"

#include "estatecore/charges/ChargeAssignment.h"

#include <string>
#include <vector>

namespace charge_assignment_test {

// Items 垃圾费 (periodic) and 物业管理费 (property fee); the buildings 三号楼
// (B1, rooms 0101 held by O1 and 0102 vacant) and 五号楼 (B3, one vacant room).
class ChargeAssignmentTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '垃圾费', '周期性费用', 0);"
            "insert into chargeitem (id, name, chargetype, stop) values ('I2', '物业管理费', '物业费', 0)");
    }

    static std::vector<ChargeBuilding> Buildings() { return BuildingsByIds({"B1", "B3"}); }
    static CString ItemAsListed(const char* name)
    {
        return AsListed(ChargeItemColumns(), CString("name = '") + name + "'");
    }
    static std::string RoomsWith(const char* name)
    {
        return Count(std::string("select ifnull(group_concat(x, ';'), '') from (select roomid || '=' || "
                                 "ifnull(bdate, '') as x from usercharge where chargetype = '") +
                     name + "' order by roomid)");
    }
    static std::string BuildingsWith(const char* name)
    {
        return Count(std::string("select ifnull(group_concat(buildingid), '') from (select buildingid from "
                                 "buildingcharge where chargename = '") +
                     name + "' order by buildingid)");
    }
    // Every row the assignments write.
    static std::string Everything()
    {
        return RoomsWith("垃圾费") + "/" + RoomsWith("物业管理费") + "/" + BuildingsWith("垃圾费") + "/" +
               BuildingsWith("物业管理费") + "/" + Count("select count(*) from othercharge") + "/" +
               Count("select group_concat(name) from (select name from chargeitem order by name)") + "/" + Queue();
    }
    // 垃圾费 on both buildings, as an assignment leaves it, with an empty queue.
    static void Assigned()
    {
        Run("insert into buildingcharge (id, buildingid, chargename) values ('BC1', 'B1', '垃圾费'), "
            "('BC3', 'B3', '垃圾费');"
            "insert into usercharge (id, roomid, chargetype, style) values "
            "('U1', 'A01-3-1-0101', '垃圾费', '周期性费用'), ('U2', 'A01-3-1-0102', '垃圾费', '周期性费用'), "
            "('U3', 'B02-5-1-0101', '垃圾费', '周期性费用'), ('U4', 'A01-4-1-0101', '垃圾费', '周期性费用')");
    }
};

TEST_F(ChargeAssignmentTest, AnItemReachesEachRoomOfTheBuildingsOnceWithItsStart)
{
    std::vector<CString> withoutStart;
    EXPECT_FALSE(AddChargeToBuildings("垃圾费", "周期性费用", Buildings(), withoutStart));
    // A room added since gets its row on the next assignment; the others keep theirs.
    Run("insert into room (id, pid, num, name) values ('R5', 'C1', 'A01-3-1-0103', '0103')");
    EXPECT_FALSE(AddChargeToBuildings("垃圾费", "周期性费用", Buildings(), withoutStart));
    EXPECT_TRUE(withoutStart.empty());
    EXPECT_EQ(BuildingsWith("垃圾费"), "B1,B3");
    EXPECT_EQ(Count("select count(*) from usercharge"), "4");
    EXPECT_EQ(Count("select group_concat(roomid) from (select roomid from usercharge order by roomid)"),
              "A01-3-1-0101,A01-3-1-0102,A01-3-1-0103,B02-5-1-0101");
    // Only the held room gets its starting row, once.
    EXPECT_EQ(Count("select group_concat(roomid || '|' || ownerid || '|' || charge) from othercharge"),
              "A01-3-1-0101|O1|0");
    EXPECT_EQ(Queue(), "A01-3%,B02-5%,A01-3%,B02-5%,");
}

// The property fee starts at the holder's move-in date; a holder without one
// is named to the operator, a vacant room waits for its holder.
TEST_F(ChargeAssignmentTest, APropertyFeeStartsAtTheMoveInDateOrNamesTheRoomsWithout)
{
    Run("insert into room (id, pid, num, name, ownerid) values ('R5', 'C1', 'A01-3-1-0103', '0103', 'O2');"
        "insert into ownerinfo (id, name, belongdate) values ('O2', '李四', '');"
        "update ownerinfo set belongdate = '2008-06-15' where id = 'O1'");
    std::vector<CString> withoutStart;
    EXPECT_FALSE(AddChargeToBuildings("物业管理费", "物业费", Buildings(), withoutStart));
    EXPECT_EQ(withoutStart, std::vector<CString>{"A01-3-1-0103"});
    EXPECT_EQ(RoomsWith("物业管理费"), "A01-3-1-0101=2008-06-15;A01-3-1-0102=;A01-3-1-0103=;B02-5-1-0101=");
    EXPECT_EQ(Count("select count(*) from othercharge"), "0");
    const Notice told = AssignedNotice("费用已添加至用户！！", withoutStart);
    EXPECT_EQ(told.text, CString("费用已添加至用户！！\n以下房间的住户没有入住日期，物业费尚无起始日期，不会计费，"
                                 "请先填写住户的入住日期：\nA01-3-1-0103"));
    EXPECT_EQ(told.icon, NoticeIcon::Warning);
    EXPECT_EQ(AssignedNotice("费用已添加至用户！！", {}).icon, NoticeIcon::Information);
}

// A collected record of the item in any room of the buildings refuses the
// whole removal; the same item in a building not named stays.
TEST_F(ChargeAssignmentTest, RemovalIsRefusedByAnyCollectedRecordOrTakesEveryBuilding)
{
    Assigned();
    struct Case {
        const char* what;
        const char* record;
    };
    const Case refusing[] = {
        {"a collected one-off charge",
         "insert into oncecharge (id, roomid, name, sign) values ('X', 'B02-5-1-0101', '垃圾费', '已收')"},
        {"a property fee record", "insert into propertyfee (id, roomid, name) values ('X', 'B02-5-1-0101', '垃圾费')"},
        {"a collected periodic charge",
         "insert into othercharge (id, roomid, name, opid) values ('X', 'A01-3-1-0102', '垃圾费', '12')"},
    };
    for (const Case& c : refusing) {
        SCOPED_TRACE(c.what);
        Run(c.record);
        const std::string before = Everything();
        EXPECT_EQ(RemoveChargeFromBuildings("垃圾费", Buildings()).text,
                  CString("“垃圾费”费用中存在有收费记录的，不能删除，你可以选择停用些费用！"));
        EXPECT_EQ(Everything(), before);
        Run("delete from oncecharge; delete from propertyfee; delete from othercharge");
    }
    // Records that do not count: an uncollected one-off charge, a starting row, another building's room.
    Run("insert into oncecharge (id, roomid, name, sign) values ('X', 'B02-5-1-0101', '垃圾费', '未收');"
        "insert into othercharge (id, roomid, name) values ('Y', 'A01-3-1-0101', '垃圾费');"
        "insert into propertyfee (id, roomid, name) values ('Z', 'A01-4-1-0101', '垃圾费')");
    EXPECT_FALSE(RemoveChargeFromBuildings("垃圾费", Buildings()));
    EXPECT_EQ(RoomsWith("垃圾费"), "A01-4-1-0101=");
    EXPECT_EQ(BuildingsWith("垃圾费"), "");
    EXPECT_EQ(Queue(), "A01-3%,B02-5%,");
}

TEST_F(ChargeAssignmentTest, DeletingAnItemIsRefusedByItsRecordsOrTakesItEverywhere)
{
    Assigned();
    Run("insert into chargeitem (id, name, chargetype, stop) values ('I3', '搬运费', '其它费用', 0)");
    struct Case {
        const char* what;
        const char* name;
        const char* category;
        const char* record;
    };
    const Case refusing[] = {
        {"a property fee's record", "物业管理费", "物业费",
         "insert into propertyfee (id, roomid, name, style) values ('X', 'A01-4-1-0101', '物业管理费', '物业费')"},
        {"a periodic item's collected charge", "垃圾费", "周期性费用",
         "insert into othercharge (id, roomid, name, charge, opid) values ('X', 'A01-4-1-0101', '垃圾费', '5', '12')"},
        {"a one-off item's charge", "搬运费", "其它费用",
         "insert into oncecharge (id, roomid, name) values ('X', 'A01-4-1-0101', '搬运费')"},
    };
    for (const Case& c : refusing) {
        SCOPED_TRACE(c.what);
        Run(c.record);
        const std::string before = Everything();
        EXPECT_EQ(ChargeRecordsRefusal(c.name, c.category).text,
                  CString("该费用已经存在数据记录，请清除数据记录后再删除此费用 ！"));
        EXPECT_EQ(DeleteChargeItem(c.name, ItemAsListed(c.name), c.category, Buildings()).text,
                  CString("该费用已经存在数据记录，请清除数据记录后再删除此费用 ！"));
        EXPECT_EQ(Everything(), before);
        Run("delete from oncecharge; delete from propertyfee; delete from othercharge");
    }
    // A collected record in a checked building refuses it as the removal does.
    Run("insert into propertyfee (id, roomid, name) values ('X', 'B02-5-1-0101', '垃圾费')");
    const std::string before = Everything();
    EXPECT_EQ(DeleteChargeItem("垃圾费", ItemAsListed("垃圾费"), "周期性费用", Buildings()).text,
              CString("“垃圾费”费用中存在有收费记录的，不能删除，你可以选择停用些费用！"));
    EXPECT_EQ(Everything(), before);
    Run("delete from propertyfee; insert into othercharge (id, roomid, name, charge) values "
        "('Y', 'A01-3-1-0101', '垃圾费', '0')");

    // Deleted, the item leaves no row in any building, checked or not.
    EXPECT_FALSE(DeleteChargeItem("垃圾费", ItemAsListed("垃圾费"), "周期性费用", BuildingsByIds({"B1"})));
    EXPECT_EQ(RoomsWith("垃圾费"), "");
    EXPECT_EQ(BuildingsWith("垃圾费"), "");
    EXPECT_EQ(Count("select count(*) from chargeitem") + Count("select count(*) from chargeitem where name = '垃圾费'"),
              "20");
    EXPECT_EQ(Queue(), "A01-3%,%%,");
}

TEST_F(ChargeAssignmentTest, AWriteRefusedAtTheQueueKeepsNothing)
{
    Assigned();
    RefuseQueueing();
    const std::string before = Everything();
    std::vector<CString> withoutStart;
    EXPECT_EQ(AddChargeToBuildings("物业管理费", "物业费", Buildings(), withoutStart).text.Find("保存失败！"), 0);
    EXPECT_EQ(RemoveChargeFromBuildings("垃圾费", Buildings()).text.Find("删除失败！"), 0);
    EXPECT_EQ(DeleteChargeItem("垃圾费", ItemAsListed("垃圾费"), "周期性费用", Buildings()).text.Find("删除失败！"), 0);
    EXPECT_EQ(Everything(), before);
}

}  // namespace charge_assignment_test
