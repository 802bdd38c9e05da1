/*
 * Keeps the names within one enumeration list distinct and writes the insert for a new value. The
 * insert is only returned as text; the caller runs it.
 */
#include "estatecore/core/EnumerationValues.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

Notice EnumerationNameFree(const CString& listId, const CString& id, const CString& name, bool& taken)
{
    CString sql;
    // Leaves out the row with this id, so a value saved under its unchanged name does not clash
    // with itself.
    sql.Format("select name from ENUMERATEVALUE where name='%s' and id!= '%s' and pid = '%s'", DoubleQuotes(name),
               DoubleQuotes(id), DoubleQuotes(listId));
    taken = !CAdoUtil::ExecuteString(sql).IsEmpty();
    return taken ? Notice{"此名称已存在，请重新输入！", NoticeIcon::Information} : Notice{};
}

CString InsertEnumerationValue(const CString& listId, const CString& id, const CString& name, const CString& remark)
{
    CString sql;
    sql.Format("insert into ENUMERATEVALUE(id,pid,name,remark) values('%s', '%s', '%s', '%s')", DoubleQuotes(id),
               DoubleQuotes(listId), DoubleQuotes(name), DoubleQuotes(remark));
    return sql;
}
