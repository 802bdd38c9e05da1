#include "estatecore/core/RoleRecords.h"

#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"

CString ModuleNames(const CString& ids)
{
    CStringArray pieces;
    SplitToArray(ids, pieces);
    CString quoted;
    for (CStringArray::INT_PTR i = 0; i < pieces.GetSize(); ++i)
        quoted += (i ? "," : "") + CString("'") + DoubleQuotes(pieces[i]) + "'";
    CString sql;
    sql.Format("select name from [%s] where id in(%s)", "popedommodule", quoted);
    CAdoRecordSet records;
    CString names;
    if (quoted.IsEmpty() || !CAdoUtil::ExecuteQuery(sql, records))
        return names;
    for (; !records.IsEOF(); records.MoveNext())
        names += (names.IsEmpty() ? "" : ",") + records.GetCollectStr(0);
    records.CloseConnection();
    return names;
}

Notice SaveRole(RoleForm& role)
{
    if (role.name.IsEmpty())
        return {"权限名称不能为空，请重新输入。", NoticeIcon::Information};
    const bool adding = role.id.IsEmpty();
    const CString id = adding ? CMyHelper::CreateGUID() : role.id;
    CTransactionGuard guard;
    CString sql;
    sql.Format("select name from popedom where name = '%s' and id!='%s'", DoubleQuotes(role.name), DoubleQuotes(id));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"该权限名称已经存在，请重新输入。", NoticeIcon::Information};

    if (adding) {
        sql.Format("insert into popedom(id, pid, name, menuID, estateid,\t\t\tgraphID)values('%s', '%s', '%s', '%s',"
                   "\t\t\t'%s', '%s')",
                   id, "0", DoubleQuotes(role.name), DoubleQuotes(role.menuIds), "", DoubleQuotes(role.graphIds));
    } else {
        sql.Format("update popedom set name='%s',menuID='%s', estateid='%s', graphID='%s' where id='%s'",
                   DoubleQuotes(role.name), DoubleQuotes(role.menuIds), "", DoubleQuotes(role.graphIds),
                   DoubleQuotes(id));
    }
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    role.id = id;
    return {};
}

bool DeleteRole(const CString& id)
{
    CString sql;
    sql.Format("delete from popedom where id='%s'", DoubleQuotes(id));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}
