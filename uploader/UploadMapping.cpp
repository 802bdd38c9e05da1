/*
 * Composes the SQL text that fills the head-office tables from the account set, and looks up
 * head-office names; nothing is executed here. BuildUploadMapping quotes the site id, then
 * collects the column expressions of ByTable, the complete queries of ByQuery and the single
 * description for bills. The small helpers above them return scalar subqueries that are pasted
 * into these texts. The column lists serve both sides: they are the target columns of the uploads
 * and the source that HeadOfficeColumn searches.
 */
#include "uploader/UploadMapping.h"

#include "platform/rowgate/SqlText.h"

namespace {

// In these lists position is what counts: the n-th expression of an upload fills the n-th name,
// and the description's columnCount has to equal the number of names, here 5. HeadOfficeColumn
// splits the same text at its commas, so a list may hold nothing but plain names.
const char* const kAreaColumns = "id, type, name, code, customerId";
const char* const kBuildingColumns = "id, name, code, areaId";
const char* const kCellColumns = "id, name, code, buildingId";
const char* const kParkColumns = "ID, name, code, areaId";
const char* const kParkPartColumns = "ID, name, code, parkId";
const char* const kApartmentColumns = "ID, cellid, name, code, apartment_area, build_area, cfang_num, cxiang, isUsed, "
                                      "remark, ting_num, wsheng_num, wshi_num, ytai_num, ownerid";
// Shared by persons and companies: OWNERINFO and COMPANYINFO both fill these 23 columns and put ''
// where they have nothing to give.
const char* const kOwnerColumns = "ID, worker_num, zce, type, name, birseDay, dwei, address, remark, email, fzheng, "
                                  "hfou, idCard, ldate, motel, mzu, place, rdate, sex, teach, tel, htong, code";
const char* const kClientColumns = "ID, name, address, remark, linkMan, kind, tel, code, postCode, customerId";
const char* const kCarbarnColumns = "ID, name, code, area, address, type, remark, parkpartid, ischarge, isUsed, date, "
                                    "charge_beginDate, ownerId";
const char* const kArrearageColumns = "id, name, unPrice, charge, chargeTime, chargeType, remark, groupId, "
                                      "apartmentId, ownerId, carbarnId, count, unit";
// Eight uploads share this list, three by table and five by query, so a change here means changing
// the expression and the count of each of them.
const char* const kChargeColumns = "id, name, unPrice, disCount, shouldCharge, factCharge, chargeTime, gshu, isBack, "
                                   "isBlank, chargeType, remark, apartmentId, cuserId, ownerId, carbarnId, "
                                   "chargeBillId, count, unit";
const char* const kSendBackColumns = "id, name, unPrice, charge, chargeTime, gshu, isBlank, chargeType, remark, "
                                     "apartmentId, cuserId, ownerId, carbarnId, chargeBillId, count, unit";
const char* const kNbChargeColumns = "id, name, unPrice, disCount, charge, chargeTime, isBack, isBlank, remark, "
                                     "clientId, cuserId, chargeBillId, count, unit";
// The order differs from kNbChargeColumns: clientId comes before isBlank, and chargeTime follows
// remark. Expressions cannot be moved from one to the other unchanged.
const char* const kNbBackColumns =
    "id, name, unPrice, charge, clientId, isBlank, remark, chargeTime, cuserId, chargeBillId, count, unit";
const char* const kBillColumns = "id, code, bhao, name, date, remark, stat, type, isNb, customerId, cuserId";
const char* const kCustomerColumns = "ID, power, name, code, address, remark, tel, propNameId, shortName";

// Every look-up takes one row even where several match, so that one
// ambiguous row cannot fail the statement of its whole batch.
CString RoomByNumber(const CString& number)
{
    // The argument is pasted in as an SQL expression, not as a quoted value. Callers pass a column
    // with its table, such as OWEINFO.roomid, because a bare name that room also has would refer
    // to room itself. No match gives NULL.
    return "(select min(id) from room where num = " + number + ")";
}

CString OwnerOfRoomNumbered(const CString& number)
{
    // The minimum is taken over ownerid itself, independently of the id that RoomByNumber picks
    // for the same number.
    return "(select min(ownerid) from room where num = " + number + ")";
}

CString CarSpaceByNumber(const CString& number)
{
    // A charge whose number matches no car space gets NULL here and is still sent.
    return "(select min(id) from carbarn where num = " + number + ")";
}

CString RoomOfOwner(const CString& owner)
{
    // An owner of several rooms is represented by the one with the least id.
    return "(select min(id) from room where ownerid = " + owner + ")";
}

CString RefundMark(const CString& table)
{
    // Just the value 未退 gives 0. A NULL makes the comparison unknown and so falls into the else
    // branch, giving 1.
    return "case when " + table + ".isrefundment = '未退' then 0 else 1 end";
}

// The bill a charge row was printed on, from the row's bill lines, so that
// sending the row again keeps the head office's link to its bill.
CString BillOf(const CString& id)
{
    // The argument may be a compound expression, as for decoration charges, whose bill lines are
    // looked up by id and name joined. Where several lines match, the greatest pid wins; where
    // none does, the result is '' and not NULL.
    return "isnull((select max(pid) from feebillitem where entityid = " + id + "), '')";
}

// The entries give column expressions alone, without select, from or row condition, and leave
// idColumn empty. Expressions that name their own table inside a subquery, such as
// CARBARN.ownerid, work only if the local table appears in the statement under that name. The site
// argument is already a quoted literal. ESTATE, BUILDING, CELL and ROOM stand in this order, so
// that the row a pid refers to is sent before the rows below it.
std::vector<UploadDescription> ByTable(const CString& site)
{
    // Persons and companies land in the same table and are told apart by the fourth value, 个人 or
    // 公司. A car space counts as used when its ownerid is neither NULL nor empty; its start date is
    // sought in ownerinfo first and then in companyinfo, as the owner may be in either.
    // PROPERTYFEE joins year and month, so 2020 and 05 become 2020-05, for both gshu and remark.
    // Prices come from subqueries, so a charge whose name is not in the price table is still sent,
    // with a NULL price. FOREGIFTMNG sends the deposit as paid; its refund is a separate entry in
    // ByQuery.
    return {
        {"ESTATE", "ZVPA_PM_AREA", kAreaColumns, 5, "isup", "id, type, name, number, " + site, ""},
        {"BUILDING", "ZVPA_PM_BUILDING", kBuildingColumns, 4, "isup", "id, name, num, pid", ""},
        {"CELL", "ZVPA_PM_CELL", kCellColumns, 4, "isup", "id, name, num, pid", ""},
        {"ROOM", "ZVPA_PM_APARTMENT", kApartmentColumns, 15, "isup",
         "id, pid, name, num, usearea, buildarea, camount, withasunny, "
         "case when isbelong = '是' then '1' else '0' end, remark, hamount, tamount, damount, vamount, ownerid",
         ""},
        {"OWNERINFO", "ZVPA_PM_OWNER", kOwnerColumns, 23, "isup",
         "id, '0', '0', '个人', name, birthday, company, dwellingplace, remark, email, housenumber, marriagestatus, "
         "idcardnumber, receivedate, handset, folk, nativeplace, belongdate, sex, degree, telephone, "
         "housepactnumber, ''",
         ""},
        {"COMPANYINFO", "ZVPA_PM_OWNER", kOwnerColumns, 23, "isup",
         "id, employeecount, loginfund, '公司', name, trade, '', '', remark, web, '', '', corporation, bpactdate, "
         "phone, '', '', epactdate, kind, '', fax, '', ''",
         ""},
        {"CLIENTINFO", "ZVPA_PM_CLIENT", kClientColumns, 10, "isup",
         "id, name, address, remark, linkman, kind, tel, num, postalcode, " + site, ""},
        {"PARKS", "ZVPA_PM_PARK", kParkColumns, 4, "isup", "id, name, num, pid", ""},
        {"PARK", "ZVPA_PM_PARKPART", kParkPartColumns, 4, "isup", "id, name, num, pid", ""},
        {"CARBARN", "ZVPA_PM_CARBARN", kCarbarnColumns, 13, "isup",
         "id, name, num, area, position, type, remark, pid, case when ischarge = '是' then 1 else 0 end, "
         "case when ownerid is null or ownerid = '' then 0 else 1 end, "
         "isnull((select min(cusedate) from ownerinfo where id = CARBARN.ownerid), "
         "(select min(cusedate) from companyinfo where id = CARBARN.ownerid)), udate, ownerid",
         ""},
        {"OWEINFO", "ZVPA_PM_ARREARAGE", kArrearageColumns, 13, "isup",
         "id, name, UNITPRICE, CHARGE, endtime, TYPE, REMARK, " + site + ", " + RoomByNumber("OWEINFO.roomid") + ", " +
             OwnerOfRoomNumbered("OWEINFO.roomid") + ", " + CarSpaceByNumber("OWEINFO.pid") + ", AMOUNT, UNIT",
         ""},
        {"PROPERTYFEE", "ZVPA_PM_CHARGE", kChargeColumns, 19, "isup",
         "id, name, (select min(unitprice) from chargeitem where name = PROPERTYFEE.name), discount, charge, charge, "
         "chargetime, chargeyear + '-' + chargemonth, " +
             RefundMark("PROPERTYFEE") + ", isblank, '物业费', chargeyear + '-' + chargemonth, " +
             RoomByNumber("PROPERTYFEE.roomid") + ", opid, ownerid, " + CarSpaceByNumber("PROPERTYFEE.pid") + ", " +
             BillOf("PROPERTYFEE.id") + ", AMOUNT, '平方米'",
         ""},
        {"BUYCHARGE", "ZVPA_PM_CHARGE", kChargeColumns, 19, "isup",
         "id, name, (select min(unitprice) from waterchargeitem where chargename = BUYCHARGE.name), '100', charge, "
         "charge, chargetime, chargetime, " +
             RefundMark("BUYCHARGE") + ", isblank, '买卡费用', reading, " + RoomByNumber("BUYCHARGE.roomid") +
             ", reopid, ownerid, '', " + BillOf("BUYCHARGE.id") +
             ", reading, case when type = '水表' then '立方' else '度' end",
         ""},
        {"FOREGIFTMNG", "ZVPA_PM_CHARGE", kChargeColumns, 19, "isup",
         "id, name, paysum, '100', paysum, paysum, paydate, paydate, '0', '0', '押金', '押金', " +
             RoomOfOwner("FOREGIFTMNG.companyid") + ", opid, companyid, '', " + BillOf("FOREGIFTMNG.id") +
             ", '1', '次'",
         ""},
    };
}

// The seven charges of a decoration record, or its four refunded deposits,
// one row each, as the derived table ttt.
CString FitmentCharges(const CString& table)
{
    // charge is a column of the decoration record, while price and amount are columns of the table
    // charge, joined by the same id.
    struct Item {
        const char *name, *charge, *price, *amount;
    };
    // The names are data as well as labels: each is sent as the row's name and is also the second
    // half of the key by which BillOf finds the bill. Renaming one would cut its rows off from
    // their bill lines.
    const Item items[] = {
        {"业主保证金", "OWNERENSURE", "ownerprice", "owneram"},
        {"施工保证金", "COMPANYENSURE", "companyprice", "comam"},
        {"垃圾清运费", "WASTATE", "TRANSPORTPRICE", "wastam"},
        {"资料工本费", "MATERIAL", "materialprice", "matam"},
        {"出入证押金", "IOCARDENSURE", "iocardensureprice", "iocsuram"},
        {"出入证工本费", "IOCARD", "iocardprice", "iocam"},
        {"垃圾清运保证金", "WASTATEENSURE", "CLEANPRICE", "wastsuram"},
    };
    CString rows;
    for (const Item& item : items) {
        CString row;
        // The arguments follow the placeholders, price before charge, and not the order of the
        // struct's fields. The flag is tested in each branch because ttt does not pass isup on.
        // The sum tested is that of the whole record, so a record that passes yields seven rows,
        // including those for items whose own charge is zero.
        row.Format("select f1.id, '%s' as name, c1.%s as unprice, f1.%s as charge, f1.chargedate, f1.isblank, f1.pid, "
                   "f1.opid, c1.%s as amount from %s f1, charge c1 where c1.id = f1.id and f1.[sum] > 0 and "
                   "f1.isup = 2",
                   item.name, item.price, item.charge, item.amount, table);
        // The separator is left out while rows is still empty, so seven selects are joined by six
        // of them.
        rows += (rows.IsEmpty() ? "" : " union all ") + row;
    }
    // One amount fills both shouldCharge and factCharge, and one date both chargeTime and gshu.
    // The record's pid is a room id: it is sent as the apartment and also used to find the owner.
    // The bill key joins id and name, so record A1 looks for its first item under A1业主保证金.
    return "select ttt.id, ttt.name, ttt.unprice, '100', ttt.charge, ttt.charge, ttt.chargedate, ttt.chargedate, '0', "
           "ttt.isblank, '装修费', '装修费', ttt.pid, ttt.opid, (select min(ownerid) from room where id = ttt.pid), "
           "'', " +
           BillOf("ttt.id + ttt.name") + ", ttt.amount, '次' from (" + rows + ") ttt";
}

CString FitmentRefunds(const CString& table)
{
    // Unlike a charge, each deposit has its own date column, because the deposits of one record
    // can be refunded on different days.
    struct Item {
        const char *name, *refunded, *price, *date, *amount;
    };
    // The names have to be the same as in FitmentCharges, since the bill look-up uses them here
    // too. The cleaning, document and card production fees are absent, as they are charges and not
    // deposits.
    const Item items[] = {
        {"业主保证金", "ownerensurepb", "ownerprice", "oedate", "owneram"},
        {"施工保证金", "companyensurepb", "companyprice", "cedate", "comam"},
        {"出入证押金", "IOCARDENSUREpb", "iocardensureprice", "ioedate", "iocsuram"},
        {"垃圾清运保证金", "WASTATEENSUREpb", "CLEANPRICE", "wedate", "wastsuram"},
    };
    CString rows;
    for (const Item& item : items) {
        CString row;
        // The counterpart of the select in FitmentCharges, with the refund total sumpb and the
        // flag risup in the condition and qopid in place of opid. A record can therefore be due
        // for one of the two uploads without being due for the other. Again the total decides, so
        // all four rows appear once anything was refunded.
        row.Format("select f1.id, '%s' as name, c1.%s as unprice, f1.%s as refunded, f1.%s as refunddate, "
                   "f1.chargedate, f1.isblank, f1.pid, f1.qopid, c1.%s as amount from %s f1, charge c1 "
                   "where c1.id = f1.id and f1.sumpb > 0 and f1.risup = 2",
                   item.name, item.price, item.refunded, item.date, item.amount, table);
        rows += (rows.IsEmpty() ? "" : " union all ") + row;
    }
    // The refund date fills chargeTime, and the original charge date goes to gshu. Since the bill
    // key is built as for the charge, a refunded deposit gets the same bill id as the charge it
    // belongs to.
    return "select ttt.id, ttt.name, ttt.unprice, ttt.refunded, ttt.refunddate, ttt.chargedate, ttt.isblank, "
           "'装修费', '装修退费', ttt.pid, ttt.qopid, (select min(ownerid) from room where id = ttt.pid), '', " +
           BillOf("ttt.id + ttt.name") + ", ttt.amount, '次' from (" + rows + ") ttt";
}

// Each description carries a finished query with its own flag condition. The id comes first in
// each select, and idColumn repeats it in a form that is valid inside that query: where two joined
// tables both have an id, as with rc and r, the bare name would be ambiguous.
std::vector<UploadDescription> ByQuery()
{
    // Finds the kind of a refund by its name in three steps: chargeitem, then waterchargeitem,
    // where 水表 gives 水费 and other types give 电费, and last the name's ending. A name such as 地下车位费
    // that is in neither table becomes 车位费; one that fits no step stays NULL.
    const CString refundType = "isnull(isnull((select min(chargetype) from chargeitem where name = rc.name), "
                               "(select min(case when type = '水表' then '水费' else '电费' end) from waterchargeitem "
                               "where chargename = rc.name)), case when rc.name like '%车位费' then '车位费' end)";
    // refundmentc appears twice with opposite tests on isnb; the isnull in the second sends a NULL
    // there, so each line belongs to one entry alone. watandele and othercharge join their price
    // table, so a charge whose name is not listed there is not selected, whereas oncecharge uses a
    // subquery and keeps the row with a NULL price. The remark of watandele joins the two
    // readings, so 100 and 130 give 100-130. foregiftmng and the two decoration tables are sent
    // once as charges under isup and once as refunds under risup, so the two flags have to be kept
    // apart.
    return {
        {"refundmentc", "zvpa_pm_nbbackcharge", kNbBackColumns, 12, "isup",
         "select rc.id, rc.name, rc.unprice, rc.charge, r.ownerid, r.isblank, rc.remark, r.redate, r.opid, " +
             BillOf("rc.id") +
             ", rc.amount, '个' from refundmentc rc, refundment r where r.id = rc.pid and r.isnb = '1' and "
             "rc.isup = 2",
         "rc.id"},
        {"NBFEE", "ZVPA_PM_NBCHARGE", kNbChargeColumns, 14, "isup",
         "select id, name, unprice, '100', charge, chargetime, " + RefundMark("NBFEE") +
             ", isblank, remark, cid, opid, " + BillOf("NBFEE.id") +
             ", amount, '' from NBFEE where chargetime is not null and chargetime <> '' and isup = 2",
         "id"},
        {"watandele", "zvpa_pm_charge", kChargeColumns, 19, "isup",
         "select watandele.id, watandele.name, w.unitprice, '100', watandele.charge, watandele.charge, "
         "watandele.chargetime, watandele.chargetime, " +
             RefundMark("watandele") +
             ", watandele.isblank, case when w.type = '水表' then '水费' else '电费' end, "
             "watandele.begindata + '-' + watandele.enddata, " +
             RoomByNumber("watandele.roomid") + ", watandele.opid, watandele.ownerid, '', " + BillOf("watandele.id") +
             ", watandele.amount, case when w.type = '水表' then '立方' else '度' end from watandele, "
             "waterchargeitem w where watandele.name = w.chargename and watandele.state = '已收' and "
             "watandele.charge <> '' and watandele.charge is not null and watandele.isup = 2",
         "watandele.id"},
        {"othercharge", "zvpa_pm_charge", kChargeColumns, 19, "isup",
         "select othercharge.id, othercharge.name, w.unitprice, '100', othercharge.charge, othercharge.charge, "
         "othercharge.chargetime, othercharge.chargetime, " +
             RefundMark("othercharge") +
             ", othercharge.isblank, w.chargetype, "
             "othercharge.starttime + '至' + othercharge.endtime, " +
             RoomByNumber("othercharge.roomid") + ", othercharge.opid, othercharge.ownerid, '', " +
             BillOf("othercharge.id") +
             ", othercharge.amount, case when w.chargetype = '采暖费' then '平方米' else '个' end from othercharge, "
             "chargeitem w where othercharge.name = w.name and othercharge.charge <> '0' and "
             "othercharge.charge is not null and othercharge.isup = 2",
         "othercharge.id"},
        {"oncecharge", "zvpa_pm_charge", kChargeColumns, 19, "isup",
         "select id, name, (select min(unitprice) from chargeitem where name = oncecharge.name), '100', charge, "
         "charge, chargetime, chargetime, " +
             RefundMark("oncecharge") + ", isblank, '其它费用', remark, " + RoomByNumber("oncecharge.roomid") +
             ", opid, ownerid, '', " + BillOf("oncecharge.id") +
             ", amount, '次' from oncecharge where sign <> '未收' and isup = 2",
         "oncecharge.id"},
        {"fithistory", "zvpa_pm_charge", kChargeColumns, 19, "isup", FitmentCharges("fithistory"), "ttt.id"},
        {"fitmentapply", "zvpa_pm_charge", kChargeColumns, 19, "isup", FitmentCharges("fitmentapply"), "ttt.id"},
        // Only business refunds: a non-business line belongs to the table above alone.
        {"refundmentc", "zvpa_pm_sendbackcharge", kSendBackColumns, 16, "isup",
         "select rc.id, rc.name, rc.unprice, rc.charge, r.redate, rc.belongdate, r.isblank, " + refundType +
             ", rc.remark, " + RoomByNumber("r.roomid") + ", r.opid, r.ownerid, " + CarSpaceByNumber("rc.carnum") +
             ", " + BillOf("rc.id") +
             ", '1', '次' from refundmentc rc, refundment r where r.id = rc.pid and isnull(r.isnb, '') <> '1' and "
             "rc.isup = 2",
         "rc.id"},
        {"foregiftmng", "zvpa_pm_sendbackcharge", kSendBackColumns, 16, "risup",
         "select id, name, paysum, qsum, qdate, paydate, '0', '押金', qremark, " +
             RoomOfOwner("foregiftmng.companyid") + ", qopid, companyid, '', " + BillOf("foregiftmng.id") +
             ", paysum, '次' from foregiftmng where qopid is not null and qopid <> '' and risup = 2",
         "foregiftmng.id"},
        {"fitmentapply", "zvpa_pm_sendbackcharge", kSendBackColumns, 16, "risup", FitmentRefunds("fitmentapply"),
         "ttt.id"},
        {"fithistory", "zvpa_pm_sendbackcharge", kSendBackColumns, 16, "risup", FitmentRefunds("fithistory"), "ttt.id"},
    };
}

}  // namespace

