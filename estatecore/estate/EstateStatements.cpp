#include "estatecore/estate/EstateStatements.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"

BOOL RunInOneTransaction(const std::vector<CString>& statements, CString* reason)
{
    CTransactionGuard guard;
    for (const CString& statement : statements) {
        if (!CAdoUtil::ExecuteNonQuerySql(statement))
            break;
    }
    if (guard.Commit())
        return TRUE;
    if (reason)
        *reason = guard.GetLastError();
    return FALSE;
}
