#pragma once
// What the editor of an enumeration list writes: the values (ENUMERATEVALUE
// rows) under one list (an ENUMERATEMAIN row). The change and the delete are
// the register cycle's, conditional on the value as listed. Inline: a
// further source in this folder would regroup the library's unity batches.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

// Refuses a name another value of the list holds; empty when it is free.
// taken tells which.
inline Notice EnumerationNameFree(const CString& listId, const CString& id, const CString& name, bool& taken)
{
    CString sql;
    sql.Format("select name from ENUMERATEVALUE where name='%s' and id!= '%s' and pid = '%s'", DoubleQuotes(name),
               DoubleQuotes(id), DoubleQuotes(listId));
    taken = !CAdoUtil::ExecuteString(sql).IsEmpty();
    return taken ? Notice{"此名称已存在，请重新输入！", NoticeIcon::Information} : Notice{};
}

// The statement that adds the value to the list.
inline CString InsertEnumerationValue(const CString& listId, const CString& id, const CString& name,
                                      const CString& remark)
{
    CString sql;
    sql.Format("insert into ENUMERATEVALUE(id,pid,name,remark) values('%s', '%s', '%s', '%s')", DoubleQuotes(id),
               DoubleQuotes(listId), DoubleQuotes(name), DoubleQuotes(remark));
    return sql;
}
