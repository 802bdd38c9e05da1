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

Notice CheckAndWrite(const std::function<Notice()>& check, const std::function<void()>& write, const CString& failure)
{
    CTransactionGuard guard;
    if (Notice refusal = check())
        return refusal;
    write();
    if (!guard.Commit())
        return WriteFailed(failure, guard.GetLastError());
    return {};
}
