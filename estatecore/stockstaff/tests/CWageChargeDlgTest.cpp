/*
 * Tests the monthly wage sheet, which has one row per employee and one column per wage item, with
 * a total after the incomes and the net pay at the end. A test stores earlier amounts with Store,
 * opens a month with Show, reads or changes cells with Cells and Edit, and after saving compares
 * the table through Stored. Together the tests fix where an amount comes from, how totals follow
 * an edit, and which stored rows a save replaces. Expected sums depend on the four wage items
 * seeded in SetUp.
 */
#include "StockFixture.h"

#include "estatecore/stockstaff/CWageChargeDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDate>

#include <filesystem>

namespace c_wage_charge_dlg_test {

enum : int {
    YEAR = 3141,
    MONTH = 4003,
    FILTER_NUMBER = 4002,
    FILTER_NAME = 3006,
    FILTER_DEPARTMENT = 19182,
    QUERY = 3148,
    SAVE = 3147,
    PRINT = 3138,
    EXPORT = 3179
};

class CWageChargeDlgTest : public StockFixture {
protected:
    void SetUp() override
    {
        StockFixture::SetUp();
        // Two incomes and two deductions, each numbered by odr within its type. With the default
        // amounts an employee earns 2000 + 300 = 2300 and keeps 2300 - 200 - 50.5 = 2049.5.
        Run("insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S1', '01', '保安部', '');"
            "insert into sectionctrl (id, sectionid, sectionname, belongarea) values ('S2', '02', '工程部', '');"
            "insert into employeeinfo (id, pid, number, name, department, duty) "
            "values ('P1', '0', 'E1', '张三', '保安部', '经理');"
            "insert into employeeinfo (id, pid, number, name, department, duty) "
            "values ('P2', '0', 'E2', '李四', '工程部', '主管');"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N1', '0', '基本工资', '收入', '2000', 1);"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N2', '0', '补贴', '收入', '300', 2);"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N3', '0', '社保', '扣款', '200', 1);"
            "insert into wagename (id, pid, name, type, charge, odr) values ('N4', '0', '个税', '扣款', '50.5', 2)");
    }
    // Stores one amount for one employee, item and month. The owner is the employee's id such as
    // P1, not the number E1 shown in the sheet. The row id joins owner, item id, year and month,
    // for example P1N1202605, so different amounts get different ids.
    static void Store(const char* owner, const char* item, const char* nameId, const char* year, const char* month,
                      const char* charge)
    {
        CString sql;
        sql.Format("insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
                   "values ('%s%s%s%s', '0', '%s', '%s', '%s', '%s', '%s', '%s')",
                   owner, nameId, year, month, owner, item, nameId, year, month, charge);
        Run(sql);
    }
    void Drive(const std::function<void(CWageChargeDlg&)>& drive)
    {
        CWageChargeDlg dialog;
        RunModal<CWageChargeDlg>(dialog, drive);
    }
    // Sets only the year and the month, so filters chosen earlier still apply to this query.
    static void Show(CWageChargeDlg& dialog, const char* year, const char* month)
    {
        Type(dialog, YEAR, year);
        Type(dialog, MONTH, month);
        Click(dialog, QUERY);
    }
    // The cells of a sheet row from the number column on, joined by "|".
    static std::string Cells(CWageChargeDlg& dialog, int row)
    {
        std::string cells = dialog.m_list.GetItemText(row, 0).toStdString();
        // Twelve columns: six for month and employee, two incomes, their total, two deductions and
        // the net pay. Another seeded wage item would shift this count and the fixed column
        // numbers in the tests.
        for (int column = 1; column < 12; ++column)
            cells += "|" + dialog.m_list.GetItemText(row, column).toStdString();
        return cells;
    }
    // Goes through the sheet's cell editor as a user would. TRUE keeps the typed text, and that is
    // what sets off the new totals.
    static void Edit(CWageChargeDlg& dialog, int row, int column, const char* text)
    {
        dialog.m_editor.Open(row, column);
        dialog.m_editor.TypeText(text);
        dialog.m_editor.EndEdit(TRUE);
    }
    // Sorted by employee and item id, so the text does not depend on the order in which a save
    // writes its rows.
    static std::string Stored(const char* year, const char* month)
    {
        return Rows("select group_concat(ownerid || ':' || name || ':' || nameid || ':' || charge, ' ') from "
                    "(select * from wagecharge where cyear = '" +
                    std::string(year) + "' and cmonth = '" + month + "' order by ownerid, nameid)");
    }
};

