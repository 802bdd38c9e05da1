/*
 * Prepares what must follow when a room's holder, the holder's date or the holder's name changes.
 * The functions only read the database; the changes come back as statements that the caller runs
 * in its own transaction, together with its own writes. An empty list means there is nothing to
 * do.
 */
#include "estatecore/charges/OwnerCharges.h"

#include "estatecore/charges/ChargeRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"

// The room's ownerid does not tell a person from a company, so the id is looked up in both tables.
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

// Only the property fee takes ownerDate. Periodic and heating items get their start date from
// StartingChargeStatements, and items of other styles are left alone.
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

std::vector<CString> RenamedHolderStatements(const char* table, const CString& holderId, const CString& newName,
                                             const CString& givenRoom)
{
    const CString id = DoubleQuotes(holderId);
    CString sql;
    sql.Format("select name from %s where id = '%s'", table, id);
    // The stored name is compared with the new one, so this must run before the holder's row is
    // updated; afterwards the two would be equal and no room would be queued.
    if (CAdoUtil::ExecuteString(sql) == newName)
        return {};
    // A page written before may have taken the given room from the holder for now.
    sql.Format("select num from room where ownerid = '%s'%s order by num", id,
               givenRoom.IsEmpty() ? CString() : " or num = '" + DoubleQuotes(givenRoom) + "'");
    const CString rooms = CPopedomMng::RoomList(sql);
    if (rooms.IsEmpty())
        return {};
    return {CPopedomMng::RoomQueueStatement(rooms)};
}
