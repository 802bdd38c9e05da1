#include "estatecore/charges/OwnerCharges.h"

#include "estatecore/charges/ChargeRules.h"
#include "platform/rowgate/RowGate.h"

CString RoomOwnerDate(const CString& roomNum)
{
    const CString num = DoubleQuotes(roomNum);
    CString sql;
    sql.Format(
        "(select top 1 o.belongdate from ownerinfo o, room r where r.ownerid = o.id and r.num = '%s') "
        "union all (select top 1 c.bpactdate from companyinfo c, room r where r.ownerid = c.id and r.num = '%s')",
        num, num);
    return CAdoUtil::ExecuteString(sql);
}

std::vector<CString> OwnerDateChargeStatements(const CString& roomNum, const CString& ownerId, const CString& ownerDate)
{
    CString sql;
    sql.Format("select chargetype, style, id from usercharge where roomid = '%s'", DoubleQuotes(roomNum));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::vector<CString> statements;
    for (const auto& row : rows) {
        const CString& name = row[0];
        const CString& style = row[1];
        if (CountsFromStartingRow(style)) {
            for (const CString& statement : StartingChargeStatements(roomNum, ownerId, name, style, row[2]))
                statements.push_back(statement);
        } else if (style == "物业费") {
            sql.Format("update usercharge set bdate = '%s' where id = '%s'", DoubleQuotes(ownerDate),
                       DoubleQuotes(row[2]));
            statements.push_back(sql);
        }
    }
    return statements;
}
