// The creation scripts run on fresh databases and give the same account set
// every time; the views answer with their columns in the order their readers
// take them by position.

#include "testsupport/AccountSetFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace account_set_scripts_test {

// Every object of an account set and every row of its tables, sorted, so that
// two account sets can be compared as texts.
std::vector<std::string> Dump(CAdoConnection* connection)
{
    // A row comes back as its values joined by '|', for example "config|U". Views and triggers
    // enter the dump by name and type, without their text.
    std::vector<std::string> dump = Rows("select name, xtype from sysobjects order by name", connection);
    // xtype 'U' picks the user tables, whose rows are read as well.
    for (const std::string& table : Rows("select name from sysobjects where xtype = 'U' order by name", connection)) {
        // The brackets keep a table name that is also a keyword from breaking the statement.
        std::vector<std::string> rows = Rows("select * from [" + table + "]", connection);
        // Without an order by, the engine may return equal tables in different row orders. Sorting
        // removes that difference and keeps duplicates, so a row inserted twice still counts
        // twice.
        std::sort(rows.begin(), rows.end());
        for (const std::string& row : rows)
            dump.push_back(table + ": " + row);
    }
    return dump;
}

// All columns of the tables take part in the comparison, so a script that filled in a random id or
// the time of creation would fail here.
TEST_F(NewAccountSet, ScriptsGiveTheSameAccountSetOnEveryFreshDatabase)
{
    // An empty text means success; otherwise the message shows up in the failure.
    ASSERT_EQ(CreateAccountSet("second"), "");
    CAdoConnection second;
    ASSERT_TRUE(CAdoUtil::Connect(second, CString(ConnectionText("second"))));

    std::vector<std::string> first = Dump(nullptr);
    EXPECT_EQ(first, Dump(&second));
    // Two empty dumps would be equal too, so one table and one trigger are looked up to show that
    // the scripts really made something.
    EXPECT_NE(std::find(first.begin(), first.end(), "config|U"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "tr_fitmentapply_delete|TR"), first.end());
}

// True if the server lists exactly one database under the name derived from this list of scripts.
bool HoldsTemplate(const std::vector<std::string>& scripts)
{
    const std::vector<std::string> databases = rowgate::ServerDatabases(TestServerLogin());
    return std::count(databases.begin(), databases.end(), TemplateDatabase(scripts)) == 1;
}

// The fixtures copy a run's first account set for its later tests: the copy is
// the account set the scripts make.
TEST_F(NewAccountSet, AnAccountSetCopiedFromTheRunsFirstIsTheOneTheScriptsMake)
{
    // The value is copied at once, because the pointer from getenv may no longer hold after the
    // next setenv or unsetenv. An unset and an empty variable both become "".
    const char* run = std::getenv("ESTATE_TEST_TEMPLATES");
    const std::string before = run ? run : "";
    // With the variable gone, "made" has no template directory to draw on and serves as the
    // yardstick for the copy.
    unsetenv("ESTATE_TEST_TEMPLATES");
    ASSERT_EQ(CreateAccountSet("made"), "");

    // The template's name is derived from this list, so it has to match the scripts
    // CreateAccountSet runs, or the check for the kept template finds nothing.
    const std::vector<std::string> scripts = {"CreateDB.txt", "insertdata.txt"};
    std::filesystem::create_directory("templates");
    // An absolute path stays valid whatever the working directory is when the variable is read.
    setenv("ESTATE_TEST_TEMPLATES", std::filesystem::absolute("templates").c_str(), 1);
    // EXPECT rather than ASSERT from here to the restoring of the variable: an ASSERT would leave
    // the test at once, with the variable still pointing at this directory.
    EXPECT_EQ(CreateAccountSet("kept"), "");
    // The template is a file when no test server is set, and a database on the server otherwise.
    EXPECT_TRUE(TestServer().empty() ? std::filesystem::exists(TemplateFile(scripts)) : HoldsTemplate(scripts));
    EXPECT_EQ(CreateAccountSet("copied"), "");
    // A template on the server would outlive this test, so it is dropped once "copied" has been
    // made.
    if (!TestServer().empty())
        DropTestServerDatabase(TemplateDatabase(scripts), true);
    // Later tests in the same process read this variable, so it goes back to what it was; an empty
    // value is restored as unset.
    before.empty() ? unsetenv("ESTATE_TEST_TEMPLATES") : setenv("ESTATE_TEST_TEMPLATES", before.c_str(), 1);

    CAdoConnection made;
    CAdoConnection copied;
    ASSERT_TRUE(CAdoUtil::Connect(made, CString(ConnectionText("made"))));
    ASSERT_TRUE(CAdoUtil::Connect(copied, CString(ConnectionText("copied"))));
    EXPECT_EQ(Dump(&copied), Dump(&made));
}

