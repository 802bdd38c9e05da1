// The meters of a water or electricity item put on, taken from and deleted
// with whole buildings, without a window.

#include "ChargeFixture.h"

#include "estatecore/charges/MeterAssignment.h"

#include <string>
#include <vector>

namespace meter_assignment_test {

// Meter items 水费 and 电费; the buildings 三号楼 (B1 "A01-3": cell A01-3-1
// with rooms 0101 and 0102) and 五号楼 (B3 "B02-5": cell B02-5-1 with room
// 0101); 四号楼 (B2) is never named.
class MeterAssignmentTest : public ChargeAccountSet {
protected:
    void SetUp() override
    {
        ChargeAccountSet::SetUp();
        Run("insert into waterchargeitem (id, chargename, type, stop) values ('W1', '水费', '水表', 0), "
            "('W2', '电费', '电表', 0)");
    }

    static std::vector<ChargeBuilding> Buildings() { return BuildingsByIds({"B1", "B3"}); }
    // The rooms, then the cells (or buildings) the item's meters are on.
    static std::string MetersOf(const char* name)
    {
        const std::string item = std::string("usermeter where chargename = '") + name + "'";
        return Count("select ifnull(group_concat(roomid), '') from (select roomid from " + item +
                     " and roomid is not null order by roomid)") +
               "/" +
               Count("select ifnull(group_concat(cellid), '') from (select cellid from " + item +
                     " and cellid is not null order by cellid)");
    }
    // Every row the meter assignments write.
    static std::string Everything()
    {
        return MetersOf("水费") + "/" + MetersOf("电费") + "/" +
               Count("select ifnull(group_concat(x), '') from (select buildingid || chargename as x from "
                     "buildingcharge order by x)") +
               "/" +
               Count(
                   "select group_concat(chargename) from (select chargename from waterchargeitem order by chargename)") +
               "/" + Queue();
    }
    // 水费 on every room, cell and building of the account set, 电费 on room A01-3-1-0101.
    static void Metered()
    {
        Run("insert into buildingcharge (id, buildingid, chargename) values ('BC1', 'B1', '水费'), "
            "('BC2', 'B2', '水费'), ('BC3', 'B3', '水费');"
            "insert into usermeter (id, roomid, cellid, chargename) values "
            "('M1', 'A01-3-1-0101', null, '水费'), ('M2', 'A01-3-1-0102', null, '水费'), "
            "('M3', 'B02-5-1-0101', null, '水费'), ('M4', 'A01-4-1-0101', null, '水费'), "
            "('M5', null, 'A01-3-1', '水费'), ('M6', null, 'A01-4-1', '水费'), ('M7', null, 'B02-5', '水费'), "
            "('M8', 'A01-3-1-0101', null, '电费')");
    }
};

TEST_F(MeterAssignmentTest, MetersGoToRoomsCellsOrTheBuildingOnce)
{
    struct Case {
        const char* what;
        BOOL shared;
        const char* style;
        const char* meters;
    };
    const Case cases[] = {
        {"a meter per room", FALSE, "", "A01-3-1-0101,A01-3-1-0102,B02-5-1-0101/"},
        {"a shared meter per cell", TRUE, "分摊", "/A01-3-1,B02-5-1"},
        {"a shared meter per building", TRUE, "区域分项", "/A01-3,B02-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("delete from usermeter; delete from buildingcharge; update config set va = '' where name = "
            "'chargeroomid'");
        EXPECT_FALSE(AddMetersToBuildings("水费", c.shared, c.style, Buildings()));
        // A building that has the item already is left as it is.
        Run("insert into room (id, pid, num, name) values ('R9', 'C1', 'A01-3-1-0109', '0109')");
        EXPECT_FALSE(AddMetersToBuildings("水费", c.shared, c.style, Buildings()));
        Run("delete from room where id = 'R9'");
        EXPECT_EQ(MetersOf("水费"), c.meters);
        EXPECT_EQ(
            Count("select group_concat(buildingid) from (select buildingid from buildingcharge order by buildingid)"),
            "B1,B3");
        EXPECT_EQ(Queue(), "A01-3%,B02-5%,A01-3%,B02-5%,");
    }
}

// A collected reading of the item in a room of any named building refuses
// the whole removal; readings not collected do not.
TEST_F(MeterAssignmentTest, RemovalIsRefusedByACollectedReadingOrTakesEveryMeterOfTheBuildings)
{
    Metered();
    Run("insert into watandele (id, roomid, name, state) values ('X', 'B02-5-1-0101', '水费', '已收')");
    const std::string before = Everything();
    const Notice refused = RemoveMetersFromBuildings("水费", Buildings());
    EXPECT_EQ(refused.text, CString("“水费”费用中存在收费记录的，不能将该费用删除！"));
    EXPECT_EQ(Everything(), before);

    Run("update watandele set state = '未收';"
        "insert into watandele (id, roomid, name, state) values ('Y', 'A01-4-1-0101', '水费', '已收'),"
        "('Z', 'A01-3-1-0101', '电费', '已收')");
    EXPECT_FALSE(RemoveMetersFromBuildings("水费", Buildings()));
    EXPECT_EQ(MetersOf("水费"), "A01-4-1-0101/A01-4-1");
    EXPECT_EQ(MetersOf("电费"), "A01-3-1-0101/");
    EXPECT_EQ(Count("select group_concat(buildingid) from buildingcharge"), "B2");
    EXPECT_EQ(Queue(), "A01-3%,B02-5%,");
}

TEST_F(MeterAssignmentTest, AnItemWithReadingsIsNotDeletedElseItGoesWithAllItsMeters)
{
    Metered();
    // Any reading of the item refuses, collected or not.
    Run("insert into watandele (id, roomid, name, state) values ('X', 'A01-4-1-0101', '水费', '未收')");
    const std::string before = Everything();
    EXPECT_EQ(MeterReadingsRefusal("水费").text, CString("该费用已经存在读数，请清除读数记录后再删除此表！"));
    EXPECT_EQ(DeleteMeterItem("水费", AsListed(MeterItemColumns(), "chargename = '水费'")).text,
              CString("该费用已经存在读数，请清除读数记录后再删除此表！"));
    EXPECT_EQ(Everything(), before);

    Run("update watandele set name = '电费'");
    EXPECT_FALSE(DeleteMeterItem("水费", AsListed(MeterItemColumns(), "chargename = '水费'")));
    EXPECT_EQ(MetersOf("水费"), "/");
    EXPECT_EQ(MetersOf("电费"), "A01-3-1-0101/");
    EXPECT_EQ(Count("select count(*) from buildingcharge"), "0");
    EXPECT_EQ(Count("select group_concat(chargename) from waterchargeitem"), "电费");
    EXPECT_EQ(Queue(), "%%,");
}

TEST_F(MeterAssignmentTest, AWriteRefusedAtTheQueueKeepsNothing)
{
    Metered();
    Run("insert into waterchargeitem (id, chargename, type, stop) values ('W3', '热水费', '水表', 0)");
    RefuseQueueing();
    const std::string before = Everything();
    EXPECT_EQ(AddMetersToBuildings("热水费", FALSE, "", Buildings()).text.Find("保存失败！"), 0);
    EXPECT_EQ(RemoveMetersFromBuildings("水费", Buildings()).text.Find("删除失败！"), 0);
    EXPECT_EQ(DeleteMeterItem("水费", AsListed(MeterItemColumns(), "chargename = '水费'")).text.Find("删除失败！"), 0);
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Count("select count(*) from usermeter where chargename = '热水费'"), "0");
}

}  // namespace meter_assignment_test
