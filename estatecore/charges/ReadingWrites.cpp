/*
 * Stores and deletes the readings of room meters (WATANDELE) and shared meters (APPORTIONCHARGE),
 * and adds or removes a room's meter. Each save opens a transaction, reads the meter's last
 * reading again and compares it with the one the form listed, then inserts the rows, queues the
 * rooms for the arrears service and commits. A return before Commit rolls back what was written. A
 * room reading is stored as owed, or in the grid as collected at once; a shared reading is split
 * into one-off charges of the rooms that share the meter.
 */
#include "estatecore/charges/ReadingWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeRules.h"
#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

#include <algorithm>
#include <set>

namespace {

// The texts are compared as numbers, since "99" sorts after "100" as text. An unchanged reading
// passes in both directions. With 120 before and 118 now, a meter that counts up is refused and
// one that counts down is accepted.
Notice AgainstDirection(const RoomReading& reading)
{
    const long double now = CStringHelper::atold(reading.reading);
    const long double before = CStringHelper::atold(reading.last);
    if (!reading.countsDown && before > now)
        return {"本次读数应该大于等于上次读数，请重新输入！", NoticeIcon::Warning, "警告"};
    if (reading.countsDown && before < now)
        return {"本次读数应该小于等于上次读数，请重新输入！", NoticeIcon::Warning, "警告"};
    return {};
}

// The first row the query reads, none when it reads none.
std::vector<CString> FirstRow(const CString& sql)
{
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    return rows.empty() ? std::vector<CString>() : rows.front();
}

// The refusal of a reading whose meter took another reading, or had its last
// one changed or deleted, since the form read it: the usage would be counted
// from a reading that is no longer the last.
Notice LastReadingMoved(const CString& meter)
{
    return ChangedMeanwhile({"保存失败！", "保存"}, meter + "读数");
}

// Has to run before the first insert of the grid: a row written by this save would itself become
// the last reading and look like another desk's.
Notice GridReadingsMoved(const GridReadings& readings)
{
    for (const GridReading& line : readings.lines) {
        // The whole row is compared, value and time, so a new reading of the same value is noticed
        // too. The listed row must come from GridLastReading as well, because LastRoomReading
        // filters and sorts differently.
        if (GridLastReading(line.room, line.name) != line.listed)
            return LastReadingMoved("房间" + line.room + "的" + line.name);
    }
    return {};
}

Notice SharedReadingsMoved(const SharedReadings& readings)
{
    // Only words the message; the comparison below uses the place as it is stored.
    const CString place = readings.style == "区域分项" ? "区域" : "单元";
    for (const SharedReading& line : readings.lines) {
        if (LastSharedReading(line.place, line.name, line.countsDown) != line.listed)
            return LastReadingMoved(place + line.place + "的" + line.name);
    }
    return {};
}

// A reading after a last one is collected as it is stored when every reading
// is charged as it is taken.
bool CollectedAtOnce(const GridReading& line, const GridReadings& readings)
{
    // A meter's first reading has nothing to count usage from, so it is never charged.
    // CollectionTime and ChargedLineSql both ask here, which keeps the rooms searched for a free
    // second the same as the rooms collected.
    return !readings.base && readings.chargeAll && !line.last.IsEmpty();
}

// The time the grid's collected rows are written under: one second that none
// of their rooms carries yet, so that a receipt of a room and time lists only
// the rows of one collection.
CString CollectionTime(const GridReadings& readings)
{
    // Each collected room is listed once. When nothing is collected the list stays empty and
    // FreeChargeTime returns the grid's time unchanged. If one of the rooms already has rows at
    // 10:00:00 and 10:00:01, a grid read at 10:00:00 is collected under 10:00:02.
    std::vector<CString> rooms;
    for (const GridReading& line : readings.lines) {
        if (CollectedAtOnce(line, readings) && std::find(rooms.begin(), rooms.end(), line.room) == rooms.end())
            rooms.push_back(line.room);
    }
    return FreeChargeTime(readings.time, rooms);
}

// A reading after a last one is owed, or collected with its fee under the
// collection's time; it is read at the grid's time either way.
CString ChargedLineSql(const GridReading& line, const GridReadings& readings, const CString& collectionTime)
{
    const CString time = DoubleQuotes(readings.time);
    const CString operatorId = DoubleQuotes(readings.operatorId);
    // This state stays for two cases: a line collected at once, and a first reading, which owes
    // nothing and keeps its charge time, amount and collector empty. A line with a last reading
    // that is not collected now becomes "未收" below.
    CString state = "已收";
    CString chargeTime;
    CString amount;
    CString collector;
    CString sql;
    if (CollectedAtOnce(line, readings)) {
        // Price and multiplier are taken from the item as it is stored now, not from the grid. If
        // the item has no row, both texts stay empty.
        sql.Format("select unitprice, mul from waterchargeitem where chargename = '%s'", DoubleQuotes(line.name));
        CAdoRows itemFee;
        CAdoUtil::ReadRows(sql, itemFee);
        const CString price = itemFee.empty() ? CString() : itemFee[0][0];
        const CString mul = itemFee.empty() ? CString() : itemFee[0][1];
        chargeTime = DoubleQuotes(collectionTime);
        // The usage is the one the grid line carries. A usage of 30 with multiplier "2.5" and unit
        // price 4 costs 30 × 2 × 4 = 240, because MeterFee uses the whole-number part of the
        // multiplier.
        amount = CStringHelper::FormateFloat(MeterFee(CStringHelper::atold(line.usage), mul, price), readings.digits);
        collector = operatorId;
    } else if (!line.last.IsEmpty()) {
        state = "未收";
    }
    // The holder and the reading the usage starts from go with the row, for
    // the bills and the arrears service.
    sql.Format("INSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME,\t\tREADING,STATE, reopid, chargetime, "
               "charge, OPID, ownerid, begindata) VALUES ('%s', '0', '%s', '%s','%s', \t\t'%s', '%s', '%s', '%s', "
               "'%s', '%s', '%s', (select isnull(ownerid, '') from room where num = '%s'), '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(line.room), DoubleQuotes(line.type), DoubleQuotes(line.name), time,
               DoubleQuotes(line.reading), state, operatorId, chargeTime, amount, collector, DoubleQuotes(line.room),
               DoubleQuotes(line.last.IsEmpty() ? line.reading : line.last));
    return sql;
}

// A base reading opens a new count: it is stored as "已收" without amount or charge time, and
// begindata is the reading itself, so its own usage is 0.
CString BaseLineSql(const GridReading& line, const GridReadings& readings)
{
    CString sql;
    sql.Format("\t\tINSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME,READING,STATE, reopid, ownerid, "
               "begindata) VALUES  \t\t('%s', '0', '%s', '%s','%s', '%s', '%s', '%s', '%s', "
               "(select isnull(ownerid, '') from room where num = '%s'), '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(line.room), DoubleQuotes(line.type), DoubleQuotes(line.name),
               DoubleQuotes(readings.time), DoubleQuotes(line.reading), "已收", DoubleQuotes(readings.operatorId),
               DoubleQuotes(line.room), DoubleQuotes(line.reading));
    return sql;
}

// The rooms that share a meter of the place: its occupied rooms whose holder moved in.
BOOL SharingRooms(const CString& place, const CString& style, CAdoRows& rooms)
{
    // For "区域分项" the place is a building number and the rooms come from all its cells; for any
    // other style it is a cell number. The result tells a failed read (FALSE) from a place without
    // sharing rooms (TRUE and no rows).
    CString sql;
    if (style == "区域分项")
        sql.Format("SELECT R.NUM FROM ROOM R, CELL C, BUILDING B WHERE R.OWNERID != '' AND R.OWNERID IS NOT NULL\t\t\t"
                   "AND R.PID = C.ID AND C.PID = B.ID AND B.NUM = '%s' AND R.ISBELONG = '是'",
                   DoubleQuotes(place));
    else
        sql.Format("SELECT R.NUM FROM ROOM R, CELL C WHERE R.OWNERID != '' AND R.OWNERID IS NOT NULL\t\t\t"
                   "AND R.PID = C.ID AND C.NUM = '%s' AND R.ISBELONG = '是'",
                   DoubleQuotes(place));
    return CAdoUtil::ReadRows(sql, rooms);
}

// The fee of the usage since the last reading, in equal one-off charges of
// the sharing rooms. FALSE when the rooms could not be read.
BOOL SplitOverRooms(const SharedReading& line, const CString& readingId, const SharedReadings& readings)
{
    CAdoRows rooms;
    if (!SharingRooms(line.place, readings.style, rooms))
        return FALSE;
    // With nobody to share the fee the reading is still stored, just without charges; the count
    // below is therefore never 0 when it divides.
    if (rooms.empty())
        return TRUE;
    const int count = static_cast<int>(rooms.size());
    // The sign is turned for a meter that counts down: from 500 to 480 gives -20 × -1 = 20 used.
    const double usage = static_cast<double>((CStringHelper::atold(line.reading) - CStringHelper::atold(line.last)) *
                                             (line.countsDown ? -1 : 1));
    const CString usageText = line.last + "-" + line.reading;
    CString sql;
    sql.Format("SELECT MUL, UNITPRICE FROM WATERCHARGEITEM WHERE CHARGENAME = '%s'", DoubleQuotes(line.name));
    CAdoRows item;
    CAdoUtil::ReadRows(sql, item);
    const CString mul = item.empty() ? CString() : item[0][0];
    const CString price = item.empty() ? CString() : item[0][1];
    CString remark;
    remark.Format("公摊费用,公摊方式:%s,用量：%s，共计用量%s，共计%d人分摊", readings.style.GetString(),
                  usageText.GetString(), CStringHelper::FormateFloat(usage, -1).GetString(), count);
    // The whole fee is worked out first and then divided by the number of rooms, whatever their
    // area. A usage of 20 at price 3 with an empty multiplier costs 60, which is 15 for each of 4
    // rooms.
    const CString share = CStringHelper::FormateFloat(MeterFee(usage, mul, price) / count, readings.digits);
    // Each charge carries the reading's id as its PID. ReadingDeletable finds collected shares by
    // it, and DeleteReading removes the shares with it.
    for (const auto& room : rooms) {
        // The holder goes with the charge, for the bills that name it.
        sql.Format("INSERT INTO ONCECHARGE(ID, PID, NAME, ROOMID, CHARGE,READTIME,REOPID,REMARK,amount,ownerid)\t\t\t"
                   "VALUES('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
                   "(select ownerid from room where num = '%s'))",
                   CMyHelper::CreateGUID(), DoubleQuotes(readingId), DoubleQuotes(line.name), DoubleQuotes(room[0]),
                   share, DoubleQuotes(readings.time), DoubleQuotes(readings.operatorId), DoubleQuotes(remark),
                   DoubleQuotes(usageText), DoubleQuotes(room[0]));
        CAdoUtil::ExecuteNonQuerySql(sql);
        // Queued here because StoreSharedReadings does not know which rooms were charged.
        CPopedomMng::GetPopedomMng()->UpdateRoom(room[0]);
    }
    return TRUE;
}

// Whether the operator has the edit right on the reading's room, or on the
// place of a shared meter; id is quoted.
bool MayEditReading(const CString& id, bool shared)
{
    // The room or place is looked up from the stored reading, so the right is checked on where the
    // reading really belongs. The id goes in as it is; quoting it again would change an id that
    // contains a quote.
    CString sql;
    if (shared) {
        sql.Format("select cellid from apportioncharge where id = '%s'", id.GetString());
        return CPopedomMng::GetPopedomMng()->HavePopedom(CAdoUtil::ExecuteString(sql), "e", CPopedomMng::CellOrPark);
    }
    sql.Format("select roomid from watandele where id = '%s'", id.GetString());
    return CPopedomMng::GetPopedomMng()->HavePopedom(CAdoUtil::ExecuteString(sql), "e", CPopedomMng::Room);
}

}  // namespace

