/*
 * Prepares the restart of a room's charges from a new owner date, and looks up the date stored for
 * the present holder. The room's usercharge rows are read at once and each is handled by its
 * style, but the resulting statements are only returned, so the caller decides when and in which
 * transaction they run.
 */
#include "estatecore/owners/OwnerCharges.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/CTime.h"
#include "platform/rowgate/RowGate.h"

namespace {

CString StartDate(const CString& itemName, const CString& style)
{
    // A periodic charge starts at the current time. The other style passed in, 采暖费, starts at the
    // btime set for the charge item of that name.
    if (style == "周期性费用")
        return CStringHelper::TimeToString(CTime::GetCurrentTime(), 0);
    CString sql;
    sql.Format("select btime from chargeitem where name='%s' and\t\t\t\t\tchargetype='采暖费'", DoubleQuotes(itemName));
    return CAdoUtil::ExecuteString(sql);
}

CString StartingRow(const CString& roomNum, const CString& ownerId, const CString& itemName, const CString& start,
                    const CString& userChargeId)
{
    CString sql;
    // Two statements in one string: a row with charge 0 whose three dates are all the start, and
    // the same date as the new bdate of the usercharge. A start of 2024-03-01 thus appears in four
    // places.
    sql.Format("insert into othercharge (ID, PID, ROOMID, type, name, starttime, endtime, chargetime, charge, ownerid) "
               "values ('%s', '0', '%s', '收入', '%s', '%s', '%s', '%s', '0', '%s');"
               "update usercharge set bdate = '%s' where id = '%s'",
               CMyHelper::CreateGUID(), DoubleQuotes(roomNum), DoubleQuotes(itemName), DoubleQuotes(start),
               DoubleQuotes(start), DoubleQuotes(start), DoubleQuotes(ownerId), DoubleQuotes(start),
               DoubleQuotes(userChargeId));
    return sql;
}

}  // namespace

CString RoomOwnerDate(const CString& roomNum)
{
    const CString num = DoubleQuotes(roomNum);
    CString sql;
    // The room's ownerid may belong to a person or a company, so both tables are searched:
    // belongdate counts for a person, bpactdate for a company.
    sql.Format("(select top 1 o.belongdate from ownerinfo o, room r where r.ownerid = o.id and r.num = '%s') "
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
        // Rows of a style not named here get no statement. One periodic row, one 物业费 row and one
        // of another style give two strings.
        if (style == "周期性费用" || style == "采暖费") {
            statements.push_back(StartingRow(roomNum, ownerId, name, StartDate(name, style), row[2]));
        } else if (style == "物业费") {
            // This style takes the owner date itself as its start and adds no othercharge row.
            sql.Format("update usercharge set bdate = '%s' where id = '%s'", DoubleQuotes(ownerDate), DoubleQuotes(row[2]));
            statements.push_back(sql);
        }
    }
    return statements;
}
