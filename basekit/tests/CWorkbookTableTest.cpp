/*
 * Writes small workbooks into a temporary folder, reads them back to compare cells, and checks how
 * refusals are reported. Create takes the path, sheet name and titles, Insert adds a row, and
 * Close completes the file; a call that fails returns false and leaves its reason in GetLastError.
 */
#include "basekit/CWorkbookTable.h"
#include "basekit/tests/WorkbookReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace c_workbook_table_test {

using Rows = std::vector<std::vector<std::string>>;

TEST(WorkbookTableTest, WritesTitlesAndRowsAsText)
{
    QTemporaryDir dir;
    const CString path = CString(dir.filePath("车辆信息.xlsx"));
    CWorkbookTable table;
    ASSERT_TRUE(table.Create(path, "车辆信息", {"车牌号", "车主", "金额"}));
    // Cells are text, so the leading zero of "012.50" must survive.
    ASSERT_TRUE(table.Insert({"京A-12345", "O'Brien", "012.50"}));
    ASSERT_TRUE(table.Insert({"", "张三", "-0"}));
    ASSERT_TRUE(table.Close());

    const WorkbookSheet sheet = ReadFirstSheet(path.toStdString());
    EXPECT_EQ(sheet.name, "车辆信息");
    EXPECT_EQ(sheet.rows, (Rows{{"车牌号", "车主", "金额"}, {"京A-12345", "O'Brien", "012.50"}, {"", "张三", "-0"}}));
}

TEST(WorkbookTableTest, RefusalsComeWithTheWritersReason)
{
    QTemporaryDir dir;
    const CString path = CString(dir.filePath("bad.xlsx"));
    {
        CWorkbookTable table;
        EXPECT_FALSE(table.Create(path, "a:b", {"x"}));
        EXPECT_FALSE(table.GetLastError().IsEmpty());
    }
    EXPECT_FALSE(QFile::exists(path.toQString()));

    // A refused row stops nothing already written: the file keeps the rows before it.
    {
        // There is no Close call here: the file is read once the table has left its scope.
        CWorkbookTable table;
        ASSERT_TRUE(table.Create(path, "sheet", {"x"}));
        ASSERT_TRUE(table.Insert({"1"}));
        // Longer than the 32,767 characters an Excel cell can hold.
        EXPECT_FALSE(table.Insert({CString(std::string(40000, 'y'))}));
        EXPECT_FALSE(table.GetLastError().IsEmpty());
    }
    EXPECT_EQ(ReadFirstSheet(path.toStdString()).rows, (Rows{{"x"}, {"1"}}));

    CWorkbookTable table;
    // A missing folder goes unnoticed until Close.
    ASSERT_TRUE(table.Create(CString(dir.filePath("no/such/folder/x.xlsx")), "sheet", {"x"}));
    EXPECT_FALSE(table.Close());
    EXPECT_FALSE(table.GetLastError().IsEmpty());
}

}  // namespace c_workbook_table_test