// Refunded and blank readings do not count as the last one. When two readings have the same time,
// the one further along wins: of 100 and 120 it is 120 for a meter that counts up and 100 for one
// that counts down. The conversion to a number keeps "1000" above "999".
std::vector<CString> LastRoomReading(const CString& room, const CString& type, const CString& name, bool countsDown)
{
    CString sql;
    sql.Format("SELECT TOP 1 READING, READTIME FROM WATANDELE\t   WHERE ROOMID ='%s' AND TYPE ='%s' AND NAME ='%s' and "
               "isrefundment <> '已退' and isblank = '0' ORDER BY READTIME DESC,\t\tCONVERT(FLOAT,READING) %s",
               DoubleQuotes(room), DoubleQuotes(type), DoubleQuotes(name), countsDown ? "" : "DESC");
    return FirstRow(sql);
}

// Looks by room and item name only, without the type. The row holds reading and time, in that
// order, and is empty when the meter has no reading yet.
std::vector<CString> GridLastReading(const CString& room, const CString& name)
{
    CString sql;
    sql.Format("SELECT TOP 1 READING, READTIME FROM WATANDELE\t\tWHERE ROOMID ='%s' AND NAME ='%s' and "
               "isrefundment = '未退' and isblank = 0\t\tORDER BY READTIME desc",
               DoubleQuotes(room), DoubleQuotes(name));
    return FirstRow(sql);
}

