/*
 * Removes rows of the estate structure, one kind per call, together with what lies below them. The
 * exported removals turn ids or conditions into targets and meet in RemoveStructure, which picks
 * the entry for the kind. RunRemoval then finds the rows, refuses if a charge names a room or car
 * space among or below them, queues arrears work and runs the composed statements, in that order
 * and in one transaction. Statements find their rows through nested subqueries, so children go
 * before parents. Listeners hear of the change after the commit, and ReportRemoval puts a refusal
 * or failure into words for the user.
 */
#include "estatecore/estate/EstateRemoval.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/Notice.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/estate/StructureChanges.h"
#include "platform/afx/win/Wnd.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <vector>

namespace {

// Subqueries of the ids below parents, the parents given as an IN list or a subquery.
CString QuotedId(const CString& id)
{
    return "'" + DoubleQuotes(id) + "'";
}

CString QuotedIds(const std::vector<CString>& ids)
{
    // The ids a and b become 'a','b'. No ids would give an empty text and the invalid IN (), which
    // RemoveStructure rules out by returning early for an empty target list.
    CString list;
    for (const CString& id : ids)
        list += (list.IsEmpty() ? "" : ",") + QuotedId(id);
    return list;
}

CString BuildingsOfEstates(const CString& estates)
{
    // The result is plain SQL text that fits the next helper's IN: for 'e1' it selects the
    // buildings of e1, and CellsOfBuildings wraps that text to select their cells. Nothing is run
    // here, so the rows are looked up when the finished statement executes.
    return "SELECT ID FROM BUILDING WHERE PID IN (" + estates + ")";
}

CString CellsOfBuildings(const CString& buildings)
{
    return "SELECT ID FROM CELL WHERE PID IN (" + buildings + ")";
}

CString RoomsOfCells(const CString& cells)
{
    return "SELECT id FROM ROOM WHERE pid IN (" + cells + ")";
}

CString ParkGroupsOfEstates(const CString& estates)
{
    return "SELECT id FROM PARKS WHERE pid IN (" + estates + ")";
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
    // The number comes back rather than the id, and an empty text means no charge was found.
    // RunRemoval needs just that difference, while ChargedRoomOf passes the number on to its
    // caller.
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
    // A car space is named by its number in both tables, but in different columns: pid in
    // propertyfee and roomid in refundment.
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
    // The side tables know a room by its number, which has to be read from ROOM. The room rows are
    // therefore deleted last; once they were gone, this subquery would find no numbers and the
    // side rows would stay behind.
    const CString numbers = "SELECT num FROM ROOM WHERE id IN (" + rooms + ")";
    statements.push_back("DELETE FROM usercharge WHERE ROOMID IN (" + numbers + ")");
    statements.push_back("DELETE FROM usermeter WHERE ROOMID IN (" + numbers + ")");
    statements.push_back("DELETE FROM watandelenum WHERE roomid IN (" + numbers + ")");
    statements.push_back("DELETE FROM oweinfo WHERE roomid IN (" + numbers + ")");
    statements.push_back("DELETE FROM GRAPHCELL WHERE ENTITYID IN (" + rooms + ")");
    statements.push_back("DELETE FROM ROOM WHERE id IN (" + rooms + ")");
}

// Cells: their rooms, the positions stored under them, the tiles showing
// them and the operators' rights on them.
void RemoveCellRows(const CString& cells, std::vector<CString>& statements)
{
    // Rooms are reached through their cell, and cells may itself be a query on CELL, so the CELL
    // rows stay until the last statement. The same pattern repeats at the levels above.
    RemoveRoomRows(RoomsOfCells(cells), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + cells + ") OR ENTITYID IN (" + cells + ")");
    statements.push_back("DELETE FROM cellpopedom WHERE cellid IN (" + cells + ")");
    statements.push_back("DELETE FROM CELL WHERE ID IN (" + cells + ")");
}

void RemoveBuildingRows(const CString& buildings, std::vector<CString>& statements)
{
    // Everything below the buildings comes first, because CellsOfBuildings has to find the
    // BUILDING rows when buildings is a subquery, as it is when an estate is removed.
    RemoveCellRows(CellsOfBuildings(buildings), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + buildings + ") OR ENTITYID IN (" + buildings + ")");
    statements.push_back("DELETE FROM BUILDING WHERE ID IN (" + buildings + ")");
}

// Car spaces with their fee settings, their holders' fee rows and their tiles.
void RemoveCarSpaceRows(const CString& carSpaces, std::vector<CString>& statements)
{
    // Fee settings refer to the car space's number in carid, and holders' fee rows carry it in
    // chargetype. Both are cleared while CARBARN can still translate ids into numbers.
    const CString numbers = "SELECT NUM FROM CARBARN WHERE ID IN (" + carSpaces + ")";
    statements.push_back("DELETE FROM carchargeitem WHERE carid IN (" + numbers + ")");
    statements.push_back("DELETE FROM usercharge WHERE chargetype IN (" + numbers + ")");
    statements.push_back("DELETE FROM GRAPHCELL WHERE ENTITYID IN (" + carSpaces + ")");
    statements.push_back("DELETE FROM CARBARN WHERE ID IN (" + carSpaces + ")");
}

void RemoveParkRows(const CString& parks, std::vector<CString>& statements)
{
    // Car spaces go first, found through their park. Operators' rights on a park sit in
    // cellpopedom under the park's id, in the same column that holds cell ids.
    RemoveCarSpaceRows(CarSpacesOfParks(parks), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + parks + ") OR ENTITYID IN (" + parks + ")");
    statements.push_back("DELETE FROM cellpopedom WHERE cellid IN (" + parks + ")");
    statements.push_back("DELETE FROM PARK WHERE ID IN (" + parks + ")");
}

void RemoveParkGroupRows(const CString& groups, std::vector<CString>& statements)
{
    // The PARKS rows are the groups and the PARK rows the single parks below them, so PARK is
    // emptied first and PARKS last.
    RemoveParkRows(ParksOfGroups(groups), statements);
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + groups + ") OR ENTITYID IN (" + groups + ")");
    statements.push_back("DELETE FROM PARKS WHERE id IN (" + groups + ")");
}

