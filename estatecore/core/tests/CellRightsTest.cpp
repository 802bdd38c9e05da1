/*
 * Checks that AddCellPopedom runs the query it is given and writes two cellpopedom rows, E and L,
 * for each id returned, under the given operator.
 */
#include "AccountSetFixture.h"

#include "estatecore/core/CellRights.h"

namespace cell_rights_test {

using CellRightsTest = AccountSetFixture;

TEST_F(CellRightsTest, AddCellPopedomGrantsViewAndEditOnEveryRow)
{
    // The quotes in C'2 and OP'1 check that ids and operator are escaped when they are written
    // into SQL.
    Run("insert into cell (id, pid, num, name) values ('C1', 'B1', 'A01-1', '一单元');"
        "insert into cell (id, pid, num, name) values ('C''2', 'B1', 'A01-2', '二单元');"
        "insert into park (id, pid, num, name) values ('P1', 'PS', 'P1', '一区')");

    EXPECT_TRUE(AddCellPopedom("select id from cell union all select id from park", "OP'1"));

    CAdoRecordSet rows;
    ASSERT_TRUE(CAdoUtil::ExecuteQuery("select cellid, operat, pid from cellpopedom where opid = 'OP''1' "
                                       "order by cellid, operat",
                                       rows));
    // Three ids with two rights make six rows; C'2 comes before C1 because the quote sorts before
    // the digit.
    const char* expected[][2] = {{"C'2", "E"}, {"C'2", "L"}, {"C1", "E"}, {"C1", "L"}, {"P1", "E"}, {"P1", "L"}};
    for (const auto& row : expected) {
        ASSERT_FALSE(rows.IsEOF());
        EXPECT_EQ(rows.GetCollectStr(0), CString(row[0]));
        EXPECT_EQ(rows.GetCollectStr(1), CString(row[1]));
        EXPECT_EQ(rows.GetCollectStr(2), CString("0"));
        rows.MoveNext();
    }
    EXPECT_TRUE(rows.IsEOF());
    // Each of the six rows needs an id of its own.
    EXPECT_EQ(Value("select count(distinct id) from cellpopedom"), CString("6"));

    // A query that cannot run is reported as false.
    EXPECT_FALSE(AddCellPopedom("select id from no_such_table", "OP"));
}

}  // namespace cell_rights_test