// The reading stands in the first two columns and its date in the third. SharedReadingsMoved
// compares the whole row with the listed one, so changing the columns here changes what the listed
// row has to contain.
std::vector<CString> LastSharedReading(const CString& place, const CString& name, bool countsDown)
{
    CString sql;
    sql.Format("SELECT TOP 1 CDATA, CDATA, READDATE FROM APPORTIONCHARGE\t\tWHERE CELLID ='%s' AND NAME ='%s' "
               "ORDER BY READDATE DESC,CONVERT(FLOAT,CDATA) %s",
               DoubleQuotes(place), DoubleQuotes(name), countsDown ? "" : "DESC");
    return FirstRow(sql);
}

// Saves one reading from the form. The direction is checked only for an ordinary reading, since a
// base reading may start anywhere. An ordinary reading is stored as "未收" and counts from the last
// one; a base reading is stored as "已收" and counts from itself.
Notice SaveRoomReading(const RoomReading& reading)
{
    if (!reading.base) {
        if (Notice refused = AgainstDirection(reading))
            return refused;
    }
    CTransactionGuard guard;
    // Compared inside the transaction and before the insert, which would itself become the last
    // reading. LastRoomReading must be given the same type and direction the form used, or an
    // untouched meter could look changed.
    if (LastRoomReading(reading.room, reading.type, reading.name, reading.countsDown) != reading.listed)
        return LastReadingMoved("房间" + reading.room + "的" + reading.name);
    CString sql;
    // The holder and the reading the usage starts from go with the row, for
    // the bills and the arrears service.
    sql.Format("INSERT INTO WATANDELE(ID, PID, ROOMID,TYPE,NAME,READTIME,READING,STATE, reopid, ownerid, begindata) "
               "VALUES  \t('%s', '0', '%s', '%s','%s', '%s', '%s', '%s', '%s', "
               "(select isnull(ownerid, '') from room where num = '%s'), '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(reading.room), DoubleQuotes(reading.type),
               DoubleQuotes(reading.name), DoubleQuotes(reading.time), DoubleQuotes(reading.reading),
               reading.base ? "已收" : "未收", DoubleQuotes(reading.operatorId), DoubleQuotes(reading.room),
               DoubleQuotes(reading.base ? reading.reading : reading.last));
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(reading.room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// Gives a room a meter together with its opening reading, so that the first real reading has
// something to count from. The name is only checked for being empty; the rows are stored under the
// charge.
Notice AddRoomMeter(const NewRoomMeter& meter)
{
    if (meter.name.IsEmpty())
        return {"对不起，表名称不能为空。", NoticeIcon::Warning, "提示"};
    const CString room = DoubleQuotes(meter.room);
    const CString charge = DoubleQuotes(meter.charge);
    CTransactionGuard guard;
    CString sql;
    // A room has at most one meter of an item. The check is made in the transaction that inserts
    // the meter.
    sql.Format("SELECT 1 FROM USERMETER WHERE CHARGENAME = '%s' AND ROOMID = '%s'", charge, room);
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"该用户已经存在该表了，请核实。", NoticeIcon::Warning, "提示"};
    if (meter.reading.IsEmpty())
        return {"请你对表读数进行初始化。", NoticeIcon::Warning, "提示"};
    sql.Format("INSERT INTO USERMETER (ID, PID,ROOMID,CHARGENAME) VALUES \t\t('%s', '0', '%s', '%s')",
               CMyHelper::CreateGUID(), room, charge);
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The holder and the reading the next usage counts from go with the row,
    // for the bills and the arrears service.
    const CString time = DoubleQuotes(meter.time);
    const CString reading = DoubleQuotes(meter.reading);
    // The opening reading is stored as collected with a charge of 0 and its own time as charge
    // time. Because that charge time is set, ReadingDeletable refuses to delete this row later.
    sql.Format("INSERT INTO WATANDELE \t(ID, PID,ROOMID,TYPE, NAME,READTIME,READING, CHARGE, CHARGETIME,STATE, REOPID, "
               "OWNERID, BEGINDATA)\tVALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s','0', '%s', '已收', '%s', "
               "(select isnull(ownerid, '') from room where num = '%s'), '%s')",
               CMyHelper::CreateGUID(), room, DoubleQuotes(meter.type), charge, time, reading, time,
               DoubleQuotes(meter.operatorId), room, reading);
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(meter.room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

int UnpaidReadings(const CString& room, const CString& name)
{
    CString sql;
    sql.Format("select count(*) from watandele where name = '%s' and roomid = '%s' and STATE='未收'",
               DoubleQuotes(name), DoubleQuotes(room));
    return CAdoUtil::ExecuteInt(sql);
}

// Takes the meter off the room but leaves its readings in WATANDELE. Unpaid readings refuse the
// removal, and they are counted inside the transaction that deletes.
Notice RemoveRoomMeter(const CString& room, const CString& name)
{
    CTransactionGuard guard;
    if (UnpaidReadings(room, name) > 0)
        return {"该费用有欠费记录，请收费后再删除此表！", NoticeIcon::Information, "提示"};
    CString sql;
    sql.Format("DELETE USERMETER WHERE ROOMID = '%s' AND CHARGENAME = '%s'", DoubleQuotes(room), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(room);
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

// The inserts first, then each room once in the order of its first line.
Notice StoreGridReadings(const GridReadings& readings)
{
    CTransactionGuard guard;
    if (Notice moved = GridReadingsMoved(readings))
        return moved;
    // Fixed once for the whole grid before any row is inserted. Worked out line by line, the rows
    // just written would take the second, and one collection of a room would be spread over
    // several receipts.
    const CString collectionTime = CollectionTime(readings);
    std::vector<CString> rooms;
    std::set<CString> queued;
    for (const GridReading& line : readings.lines) {
        CAdoUtil::ExecuteNonQuerySql(readings.base ? BaseLineSql(line, readings)
                                                   : ChargedLineSql(line, readings, collectionTime));
        // The insert reports true only for a room not seen before, so a room with several meters
        // is queued once; the vector keeps the order that the set would lose.
        if (queued.insert(line.room).second)
            rooms.push_back(line.room);
    }
    for (const CString& room : rooms)
        CPopedomMng::GetPopedomMng()->UpdateRoom(room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// Stores the readings of shared meters and charges their usage to the rooms. The last readings of
// all lines are compared before the first insert, as in the grid, and one failing line undoes the
// whole list.
Notice StoreSharedReadings(const SharedReadings& readings)
{
    const CString operatorId = DoubleQuotes(readings.operatorId);
    CTransactionGuard guard;
    if (Notice moved = SharedReadingsMoved(readings))
        return moved;
    for (const SharedReading& line : readings.lines) {
        // Created ahead of the insert because the room charges made from this reading refer to it.
        const CString id = CMyHelper::CreateGUID();
        CString sql;
        sql.Format("\t\tINSERT INTO APPORTIONCHARGE(ID, PID, CELLID,NAME,READDATE,LDATA,CDATA,OPID) \t\tVALUES "
                   "('%s', '0', '%s', '%s','%s', '%s', '%s', '%s')",
                   id, DoubleQuotes(line.place), DoubleQuotes(line.name), DoubleQuotes(readings.time),
                   DoubleQuotes(line.last), DoubleQuotes(line.reading), operatorId);
        CAdoUtil::ExecuteNonQuerySql(sql);
        // A base reading and a meter's first reading have no usage to split and are only stored.
        // When the sharing rooms cannot be read, the return without Commit also takes back the
        // lines stored before.
        if (!readings.base && !line.last.IsEmpty() && !SplitOverRooms(line, id, readings))
            return WriteFailed("保存失败！", guard.GetLastError());
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// Only the last reading of its meter may go, and only while nothing made
// from it is collected: the next reading's usage is counted from it.
bool ReadingDeletable(const ReadingDeletion& deletion)
{
    const CString id = DoubleQuotes(deletion.id);
    if (!MayEditReading(id, deletion.shared))
        return false;
    // Both queries add two counts, and only a sum of 0 allows the deletion: later readings of the
    // same meter, and collected amounts, seen by a charge time that is set. With readings of March
    // and April, March finds one later reading and is refused, while April finds none. For a room
    // meter, blank readings do not count as later ones.
    CString sql;
    if (deletion.shared)
        sql.Format("select (select count(*) from apportioncharge a, apportioncharge r where r.id = '%s' and "
                   "a.cellid = r.cellid and a.name = r.name and a.readdate > r.readdate) + "
                   "(select count(*) from oncecharge where pid = '%s' and isnull(chargetime, '') <> '')",
                   id, id);
    else
        sql.Format(
            "select (select count(*) from watandele w, watandele r where r.id = '%s' and w.roomid = r.roomid and "
            "w.name = r.name and w.isblank = '0' and w.readtime > r.readtime) + "
            "(select count(*) from watandele where id = '%s' and isnull(chargetime, '') <> '')",
            id, id);
    return CAdoUtil::ExecuteInt(sql) == 0;
}

// A refusal comes back through refused together with an empty notice, so the caller has to look at
// refused before it takes the empty notice for success.
Notice DeleteReading(const ReadingDeletion& deletion, bool& refused)
{
    const CString id = DoubleQuotes(deletion.id);
    CTransactionGuard guard;
    refused = !ReadingDeletable(deletion);
    if (refused)  // nothing written: leaving the scope rolls back
        return {};
    CString sql;
    if (deletion.shared) {
        // The place is read before the delete, because afterwards no row is left to tell which
        // rooms to queue.
        sql.Format("select cellid from apportioncharge where id = '%s'", id);
        const CString cell = CAdoUtil::ExecuteString(sql);
        // The one-off charges made from the reading go with it; ReadingDeletable has made sure
        // that none of them is collected.
        sql.Format("delete from apportioncharge where id = '%s';delete from oncecharge where pid = '%s'", id, id);
        CAdoUtil::ExecuteNonQuerySql(sql);
        // Queues the rooms whose number begins with the place and a dash.
        CPopedomMng::GetPopedomMng()->UpdateRoom(cell + "-%");
    } else {
        sql.Format("select roomid from watandele where id = '%s'", id);
        const CString room = CAdoUtil::ExecuteString(sql);
        sql.Format("delete from watandele where id = '%s'", id);
        CAdoUtil::ExecuteNonQuerySql(sql);
        CPopedomMng::GetPopedomMng()->UpdateRoom(room);
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}
