/*
 * Checks the SQL script of the export engine byte by byte against the rows of ExportModel. The
 * fixture takes the wizard's place: a test fills the records, Choose puts their addresses into the
 * three global selection lists, and Export runs the engine and reads the file back. The records
 * belong to the fixture while the lists are global, so the lists are emptied after each test.
 */
#include "exportdesk/CExportDataBase.h"
#include "exportdesk/tests/ExportModel.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace export_script_test {

// Binary mode keeps the CR LF pairs and the GBK bytes unchanged. A file that cannot be opened
// gives an empty string, which then shows up as a failed comparison.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines joined by CR LF, each ended by one.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// Closes each script, whatever was chosen. The blanks before the line ends count in the
// comparison, and the last GO has no line end, so Lines is not used here. The text is plain ASCII
// and can be compared without conversion to GBK.
const std::string kViewBlock =
    "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[ENTITYMNG]') and OBJECTPROPERTY(id, "
    "N'IsView') = 1) \r\n"
    "drop view [dbo].[ENTITYMNG] \r\n"
    "GO \r\n"
    "\r\n"
    "SET QUOTED_IDENTIFIER ON  \r\n"
    "GO \r\n"
    "SET ANSI_NULLS ON  \r\n"
    "GO \r\n"
    "\r\n"
    "CREATE VIEW dbo.ENTITYMNG \r\n"
    "AS \r\n"
    "\r\n"
    "SELECT ID AS ID, '1' AS PID, NAME, TABLENAME \r\n"
    "FROM dbo.ENTITYTYPE \r\n"
    "\r\n"
    "GO \r\n"
    "SET QUOTED_IDENTIFIER OFF  \r\n"
    "GO \r\n"
    "SET ANSI_NULLS ON \r\n"
    "GO";

// ID and PID always have a column after them and so always end in a comma. The NAME line is
// spelled out in each table instead, because it loses the comma when no field follows, as in MEMO.
const char* const kIdLine = "\t[ID] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,";
const char* const kPidLine = "\t[PID] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,";

class ExportScriptTest : public ExportModel {
protected:
    void TearDown() override
    {
        // Done before the fixture's records are destroyed, as the global lists would otherwise
        // pass dangling pointers to the next test.
        g_ExportTableLst.clear();
        g_ExportEnumTypeLst.clear();
        g_ExportRelationLst.clear();
        ExportModel::TearDown();
    }

    // Chooses the tables by TABLENAME from the model, with or without their rows.
    void ChooseTable(const char* id, const char* name, const char* tableName, int data)
    {
        tagTableInfo& table = m_tables.emplace_back();
        // The values follow the member order of tagTableInfo: data is bExportData, the 1 after it
        // is bExportStructure, and the last is worked out from the name as the table page does.
        table = {id, "1", name, tableName, data, 1, IsDefaultTableName(tableName) ? 1 : 0};
    }

    // Appends to the global lists without clearing them, so it is called once, after all records
    // of the test are in place.
    void Choose()
    {
        for (tagTableInfo& table : m_tables)
            g_ExportTableLst.push_back(&table);
        for (tagEnumTypeInfo& list : m_lists)
            g_ExportEnumTypeLst.push_back(&list);
        for (tagRelationInfo& relation : m_relations)
            g_ExportRelationLst.push_back(&relation);
    }

    std::string Export()
    {
        // Expects rather than asserts, so after a failed export the file is still read and the
        // difference shown. The relative path puts the file into the current directory, where each
        // export replaces the one before.
        EXPECT_TRUE(CExportDataBase::GetExportDataBase().ExportToSql("out.sql"));
        return FileBytes("out.sql");
    }

    // In a deque, adding at the end leaves the addresses of earlier elements valid, so the global
    // lists can point to them.
    std::deque<tagTableInfo> m_tables;
    std::deque<tagEnumTypeInfo> m_lists;
    std::deque<tagRelationInfo> m_relations;
};

