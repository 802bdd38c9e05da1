/*
 * Builds an SQL Server script for the current selection in m_strScript and writes it to the target
 * in one go. ExportToSql resets the working state, lets the table, property, enumeration and
 * relation steps append their parts in turn, adds the view block and hands over to
 * WriteScriptFile. The shared lists g_ExportTableLst, g_ExportEnumTypeLst and g_ExportRelationLst
 * say what to export; the rows below their entries are queried from the database. WriteFieldToSql
 * also records a table's fields in m_ExportTableInfoLst, and WriteExportDataToSql reads them
 * there, so that order must stay.
 */
#include "exportdesk/CExportDataBase.h"

#include "exportdesk/ExportQueries.h"
#include "platform/rowgate/RowGate.h"

#include <iterator>

CExportDataBase CExportDataBase::m_ExportDataBase;

namespace {

const CString kCrLf = "\r\n";

// GO separates batches and counts only on a line of its own, and T-SQL wants CREATE VIEW as the
// first statement of its batch, so the place of the GO entries matters. Empty entries become blank
// lines.
const char* const kViewBlock[] = {
    "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[ENTITYMNG]') and OBJECTPROPERTY(id, "
    "N'IsView') = 1) ",
    "drop view [dbo].[ENTITYMNG] ",
    "GO ",
    "",
    "SET QUOTED_IDENTIFIER ON  ",
    "GO ",
    "SET ANSI_NULLS ON  ",
    "GO ",
    "",
    "CREATE VIEW dbo.ENTITYMNG ",
    "AS ",
    "",
    "SELECT ID AS ID, '1' AS PID, NAME, TABLENAME ",
    "FROM dbo.ENTITYTYPE ",
    "",
    "GO ",
    "SET QUOTED_IDENTIFIER OFF  ",
    "GO ",
    "SET ANSI_NULLS ON ",
    "GO",
};

CString ViewBlock()
{
    CString block = kViewBlock[0];
    for (size_t line = 1; line < std::size(kViewBlock); ++line)
        block += kCrLf + CString(kViewBlock[line]);
    return block;
}

}  // namespace

CExportDataBase::~CExportDataBase()
{
    ClearWorkingLists();
}

// The engine is one static object with a private constructor: callers share its script buffer,
// lists and file, so one export has to end before the next begins.
CExportDataBase& CExportDataBase::GetExportDataBase()
{
    return m_ExportDataBase;
}

// Drops the entries, not the tables they point to. Without this an export could pick up fields
// recorded by the previous one, since the lookups take the first match.
void CExportDataBase::ClearWorkingLists()
{
    m_ExportTableInfoLst.clear();
    m_DefaultTableInfoLst.clear();
}

// Returns the first entry with this TABLENAME, or nullptr. The pointer leads into the vector, so
// it goes stale once an entry is added or the list is cleared.
const tagExportTableInfo* CExportDataBase::GetExportTableInfo(const CString& tableName) const
{
    for (const tagExportTableInfo& entry : m_ExportTableInfoLst) {
        if (entry.pTableInfo->TABLENAME == tableName)
            return &entry;
    }
    return nullptr;
}

const tagDefaultTableInfo* CExportDataBase::GetDefaultTableInfo(const CString& tableName) const
{
    for (const tagDefaultTableInfo& entry : m_DefaultTableInfoLst) {
        if (entry.pTableInfo->TABLENAME == tableName)
            return &entry;
    }
    return nullptr;
}

// Leaves a comma after the last name as well: CODE and COLOR give "CODE,COLOR,", and an empty list
// gives empty text. The caller trims it.
CString CExportDataBase::TableFieldsToString(const FieldPairList& fields)
{
    CString text;
    for (const FieldPair& field : fields)
        text += field.first + ",";
    return text;
}

BOOL CExportDataBase::ExportToSql(const CString& path)
{
    ClearWorkingLists();
    m_strScript.Empty();
    for (tagTableInfo* table : g_ExportTableLst)
        WriteCreateTableToSql(*table);
    WriteTableInfoToSql();
    WriteEnumTypeToSql();
    WriteRelationToSql();
    m_strScript += ViewBlock();
    return WriteScriptFile(path);
}

