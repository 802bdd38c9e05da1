/*
 * Checks the two grids that take meter readings for many rooms at once, CBatchInPut and
 * CNewInputWEReadingDlg. SetUp seeds the rooms, holders, meters and operator rights that a query
 * depends on. A test clicks QUERY to fill the grid, types through the cell editor with Edit, then
 * stores the rows with OK as ordinary readings or with BASE as base readings. Reading and usage
 * are worked out from each other at each edit. Results are checked in the grid, in watandele
 * through Readings, and in the queue of rooms.
 */
#include "ChargeFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/CReadingGridDlg.h"
#include "estatecore/collection/tests/ReceiptCapture.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <algorithm>

namespace c_reading_grid_dlg_test {

enum : int {
    ESTATE = 3157,
    BUILDING = 3158,
    CELL = 3159,
    ROOM_NAME = 3142,
    ELECTRIC = 3163,
    ALL_TYPES = 3164,
    QUERY = 3148,
    OK = 3138,
    BASE = 3165,
    EXPORT = 3179,
    CLOSE = 3003
};

// Cell "1单元" of "三号楼": 0101 (person 张三) with an up-counting water
// meter last read 100, a down-counting one last read 100 and an electricity
// meter; 0103 (company 甲公司) with a new water meter; 0102 is vacant.
class CReadingGridDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // The rights rows let admin edit each cell, without which QUERY is refused. The meter in
        // vacant room 0102 is there to show that it isn't listed. The multiplier 2.7 shows that
        // only its whole part is used, and one wenum value makes a single meter numbered.
        Run("update ownerinfo set roomid = 'A01-3-1-0101' where id = 'O1';"
            "insert into room (id, pid, num, name, ownerid) values ('R5', 'C1', 'A01-3-1-0103', '0103', 'K1');"
            "insert into companyinfo (id, name, roomid) values ('K1', '甲公司', 'A01-3-1-0103');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) "
            "select 'P' || id, '0', (select id from operatorpopedom where name = 'admin'), id, 'E' from cell;"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W1', '水费', '水表', 0, 'UP', '2.5', '2.7');"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W2', '冷水', '水表', 0, 'DOWN', '1', '1');"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W3', '电费', '电表', 0, 'UP', '1', '1');"
            "insert into usermeter (id, roomid, chargename) values ('U1', 'A01-3-1-0101', '水费');"
            "insert into usermeter (id, roomid, chargename) values ('U2', 'A01-3-1-0101', '冷水');"
            "insert into usermeter (id, roomid, chargename) values ('U3', 'A01-3-1-0101', '电费');"
            "insert into usermeter (id, roomid, chargename) values ('U4', 'A01-3-1-0103', '水费');"
            "insert into usermeter (id, roomid, chargename) values ('U5', 'A01-3-1-0102', '水费');"
            "insert into watandele (id, roomid, type, name, readtime, reading, state) "
            "values ('L1', 'A01-3-1-0101', '水表', '水费', '2026-01-01 08:00:00', '100', '已收');"
            "insert into watandele (id, roomid, type, name, readtime, reading, state) "
            "values ('L2', 'A01-3-1-0101', '水表', '冷水', '2026-01-01 08:00:00', '100', '已收');"
            "update watandelenum set wenum = 'S-001' where roomid = 'A01-3-1-0101' and chargename = '水费'");
        // Set after the rights have been inserted. Tests that change ISCHARGEALL call it again
        // after the update.
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    }

    // The dialog type has to be named at each call, because it can't be deduced from a lambda.
    template <typename Dialog>
    void Drive(const std::function<void(Dialog&)>& drive)
    {
        Dialog dialog;
        RunModal<Dialog>(dialog, drive);
    }

    // Ending the edit with TRUE commits the text, and the commit is what checks it and fills in
    // the other column.
    static void Edit(CReadingGridDlg& dialog, int row, int column, const char* text)
    {
        dialog.m_editor.Open(row, column);
        dialog.m_editor.TypeText(text);
        dialog.m_editor.EndEdit(TRUE);
    }
    // The grid row of the room's meter.
    static int Row(CReadingGridDlg& dialog, const char* room, const char* item)
    {
        // The columns are taken from the dialog because the grids differ: the numbered one has the
        // meter number before the room. The item stands two columns after the room in both.
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, dialog.RoomColumn()) == CString(room) &&
                dialog.m_list.GetItemText(row, dialog.RoomColumn() + 2) == CString(item))
                return row;
        }
        // Tells the caller that this meter isn't listed.
        return -1;
    }
    static CString Reading(CReadingGridDlg& dialog, int row)
    {
        return dialog.m_list.GetItemText(row, dialog.ReadingColumn());
    }
    static CString Usage(CReadingGridDlg& dialog, int row)
    {
        return dialog.m_list.GetItemText(row, dialog.UsageColumn());
    }
    static std::string Readings()
    {
        // Leaves out the two seeded readings, so an empty result means that nothing was stored.
        // isnull keeps an empty charge from wiping out the line; in the expected texts it shows as
        // two spaces in a row.
        return Count("select group_concat(t, ' | ') from (select roomid || ' ' || name || ' ' || reading || ' ' || "
                     "state || ' ' || isnull(charge, '') || ' ' || isnull(begindata, '') as t from watandele "
                     "where id not in ('L1', 'L2') order by roomid, name)");
    }
};