UploadMapping BuildUploadMapping(const CString& siteId)
{
    // Quoted once here, so that ByTable and the bills can paste it in as it stands: the id 17
    // becomes '17', a text and not a number.
    const CString site = "'" + DoubleQuotes(siteId) + "'";
    UploadMapping mapping;
    mapping.byTable = ByTable(site);
    // Takes no site, as none of the tables it fills has a customerId column.
    mapping.byQuery = ByQuery();
    // Bills stand outside both vectors, so code that walks only those does not reach them. State 0
    // gives 作废 and anything else, NULL included, gives 有用. The type has no else branch: 0 and 2
    // are translated, and another value is sent as NULL. The room id goes into the column bhao.
    mapping.bills = {"FEEBILL",
                     "ZVPA_PM_CHARGEBILL",
                     kBillColumns,
                     11,
                     "isup",
                     "id, billnum, roomid, name, chargetime, remark, case when state = 0 then '作废' else '有用' end, "
                     "case when type = 0 then '收费单据' when type = 2 then '退费单据' end, isnb, " +
                         site + ", popid",
                     ""};
    return mapping;
}

namespace {

// The spelling in this table is the one the look-ups return, even where a description above writes
// the name in other letter case, as with zvpa_pm_charge. zvpa_pm_customer is the target of no
// upload in the mapping and is listed for the look-ups alone. A table left out here is unknown to
// both functions below.
const std::pair<const char*, const char*> kHeadOfficeTables[] = {
    {"ZVPA_PM_AREA", kAreaColumns},         {"ZVPA_PM_BUILDING", kBuildingColumns},
    {"ZVPA_PM_CELL", kCellColumns},         {"ZVPA_PM_PARK", kParkColumns},
    {"ZVPA_PM_PARKPART", kParkPartColumns}, {"ZVPA_PM_APARTMENT", kApartmentColumns},
    {"ZVPA_PM_OWNER", kOwnerColumns},       {"ZVPA_PM_CLIENT", kClientColumns},
    {"ZVPA_PM_CARBARN", kCarbarnColumns},   {"ZVPA_PM_ARREARAGE", kArrearageColumns},
    {"ZVPA_PM_CHARGE", kChargeColumns},     {"zvpa_pm_sendbackcharge", kSendBackColumns},
    {"ZVPA_PM_NBCHARGE", kNbChargeColumns}, {"zvpa_pm_nbbackcharge", kNbBackColumns},
    {"ZVPA_PM_CHARGEBILL", kBillColumns},   {"zvpa_pm_customer", kCustomerColumns},
};

}  // namespace

