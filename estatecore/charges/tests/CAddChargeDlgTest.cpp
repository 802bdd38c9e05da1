/*
 * Drives the dialog that edits a room's charge items through its real controls and checks the
 * database afterwards. Each test starts from the rows SetUp inserts, opens the dialog on one room
 * with Drive, and clicks the add, remove and save buttons inside the callback. Once the dialog has
 * closed, the test reads the stored rows with Rows, Count and Queue. The last test reaches the
 * dialogs by name through OpenInternalDialog instead of constructing them.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CAddChargeDlg.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_add_charge_dlg_test {

enum : int { ADD_ALL = 3130, ADD_ONE = 3139, REMOVE_ALL = 3127, REMOVE_ONE = 3140, SAVE = 3147 };

class CAddChargeDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // The rows cover the cases the lists must tell apart: 旧费 is stopped but still held by room
        // 0101, 水费 comes from the water table and is stored as a meter, and P-01 is a usercharge
        // row whose style is 车位费, so it must survive every save untouched.
        Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '物业管理费', '物业费', 0);"
            "insert into chargeitem (id, name, chargetype, stop) values ('I2', '垃圾费', '周期性费用', 0);"
            "insert into chargeitem (id, name, chargetype, stop) values ('I3', '旧费', '物业费', 1);"
            "insert into waterchargeitem (id, chargename, stop) values ('W1', '水费', 0);"
            "insert into usercharge (id, roomid, chargetype, style) values ('U1', 'A01-3-1-0101', '物业管理费', '物业费');"
            "insert into usercharge (id, roomid, chargetype, style) values ('U2', 'A01-3-1-0101', '旧费', '物业费');"
            "insert into usercharge (id, roomid, chargetype, style) values ('U3', 'A01-3-1-0101', 'P-01', '车位费')");
    }
    // The room number is set before RunModal opens the dialog; the callback then acts while the
    // dialog is open.
    void Drive(const char* room, const std::function<void(CAddChargeDlg&)>& drive)
    {
        CAddChargeDlg dialog;
        dialog.SetRoomID(room);
        RunModal<CAddChargeDlg>(dialog, drive);
    }
    static std::vector<CString> RoomList(CAddChargeDlg& dialog)
    {
        std::vector<CString> names;
        for (int row = 0; row < dialog.m_roomItems.GetItemCount(); ++row)
            names.push_back(dialog.m_roomItems.GetItemText(row, 0));
        return names;
    }
    // Joins the room's usercharge and usermeter names into one sorted string. The union all keeps
    // duplicates, so an item stored twice would show up twice; a room with no rows gives "".
    static std::string Rows(const char* room)
    {
        return Count(std::string("select group_concat(n) from (select chargetype n from usercharge where roomid = '") +
                     room + "' union all select chargename from usermeter where roomid = '" + room + "' order by n)");
    }
};

TEST_F(CAddChargeDlgTest, TheRoomsListBecomesItsRowsOnSave)
{
    Drive("A01-3-1-0101", [&](CAddChargeDlg& dialog) {
        // Stopped items are not offered; the room's car-space rows are not shown.
        EXPECT_EQ(dialog.m_allItems.GetCount(), 3);
        // The room's items by name, each inserted at the top.
        EXPECT_EQ(RoomList(dialog), (std::vector<CString>{"物业管理费", "旧费"}));
        // Entry 0 is an item the room already holds, so adding it must bring the refusal and leave
        // the list alone.
        dialog.m_allItems.SetCurSel(0);
        Click(dialog, ADD_ONE);
        EXPECT_EQ(Shown(), std::vector<CString>{"该费用已经加入，请核实！"});
        // Adding everything skips what the room has: of the three items offered, 物业管理费 is already
        // listed, so two are appended.
        Click(dialog, ADD_ALL);
        EXPECT_EQ(RoomList(dialog), (std::vector<CString>{"物业管理费", "旧费", "垃圾费", "水费"}));
        Click(dialog, SAVE);
    });
    // The stopped item's row stays: Save walks only the items in use.
    EXPECT_EQ(Rows("A01-3-1-0101"), "P-01,旧费,垃圾费,水费,物业管理费");
    // A periodic item also gets an othercharge row on save, carrying the room's holder O1; the
    // count of 1 catches both a missing row and a second one.
    EXPECT_EQ(
        Count("select count(*) from othercharge where roomid = 'A01-3-1-0101' and name = '垃圾费' and ownerid = 'O1'"),
        "1");
    EXPECT_EQ(Queue(), "A01-3-1-0101,");

    Drive("A01-3-1-0101", [&](CAddChargeDlg& dialog) {
        // Removing a water item takes its meter too.
        dialog.m_roomItems.ClickItem(0);                                   // 水费, the meters' items listed first
        // Sets the selected state on row 2 without clearing row 0, so a single REMOVE_ONE has two
        // rows to take out: one stored in usermeter and one in usercharge.
        dialog.m_roomItems.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);  // 垃圾费
        Click(dialog, REMOVE_ONE);
        Click(dialog, SAVE);
    });
    EXPECT_EQ(Rows("A01-3-1-0101"), "P-01,旧费,物业管理费");
}

TEST_F(CAddChargeDlgTest, ItemsWithCollectedRecordsStayInTheList)
{
    // A propertyfee row under the item's name is what makes 旧费 count as in use; 物业管理费 has none and
    // can be removed.
    Run("insert into propertyfee (id, roomid, name) values ('P1', 'A01-3-1-0101', '旧费')");
    Drive("A01-3-1-0101", [&](CAddChargeDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REMOVE_ALL);
        // Removed from the top, stopping at the first item in use.
        EXPECT_EQ(RoomList(dialog), (std::vector<CString>{"旧费"}));
        EXPECT_EQ(Shown().back(), CString("“旧费”费用中存在有收费记录的，不能再将该费用删除！"));
    });
}

TEST_F(CAddChargeDlgTest, AFailedSaveChangesNothing)
{
    // The trigger fails the meter insert alone, while the two usercharge items could still be
    // stored. Rows must therefore come back empty, which holds only if the whole save is rolled
    // back, and no room may be queued for it.
    Run("create trigger refuse before insert on usermeter begin select raise(abort, 'refused'); end");
    Drive("A01-3-1-0102", [&](CAddChargeDlg& dialog) {
        Click(dialog, ADD_ALL);
        Click(dialog, SAVE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
    });
    EXPECT_EQ(Rows("A01-3-1-0102"), "");
    EXPECT_EQ(Queue(), "");
}

// A property fee added to a held room starts at the holder's move-in date;
// without one the save says the room is not charged; a vacant room waits for
// its holder.
TEST_F(CAddChargeDlgTest, APropertyFeeStartsAtTheHoldersMoveInDate)
{
    struct Case {
        const char* room;
        const char* belongDate;  // of the holder of 0101
        const char* shown;
        const char* start;
    };
    const Case cases[] = {
        {"A01-3-1-0101", "2008-06-15", "你的记录已经成功保存。", "2008-06-15"},
        {"A01-3-1-0101", "",
         "你的记录已经成功保存。\n以下房间的住户没有入住日期，物业费尚无起始日期，不会计费，请先填写住户的入住日期："
         "\nA01-3-1-0101",
         ""},
        {"A01-3-1-0102", "2008-06-15", "你的记录已经成功保存。", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.belongDate);
        // The cases share one database, so the fee left by the previous case is deleted first;
        // otherwise the room would already hold it and ADD_ONE would be refused. The date always
        // goes to O1, which is why the third case, on 0102, expects no start date even though one
        // is set here.
        Run(std::string("delete from usercharge where chargetype = '物业管理费';"
                        "update ownerinfo set belongdate = '") +
            c.belongDate + "' where id = 'O1'");
        Drive(c.room, [&](CAddChargeDlg& dialog) {
            dialog.m_allItems.SetCurSel(dialog.m_allItems.FindStringExact(-1, "物业管理费"));
            Click(dialog, ADD_ONE);
            Click(dialog, SAVE);
            EXPECT_EQ(Shown().back(), CString(c.shown)) << c.room;
        });
        // A null bdate reads as "", so a fee without a start date matches the empty string in the
        // table above.
        EXPECT_EQ(Count(std::string("select isnull(bdate, '') from usercharge where chargetype = '物业管理费' and "
                                    "roomid = '") +
                        c.room + "'"),
                  c.start)
            << c.room;
    }
}

TEST_F(CAddChargeDlgTest, Screenshot)
{
    Drive("A01-3-1-0101", [&](CAddChargeDlg& dialog) { ExpectTidyLayout(dialog, "CAddChargeDlg", true); });
}

TEST_F(CAddChargeDlgTest, TilesAndHubsOpenTheRoomsDialogsByName)
{
    struct Case {
        const char* name;
        UINT templateId;
        int roomEdit;  // the control that shows the room, 0 for none
    };
    const Case cases[] = {{"CAddChargeDlg", 3023, 0}, {"CInputReadingDlg", 3017, 3141}};
    for (const Case& c : cases) {
        CString shown;
        // The handler stands in for the operator while the dialog is open. The room's text has to
        // be read here, because the dialog's controls are gone once OpenInternalDialog returns.
        seam.AnswerModal([&](CDialog& dialog) {
            if (c.roomEdit)
                shown = Text(dialog, c.roomEdit);
            return IDOK;
        });
        EXPECT_TRUE(OpenInternalDialog(c.name, RoomContext{"R1", "A01-3-1-0101", 0, 0})) << c.name;
        EXPECT_EQ(seam.modals.back().templateId, c.templateId);
        if (c.roomEdit) {
            EXPECT_EQ(shown, CString("A01-3-1-0101"));
        }
    }
}

}  // namespace c_add_charge_dlg_test