TEST_F(CWageChargeDlgTest, TheSheetOpensOnTheCurrentMonthWithTheDefaultAmounts)
{
    const QDate today = QDate::currentDate();
    Drive([&](CWageChargeDlg& dialog) {
        EXPECT_EQ(Text(dialog, YEAR), CString(today.toString("yyyy")));
        EXPECT_EQ(Text(dialog, MONTH), CString(today.toString("MM")));
        EXPECT_EQ(Text(dialog, FILTER_DEPARTMENT), CString("所有"));
        const char* titles[] = {"年度",     "月份", "员工编号", "员工姓名", "所属部门", "职务",
                                "基本工资", "补贴", "应发合计", "社保",     "个税",     "实发合计"};
        // ASSERT leaves the lambda at once when the count is wrong, so the loop does not go on to
        // compare missing columns.
        ASSERT_EQ(dialog.m_list.GetHeaderCtrl()->GetItemCount(), 12);
        for (int column = 0; column < 12; ++column) {
            TCHAR text[64] = {};
            LVCOLUMN info{};
            // GetColumn fills the buffer only when the mask asks for text and the buffer with its
            // size is supplied.
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = 64;
            dialog.m_list.GetColumn(column, &info);
            EXPECT_EQ(CString(text), CString(titles[column])) << column;
        }
        const std::string month = today.toString("yyyy|MM").toStdString();
        EXPECT_EQ(Cells(dialog, 0), month + "|E1|张三|保安部|经理|2000|300|2300|200|50.5|2049.5");
        EXPECT_EQ(Cells(dialog, 1), month + "|E2|李四|工程部|主管|2000|300|2300|200|50.5|2049.5");
    });
}

TEST_F(CWageChargeDlgTest, AmountsComeFromTheMonthThenTheLatestEarlierMonthThenTheDefaults)
{
    // E1: the sheet's month holds only the basic wage; E2: earlier months only.
    Store("P1", "基本工资", "N1", "2026", "05", "3000");
    Store("P2", "基本工资", "N1", "2025", "12", "2900");
    Store("P2", "基本工资", "N1", "2026", "03", "3100");
    Store("P2", "社保", "N3", "2026", "03", "180");
    Store("P2", "基本工资", "N1", "2026", "07", "4000");  // later than the sheet: never taken
    Drive([&](CWageChargeDlg& dialog) {
        // The month typed as 5 appears in the sheet as 05, the form in which months are stored.
        Show(dialog, "2026", "5");
        // The stored month lacks the second income, which shows 0 and not its default of 300,
        // while the missing deductions do take their defaults: 3000 + 0 - 200 - 50.5 = 2749.5.
        EXPECT_EQ(Cells(dialog, 0), "2026|05|E1|张三|保安部|经理|3000|0|3000|200|50.5|2749.5");
        // May has no rows for P2, so March applies as the latest earlier month, ahead of December:
        // 3100 - 180 - 50.5 = 2869.5.
        EXPECT_EQ(Cells(dialog, 1), "2026|05|E2|李四|工程部|主管|3100|0|3100|180|50.5|2869.5");
        Show(dialog, "2026", "1");
        // Earlier months are found across the turn of the year. For January that is December 2025,
        // and March is not yet in reach: 2900 - 200 - 50.5 = 2649.5.
        EXPECT_EQ(Cells(dialog, 1), "2026|01|E2|李四|工程部|主管|2900|0|2900|200|50.5|2649.5");
        Show(dialog, "2025", "x");
        // A month that is not a number is shown as 00.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("00"));
    });
}

TEST_F(CWageChargeDlgTest, YearAndMonthAreRequiredAndTheFiltersChooseTheEmployees)
{
    Drive([&](CWageChargeDlg& dialog) {
        Show(dialog, "2026", "");
        EXPECT_EQ(Shown().back(), CString("请输入您要查询的月份！"));
        // The refused query also leaves the sheet empty, although it had rows when the dialog
        // opened.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        Show(dialog, "", "05");
        EXPECT_EQ(Shown().back(), CString("请输入您要查询的年度！"));
        Type(dialog, FILTER_NAME, "O'B");
        Show(dialog, "2026", "05");
        EXPECT_EQ(Shown().back(), CString("对不起，您输入的内容存在不合法的字符“'”, 请重新输入！"));
        Type(dialog, FILTER_NAME, "李");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        Type(dialog, FILTER_NAME, "[张]三");  // a typed bracket is itself
        Click(dialog, QUERY);
        // Read as a LIKE character class the text would match 张三, so an empty sheet shows that it
        // was compared literally.
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        // Each filter is cleared before the next one is tried, so that a single filter decides the
        // result.
        Type(dialog, FILTER_NAME, "");
        Type(dialog, FILTER_NUMBER, "E1");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 2), CString("E1"));
        Type(dialog, FILTER_NUMBER, "");
        Pick(dialog, FILTER_DEPARTMENT, "工程部");
        Click(dialog, QUERY);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 2), CString("E2"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
    });
}

