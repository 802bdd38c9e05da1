/*
 * Puts a meter item on whole buildings, takes it off again and deletes the item itself. A
 * BUILDINGCHARGE row marks that a building has the item, and the USERMETER rows are its meters, so
 * both are written and deleted together. The changing calls open a transaction and return a
 * notice: an empty one means success, and a return before Commit rolls everything back.
 */
#include "estatecore/charges/MeterAssignment.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

// Adds one meter for each number the query returns in its first column. The column name goes into
// the statement unquoted, so it has to be a literal of the code, "roomid" or "cellid".
void InsertMeters(const CString& name, const CString& column, const CString& numbersSql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(numbersSql, rows);
    for (const auto& row : rows) {
        CString sql;
        sql.Format("insert into usermeter(id, pid, %s, chargename) values('%s', 0, '%s', '%s')", column,
                   CMyHelper::CreateGUID(), DoubleQuotes(row[0]), DoubleQuotes(name));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

void AddToBuilding(const CString& name, BOOL shared, const CString& style, const ChargeBuilding& building)
{
    CString sql;
    sql.Format("select id from buildingcharge where chargename = '%s' and buildingid = '%s'", DoubleQuotes(name),
               DoubleQuotes(building.id));
    // A building that has the item already is left as it is; without this check a second call
    // would add every meter again.
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return;
    sql.Format("insert into buildingcharge(id, pid, buildingid, chargename) values('%s', 0, '%s', '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(building.id), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
    const CString id = DoubleQuotes(building.id);
    // An item that is not shared gets a meter per room. A shared one gets a single meter under the
    // building's number for "区域分项", otherwise one per cell, and either number is stored in cellid.
    if (!shared)
        sql.Format("select r.num from room r, cell c where r.pid = c.id and c.pid = '%s'", id);
    else if (style == "区域分项")
        sql.Format("select num from building where id = '%s'", id);
    else
        sql.Format("select num from cell where pid = '%s'", id);
    InsertMeters(name, shared ? "cellid" : "roomid", sql);
}

}  // namespace

Notice AddMetersToBuildings(const CString& name, BOOL shared, const CString& style,
                            const std::vector<ChargeBuilding>& buildings)
{
    CTransactionGuard guard;
    for (const ChargeBuilding& building : buildings) {
        AddToBuilding(name, shared, style, building);
        CPopedomMng::GetPopedomMng()->UpdateRoom(building.num + "%");
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice RemoveMetersFromBuildings(const CString& name, const std::vector<ChargeBuilding>& buildings)
{
    CTransactionGuard guard;
    // All buildings are checked before the first delete, so a refusal comes before anything is
    // changed. The doubled percent sign is for Format; the pattern matches room numbers that begin
    // with the cell's number and a dash.
    for (const ChargeBuilding& building : buildings) {
        CString sql;
        sql.Format("select count(*) from watandele where name = '%s' and state = '已收' and "
                   "exists (select 1 from cell c where c.pid = '%s' and roomid like c.num + '-%%')",
                   DoubleQuotes(name), DoubleQuotes(building.id));
        if (CAdoUtil::ExecuteInt(sql) > 0)
            return {"“" + name + "”费用中存在收费记录的，不能将该费用删除！", NoticeIcon::Information};
    }
    for (const ChargeBuilding& building : buildings) {
        const CString id = DoubleQuotes(building.id);
        CString sql;
        // The caller does not say whether the item is shared, so the delete covers all three
        // places a meter can hang on: the rooms, the cells and the building's own number in
        // cellid.
        sql.Format(
            "delete usermeter where chargename = '%s' and (roomid in (select r.num from room r, cell c where "
            "r.pid = c.id and c.pid = '%s') or cellid in (select num from cell where pid = '%s') or cellid = '%s');"
            "delete buildingcharge where buildingid = '%s' and chargename = '%s'",
            DoubleQuotes(name), id, id, DoubleQuotes(building.num), id, DoubleQuotes(name));
        CAdoUtil::ExecuteNonQuerySql(sql);
        CPopedomMng::GetPopedomMng()->UpdateRoom(building.num + "%");
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

Notice MeterReadingsRefusal(const CString& name)
{
    CString sql;
    sql.Format("select id from watandele where name = '%s'", DoubleQuotes(name));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        return {};
    return {"该费用已经存在读数，请清除读数记录后再删除此表！", NoticeIcon::Information, "提示"};
}

Notice DeleteMeterItem(const CString& name, const CString& listed)
{
    CTransactionGuard guard;
    // The delete carries the listed values as its condition: no row changed means the item is no
    // longer as the list showed it. The readings are checked afterwards, and a refusal there
    // leaves without Commit, which brings the item back.
    if (CAdoUtil::ExecuteChanges("delete waterchargeitem where " + listed) == 0)
        return ChangedMeanwhile({"删除失败！", "删除"}, "费用“" + name + "”");
    if (Notice refused = MeterReadingsRefusal(name))
        return refused;
    CString sql;
    sql.Format("delete usermeter where chargename = '%s';delete buildingcharge where chargename = '%s'",
               DoubleQuotes(name), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The item may have had meters in any building, so all rooms are queued.
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsPattern);
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}
