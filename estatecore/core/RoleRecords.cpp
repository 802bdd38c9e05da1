/*
 * Saves and deletes the roles in popedom and turns a list of module ids into names. Both writes
 * hand their statements to WriteRegisterRows as lambdas, so the texts are built inside its
 * transaction, and an update or delete must find its row as listed. SaveRole gives the form its
 * new id only after success, so a failed add is still an add when tried again.
 */
#include "estatecore/core/RoleRecords.h"

#include "estatecore/core/DialogFunctions.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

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
    // Without pieces the query would end in "in()", which is not valid SQL, so it is not run; a
    // failed query gives no names either.
    if (quoted.IsEmpty() || !CAdoUtil::ExecuteQuery(sql, records))
        return names;
    for (; !records.IsEOF(); records.MoveNext())
        names += (names.IsEmpty() ? "" : ",") + records.GetCollectStr(0);
    records.CloseConnection();
    return names;
}

namespace {

// The listed texts must come in this order, with the name first: ListedRole takes text 0 to name
// the role in a refusal.
const RegisterTable kRoleColumns{"popedom", {"name", "menuID", "estateid", "graphID"}};

}  // namespace

NamedRow ListedRole(const CString& id, const std::vector<CString>& listed)
{
    return {{FormatQuoted("id='%s'", id), listed}, "权限“" + listed.at(0) + "”"};
}

Notice SaveRole(RoleForm& role)
{
    if (role.name.IsEmpty())
        return {"权限名称不能为空，请重新输入。", NoticeIcon::Information};
    const bool adding = role.id.IsEmpty();
    // The id is fixed before the name check so that one query serves both cases: it leaves out the
    // role itself on a change, and no row for a fresh GUID.
    const CString id = adding ? CMyHelper::CreateGUID() : role.id;
    const auto nameFree = [&]() -> Notice {
        CString sql;
        sql.Format("select name from popedom where name = '%s' and id!='%s'", DoubleQuotes(role.name),
                   DoubleQuotes(id));
        if (!CAdoUtil::ExecuteString(sql).IsEmpty())
            return {"该权限名称已经存在，请重新输入。", NoticeIcon::Information};
        return {};
    };
    const auto statements = [&] {
        CString sql;
        if (adding) {
            sql.Format("insert into popedom(id, pid, name, menuID, estateid,\t\t\tgraphID)values('%s', '%s', '%s', "
                       "'%s',\t\t\t'%s', '%s')",
                       id, "0", DoubleQuotes(role.name), DoubleQuotes(role.menuIds), "", DoubleQuotes(role.graphIds));
            // An insert has no listed row to find, so it carries no row name and its count of
            // changed rows is not tested.
            return std::vector<RegisterStatement>{{sql, ""}};
        }
        const NamedRow listed = ListedRole(id, role.listed);
        // estateid is written empty whatever the row held, yet its listed text still takes part in
        // the match.
        sql.Format("update popedom set name='%s',menuID='%s', estateid='%s', graphID='%s' where %s",
                   DoubleQuotes(role.name), DoubleQuotes(role.menuIds), "", DoubleQuotes(role.graphIds),
                   ListedRowCondition(kRoleColumns, listed.listed));
        return std::vector<RegisterStatement>{{sql, listed.name}};
    };
    if (Notice outcome = WriteRegisterRows(nameFree, statements, {"保存失败！", "保存"}))
        return outcome;
    role.id = id;
    return {};
}

Notice DeleteRoles(const std::vector<NamedRow>& roles)
{
    // Each delete names its role, so a single role that is no longer as listed refuses the whole
    // batch.
    const auto statements = [&] {
        std::vector<RegisterStatement> deletes;
        for (const NamedRow& role : roles)
            deletes.push_back(
                {"delete from popedom where " + ListedRowCondition(kRoleColumns, role.listed), role.name});
        return deletes;
    };
    return WriteRegisterRows([] { return Notice(); }, statements, {"删除失败！", "删除"});
}