// The script of tables with and without properties and rows, the type table, a default
// table with rows of its own, enumerations with and without values and relations.
TEST_F(ExportScriptTest, ScriptOfTheChosenModel)
{
    // Each table stands for a case: FLAT has fields and rows, MEMO rows but no fields, BAY a field
    // but no rows wanted, ENTITYMNG is written under another name, and OPERATIONMAIN is a default
    // table whose row op1 must not appear as table data.
    ChooseTable("t1", "房屋", "FLAT", 1);
    ChooseTable("t2", "备注", "MEMO", 1);
    ChooseTable("t3", "车位", "BAY", 0);
    ChooseTable("t4", "实体类型", "ENTITYMNG", 1);
    ChooseTable("t5", "操作", "OPERATIONMAIN", 1);
    m_lists = {{"e1", "0", "房屋户型"}, {"e2", "0", "空枚举"}};
    // The initializers follow the member order of tagRelationInfo, where the two roles come before
    // the two entities; the database columns have them the other way round.
    m_relations = {{"r1", "0", "房屋备注", "主", "从", "房屋", "备注", "一对多", 1, 1, 1},
                   {"r2", "0", "房屋车位", "甲", "乙", "房屋", "车位", "一对一", 0, 0, 1}};
    Choose();

    // The order matters as much as the text. All CREATE TABLE blocks come first, in the order of
    // choice; then, table by table, its properties followed by its rows; then the type rows,
    // enumeration values before their lists, and the object links of a relation before the
    // relation itself. BAY yields its property p4 but no row, the NULL in FLOORS comes out as '0',
    // and list e2 has a row of its own but no values.
    const std::string expected =
        Lines({"if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[FLAT]')and OBJECTPROPERTY(id, "
               "N'IsUserTable') = 1) ",
               "drop table [dbo].[FLAT]", "Go", "", "CREATE TABLE [dbo].[FLAT](", kIdLine, kPidLine,
               "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,", "\t[FLOORS] [int] NULL,",
               "\t[KIND] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,",
               "\t[OWNER] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", ") ON [PRIMARY] ", "GO", ""}) +
        Lines({"if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[MEMO]')and OBJECTPROPERTY(id, "
               "N'IsUserTable') = 1) ",
               "drop table [dbo].[MEMO]", "Go", "", "CREATE TABLE [dbo].[MEMO](", kIdLine, kPidLine,
               "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", ") ON [PRIMARY] ", "GO", ""}) +
        Lines({"if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[BAY]')and OBJECTPROPERTY(id, "
               "N'IsUserTable') = 1) ",
               "drop table [dbo].[BAY]", "Go", "", "CREATE TABLE [dbo].[BAY](", kIdLine, kPidLine,
               "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,",
               "\t[PLACE] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", ") ON [PRIMARY] ", "GO", ""}) +
        Lines({"if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[ENTITYTYPE]')and "
               "OBJECTPROPERTY(id, N'IsUserTable') = 1) ",
               "drop table [dbo].[ENTITYTYPE]", "Go", "", "CREATE TABLE [dbo].[ENTITYTYPE](", kIdLine, kPidLine,
               "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,",
               "\t[TABLENAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", ") ON [PRIMARY] ", "GO", ""}) +
        Lines({"if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[OPERATIONMAIN]')and "
               "OBJECTPROPERTY(id, N'IsUserTable') = 1) ",
               "drop table [dbo].[OPERATIONMAIN]", "Go", "", "CREATE TABLE [dbo].[OPERATIONMAIN](", kIdLine, kPidLine,
               "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", ") ON [PRIMARY] ", "GO", ""}) +
        Lines(
            {"INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, WIDTH, "
             "SEQUENCE) values ('p1', 't1', '层数', 'FLOORS', '整数', '', '0', '1', '80', '1')",
             "",
             "INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, WIDTH, "
             "SEQUENCE) values ('p2', 't1', '户型', 'KIND', '枚举', '房屋户型', '', '1', '80', '2')",
             "",
             "INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, WIDTH, "
             "SEQUENCE) values ('p3', 't1', '业主', 'OWNER', '文本', '', '', '1', '100', '3')",
             "",
             "INSERT INTO FLAT(ID,PID,NAME,FLOORS,KIND,OWNER)VALUES('h1','0','一号楼','18','三房','O''Neil')",
             "",
             "INSERT INTO FLAT(ID,PID,NAME,FLOORS,KIND,OWNER)VALUES('h2','0','二号楼','0','','<A&B>')",
             "",
             "INSERT INTO MEMO(ID,PID,NAME)VALUES('n1','h1','备注一')",
             "",
             "INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, WIDTH, "
             "SEQUENCE) values ('p4', 't3', '位置', 'PLACE', '文本', '', '', '1', '80', '1')",
             "",
             "INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, WIDTH, "
             "SEQUENCE) values ('p5', 't4', '表名', 'TABLENAME', '文本', '', '', '0', '80', '1')",
             "",
             "INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('房屋', 'FLAT', 't1', '1')",
             "INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('备注', 'MEMO', 't2', '1')",
             "INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('车位', 'BAY', 't3', '1')",
             "INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('实体类型', 'ENTITYMNG', 't4', '1')",
             "INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('操作', 'OPERATIONMAIN', 't5', '1')",
             "INSERT INTO ENUMERATEVALUE (ID, PID, NAME, SEQUENCE)VALUES ('v1', 'e1', '一房', '1')",
             "",
             "INSERT INTO ENUMERATEVALUE (ID, PID, NAME, SEQUENCE)VALUES ('v2', 'e1', '三房', '2')",
             "",
             "INSERT INTO ENUMERATEMAIN (ID, PID, NAME) VALUES ('e1', '0', '房屋户型')",
             "",
             "INSERT INTO ENUMERATEMAIN (ID, PID, NAME) VALUES ('e2', '0', '空枚举')",
             "",
             "INSERT INTO OBJECTRELATION (ID, PID, NAME, OBJECTID1, OBJECTID2)VALUES ('o1', 'r1', '链一', 'h1', 'n1')",
             "",
             "INSERT INTO OBJECTRELATION (ID, PID, NAME, OBJECTID1, OBJECTID2)VALUES ('o2', 'r1', '链二', 'h1', 'n2')",
             "",
             "INSERT INTO OBJECTRELATION (ID, PID, NAME, OBJECTID1, OBJECTID2)VALUES ('o3', 'r1', '链三', 'h2', 'n1')",
             "",
             "INSERT INTO ENTITYRELATION (ID, PID, NAME, ENTITY1, ENTITY2, ROLE1, ROLE2,RELATIONTYPE) VALUES ('r1', "
             "'0', '房屋备注', '房屋', '备注', '主', '从', '一对多')",
             "",
             "INSERT INTO OBJECTRELATION (ID, PID, NAME, OBJECTID1, OBJECTID2)VALUES ('o4', 'r2', '链四', 'h1', 'c1')",
             "",
             "INSERT INTO ENTITYRELATION (ID, PID, NAME, ENTITY1, ENTITY2, ROLE1, ROLE2,RELATIONTYPE) VALUES ('r2', "
             "'0', '房屋车位', '房屋', '车位', '甲', '乙', '一对一')",
             ""}) +
        kViewBlock;
    // Export returns the raw bytes of the file, so the expected text has to be converted to GBK
    // before comparing.
    EXPECT_EQ(Export(), ToGbk(CString(expected)).toStdString());
}

