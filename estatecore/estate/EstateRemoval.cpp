#include "estatecore/estate/EstateRemoval.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/estate/StructureChanges.h"
#include "platform/afx/win/Wnd.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <functional>
#include <vector>

namespace {

// Subqueries of the ids below a parent.
CString QuotedId(const CString& id)
{
    return "'" + DoubleQuotes(id) + "'";
}

CString BuildingsOfEstate(const CString& estateId)
{
    return "SELECT ID FROM BUILDING WHERE PID = " + QuotedId(estateId);
}

CString CellsOfBuildings(const CString& buildings)
{
    return "SELECT ID FROM CELL WHERE PID IN (" + buildings + ")";
}

CString RoomsOfCells(const CString& cells)
{
    return "SELECT id FROM ROOM WHERE pid IN (" + cells + ")";
}

CString ParkGroupsOfEstate(const CString& estateId)
{
    return "SELECT id FROM PARKS WHERE pid = " + QuotedId(estateId);
}

CString ParksOfGroups(const CString& groups)
{
    return "SELECT ID FROM PARK WHERE PID IN (" + groups + ")";
}

CString CarSpacesOfParks(const CString& parks)
{
    return "SELECT ID FROM CARBARN WHERE PID IN (" + parks + ")";
}

// The first room among the ids that a money row names: by number in the
// charge tables, by id in the decoration tables.
CString FirstChargedRoom(const CString& rooms)
{
    CString sql;
    sql.Format("SELECT TOP 1 r.num FROM ROOM r WHERE r.id IN (%s) AND ("
               "EXISTS (SELECT 1 FROM propertyfee f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM othercharge f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM watandele f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM oncecharge f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM buycharge f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM refundment f WHERE f.roomid = r.num) OR "
               "EXISTS (SELECT 1 FROM fitmentapply f WHERE f.pid = r.id) OR "
               "EXISTS (SELECT 1 FROM fithistory f WHERE f.pid = r.id))",
               rooms);
    return CAdoUtil::ExecuteString(sql);
}

CString FirstChargedCarSpace(const CString& carSpaces)
{
    CString sql;
    sql.Format("SELECT TOP 1 c.NUM FROM CARBARN c WHERE c.ID IN (%s) AND ("
               "EXISTS (SELECT 1 FROM propertyfee f WHERE f.pid = c.NUM) OR "
               "EXISTS (SELECT 1 FROM refundment f WHERE f.roomid = c.NUM))",
               carSpaces);
    return CAdoUtil::ExecuteString(sql);
}

// The rows that hang on rooms without being money: their charge items,
// meters and arrears, and the rooms' tiles.
void RemoveRoomRows(const CString& rooms, std::vector<CString>& statements)
{
    const CString numbers = "SELECT num FROM ROOM WHERE id IN (" + rooms + ")";
    statements.push_back("DELETE FROM usercharge WHERE ROOMID IN (" + numbers + ")");
    statements.push_back("DELETE FROM usermeter WHERE ROOMID IN (" + numbers + ")");
    statements.push_back("DELETE FROM watandelenum WHERE roomid IN (" + numbers + ")");
    statements.push_back("DELETE FROM oweinfo WHERE roomid IN (" + numbers + ")");
    statements.push_back("DELETE FROM GRAPHCELL WHERE ENTITYID IN (" + rooms + ")");
    statements.push_back("DELETE FROM ROOM WHERE id IN (" + rooms + ")");
}

// Cells (or parks): their rooms, the positions stored under them, the tiles
// showing them and the operators' rights on them.
void RemoveCells(const CString& cells, std::vector<CString>& statements)
{
    RemoveRoomRows(RoomsOfCells(cells), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + cells + ") OR ENTITYID IN (" + cells + ")");
    statements.push_back("DELETE FROM cellpopedom WHERE cellid IN (" + cells + ")");
    statements.push_back("DELETE FROM CELL WHERE ID IN (" + cells + ")");
}

void RemoveBuildings(const CString& buildings, std::vector<CString>& statements)
{
    RemoveCells(CellsOfBuildings(buildings), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + buildings + ") OR ENTITYID IN (" + buildings + ")");
    statements.push_back("DELETE FROM BUILDING WHERE ID IN (" + buildings + ")");
}

// Car spaces with their fee settings, their holders' fee rows and their tiles.
void RemoveCarSpaceRows(const CString& carSpaces, std::vector<CString>& statements)
{
    const CString numbers = "SELECT NUM FROM CARBARN WHERE ID IN (" + carSpaces + ")";
    statements.push_back("DELETE FROM carchargeitem WHERE carid IN (" + numbers + ")");
    statements.push_back("DELETE FROM usercharge WHERE chargetype IN (" + numbers + ")");
    statements.push_back("DELETE FROM GRAPHCELL WHERE ENTITYID IN (" + carSpaces + ")");
    statements.push_back("DELETE FROM CARBARN WHERE ID IN (" + carSpaces + ")");
}

void RemoveParkRows(const CString& parks, std::vector<CString>& statements)
{
    RemoveCarSpaceRows(CarSpacesOfParks(parks), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + parks + ") OR ENTITYID IN (" + parks + ")");
    statements.push_back("DELETE FROM cellpopedom WHERE cellid IN (" + parks + ")");
    statements.push_back("DELETE FROM PARK WHERE ID IN (" + parks + ")");
}

CString QuotedIds(const std::vector<CString>& ids)
{
    CString list;
    for (const CString& id : ids)
        list += (list.IsEmpty() ? "" : ",") + QuotedId(id);
    return list;
}

void RemoveParkGroups(const CString& groups, std::vector<CString>& statements)
{
    RemoveParkRows(ParksOfGroups(groups), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + groups + ") OR ENTITYID IN (" + groups + ")");
    statements.push_back("DELETE FROM PARKS WHERE id IN (" + groups + ")");
}

// The rooms whose holders' fee rows name one of the car spaces: their arrears
// of those car spaces go with the rows.
CString HolderRoomsOf(const CString& carSpaces)
{
    return "SELECT roomid FROM usercharge WHERE chargetype IN (SELECT NUM FROM CARBARN WHERE ID IN (" + carSpaces +
           "))";
}

// Runs the statements unless the check finds a charged room or car space; the
// check runs inside the same transaction, so it still holds for the deletes.
// The rooms holding any of the car spaces removed (a subquery of their ids,
// empty for none) are queued for the arrears service in it.
Removal RunGuarded(const std::function<CString()>& firstCharged, const std::vector<CString>& statements,
                   const CString& carSpaces)
{
    CTransactionGuard guard;
    if (!firstCharged().IsEmpty())
        return {RemovalOutcome::HasCharges, {}};
    if (!carSpaces.IsEmpty())
        Session().UpdateRooms(HolderRoomsOf(carSpaces));
    RunStatements(statements);
    if (guard.Commit())
        return {RemovalOutcome::Removed, {}};
    return {RemovalOutcome::Failed, guard.GetLastError()};
}

// As RunGuarded; once the rows are gone, the views hear of the removed ones.
Removal RunRemoval(const std::vector<CString>& removed, const std::function<CString()>& firstCharged,
                   const std::vector<CString>& statements, const CString& carSpaces = CString())
{
    const Removal removal = RunGuarded(firstCharged, statements, carSpaces);
    if (removal == RemovalOutcome::Removed)
        TellStructureChanged(StructureChange::Removed, removed);
    return removal;
}

}  // namespace

