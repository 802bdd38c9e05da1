#include "estatecore/core/CellRights.h"

#include "estatecore/core/SqlText.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"

BOOL AddCellPopedom(CString query, CString operatorId)
{
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(query, records))
        return FALSE;
    const CString opid = DoubleQuotes(operatorId);
    for (; !records.IsEOF(); records.MoveNext()) {
        const CString cellId = DoubleQuotes(records.GetCollectStr(0));
        CString sql;
        sql.Format("insert into cellpopedom (id, pid, opid, cellid, operat) values \t\t\t('%s','0', '%s', '%s', '%s');"
                   "insert into cellpopedom (id, pid, opid, cellid, \t\t\toperat) values('%s', '0', '%s', '%s', '%s')",
                   CMyHelper::CreateGUID(), opid, cellId, "L", CMyHelper::CreateGUID(), opid, cellId, "E");
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    records.CloseConnection();
    return TRUE;
}