CString HeadOfficeTable(const CString& name)
{
    for (const auto& [table, columns] : kHeadOfficeTables)
        if (name.CompareNoCase(table) == 0)
            return table;
    return "";
}

CString HeadOfficeColumn(const CString& table, const CString& name)
{
    for (const auto& [known, columns] : kHeadOfficeTables) {
        // A table that is not listed is skipped over to the end and gives the same "" as an
        // unknown column, so the result does not tell the two cases apart.
        if (table.CompareNoCase(known) != 0)
            continue;
        const CString list = columns;
        // Walks the list from comma to comma. For AREAID in ZVPA_PM_BUILDING the commas are at 2,
        // 8 and 14, so start runs through 0, 3, 9 and 15, and the last piece is returned as
        // areaId. Whole names are compared, so a part of a name, such as area, finds nothing.
        for (int start = 0;;) {
            const int comma = list.Find(',', start);
            CString column = comma < 0 ? list.Mid(start) : list.Mid(start, comma - start);
            // Every piece after the first begins with the space that follows the comma and would
            // not match without this.
            column.Trim();
            if (column.CompareNoCase(name) == 0)
                return column;
            // Tested after the comparison, because the last name has no comma behind it and still
            // has to be compared.
            if (comma < 0)
                break;
            start = comma + 1;
        }
    }
    return "";
}