BOOL ReportRemoval(CWnd* owner, const Removal& removal, const CString& name)
{
    if (removal == RemovalOutcome::Removed)
        return TRUE;
    if (removal == RemovalOutcome::HasCharges) {
        CString text;
        text.Format("%s有收费记录，要删除%s，请先删除它的收费记录！！", name, name);
        owner->MessageBox(text, "提示", MB_OK | MB_ICONINFORMATION);
    } else {
        ShowNotice(owner, WriteFailed("删除失败", removal.failure));
    }
    return FALSE;
}

CString ChargedRoomUnderEstate(const CString& estateId)
{
    const CString room = FirstChargedRoom(RoomsOfCells(CellsOfBuildings(BuildingsOfEstate(estateId))));
    return room.IsEmpty() ? FirstChargedCarSpace(CarSpacesOfParks(ParksOfGroups(ParkGroupsOfEstate(estateId)))) : room;
}

CString ChargedRoomUnderBuilding(const CString& buildingId)
{
    return FirstChargedRoom(RoomsOfCells(CellsOfBuildings("SELECT " + QuotedId(buildingId))));
}

CString ChargedRoomUnderCell(const CString& cellId)
{
    return FirstChargedRoom(RoomsOfCells("SELECT " + QuotedId(cellId)));
}

CString ChargedRoomOf(const CString& roomId)
{
    return FirstChargedRoom("SELECT " + QuotedId(roomId));
}

