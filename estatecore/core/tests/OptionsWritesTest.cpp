// The options form's save and the emptying of its table groups, without a window.
#include "AccountSetFixture.h"

#include "estatecore/core/OptionsWrites.h"

#include <string>
#include <utility>
#include <vector>

namespace options_writes_test {

const char* const kTables[] = {"COUNCIL",    "COUNCILMEMBER",  "EMPLOYEEINFO",    "ESTATE",      "GRAPHCELL",
                               "chargeitem", "userchargeitem", "waterchargeitem", "USERMETER",   "buildingcharge",
                               "OWNERINFO",  "USERINFO",       "usercharge",      "propertyfee", "fithistory"};

// One row in each table a group empties, the ids named after their groups.
class OptionsWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Seed();
    }

    static void Seed()
    {
        for (const char* table : kTables)
            Run(CString("delete from ") + table);
        Run("delete from room");
        Run("insert into COUNCIL (id) values ('council');insert into COUNCILMEMBER (id) values ('member');"
            "insert into EMPLOYEEINFO (id) values ('employee');"
            "insert into ESTATE (id, pid, number, name) values ('graph', '0', 'A', '甲');"
            "insert into GRAPHCELL (id, pid, entityid) values ('graphcell', 'graph', 'B1');"
            "insert into chargeitem (id, name) values ('item', '物业管理费');"
            "insert into userchargeitem (id) values ('roomitem');"
            "insert into waterchargeitem (id, chargename) values ('meteritem', '水费');"
            "insert into USERMETER (id) values ('meter');"
            "insert into buildingcharge (id, chargename) values ('buildingitem', '物业管理费');"
            "insert into buildingcharge (id, chargename) values ('buildingmeter', '水费');"
            "insert into OWNERINFO (id, roomid, belongdate) values ('owner', 'A-1-1-101', '2020-01-01');"
            "insert into room (id, pid, num, ownerid) values ('room', 'C1', 'A-1-1-101', 'owner');"
            "insert into USERINFO (id) values ('tenant');"
            "insert into usercharge (id, roomid, style, bdate) values ('fee', 'A-1-1-101', '物业费', '2000-01-01');"
            "insert into propertyfee (id) values ('record');"
            "insert into fithistory (id) values ('fitment');"
            "update config set va = 'A-1-1-101,' where name = 'ChargeRoomID'");
    }

    // The ids left in the tables the groups empty, and the room's holder.
    static std::string Left()
    {
        std::string left;
        for (const char* table : kTables)
            left += Value(CString("select ifnull(group_concat(id, ','), '') from (select id from ") + table +
                          " order by id)")
                        .toStdString() +
                    " ";
        return left + Value("select ifnull(ownerid, '-') from room").toStdString();
    }
    static std::string Queue() { return Value("select va from config where name = 'ChargeRoomID'").toStdString(); }
};

TEST_F(OptionsWritesTest, EachGroupEmptiesItsTablesAndQueuesEveryRoomWhenDuesDependOnIt)
{
    const struct {
        TableGroup group;
        const char* left;
        const char* queue;
    } cases[] = {
        {TableGroup::Council,
         "  employee graph graphcell item roomitem meteritem meter buildingitem,buildingmeter owner tenant fee "
         "record fitment owner",
         "A-1-1-101,"},
        {TableGroup::Employees,
         "council member  graph graphcell item roomitem meteritem meter buildingitem,buildingmeter owner tenant fee "
         "record fitment owner",
         "A-1-1-101,"},
        {TableGroup::Graph,
         "council member employee   item roomitem meteritem meter buildingitem,buildingmeter owner tenant fee "
         "record fitment owner",
         "A-1-1-101,"},
        {TableGroup::ChargeItems,
         "council member employee graph graphcell   meteritem meter buildingmeter owner tenant  record fitment owner",
         "%"},
        {TableGroup::MeterItems,
         "council member employee graph graphcell item roomitem   buildingitem owner tenant fee record fitment owner",
         "%"},
        {TableGroup::Owners,
         "council member employee graph graphcell item roomitem meteritem meter buildingitem,buildingmeter  tenant fee "
         "record fitment -",
         "%"},
        {TableGroup::Tenants,
         "council member employee graph graphcell item roomitem meteritem meter buildingitem,buildingmeter owner  fee "
         "record fitment owner",
         "A-1-1-101,"},
        {TableGroup::Records,
         "council member employee graph graphcell item roomitem meteritem meter buildingitem,buildingmeter owner "
         "tenant fee   owner",
         "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        Seed();
        EXPECT_FALSE(ClearTables(c.group));
        EXPECT_EQ(Left(), c.left);
        EXPECT_EQ(Queue(), c.queue);
    }
    // Emptying the records set the property fee's start back to the holder's move-in date.
    EXPECT_EQ(Value("select bdate from usercharge"), CString("2020-01-01"));
}

// The queue is written last: its refusal takes back the emptying.
TEST_F(OptionsWritesTest, AClearingRefusedAtTheQueueKeepsEveryRow)
{
    Run("create trigger refuse_queue before update on config when new.name = 'ChargeRoomID' "
        "begin select raise(abort, 'refused'); end");
    const std::string before = Left();
    for (TableGroup group :
         {TableGroup::ChargeItems, TableGroup::MeterItems, TableGroup::Owners, TableGroup::Records}) {
        SCOPED_TRACE(static_cast<int>(group));
        const Notice failed = ClearTables(group);
        EXPECT_EQ(failed.text.Left(7), CString("数据清除失败！"));
        EXPECT_EQ(failed.caption, CString("失败"));
        EXPECT_EQ(Left(), before);
        EXPECT_EQ(Value("select bdate from usercharge"), CString("2000-01-01"));
    }
}

// The session reads the settings of the account set (two decimals, 1800 s,
// "BUILDAREA", both switches "TRUE").
class SaveOptionsTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        Run("update config set va = '旧物业' where name = 'propname'");
        LogInAdmin("");
        Run("update config set va = 'A-1,' where name = 'ChargeRoomID'");
    }
    // The settings written over those the session read.
    static OptionsForm Form(const char* weWarn, const char* otherChargeWarn, const char* digits)
    {
        return {{weWarn, otherChargeWarn, digits, "600", "USEAREA", "O'Neil 物业"},
                {"TRUE", "TRUE", "2", "1800", "BUILDAREA", "旧物业"},
                "TRUE",
                "TRUE"};
    }
    static std::string Config(const char* name)
    {
        return Value(CString("select va from config where name = '") + name + "'").toStdString();
    }
};

