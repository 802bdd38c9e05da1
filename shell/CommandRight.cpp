/*
 * Decides a command right by two lookups: the class name gives a module id, the operator's role
 * gives a list of ids, and the command may run when the list holds that id as a whole entry.
 */
#include "shell/CommandRight.h"

#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

// One entry of the comma-separated list, as a whole, is the id.
BOOL ListHolds(const CString& list, const CString& id)
{
    int start = 0;
    // For "M10,M1" the entries compared are "M10" and then "M1", so a search for "M1" in "M10"
    // alone fails.
    while (start <= list.GetLength()) {
        int end = list.Find(',', start);
        if (end < 0)
            end = list.GetLength();
        if (list.Mid(start, end - start) == id)
            return TRUE;
        start = end + 1;
    }
    return FALSE;
}

}  // namespace

BOOL HaveCommandRight(const CString& className)
{
    CPopedomMng* session = CPopedomMng::GetPopedomMng();
    if (className == CString("CGetChargeDlg"))
        return session->HavePopedom("收费", 1);

    CString sql;
    sql.Format("select id from popedommodule where mngname='%s'", DoubleQuotes(className));
    const CString moduleId = CAdoUtil::ExecuteString(sql);
    if (moduleId.IsEmpty())
        return TRUE;
    sql.Format("select menuid from popedom where id='%s'", DoubleQuotes(session->GetPopedom()));
    return ListHolds(CAdoUtil::ExecuteString(sql), moduleId);
}
