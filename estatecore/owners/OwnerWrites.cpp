#include "estatecore/owners/OwnerWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/RowGate.h"

namespace {

const char* const kSaveFailed = "保存失败！";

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

// The room's holder and the owner's row; a refusal when the room is gone.
Notice WriteOwner(const RegisteredOwner& owner)
{
    const CString num = DoubleQuotes(owner.roomNum);
    const CString ownerId = DoubleQuotes(owner.ownerId);
    CString sql;
    sql.Format("UPDATE ROOM SET OWNERID ='%s', udate = '%s' WHERE NUM = '%s'", ownerId, DoubleQuotes(owner.belongDate),
               num);
    const long changed = CAdoUtil::ExecuteChanges(sql);
    if (changed < 0)
        return WriteFailed(kSaveFailed);
    if (changed == 0) {
        CString refusal;
        refusal.Format("房间%s已经不存在，可能是其他操作员刚刚删除。\n本次登记没有保存，请重新查找。",
                       owner.roomNum.GetString());
        return {refusal, NoticeIcon::Warning, "提示"};
    }
    // An owner already recorded is updated, so that what the registration
    // does not show (photo, car-space use date, flags) stays.
    sql.Format("select ID from OWNERINFO where ID = '%s'", ownerId);
    const bool known = !CAdoUtil::ExecuteString(sql).IsEmpty();
    CString assignments, columns, values;
    for (const RegisteredOwnerColumn& column : kRegisteredOwnerColumns) {
        const CString value = DoubleQuotes(owner.*column.value);
        assignments += CString(column.column) + "='" + value + "',";
        columns += CString(column.column) + ",";
        values += "'" + value + "',";
    }
    if (known)
        sql.Format("UPDATE OWNERINFO SET %sROOMID='%s' WHERE ID='%s'", assignments, num, ownerId);
    else
        sql.Format("INSERT INTO OWNERINFO (ID,PID,%sROOMID) VALUES ('%s','1',%s'%s')", columns, ownerId, values, num);
    if (!CAdoUtil::ExecuteNonQuerySql(sql))
        return WriteFailed(kSaveFailed);
    return {};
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
        return WriteFailed(kSaveFailed, guard.GetLastError());
    if (!guard.Commit())
        return WriteFailed(kSaveFailed, guard.GetLastError());
    return {};
}

Notice RegisterCellOwners(const CellRegistration& registration)
{
    CTransactionGuard guard;
    for (const RegisteredOwner& owner : registration.owners) {
        // The stored move-in date is read before the owner's row changes it.
        if (!RestartIfMoved(owner))
            return WriteFailed(kSaveFailed, guard.GetLastError());
        if (Notice outcome = WriteOwner(owner))
            return outcome;
    }
    CString sql;
    sql.Format("SELECT num FROM cell WHERE ID = '%s'", DoubleQuotes(registration.cellId));
    if (!Session().UpdateRoom(CAdoUtil::ExecuteString(sql) + "-%") || !guard.Commit())
        return WriteFailed(kSaveFailed, guard.GetLastError());
    return {};
}