// One view and what it must answer: the column count is checked while the view is empty, the rows
// after the small account set is filled in.
struct ViewCase {
    const char* query;
    long columns;
    std::vector<std::string> rows;  // on the small account set below
};

// Some rows show an edge of their view. Building B2 has no cells and still appears, with zeros for
// its counts. Room 102 has no tile, so its position and size are 0. In view4 the periods of the
// heating fee end on 2024-01-01, 2024-04-01, 2024-07-01 and, refunded, 2025-01-01; the latest one
// not refunded gives 2024-07-01.
const ViewCase kViews[] = {
    {"select * from estateandbuild where BPID = 'E1' order by BID",
     8,
     {"B1|01-1|一号楼|1|2|1|东苑|E1", "B2|01-2|二号楼|0|0|0|东苑|E1"}},
    {"select * from buildandcell where CpID = 'B1'", 8, {"C1|6|2户型|一单元|2|1|01-1-1|B1"}},
    {"select * from estateandparks where ppid = 'E1'", 5, {"P1|一号停车场|01-P|东苑|E1"}},
    {"select * from cellandroom where cid = 'C1' ORDER BY rnum",
     16,
     {"101|O1|是|南|80|70|R1|01-1-1-01|自用|0,255,0|5|10|40|40|C1|01-1-1-01",
      "102||否|北|60|50|R2|01-1-1-02|自用|0,255,0|0|0|0|0|C1|01-1-1-02"}},
    {"select name, roomid, endtime from view4", 3, {"暖气费|01-1-1-01|2024-07-01"}},
    {"select * from ENTITYMNG", 4, {"T1|1|房间|ROOM"}},
};

// Returns void because ASSERT_TRUE needs that. A failing insert ends this function but not the
// calling test. A row added here changes what kViews must expect.
void FillSmallAccountSet()
{
    const char* rows[] = {
        "insert into ESTATE (ID, PID, NUMBER, NAME, TYPE) values ('E1', '0', '01', '东苑', '小区')",
        "insert into BUILDING (ID, PID, NUM, NUMBER, NAME, FLOORAMOUNT) values ('B1', 'E1', '01-1', '1', '一号楼', '6')",
        "insert into BUILDING (ID, PID, NUM, NUMBER, NAME, FLOORAMOUNT) values ('B2', 'E1', '01-2', '2', '二号楼', '9')",
        "insert into CELL (ID, PID, NUM, NAME, TYPE) values ('C1', 'B1', '01-1-1', '一单元', '2户型')",
        "insert into ROOM (id, pid, num, name, isbelong, withasunny, buildarea, usearea, usetype, color, ownerid) "
        "values ('R1', 'C1', '01-1-1-01', '101', '是', '南', '80', '70', '自用', '0,255,0', 'O1')",
        "insert into ROOM (id, pid, num, name, isbelong, withasunny, buildarea, usearea, usetype, color) "
        "values ('R2', 'C1', '01-1-1-02', '102', '否', '北', '60', '50', '自用', '0,255,0')",
        "insert into GRAPHCELL (ID, PID, CELLTYPE, L, T, W, H, ENTITYID) values ('G1', 'C1', 'RoomWnd', '5', '10', '40', '40', 'R1')",
        // a stale tile of the same room under another picture must not double its row
        "insert into GRAPHCELL (ID, PID, CELLTYPE, L, T, W, H, ENTITYID) values ('G0', 'C9', 'RoomWnd', '1', '1', '1', '1', 'R1')",
        "insert into PARKS (id, pid, name, num, type) values ('P1', 'E1', '一号停车场', '01-P', '停车场')",
        // the starting row, two paid periods and a refunded one
        "insert into OTHERCHARGE (ID, PID, ROOMID, NAME, STARTTIME, ENDTIME, CHARGE) "
        "values ('S0', '0', '01-1-1-01', '暖气费', '2024-01-01', '2024-01-01', '0')",
        "insert into OTHERCHARGE (ID, PID, ROOMID, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, OPID) "
        "values ('S1', '0', '01-1-1-01', '暖气费', '2024-01-01', '2024-04-01', '30', '2024-01-02 09:00:00', 'op')",
        "insert into OTHERCHARGE (ID, PID, ROOMID, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, OPID) "
        "values ('S2', '0', '01-1-1-01', '暖气费', '2024-04-01', '2024-07-01', '30', '2024-04-02 09:00:00', 'op')",
        "insert into OTHERCHARGE (ID, PID, ROOMID, NAME, STARTTIME, ENDTIME, CHARGE, CHARGETIME, OPID, isrefundment) "
        "values ('S3', '0', '01-1-1-01', '暖气费', '2024-07-01', '2025-01-01', '60', '2024-07-02 09:00:00', 'op', '已退')",
        "insert into ENTITYTYPE (NAME, TABLENAME, ID, PID) values ('房间', 'ROOM', 'T1', '0')",
    };
    for (const char* row : rows)
        ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(row))) << row;
}