TEST_F(CWageChargeDlgTest, EditsRecomputeTheTotalsAndSaveReplacesTheListedEmployeesMonth)
{
    // P1 also has an amount for N9, an item that wagename does not hold, and P2 works in the
    // department that will be filtered out. Both matter for what the save may touch.
    Store("P1", "基本工资", "N1", "2026", "05", "3000");
    Store("P1", "旧项目", "N9", "2026", "05", "10");
    Store("P2", "基本工资", "N1", "2026", "05", "2500");
    Drive([&](CWageChargeDlg& dialog) {
        Pick(dialog, FILTER_DEPARTMENT, "保安部");
        Show(dialog, "2026", "05");
        Edit(dialog, 0, 7, "150");
        // The new income moves both totals: 3000 + 150 = 3150, and 3150 - 200 - 50.5 = 2899.5.
        EXPECT_EQ(Cells(dialog, 0), "2026|05|E1|张三|保安部|经理|3000|150|3150|200|50.5|2899.5");
        Edit(dialog, 0, 8, "99999");  // a typed total is replaced at once
        EXPECT_EQ(dialog.m_list.GetItemText(0, 8), CString("3150"));
        // An amount typed with thousands commas counts and is stored without them.
        Edit(dialog, 0, 6, "1,500");
        EXPECT_EQ(dialog.m_list.GetItemText(0, 6), CString("1,500"));
        // The comma is ignored in the sum: 1500 + 150 = 1650, and the net pay is 1650 - 250.5 =
        // 1399.5.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 8), CString("1650"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 11), CString("1399.5"));

        // Answering no must leave the table as seeded, even with edited cells in the sheet.
        seam.AnswerMessageBox(IDNO);
        Click(dialog, SAVE);
        EXPECT_EQ(Shown().back(), CString("确实要保存吗？"));
        EXPECT_EQ(Stored("2026", "05"), "P1:基本工资:N1:3000 P1:旧项目:N9:10 P2:基本工资:N1:2500");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, SAVE);
        EXPECT_EQ(Shown().back(), CString("数据保存成功！"));
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("成功"));
    });
    // All four items of P1 are written, including those that had no row before, and the N9 row is
    // gone. P2 was not listed and keeps 2500 for the same month.
    EXPECT_EQ(Stored("2026", "05"),
              "P1:基本工资:N1:1500 P1:补贴:N2:150 P1:社保:N3:200 P1:个税:N4:50.5 P2:基本工资:N1:2500");
}

TEST_F(CWageChargeDlgTest, ARefusedSaveChangesNothingAndSaysSo)
{
    Store("P1", "基本工资", "N1", "2026", "05", "3000");
    // Only rows of P2 are refused, so P1's amounts could be written on their own. That P1 still
    // has 3000 at the end, and not 3300, shows that a save takes effect for all listed employees
    // or for none.
    Run("create trigger refuse before insert on wagecharge when new.ownerid = 'P2' "
        "begin select raise(abort, 'refused'); end");
    Drive([&](CWageChargeDlg& dialog) {
        Show(dialog, "2026", "05");
        Edit(dialog, 0, 6, "3300");
        seam.AnswerMessageBox(IDYES);
        Click(dialog, SAVE);
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
    });
    EXPECT_EQ(Stored("2026", "05"), "P1:基本工资:N1:3000");
}

TEST_F(CWageChargeDlgTest, TheSheetPrintsAndExportsAsShown)
{
    Drive([&](CWageChargeDlg& dialog) {
        // The print target and the dialog's answer must both be in place before the click, since
        // printing runs inside it.
        seam.printFile = (m_folder / "wages.pdf").string();
        seam.AnswerPrintDialog(TRUE);
        Click(dialog, PRINT);
        EXPECT_TRUE(std::filesystem::exists(m_folder / "wages.pdf"));
        // The name is given without an extension, and the export adds .xlsx itself.
        seam.AnswerFileDialog(CString((m_folder / "wages").string()));
        Click(dialog, EXPORT);
        EXPECT_TRUE(std::filesystem::exists(m_folder / "wages.xlsx"));
        EXPECT_EQ(Shown().back().Find("导出文件保存于"), 0);
        Click(dialog, 3);  // the count button: the totals are always current
        EXPECT_EQ(dialog.m_list.GetItemCount(), 2);
    });
}

TEST_F(CWageChargeDlgTest, Screenshot)
{
    Drive([&](CWageChargeDlg& dialog) {
        dialog.m_list.ClickItem(0, 6);
        ExpectTidyLayout(dialog, "CWageChargeDlg", true);
        // Closes the cell editor without keeping its text, before the dialog ends.
        dialog.m_editor.EndEdit(FALSE);
    });
}

}  // namespace c_wage_charge_dlg_test
