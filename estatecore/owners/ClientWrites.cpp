/*
 * Builds the insert of a new client and checks that a client number is free. Only the check
 * queries the database; the insert is returned as text for the caller to run.
 */
#include "estatecore/owners/ClientWrites.h"

#include "platform/rowgate/RowGate.h"

CString ClientInsert(const CString& id, const std::vector<CString>& values)
{
    CString quoted;
    // The values arrive already quoted and joined, such as 'a','b', so the last %s below has no
    // quotes. Fewer than eight values make at() throw.
    for (size_t i = 0; i < std::size(kClientColumns); ++i)
        quoted += (i == 0 ? "'" : ",'") + DoubleQuotes(values.at(i)) + "'";
    CString sql;
    sql.Format("insert into clientinfo(id,pid,num,name,linkman,tel,\t\t\tkind,address,postalcode,remark) values('%s', "
               "'%s', %s)",
               DoubleQuotes(id), "0", quoted);
    return sql;
}

Notice ClientNumberTaken(const CString& number, const CString& clientId)
{
    CString sql;
    // Leaving out the client's own id lets it keep its number on a change.
    sql.Format("select id from clientinfo where num = '%s' and id <> '%s'", DoubleQuotes(number),
               DoubleQuotes(clientId));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    return {"客户编号已经存在，请重新输入！", NoticeIcon::Information, "提示"};
}
