/*
 * Saves and deletes what the charge settings forms hold, by turning form values into SQL run in
 * one transaction per call. Some saves open a CTransactionGuard themselves and return before
 * Commit on a refusal; the non-business items and the removal of a warning pass a check and a
 * statement builder to WriteRegisterRows. Changes to listed rows carry a condition made of the
 * texts that were read, so a row altered meanwhile matches nothing. Charge and meter items share
 * one set of names, so their name checks look in both tables.
 */
#include "estatecore/charges/ChargeItemWrites.h"

#include "estatecore/charges/ChargeAssignment.h"
#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/RowGate.h"

namespace {

// Inside the save's transaction. FALSE when the room got the item but no start date for it.
BOOL SaveRoomItem(const CString& roomNum, const RoomItem& held, const CString& ownerId)
{
    const CString item = DoubleQuotes(held.name);
    const CString room = DoubleQuotes(roomNum);
    CString sql;
    if (!held.held) {
        // The name alone does not tell a charge item from a meter item, so both tables are
        // cleared; a delete that matches no row does nothing.
        sql.Format("delete usercharge where roomid = '%s' and chargetype = '%s';"
                   "delete usermeter where roomid = '%s' and chargename = '%s'",
                   room, item, room, item);
        CAdoUtil::ExecuteNonQuerySql(sql);
        return TRUE;
    }
    // A room that already has the item keeps its row untouched, so saving the form again neither
    // restarts a charge nor adds a second row.
    sql.Format("select id from usercharge where roomid = '%s' and chargetype = '%s' "
               "union all select id from usermeter where roomid = '%s' and chargename = '%s'",
               room, item, room, item);
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return TRUE;
    // A category found in chargeitem makes this a charge item; an empty answer makes it a meter
    // item, which gets a usermeter row and needs no start date.
    sql.Format("select chargetype from chargeitem where name = '%s'", item);
    const CString category = CAdoUtil::ExecuteString(sql);
    if (!category.IsEmpty())
        return AddChargeToRoom(roomNum, ownerId, held.name, category);
    sql.Format("insert into usermeter(id, pid, roomid, chargename) values('%s', 0, '%s', '%s')",
               CMyHelper::CreateGUID(), room, item);
    CAdoUtil::ExecuteNonQuerySql(sql);
    return TRUE;
}

// ---- charge items ---------------------------------------------------------

Notice ChargeItemRefused(const CString& text)
{
    return {text, NoticeIcon::Warning, "提示"};
}

// The first failing check answers, so their order decides which message is shown. They need only
// the form and run before a transaction is opened.
Notice ChargeItemRefusal(const ChargeItemForm& form)
{
    if (form.name == "车位费")
        return ChargeItemRefused("对不起，该费用已经存在，请加入新的费用。");
    if (form.name.IsEmpty())
        return ChargeItemRefused("对不起，费用名称不能为空。");
    if (form.price.IsEmpty())
        return ChargeItemRefused("对不起，费用单价不能为空。");
    // Only a periodic item must have a cycle; in other categories a blank one passes here and also
    // skips the check for zero below.
    if (form.cycle.IsEmpty() && form.category == "周期性费用")
        return ChargeItemRefused("请输入收费周期");
    // A cycle of 0 would divide the periods of the item by zero.
    if (!form.cycle.IsEmpty() && LeadingNumber(form.cycle) <= 0 && form.category != "其它费用")
        return ChargeItemRefused("收费周期必须大于0！");
    return {};
}

// The terms as stored: the discount and season of a heating item only, the
// days of the kind of term chosen only.
struct ChargeItemTerms {
    int discount = 100;
    CString btime;
    CString etime;
    CString cdays;
    CString bday;
    CString eday;
};

// For any category but heating the discount stays 100 and the season stays blank, whatever the
// form still holds.
ChargeItemTerms TermsOf(const ChargeItemForm& form)
{
    ChargeItemTerms terms;
    if (form.category == "采暖费") {
        terms.discount = LeadingNumber(form.discount.IsEmpty() ? CString("100") : form.discount);
        // Both parts are padded to two digits: month 3 and day 5 become 03-05. StartingDate in
        // ChargeRules.cpp reads btime back as the heating start.
        terms.btime.Format("%02d-%02d", LeadingNumber(form.startMonth), LeadingNumber(form.startDay));
        terms.etime.Format("%02d-%02d", LeadingNumber(form.endMonth), LeadingNumber(form.endDay));
    }
    // One kind of term blanks the other. GetLateFeeDate and MonthlyLateFeeDay choose by whether
    // bday is empty, so a leftover bday on a floating item would override its cdays.
    terms.cdays = form.floating ? form.cdays : CString();
    terms.bday = form.floating ? CString() : form.bday;
    terms.eday = form.floating ? CString() : form.eday;
    return terms;
}

// The name is not among the columns set: usercharge, usermeter and othercharge refer to items by
// it. form.listed goes in without DoubleQuotes because it is a finished SQL condition, whose own
// quotes must stay as they are.
CString UpdateChargeItemSql(const ChargeItemForm& form, const ChargeItemTerms& terms)
{
    CString sql;
    sql.Format("update chargeitem set type = '%s', countunit = '%s', chargetype = '%s', unitprice = '%s', "
               "chargecyc = '%s', latefee = '%s', remark = '%s', countstyle = '%s', btime = '%s', etime = '%s', "
               "cdays = '%s', bday = '%s', eday = '%s', dis = %d, stop = %d where %s",
               DoubleQuotes(form.type), DoubleQuotes(form.unit), DoubleQuotes(form.category), DoubleQuotes(form.price),
               DoubleQuotes(form.cycle), DoubleQuotes(form.latefee), DoubleQuotes(form.remark),
               DoubleQuotes(form.basis), DoubleQuotes(terms.btime), DoubleQuotes(terms.etime),
               DoubleQuotes(terms.cdays), DoubleQuotes(terms.bday), DoubleQuotes(terms.eday), terms.discount,
               form.stop ? 1 : 0, form.listed);
    return sql;
}

CString InsertChargeItemSql(const ChargeItemForm& form, const ChargeItemTerms& terms)
{
    CString sql;
    sql.Format("insert into chargeitem(ID, PID, NAME, TYPE, COUNTUNIT, CHARGETYPE, UNITPRICE, CHARGECYC, LATEFEE, "
               "REMARK, COUNTSTYLE, BTIME, ETIME, cDays, bday, eday, dis, stop) values('%s', 0, '%s', '%s', '%s', "
               "'%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', %d, %d)",
               CMyHelper::CreateGUID(), DoubleQuotes(form.name), DoubleQuotes(form.type), DoubleQuotes(form.unit),
               DoubleQuotes(form.category), DoubleQuotes(form.price), DoubleQuotes(form.cycle),
               DoubleQuotes(form.latefee), DoubleQuotes(form.remark), DoubleQuotes(form.basis),
               DoubleQuotes(terms.btime), DoubleQuotes(terms.etime), DoubleQuotes(terms.cdays),
               DoubleQuotes(terms.bday), DoubleQuotes(terms.eday), terms.discount, form.stop ? 1 : 0);
    return sql;
}

// Another charge item, or any meter item, has the name.
bool ChargeNameTaken(const ChargeItemForm& form)
{
    CString sql;
    // For a new item %d is 0 and the bracket is true for every row. For a change it is 1, so only
    // the second half counts and skips the row named savedName; otherwise an item keeping its name
    // would clash with itself.
    sql.Format("select name from chargeitem where name = '%s' and (%d = 0 or name <> '%s') "
               "union all select chargename from waterchargeitem where chargename = '%s'",
               DoubleQuotes(form.name), form.modify ? 1 : 0, DoubleQuotes(form.savedName), DoubleQuotes(form.name));
    return !CAdoUtil::ExecuteString(sql).IsEmpty();
}

// ---- meter items ----------------------------------------------------------

Notice MeterItemRefused(const CString& text)
{
    return {text, NoticeIcon::Information, "提示"};
}

Notice MeterItemRefusal(const MeterItemForm& form)
{
    if (!form.floating && (form.bday.IsEmpty() || form.eday.IsEmpty()))
        return MeterItemRefused("收费起止时间不能为空！");
    if (form.name.IsEmpty())
        return MeterItemRefused("费用名称不能为空！");
    if (form.mul.IsEmpty())
        return MeterItemRefused("倍率不能为空！");
    if (form.meter.IsEmpty())
        return MeterItemRefused("表名不能为空！");
    if (form.price.IsEmpty())
        return MeterItemRefused("单价不能为空！");
    return {};
}

// The name is the car-space fee's, another meter item's or a charge item's.
bool MeterNameTaken(const MeterItemForm& form)
{
    CString sql;
    // chargename is the item's own name in this table; the name column holds the meter's. Skipping
    // savedName lets a changed item keep its name.
    sql.Format("select chargename from waterchargeitem where chargename = '%s' and chargename <> '%s' "
               "union all select name from chargeitem where name = '%s'",
               DoubleQuotes(form.name), DoubleQuotes(form.savedName), DoubleQuotes(form.name));
    return form.name == "车位费" || !CAdoUtil::ExecuteString(sql).IsEmpty();
}

CString MeterItemSql(const MeterItemForm& form)
{
    // A fixed term stores cdays as 0 and a floating one blanks both dates. The split style is kept
    // for a shared meter only, so on a change form.shared must still tell the stored sharing, or
    // the style would be wiped.
    const CString values[] = {DoubleQuotes(form.price),
                              DoubleQuotes(form.type),
                              DoubleQuotes(form.meter),
                              DoubleQuotes(form.latefee),
                              DoubleQuotes(form.floating ? form.cdays : CString("0")),
                              DoubleQuotes(form.floating ? CString() : form.bday),
                              DoubleQuotes(form.floating ? CString() : form.eday),
                              DoubleQuotes(form.mul),
                              DoubleQuotes(form.shared ? form.style : CString())};
    const int stop = form.stop ? 1 : 0;
    CString sql;
    if (!form.savedName.IsEmpty()) {
        // chargename, isapportion and rorder are left out, which is how a change keeps them;
        // values[2] is the meter's name.
        sql.Format("update waterchargeitem set unitprice = '%s', type = '%s', name = '%s', latefee = '%s', "
                   "cdays = '%s', bday = '%s', eday = '%s', mul = '%s', apportionstyle = '%s', stop = '%d' "
                   "where %s",
                   values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8],
                   stop, form.listed);
        return sql;
    }
    sql.Format("insert into waterchargeitem(id, pid, chargename, unitprice, type, name, isapportion, latefee, "
               "cdays, bday, eday, mul, rorder, apportionstyle, stop) values('%s', '0', '%s', '%s', '%s', '%s', "
               "'%d', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%d')",
               CMyHelper::CreateGUID(), DoubleQuotes(form.name), values[0], values[1], values[2], form.shared ? 1 : 0,
               values[3], values[4], values[5], values[6], values[7], form.countsDown ? "DOWN" : "UP", values[8], stop);
    return sql;
}

