/*
 * Writes car-space data, fee settings, refunds and releases. The saving functions open a
 * CTransactionGuard, run helpers that rely on it, and commit last, so a refusal on the way returns
 * before Commit. An empty Notice means success and tests false, which lets "if (Notice refusal =
 * ...)" stop at the first problem. Fee items, holder rows and payments refer to a car space by its
 * number, not its id. Rooms whose debts may change are queued in the same transaction;
 * RegisterHolderStatements differs in that it returns its statements for the caller to run.
 */
#include "estatecore/parking/CarSpaceWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/estate/RoomWrites.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/RowGate.h"

namespace {

// A car space deleted by another desk since its sheet was loaded.
Notice CarSpaceGone(const CString& num)
{
    return {"车位“" + num + "”已不存在，可能是其他用户刚刚删除了它。\n本次保存没有生效。", NoticeIcon::Warning, "提示"};
}

CString ParkOfNumber(const CString& parkNum)
{
    CString sql;
    sql.Format("SELECT ID FROM PARK WHERE NUM = '%s'", DoubleQuotes(parkNum));
    return CAdoUtil::ExecuteString(sql);
}

Notice CarSpaceDataRefusal(const CarSpaceData& data)
{
    CString sql;
    // Leaving out the own id lets an existing car space keep its number. A new one has an empty
    // id, so the condition then leaves out no stored car space.
    sql.Format("SELECT ID FROM CARBARN WHERE NUM = '%s' AND ID <> '%s'", DoubleQuotes(NewCarSpaceNum(data)),
               DoubleQuotes(data.id));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"此编号已经存在，请选择其它的编号。", NoticeIcon::Information, "提示"};
    // A car space always belongs to a park: the park number must name one.
    if (data.isNew && ParkOfNumber(data.parkNum).IsEmpty())
        return {"对不起，编号为“" + data.parkNum + "”的停车场不存在！", NoticeIcon::Information, "提示"};
    return {};
}

// The park counts a new car space in the same statement.
void InsertCarSpace(const CarSpaceData& data)
{
    // CarSpaceDataRefusal has already made sure that this number names a park, so the id is not
    // checked again here.
    const CString parkId = DoubleQuotes(ParkOfNumber(data.parkNum));
    CString sql;
    // The park's amount is recounted from the rows instead of raised by one, so it agrees with
    // CARBARN even if the stored count was off before.
    sql.Format("INSERT INTO CARBARN (ID, PID, NAME, NUM, ISCHARGE, AREA, TYPE, POSITION, REMARK, usetype, COLOR) "
               "VALUES ('%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s'); "
               "UPDATE PARK SET CBAMOUNT = (SELECT count(*) FROM CARBARN WHERE PID = '%s') WHERE ID = '%s'",
               CMyHelper::CreateGUID(), parkId, DoubleQuotes(data.name), DoubleQuotes(NewCarSpaceNum(data)),
               DoubleQuotes(data.charged), DoubleQuotes(data.area), DoubleQuotes(data.type),
               DoubleQuotes(data.position), DoubleQuotes(data.remark), UseTypeOf(data.useKind),
               DoubleQuotes(data.color), parkId, parkId);
    CAdoUtil::ExecuteNonQuerySql(sql);
}

// Values are paired with these columns by position, so the list must match CarSpaceWritten and the
// loaded values in CarSpaceData::stored.
const RegisterTable kCarSpaceWritten{"CARBARN", {"NAME", "ISCHARGE", "AREA", "TYPE", "POSITION", "REMARK", "COLOR"}};