// The whole script goes to the file at once: a file that cannot be written
// leaves no half script behind.
BOOL CExportDataBase::WriteScriptFile(const CString& path)
{
    // Write needs the length of the converted text in bytes, where a Chinese character takes two;
    // a count of characters would cut the script short.
    const CStringA bytes = ToGbk(m_strScript);
    m_strScript.Empty();
    if (!m_File.Open(path, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    try {
        m_File.Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
        m_File.Close();
    } catch (const CFileException&) {
        // m_File is a member that the next export opens again, so it is closed here before the
        // partial file is removed.
        m_File.Close();
        try {
            CFile::Remove(path);
        } catch (const CFileException&) {
        }
        return FALSE;
    }
    return TRUE;
}

void CExportDataBase::WriteCreateTableToSql(const tagTableInfo& table)
{
    CString sql;
    sql.Format("SELECT FIELDNAME, DEFAULTVALUE, DATATYPE FROM ENTITYPROPERTY WHERE PID = '%s'", DoubleQuotes(table.ID));
    CString columns = "\t[ID] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,\r\n"
                      "\t[PID] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,\r\n"
                      "\t[NAME] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL,";
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        CString line;
        // Ordinals follow the SELECT above: 0 is FIELDNAME, 2 is DATATYPE. An integer field AGE
        // becomes "[AGE] [int] NULL"; a field of another type becomes an nvarchar (50) column.
        if (IsIntegerField(records.GetCollectStr(2)))
            line.Format("\t[%s] [int] NULL", records.GetCollectStr(0));
        else
            line.Format("\t[%s] [nvarchar] (50) COLLATE Chinese_PRC_CI_AS NULL", records.GetCollectStr(0));
        columns += kCrLf + line + ",";
    }
    records.CloseConnection();
    // The last column must not end in a comma. This also covers a table without properties, where
    // the comma to remove is the one after NAME.
    columns.TrimRight(",\r\n");

    const CString name = ScriptTableName(table.TABLENAME);
    CString block;
    block.Format("if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[%s]')and "
                 "OBJECTPROPERTY(id, N'IsUserTable') = 1) \r\n"
                 "drop table [dbo].[%s]\r\n"
                 "Go\r\n"
                 "\r\n"
                 "CREATE TABLE [dbo].[%s](\r\n",
                 name, name, name);
    m_strScript += block + columns + kCrLf + ") ON [PRIMARY] \r\nGO\r\n\r\n";
}

void CExportDataBase::WriteTableInfoToSql()
{
    CString entityTypes;
    for (tagTableInfo* table : g_ExportTableLst) {
        WriteFieldToSql(*table);
        // A default table gets its property and ENTITYTYPE rows but no data rows, even with
        // bExportData at 1.
        if (table->bDefaultTable == 0 && table->bExportData == 1)
            WriteExportDataToSql(*table);
        CString statement;
        statement.Format("INSERT INTO ENTITYTYPE(NAME, TABLENAME, ID, PID) VALUES ('%s', '%s', '%s', '%s')\r\n",
                         DoubleQuotes(table->NAME), DoubleQuotes(table->TABLENAME), DoubleQuotes(table->ID),
                         DoubleQuotes(table->PID));
        entityTypes += statement;
    }
    m_strScript += entityTypes;
}

void CExportDataBase::WriteFieldToSql(tagTableInfo& table)
{
    CString sql;
    // The columns are read by position, so ENTITYPROPERTY must keep its first ten columns in the
    // order of the INSERT list below, with FIELDNAME at 3 and DATATYPE at 4.
    sql.Format("SELECT * FROM ENTITYPROPERTY WHERE PID = '%s'", DoubleQuotes(table.ID));
    tagExportTableInfo entry{&table, {}};
    CString statements;
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        CString values[10];
        for (int column = 0; column < 10; ++column)
            values[column] = DoubleQuotes(records.GetCollectStr(column));
        CString statement;
        statement.Format(
            "INSERT INTO ENTITYPROPERTY(ID, PID, NAME, FIELDNAME, DATATYPE, ENUMNAME, DEFAULTVALUE,CANEDIT, "
            "WIDTH, SEQUENCE) values ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')\r\n\r\n",
            values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8],
            values[9]);
        statements += statement;
        // Kept as read, without DoubleQuotes, because these names later serve as column names and
        // not as text inside a literal.
        entry.fields.emplace_back(records.GetCollectStr(3), records.GetCollectStr(4));
    }
    records.CloseConnection();
    m_strScript += statements;
    // Stored even when the query gave no rows, so the table is still found later, with an empty
    // field list.
    m_ExportTableInfoLst.push_back(std::move(entry));
}