TEST_F(CReadingGridDlgTest, ReadingAndUsageFollowEachOther)
{
    Drive<CBatchInPut>([&](CBatchInPut& dialog) {
        EXPECT_FALSE(Enabled(dialog, EXPORT));
        Click(dialog, QUERY);
        // Water meters of the held rooms only, in room order.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 3);
        EXPECT_EQ(dialog.m_list.GetItemText(2, 1), CString("A01-3-1-0103"));
        EXPECT_EQ(dialog.m_list.GetItemText(2, 2), CString("甲公司"));
        EXPECT_TRUE(Enabled(dialog, EXPORT));
        EXPECT_FALSE(Enabled(dialog, OK));
        // Three kinds of meter: counting up from 100, counting down from 100, and one without any
        // reading.
        const int up = Row(dialog, "A01-3-1-0101", "水费");
        const int down = Row(dialog, "A01-3-1-0101", "冷水");
        const int fresh = Row(dialog, "A01-3-1-0103", "水费");
        EXPECT_EQ(dialog.m_list.GetItemText(up, 5), CString("100"));
        EXPECT_EQ(dialog.m_list.GetItemText(up, 4), CString("2026-01-01 08:00:00"));
        EXPECT_EQ(dialog.m_list.GetItemText(fresh, 5), CString(""));
        struct Case {
            int row;
            bool usageTyped;
            const char* typed;
            const char* reading;
            const char* usage;
        };
        // With 100 as the last reading, 130 gives a usage of 30, and a usage of 30 gives 130.
        // Counting down, 90 and 10 belong together in the same way. A value on the wrong side, 90
        // going up or 110 going down, empties both cells. The new meter starts from nothing, so 57
        // is also its usage.
        const Case cases[] = {
            {up, false, "130", "130", "30"}, {up, true, "30", "130", "30"},    {up, false, "130.25", "130.25", "30.25"},
            {up, false, "90", "", ""},       {down, false, "90", "90", "10"},  {down, true, "10", "90", "10"},
            {down, false, "110", "", ""},    {fresh, false, "57", "57", "57"},
        };
        for (const Case& c : cases) {
            Edit(dialog, c.row, c.usageTyped ? dialog.UsageColumn() : dialog.ReadingColumn(), c.typed);
            EXPECT_EQ(Reading(dialog, c.row), CString(c.reading)) << c.typed;
            EXPECT_EQ(Usage(dialog, c.row), CString(c.usage)) << c.typed;
            // An empty expected reading marks a refused value, which must also raise the message.
            if (!*c.reading) {
                EXPECT_EQ(Shown().back(), CString("请输入正确的读数！"));
            }
        }
        // Some edits are still unsaved here, which is what turns both buttons on and makes the
        // next query ask.
        EXPECT_TRUE(Enabled(dialog, OK));
        EXPECT_TRUE(Enabled(dialog, BASE));
        ExpectTidyLayout(dialog, "CBatchInPut", true);
        // Query with unsaved edits asks; No drops them.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, ELECTRIC);
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("是否保存所作的修改？"));
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        Click(dialog, ALL_TYPES);
        Click(dialog, QUERY);
        // The four rows are the three water meters and the electricity meter of 0101.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 4);
    });
    // The answer No dropped every edit, and leaving the grid stored nothing either.
    EXPECT_EQ(Readings(), "");
}