// With nothing chosen the script is the view block alone; a second export in the
// same run writes only its own selection.
TEST_F(ExportScriptTest, EachExportWritesOnlyItsOwnSelection)
{
    EXPECT_EQ(Export(), kViewBlock);

    ChooseTable("t2", "备注", "MEMO", 1);
    Choose();
    // Kept as the reference: the third export has to repeat it exactly, which fails if MEMO is
    // still held in a working list from the first.
    const std::string memoOnly = Export();
    g_ExportTableLst.clear();
    // This script is shorter than the one before it, so the comparison also shows that the old
    // file content is cut off.
    EXPECT_EQ(Export(), kViewBlock);
    // Clearing the list dropped only the pointer; the record itself is still in m_tables.
    g_ExportTableLst.push_back(&m_tables.front());
    EXPECT_EQ(Export(), memoOnly);
}

// Names read from the database are identifiers in the queries, whatever they hold,
// and stay as they are in the script.
TEST_F(ExportScriptTest, OddTableAndFieldNamesAreReadAndWrittenAsTheyAre)
{
    // The blank in the table name and the reserved word ORDER as a column would both break a
    // SELECT that did not quote them.
    Run("create table [BAY LOT] (ID nvarchar(50), PID nvarchar(50), NAME nvarchar(50), [ORDER] int)");
    Run("insert into [BAY LOT] values ('b1', '0', '北区', 7)");
    Run("insert into ENTITYTYPE values ('t11', '1', '车场', 'BAY LOT')");
    // The PID t11 ties the field to the new type, and the data type makes it an integer, so 7 is
    // read as a number and written as '7'.
    Run("insert into ENTITYPROPERTY values ('p11', 't11', '顺序', 'ORDER', '整数', '', '', '1', '80', '1')");
    ChooseTable("t11", "车场", "BAY LOT", 1);
    Choose();
    const std::string script = Export();
    // Looks for this one statement, not the whole script, with the blank line that follows it.
    // Only the Chinese name is converted, since ASCII is the same in GBK.
    EXPECT_NE(script.find("INSERT INTO BAY LOT(ID,PID,NAME,ORDER)VALUES('b1','0','" + ToGbk("北区").toStdString() +
                          "','7')\r\n\r\n"),
              std::string::npos)
        << script;
}

// A file that cannot be written is a failure, and leaves nothing behind.
TEST_F(ExportScriptTest, UnwritableFileIsAFailure)
{
    // The directory does not exist, so the file cannot be created; the second check makes sure
    // that the export did not create it.
    EXPECT_FALSE(CExportDataBase::GetExportDataBase().ExportToSql("missing/out.sql"));
    EXPECT_FALSE(std::filesystem::exists("missing/out.sql"));
}

}  // namespace export_script_test
