/*
 * Puts charge items on the rooms of buildings, takes them off again, deletes them, and translates
 * between buildings and ticks in the area tree. An assignment is one buildingcharge row per
 * building plus one usercharge row per room. The building-wide writes run under a
 * CTransactionGuard and return a Notice, which is empty on success; a refusal returns before
 * Commit. From the tree, CheckedBuildings and then BuildingsOfItems supply the building list these
 * functions take.
 */
#include "estatecore/charges/ChargeAssignment.h"

#include "estatecore/charges/ChargeRules.h"
#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/RowGate.h"

namespace {

// The rooms of the building: number, holder.
CAdoRows RoomsOf(const CString& buildingId)
{
    CString sql;
    // Rooms hang below cells and cells below the building, hence the join. A null holder is turned
    // into an empty string, which AddChargeToRoom reads as a vacant room.
    sql.Format("select r.num, isnull(r.ownerid, '') from room r, cell c where r.pid = c.id and c.pid = '%s' "
               "order by r.num",
               DoubleQuotes(buildingId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return rows;
}

// The category is part of the test, so an item of the same name in another category does not
// count.
BOOL RoomHasItem(const CString& room, const CString& name, const CString& category)
{
    CString exists;
    exists.Format("select id from usercharge where chargetype = '%s' and style = '%s' and roomid = '%s'",
                  DoubleQuotes(name), DoubleQuotes(category), DoubleQuotes(room));
    return !CAdoUtil::ExecuteString(exists).IsEmpty();
}

// Starts the room's property fee at its holder's date, as registering the
// holder does; FALSE when the holder has no date.
BOOL StartPropertyFee(const CString& room, const CString& userChargeId)
{
    const CString ownerDate = RoomOwnerDate(room);
    if (ownerDate.IsEmpty())
        return FALSE;
    CString update;
    update.Format("update usercharge set bdate = '%s' where id = '%s'", DoubleQuotes(ownerDate),
                  DoubleQuotes(userChargeId));
    CAdoUtil::ExecuteNonQuerySql(update);
    return TRUE;
}

// Collected records of the item in the building's rooms: a room belongs to
// the building when its number begins with one of its cells' numbers and "-".
int CollectedRecords(const CString& name, const CString& buildingId)
{
    CString inBuilding;
    // This text passes through Format once, so %% becomes the % of the pattern; below it is only
    // an argument and is not expanded again. The dash keeps cells apart: cell 3-1 matches room
    // 3-1-201 but not 3-10-201.
    inBuilding.Format("exists (select 1 from cell c where c.pid = '%s' and roomid like c.num + '-%%')",
                      DoubleQuotes(buildingId));
    CString sql;
    // Each table has its own mark of a collected record: oncecharge needs the sign 已收, othercharge
    // an opid, and in propertyfee every row of the name counts.
    sql.Format("select (select count(*) from oncecharge where name = '%s' and sign = '已收' and %s) + "
               "(select count(*) from propertyfee where name = '%s' and %s) + "
               "(select count(*) from othercharge where name = '%s' and opid is not null and %s)",
               DoubleQuotes(name), inBuilding, DoubleQuotes(name), inBuilding, DoubleQuotes(name), inBuilding);
    return CAdoUtil::ExecuteInt(sql);
}

Notice ChargedFeeRefusal(const CString& name)
{
    return {"“" + name + "”费用中存在有收费记录的，不能删除，你可以选择停用些费用！", NoticeIcon::Information};
}

// Inside the caller's guard.
void RemoveFromBuilding(const CString& name, const ChargeBuilding& building)
{
    CString sql;
    sql.Format("delete usercharge where chargetype = '%s' and roomid in "
               "(select r.num from room r, cell c where r.pid = c.id and c.pid = '%s');"
               "delete buildingcharge where buildingid = '%s' and chargename = '%s'",
               DoubleQuotes(name), DoubleQuotes(building.id), DoubleQuotes(building.id), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(building.num + "%");
}

// Goes through the buildings before anything is removed from them; a single collected record in
// one building refuses the whole request.
Notice RefuseCollected(const CString& name, const std::vector<ChargeBuilding>& buildings)
{
    for (const ChargeBuilding& building : buildings) {
        if (CollectedRecords(name, building.id) > 0)
            return ChargedFeeRefusal(name);
    }
    return {};
}

}  // namespace

std::vector<ChargeBuilding> BuildingsByIds(const std::vector<CString>& ids)
{
    std::vector<ChargeBuilding> buildings;
    for (const CString& id : ids) {
        CString sql;
        sql.Format("select num from building where id = '%s'", DoubleQuotes(id));
        buildings.push_back({id, CAdoUtil::ExecuteString(sql)});
    }
    return buildings;
}

// Does not look for an existing row and opens no transaction; AddChargeToBuildings does both
// around it. FALSE does not mean the insert failed: the row is there, but its property fee has no
// start date.
BOOL AddChargeToRoom(const CString& room, const CString& ownerId, const CString& name, const CString& category)
{
    // The id is made here rather than by the insert, because the starting statements and
    // StartPropertyFee refer to the new row by it.
    const CString id = CMyHelper::CreateGUID();
    CString insert;
    insert.Format("insert into usercharge(id, pid, roomid, chargetype, style) values('%s', '0', '%s', '%s', '%s')", id,
                  DoubleQuotes(room), DoubleQuotes(name), DoubleQuotes(category));
    CAdoUtil::ExecuteNonQuerySql(insert);
    for (const CString& statement : StartingChargeStatements(room, ownerId, name, category, id))
        CAdoUtil::ExecuteNonQuerySql(statement);
    // Only a property fee in an occupied room needs the holder's date; a vacant room counts as
    // complete.
    if (ownerId.IsEmpty() || category != "物业费")
        return TRUE;
    return StartPropertyFee(room, id);
}

// Both results report a successful save. Rooms without a start date turn it into a warning that
// lists them, such as 101、102.
Notice AssignedNotice(const CString& saved, const std::vector<CString>& roomsWithoutStart)
{
    if (roomsWithoutStart.empty())
        return {saved, NoticeIcon::Information, "成功"};
    CString rooms;
    for (const CString& room : roomsWithoutStart)
        rooms += (rooms.IsEmpty() ? "" : "、") + room;
    return {saved + "\n以下房间的住户没有入住日期，物业费尚无起始日期，不会计费，请先填写住户的入住日期：\n" + rooms,
            NoticeIcon::Warning, "提示"};
}

Notice AddChargeToBuildings(const CString& name, const CString& category, const std::vector<ChargeBuilding>& buildings,
                            std::vector<CString>& roomsWithoutStart)
{
    CTransactionGuard guard;
    for (const ChargeBuilding& building : buildings) {
        CString exists;
        exists.Format("select id from buildingcharge where chargename = '%s' and buildingid = '%s'", DoubleQuotes(name),
                      DoubleQuotes(building.id));
        // An existing assignment is kept, so adding the item again is allowed and fills in just
        // the rooms that lack it.
        if (CAdoUtil::ExecuteString(exists).IsEmpty()) {
            CString insert;
            insert.Format("insert into buildingcharge(id, pid, buildingid, chargename) values('%s', 0, '%s', '%s')",
                          CMyHelper::CreateGUID(), DoubleQuotes(building.id), DoubleQuotes(name));
            CAdoUtil::ExecuteNonQuerySql(insert);
        }
        for (const auto& room : RoomsOf(building.id)) {
            // The order of the tests matters: a room that has the item is skipped before
            // AddChargeToRoom could insert a second row. Only rooms added just now without a start
            // date are reported.
            if (!RoomHasItem(room[0], name, category) && !AddChargeToRoom(room[0], room[1], name, category))
                roomsWithoutStart.push_back(room[0]);
        }
        CPopedomMng::GetPopedomMng()->UpdateRoom(building.num + "%");
    }
    // roomsWithoutStart may already hold rooms when the commit fails, so it has meaning only
    // together with an empty Notice.
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice RemoveChargeFromBuildings(const CString& name, const std::vector<ChargeBuilding>& buildings)
{
    CTransactionGuard guard;
    // The check runs under the same guard as the deletes, and before the first of them.
    if (Notice refused = RefuseCollected(name, buildings))
        return refused;
    for (const ChargeBuilding& building : buildings)
        RemoveFromBuilding(name, building);
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

// The category decides which table is searched. For a category outside these branches sql stays
// empty and nothing is refused. In othercharge, rows with a charge of '0' or without an opid are
// not counted.
Notice ChargeRecordsRefusal(const CString& name, const CString& category)
{
    CString sql;
    if (category == "物业费")
        sql.Format("select count(*) from propertyfee where style = '物业费' and name = '%s'", DoubleQuotes(name));
    else if (CountsFromStartingRow(category))
        sql.Format("select count(*) from othercharge where name = '%s' and charge <> '0' and opid is not null",
                   DoubleQuotes(name));
    else if (category == "其它费用")
        sql.Format("select count(*) from oncecharge where name = '%s'", DoubleQuotes(name));
    if (!sql.IsEmpty() && CAdoUtil::ExecuteInt(sql) > 0)
        return {"该费用已经存在数据记录，请清除数据记录后再删除此费用 ！", NoticeIcon::Information, "提示"};
    return {};
}

Notice DeleteChargeItem(const CString& name, const CString& listed, const CString& category,
                        const std::vector<ChargeBuilding>& buildings)
{
    CTransactionGuard guard;
    // listed is used as the whole SQL condition and must never be empty. It describes the item as
    // it was read, so no deleted row is reported as a change made meanwhile.
    if (CAdoUtil::ExecuteChanges("delete chargeitem where " + listed) == 0)
        return ChangedMeanwhile({"删除失败！", "删除"}, "费用“" + name + "”");
    // The item row is already deleted at this point, so a refusal here relies on returning without
    // Commit.
    if (Notice refused = ChargeRecordsRefusal(name, category))
        return refused;
    if (Notice refused = RefuseCollected(name, buildings))
        return refused;
    for (const ChargeBuilding& building : buildings)
        RemoveFromBuilding(name, building);
    CString sql;
    // Sweeps up assignments outside the given buildings as well. The style test spares rows of 车位费
    // in this statement.
    sql.Format("delete usercharge where chargetype = '%s' and style <> '车位费';"
               "delete buildingcharge where chargename = '%s'",
               DoubleQuotes(name), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsPattern);
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

// Finds buildings by estate name and building name, not by id, in a tree of root, estates and
// buildings. It only sets ticks and never clears any, so the caller clears old ones first.
void CheckAssignedBuildings(CTreeCtrl& tree, const CString& chargeName)
{
    CString sql;
    sql.Format("select e.name, b.name from buildingcharge bc, building b, estate e where bc.chargename = '%s' and "
               "b.id = bc.buildingid and e.id = b.pid",
               DoubleQuotes(chargeName));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    HTREEITEM root = tree.GetRootItem();
    for (const auto& row : rows) {
        for (HTREEITEM estate = root ? tree.GetChildItem(root) : nullptr; estate;
             estate = tree.GetNextSiblingItem(estate)) {
            if (tree.GetItemText(estate) != row[0])
                continue;
            HTREEITEM building = tree.GetChildItem(estate);
            while (building && tree.GetItemText(building) != row[1])
                building = tree.GetNextSiblingItem(building);
            // The search stops only once the building is found; otherwise it goes on to a later
            // estate of the same name.
            if (building) {
                tree.SetCheck(building, TRUE);
                break;
            }
        }
    }
}

// Reads the building level alone: a tick on the root or on an estate adds nothing unless its
// buildings are ticked too.
std::vector<HTREEITEM> CheckedBuildings(const CTreeCtrl& tree)
{
    std::vector<HTREEITEM> checked;
    HTREEITEM root = tree.GetRootItem();
    for (HTREEITEM estate = root ? tree.GetChildItem(root) : nullptr; estate;
         estate = tree.GetNextSiblingItem(estate)) {
        for (HTREEITEM building = tree.GetChildItem(estate); building; building = tree.GetNextSiblingItem(building)) {
            if (tree.GetCheck(building))
                checked.push_back(building);
        }
    }
    return checked;
}

std::vector<ChargeBuilding> BuildingsOfItems(const CTreeCtrl& tree, const std::vector<HTREEITEM>& items)
{
    std::vector<CString> ids;
    // The item data is a pointer to a CString with the building id. Pass only items that carry
    // such a pointer, while the strings behind the tree are still alive.
    for (HTREEITEM item : items)
        ids.push_back(*reinterpret_cast<CString*>(tree.GetItemData(item)));
    return BuildingsByIds(ids);
}