// The number and the use of a car space stay as they are; the rest changes
// only while it is as loaded.
Notice UpdateCarSpace(const CarSpaceData& data, const char* failure)
{
    const ListedRow loaded{FormatQuoted("NUM = '%s'", data.num), data.stored};
    // Without a loaded value for each of the seven columns there is nothing to compare the row
    // with. The statement then stays empty and the save ends in a refusal below.
    const CString sql = data.stored.size() == kCarSpaceWritten.columns.size()
                            ? UpdateListedRow(kCarSpaceWritten, loaded, CarSpaceWritten(data))
                            : CString();
    if (!sql.IsEmpty() && CAdoUtil::ExecuteChanges(sql) > 0)
        return {};
    // No row changed, which has two possible reasons. If the number is no longer found, the car
    // space was deleted; otherwise its values differ from those loaded.
    if (CAdoUtil::ExecuteString(FormatQuoted("SELECT ID FROM CARBARN WHERE NUM = '%s'", data.num)).IsEmpty())
        return CarSpaceGone(data.num);
    return ChangedMeanwhile({failure, "保存"}, "车位“" + data.num + "”");
}

// Inside the caller's transaction, whose failure text the refusal of a
// changed car space gives.
Notice WriteCarSpaceData(const CarSpaceData& data, const char* failure)
{
    if (Notice refusal = CarSpaceDataRefusal(data))
        return refusal;
    if (!data.isNew)
        return UpdateCarSpace(data, failure);
    InsertCarSpace(data);
    return {};
}

// The room of the car space's holder, as the statements before left him, and
// the day he took the car space; empty when nobody with a room holds it.
std::vector<CString> Holder(const CString& num)
{
    CString sql;
    // The holder may be a person or a company, hence the two halves. The caller must pass num with
    // its quotes already doubled, because it goes into the text as it is.
    sql.Format("select c.udate, r.num from carbarn c, OWNERINFO o, ROOM r where c.num = '%s' and o.id = c.ownerid "
               "and r.ownerid = o.id union all "
               "select c.udate, r.num from carbarn c, COMPANYINFO o, ROOM r where c.num = '%s' and o.id = c.ownerid "
               "and r.ownerid = o.id",
               num, num);
    CAdoRows holders;
    CAdoUtil::ReadRows(sql, holders);
    // Element 0 is the day and element 1 the room number. A holder with several rooms gives
    // several rows, of which the first returned is used.
    return holders.empty() ? std::vector<CString>() : holders.front();
}

Notice WriteFeeItem(const CarFee& fee)
{
    // The slots become bday, eday and cdays. A window from 5 to 20 fills the first two and leaves
    // cdays empty; a count of 10 fills the last alone.
    CString days[3];
    if (fee.dayWindow) {
        days[0] = CStringHelper::IntToString(LeadingNumber(fee.firstDay));
        days[1] = CStringHelper::IntToString(LeadingNumber(fee.lastDay));
    } else {
        days[2] = CStringHelper::IntToString(LeadingNumber(fee.dayCount));
    }
    const CString num = DoubleQuotes(fee.carNum);
    CString sql;
    // Delete and insert replace the item whether or not one existed. The new row takes fee.itemId,
    // the id that carfeeid is pointed at below.
    sql.Format("delete from carchargeitem where carid = '%s'", num);
    CAdoUtil::ExecuteNonQuerySql(sql);
    sql.Format("insert into carchargeitem (id, pid, latefee, cyc, unit, unprice, remark, bday, eday, bdate, cdays, "
               "carid, name) values ('%s','0','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','车位费')",
               DoubleQuotes(fee.itemId), DoubleQuotes(fee.lateFee), DoubleQuotes(fee.cycle), DoubleQuotes(fee.unit),
               DoubleQuotes(fee.unitPrice), DoubleQuotes(fee.remark), days[0], days[1], DoubleQuotes(fee.chosenDate),
               days[2], num);
    CAdoUtil::ExecuteNonQuerySql(sql);
    sql.Format("update carbarn set carfeeid = '%s' where num = '%s'", DoubleQuotes(fee.itemId), num);
    // Zero rows means that no car space has this number. The item written above then goes as well,
    // since the caller returns without committing.
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return CarSpaceGone(fee.carNum);
    return {};
}

