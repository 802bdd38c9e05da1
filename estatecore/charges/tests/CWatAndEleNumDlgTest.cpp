/*
 * These tests cover a dialog in which meter numbers are typed into a list and saved together.
 * SetUp inserts four meters, two without a number and two whose numbers are already taken.
 * TypeNumber edits a cell through the in-place editor, and RowOf finds the row by room and charge.
 * A number is checked for duplicates as soon as the edit ends, against the list and the database,
 * while the database changes at the save. The tests therefore look at the list during the dialog
 * and at watandelenum after it.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CWatAndEleNumDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_wat_and_ele_num_dlg_test {

enum : int { TYPE = 4054, ROOM_NAME = 3142, QUERY = 3148, SAVE = 3138 };

class CWatAndEleNumDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // N1 and N2 are blank and serve as targets. N3 holds E-7 on a meter of another type, and
        // N4 holds W-9 in another building.
        Run("insert into cellpopedom (id, pid, opid, cellid, operat) select 'P' || id, '0', '12', id, 'L' from cell;"
            "insert into waterchargeitem (id, chargename, type, stop) values ('W1', '水费', '水表', 0);"
            "insert into waterchargeitem (id, chargename, type, stop) values ('W2', '电费', '电表', 0);"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N1', 'A01-3-1-0101', '水表', '水费', '');"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N2', 'A01-3-1-0102', '水表', '水费', '');"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N3', 'A01-3-1-0101', '电表', '电费', 'E-7');"
            "insert into watandelenum (id, roomid, type, chargename, wenum) values ('N4', 'B02-5-1-0101', '水表', '水费', 'W-9')");
        CPopedomMng::GetPopedomMng()->SetName("admin");
    }
    void Drive(const std::function<void(CWatAndEleNumDlg&)>& drive)
    {
        CWatAndEleNumDlg dialog;
        RunModal<CWatAndEleNumDlg>(dialog, drive);
    }
    // The row of a room's meter: the list orders by cell and room only, so a room's meters come in the
    // server's order.
    static int RowOf(CWatAndEleNumDlg& dialog, const char* room, const char* item)
    {
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 0) == room && dialog.m_list.GetItemText(row, 2) == item)
                return row;
        }
        ADD_FAILURE() << room << " " << item << " not listed";
        return -1;
    }
    // Column 3 shows the number. EndEdit(TRUE) ends the edit as accepted, after which the cell
    // holds either the new number or, if it was refused, the old one.
    static void TypeNumber(CWatAndEleNumDlg& dialog, int row, const char* number)
    {
        dialog.m_editor.Open(row, 3);
        dialog.m_editor.TypeText(number);
        dialog.m_editor.EndEdit(TRUE);
    }
};

TEST_F(CWatAndEleNumDlgTest, NumbersAreUniqueAndSavedTogether)
{
    Drive([&](CWatAndEleNumDlg& dialog) {
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 4);
        Type(dialog, ROOM_NAME, "02");
        Click(dialog, QUERY);
        // One row, N2, is expected. The id B02-5-1-0101 also contains 02, so the filter must not
        // compare the whole room id.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        Type(dialog, ROOM_NAME, "");
        Click(dialog, QUERY);
        EXPECT_FALSE(Enabled(dialog, SAVE));
        struct Case {
            const char* room;
            const char* item;
            const char* number;
            const char* kept;
        };
        // The order matters. The first case puts W-1 in the list, still unsaved, and the second
        // collides with it. E-7 belongs to N3, so numbers are unique across meter types. W-2 is
        // free and is kept after two refusals on the same row.
        const Case cases[] = {
            {"A01-3-1-0101", "水费", "W-1", "W-1"},
            {"A01-3-1-0102", "水费", "W-1", ""},  // another row shows it
            {"A01-3-1-0102", "水费", "E-7", ""},  // another meter holds it
            {"A01-3-1-0102", "水费", "W-2", "W-2"},
        };
        for (const Case& c : cases) {
            const int row = RowOf(dialog, c.room, c.item);
            if (row < 0)
                continue;
            TypeNumber(dialog, row, c.number);
            EXPECT_EQ(dialog.m_list.GetItemText(row, 3), CString(c.kept)) << c.number;
        }
        // The refusals do not discard the pending edits, W-1 and W-2, so there is still something
        // to save.
        EXPECT_TRUE(Enabled(dialog, SAVE));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        EXPECT_FALSE(Enabled(dialog, SAVE));
    });
    // The inner query sorts by id because group_concat joins rows in the order it receives them.
    EXPECT_EQ(Count("select group_concat(id || '=' || wenum) from (select * from watandelenum order by id)"),
              "N1=W-1,N2=W-2,N3=E-7,N4=W-9");
}

// Another desk removed a listed meter since the query: the save is not told
// saved and keeps nothing of the list.
TEST_F(CWatAndEleNumDlgTest, AMeterGoneSinceTheQueryRefusesTheSave)
{
    Drive([&](CWatAndEleNumDlg& dialog) {
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 4);
        TypeNumber(dialog, RowOf(dialog, "A01-3-1-0101", "水费"), "W-1");
        // Run between the query and the save, this leaves the list showing a meter that no longer
        // exists.
        Run("delete from watandelenum where id = 'N2'");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        // The message names N2, the vanished meter, though the edited one was N1.
        EXPECT_EQ(Shown().back(), CString("房间A01-3-1-0102的水费表已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                          "本次保存没有完成，请重新查询。"));
        EXPECT_TRUE(Enabled(dialog, SAVE));
    });
    // N1 is still blank: the save is all or nothing, so one missing meter also holds back the W-1
    // typed for another.
    EXPECT_EQ(Count("select group_concat(id || '=' || wenum) from (select * from watandelenum order by id)"),
              "N1=,N3=E-7,N4=W-9");
}

TEST_F(CWatAndEleNumDlgTest, ANumberHeldOutsideTheListIsRefused)
{
    Drive([&](CWatAndEleNumDlg& dialog) {
        Pick(dialog, TYPE, "电表");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);  // the new type's items start unticked
        Pick(dialog, TYPE, "水表");
        Click(dialog, 16003);
        // This narrows the list to N2. N4, which holds W-9, is then not shown, so the duplicate
        // can be found only in the database.
        Type(dialog, ROOM_NAME, "0102");
        Click(dialog, QUERY);
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        TypeNumber(dialog, 0, "W-9");
        EXPECT_EQ(Shown().back(), CString("该编号已经存在，请重新输入！"));
        // The refused number is taken back and the cell returns to its former blank.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 3), CString(""));
        ExpectTidyLayout(dialog, "CWatAndEleNumDlg", true);
    });
}

}  // namespace c_wat_and_ele_num_dlg_test
