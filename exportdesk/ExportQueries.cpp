/*
 * Builds the queries that read a table's rows and turns their columns back into text. Both sides
 * need the same field list, because values are fetched by position, not by name.
 */
#include "exportdesk/ExportQueries.h"

namespace {

CString QuotedIdentifier(CString name)
{
    // A quote inside the name is doubled, so A"B becomes "A""B" and does not end the identifier
    // early.
    name.Replace("\"", "\"\"");
    return "\"" + name + "\"";
}

}  // namespace

bool IsIntegerField(const CString& dataType)
{
    return dataType == CString("整数");
}

CString ScriptTableName(const CString& tableName)
{
    return tableName == CString("ENTITYMNG") ? CString("ENTITYTYPE") : tableName;
}

// The written column list drops a trailing run of commas, so trailing fields
// without a name are not read either.
CString SelectRowsSql(const FieldPairList& fields, const CString& tableName, const CString* parentId)
{
    // With FLOORS, KIND and a nameless last field, named falls from 3 to 2.
    size_t named = fields.size();
    while (named > 0 && fields[named - 1].first.IsEmpty())
        --named;
    CString columns = "ID,PID,NAME";
    for (size_t field = 0; field < named; ++field)
        columns += "," + QuotedIdentifier(fields[field].first);
    CString sql;
    if (parentId)
        sql.Format("SELECT %s FROM %s WHERE PID = '%s'", columns, QuotedIdentifier(tableName), DoubleQuotes(*parentId));
    else
        sql.Format("SELECT %s FROM %s", columns, QuotedIdentifier(tableName));
    return sql;
}

CString FieldValue(const CAdoRecordSet& records, const FieldPairList& fields, size_t index)
{
    // ID, PID and NAME take columns 0 to 2, so field 0 is column 3 and field 2 is column 5.
    const long column = static_cast<long>(index) + 3;
    if (!IsIntegerField(fields[index].second))
        return records.GetCollectStr(column);
    CString text;
    text.Format("%d", records.GetCollectInt(column));
    return text;
}
