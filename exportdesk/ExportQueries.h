#pragma once
// Rules both writers of the export engine share: which fields are integers,
// the table name a file carries, and the queries that read a table's rows.

#include "exportdesk/CExportDataBase.h"
#include "platform/rowgate/RowGate.h"

// Only the data type "整数" makes an integer field; every other is text.
bool IsIntegerField(const CString& dataType);
// The name a table is created and exported under: the type table "ENTITYMNG" is "ENTITYTYPE".
CString ScriptTableName(const CString& tableName);
// "SELECT ID,PID,NAME,<fields> FROM <table>", names read from the database quoted as identifiers;
// with a parent id only the rows under that parent.
CString SelectRowsSql(const FieldPairList& fields, const CString& tableName, const CString* parentId = nullptr);
// The value of field index of the current row (after ID, PID and NAME): an integer field in decimal.
CString FieldValue(const CAdoRecordSet& records, const FieldPairList& fields, size_t index);