void RemoveEstateRows(const CString& estates, std::vector<CString>& statements)
{
    // The building branch and the park branch do not depend on each other, but both must be
    // complete before the estate row goes. Stores and stalls hang directly on the estate and have
    // no level of their own below them here.
    RemoveBuildingRows(BuildingsOfEstates(estates), statements);
    RemoveParkGroupRows(ParkGroupsOfEstates(estates), statements);
    statements.push_back("DELETE FROM STORE WHERE PID IN (" + estates + ")");
    statements.push_back("DELETE FROM STALL WHERE PID IN (" + estates + ")");
    statements.push_back("DELETE FROM GRAPHCELL WHERE PID IN (" + estates + ") OR ENTITYID IN (" + estates + ")");
    statements.push_back("DELETE FROM ESTATE WHERE ID IN (" + estates + ")");
}

// The cells keep the count of the rooms they keep.
void RemoveRoomsCounted(const CString& rooms, std::vector<CString>& statements)
{
    // The recount runs before the delete because the leaving rooms' rows tell which cells are
    // concerned. It therefore leaves those rooms out by id: a cell with 5 rooms that loses 2 gets
    // 3. Removing a whole cell goes through RemoveCellRows instead and needs no recount.
    statements.push_back("UPDATE CELL SET ROOMAMOUNT = (SELECT count(*) FROM ROOM r WHERE r.pid = CELL.ID AND "
                         "r.id NOT IN (" +
                         rooms + ")) WHERE ID IN (SELECT pid FROM ROOM WHERE id IN (" + rooms + "))");
    RemoveRoomRows(rooms, statements);
}

// The parks keep the count of the car spaces they keep.
void RemoveCarSpacesCounted(const CString& carSpaces, std::vector<CString>& statements)
{
    // As with rooms, the count is set while the car spaces still name their park, and the leaving
    // ones are excluded: 10 car spaces less 4 gives 6.
    statements.push_back(
        "UPDATE PARK SET CBAMOUNT = (SELECT count(*) FROM CARBARN c WHERE c.PID = PARK.ID AND c.ID NOT IN (" +
        carSpaces + ")) WHERE ID IN (SELECT PID FROM CARBARN WHERE ID IN (" + carSpaces + "))");
    RemoveCarSpaceRows(carSpaces, statements);
}

CString ChargedUnderEstates(const CString& estates)
{
    // Rooms are asked about first; the query on car spaces runs when no room has a charge.
    const CString room = FirstChargedRoom(RoomsOfCells(CellsOfBuildings(BuildingsOfEstates(estates))));
    return room.IsEmpty() ? FirstChargedCarSpace(CarSpacesOfParks(ParksOfGroups(ParkGroupsOfEstates(estates)))) : room;
}

