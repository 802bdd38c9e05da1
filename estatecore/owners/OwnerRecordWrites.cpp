/*
 * Builds the SQL text and the refusal notices of the owner register. Values pass through
 * DoubleQuotes before they go between single quotes, so a quote in a typed name cannot end the
 * literal. The insert is returned as text for the caller to run, while the two checks query at
 * once.
 */
#include "estatecore/owners/OwnerRecordWrites.h"

#include "platform/rowgate/RowGate.h"

CString OwnerRecordInsert(const CString& id, const std::vector<CString>& values)
{
    CString columns, quoted;
    // Fewer than 19 values make values.at throw. A column name brings its own leading comma
    // because it follows PID; the first value has none.
    for (size_t i = 0; i < std::size(kOwnerRecordColumns); ++i) {
        columns += CString(",") + kOwnerRecordColumns[i];
        quoted += (quoted.IsEmpty() ? "'" : ",'") + DoubleQuotes(values.at(i)) + "'";
    }
    CString sql;
    sql.Format("INSERT INTO OWNERINFO (ID,PID%s) VALUES ('%s','0',%s)", columns, DoubleQuotes(id), quoted);
    return sql;
}

Notice IdCardTaken(const CString& idCard)
{
    CString sql;
    sql.Format("SELECT * FROM OWNERINFO WHERE IDCARDNUMBER = '%s' and IDCARDNUMBER != ''", DoubleQuotes(idCard));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    CString text;
    text.Format("对不起，身份证号为“%s”的记录已存在！", idCard);
    return {text, NoticeIcon::Warning, "提示："};
}

Notice OwnersHolding(const std::vector<ListedOwner>& owners)
{
    for (const ListedOwner& owner : owners) {
        CString sql;
        const CString id = DoubleQuotes(owner.id);
        sql.Format("select num from room where ownerid = '%s' union all select num from carbarn where ownerid = '%s'",
                   id, id);
        const CString held = CAdoUtil::ExecuteString(sql);
        if (!held.IsEmpty())
            return {"业主“" + owner.name + "”还拥有房间或车位“" + held + "”，不能删除！", NoticeIcon::Warning,
                    "提示："};
    }
    return {};
}