// ---- warning days ---------------------------------------------------------

// The warning type of the item ("5" for the car-space fee), and the statement
// that mirrors the days into the item, "" for the car-space fee.
void WarningKind(const WarningForm& form, CString& type, CString& mirror)
{
    type = "5";
    if (form.id == "0")
        return;
    CString sql;
    sql.Format("select chargetype from chargeitem where id = '%s' "
               "union all select type from waterchargeitem where id = '%s'",
               DoubleQuotes(form.id), DoubleQuotes(form.id));
    const CString kind = CAdoUtil::ExecuteString(sql);
    // Any other kind becomes 6: a heating item, whose kind is 采暖费, ends there, and so does an id
    // found in neither table.
    type = kind == "水表" ? "1" : kind == "电表" ? "2" : kind == "物业费" ? "3" : kind == "周期性费用" ? "4" : "6";
    // The closing semicolon is needed because SaveWarning puts this text directly in front of its
    // insert, in the same batch.
    mirror.Format(type == "1" || type == "2" ? "update waterchargeitem set wdays  = '%s' where id = '%s';"
                                             : "update chargeitem set wdays = '%s' where id = '%s';",
                  DoubleQuotes(form.days), DoubleQuotes(form.id));
}

// The columns of a non-business item its list shows and its form writes.
const RegisterTable kNBFeeItem{"nbfeeitem", {"name", "unprice", "remark"}};

