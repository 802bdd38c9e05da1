/*
 * Composes the SQL that asks whether money rows hang on a place and the SQL that removes a place
 * with what lies below it. A check narrows the place to a condition on cells or parks, wraps it in
 * subqueries and looks for a matching id. A delete gathers its statements in a list, children
 * ahead of parents because children are found through rows that must still exist, and RunList
 * sends the list in one transaction. The deletes do not look at charges themselves, so a caller
 * has to ask the matching check first.
 */
#include "estatecore/estate/EstateDeletes.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <vector>

namespace {

// Money rows of rooms: the numbers and the ids come as lists of quoted
// values or as subqueries.
BOOL RoomsHaveCharges(const CString& roomNums, const CString& roomIds)
{
    // The first six tables name a room by its number and the last two by its id, so the arguments
    // must keep this order. An othercharge row without an opid does not count as a charge.
    CString sql;
    sql.Format("select id from propertyfee where roomid in (%s) union all "
               "select id from othercharge where roomid in (%s) and opid is not null union all "
               "select id from watandele where roomid in (%s) union all "
               "select id from oncecharge where roomid in (%s) union all "
               "select id from buycharge where roomid in (%s) union all "
               "select id from refundment where roomid in (%s) union all "
               "select id from fitmentapply where pid in (%s) union all "
               "select id from fithistory where pid in (%s)",
               roomNums, roomNums, roomNums, roomNums, roomNums, roomNums, roomIds, roomIds);
    return !CAdoUtil::ExecuteString(sql).IsEmpty();
}

CString Quoted(const CString& value)
{
    return "'" + DoubleQuotes(value) + "'";
}

// The rooms whose cell the condition on c selects.
BOOL RoomsOfCellsHaveCharges(const CString& cellCondition)
{
    // The same tail serves twice, since the charge tables need room numbers and the decoration
    // tables room ids. The condition has to use the alias c, as in c.pid = 'b1'.
    const CString rooms = " from room r, cell c where r.pid = c.id and " + cellCondition;
    return RoomsHaveCharges("select r.num" + rooms, "select r.id" + rooms);
}

// Car-space fees of the car spaces of the parks the condition on p selects.
BOOL CarSpacesHaveCharges(const CString& parkCondition)
{
    // A car-space fee keeps the car space's number, not its id, in pid; the join climbs from there
    // to the park.
    const CString sql = "select f.id from propertyfee f, carbarn b, park p where f.pid = b.num and b.pid = p.id and " +
                        parkCondition;
    return !CAdoUtil::ExecuteString(sql).IsEmpty();
}

CString With(const char* format, const CString& id)
{
    // The format needs a single %s between quotes; quotes within the id are doubled so that it
    // stays one literal.
    CString sql;
    sql.Format(format, DoubleQuotes(id));
    return sql;
}


// Statements that remove the cells a subquery selects, with everything below them.
std::vector<CString> CellsStatements(const CString& cells)
{
    // The rooms' tiles go before the rooms whose ids select them, and the cell rows go last
    // because cells is itself a query on that table.
    return {
        "delete from graphcell where pid in (" + cells + ") or entityid in (select id from room where pid in (" + cells + "))",
        "delete from room where pid in (" + cells + ")",
        "delete from cellpopedom where cellid in (" + cells + ")",
        "delete from graphcell where entityid in (" + cells + ")",
        "delete from cell where id in (" + cells + ")",
    };
}

std::vector<CString> ParkGroupsStatements(const CString& groups)
{
    // Parks are found through their group, so their tiles, car spaces and rights go while the park
    // rows can still be read. The parks rows go last, since groups is a query on them.
    const CString parks = "select id from park where pid in (" + groups + ")";
    return {
        "delete from graphcell where pid in (" + parks + ") or entityid in (select id from carbarn where pid in (" + parks + "))",
        "delete from carbarn where pid in (" + parks + ")",
        "delete from cellpopedom where cellid in (" + parks + ")",
        "delete from graphcell where pid in (" + groups + ") or entityid in (" + parks + ")",
        "delete from park where pid in (" + groups + ")",
        "delete from graphcell where entityid in (" + groups + ")",
        "delete from parks where id in (" + groups + ")",
    };
}

BOOL RunList(const std::vector<CString>& statements)
{
    // The first failing statement ends the loop and the rest are not sent; the result is Commit's
    // answer either way.
    CTransactionGuard guard;
    for (const CString& sql : statements) {
        if (!CAdoUtil::ExecuteNonQuerySql(sql))
            break;
    }
    return guard.Commit();
}

void Append(std::vector<CString>& to, const std::vector<CString>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

BOOL RoomHasChargeRecords(const CString& roomNum, const CString& roomId)
{
    return RoomsHaveCharges(Quoted(roomNum), Quoted(roomId));
}

BOOL CellHasChargeRecords(const CString& cellId)
{
    return RoomsOfCellsHaveCharges("c.id = " + Quoted(cellId));
}

BOOL BuildingHasChargeRecords(const CString& buildingId)
{
    return RoomsOfCellsHaveCharges("c.pid = " + Quoted(buildingId));
}

BOOL EstateHasChargeRecords(const CString& estateId)
{
    return RoomsOfCellsHaveCharges("c.pid in (select id from building where pid = " + Quoted(estateId) + ")") ||
           CarSpacesHaveCharges("p.pid in (select id from parks where pid = " + Quoted(estateId) + ")");
}

BOOL ParkGroupHasChargeRecords(const CString& groupId)
{
    return CarSpacesHaveCharges("p.pid = " + Quoted(groupId));
}

BOOL DeleteRoomRows(const CString& roomId)
{
    // Read while the room still exists, since its row names the cell. The recount runs after the
    // delete: a cell of 5 rooms is set to 4.
    const CString cellId = CAdoUtil::ExecuteString(With("select pid from room where id = '%s'", roomId));
    return RunList({
        With("delete from graphcell where entityid = '%s'", roomId),
        With("delete from room where id = '%s'", roomId),
        With("update cell set roomamount = (select count(*) from room where pid = cell.id) where id = '%s'", cellId),
    });
}


BOOL DeleteCellRows(const CString& cellId)
{
    return RunList(CellsStatements("select id from cell where id = " + Quoted(cellId)));
}

BOOL DeleteBuildingRows(const CString& buildingId)
{
    std::vector<CString> statements = CellsStatements("select id from cell where pid = " + Quoted(buildingId));
    statements.push_back("delete from graphcell where pid = " + Quoted(buildingId) + " or entityid = " + Quoted(buildingId));
    statements.push_back(With("delete from building where id = '%s'", buildingId));
    return RunList(statements);
}

BOOL DeleteParkGroupRows(const CString& groupId)
{
    return RunList(ParkGroupsStatements("select id from parks where id = " + Quoted(groupId)));
}

BOOL DeleteEstateRows(const CString& estateId)
{
    // This query reads the building table, so the cells and tiles found through it must go before
    // the building rows.
    const CString buildings = "select id from building where pid = " + Quoted(estateId);
    std::vector<CString> statements = CellsStatements("select id from cell where pid in (" + buildings + ")");
    statements.push_back("delete from graphcell where pid in (" + buildings + ") or entityid in (" + buildings + ")");
    statements.push_back("delete from building where pid = " + Quoted(estateId));
    Append(statements, ParkGroupsStatements("select id from parks where pid = " + Quoted(estateId)));
    statements.push_back("delete from graphcell where pid = " + Quoted(estateId) + " or entityid = " + Quoted(estateId));
    statements.push_back(With("delete from estate where id = '%s'", estateId));
    return RunList(statements);
}