void CExportDataBase::WriteExportDataToSql(const tagTableInfo& table)
{
    const tagExportTableInfo* info = GetExportTableInfo(table.TABLENAME);
    const FieldPairList fields = info ? info->fields : FieldPairList();
    CString columnList = "ID,PID,NAME," + TableFieldsToString(fields);
    columnList.TrimRight(',');

    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(SelectRowsSql(fields, table.TABLENAME), records);
    for (; !records.IsEOF(); records.MoveNext()) {
        CString values;
        values.Format("'%s','%s','%s'", DoubleQuotes(records.GetCollectStr(0)), DoubleQuotes(records.GetCollectStr(1)),
                      DoubleQuotes(records.GetCollectStr(2)));
        // Same order as in columnList, so each value meets its column. A value brings its own
        // leading comma; with no fields, three values stand against ID, PID and NAME.
        for (size_t field = 0; field < fields.size(); ++field)
            values += ",'" + DoubleQuotes(FieldValue(records, fields, field)) + "'";
        CString statement;
        statement.Format("INSERT INTO %s(%s)VALUES(%s)\r\n\r\n", table.TABLENAME, columnList, values);
        m_strScript += statement;
    }
    records.CloseConnection();
}

// The values of a list are those whose PID is the list's ID. A list without values still gets its
// ENUMERATEMAIN row, and a list selected twice would be written twice.
void CExportDataBase::WriteEnumTypeToSql()
{
    CString statements;
    for (const tagEnumTypeInfo* list : g_ExportEnumTypeLst) {
        CString sql;
        sql.Format("SELECT ID, PID, NAME, SEQUENCE FROM ENUMERATEVALUE WHERE PID = '%s'", DoubleQuotes(list->ID));
        CAdoRecordSet records;
        CAdoUtil::ExecuteQuery(sql, records);
        for (; !records.IsEOF(); records.MoveNext()) {
            CString statement;
            statement.Format(
                "INSERT INTO ENUMERATEVALUE (ID, PID, NAME, SEQUENCE)VALUES ('%s', '%s', '%s', '%s')\r\n\r\n",
                DoubleQuotes(records.GetCollectStr(0)), DoubleQuotes(records.GetCollectStr(1)),
                DoubleQuotes(records.GetCollectStr(2)), DoubleQuotes(records.GetCollectStr(3)));
            statements += statement;
        }
        records.CloseConnection();
        CString statement;
        statement.Format("INSERT INTO ENUMERATEMAIN (ID, PID, NAME) VALUES ('%s', '%s', '%s')\r\n\r\n",
                         DoubleQuotes(list->ID), DoubleQuotes(list->PID), DoubleQuotes(list->NAME));
        statements += statement;
    }
    m_strScript += statements;
}

// Works like WriteEnumTypeToSql: the dependent rows come from the database by PID, then the
// relation's own row from the record in memory.
void CExportDataBase::WriteRelationToSql()
{
    CString statements;
    for (const tagRelationInfo* relation : g_ExportRelationLst) {
        CString sql;
        sql.Format("SELECT ID, PID, NAME, OBJECTID1, OBJECTID2 FROM OBJECTRELATION WHERE PID = '%s'",
                   DoubleQuotes(relation->ID));
        CAdoRecordSet records;
        CAdoUtil::ExecuteQuery(sql, records);
        for (; !records.IsEOF(); records.MoveNext()) {
            CString statement;
            statement.Format(
                "INSERT INTO OBJECTRELATION (ID, PID, NAME, OBJECTID1, OBJECTID2)VALUES ('%s', '%s', '%s', "
                "'%s', '%s')\r\n\r\n",
                DoubleQuotes(records.GetCollectStr(0)), DoubleQuotes(records.GetCollectStr(1)),
                DoubleQuotes(records.GetCollectStr(2)), DoubleQuotes(records.GetCollectStr(3)),
                DoubleQuotes(records.GetCollectStr(4)));
            statements += statement;
        }
        records.CloseConnection();
        CString statement;
        statement.Format("INSERT INTO ENTITYRELATION (ID, PID, NAME, ENTITY1, ENTITY2, ROLE1, ROLE2,RELATIONTYPE) "
                         "VALUES ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s')\r\n\r\n",
                         DoubleQuotes(relation->ID), DoubleQuotes(relation->PID), DoubleQuotes(relation->NAME),
                         DoubleQuotes(relation->ENTITY1), DoubleQuotes(relation->ENTITY2),
                         DoubleQuotes(relation->ROLE1), DoubleQuotes(relation->ROLE2),
                         DoubleQuotes(relation->RELATIONTYPE));
        statements += statement;
    }
    m_strScript += statements;
}