CString ChargedCarSpaceUnderParkGroup(const CString& parkGroupId)
{
    return FirstChargedCarSpace(CarSpacesOfParks(ParksOfGroups("SELECT " + QuotedId(parkGroupId))));
}

Removal RemoveEstate(const CString& estateId)
{
    std::vector<CString> statements;
    RemoveBuildings(BuildingsOfEstate(estateId), statements);
    RemoveParkGroups(ParkGroupsOfEstate(estateId), statements);
    statements.push_back("DELETE FROM STORE WHERE PID = " + QuotedId(estateId));
    statements.push_back("DELETE FROM STALL WHERE PID = " + QuotedId(estateId));
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID = " + QuotedId(estateId) +
                         " OR ENTITYID = " + QuotedId(estateId));
    statements.push_back("DELETE FROM ESTATE WHERE ID = " + QuotedId(estateId));
    return RunRemoval(
        {estateId}, [&] { return ChargedRoomUnderEstate(estateId); }, statements,
        CarSpacesOfParks(ParksOfGroups(ParkGroupsOfEstate(estateId))));
}

Removal RemoveBuilding(const CString& buildingId)
{
    std::vector<CString> statements;
    RemoveBuildings("SELECT " + QuotedId(buildingId), statements);
    return RunRemoval(
        {buildingId}, [&] { return ChargedRoomUnderBuilding(buildingId); }, statements);
}

Removal RemoveCell(const CString& cellId)
{
    std::vector<CString> statements;
    RemoveCells("SELECT " + QuotedId(cellId), statements);
    return RunRemoval(
        {cellId}, [&] { return ChargedRoomUnderCell(cellId); }, statements);
}

Removal RemoveRoom(const CString& roomId)
{
    return RemoveRooms({roomId});
}

Removal RemoveRooms(const std::vector<CString>& roomIds)
{
    CString rooms;
    for (const CString& id : roomIds)
        rooms += (rooms.IsEmpty() ? "" : ",") + QuotedId(id);
    if (rooms.IsEmpty())
        return {RemovalOutcome::Removed, {}};
    // The cells keep the count of the rooms they keep.
    std::vector<CString> statements{
        "UPDATE CELL SET ROOMAMOUNT = (SELECT count(*) FROM ROOM r WHERE r.pid = CELL.ID AND "
        "r.id NOT IN (" +
        rooms + ")) WHERE ID IN (SELECT pid FROM ROOM WHERE id IN (" + rooms + "))"};
    RemoveRoomRows(rooms, statements);
    return RunRemoval(
        roomIds, [&] { return FirstChargedRoom(rooms); }, statements);
}

Removal RemoveParkGroup(const CString& parkGroupId)
{
    std::vector<CString> statements;
    RemoveParkGroups("SELECT " + QuotedId(parkGroupId), statements);
    return RunRemoval(
        {parkGroupId}, [&] { return ChargedCarSpaceUnderParkGroup(parkGroupId); }, statements,
        CarSpacesOfParks(ParksOfGroups("SELECT " + QuotedId(parkGroupId))));
}

Removal RemoveParks(const std::vector<CString>& parkIds)
{
    const CString parks = QuotedIds(parkIds);
    if (parks.IsEmpty())
        return {RemovalOutcome::Removed, {}};
    std::vector<CString> statements;
    RemoveParkRows("SELECT ID FROM PARK WHERE ID IN (" + parks + ")", statements);
    return RunRemoval(
        parkIds, [&] { return FirstChargedCarSpace(CarSpacesOfParks(parks)); }, statements, CarSpacesOfParks(parks));
}

Removal RemoveCarSpaces(const std::vector<CString>& carSpaceIds)
{
    const CString carSpaces = QuotedIds(carSpaceIds);
    if (carSpaces.IsEmpty())
        return {RemovalOutcome::Removed, {}};
    // The parks keep the count of the car spaces they keep.
    std::vector<CString> statements{
        "UPDATE PARK SET CBAMOUNT = (SELECT count(*) FROM CARBARN c WHERE c.PID = PARK.ID AND c.ID NOT IN (" +
        carSpaces + ")) WHERE ID IN (SELECT PID FROM CARBARN WHERE ID IN (" + carSpaces + "))"};
    RemoveCarSpaceRows("SELECT ID FROM CARBARN WHERE ID IN (" + carSpaces + ")", statements);
    return RunRemoval(
        carSpaceIds, [&] { return FirstChargedCarSpace(carSpaces); }, statements, carSpaces);
}
