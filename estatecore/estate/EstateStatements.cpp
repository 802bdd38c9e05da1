#include "estatecore/estate/EstateStatements.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"

bool RunStatements(const std::vector<CString>& statements)
{
    for (const CString& statement : statements) {
        if (!CAdoUtil::ExecuteNonQuerySql(statement))
            return false;
    }
    return true;
}

BOOL RunInOneTransaction(const std::vector<CString>& statements, CString* reason)
{
    CTransactionGuard guard;
    RunStatements(statements);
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
