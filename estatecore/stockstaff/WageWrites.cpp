#include "estatecore/stockstaff/WageWrites.h"

#include "platform/rowgate/RowGate.h"

Notice SaveWageSheet(const CString& year, const CString& month, const std::vector<EmployeeWages>& employees)
{
    CTransactionGuard guard;
    for (const EmployeeWages& employee : employees) {
        const CString owner = DoubleQuotes(employee.employeeId);
        CString sql;
        sql.Format("delete from wagecharge where ownerid = '%s' and cyear = '%s' and cmonth = '%s'", owner,
                   DoubleQuotes(year), DoubleQuotes(month));
        CAdoUtil::ExecuteNonQuerySql(sql);
        for (const WageAmount& amount : employee.amounts) {
            sql.Format("insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
                       "values ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s')",
                       CMyHelper::CreateGUID().GetString(), owner.GetString(), DoubleQuotes(amount.name).GetString(),
                       DoubleQuotes(amount.itemId).GetString(), DoubleQuotes(year).GetString(),
                       DoubleQuotes(month).GetString(), DoubleQuotes(amount.charge).GetString());
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