TEST_F(CReadingGridDlgTest, SavedReadingsAreChargedLikeTheDeskWhenCollectedAtOnce)
{
    struct Case {
        const char* chargeAll;
        const char* stored;
    };
    // 水费: usage 30 x multiplier 2 (whole part of 2.7) x price 2.5.
    const Case cases[] = {
        {"TRUE",
         "A01-3-1-0101 冷水 90 已收 10 100 | A01-3-1-0101 水费 130 已收 150 100 | A01-3-1-0103 水费 57 已收  57"},
        {"FALSE", "A01-3-1-0101 冷水 90 未收  100 | A01-3-1-0101 水费 130 未收  100 | A01-3-1-0103 水费 57 已收  57"},
    };
    // With TRUE, 水费 is charged 30 x 2 x 2.5 = 150 and 冷水 10 x 1 x 1 = 10, both as collected. With
    // FALSE the same readings stay unpaid and have no charge. The first reading of 0103 is
    // collected without a charge in both cases, and its begindata equals the reading, 57.
    for (const Case& c : cases) {
        // Removes the rows and the queue left by the pass before, so that both settings start from
        // the same state.
        Run("delete from watandele where id not in ('L1', 'L2');"
            "update config set va = '' where name = 'chargeroomid';"
            "update config set va = '" +
            std::string(c.chargeAll) + "' where name = 'ISCHARGEALL'");
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
        Drive<CBatchInPut>([&](CBatchInPut& dialog) {
            Click(dialog, QUERY);
            Edit(dialog, Row(dialog, "A01-3-1-0101", "水费"), dialog.ReadingColumn(), "130");
            Edit(dialog, Row(dialog, "A01-3-1-0101", "冷水"), dialog.UsageColumn(), "10");
            Edit(dialog, Row(dialog, "A01-3-1-0103", "水费"), dialog.ReadingColumn(), "57");
            // The first OK is cancelled to show that nothing is stored before the confirmation and
            // that the typed values survive it.
            seam.AnswerMessageBox(IDCANCEL);
            Click(dialog, OK);
            EXPECT_EQ(Readings(), "");
            Click(dialog, OK);
            EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
            // The stored readings become the last ones; the editable cells empty.
            const int up = Row(dialog, "A01-3-1-0101", "水费");
            EXPECT_EQ(dialog.m_list.GetItemText(up, 5), CString("130"));
            EXPECT_EQ(Reading(dialog, up), CString(""));
            EXPECT_FALSE(Enabled(dialog, OK));
        });
        EXPECT_EQ(Readings(), c.stored) << c.chargeAll;
        // Room 0101 had two readings saved but is queued once.
        EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0103,");
        // With no other desk at work, a collected row carries the same second for reading and
        // collection.
        EXPECT_EQ(Count("select count(*) from watandele where id not in ('L1', 'L2') and chargetime <> '' and "
                        "chargetime <> readtime"),
                  "0");
    }
}