CString NBFeeItemName(const ListedRow& item)
{
    return "费用“" + item.stored.at(0) + "”";
}

}  // namespace

RegisterTable ChargeItemColumns()
{
    // DIS is a number: it is compared as the text it reads as.
    return {"chargeitem",
            {"NAME", "TYPE", "COUNTUNIT", "CHARGETYPE", "UNITPRICE", "CHARGECYC", "LATEFEE", "REMARK", "COUNTSTYLE",
             "BTIME", "ETIME", "cdays", "bday", "eday", "convert(nvarchar(50), dis)", "stop"}};
}

RegisterTable MeterItemColumns()
{
    // The computed columns yield the words shown in the list, so a condition can compare what was
    // read there. Other values take the else branch: a null rorder reads as 正序.
    return {"waterchargeitem",
            {"chargename", "unitprice", "type", "name", "case when isapportion = '1' then '是' else '否' end",
             "apportionstyle", "latefee", "cdays", "bday", "eday", "mul",
             "case when upper(rorder) = 'DOWN' then '倒序' else '正序' end",
             "case when stop = '0' then '使用' else '停用' end"}};
}

CString SelectColumns(const RegisterTable& columns)
{
    CString list;
    for (const CString& column : columns.columns)
        list += (list.IsEmpty() ? "" : ", ") + column;
    return "select " + list + " from " + columns.table;
}

