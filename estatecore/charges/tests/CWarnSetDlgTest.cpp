/*
 * These tests drive a dialog that stores a number of days per charge in warnset and copies it to
 * wdays of the matching charge item. SetUp inserts charges that qualify for a setting and some
 * that do not, and each test works on the open dialog inside the callback given to Drive.
 * AddSetting goes through the two clicks that an entry takes, and Names reads the list back. After
 * the dialog ends, the tests compare both places where the days are kept, and the queue of
 * changes.
 */
#include "ChargeFixture.h"

#include "estatecore/charges/CWarnSetDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_warn_set_dlg_test {

// ADD and DEL change roles. While a setting is being entered they act as save and cancel, so what
// a click does depends on the clicks before it.
enum : int { ITEMS = 3200, DAYS = 19090, ADD = 3001, DEL = 3002 };

class CWarnSetDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        // W1 is inserted before W2 and its name 水费2 begins with 水费, so a combo lookup by prefix
        // would find the wrong charge. I3 has a bday and eday window in place of cdays.
        Run("insert into chargeitem (id, name, chargetype, cdays) values ('I1', '物业管理费', '物业费', '1');"
            "insert into chargeitem (id, name, chargetype, cdays) values ('I2', '暖气费', '采暖费', '1');"
            "insert into chargeitem (id, name, chargetype, bday, eday) values ('I3', '固定费', '周期性费用', '1', '27');"
            "insert into waterchargeitem (id, chargename, type, cdays) values ('W1', '水费2', '水表', '1');"
            "insert into waterchargeitem (id, chargename, type, cdays) values ('W2', '水费', '水表', '1')");
    }
    void Drive(const std::function<void(CWarnSetDlg&)>& drive)
    {
        CWarnSetDlg dialog;
        RunModal<CWarnSetDlg>(dialog, drive);
    }
    // The first click on ADD opens the entry and the second saves it. If the save is refused the
    // entry stays open, and the caller must cancel it before calling this again.
    void AddSetting(CWarnSetDlg& dialog, const char* name, const char* days)
    {
        Click(dialog, ADD);
        Pick(dialog, ITEMS, name);
        Type(dialog, DAYS, days);
        Click(dialog, ADD);
    }
    static std::vector<CString> Names(CWarnSetDlg& dialog)
    {
        std::vector<CString> names;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            names.push_back(dialog.m_list.GetItemText(row, 0) + "=" + dialog.m_list.GetItemText(row, 1));
        return names;
    }
};

TEST_F(CWarnSetDlgTest, SettingsAreMirroredIntoTheirItemsAndRefusedTwice)
{
    Drive([&](CWarnSetDlg& dialog) {
        // Heating items and items with a fixed window get no setting.
        std::vector<CString> offered;
        for (int index = 0; index < dialog.m_items.GetCount(); ++index) {
            CString name;
            dialog.m_items.GetLBText(index, name);
            offered.push_back(name);
        }
        // 车位费 is offered although SetUp inserts no charge of that name.
        EXPECT_EQ(offered, (std::vector<CString>{"物业管理费", "水费2", "水费", "车位费"}));

        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, ADD), CString("保  存"));
        EXPECT_EQ(Text(dialog, DEL), CString("取  消"));
        Pick(dialog, ITEMS, "水费");
        // Saving without days is refused but keeps the entry open, so the 5 typed next needs just
        // one more click on ADD.
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("请输入天数！"));
        Type(dialog, DAYS, "5");
        Click(dialog, ADD);
        EXPECT_EQ(Text(dialog, ADD), CString("添  加"));
        AddSetting(dialog, "物业管理费", "3");
        AddSetting(dialog, "车位费", "7");
        for (const char* name : {"水费", "车位费"}) {
            // Cleared on each pass so that the comparison proves exactly one message was shown.
            seam.messageBoxes.clear();
            AddSetting(dialog, name, "9");
            EXPECT_EQ(Shown(), std::vector<CString>{"你已经设置了该费用！"}) << name;
            Click(dialog, DEL);
        }
        // The refused 9 has replaced neither the 5 nor the 7.
        EXPECT_EQ(Names(dialog), (std::vector<CString>{"物业管理费=3", "水费=5", "车位费=7"}));
    });
    EXPECT_EQ(Count("select wdays from waterchargeitem where id = 'W2'"), "5");
    EXPECT_EQ(Count("select wdays from chargeitem where id = 'I1'"), "3");
    // The pairs are id and type: 1 for the meter charge, 3 for 物业费, and id 0 with type 5 for 车位费.
    EXPECT_EQ(Count("select group_concat(id || ':' || type) from warnset"), "W2:1,I1:3,0:5");
    // Three saves give three entries, and the two refused ones add none.
    EXPECT_EQ(Queue(), "%,%,%,");
}

TEST_F(CWarnSetDlgTest, DeleteRemovesTheClickedRowsSettingOnly)
{
    // Settings and wdays are seeded in agreement, as the dialog would have left them.
    Run("insert into warnset (id, days, name, type) values ('W1', '4', '水费2', '1');"
        "insert into warnset (id, days, name, type) values ('W2', '6', '水费', '1');"
        "update waterchargeitem set wdays = case id when 'W1' then '4' else '6' end");
    Drive([&](CWarnSetDlg& dialog) {
        Click(dialog, DEL);
        EXPECT_EQ(Shown().back(), CString("请先选择费用！"));
        // "水费" is not taken for "水费2", which comes first in the combo.
        dialog.m_list.ClickItem(1);
        EXPECT_EQ(Text(dialog, ITEMS), CString("水费"));
        EXPECT_EQ(Text(dialog, DAYS), CString("6"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        EXPECT_EQ(Names(dialog), std::vector<CString>{"水费2=4"});
        // The deleted row's item is not deleted again.
        seam.messageBoxes.clear();
        Click(dialog, DEL);
        EXPECT_EQ(Shown(), std::vector<CString>{"请先选择费用！"});
    });
    // A null would print as "null", so "W2=" shows that the deletion leaves an empty string in
    // wdays. W1 keeps its 4.
    EXPECT_EQ(Count("select group_concat(id || '=' || isnull(wdays, 'null')) from waterchargeitem"), "W1=4,W2=");
    EXPECT_EQ(Queue(), "%,");
}

TEST_F(CWarnSetDlgTest, Screenshot)
{
    Run("insert into warnset (id, days, name, type) values ('W2', '6', '水费', '1')");
    Drive([&](CWarnSetDlg& dialog) { ExpectTidyLayout(dialog, "CWarnSetDlg", true); });
}

}  // namespace c_warn_set_dlg_test