// Another desk, a process of its own, collects room 0101 once in each of the
// next seconds while the grid stores readings collected as they are taken:
// the grid's collected rows are read at the click but collected together at a
// second of their own, so that no receipt of the room lists both desks' rows.
TEST_F(CReadingGridDlgTest, ReadingsCollectedAtOnceTakeASecondTheirRoomDoesNotCarry)
{
    Run("update config set va = 'TRUE' where name = 'ISCHARGEALL'");
    CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    // These are the seconds the other desk will occupy. The same list is used below to judge the
    // grid's times.
    const std::vector<CString> seconds = SecondsFromNow(5);
    Drive<CBatchInPut>([&](CBatchInPut& dialog) {
        Click(dialog, QUERY);
        Edit(dialog, Row(dialog, "A01-3-1-0101", "水费"), dialog.ReadingColumn(), "130");
        Edit(dialog, Row(dialog, "A01-3-1-0101", "冷水"), dialog.UsageColumn(), "10");
        // Writes for the same room and holder as the grid, so both would land on one receipt if
        // their collection times matched.
        OtherDesk other(
            ConnectionText("estate"),
            EachSecond(seconds, {"insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, "
                                 "charge, chargetime, ownerid, style) values ('OTHER{N}', '0', '物业管理费', "
                                 "'A01-3-1-0101', '2026', '0{N}', '250', '{T}', 'O1', '物业费')"}));
        // If the other desk didn't start there would be no clash, and the test would prove
        // nothing.
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, OK);
        // Waits for the other desk and returns its error text, which is empty when all its inserts
        // went through.
        EXPECT_EQ(other.Finish(), "");
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
    });
    CAdoRows rows;
    ASSERT_TRUE(CAdoUtil::ReadRows("select readtime, chargetime from watandele where id not in ('L1', 'L2')", rows));
    ASSERT_EQ(rows.size(), 2U);
    // Both readings of the room share one reading time and one collection time, so looking at the
    // first row is enough below.
    EXPECT_EQ(rows[0], rows[1]);
    // The reading time falls within the occupied seconds, which proves that the two desks really
    // overlapped.
    EXPECT_NE(std::find(seconds.begin(), seconds.end(), rows[0][0]), seconds.end()) << rows[0][0];
    EXPECT_EQ(std::find(seconds.begin(), seconds.end(), rows[0][1]), seconds.end()) << rows[0][1];
    // Comparing as text works because the times are written year first with fixed widths.
    EXPECT_GT(rows[0][1], rows[0][0]);
}