// Both switches opened TRUE; where a switch is left as it opened, another
// desk turned the meter switch off meanwhile. Every room is queued when a
// switch differs from its value at opening or the decimals change; a switch
// left as it opened keeps what the account set holds.
TEST_F(SaveOptionsTest, TheSettingsAreWrittenAndEveryRoomQueuedWhenDuesChange)
{
    const struct {
        const char* name;
        const char* weStored;  // WEWarn when the form saves
        OptionsForm form;
        const char* queue;
        const char* switches;  // WEWarn and OtherChargeWarn as stored afterwards
    } cases[] = {
        {"nothing that dues depend on", "FALSE", Form("TRUE", "TRUE", "2"), "A-1,", "FALSE TRUE"},
        {"the meter switch", "TRUE", Form("FALSE", "TRUE", "2"), "%", "FALSE TRUE"},
        {"the other switch", "FALSE", Form("TRUE", "FALSE", "2"), "%", "FALSE FALSE"},
        {"the decimals", "FALSE", Form("TRUE", "TRUE", "3"), "%", "FALSE TRUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Run(CString("update config set va = 'A-1,' where name = 'ChargeRoomID';"
                    "update config set va = '") +
            c.weStored +
            "' where name = 'WEWarn';"
            "update config set va = 'TRUE' where name = 'OtherChargeWarn';"
            "update config set va = '2' where name = 'DIGIT';update config set va = '1800' where name = 'MAXSEC';"
            "update config set va = 'BUILDAREA' where name = 'FITSTYLE';"
            "update config set va = '旧物业' where name = 'propname'");
        LogInAdmin("");
        EXPECT_FALSE(SaveOptions(c.form));
        EXPECT_EQ(Config("ChargeRoomID"), c.queue);
        EXPECT_EQ(Config("WEWarn") + " " + Config("OtherChargeWarn"), c.switches);
        EXPECT_EQ(Config("DIGIT"), c.form.settings.digits.toStdString());
        EXPECT_EQ(Config("MAXSEC") + " " + Config("FITSTYLE") + " " + Config("propname"), "600 USEAREA O'Neil 物业");
        EXPECT_EQ(Session().GetDigit(), std::stoi(c.form.settings.digits.toStdString()));
        EXPECT_EQ(Session().GetMaxSec(), 600);
    }
}

// The last setter's write is refused: the switches and the queue are taken
// back, and the session holds the account set's values again.
TEST_F(SaveOptionsTest, ARefusedSaveKeepsTheAccountSetAndTheSessionAsTheyWere)
{
    Run("create trigger refuse before update on config when new.name = 'propname' "
        "begin select raise(abort, 'refused'); end");
    const Notice failed = SaveOptions(Form("FALSE", "FALSE", "4"));
    EXPECT_EQ(failed.text.Left(6), CString("保存失败！\n"));
    EXPECT_EQ(failed.caption, CString("失败"));
    EXPECT_EQ(Config("WEWarn") + " " + Config("OtherChargeWarn") + " " + Config("DIGIT") + " " + Config("MAXSEC"),
              "TRUE TRUE 2 1800");
    EXPECT_EQ(Config("ChargeRoomID"), "A-1,");
    EXPECT_EQ(Session().GetDigit(), 2);
    EXPECT_EQ(Session().GetMaxSec(), 1800);
    EXPECT_EQ(Session().GetFitmentStyle(), CString("BUILDAREA"));
}

}  // namespace options_writes_test