// What a removal of each kind does with the ids of its rows (an IN list).
struct KindRemoval {
    // The table in which a target's condition is looked up; its ID column supplies the ids handed
    // to the functions below.
    const char* table;
    // Appends the deletes to the list without running them, so that RunRemoval can finish its
    // checks and queue the arrears first.
    void (*statements)(const CString& ids, std::vector<CString>& statements);
    // The first room or car space below that a money row names.
    CString (*firstCharged)(const CString& ids);
    // The car spaces that go with the rows, "" for none.
    CString (*carSpaces)(const CString& ids);
};

// The empty text makes RunRemoval skip the arrears queue for kinds that have no car spaces below
// them.
CString NoCarSpaces(const CString&)
{
    return {};
}

const KindRemoval& RemovalOf(RemovedKind kind)
{
    // The kind's numeric value is the index, so the entries must stand in the order of
    // RemovedKind, and a new kind needs its entry at the matching place. Rooms and car spaces use
    // the counting variants because their cell or park stays. For car spaces the ids are
    // themselves the car spaces to queue.
    static const KindRemoval kinds[] = {
        {"ESTATE", RemoveEstateRows, ChargedUnderEstates,
         [](const CString& ids) { return CarSpacesOfParks(ParksOfGroups(ParkGroupsOfEstates(ids))); }},
        {"BUILDING", RemoveBuildingRows,
         [](const CString& ids) { return FirstChargedRoom(RoomsOfCells(CellsOfBuildings(ids))); }, NoCarSpaces},
        {"CELL", RemoveCellRows, [](const CString& ids) { return FirstChargedRoom(RoomsOfCells(ids)); }, NoCarSpaces},
        {"ROOM", RemoveRoomsCounted, FirstChargedRoom, NoCarSpaces},
        {"PARKS", RemoveParkGroupRows,
         [](const CString& ids) { return FirstChargedCarSpace(CarSpacesOfParks(ParksOfGroups(ids))); },
         [](const CString& ids) { return CarSpacesOfParks(ParksOfGroups(ids)); }},
        {"PARK", RemoveParkRows, [](const CString& ids) { return FirstChargedCarSpace(CarSpacesOfParks(ids)); },
         CarSpacesOfParks},
        {"CARBARN", RemoveCarSpacesCounted, FirstChargedCarSpace, [](const CString& ids) { return ids; }},
    };
    return kinds[static_cast<int>(kind)];
}

// The rooms whose holders' fee rows name one of the car spaces: their arrears
// of those car spaces go with the rows.
CString HolderRoomsOf(const CString& carSpaces)
{
    // Goes from car-space ids to their numbers and from there to the holders' rooms. It reads both
    // CARBARN and usercharge, so it gives nothing once the removal's deletes have run.
    return "SELECT roomid FROM usercharge WHERE chargetype IN (SELECT NUM FROM CARBARN WHERE ID IN (" + carSpaces +
           "))";
}

// Inside the removal's transaction: the ids of the rows the targets find,
// or the name of the first target that finds none.
bool FindRows(const char* table, const std::vector<RemovalTarget>& rows, std::vector<CString>& ids, CString& missing)
{
    // A condition may match several rows, and all their ids are taken. The first target without a
    // row stops the search, so one vanished row refuses the whole request.
    for (const RemovalTarget& row : rows) {
        CAdoRows found;
        CAdoUtil::ReadRows(CString("SELECT ID FROM ") + table + " WHERE " + row.condition, found);
        if (found.empty()) {
            // Targets built from bare ids carry an empty name; ReportRemoval then falls back on
            // the name its caller gives.
            missing = row.name;
            return false;
        }
        for (const std::vector<CString>& id : found)
            ids.push_back(id.front());
    }
    return true;
}

// The check for charged rooms or car spaces runs inside the same
// transaction as the deletes, so it still holds for them. The rooms holding
// any of the car spaces removed are queued for the arrears service in it.
Removal RunRemoval(const KindRemoval& kind, const std::vector<RemovalTarget>& rows, std::vector<CString>& removed)
{
    // Opened before the rows are looked up, so that finding, checking, queueing and deleting share
    // one transaction. The two refusals below return before anything has been written.
    CTransactionGuard guard;
    CString missing;
    if (!FindRows(kind.table, rows, removed, missing))
        return {RemovalOutcome::ChangedMeanwhile, {}, missing};
    const CString ids = QuotedIds(removed);
    if (!kind.firstCharged(ids).IsEmpty())
        return {RemovalOutcome::HasCharges, {}, {}};
    // The holders' rooms must be queued before the deletes, since the query that finds them reads
    // the very rows that are about to go.
    const CString carSpaces = kind.carSpaces(ids);
    if (!carSpaces.IsEmpty())
        Session().UpdateRooms(HolderRoomsOf(carSpaces));
    // The deletes are composed from the ids found above, not from the targets' conditions, so they
    // cover the same rows as the charge check.
    std::vector<CString> statements;
    kind.statements(ids, statements);
    RunStatements(statements);
    // Commit decides between removed and failed; on failure the guard's error text travels with
    // the result for ReportRemoval to show.
    if (guard.Commit())
        return {RemovalOutcome::Removed, {}, {}};
    return {RemovalOutcome::Failed, guard.GetLastError(), {}};
}

