/*
 * Checks the writes of wage rows and wage items against seeded tables, above all that a refused
 * write changes nothing. The first fixture seeds wagecharge and builds a sheet that carries each
 * month as it was read; SaveWageSheet gets that reading back with the new rows, so a test can
 * change the table in between and play another desk. The second fixture adds wagename and does the
 * same with WageItemVersion. The refusal tests compare the rows before and after the call, so the
 * order of seeding, reading and changing matters.
 */
#include "estatecore/stockstaff/WageWrites.h"

#include "estatecore/core/tests/AccountSetFixture.h"
#include "platform/rowgate/RowGate.h"

#include <functional>
#include <string>
#include <vector>

namespace wage_writes_test {

// Wage rows of March 2024 for employees E1 and E3 and of February for E1.
class WageWritesTest : public AccountSetFixture {
protected:
    void SetUp() override
    {
        AccountSetFixture::SetUp();
        SeedWages();
    }
    static void SeedWages()
    {
        // The delete makes the seeding repeatable, which the case loop of
        // AMonthChangedMeanwhileIsNotReplaced relies on.
        Run("delete from wagecharge;"
            "insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) values "
            "('W1', '0', 'E1', '基本工资', 'N1', '2024', '03', '3000'), "
            "('W2', '0', 'E1', '奖金', 'N2', '2024', '03', '500'), "
            "('W3', '0', 'E3', '基本工资', 'N1', '2024', '03', '2800'), "
            "('W4', '0', 'E1', '基本工资', 'N1', '2024', '02', '2900')");
    }
    static std::vector<std::string> Wages()
    {
        return Rows("select ownerid, cyear, cmonth, nameid, name, charge from wagecharge order by ownerid, cmonth, "
                    "nameid");
    }
    // E1's and E2's March as the sheet lists them now.
    static std::vector<EmployeeWages> Sheet()
    {
        // The third member is the month as stored at this moment, so Sheet() has to run before a
        // test changes the table. E2 has no March rows yet and its reading is empty. The quote in
        // 扣'款 checks that names are escaped on their way into the statement.
        return {{"E1", {{"N1", "基本工资", "3100"}, {"N3", "扣'款", "-50"}}, ReadMonthWages("E1", "2024", "03")},
                {"E2", {{"N1", "基本工资", "2500"}}, ReadMonthWages("E2", "2024", "03")}};
    }
};

TEST_F(WageWritesTest, TheListedEmployeesMonthIsReplacedAndOtherRowsStay)
{
    // A Notice that tests false means the save went through.
    EXPECT_FALSE(SaveWageSheet("2024", "03", Sheet()));
    // E1's March loses 3000 (N1) and 500 (N2) and gets 3100 and -50, so N2 disappears because the
    // sheet no longer lists it. E2 gains its first row, while E1's February and E3's March keep
    // their seeded charges.
    EXPECT_EQ(Wages(), (std::vector<std::string>{"E1|2024|02|N1|基本工资|2900", "E1|2024|03|N1|基本工资|3100",
                                                 "E1|2024|03|N3|扣'款|-50", "E2|2024|03|N1|基本工资|2500",
                                                 "E3|2024|03|N1|基本工资|2800"}));
}

TEST_F(WageWritesTest, ARefusedRowKeepsTheWholeSheetAsItWas)
{
    const std::vector<std::string> before = Wages();
    // The trigger stops E2's insert but would let E1's rows through, so an unchanged table shows
    // that the sheet is saved as a unit and not employee by employee.
    Run("create trigger refuse before insert on wagecharge when new.ownerid = 'E2' begin select raise(abort, "
        "'refused'); end");
    const Notice notice = SaveWageSheet("2024", "03", Sheet());
    // Searching backwards from position 0 can match only at the start, so this tests a prefix; the
    // rest of the text depends on the database's error.
    EXPECT_EQ(notice.text.toStdString().rfind("保存失败！\n", 0), 0u) << notice.text.toStdString();
    EXPECT_EQ(Wages(), before);
}

// Another desk changed a listed employee's March after the sheet read it: the
// save is refused and keeps nothing; a change elsewhere does not stop it.
TEST_F(WageWritesTest, AMonthChangedMeanwhileIsNotReplaced)
{
    struct Case {
        const char* meanwhile;
        bool refused;
    };
    // The refused cases cover a changed charge, a changed name alone, a row moved out of the
    // month, a deleted row, and a row added for E2, whose reading was empty. The two accepted ones
    // touch E3, who is not listed, and E1's February.
    const Case cases[] = {
        {"update wagecharge set charge = '3200' where id = 'W1'", true},
        {"update wagecharge set name = '岗位工资' where id = 'W2'", true},
        {"update wagecharge set cmonth = '04' where id = 'W2'", true},
        {"delete from wagecharge where id = 'W1'", true},
        {"insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
         "values ('W5', '0', 'E2', '基本工资', 'N1', '2024', '03', '2400')",
         true},
        {"update wagecharge set charge = '2900' where id = 'W3'", false},
        {"update wagecharge set charge = '2800' where id = 'W4'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        // Each case starts from the seeded rows, since the one before left its change behind.
        SeedWages();
        const std::vector<EmployeeWages> sheet = Sheet();
        Run(c.meanwhile);
        // Taken after the other desk's change, so a refused save must leave that change standing
        // too.
        const std::vector<std::string> before = Wages();
        const Notice notice = SaveWageSheet("2024", "03", sheet);
        if (c.refused) {
            EXPECT_EQ(notice.text,
                      CString("保存失败！\n工资表“2024年03月”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                              "本次保存没有生效，请重新查询。"));
            EXPECT_EQ(Wages(), before);
        } else {
            EXPECT_FALSE(notice) << notice.text.toStdString();
            // An accepted save must really write: without this, a call that did nothing and gave
            // no notice would pass.
            EXPECT_NE(Wages(), before);
        }
    }
}

// Wage items: 基本工资 (N1) and 奖金 (N2) are used by the sheets above, 社保
// (N3) is not; 旧奖金 (N0) is a retired version.
class WageItemWritesTest : public WageWritesTest {
protected:
    void SetUp() override
    {
        // The wage rows come first because they decide which items count as used.
        WageWritesTest::SetUp();
        SeedItems();
    }
    static void SeedItems()
    {
        // The first insert leaves isuse out and relies on the column's default, which Items()
        // shows as 1; N0 sets it to 0 to be retired.
        Run("delete from wagename;"
            "insert into wagename (id, pid, name, type, charge, odr) values "
            "('N1', '0', '基本工资', '收入', '2000', 1), ('N2', '0', '奖金', '收入', '500', 2), "
            "('N3', '0', '社保', '扣款', '200', 1);"
            "insert into wagename (id, pid, name, type, charge, odr, isuse) values ('N0', '0', '旧奖金', '收入', "
            "'100', 3, '0')");
    }
    // The current version of the item as the dialog's list reads it.
    static WageItemVersion Listed(const char* id)
    {
        CAdoRows rows;
        CAdoUtil::ReadRows(FormatQuoted("select id, name, type, charge, odr from wagename where id = '%s'", id), rows);
        if (rows.empty())
            return {id, {}};
        return {rows[0][0], {rows[0][1], rows[0][2], rows[0][3], rows[0][4]}};
    }
    static std::vector<std::string> Items()
    {
        return Rows("select id, name, type, charge, odr, isuse from wagename order by name, isuse, id");
    }
};

TEST_F(WageItemWritesTest, ItemsAreSavedAsNewVersionsAndUsedVersionsRetired)
{
    struct Step {
        std::function<Notice()> write;
        const char* text;  // the refusal, "" when written
    };
    const WageItemVersion bonus = Listed("N2");
    const WageItemVersion insurance = Listed("N3");
    // The steps run in this order on one table and build on each other: M5 and M6 exist only after
    // the fifth and sixth have written them. That is why the last three call Listed inside the
    // lambda, while bonus and insurance are read beforehand.
    const Step steps[] = {
        {[] {
             return SaveWageItem({"补贴", "收入", "300", "4x"}, "M1", nullptr);
         },
         ""},
        // The retired version does not hold its name.
        {[] {
             return SaveWageItem({"旧奖金", "收入", "150", "5"}, "M2", nullptr);
         },
         ""},
        {[] {
             return SaveWageItem({"奖金", "收入", "1", "1"}, "M3", nullptr);
         },
         "此名称已经存在，请重新输入其它名称!"},
        {[&] {
             return SaveWageItem({"社保", "扣款", "250", "1"}, "M4", &bonus);
         },
         "此名称已经存在，请重新输入其它名称!"},
        // Used by the sheets: retired; unused: deleted.
        {[&] {
             return SaveWageItem({"奖金", "收入", "600", "2"}, "M5", &bonus);
         },
         ""},
        {[&] {
             return SaveWageItem({"社保", "扣款", "250", "1"}, "M6", &insurance);
         },
         ""},
        {[] { return DeleteWageItem(Listed("N1")); }, "此项不能删除！"},
        {[] { return DeleteWageItem(Listed("M5")); }, ""},
        {[] { return DeleteWageItem(Listed("M6")); }, ""},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.write().text, CString(step.text));
    // The order "4x" was stored as 4. N2 stays with isuse 0 because wage rows name it, and N3 is
    // gone. M5 could be deleted although it bears the name 奖金, so use goes by id and not by name.
    EXPECT_EQ(Items(),
              (std::vector<std::string>{"M1|补贴|收入|300|4|1", "N1|基本工资|收入|2000|1|1", "N2|奖金|收入|500|2|0",
                                        "N0|旧奖金|收入|100|3|0", "M2|旧奖金|收入|150|5|1"}));
}

// Another desk changed, renamed, replaced or deleted the item after the list
// read it: the save or delete is refused, naming the item, and keeps nothing.
TEST_F(WageItemWritesTest, AnItemChangedMeanwhileIsRefusedKeepingNothing)
{
    struct Case {
        const char* meanwhile;
        bool removal;
    };
    // In the third case the name 奖金 is in use again, but under X1; the listed N2 is retired, so
    // the save must still be refused.
    const Case cases[] = {
        {"update wagename set charge = '520' where id = 'N2'", false},
        {"update wagename set name = '津贴' where id = 'N2'", true},
        {"update wagename set isuse = '0' where id = 'N2';"
         "insert into wagename (id, pid, name, type, charge, odr) values ('X1', '0', '奖金', '收入', '550', 2)",
         false},
        {"delete from wagename where id = 'N2'", true},
    };
    for (const Case& c : cases) {
        SeedItems();
        const WageItemVersion listed = Listed("N2");
        Run(c.meanwhile);
        const std::vector<std::string> items = Items();
        const Notice notice =
            c.removal ? DeleteWageItem(listed) : SaveWageItem({"奖金", "收入", "600", "2"}, "M1", &listed);
        // The notice has to name the item as it was listed: in the second case the row is called
        // 津贴 by then, yet 奖金 is expected.
        const char* failure = c.removal ? "删除失败！\n" : "保存失败！\n";
        EXPECT_EQ(notice.text.toStdString().rfind(std::string(failure) + "工资项目“奖金”已经被修改或删除", 0), 0u)
            << notice.text.toStdString();
        EXPECT_EQ(Items(), items) << c.meanwhile;
    }
}

TEST_F(WageItemWritesTest, AFailedSaveKeepsTheListedVersion)
{
    // Created after SetUp has seeded the items, which the trigger would otherwise refuse as well.
    Run("create trigger refuse before insert on wagename begin select raise(abort, 'refused'); end");
    const std::vector<std::string> items = Items();
    const WageItemVersion bonus = Listed("N2");
    const Notice notice = SaveWageItem({"奖金", "收入", "600", "2"}, "M1", &bonus);
    EXPECT_EQ(notice.text.toStdString().rfind("保存失败！\n", 0), 0u) << notice.text.toStdString();
    // N2 is used, so saving retires it and inserts M1; when the insert fails, the retirement must
    // be undone too.
    EXPECT_EQ(Items(), items);
}

}  // namespace wage_writes_test