TEST_F(CReadingGridDlgTest, ARefusedSaveStoresNothingAndKeepsTheGrid)
{
    // Only 冷水 is refused, while 水费 alone could be stored. Finding no rows afterwards shows that
    // the readings are saved together or not at all.
    Run("create trigger refuse before insert on watandele when new.name = '冷水' "
        "begin select raise(abort, 'refused'); end");
    Drive<CBatchInPut>([&](CBatchInPut& dialog) {
        Click(dialog, QUERY);
        const int up = Row(dialog, "A01-3-1-0101", "水费");
        Edit(dialog, up, dialog.ReadingColumn(), "130");
        Edit(dialog, Row(dialog, "A01-3-1-0101", "冷水"), dialog.ReadingColumn(), "90");
        for (int button : {OK, BASE}) {
            seam.AnswerMessageBox(IDOK);
            Click(dialog, button);
            // Zero means the message begins with these words; what follows them is left open.
            EXPECT_TRUE(Shown().back().Find("保存失败！") == 0) << button;
            EXPECT_EQ(Reading(dialog, up), CString("130"));
            EXPECT_EQ(dialog.m_list.GetItemText(up, 5), CString("100"));
            EXPECT_TRUE(Enabled(dialog, OK));
        }
        // The edits are still unsaved, so closing the grid asks about them, and No lets it close
        // without storing.
        seam.AnswerMessageBox(IDNO);
    });
    EXPECT_EQ(Readings(), "");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CReadingGridDlgTest, BaseReadingsAreStoredCollectedAndQueued)
{
    Drive<CBatchInPut>([&](CBatchInPut& dialog) {
        Click(dialog, QUERY);
        const int up = Row(dialog, "A01-3-1-0101", "水费");
        Edit(dialog, up, dialog.ReadingColumn(), "5");  // below the last reading: refused
        // A usage of 20 on the last reading of 100 makes the base 120, which then becomes the last
        // reading.
        Edit(dialog, up, dialog.UsageColumn(), "20");
        Click(dialog, BASE);
        EXPECT_EQ(dialog.m_list.GetItemText(up, 5), CString("120"));
        EXPECT_EQ(Usage(dialog, up), CString(""));
    });
    // A base row has begindata equal to its own reading, 120, and not the former 100, so it
    // carries no usage and no charge.
    EXPECT_EQ(Readings(), "A01-3-1-0101 水费 120 已收  120");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(CReadingGridDlgTest, NumberedGridListsOnlyNumberedMetersAndKeepsTypedBases)
{
    Drive<CNewInputWEReadingDlg>([&](CNewInputWEReadingDlg& dialog) {
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("S-001"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 2), CString("A01-3-1-0101"));
        // Below the last reading of 100, so it is refused as in the other grid but with a shorter
        // message.
        Edit(dialog, 0, dialog.ReadingColumn(), "90");
        EXPECT_EQ(Shown().back(), CString("非法输入！"));
        Edit(dialog, 0, dialog.ReadingColumn(), "140");
        EXPECT_EQ(Usage(dialog, 0), CString("40"));
        Click(dialog, BASE);
        // After storing a base this grid keeps the typed 140 and still shows 100 as the last
        // reading, whereas the batch grid moves on and empties its cell.
        EXPECT_EQ(Reading(dialog, 0), CString("140"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 6), CString("100"));
        // The quote must be turned away before the text reaches a query.
        Type(dialog, ROOM_NAME, "01'");
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        ExpectTidyLayout(dialog, "CNewInputWEReadingDlg", true);
    });
    EXPECT_EQ(Readings(), "A01-3-1-0101 水费 140 已收  140");
}

TEST_F(CReadingGridDlgTest, QueryRefusals)
{
    struct Case {
        const char* building;
        const char* setup;
        const char* message;
    };
    // The set-ups add up, because all cases share one database. By the third case the water meters
    // are gone as well, yet the message is about rights, so rights are judged before the search
    // for records. 四号楼 has no meters in the seed, which gives the first message.
    const Case cases[] = {
        {"四号楼", "", "请先维护水电表收费设置，再进行录入。"},
        {"三号楼", "delete from usermeter where chargename <> '电费'", "您所选择的条件没有任何记录！"},
        {"三号楼", "delete from cellpopedom", "对不起，您的权限不足，不能执行此操作！"},
    };
    for (const Case& c : cases) {
        if (*c.setup)
            Run(c.setup);
        Drive<CBatchInPut>([&](CBatchInPut& dialog) {
            // The order matters, since the estate decides the buildings and the building decides
            // the cell, which is then filled in without a pick.
            Pick(dialog, ESTATE, "花园小区");
            Pick(dialog, BUILDING, c.building);
            EXPECT_EQ(Text(dialog, CELL), CString("1单元"));
            Click(dialog, QUERY);
            EXPECT_EQ(Shown().back(), CString(c.message)) << c.building;
            EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
            EXPECT_FALSE(Enabled(dialog, EXPORT));
        });
    }
}

TEST_F(CReadingGridDlgTest, FactoryMakesBothGrids)
{
    for (const char* name : {"CBatchInPut", "CNewInputWEReadingDlg"}) {
        // The factory hands over a new object, and the caller has to delete it.
        IMyDialog* dialog = CreateMyDialog(name);
        EXPECT_NE(dynamic_cast<CReadingGridDlg*>(dialog), nullptr) << name;
        delete dialog;
    }
}

}  // namespace c_reading_grid_dlg_test
