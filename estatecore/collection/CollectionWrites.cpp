/*
 * Writes deposits, refund items, one-off charges, non-business fees, purchases and collected
 * arrears to the database, and voids bills. Functions that hold a CTransactionGuard commit as
 * their last step, so an early return leaves their statements uncommitted. Rows another desk may
 * have touched are guarded in the where clause, by their listed values or open state, and a
 * statement that changes no row becomes a refusal; arrears are checked by queries up front
 * instead. Charge times come from FreeChargeTime and go back to the caller through a reference.
 */
#include "estatecore/collection/CollectionWrites.h"

#include "estatecore/charges/ChargeTimes.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/collection/RefundRules.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include "basekit/CStringHelper.h"
#include "viewkit/CViewKitHelper.h"

#include <algorithm>

namespace {

// The columns the one-off charge form shows and writes.
const RegisterTable kHandCharges{"ONCECHARGE", {"name", "charge", "readtime", "remark"}};

// The condition that finds the charge only while it is uncollected and as
// the list read it.
CString HandChargeAsListed(const CString& id, const std::vector<CString>& listed)
{
    // The listed texts must stand in the column order of kHandCharges. Code further down counts on
    // that order too, taking the name from 0 and the charge from 1.
    return ListedRowCondition(kHandCharges, {FormatQuoted("id = '%s' and sign = '未收'", id), listed});
}

Notice HandChargeChanged(const RegisterAction& action, const std::vector<CString>& listed)
{
    // With an empty list, at() throws where [] would read past the end.
    return ChangedMeanwhile(action, "其它费用“" + listed.at(0) + "”");
}

// The collection tells its refusal and its failure under "提示".
Notice CollectionNotice(Notice notice)
{
    notice.caption = "提示";
    return notice;
}

void QueueRoom(const CString& room)
{
    CPopedomMng::GetPopedomMng()->UpdateRoom(room);
}

}  // namespace