CString ListedItem(const RegisterTable& columns, const std::vector<CString>& read)
{
    // Without one text per column nothing can be compared. The false condition makes the update
    // change no row, which the save then reports as an item changed meanwhile.
    if (read.size() != columns.columns.size())
        return "1 = 0";
    return ListedRowCondition(columns, {"", read});
}

bool ItemCollected(const CString& room, const CString& name)
{
    const CString item = DoubleQuotes(name);
    const CString quotedRoom = DoubleQuotes(room);
    CString sql;
    // What counts as collected differs by table: 已收 in watandele and oncecharge, any row at all in
    // propertyfee, a filled opid in othercharge. The zero row from StartingChargeStatements names
    // no opid, so it is not meant by the last count.
    sql.Format("select (select count(*) from watandele where name = '%s' and roomid = '%s' and state = '已收') + "
               "(select count(*) from oncecharge where name = '%s' and roomid = '%s' and sign = '已收') + "
               "(select count(*) from propertyfee where name = '%s' and roomid = '%s') + "
               "(select count(*) from othercharge where name = '%s' and roomid = '%s' and opid is not null)",
               item, quotedRoom, item, quotedRoom, item, quotedRoom, item, quotedRoom);
    return CAdoUtil::ExecuteInt(sql) != 0;
}

Notice ItemCollectedRefusal(const CString& name)
{
    return {"“" + name + "”费用中存在有收费记录的，不能再将该费用删除！", NoticeIcon::Information, "提示"};
}

Notice SaveRoomItems(const RoomItems& items, std::vector<CString>& roomsWithoutStart)
{
    CTransactionGuard guard;
    // Every removal is checked before the first write, so a refusal over the last item cannot come
    // after the earlier ones were already changed.
    for (const RoomItem& item : items.items) {
        if (!item.held && ItemCollected(items.room, item.name))
            return ItemCollectedRefusal(item.name);
    }
    CString sql;
    sql.Format("select isnull(ownerid, '') from room where num = '%s'", DoubleQuotes(items.room));
    const CString ownerId = CAdoUtil::ExecuteString(sql);
    bool withoutStart = false;
    for (const RoomItem& item : items.items) {
        if (!SaveRoomItem(items.room, item, ownerId))
            withoutStart = true;
    }
    CPopedomMng::GetPopedomMng()->UpdateRoom(items.room);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    // The room is reported once however many items lack a start, and only after the commit, so a
    // failed save leaves the caller's list alone.
    if (withoutStart)
        roomsWithoutStart.push_back(items.room);
    return {};
}

Notice SaveChargeItem(const ChargeItemForm& form)
{
    if (Notice refused = ChargeItemRefusal(form))
        return refused;
    const ChargeItemTerms terms = TermsOf(form);
    CTransactionGuard guard;
    if (ChargeNameTaken(form))
        return ChargeItemRefused("对不起，该费用已经加入，请加入新的费用。");
    // An insert has no earlier row to compare with. An update that changes 0 rows means
    // form.listed no longer holds: the item was changed or deleted after it was read.
    if (!form.modify)
        CAdoUtil::ExecuteNonQuerySql(InsertChargeItemSql(form, terms));
    else if (CAdoUtil::ExecuteChanges(UpdateChargeItemSql(form, terms)) == 0)
        return ChangedMeanwhile({"保存失败！", "保存"}, "费用“" + form.savedName + "”");
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsPattern);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// Follows the steps of SaveChargeItem, but a filled savedName marks a change instead of a modify
// flag. MeterItemSql tests the same field, and the two tests must agree on whether an insert or an
// update is run.
Notice SaveMeterItem(const MeterItemForm& form)
{
    if (Notice refused = MeterItemRefusal(form))
        return refused;
    CTransactionGuard guard;
    if (MeterNameTaken(form))
        return MeterItemRefused("该费用已经存在！");
    if (form.savedName.IsEmpty())
        CAdoUtil::ExecuteNonQuerySql(MeterItemSql(form));
    else if (CAdoUtil::ExecuteChanges(MeterItemSql(form)) == 0)
        return ChangedMeanwhile({"保存失败！", "保存"}, "费用“" + form.savedName + "”");
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsPattern);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// The stop test is part of finding the row: deleting only sets stop to 1, so without it an item
// deleted meanwhile would still match by its id and texts.
ListedRow ListedNBFeeItem(const CString& id, const std::vector<CString>& shown)
{
    return {FormatQuoted("id = '%s' AND stop = '0'", id), shown};
}

