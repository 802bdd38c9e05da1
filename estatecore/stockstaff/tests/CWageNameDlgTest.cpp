/*
 * Tests the wage item dialog, where one name can have several versions in wagename: isuse 1 marks
 * the current one and 0 a retired one. Amounts in wagecharge point at a version by nameid, so
 * changing or deleting an item that has such amounts keeps the old row as retired, while an unused
 * item's row is removed. The list shows current versions only, and the tests therefore compare the
 * whole table through Versions after the dialog has closed.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CWageNameDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace c_wage_name_dlg_test {

enum : int {
    NAME = 3006,
    TYPE = 4054,
    CHARGE = 19101,
    ORDER = 3007,
    FILTER_NAME = 3008,
    FILTER_TYPE = 4055,
    QUERY = 3148,
    ADD = 3001,
    MODIFY = 3004,
    DEL = 3139
};

class CWageNameDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // The first three items leave isuse out and count as current. N0 is a retired version, and
        // the single wagecharge row makes N2 the only item in use.
        Run("insert into wagename (id, pid, name, type, charge, odr) values ('N1', '0', '基本工资', '收入', '2000', 1);"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N2', '0', '补贴', '收入', '300', 2);"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N3', '0', '社保', '扣款', '200', 1);"
            "insert into wagename (id, pid, name, type, charge, odr, isuse) "
            "values ('N0', '0', '旧补贴', '收入', '100', 3, '0');"
            "insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
            "values ('W1', '0', 'P1', '补贴', 'N2', '2026', '01', '300')");
    }
    void Drive(const std::function<void(CWageNameDlg&)>& drive)
    {
        CWageNameDlg dialog;
        RunModal<CWageNameDlg>(dialog, drive);
    }
    static std::string Names(CWageNameDlg& dialog)
    {
        std::string names;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            names += (row ? " " : "") + dialog.m_list.GetItemText(row, 0).toStdString();
        return names;
    }
    // Gives -1 when the list has no such name. The tests ask only for items that are listed at
    // that moment.
    static int Row(CWageNameDlg& dialog, const char* name)
    {
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            if (dialog.m_list.GetItemText(row, 0) == CString(name))
                return row;
        }
        return -1;
    }
    static std::string Captions(CWnd& dialog) { return (Text(dialog, ADD) + "|" + Text(dialog, MODIFY)).toStdString(); }
    static std::string Versions()
    {
        // Sorting by isuse within a name puts a retired version before the current one.
        return Rows("select group_concat(name || ':' || type || ':' || charge || ':' || odr || ':' || isuse, ' ') "
                    "from (select * from wagename order by name, isuse)");
    }
};

TEST_F(CWageNameDlgTest, AddingChecksNameAndTypeAndKeepsNamesUniqueAmongCurrentItems)
{
    Drive([&](CWageNameDlg& dialog) {
        EXPECT_EQ(Names(dialog), "基本工资 补贴 社保");
        EXPECT_EQ(Captions(dialog), "添 加|修 改");
        EXPECT_FALSE(Enabled(dialog, NAME));

        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "保 存|取 消");
        EXPECT_EQ(Text(dialog, ORDER), CString("1"));
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("名称不能为空，请输入名称!"));
        Type(dialog, NAME, "补贴");
        // 补贴 is already taken, yet the missing type is reported first, so uniqueness is checked
        // only once both fields are filled.
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("类型不能为空，请选择一个类型!"));
        Pick(dialog, TYPE, "收入");
        Click(dialog, ADD);
        EXPECT_EQ(Shown().back(), CString("此名称已经存在，请重新输入其它名称!"));
        Type(dialog, NAME, "旧补贴");  // a retired version does not hold its name
        Type(dialog, CHARGE, "150");
        Type(dialog, ORDER, "4x");
        Click(dialog, ADD);
        EXPECT_EQ(Captions(dialog), "添 加|修 改");
        EXPECT_EQ(Names(dialog), "基本工资 补贴 社保 旧补贴");
        // The list shows the order as typed, while the table ends up with the number 4, as the
        // final comparison shows.
        EXPECT_EQ(dialog.m_list.GetItemText(3, 3), CString("4x"));

        Pick(dialog, FILTER_TYPE, "扣款");
        Click(dialog, QUERY);
        EXPECT_EQ(Names(dialog), "社保");
        Pick(dialog, FILTER_TYPE, "所有");
        // 旧补贴 also contains this character but is not listed, so the filter matches from the start
        // of the name.
        Type(dialog, FILTER_NAME, "补");
        Click(dialog, QUERY);
        EXPECT_EQ(Names(dialog), "补贴");
    });
    EXPECT_EQ(Versions(), "补贴:收入:300:2:1 基本工资:收入:2000:1:1 旧补贴:收入:100:3:0 旧补贴:收入:150:4:1 "
                          "社保:扣款:200:1:1");
}

TEST_F(CWageNameDlgTest, ChangingRetiresAUsedVersionAndReplacesAnUnusedOne)
{
    Drive([&](CWageNameDlg& dialog) {
        // The first item has a stored amount and the second has none, so the same steps reach both
        // ways of saving a change.
        for (const char* name : {"补贴", "社保"}) {
            dialog.m_list.ClickItem(Row(dialog, name));
            EXPECT_TRUE(Enabled(dialog, DEL));
            Click(dialog, MODIFY);
            // A change may not turn an income into a deduction: the type stays locked while an
            // existing item is edited.
            EXPECT_FALSE(Enabled(dialog, TYPE));
            EXPECT_FALSE(Enabled(dialog, DEL));
            Type(dialog, CHARGE, "350");
            Click(dialog, ADD);
            EXPECT_EQ(Captions(dialog), "添 加|修 改");
        }
        // Modify then Cancel changes nothing.
        dialog.m_list.ClickItem(Row(dialog, "基本工资"));
        Click(dialog, MODIFY);
        Type(dialog, CHARGE, "9999");
        Click(dialog, MODIFY);
        EXPECT_EQ(Captions(dialog), "添 加|修 改");
    });
    EXPECT_EQ(Versions(), "补贴:收入:300:2:0 补贴:收入:350:2:1 基本工资:收入:2000:1:1 旧补贴:收入:100:3:0 "
                          "社保:扣款:350:1:1");
    // N2 survives as the retired version. The row of N3 is gone, because its replacement was saved
    // under a new id.
    EXPECT_EQ(Rows("select count(*) from wagename where id in ('N2', 'N3')"), "1");
}

TEST_F(CWageNameDlgTest, DeleteKeepsTheBasicWageAndRetiresUsedItems)
{
    Drive([&](CWageNameDlg& dialog) {
        dialog.m_list.ClickItem(Row(dialog, "基本工资"));
        Click(dialog, DEL);
        // The basic wage is refused outright, without a question.
        EXPECT_EQ(Shown().back(), CString("此项不能删除！"));
        for (const char* name : {"补贴", "社保"}) {
            dialog.m_list.ClickItem(Row(dialog, name));
            Click(dialog, DEL);
            EXPECT_FALSE(Enabled(dialog, DEL));
            EXPECT_FALSE(Enabled(dialog, MODIFY));
        }
        EXPECT_EQ(Names(dialog), "基本工资");
        // The one message is the refusal above.
        EXPECT_EQ(Shown().size(), 1u);  // deletes ask nothing
    });
    // 补贴 stays in the table as retired, since a stored amount still points at it, while 社保 is gone
    // completely.
    EXPECT_EQ(Versions(), "补贴:收入:300:2:0 基本工资:收入:2000:1:1 旧补贴:收入:100:3:0");
}

TEST_F(CWageNameDlgTest, APendingEntryIsSettledBeforeAQueryAndARefusedWriteSaysSo)
{
    // Changing an item writes its new version as a new row, so refusing inserts makes the save of
    // a change fail.
    Run("create trigger refuse before insert on wagename begin select raise(abort, 'refused'); end");
    Drive([&](CWageNameDlg& dialog) {
        dialog.m_list.ClickItem(Row(dialog, "社保"));
        Click(dialog, MODIFY);
        Type(dialog, CHARGE, "250");
        // Yes saves the open entry before the query runs. The save is refused here, so the entry
        // stays open with its captions and nothing typed is lost.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, QUERY);
        EXPECT_EQ(Shown()[0], CString("是否保存所作的设置？"));
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
        EXPECT_EQ(Captions(dialog), "保 存|取 消");
        // No drops the entry, after which the query runs and the list is complete again.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, QUERY);
        EXPECT_EQ(Captions(dialog), "添 加|修 改");
        EXPECT_EQ(Names(dialog), "基本工资 补贴 社保");
    });
    // The old version is still current with its old amount, so the failed save did not remove or
    // retire it on the way.
    EXPECT_EQ(Rows("select charge || ':' || isuse from wagename where id = 'N3'"), "200:1");
}

TEST_F(CWageNameDlgTest, Screenshot)
{
    Drive([&](CWageNameDlg& dialog) {
        dialog.m_list.ClickItem(0);
        ExpectTidyLayout(dialog, "CWageNameDlg", true);
    });
}

}  // namespace c_wage_name_dlg_test
