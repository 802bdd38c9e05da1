/*
 * Runs the meter reading dialog for one room and checks which reading it takes as the last one,
 * what it accepts next and what it stores. SetUp gives the room a 水费 meter counting up and a 电费
 * meter counting down, so the rules can be tried in both directions. Tests put earlier readings in
 * with Reading, pick a meter in the tree, then type a value and click OK or BASE. Messages are
 * read through Shown, and stored rows through Count. Adding and removing meters goes through the
 * tree's popup menu, whose answers are queued on seam beforehand.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CInputReadingDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <algorithm>

namespace c_input_reading_dlg_test {

enum : int {
    TYPE = 3143,
    NAME = 3144,
    LAST = 3145,
    LAST_TIME = 3149,
    READING = 3146,
    HINT = 3156,
    OK = 3138,
    BASE = 3165
};

class CInputReadingDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the inserts below go into the database it
        // prepares.
        ChargeFixture::SetUp();
        Run("insert into waterchargeitem (id, chargename, type, rorder, stop, unitprice, name) "
            "values ('W1', '水费', '水表', 'UP', 0, '2', '冷水表');"
            "insert into waterchargeitem (id, chargename, type, rorder, stop, unitprice, name) "
            "values ('W2', '电费', '电表', 'DOWN', 0, '1', '电表');"
            "insert into usermeter (id, roomid, chargename) values ('M1', 'A01-3-1-0101', '水费');"
            "insert into usermeter (id, roomid, chargename) values ('M2', 'A01-3-1-0101', '电费')");
    }
    void Drive(const char* room, const std::function<void(CInputReadingDlg&)>& drive)
    {
        CInputReadingDlg dialog;
        // The room is set before the dialog opens, since the tree is filled with that room's
        // meters.
        dialog.SetRoomID(room);
        RunModal<CInputReadingDlg>(dialog, drive);
    }
    // Every row goes to room A01-3-1-0101. flags is a piece of SQL with its own quotes, holding
    // isrefundment and then isblank; the default makes a reading that counts.
    void Reading(const char* id, const char* name, const char* type, const char* time, const char* reading,
                 const char* state, const char* flags = "'未退', '0'")
    {
        // Starting from a CString makes the following plus signs join text; two plain literals
        // can't be added.
        Run(CString("insert into watandele (id, roomid, name, type, readtime, reading, state, isrefundment, isblank) "
                    "values ('") +
            id + "', 'A01-3-1-0101', '" + name + "', '" + type + "', '" + time + "', '" + reading + "', '" + state +
            "', " + flags + ")");
    }
    // Matches any node by its text, so it can also pick a meter type such as 水表.
    void ChooseMeter(CInputReadingDlg& dialog, const char* name) { dialog.m_tree.ClickItem(Find(dialog.m_tree, name)); }
};

TEST_F(CInputReadingDlgTest, TheLastReadingSkipsVoidedRowsAndTiesFollowTheDirection)
{
    // R4 and R5 are later and higher than the rest, but one is marked blank and the other
    // refunded, so both are passed over. That leaves R2 and R3 at the same second. The meter
    // counts up, so the higher one, 120, is the last reading.
    Reading("R1", "水费", "水表", "2026-01-01 08:00:00", "100", "已收");
    Reading("R2", "水费", "水表", "2026-02-01 08:00:00", "120", "未收");
    Reading("R3", "水费", "水表", "2026-02-01 08:00:00", "118", "未收");
    Reading("R4", "水费", "水表", "2026-03-01 08:00:00", "500", "未收", "'未退', '1'");
    Reading("R5", "水费", "水表", "2026-03-02 08:00:00", "600", "未收", "'已退', '0'");
    // The same tie on a meter that counts down: 125 was passed before 120, so the lower value is
    // the last reading.
    Reading("R6", "电费", "电表", "2026-02-01 08:00:00", "120", "未收");
    Reading("R7", "电费", "电表", "2026-02-01 08:00:00", "125", "未收");
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, OK));
        ChooseMeter(dialog, "水费");
        EXPECT_EQ(Text(dialog, TYPE), CString("水表"));
        EXPECT_EQ(Text(dialog, LAST), CString("120"));
        EXPECT_EQ(Text(dialog, LAST_TIME), CString("2026-02-01 08:00:00"));
        EXPECT_TRUE(Enabled(dialog, OK));
        ChooseMeter(dialog, "电费");
        EXPECT_EQ(Text(dialog, LAST), CString("120"));
        // A type is no meter.
        ChooseMeter(dialog, "水表");
        EXPECT_FALSE(Enabled(dialog, OK));
        EXPECT_FALSE(Enabled(dialog, READING));
    });
}

TEST_F(CInputReadingDlgTest, ReadingsFollowTheCountingDirection)
{
    Reading("R1", "水费", "水表", "2020-01-01 08:00:00", "120", "已收");
    Reading("R2", "电费", "电表", "2020-01-01 08:00:00", "120", "已收");
    struct Case {
        const char* meter;
        const char* reading;
        bool stored;
    };
    // Both meters start at 120. The cases lie one below, at and one above it, and an equal reading
    // is accepted in either direction.
    const Case cases[] = {
        {"水费", "119", false}, {"水费", "120", true}, {"水费", "121", true},
        {"电费", "121", false}, {"电费", "120", true}, {"电费", "119", true},
    };
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        for (const Case& c : cases) {
            seam.messageBoxes.clear();
            // Removes what the case before stored, so that choosing the meter finds 120 as the
            // last reading again. The row of the final case is left in place for the check after
            // the loop.
            Run("delete from watandele where id not in ('R1', 'R2')");
            ChooseMeter(dialog, c.meter);
            Type(dialog, READING, c.reading);
            Click(dialog, OK);
            // The meter is wrapped in a CString because comparing the bare pointers would compare
            // addresses and not text.
            const CString expected = !c.stored
                                         ? (CString(c.meter) == "水费" ? "本次读数应该大于等于上次读数，请重新输入！"
                                                                       : "本次读数应该小于等于上次读数，请重新输入！")
                                         : "你的记录已经成功保存。";
            EXPECT_EQ(Shown(), std::vector<CString>{expected}) << c.meter << c.reading;
            EXPECT_EQ(Count(std::string("select count(*) from watandele where state = '未收' and reading = '") +
                            c.reading + "'"),
                      c.stored ? "1" : "0");
        }
    });
    // The new row carries the holder and the reading its usage starts from.
    EXPECT_EQ(Count("select begindata || '|' || ownerid from watandele where id not in ('R1', 'R2')"), "120|O1");
    // A saved reading queues its own room by number.
    EXPECT_NE(Queue().find("A01-3-1-0101,"), std::string::npos);
}

TEST_F(CInputReadingDlgTest, ANewMeterAndABaseReadingAreStoredAsCollected)
{
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        ChooseMeter(dialog, "水费");
        // The meter has no reading yet, so the dialog asks for a starting value and offers 0.
        EXPECT_EQ(Text(dialog, HINT), CString("该表刚启用，请初始化读数！"));
        EXPECT_EQ(Text(dialog, READING), CString("0"));
        Type(dialog, READING, "50");
        Click(dialog, OK);
        EXPECT_EQ(Text(dialog, LAST), CString("50"));
        // The starting 50 was stored as collected, but this second reading is stored as unpaid.
        // The refusal below depends on it.
        Type(dialog, READING, "60");
        Click(dialog, OK);
        // A base is refused while a reading is unpaid.
        Type(dialog, READING, "10");
        Click(dialog, BASE);
        EXPECT_EQ(Shown().back(), CString("该费用有欠费记录，请收费后再将该表用作表底数！"));
        // Marks the 60 as collected directly in the table. The 10 is still typed in, so the same
        // click now goes through, although 10 is below the last reading of a meter that counts up.
        Run("update watandele set state = '已收'");
        Click(dialog, BASE);
        EXPECT_EQ(Text(dialog, LAST), CString("60"));  // same second: the higher of the two
    });
    // Sorting is on text, which gives the right order here because all three readings have two
    // digits.
    EXPECT_EQ(Count("select group_concat(reading || ':' || state) from (select * from watandele order by reading)"),
              "10:已收,50:已收,60:已收");
}

TEST_F(CInputReadingDlgTest, MetersAreAddedAndRemovedFromTheTreesMenu)
{
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        // A meter with an unpaid reading stays.
        Reading("R1", "电费", "电表", "2020-01-01 08:00:00", "9", "未收");
        // The menu and whatever follows it run inside the right click, so its answers must be
        // queued first.
        seam.AnswerPopupMenu(CInputReadingDlg::ID_DELETE_METER);
        dialog.m_tree.RightClickItem(Find(dialog.m_tree, "电费"));
        EXPECT_EQ(seam.popupMenus.back().texts, std::vector<CString>{"删除表"});
        EXPECT_EQ(Shown().back(), CString("该费用有欠费记录，请收费后再删除此表！"));
        Run("update watandele set state = '已收'");
        // With the reading collected the deletion gets as far as a confirmation, so a second
        // answer is needed.
        seam.AnswerPopupMenu(CInputReadingDlg::ID_DELETE_METER);
        seam.AnswerMessageBox(IDOK);
        dialog.m_tree.RightClickItem(Find(dialog.m_tree, "电费"));
        EXPECT_EQ(Find(dialog.m_tree, "电费"), nullptr);

        // The same item twice is refused; another item is added with its base reading.
        Run("insert into waterchargeitem (id, chargename, type, rorder, stop, unitprice, name) "
            "values ('W3', '热水费', '水表', 'UP', 0, '5', '热水表')");
        // The room already has 水费, so the first pass must be refused and the second must succeed.
        for (const char* charge : {"水费", "热水费"}) {
            seam.AnswerPopupMenu(CInputReadingDlg::ID_ADD_METER);
            // The callback plays the user of the add-meter dialog opened from the menu, and
            // returns the result that dialog ends with.
            seam.AnswerModal([&](CDialog& meter) {
                auto* combo = static_cast<CComboBox*>(meter.GetDlgItem(3200));
                combo->PickItem(combo->FindStringExact(-1, charge));
                // The price shown follows the item picked: 2 for 水费 and 5 for 热水费.
                EXPECT_EQ(Text(meter, 4024), CString(CString(charge) == "水费" ? "2" : "5"));
                Type(meter, 3142, "7");
                Click(meter, 3138);
                if (CString(charge) == "水费")
                    ExpectTidyLayout(meter, "CAddMeterDlg", true);
                return IDOK;
            });
            dialog.m_tree.RightClickItem(Find(dialog.m_tree, "水表"));
        }
        EXPECT_NE(std::find(Shown().begin(), Shown().end(), CString("该用户已经存在该表了，请核实。")), Shown().end());
        EXPECT_NE(Find(dialog.m_tree, "热水费"), nullptr);

        // A meter without its starting reading is refused.
        Run("insert into waterchargeitem (id, chargename, type, rorder, stop, unitprice, name) "
            "values ('W4', '冷水费', '水表', 'UP', 0, '3', '冷水表')");
        seam.AnswerPopupMenu(CInputReadingDlg::ID_ADD_METER);
        seam.AnswerModal([&](CDialog& meter) {
            auto* combo = static_cast<CComboBox*>(meter.GetDlgItem(3200));
            combo->PickItem(combo->FindStringExact(-1, "冷水费"));
            Type(meter, 3142, "");
            Click(meter, 3138);
            EXPECT_EQ(Shown().back(), CString("请你对表读数进行初始化。"));
            // The empty starting value was refused, so the dialog is left with Cancel and the tree
            // must not gain 冷水费.
            return IDCANCEL;
        });
        dialog.m_tree.RightClickItem(Find(dialog.m_tree, "水表"));
        EXPECT_EQ(Find(dialog.m_tree, "冷水费"), nullptr);
    });
    EXPECT_EQ(Count("select group_concat(chargename) from (select chargename from usermeter order by chargename)"),
              "热水费,水费");
    // The starting value 7 is stored as already collected with a charge of 0, so nothing is owed
    // for it.
    EXPECT_EQ(Count("select reading || '|' || state || '|' || charge from watandele where name = '热水费'"),
              "7|已收|0");
}

TEST_F(CInputReadingDlgTest, AFailedSaveSaysSoAndStoresNothing)
{
    // The trigger aborts each insert into watandele, so a valid reading fails only when it is
    // stored.
    Run("create trigger refuse before insert on watandele begin select raise(abort, 'refused'); end");
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        ChooseMeter(dialog, "水费");
        Type(dialog, READING, "5");
        Click(dialog, OK);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        // The field stays open so that the reading can be saved again.
        EXPECT_TRUE(Enabled(dialog, READING));
    });
    EXPECT_EQ(Queue(), "");
}

TEST_F(CInputReadingDlgTest, Screenshot)
{
    // An earlier reading is stored so that the layout is checked with the last value and its time
    // filled in.
    Reading("R1", "水费", "水表", "2020-01-01 08:00:00", "120", "已收");
    Drive("A01-3-1-0101", [&](CInputReadingDlg& dialog) {
        ChooseMeter(dialog, "水费");
        ExpectTidyLayout(dialog, "CInputReadingDlg", true);
    });
}

}  // namespace c_input_reading_dlg_test