// Only the name check sets refused, so a notice that comes with refused still false tells the
// caller that something other than a name clash stopped the save.
Notice SaveNBFeeItem(const NBFeeItemForm& form, bool& refused)
{
    refused = false;
    const auto nameTaken = [&] {
        CString sql;
        // Stopped items are ignored, so the name of a deleted item can be used again.
        sql.Format("select id from nbfeeitem where name = '%s' and id <> '%s' and stop = '0'", DoubleQuotes(form.name),
                   DoubleQuotes(form.id));
        refused = !CAdoUtil::ExecuteString(sql).IsEmpty();
        return refused ? Notice{"此名称已存在，请重新输入！", NoticeIcon::Information, "提示"} : Notice();
    };
    const auto statements = [&]() -> std::vector<RegisterStatement> {
        // The new texts stand in the column order of kNBFeeItem: name, unprice, remark. The insert
        // below has its own order, with remark before unprice.
        if (!form.adding)
            return {{UpdateListedRow(kNBFeeItem, form.listed, {form.name, form.price, form.remark}),
                     NBFeeItemName(form.listed)}};
        CString sql;
        sql.Format("insert into nbfeeitem(id,pid,name,remark,unprice) values('%s', '0', '%s', '%s', '%s')",
                   DoubleQuotes(form.id), DoubleQuotes(form.name), DoubleQuotes(form.remark), DoubleQuotes(form.price));
        return {{sql, ""}};
    };
    return WriteRegisterRows(nameTaken, statements, {"保存失败！", "保存"});
}

Notice DeleteNBFeeItems(const std::vector<ListedRow>& items)
{
    const auto statements = [&] {
        std::vector<RegisterStatement> stops;
        for (const ListedRow& item : items)
            stops.push_back(
                {"update nbfeeitem set stop = '1' where " + ListedRowCondition(kNBFeeItem, item), NBFeeItemName(item)});
        return stops;
    };
    return WriteRegisterRows([] { return Notice(); }, statements, {"删除失败！", "删除"});
}

Notice SaveWarning(const WarningForm& form)
{
    CTransactionGuard guard;
    CString sql;
    // Id 0 must also match type 5, which WarningKind gives the car-space fee; for other items the
    // id alone decides.
    sql.Format("select id from warnset where id = '%s'%s", DoubleQuotes(form.id),
               form.id == "0" ? " and type = '5'" : "");
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"你已经设置了该费用！", NoticeIcon::Information, "提示"};
    CString type;
    CString mirror;
    WarningKind(form, type, mirror);
    sql.Format("%sinsert into warnset(ID, days,name,type) values('%s','%s','%s','%s')", mirror, DoubleQuotes(form.id),
               DoubleQuotes(form.days), DoubleQuotes(form.name), type);
    CAdoUtil::ExecuteNonQuerySql(sql);
    CPopedomMng::GetPopedomMng()->UpdateRoom(CPopedomMng::kAllRoomsMark);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice DeleteWarning(const WarningForm& listed)
{
    const CString quoted = DoubleQuotes(listed.id);
    const auto statements = [&] {
        const RegisterTable warnings{"warnset", {"days"}};
        CString mirrors;
        // The item's kind is not looked up as in SaveWarning: both tables are cleared by id, and
        // an update without a match changes nothing.
        mirrors.Format("update chargeitem set wdays = '' where id = '%s';update waterchargeitem set wdays = '' where "
                       "id = '%s'",
                       quoted, quoted);
        // The room queue entry goes in as a statement of its own, so that it is written together
        // with the delete rather than through a separate UpdateRoom call.
        return std::vector<RegisterStatement>{
            {"delete from warnset where " +
                 ListedRowCondition(warnings, {FormatQuoted("id = '%s'", listed.id), {listed.days}}),
             "费用“" + listed.name + "”"},
            {mirrors, ""},
            {CPopedomMng::RoomQueueStatement(CPopedomMng::kAllRoomsMark), ""}};
    };
    return WriteRegisterRows([] { return Notice(); }, statements, {"删除失败！", "删除"});
}
