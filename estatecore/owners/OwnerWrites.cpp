#include "estatecore/owners/OwnerWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateStatements.h"
#include "estatecore/owners/HolderWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

const char* const kOwnerSaveFailed = "保存失败！";

// The room's assigned charges restarted for the holder from the date; false
// when a statement failed.
bool RunChargeRestart(const CString& roomNum, const CString& ownerId, const CString& ownerDate)
{
    return RunStatements(OwnerDateChargeStatements(roomNum, ownerId, ownerDate));
}

// The charges restart when the owner's move-in date stored for the room (""
// while the room does not point to the owner yet) differs from the new one;
// false when a statement failed.
bool RestartIfMoved(const RegisteredOwner& owner)
{
    CString sql;
    sql.Format("select top 1 o.belongdate from ownerinfo o, room r where\t\tr.ownerid = o.id and r.num = '%s' and o.id "
               "= '%s'",
               DoubleQuotes(owner.roomNum), DoubleQuotes(owner.ownerId));
    if (CAdoUtil::ExecuteString(sql) == owner.belongDate)
        return true;
    return RunChargeRestart(owner.roomNum, owner.ownerId, owner.belongDate);
}

// Another desk has changed the room or its owner since the list was read.
Notice RegistrationRefused(const CString& roomNum, const char* what)
{
    CString refusal;
    refusal.Format("房间%s%s，可能是其他操作员刚刚处理过。\n本次登记没有保存，请重新查找。", roomNum.GetString(), what);
    return {refusal, NoticeIcon::Warning, "提示"};
}

// A room the holder pointer did not change: gone, or holding another holder.
Notice HolderRefusal(const CString& roomNum)
{
    CString sql;
    sql.Format("select num from room where num = '%s'", DoubleQuotes(roomNum));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return RegistrationRefused(roomNum, "的业主已经变更");
    CString refusal;
    refusal.Format("房间%s已经不存在，可能是其他操作员刚刚删除。\n本次登记没有保存，请重新查找。", roomNum.GetString());
    return {refusal, NoticeIcon::Warning, "提示"};
}

bool Changed(const RegistrationRow& row)
{
    if (!row.listed || row.owner.ownerId != row.listedHolder)
        return true;
    for (const RegisteredOwnerColumn& column : kRegisteredOwnerColumns) {
        if (row.owner.*column.value != *row.listed.*column.value)
            return true;
    }
    return false;
}

// The recorded owner's row, written only while it holds what the list read;
// what the registration does not show (photo, car-space use date, flags)
// stays.
Notice UpdateOwner(const RegistrationRow& row)
{
    CString assignments;
    std::vector<const char*> columns;
    std::vector<CString> listed;
    for (const RegisteredOwnerColumn& column : kRegisteredOwnerColumns) {
        assignments += CString(column.column) + "='" + DoubleQuotes(row.owner.*column.value) + "',";
        columns.push_back(column.column);
        listed.push_back(*row.listed.*column.value);
    }
    if (!RunStatements(RenamedHolderStatements("ownerinfo", row.owner.ownerId, row.owner.name)))
        return WriteFailed(kOwnerSaveFailed);
    CString sql;
    sql.Format("UPDATE OWNERINFO SET %sROOMID='%s' WHERE ID='%s'", assignments, DoubleQuotes(row.owner.roomNum),
               DoubleQuotes(row.owner.ownerId));
    const long changed = CAdoUtil::ExecuteChanges(sql + StillAsRead(columns, listed));
    if (changed < 0)
        return WriteFailed(kOwnerSaveFailed);
    if (changed == 0)
        return RegistrationRefused(row.owner.roomNum, "的业主资料已经被修改或删除");
    return {};
}

Notice InsertOwner(const RegisteredOwner& owner)
{
    CString columns, values;
    for (const RegisteredOwnerColumn& column : kRegisteredOwnerColumns) {
        columns += CString(column.column) + ",";
        values += "'" + DoubleQuotes(owner.*column.value) + "',";
    }
    CString sql;
    sql.Format("INSERT INTO OWNERINFO (ID,PID,%sROOMID) VALUES ('%s','1',%s'%s')", columns, DoubleQuotes(owner.ownerId),
               values, DoubleQuotes(owner.roomNum));
    if (!CAdoUtil::ExecuteNonQuerySql(sql))
        return WriteFailed(kOwnerSaveFailed);
    return {};
}

