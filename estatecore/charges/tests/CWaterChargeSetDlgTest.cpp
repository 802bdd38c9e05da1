/*
 * These tests drive a dialog that maintains meter charges and assigns their meters to the
 * buildings ticked in an area tree. A charge is picked in the list first, which also sets the
 * ticks of the tree, and then TO hands out meters or FROM takes them back. Depending on the
 * charge, a meter belongs to a room, a cell or a whole building. Readings limit what may be
 * removed or deleted. The helpers add and select charges through the controls, and Meters reads
 * the resulting assignments from usermeter.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CWaterChargeSetDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_water_charge_set_dlg_test {

enum : int {
    NAME = 3169,
    PRICE = 3010,
    TYPE = 3114,
    METER = 3142,
    SHARED = 4108,
    STYLE = 19146,
    FLOATING = 19126,
    CDAYS = 19124,
    FIXED = 19125,
    BDAY = 3120,
    EDAY = 3121,
    MUL = 19123,
    DOWN = 4109,
    ADD = 3001,
    MODIFY = 3004,
    DEL = 3002,
    TO = 3139,
    FROM = 3168
};

class CWaterChargeSetDlgTest : public ChargeFixture {
protected:
    void Drive(const std::function<void(CWaterChargeSetDlg&)>& drive)
    {
        CWaterChargeSetDlg dialog;
        RunModal<CWaterChargeSetDlg>(dialog, drive);
    }
    // The first click on ADD opens an entry and the last one saves it. The meter name is filled in
    // because a blank one is refused, and a style is picked just for shared charges.
    void AddItem(CWaterChargeSetDlg& dialog, const char* name, bool shared, const char* style)
    {
        Click(dialog, ADD);
        Type(dialog, NAME, name);
        Type(dialog, METER, "表");
        if (shared) {
            Click(dialog, SHARED);
            Pick(dialog, STYLE, style);
        }
        Click(dialog, ADD);
    }
    // Rows are found by name, so tests need not know the list order. If no row matches, nothing is
    // clicked and the earlier selection stays.
    void SelectRow(CWaterChargeSetDlg& dialog, const char* name)
    {
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 0) == CString(name))
                dialog.m_list.ClickItem(row);
        }
    }
    static std::string Meters(const char* name)
    {
        // A meter may have a room or a cell with the other column null, and joining with a null
        // would give null, hence the isnull calls. Sorting in the inner query makes the joined
        // text stable.
        return Count(std::string("select group_concat(m) from (select isnull(roomid, '') || isnull(cellid, '') m from "
                                 "usermeter where chargename = '") +
                     name + "' order by m)");
    }
};

TEST_F(CWaterChargeSetDlgTest, MetersGoToRoomsCellsOrBuildingsOnce)
{
    struct Case {
        const char* name;
        bool shared;
        const char* style;
        const char* meters;
    };
    // One building, three outcomes: an unshared charge gives a meter to each of its two rooms, the
    // per-cell style gives one to cell A01-3-1, and the area style gives one to the building
    // A01-3.
    const Case cases[] = {
        {"水费", false, "", "A01-3-1-0101,A01-3-1-0102"},
        {"楼道电", true, "单元/层", "A01-3-1"},
        {"总水表", true, "区域分项", "A01-3"},
    };
    Drive([&](CWaterChargeSetDlg& dialog) {
        for (const Case& c : cases) {
            AddItem(dialog, c.name, c.shared, c.style);
            // Selecting has to come before ticking, since a selection resets the tree to the
            // buildings of that charge.
            SelectRow(dialog, c.name);
            dialog.m_areaTree.ClickCheckBox(Find(dialog.m_areaTree, "三号楼"));
            Click(dialog, TO);
            // The second click must add nothing. Repeated meters would show up in the Meters
            // comparison below, and repeated buildings in the count of buildingcharge.
            Click(dialog, TO);
            EXPECT_EQ(Shown().back(), CString("已经将费用添加至用户！"));
        }
        SelectRow(dialog, "水费");
        EXPECT_TRUE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "三号楼")));
        EXPECT_FALSE(dialog.m_areaTree.GetCheck(Find(dialog.m_areaTree, "四号楼")));
    });
    for (const Case& c : cases)
        EXPECT_EQ(Meters(c.name), c.meters) << c.name;
    // Three charges with one building each make three rows, in spite of the doubled clicks.
    EXPECT_EQ(Count("select count(*) from buildingcharge"), "3");
    EXPECT_EQ(Count("select apportionstyle from waterchargeitem where chargename = '总水表'"), "区域分项");
}

TEST_F(CWaterChargeSetDlgTest, SavedItemsAndRefusals)
{
    // This name lives in a different table from the meter charges, yet it must be refused as a
    // duplicate too.
    Run("insert into chargeitem (id, name, chargetype) values ('I1', '物业管理费', '物业费')");
    Drive([&](CWaterChargeSetDlg& dialog) {
        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, ADD), CString("保存"));
        Type(dialog, NAME, "电费");
        Type(dialog, METER, "电表");
        Click(dialog, DOWN);
        Click(dialog, FIXED);
        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, ADD), CString("添加"));
        struct Case {
            const char* name;
            const char* meter;
            const char* mul;
            const char* message;
        };
        // Each case has one thing wrong. The first three leave a field blank, and the last three
        // reuse a name: 电费 saved above, 物业管理费 from chargeitem, and 车位费, which this test never
        // inserts.
        const Case cases[] = {
            {"", "表", "1", "费用名称不能为空！"},         {"新表", "表", "", "倍率不能为空！"},
            {"新表", "", "1", "表名不能为空！"},           {"电费", "表", "1", "该费用已经存在！"},
            {"物业管理费", "表", "1", "该费用已经存在！"}, {"车位费", "表", "1", "该费用已经存在！"},
        };
        // One click opens the entry for all six cases, because a refusal leaves it open and each
        // pass just retypes the three fields.
        Click(dialog, ADD);
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            Type(dialog, NAME, c.name);
            Type(dialog, METER, c.meter);
            Type(dialog, MUL, c.mul);
            Click(dialog, ADD);
            EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.message;
        }
        // This click leaves the open entry. The next one, after a row is selected, starts a
        // change.
        Click(dialog, MODIFY);
        // Modify keeps the name, which meters and readings carry.
        SelectRow(dialog, "电费");
        Click(dialog, MODIFY);
        EXPECT_FALSE(Enabled(dialog, NAME));
        EXPECT_FALSE(Enabled(dialog, DOWN));
        Type(dialog, PRICE, "0.8");
        Click(dialog, ADD);
    });
    // Changing the price keeps what was set on adding: DOWN, and the fixed window with cdays 0 and
    // days 1 to 27. The style is wrapped in isnull because one null would turn the whole joined
    // text into null.
    EXPECT_EQ(Count("select chargename || '|' || unitprice || '|' || rorder || '|' || cdays || '|' || bday || '|' || "
                    "eday || '|' || isapportion || '|' || isnull(apportionstyle, '') from waterchargeitem"),
              "电费|0.8|DOWN|0|1|27|0|");
}

TEST_F(CWaterChargeSetDlgTest, RemovalAndDeletionFollowTheReadings)
{
    // The charge is assigned to two buildings, and the one collected reading belongs to the room
    // of M3. M1 and M2, a room meter and a cell meter, have no readings.
    Run("insert into waterchargeitem (id, chargename, type, name, stop, mul, unitprice) "
        "values ('W1', '水费', '水表', '冷水表', '0', '1', '2');"
        "insert into buildingcharge (id, buildingid, chargename) values ('BC1', 'B1', '水费');"
        "insert into buildingcharge (id, buildingid, chargename) values ('BC2', 'B3', '水费');"
        "insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费');"
        "insert into usermeter (id, cellid, chargename) values ('M2', 'A01-3-1', '水费');"
        "insert into usermeter (id, roomid, chargename) values ('M3', 'B02-5-1-0101', '水费');"
        "insert into watandele (id, roomid, name, state) values ('R1', 'B02-5-1-0101', '水费', '已收')");
    Drive([&](CWaterChargeSetDlg& dialog) {
        SelectRow(dialog, "水费");
        Click(dialog, FROM);
        EXPECT_EQ(Shown().back(), CString("“水费”费用中存在收费记录的，不能将该费用删除！"));
        // The refusal covers the whole request, so even meters without readings stay.
        EXPECT_EQ(Count("select count(*) from usermeter"), "3");
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("该费用已经存在读数，请清除读数记录后再删除此表！"));
        // Without the collected building, the cell's meter goes too.
        dialog.m_areaTree.ClickCheckBox(Find(dialog.m_areaTree, "五号楼"));
        Click(dialog, FROM);
        EXPECT_EQ(Shown().back(), CString("费用从用户中成功删除！"));
        EXPECT_EQ(Meters("水费"), "B02-5-1-0101");
        // With the last reading gone, nothing blocks the deletion any more.
        Run("delete from watandele");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
    // Count returns text, so the plus joins two zeros into "00". Deleting the charge has therefore
    // also removed M3 and the remaining building row.
    EXPECT_EQ(Count("select count(*) from usermeter") + Count("select count(*) from buildingcharge"), "00");
}

TEST_F(CWaterChargeSetDlgTest, Screenshot)
{
    Run("insert into waterchargeitem (id, chargename, type, name, stop, mul, unitprice, rorder, isapportion) "
        "values ('W1', '水费', '水表', '冷水表', '0', '1', '2', 'UP', '0')");
    Drive([&](CWaterChargeSetDlg& dialog) {
        // A row is selected so that the layout is checked with the fields filled in.
        SelectRow(dialog, "水费");
        ExpectTidyLayout(dialog, "CWaterChargeSetDlg", true);
    });
}

}  // namespace c_water_charge_set_dlg_test