// One holder per car space: an earlier holder's row goes too.
void WriteHolderRow(const CString& carNum, const CString& room, const CString& start)
{
    const CString num = DoubleQuotes(carNum);
    CString sql;
    // In these rows chargetype holds the car-space number, so this removes the row whichever room
    // it names.
    sql.Format("delete from usercharge where chargetype = '%s'", num);
    CAdoUtil::ExecuteNonQuerySql(sql);
    sql.Format("insert into usercharge (id, pid, roomid, chargetype, style, bdate) values "
               "('%s','0','%s','%s','车位费','%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(room), num, DoubleQuotes(start));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

Notice WriteRefundedMonth(const CString& refundId, const CString& lineName, const CString& price, const CString& carNum,
                          const RefundedMonth& month)
{
    CString amount = month.amount;
    // The amount may carry thousands separators: "1,200.00" is stored as "1200.00".
    amount.Replace(",", "");
    const CString id = DoubleQuotes(month.paymentId);
    // A month refunded or voided by another desk since it was listed is not refunded twice.
    CString sql;
    // Check and mark are one statement, so when two desks refund the same month the later update
    // changes no row and is refused. That refusal ends the whole refund, including months already
    // marked in this transaction.
    sql.Format("update propertyfee set isrefundment = '已退' where id = '%s' and isrefundment <> '已退' and "
               "isblank = '0'",
               id);
    if (CAdoUtil::ExecuteChanges(sql) == 0) {
        CString refusal;
        refusal.Format("%s年%s月的车位费已经退款或作废，可能是其他收费台刚刚处理过。\n本次退款没有保存。",
                       month.year.GetString(), month.month.GetString());
        return {refusal, NoticeIcon::Warning, "提示"};
    }
    // refundId, lineName and price are inserted as given, so the caller must have doubled any
    // quotes in them. The money goes into charge; the amount column takes a fixed 1.
    sql.Format("insert into refundmentc (id, pid, name, charge, belongdate, chargetime, remark, unprice, carnum, "
               "chargeid, amount) values ('%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '1')",
               CMyHelper::CreateGUID(), refundId, lineName, DoubleQuotes(amount),
               RefundBelongDate(month.year + "-" + month.month), DoubleQuotes(month.chargeTime),
               DoubleQuotes(month.remark), price, DoubleQuotes(carNum), id);
    CAdoUtil::ExecuteNonQuerySql(sql);
    return {};
}

}  // namespace

// Gives consecutive months consecutive numbers, even across a year's end: December 2023 is 2023 *
// 12 + 12 = 24288 and January 2024 is 24289. Later months can therefore be found with a plain ">".
const char* const kMonthNumber = "convert(int, chargeyear) * 12 + convert(int, chargemonth)";

Notice CheckCarFee(const CarFee& fee, CarFeeAmount* wrong)
{
    if (fee.remark.Find('\'') >= 0)
        return {"对不起，您输入的内容存在不合法的字符“'”, 请重新输入！", NoticeIcon::None, AfxGetAppName()};
    if (fee.cycle.IsEmpty())
        return {"请输入收费周期。", NoticeIcon::Information, "提示"};
    if (fee.dayWindow && (fee.firstDay.IsEmpty() || fee.lastDay.IsEmpty()))
        return {"请输入起始时间！", NoticeIcon::None, "提示"};
    // The typed amounts go into the item as numbers.
    const std::pair<CarFeeAmount, const CString*> amounts[] = {{CarFeeAmount::LateFee, &fee.lateFee},
                                                               {CarFeeAmount::UnitPrice, &fee.unitPrice}};
    for (const auto& [which, text] : amounts) {
        // An empty amount passes; just typed text must be a number. The late fee is tested first,
        // so it is the one named when both are wrong. *wrong is left untouched on the other
        // refusals and on success, so the caller should initialize it.
        if (!text->IsEmpty() && !CStringHelper::IsNumber(*text)) {
            if (wrong)
                *wrong = which;
            return {"请输入正确的数值!", NoticeIcon::Information, "提示"};
        }
    }
    return {};
}

Notice SaveCarFee(const CarFee& fee)
{
    // Made before the checks: inside a caller's transaction a refusal undoes the whole.
    CTransactionGuard guard;
    if (Notice refusal = CheckCarFee(fee))
        return refusal;
    if (Notice refusal = WriteFeeItem(fee))
        return refusal;
    const CString num = DoubleQuotes(fee.carNum);
    // Read at this point so that a holder written earlier in the same transaction, as SaveCarSpace
    // does, is the one found.
    const std::vector<CString> holder = Holder(num);
    // The fee settings and the holder decide what the holder's room owes, and
    // what the rooms whose fee rows name the car space until now owe.
    CString rooms;
    rooms.Format("select roomid from usercharge where chargetype = '%s'", num);
    if (!holder.empty())
        rooms += " union select '" + DoubleQuotes(holder[1]) + "'";
    // Must run before WriteHolderRow, which deletes the rows this query reads. If the old row
    // names room A and the holder now has room B, both are queued; the union drops the duplicate
    // when they are the same room.
    Session().UpdateRooms(rooms + " order by 1");
    if (!holder.empty())
        WriteHolderRow(fee.carNum, holder[1], fee.chosenDate.IsEmpty() ? holder[0] : fee.chosenDate);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

std::vector<CString> CarSpaceWritten(const CarSpaceData& data)
{
    return {data.name, data.charged, data.area, data.type, data.position, data.remark, data.color};
}

CString NewCarSpaceNum(const CarSpaceData& data)
{
    // Park "P1" with own number "11" gives "P1-11". CParkWnd::NextCarSpaceNumber counts on exactly
    // one character between the two parts.
    return data.parkNum + "-" + data.own;
}

Notice SaveCarSpaceData(const CarSpaceData& data)
{
    CTransactionGuard guard;
    if (Notice refusal = WriteCarSpaceData(data, "保存失败"))
        return refusal;
    if (!guard.Commit())
        return WriteFailed("保存失败", guard.GetLastError());
    return {};
}

Notice SaveCarSpace(const CarSpaceSheet& sheet)
{
    CTransactionGuard guard;
    if (Notice refusal = WriteCarSpaceData(sheet.data, "保存失败！"))
        return refusal;
    // The holder forms go before the fee settings because SaveCarFee looks up the holder's room in
    // the database and must see the new one.
    if (sheet.holder) {
        if (Notice refusal = WriteHolderForms(sheet.holder->owner, sheet.holder->company))
            return refusal;
    }
    // sheet.fee.carNum must be the number the car space is now stored under, which for a new one
    // is NewCarSpaceNum. Otherwise WriteFeeItem finds no row to point at the item, and the whole
    // save is refused.
    if (Notice refusal = SaveCarFee(sheet.fee))
        return refusal;
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice RefundCarSpaceMonths(const CarSpaceRefund& refund, CString& time)
{
    CTransactionGuard guard;
    // The caller's time is replaced here, before the writes, so it may have changed even when the
    // refund is refused later.
    time = FreeChargeTime(refund.time, {refund.room});
    const CString num = DoubleQuotes(refund.carNum);
    CString sql;
    sql.Format("select unprice from carchargeitem where carid = '%s'", num);
    const CString price = CStringHelper::FormateFloat(CStringHelper::atold(CAdoUtil::ExecuteString(sql)), -2);
    sql.Format("select name from carbarn where num = '%s'", num);
    // The statistics know a car-space refund by the car space's name before the fee name.
    const CString lineName = DoubleQuotes(CAdoUtil::ExecuteString(sql) + "车位费");
    const CString refundId = CMyHelper::CreateGUID();
    // The head row of the refund; the month rows carry its id as their pid. The total is stored as
    // given and not summed from the months, so the caller must keep the two in step.
    sql.Format("insert into refundment (id, pid, roomid, ownerid, opid, redate, charge) values ('%s', '0', '%s', "
               "'%s', '%s', '%s', '%s')",
               refundId, DoubleQuotes(refund.room), DoubleQuotes(refund.holderId), DoubleQuotes(refund.operatorId),
               DoubleQuotes(time), CStringHelper::FormateFloat(refund.total, Session().GetDigit()));
    CAdoUtil::ExecuteNonQuerySql(sql);
    for (const RefundedMonth& month : refund.months) {
        if (Notice refusal = WriteRefundedMonth(refundId, lineName, price, refund.carNum, month))
            return refusal;
    }
    Session().UpdateRoom(refund.room);
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}

Notice ReleaseCarSpace(const CarSpaceRelease& release)
{
    const CString num = DoubleQuotes(release.carNum);
    const CString room = DoubleQuotes(release.room);
    CString sql;
    // isnull makes a missing owner equal to an empty holderId. A car space that has passed to
    // someone else in the meantime matches no row.
    sql.Format("update carbarn set ownerid = '', udate = '' where num = '%s' and isnull(ownerid, '') = '%s'", num,
               DoubleQuotes(release.holderId));
    CTransactionGuard guard;
    // Only the holder the dialog listed is released.
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return ChangedMeanwhile({"保存失败！", "保存"}, "车位“" + release.carNum + "”的业主");
    // Records the change, marks the later payments and drops the fee row in one batch. The
    // comparison is strict: in March 2024 (24291) the March payment stays as it is and April
    // (24292) is marked. With release.forced the isblank condition is left out. The payments are
    // limited to release.room, so those of another room for the same car space are untouched.
    sql.Format("insert into carvary (id, pid, roomid, carid, vdate, ownerid, opid) values ('%s', '0', '%s', '%s', "
               "'%s', '%s', '%s'); update propertyfee set isrefundment = '已退' where pid = '%s' and %s > %d %s and "
               "roomid = '%s' and style = '车位费'; delete from usercharge where chargetype = '%s'",
               CMyHelper::CreateGUID(), room, num, CStringHelper::GetCurTime(), DoubleQuotes(release.holderId),
               DoubleQuotes(release.operatorId), num, kMonthNumber, CStringHelper::GetCurMonth(),
               release.forced ? "" : "and isblank = 0", room, num);
    CAdoUtil::ExecuteNonQuerySql(sql);
    // The arrears service charges a car space only through its holder's fee row.
    Session().UpdateRoom(release.room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

std::vector<CString> RegisterHolderStatements(const CString& carNum, const CString& ownerId)
{
    const CString num = DoubleQuotes(carNum);
    CString sql;
    sql.Format("select roomid from usercharge where chargetype = '%s' and style = '车位费'", num);
    // Collected now, because the statement returned below will move or delete the rows that name
    // these rooms.
    CString rooms = CPopedomMng::RoomList(sql);
    if (rooms.IsEmpty())
        return {};
    // The test for a non-empty ownerid keeps an empty ownerId from matching rooms that have no
    // owner. Of several rooms the one with the lowest number is taken.
    sql.Format("select top 1 num from ROOM where ownerid = '%s' and ownerid <> '' order by num", DoubleQuotes(ownerId));
    const CString room = CAdoUtil::ExecuteString(sql);
    if (room.IsEmpty()) {
        sql.Format("delete from usercharge where chargetype = '%s' and style = '车位费'", num);
    } else {
        sql.Format("update usercharge set roomid = '%s' where chargetype = '%s' and style = '车位费'",
                   DoubleQuotes(room), num);
        // Both sides are queued: a fee row moving from room A to room B gives the list "A,B", as
        // the debts of both may change.
        rooms += "," + room;
    }
    // By now sql holds the delete or the update, not the room query. It comes first, ahead of the
    // statement that queues the rooms.
    return {sql, CPopedomMng::RoomQueueStatement(rooms)};
}