// Lets the removals by id share the path of those by condition. The name stays empty, as a bare id
// has nothing to show the user.
std::vector<RemovalTarget> WithIds(const std::vector<CString>& ids)
{
    std::vector<RemovalTarget> rows;
    for (const CString& id : ids)
        rows.push_back({"ID = " + QuotedId(id), {}});
    return rows;
}

}  // namespace

BOOL ReportRemoval(CWnd* owner, const Removal& removal, const CString& name)
{
    // TRUE means the rows are gone and the caller may go on; the other outcomes show a message and
    // give FALSE.
    if (removal == RemovalOutcome::Removed)
        return TRUE;
    if (removal == RemovalOutcome::HasCharges) {
        CString text;
        text.Format("%s有收费记录，要删除%s，请先删除它的收费记录！！", name, name);
        owner->MessageBox(text, "提示", MB_OK | MB_ICONINFORMATION);
    } else if (removal == RemovalOutcome::ChangedMeanwhile) {
        // The row that had vanished is named if its target carried a name, which matters when
        // several rows were to go at once; otherwise the caller's name is used.
        ShowNotice(owner,
                   ChangedMeanwhile({"删除失败", "删除"}, removal.changedRow.IsEmpty() ? name : removal.changedRow));
    } else {
        ShowNotice(owner, WriteFailed("删除失败", removal.failure));
    }
    return FALSE;
}

CString ChargedRoomOf(const CString& roomId)
{
    // Lets a caller ask before it tries a removal. The answer does not bind a later one:
    // RunRemoval checks again in its own transaction.
    return FirstChargedRoom(QuotedId(roomId));
}

Removal RemoveStructure(RemovedKind kind, const std::vector<RemovalTarget>& rows)
{
    // Nothing to remove counts as success, without a transaction and without telling the
    // listeners.
    if (rows.empty())
        return {RemovalOutcome::Removed, {}, {}};
    // Receives the ids as found in the table. It may be partly filled after a refusal, so it is
    // used for the Removed outcome alone.
    std::vector<CString> removed;
    const Removal removal = RunRemoval(RemovalOf(kind), rows, removed);
    // RunRemoval has returned and its transaction is over, so listeners that read the tables find
    // the rows gone. They get the ids of the rows asked for, not of those below: for a building
    // its own id, not those of its cells.
    if (removal == RemovalOutcome::Removed)
        TellStructureChanged(StructureChange::Removed, removed);
    return removal;
}

Removal RemoveEstate(const CString& estateId)
{
    return RemoveStructure(RemovedKind::Estate, WithIds({estateId}));
}

Removal RemoveBuilding(const CString& buildingId)
{
    return RemoveStructure(RemovedKind::Building, WithIds({buildingId}));
}

Removal RemoveCell(const CString& cellId)
{
    return RemoveStructure(RemovedKind::Cell, WithIds({cellId}));
}

Removal RemoveRoom(const CString& roomId)
{
    return RemoveStructure(RemovedKind::Room, WithIds({roomId}));
}

Removal RemoveRooms(const std::vector<CString>& roomIds)
{
    // The rooms go together or not at all: one with a charge, or one no longer there, keeps the
    // others too. The same holds for several parks or car spaces.
    return RemoveStructure(RemovedKind::Room, WithIds(roomIds));
}

Removal RemoveParkGroup(const CString& parkGroupId)
{
    return RemoveStructure(RemovedKind::ParkGroup, WithIds({parkGroupId}));
}

Removal RemoveParks(const std::vector<CString>& parkIds)
{
    return RemoveStructure(RemovedKind::Park, WithIds(parkIds));
}

Removal RemoveCarSpaces(const std::vector<CString>& carSpaceIds)
{
    return RemoveStructure(RemovedKind::CarSpace, WithIds(carSpaceIds));
}