// The empty pass has to come first: the views are asked for their columns before any of the small
// account set's rows exist.
TEST_F(NewAccountSet, ViewsAnswerOnEmptyAndFilledAccountSets)
{
    for (const ViewCase& view : kViews) {
        CAdoRecordSet empty;
        ASSERT_TRUE(CAdoUtil::ExecuteQuery(CString(view.query), empty)) << view.query;
        EXPECT_EQ(empty.GetFieldCount(), view.columns) << view.query;
        // This also holds the scripts to inserting no rows of their own that one of these views
        // would show.
        EXPECT_TRUE(empty.IsEOF()) << view.query;
    }
    FillSmallAccountSet();
    for (const ViewCase& view : kViews)
        EXPECT_EQ(Rows(view.query), view.rows) << view.query;
}

// The head office database comes from a script of its own and is reached through its own
// connection, beside the fixture's account set.
TEST_F(NewAccountSet, HeadOfficeTablesTakeTheUploadedColumns)
{
    ASSERT_EQ(CreateDatabase("headoffice", {"headoffice.txt"}), "");
    CAdoConnection office;
    ASSERT_TRUE(CAdoUtil::Connect(office, CString(ConnectionText("headoffice"))));
    // The number of columns is checked, not their names or order.
    const std::pair<const char*, long> tables[] = {
        {"ZVPA_PM_AREA", 5},       {"ZVPA_PM_BUILDING", 4},      {"ZVPA_PM_CELL", 4},
        {"ZVPA_PM_PARK", 4},       {"ZVPA_PM_PARKPART", 4},      {"ZVPA_PM_APARTMENT", 15},
        {"ZVPA_PM_OWNER", 23},     {"ZVPA_PM_CLIENT", 10},       {"ZVPA_PM_CARBARN", 13},
        {"ZVPA_PM_ARREARAGE", 13}, {"ZVPA_PM_CHARGE", 19},       {"zvpa_pm_sendbackcharge", 16},
        {"ZVPA_PM_NBCHARGE", 14},  {"zvpa_pm_nbbackcharge", 12}, {"ZVPA_PM_CHARGEBILL", 11},
        {"zvpa_pm_customer", 9},
    };
    for (const auto& [table, columns] : tables) {
        CAdoRecordSet records;
        // Without &office the query would not go to the head office database.
        ASSERT_TRUE(CAdoUtil::ExecuteQuery(CString(std::string("select * from ") + table), records, &office)) << table;
        EXPECT_EQ(records.GetFieldCount(), columns) << table;
    }
    // The site registration writes its nine values without a column list.
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(
        "insert into zvpa_pm_customer values ('S', '经理', '东苑管理处', '001', '东路1号', '', '123', '0', '')",
        &office));
    // Values without a column list are assigned by position, and '001' is the fourth. A column
    // added or moved ahead of code would put another value here.
    EXPECT_EQ(Value("select code from zvpa_pm_customer where ID = 'S'", &office), "001");
}

}  // namespace account_set_scripts_test
