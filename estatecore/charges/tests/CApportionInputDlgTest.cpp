/*
 * Checks how readings of shared meters are entered in a grid and split over the rooms of a cell or
 * building. A test adjusts the fixture's rows, opens the dialog with Drive, chooses the style and
 * meter kind, and clicks QUERY to fill the grid. QUERY has to come before TypeReading, which edits
 * a row of that grid; OK or BASE then saves. After the dialog closes, the shares are read from
 * oncecharge, the readings from apportioncharge, and the rooms to recompute from Queue.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CApportionInputDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_apportion_input_dlg_test {

enum : int {
    ESTATE = 3157,
    BUILDING = 3158,
    CELL = 3159,
    CELL_LABEL = 19194,
    STYLE = 19146,
    ELECTRIC = 3163,
    QUERY = 3148,
    OK = 3138,
    BASE = 3165
};

// A shared water meter "公摊水" on cell "1单元" of "三号楼" (last read 1000)
// and a shared count-down electricity meter "公摊电" on the building (last
// read 500). Cell 1单元 has occupied rooms 0101 and 0104-0106, vacant 0102
// and 0107 whose owner has not moved in; the building's other cell has one
// occupied room.
class CApportionInputDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // The order matters: the edit rights are generated from the cell table, so C4 must be
        // inserted before them or its rooms' building would lose that right. Note the two meanings
        // of cellid: in cellpopedom it is the cell's id, such as C1, while in usermeter and
        // apportioncharge it is the place's number, such as A01-3-1 for the cell or A01-3 for the
        // building.
        Run("update room set isbelong = '是' where id = 'R1';"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R5', 'C1', 'A01-3-1-0104', '0104', 'O5', '是');"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R6', 'C1', 'A01-3-1-0105', '0105', 'O6', '是');"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R7', 'C1', 'A01-3-1-0106', '0106', 'O7', '是');"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R8', 'C1', 'A01-3-1-0107', '0107', 'O8', '否');"
            "insert into cell (id, pid, num, name) values ('C4', 'B1', 'A01-3-2', '2单元');"
            "insert into room (id, pid, num, name, ownerid, isbelong) values ('R9', 'C4', 'A01-3-2-0101', '0101', 'O9', '是');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) "
            "select 'P' || id, '0', (select id from operatorpopedom where name = 'admin'), id, 'E' from cell;"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W1', '公摊水', '水表', 0, 'UP', '2', '1');"
            "insert into waterchargeitem (id, chargename, type, stop, rorder, unitprice, mul) "
            "values ('W2', '公摊电', '电表', 0, 'DOWN', '1', '2.9');"
            "insert into usermeter (id, cellid, chargename) values ('U1', 'A01-3-1', '公摊水');"
            "insert into usermeter (id, cellid, chargename) values ('U2', 'A01-3', '公摊电');"
            "insert into apportioncharge (id, cellid, name, readdate, cdata) "
            "values ('A1', 'A01-3-1', '公摊水', '2026-01-01 08:00:00', '1000');"
            "insert into apportioncharge (id, cellid, name, readdate, cdata) "
            "values ('A2', 'A01-3', '公摊电', '2026-01-01 08:00:00', '500')");
        // Signs in as the operator the rights above were granted to.
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "", "", nullptr);
    }

    void Drive(const std::function<void(CApportionInputDlg&)>& drive)
    {
        CApportionInputDlg dialog;
        RunModal<CApportionInputDlg>(dialog, drive);
    }
    // Ending the edit with TRUE commits the text, and that is when the reading is checked: a
    // refusal message is already shown when this returns, before any save.
    static void TypeReading(CApportionInputDlg& dialog, int row, const char* text)
    {
        dialog.m_editor.Open(row, CApportionInputDlg::READING_COLUMN);
        dialog.m_editor.TypeText(text);
        dialog.m_editor.EndEdit(TRUE);
    }
    // One entry per share in room order: room, fee, reading range and holder. A missing holder is
    // turned into "", since a null would blank the whole entry; no shares at all gives "".
    static std::string Shares()
    {
        return Count("select group_concat(t, ' | ') from (select roomid || ' ' || charge || ' ' || amount || ' ' || "
                     "isnull(ownerid, '') as t from oncecharge order by roomid)");
    }
};

TEST_F(CApportionInputDlgTest, ACellReadingIsSplitEquallyOverTheOccupiedRooms)
{
    Drive([&](CApportionInputDlg& dialog) {
        EXPECT_EQ(Text(dialog, STYLE), CString("单元/层"));
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);  // the building's meter is not a cell's
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("A01-3-1"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("1000"));
        // This meter counts up from 1000, so 990 is refused and column 5, the typed reading, is
        // emptied again. Column 4 holds the last reading.
        TypeReading(dialog, 0, "990");
        EXPECT_EQ(Shown().back(), CString("请输入正确读数！"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5), CString(""));
        TypeReading(dialog, 0, "1120");
        EXPECT_TRUE(Enabled(dialog, OK));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, OK);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存。"));
        // The save queries again: the stored reading is the last one.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("1120"));
        ExpectTidyLayout(dialog, "CApportionInputDlg", true);
    });
    // 2 x 1 x 120 / 4 rooms.
    EXPECT_EQ(Shares(), "A01-3-1-0101 60 1000-1120 O1 | A01-3-1-0104 60 1000-1120 O5 | "
                        "A01-3-1-0105 60 1000-1120 O6 | A01-3-1-0106 60 1000-1120 O7");
    EXPECT_EQ(Count("select distinct remark from oncecharge"),
              "公摊费用,公摊方式:单元/层,用量：1000-1120，共计用量120，共计4人分摊");
    // Each share points at its stored reading through pid and starts out as owed (未收); the count
    // of 4 proves that all of them hang on the same kind of row, 1000 to 1120.
    EXPECT_EQ(Count("select count(*) from oncecharge o, apportioncharge a where o.pid = a.id and a.ldata = '1000' "
                    "and a.cdata = '1120' and o.name = '公摊水' and o.sign = '未收'"),
              "4");
    EXPECT_EQ(Queue(), "A01-3-1-0101,A01-3-1-0104,A01-3-1-0105,A01-3-1-0106,");
}

// Each share is rounded to two decimals by itself, and the difference is not put on any room. For
// 1050 the fee is 100 and three shares of 33.33 make 99.99; for 1100 the fee is 200 and three
// shares of 66.67 make 200.01.
TEST_F(CApportionInputDlgTest, RoundedSharesAreNotBalanced)
{
    struct Case {
        const char* reading;
        const char* share;
    };
    // Three occupied rooms: 2 x (reading - 1000) / 3.
    const Case cases[] = {{"1050", "33.33"}, {"1100", "66.67"}};
    // Room 0106 no longer counts as occupied, which leaves 0101, 0104 and 0105.
    Run("update room set isbelong = '否' where id = 'R7'");
    for (const Case& c : cases) {
        // Puts the meter back to a single reading of 1000, so the second case does not count its
        // usage from the 1050 stored by the first.
        Run("update apportioncharge set cdata = '1000', readdate = '2026-01-01 08:00:00' where id = 'A1';"
            "delete from apportioncharge where id not in ('A1', 'A2'); delete from oncecharge");
        Drive([&](CApportionInputDlg& dialog) {
            Click(dialog, QUERY);
            TypeReading(dialog, 0, c.reading);
            Click(dialog, OK);
        });
        EXPECT_EQ(Count("select group_concat(distinct charge) || ' x ' || count(*) from oncecharge"),
                  std::string(c.share) + " x 3");
    }
}

TEST_F(CApportionInputDlgTest, ABuildingMeterSharesOverEveryCellAndCountsDown)
{
    Drive([&](CApportionInputDlg& dialog) {
        Pick(dialog, STYLE, "区域分项");
        EXPECT_FALSE(Visible(dialog, CELL));
        EXPECT_FALSE(Visible(dialog, CELL_LABEL));
        Click(dialog, ELECTRIC);
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("A01-3"));
        // The electricity meter counts down from 500, so here the higher reading is the refused
        // one.
        TypeReading(dialog, 0, "510");
        EXPECT_EQ(Shown().back(), CString("请输入正确读数！"));
        TypeReading(dialog, 0, "480");
        Click(dialog, OK);
    });
    // Usage 20 x multiplier 2 (whole part of 2.9) x price 1 over 5 rooms.
    EXPECT_EQ(Count("select group_concat(distinct charge) || ' x ' || count(*) from oncecharge"), "8 x 5");
    // Room 0101 of the second cell must be among the five, which shows that the split reaches
    // beyond the first cell.
    EXPECT_EQ(Count("select count(*) from oncecharge where roomid = 'A01-3-2-0101'"), "1");
    EXPECT_EQ(Count("select distinct remark from oncecharge"),
              "公摊费用,公摊方式:区域分项,用量：500-480，共计用量20，共计5人分摊");
}

TEST_F(CApportionInputDlgTest, FirstAndBaseReadingsSplitNothing)
{
    // Without this row the meter has no last reading, so the first value typed has no usage to
    // charge.
    Run("delete from apportioncharge where id = 'A1'");
    Drive([&](CApportionInputDlg& dialog) {
        Click(dialog, QUERY);
        TypeReading(dialog, 0, "1000");
        Click(dialog, OK);  // the first reading of the meter
        EXPECT_EQ(dialog.m_list.GetItemText(0, 4), CString("1000"));
        // No new QUERY is needed, as the save has refreshed the row. Saved with OK, this usage of
        // 200 would cost 400, or 100 for each of four rooms; saved with BASE it is stored with its
        // last reading but charges nobody.
        TypeReading(dialog, 0, "1200");
        Click(dialog, BASE);
    });
    EXPECT_EQ(Count("select group_concat(isnull(ldata, '') || '>' || cdata, ' ') from (select * from apportioncharge "
                    "where cellid = 'A01-3-1' order by cast(cdata as int))"),
              ">1000 1000>1200");
    EXPECT_EQ(Shares(), "");
}

TEST_F(CApportionInputDlgTest, ARefusedSplitStoresNoReading)
{
    // Refuses the share of one room out of four. The reading and the other three shares must go
    // with it, so apportioncharge keeps just the two rows from SetUp.
    Run("create trigger refuse before insert on oncecharge when new.roomid = 'A01-3-1-0105' "
        "begin select raise(abort, 'refused'); end");
    Drive([&](CApportionInputDlg& dialog) {
        Click(dialog, QUERY);
        TypeReading(dialog, 0, "1120");
        Click(dialog, OK);
        EXPECT_TRUE(Shown().back().Find("保存失败！") == 0);
        // The typed reading stays in the grid after the failure, so the operator need not enter it
        // again.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5), CString("1120"));
        seam.AnswerMessageBox(IDNO);
    });
    EXPECT_EQ(Count("select count(*) from apportioncharge"), "2");
    EXPECT_EQ(Shares(), "");
    EXPECT_EQ(Queue(), "");
}

TEST_F(CApportionInputDlgTest, PlacesWithoutTheEditRightAreLeftOut)
{
    // Takes away the right on the first cell, the one that has the water meter, and leaves the
    // right on the second.
    Run("delete from cellpopedom where cellid = 'C1'");
    Drive([&](CApportionInputDlg& dialog) {
        Pick(dialog, ESTATE, "花园小区");
        Pick(dialog, BUILDING, "三号楼");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        Pick(dialog, STYLE, "区域分项");
        Click(dialog, ELECTRIC);
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);  // the building's right comes from its other cell
        Pick(dialog, BUILDING, "四号楼");
        Click(dialog, QUERY);
        EXPECT_EQ(Shown().back(), CString("请先维护水电表收费设置，再进行录入。"));
    });
    // The factory must know the dialog by its class name. The object it returns belongs to the
    // caller, hence the delete.
    IMyDialog* made = CreateMyDialog("CApportionInputDlg");
    EXPECT_NE(dynamic_cast<CApportionInputDlg*>(made), nullptr);
    delete made;
}

}  // namespace c_apportion_input_dlg_test
