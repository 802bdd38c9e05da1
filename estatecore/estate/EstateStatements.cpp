/*
 * Runs an action's statements or checks inside a transaction, and reads a register row together
 * with the condition that finds it again. RunStatements works in a transaction its caller opened,
 * while RunInOneTransaction and CheckAndWrite open their own. Both report the guard's last error
 * when its commit fails.
 */
#include "estatecore/estate/EstateStatements.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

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
    // Returning here leaves the guard uncommitted, so the refusal comes with nothing written.
    if (Notice refusal = check())
        return refusal;
    write();
    if (!guard.Commit())
        return WriteFailed(failure, guard.GetLastError());
    return {};
}

ListedRow ReadStoredRow(const RegisterTable& table, const CString& id)
{
    return ReadRowWhere(table, FormatQuoted("ID = '%s'", id));
}

ListedRow ReadRowWhere(const RegisterTable& table, const CString& condition)
{
    CString columns;
    for (const CString& column : table.columns)
        columns += (columns.IsEmpty() ? "" : ", ") + column;
    CString sql;
    sql.Format("SELECT %s FROM %s WHERE %s", columns, table.table, condition);
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    // The condition 1 = 0 matches no row; the blank texts keep one entry per column.
    if (rows.empty())
        return {"1 = 0", std::vector<CString>(table.columns.size())};
    return {condition, rows.front()};
}