Notice TakeDeposit(const DepositPayment& payment, CString& time)
{
    CTransactionGuard guard;
    // The time is picked inside the transaction that then uses it, and the caller gets the one
    // actually stored, which may differ from the one asked for.
    time = FreeChargeTime(payment.time, {payment.room});
    CString sql;
    // State '0' marks a deposit still held; RefundDeposit accepts no other and turns it to '1'.
    sql.Format("insert into foregiftmng (id, pid, name, paysum, paydate, state, remark, companyid, opid) values ('%s', "
               "'0', '%s', '%s', '%s', '0', '%s', '%s', '%s')",
               payment.id, DoubleQuotes(payment.name), DoubleQuotes(payment.amount), DoubleQuotes(time),
               DoubleQuotes(payment.remark), DoubleQuotes(payment.companyId), DoubleQuotes(payment.operatorId));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice RefundDeposit(const DepositRefund& refund, CString& time)
{
    CTransactionGuard guard;
    time = FreeChargeTime(refund.time, {refund.room});
    CString sql;
    // Check and write are one statement, so of two desks refunding the same deposit the second
    // finds state '1' and changes no row. The listed sum has to match as well.
    sql.Format("update foregiftmng set qsum = '%s', qdate = '%s', state = '1', qopid = '%s', qremark = '%s' where id = "
               "'%s' and companyid = '%s' and paysum = '%s' and state = '0'",
               DoubleQuotes(refund.refunded), DoubleQuotes(time), DoubleQuotes(refund.operatorId),
               DoubleQuotes(refund.remark), DoubleQuotes(refund.id), DoubleQuotes(refund.companyId),
               DoubleQuotes(refund.paid));
    // Refunded by another desk or window since it was listed.
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return {"该押金已退款，本次退款没有保存。", NoticeIcon::Warning, "提示"};
    if (!guard.Commit())
        return WriteFailed("退款失败！", guard.GetLastError());
    return {};
}

Notice VoidBills(const CString& room, const std::vector<ListedBillRow>& rows)
{
    CTransactionGuard guard;
    std::vector<CString> bills;
    for (const ListedBillRow& row : rows) {
        // A bill lists a row per line; bill numbers may repeat: only this
        // room's bills of the number, and only those still valid.
        if (std::find(bills.begin(), bills.end(), row.billNumber) == bills.end()) {
            // The number is remembered so that the bill is marked once. Marking it again for its
            // next line would find it void already and refuse the whole run. With rows of bills
            // 17, 17 and 18, two bills are marked.
            bills.push_back(row.billNumber);
            if (!MarkBillsVoid({"", row.billNumber, room})) {
                CString refusal;
                refusal.Format("单据%s已是作废单据，可能是其他收费台刚刚作废。\n本次作废没有保存。",
                               row.billNumber.GetString());
                return {refusal, NoticeIcon::Warning, "提示"};
            }
        }
        // This runs for every row, also for further lines of a bill already marked, because each
        // row brings its own charges.
        BlankOutCharges(row.chargeIds);
    }
    QueueRoom(room);
    if (!guard.Commit())
        return WriteFailed("作废失败！", guard.GetLastError());
    return {};
}

Notice SaveRefundItem(const RefundItemForm& form)
{
    CString sql;
    // The pid is the owner's id here, while the lines WritePayBackLine writes carry the id of
    // their refund. The charge time stays empty, and the amount passes through a number so that it
    // is stored in one format.
    sql.Format("insert into refundmentc (id, pid, charge, remark, name, chargetime, belongdate, unprice) values "
               "('%s', '%s', '%s', '%s', '%s', '', '%s', '%s')",
               form.id, DoubleQuotes(form.ownerId), CStringHelper::FormateFloat(CStringHelper::atold(form.amount), -1),
               DoubleQuotes(form.remark), DoubleQuotes(form.name), RefundBelongDate(form.belongDate),
               DoubleQuotes(form.price));
    // A single statement needs no guard; its own result tells whether it failed.
    if (!CAdoUtil::ExecuteNonQuerySql(sql))
        return WriteFailed("保存失败！");
    return {};
}

Notice SaveOnceCharge(const OnceChargeForm& form, bool& refused)
{
    // A new charge starts as '未收', the state that later edits, deletions and collection require.
    // An edit finds the row only while it is uncollected and still reads as listed.
    CString sql;
    if (form.adding)
        sql.Format("insert into ONCECHARGE(id, pid, roomid, name, charge, readtime, remark, sign, reopid, amount) "
                   "values ('%s', '0', '%s', '%s', '%s', '%s', '%s', '未收', '%s', '1')",
                   form.id, DoubleQuotes(form.room), DoubleQuotes(form.name), DoubleQuotes(form.amount),
                   DoubleQuotes(form.date), DoubleQuotes(form.remark), DoubleQuotes(form.operatorId));
    else
        sql.Format("update ONCECHARGE set name = '%s', charge = '%s', readtime = '%s', remark = '%s', reopid = '%s' "
                   "where %s",
                   DoubleQuotes(form.name), DoubleQuotes(form.amount), DoubleQuotes(form.date),
                   DoubleQuotes(form.remark), DoubleQuotes(form.operatorId), HandChargeAsListed(form.id, form.listed));
    CTransactionGuard guard;
    // The flag lets the caller tell a row changed by another desk from a database failure: it
    // stays false when only the commit fails.
    refused = CAdoUtil::ExecuteChanges(sql) == 0;
    if (refused)
        return HandChargeChanged({"保存失败！", "保存"}, form.listed);
    QueueRoom(form.room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice DeleteOnceCharges(const CString& room, const std::vector<ListedHandCharge>& charges, bool& refused)
{
    CTransactionGuard guard;
    // Set before the loop so that an empty list also answers false.
    refused = false;
    for (const ListedHandCharge& charge : charges) {
        // The first charge that no longer matches ends the run, and the deletions before it are
        // not committed.
        refused = CAdoUtil::ExecuteChanges("delete from ONCECHARGE where " +
                                           HandChargeAsListed(charge.id, charge.listed)) == 0;
        if (refused)
            return HandChargeChanged({"删除失败！", "删除"}, charge.listed);
    }
    QueueRoom(room);
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

Notice CollectOnceCharges(const OnceCollection& collection, CString& chargeTime)
{
    CTransactionGuard guard;
    chargeTime = FreeChargeTime(collection.chargeTime, {collection.room});
    for (const ListedHandCharge& charge : collection.charges) {
        CString sql;
        // The charge is written back with the listed amount, which the condition has just
        // required, so this statement changes only the state, the time and the operator in effect.
        sql.Format("update ONCECHARGE set sign = '已收', chargetime = '%s', charge = '%s', opid = '%s' where %s",
                   DoubleQuotes(chargeTime), DoubleQuotes(charge.listed.at(1)), DoubleQuotes(collection.operatorId),
                   HandChargeAsListed(charge.id, charge.listed));
        if (CAdoUtil::ExecuteChanges(sql) == 0)
            return CollectionNotice(HandChargeChanged({"收取费用失败！", "收费"}, charge.listed));
        // The room's assignment of this fee goes with the collection, inside the same transaction,
        // so it stays when a later charge is refused.
        DropOnceChargeAssignment(collection.room, charge.listed.at(0));
    }
    QueueRoom(collection.room);
    CString sql;
    // The total is taken from the caller and not added up here, and both money columns receive it.
    sql.Format("insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values\t\t('%s', '0', '%s', "
               "'%s', '%s', '%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(collection.total), DoubleQuotes(collection.total),
               DoubleQuotes(chargeTime), DoubleQuotes(collection.room));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return CollectionNotice(WriteFailed("收取费用失败！", guard.GetLastError()));
    return {};
}

bool IsOnceChargeAsListed(const CString& id, const std::vector<CString>& listed)
{
    // This asks with the same condition the writes use, but it locks nothing for later. The writes
    // therefore test it again themselves.
    return !CAdoUtil::ExecuteString("select 1 from ONCECHARGE where " + HandChargeAsListed(id, listed)).IsEmpty();
}

void DropOnceChargeAssignment(const CString& room, const CString& name)
{
    // The match is by name, so every one-off assignment of that name in the room is removed.
    CString sql;
    sql.Format("delete from USERCHARGE where ROOMID = '%s' and STYLE = '其它费用' and CHARGETYPE = '%s'",
               DoubleQuotes(room), DoubleQuotes(name));
    CAdoUtil::ExecuteNonQuerySql(sql);
}

CString NonBusinessFeeScope(const CString& id)
{
    return FormatQuoted("ID = '%s'", id);
}

namespace {

// The fee line as listed, still uncollected.
CString ListedFeeLine(const NamedRow& line)
{
    // The listed texts must follow the order of kNonBusinessFeeColumns. An empty chargetime means
    // uncollected: it is what SaveNonBusinessFee inserts and what ChargeNonBusinessFees replaces.
    RegisterTable lines{"nbfee", {}};
    for (const char* column : kNonBusinessFeeColumns)
        lines.columns.emplace_back(column);
    return ListedRowCondition(lines, line.listed) + " and chargetime = ''";
}

// There is nothing to check beforehand, as the conditions in the statements find lines that
// changed meanwhile.
Notice NoCheck()
{
    return {};
}

}  // namespace

Notice SaveNonBusinessFee(const NonBusinessFeeForm& form, const NamedRow* listed)
{
    const CString operatorId = DoubleQuotes(form.operatorId);
    CString sql;
    // Without a listed line the form is a new fee; with one, the update applies only while that
    // line is unchanged and uncollected.
    if (!listed) {
        // The order must match name, unprice, amount, charge, remark in the insert, where the
        // joined text fills one unquoted place. Note that the amount column holds the quantity and
        // the charge column the money.
        const CString values[] = {form.name, form.price, form.quantity, form.amount, form.remark};
        CString joined;
        CViewKitHelper::GetReplaceString(joined, values, 5);
        sql.Format(
            "insert into nbfee(id,pid,reopid,style,\t\t\tcnum,cid,name,unprice,amount,charge,remark, chargetime, "
            "itemid) values('%s', '%s', '%s',\t\t\t'%s', '%s', '%s', %s, '', '%s')",
            form.id, "0", operatorId, DoubleQuotes(form.payment), DoubleQuotes(form.clientNumber),
            DoubleQuotes(form.clientId), joined, DoubleQuotes(form.itemId));
    } else {
        sql.Format("update nbfee set name='%s', unprice='%s', amount='%s', charge='%s',\t\t\tremark='%s', style='%s', "
                   "cnum='%s', cid='%s', reopid='%s', itemid='%s' where %s",
                   DoubleQuotes(form.name), DoubleQuotes(form.price), DoubleQuotes(form.quantity),
                   DoubleQuotes(form.amount), DoubleQuotes(form.remark), DoubleQuotes(form.payment),
                   DoubleQuotes(form.clientNumber), DoubleQuotes(form.clientId), operatorId, DoubleQuotes(form.itemId),
                   ListedFeeLine(*listed));
    }
    const RegisterStatement statement{sql, listed ? listed->name : CString()};
    return WriteRegisterRows(NoCheck, [&] { return std::vector<RegisterStatement>{statement}; },
                             {"保存失败！", "保存"});
}

Notice DeleteNonBusinessFees(const std::vector<NamedRow>& lines)
{
    // Each deletion carries its line's name along with the statement, so the two stay paired when
    // the rows are written.
    const auto statements = [&] {
        std::vector<RegisterStatement> deletes;
        for (const NamedRow& line : lines)
            deletes.push_back({"DELETE nbfee WHERE " + ListedFeeLine(line), line.name});
        return deletes;
    };
    return WriteRegisterRows(NoCheck, statements, {"删除失败！", "删除"});
}

Notice ChargeNonBusinessFees(const std::vector<NamedRow>& lines, const CString& clientId, const CString& operatorId,
                             const CString& payment, CString& time)
{
    // The time is settled when the statements are built, and all lines of this collection share
    // it. The caller's value comes in as the wanted time and leaves as the one written.
    const auto statements = [&] {
        // The client's receipt is found by the client's number, as a room's by the room's.
        time = FreeChargeTime(
            time, {CAdoUtil::ExecuteString(FormatQuoted("select num from clientinfo where id = '%s'", clientId))});
        std::vector<RegisterStatement> charges;
        for (const NamedRow& line : lines) {
            CString sql;
            // The listed condition demands an empty chargetime and this sets it, so a line cannot
            // be collected a second time by the same statement.
            sql.Format("update nbfee set \t\t\tchargetime = '%s', opid = '%s', style = '%s' where %s",
                       DoubleQuotes(time), DoubleQuotes(operatorId), DoubleQuotes(payment), ListedFeeLine(line));
            charges.push_back({sql, line.name});
        }
        return charges;
    };
    return WriteRegisterRows(NoCheck, statements, {"收费失败！", "收费"});
}

namespace {

// Changes the listed purchase and its bill line; false when another desk
// changed or voided it since it was listed.
bool UpdatePurchase(const PurchaseRow& row, const CString& time)
{
    // The quantity goes into the reading column and the money into charge, the same layout
    // SavePurchases uses when it inserts.
    const CString id = DoubleQuotes(row.id);
    const CString amount = DoubleQuotes(row.amount);
    const CString quantity = DoubleQuotes(row.quantity);
    const CString bought = DoubleQuotes(row.bought);
    // The purchase as it was listed: another desk's update or void since
    // then changes its time or void flag.
    CString sql;
    sql.Format("update buycharge set reading='%s', charge='%s', chargetime = '%s', isup='0'\t\t\t\t"
               "where id = '%s' and chargetime = '%s' and isblank = '0'",
               quantity, amount, time, id, bought);
    // Nothing has been changed at this point, so the bill stays as it is when the purchase no
    // longer matches.
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return false;
    // Only the purchase's own line of its bill changes.
    sql.Format("update feebillitem set charge = '%s', amount='%s' where entityid = '%s' and \t\t\t\tpid in "
               "(select f.id from feebill f where f.chargetime = '%s'\t\t\t\tand f.roomid = '%s');"
               "update feebill set chargetime = '%s', isup=0 where chargetime = '%s' and\t\t\t\troomid = "
               "'%s'",
               amount, quantity, id, bought, DoubleQuotes(row.room), time, bought, DoubleQuotes(row.room));
    // Both statements find the bill by its old time, so the line has to be updated before the
    // second one moves the bill to the new time. In reverse order the inner select would no longer
    // find it.
    CAdoUtil::ExecuteNonQuerySql(sql);
    return true;
}

}  // namespace

Notice SavePurchases(const PurchaseEntry& entry, const std::function<void()>& step, CString& time)
{
    CTransactionGuard guard;
    std::vector<CString> rooms;
    for (const PurchaseRow& row : entry.rows)
        rooms.push_back(row.room);
    // One time is chosen that suits all rooms in the entry, so every row written here carries the
    // same one.
    time = FreeChargeTime(entry.time, rooms);
    for (const PurchaseRow& row : entry.rows) {
        step();
        // A row without an id has no purchase to change, so it is inserted even when the entry is
        // an update.
        if (entry.update && !row.id.IsEmpty()) {
            // One refused row ends the whole entry: the rows handled before it are not committed
            // either.
            if (!UpdatePurchase(row, time)) {
                CString refusal;
                refusal.Format("房间%s的购买记录已被其他收费台修改或作废。\n本次更新没有保存，请重新查询。",
                               row.room.GetString());
                return {refusal, NoticeIcon::Warning, "提示"};
            }
            continue;
        }
        CString sql;
        sql.Format("INSERT INTO BUYCHARGE(ID, PID, ROOMID,TYPE,NAME,\t\t\tCHARGE,reading, CHARGETIME, reopid) "
                   "VALUES  \t\t\t('%s', '0', '%s', '%s','%s','%s', '%s', '%s', '%s')",
                   CMyHelper::CreateGUID(), DoubleQuotes(row.room), entry.meterType, DoubleQuotes(row.item),
                   DoubleQuotes(row.amount), DoubleQuotes(row.quantity), DoubleQuotes(time),
                   DoubleQuotes(entry.operatorId));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

namespace {

// The statement that records one outstanding row as paid; "" for a kind
// that has none.
CString ArrearStatement(const ListedArrear& row, const CString& time, const CString& operatorId)
{
    const CString chargeId = DoubleQuotes(row.chargeId);
    const CString room = DoubleQuotes(row.room);
    // The type decides how payment is recorded. Meter readings and one-off charges already have a
    // row, which is marked paid; periodic, heating, property and car-space fees get a new row for
    // the period paid. PaidMeanwhileSql has to cover the same kinds, or a new one would be
    // collected without its check.
    const CString& type = row.type;
    const CString name = DoubleQuotes(row.name);
    const CString amount = DoubleQuotes(row.amount);
    const CString& remark = row.remark;
    CString sql;
    if (type == "水表" || type == "电表") {
        sql.Format("UPDATE WATANDELE SET CHARGETIME = '%s', CHARGE = '%s', OPID = '%s',\t\t\t\tSTATE='已收' WHERE ID = "
                   "'%s'",
                   time, amount, operatorId, chargeId);
    } else if (type == "周期性费用" || type == "采暖费") {
        // The remark holds the period as text: its first ten characters are the start and its last
        // ten the end, which fits two yyyy-mm-dd dates with any separator between them.
        sql.Format(
            "INSERT INTO OTHERCHARGE (ID, PID, ROOMID,STARTTIME, ENDTIME, CHARGETIME, \t\t\t\tCHARGE,NAME, OPID, "
            "OWNERID) VALUES('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s', '%s','%s')",
            CMyHelper::CreateGUID(), room, DoubleQuotes(remark.Left(10)), DoubleQuotes(remark.Right(10)), time, amount,
            name, operatorId, "");
    } else if (type == "物业费" || type == "车位费") {
        // The variable enters the split as the whole remark; the year and month taken apart go
        // into columns of their own.
        CString month = remark;
        CString year;
        CStringHelper::DismemberCString(year, month, "-");
        // PID keeps the id of the listed charge and STYLE its type, and PaidMeanwhileSql finds the
        // payment by these along with room, year and month. A car-space fee is always stored under
        // its fixed name instead of the listed one.
        sql.Format(
            "INSERT INTO PROPERTYFEE (ID, PID, ROOMID, OWNERID, CHARGE, CHARGETIME, CHARGEYEAR,\t\t\t\tCHARGEMONTH, "
            "NAME, OPID, STYLE, DISCOUNT, ISREFUNDMENT, ISP, ISBLANK) VALUES ('%s', '%s', '%s',\t\t\t\t'%s', "
            "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '100', '未退', '否', '0')",
            CMyHelper::CreateGUID(), chargeId, room, "", amount, time, DoubleQuotes(year), DoubleQuotes(month),
            type == "车位费" ? CString("车位费") : name, operatorId, DoubleQuotes(type));
    } else if (type == "其它费用") {
        sql.Format("UPDATE ONCECHARGE SET CHARGETIME = '%s', SIGN='已收', charge = '%s',\t\t\topid = '%s' where id = "
                   "'%s'",
                   time, amount, operatorId, chargeId);
    }
    return sql;
}

// The query that finds the row paid already; "" for a kind that has none.
CString PaidMeanwhileSql(const ListedArrear& row)
{
    const CString chargeId = DoubleQuotes(row.chargeId);
    const CString room = DoubleQuotes(row.room);
    const CString& type = row.type;
    const CString name = DoubleQuotes(row.name);
    const CString& remark = row.remark;
    CString sql;
    if (type == "水表" || type == "电表") {
        // The reading is marked in place when paid, so its own state is enough to tell.
        sql.Format("select 1 from WATANDELE where ID = '%s' and STATE = '已收'", chargeId);
    } else if (type == "周期性费用" || type == "采暖费") {
        // A period counts as paid by its start alone. Refunded and blanked payments are left out,
        // so a period whose payment was refunded can be collected again.
        sql.Format("select 1 from OTHERCHARGE where ROOMID = '%s' and NAME = '%s' and STARTTIME = '%s' "
                   "and isrefundment = '未退' and isblank = 0",
                   room, name, DoubleQuotes(remark.Left(10)));
    } else if (type == "物业费" || type == "车位费") {
        CString month = remark;
        CString year;
        CStringHelper::DismemberCString(year, month, "-");
        // The months are compared as numbers, so a stored "03" and a stored "3" both match month
        // 3.
        sql.Format("select 1 from PROPERTYFEE where ROOMID = '%s' and PID = '%s' and STYLE = '%s' and CHARGEYEAR = "
                   "'%s' and cast(CHARGEMONTH as int) = %d and isrefundment = '未退' and isblank = 0",
                   room, chargeId, DoubleQuotes(type), DoubleQuotes(year), LeadingNumber(month));
    } else if (type == "其它费用") {
        sql.Format("select 1 from ONCECHARGE where ID = '%s' and SIGN = '已收'", chargeId);
    }
    return sql;
}

// Why a listed row may not be collected: the operator may only view its room,
// or another desk collected it after it was listed.
CString ArrearRefusal(const ListedArrear& row)
{
    CString text;
    // The right to edit is tested first, so an operator without it is not told whether the charge
    // was paid.
    if (!CPopedomMng::GetPopedomMng()->HavePopedom(row.room, "e", CPopedomMng::Room)) {
        text.Format("您没有房间%s的编辑权限，不能为它收费！\n本次收费没有保存。", row.room.GetString());
        return text;
    }
    const CString sql = PaidMeanwhileSql(row);
    // A kind without a query is not checked, and ArrearStatement writes nothing for it either.
    if (!sql.IsEmpty() && !CAdoUtil::ExecuteString(sql).IsEmpty()) {
        text.Format("房间%s的%s已经收取，可能是其他收费台刚刚收过。\n本次收费没有保存，请重新查询后再收费。",
                    row.room.GetString(), row.name.GetString());
        return text;
    }
    return "";
}

}  // namespace

std::vector<CString> ArrearRooms(const std::vector<ListedArrear>& rows)
{
    std::vector<CString> rooms;
    // Rooms keep the order of their first row; rows of rooms A, B, A give A, B.
    for (const ListedArrear& row : rows) {
        if (std::find(rooms.begin(), rooms.end(), row.room) == rooms.end())
            rooms.push_back(row.room);
    }
    return rooms;
}

Notice CollectArrears(const ArrearsCollection& collection, bool& refused, const std::function<void()>& step,
                      CString& time)
{
    CTransactionGuard guard;
    refused = false;
    // The checks hold while the guard keeps the write lock.
    for (const ListedArrear& row : collection.rows) {
        // All rows are checked before the first is written, so a refusal comes before any step is
        // reported or any time chosen.
        const CString refusal = ArrearRefusal(row);
        refused = !refusal.IsEmpty();
        if (refused)
            return {refusal, NoticeIcon::Information, "失败"};
    }
    // The one time has to be free in every room of the collection, since all its rows are stored
    // under it.
    time = FreeChargeTime(collection.time, ArrearRooms(collection.rows));
    const CString operatorId = DoubleQuotes(collection.operatorId);
    for (const ListedArrear& row : collection.rows) {
        step();
        const CString sql = ArrearStatement(row, DoubleQuotes(time), operatorId);
        // An empty statement belongs to a kind that cannot be recorded; the row still counts as a
        // step, which keeps the progress in line with the list.
        if (!sql.IsEmpty())
            CAdoUtil::ExecuteNonQuerySql(sql);
    }
    // One mark for all rooms is queued instead of one entry for each room collected.
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsMark);
    if (!guard.Commit())
        return {"收费失败！\n" + guard.GetLastError(), NoticeIcon::Information, "失败"};
    return {};
}