// The room's holder, written only while it is the one the list read, and the
// owner's row.
Notice WriteOwner(const RegistrationRow& row)
{
    const RegisteredOwner& owner = row.owner;
    CString sql;
    sql.Format("UPDATE ROOM SET OWNERID ='%s', udate = '%s' WHERE NUM = '%s'", DoubleQuotes(owner.ownerId),
               DoubleQuotes(owner.belongDate), DoubleQuotes(owner.roomNum));
    const long changed = CAdoUtil::ExecuteChanges(sql + StillAsRead({"OWNERID"}, {row.listedHolder}));
    if (changed < 0)
        return WriteFailed(kOwnerSaveFailed);
    if (changed == 0)
        return HolderRefusal(owner.roomNum);
    return row.listed ? UpdateOwner(row) : InsertOwner(owner);
}

}  // namespace

const RegisteredOwnerColumn kRegisteredOwnerColumns[18] = {
    {"NAME", &RegisteredOwner::name},
    {"SEX", &RegisteredOwner::sex},
    {"NATIVEPLACE", &RegisteredOwner::nativePlace},
    {"TELEPHONE", &RegisteredOwner::telephone},
    {"HANDSET", &RegisteredOwner::handset},
    {"DWELLINGPLACE", &RegisteredOwner::dwellingPlace},
    {"FOLK", &RegisteredOwner::folk},
    {"IDCARDNUMBER", &RegisteredOwner::idCardNumber},
    {"BIRTHDAY", &RegisteredOwner::birthday},
    {"MARRIAGESTATUS", &RegisteredOwner::marriageStatus},
    {"DEGREE", &RegisteredOwner::degree},
    {"COMPANY", &RegisteredOwner::company},
    {"EMAIL", &RegisteredOwner::email},
    {"HOUSENUMBER", &RegisteredOwner::houseNumber},
    {"HOUSEPACTNUMBER", &RegisteredOwner::housePactNumber},
    {"RECEIVEDATE", &RegisteredOwner::receiveDate},
    {"BELONGDATE", &RegisteredOwner::belongDate},
    {"REMARK", &RegisteredOwner::remark},
};

Notice RestartRoomCharges(const HolderDateChange& change)
{
    CTransactionGuard guard;
    CString sql;
    sql.Format("select ownerid from room where num = '%s'", DoubleQuotes(change.roomNum));
    const CString ownerId = CAdoUtil::ExecuteString(sql);
    const CString ownerDate = ownerId.IsEmpty() ? CString() : RoomOwnerDate(change.roomNum);
    const bool restart = !ownerId.IsEmpty() && ownerDate != change.oldOwnerDate;
    if (restart && (!RunChargeRestart(change.roomNum, ownerId, ownerDate) || !Session().UpdateRoom(change.roomNum)))
        return WriteFailed(kOwnerSaveFailed, guard.GetLastError());
    if (!guard.Commit())
        return WriteFailed(kOwnerSaveFailed, guard.GetLastError());
    return {};
}

Notice RegisterCellOwners(const CellRegistration& registration)
{
    CTransactionGuard guard;
    for (const RegistrationRow& row : registration.rows) {
        if (!Changed(row))
            continue;
        // The stored move-in date is read before the owner's row changes it.
        if (!RestartIfMoved(row.owner))
            return WriteFailed(kOwnerSaveFailed, guard.GetLastError());
        if (Notice outcome = WriteOwner(row))
            return outcome;
    }
    CString sql;
    sql.Format("SELECT num FROM cell WHERE ID = '%s'", DoubleQuotes(registration.cellId));
    if (!Session().UpdateRoom(CAdoUtil::ExecuteString(sql) + "-%") || !guard.Commit())
        return WriteFailed(kOwnerSaveFailed, guard.GetLastError());
    return {};
}
