#include "estatecore/estate/EstateStatements.h"

#include "platform/rowgate/CAdoUtil.h"

BOOL RunInOneTransaction(const std::vector<CString>& statements)
{
    // One batch runs as one transaction.
    CString batch;
    for (const CString& statement : statements)
        batch += statement + ";\n";
    return CAdoUtil::ExecuteNonQuerySql(batch);
}
