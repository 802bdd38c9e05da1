/*
 * Builds the SQL text that lists charges, refunds, bill items and fitment fees, and runs the
 * updates that void, print-mark or refund them. The Get functions only fill fixed templates by
 * position and return the text, so the order of the Format arguments must follow the order of the
 * placeholders. The functions that change rows go straight through CAdoUtil. All of them share the
 * row flags isblank ('1' is void), isrefundment ('已退' is refunded) and isp ('是' is printed). A
 * charge list narrowed by cell or fee name reads TEMPTABLE or T2, so those tables must be loaded
 * before its SQL runs.
 */
#include "estatecore/collection/FeeRecords.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

// Property fees and car-space fees; (from, to, time basis) four times.
const char* const kMonthlyFeesSql =
    "SELECT P.ROOMID AS '房间号', ((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=P.OWNERID) UNION ALL (SELECT "
    "C.NAME FROM COMPANYINFO C  WHERE C.ID=P.OWNERID) UNION ALL (SELECT ' ' WHERE P.OWNERID IS NULL)) "
    "AS '名称', CHARGETIME AS '收费时间', P.CHARGEYEAR + '-' + P.CHARGEMONTH AS '描述', P.NAME AS '费用名称', P.CHARGE "
    "AS '收费金额', P.OPID AS 'OPID', '平方米' AS '单位' , p.amount AS '数量', PC.UNITPRICE AS '单价', P.NAME AS "
    "'NAME', '物业费' AS '费用类型', P.ISP AS 'ISP', P.ID AS ID, P.ISREFUNDMENT AS ISREFUNDMENT, RP.NAME AS "
    "ROOMNAME, RP.PID AS CELLID   FROM PROPERTYFEE P, ROOM RP, CHARGEITEM PC WHERE ((P.CHARGETIME BETWEEN "
    "'%s' AND '%s' and %d = 1) or (p.chargeyear+'-'+p.chargemonth+'-01' between '%s' and '%s' and %d "
    "= 0)) AND PC.NAME = P.NAME AND P.ROOMID = RP.NUM AND P.STYLE = '物业费' AND   PC.CHARGETYPE = '物业费' "
    "AND P.ISBLANK ='0'  UNION ALL SELECT P.ROOMID AS '房间号',((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=P.OWNERID) "
    " UNION ALL(SELECT C.NAME FROM COMPANYINFO C WHERE C.ID=P.OWNERID)) AS '名称', CHARGETIME AS '收费时间', "
    "P.CHARGEYEAR + '-' + P.CHARGEMONTH AS '描述', CB.NAME + P.NAME AS '费用名称', P.CHARGE AS '收费金额', P.OPID "
    "AS 'OPID', '个' AS '单位' , p.amount AS '数量', PC.UNPRICE AS '单价', P.NAME AS 'NAME', '车位费' AS '费用类型', "
    "P.ISP AS 'ISP', P.ID AS ID, P.ISREFUNDMENT AS ISREFUNDMENT, RP.NAME AS ROOMNAME, RP.PID AS CELLID "
    "FROM PROPERTYFEE P, ROOM RP, CARCHARGEITEM PC, CARBARN CB  WHERE ((P.CHARGETIME BETWEEN '%s' AND "
    "'%s' AND %d = 1) or (p.chargeyear+'-'+p.chargemonth+'-01' between '%s' and '%s' and %d = 0)) AND "
    "PC.CARID = P.PID AND P.ROOMID = RP.NUM AND P.STYLE = '车位费' AND P.ISBLANK = '0' AND CB.NUM = PC.CARID "
    " ";

// Periodic and heating charges; (from, to) twice.
const char* const kCycleChargesSql =
    "UNION ALL SELECT OTHER.ROOMID AS '房间号', ((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=OTHER.OWNERID "
    ") UNION ALL(SELECT C.NAME FROM COMPANYINFO C WHERE C.ID=OTHER.OWNERID  )) AS '名称', CHARGETIME AS "
    "'收费时间', OTHER.STARTTIME+'至'+OTHER.ENDTIME AS '描述', OTHER.NAME AS '费用名称', OTHER.CHARGE AS '收费金额' "
    ", OTHER.OPID AS 'OPID', RC.COUNTUNIT AS '单位', other.amount AS '数量', RC.UNITPRICE AS '单价', OTHER.NAME "
    "AS 'NAME' , '周期性费用' AS '费用类型', OTHER.ISP AS 'ISP', OTHER.ID AS ID, OTHER.ISREFUNDMENT AS ISREFUNDMENT, "
    "ROTHER.NAME AS ROOMNAME, ROTHER.PID AS CELLID FROM OTHERCHARGE OTHER, ROOM ROTHER, CHARGEITEM RC "
    "WHERE OTHER.CHARGETIME BETWEEN '%s' AND '%s' AND  OTHER.CHARGE > '0' AND RC.NAME = OTHER.NAME AND "
    "OTHER.ROOMID = ROTHER.NUM AND OTHER.ISBLANK = '0'  AND RC.CHARGETYPE = '周期性费用' UNION ALL SELECT "
    "OTHER.ROOMID AS '房间号', ((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=OTHER.OWNERID ) UNION ALL(SELECT "
    "C.NAME FROM COMPANYINFO C WHERE C.ID=OTHER.OWNERID  )) AS '名称', CHARGETIME AS '收费时间', OTHER.STARTTIME+'至'+OTHER.ENDTIME "
    "AS '描述', OTHER.NAME AS '费用名称', OTHER.CHARGE AS '收费金额' , OTHER.OPID AS 'OPID', '平方米' AS '单位', other.amount "
    "AS '数量', RC.UNITPRICE AS '单价', OTHER.NAME AS 'NAME'  , '采暖费' AS '费用类型', OTHER.ISP AS 'ISP', OTHER.ID "
    "AS ID, OTHER.ISREFUNDMENT AS ISREFUNDMENT, ROTHER.NAME AS ROOMNAME, ROTHER.PID AS CELLID FROM OTHERCHARGE "
    "OTHER, ROOM ROTHER, CHARGEITEM RC WHERE OTHER.CHARGETIME BETWEEN '%s' AND '%s' AND OTHER.CHARGE "
    "> '0' AND RC.NAME = OTHER.NAME AND OTHER.ROOMID = ROTHER.NUM AND OTHER.ISBLANK = '0' AND RC.CHARGETYPE "
    "= '采暖费'";

// Water and electricity readings; (from, to) twice.
const char* const kReadingChargesSql =
    " UNION ALL SELECT W.ROOMID AS '房间号',((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=W.OWNERID ) UNION "
    "ALL(SELECT C.NAME FROM COMPANYINFO C WHERE C.ID=W.OWNERID)) AS '名称', W.CHARGETIME AS '收费时间', (W.BEGINDATA "
    "+'－'+W.ENDDATA) AS '描述', W.NAME AS '费用名称', W.CHARGE AS '收费金额', W.OPID AS 'OPID' , '立方' AS '单位' "
    ", w.amount AS '数量', WC.UNITPRICE AS '单价',  W.NAME AS 'NAME', '水费' AS '费用类型', W.ISP AS 'ISP', W.ID "
    "AS ID, W.ISREFUNDMENT AS ISREFUNDMENT,  RW.NAME AS ROOMNAME, RW.PID AS CELLID FROM WATANDELE W, "
    " ROOM RW, WATERCHARGEITEM WC WHERE W.CHARGETIME BETWEEN '%s' AND '%s' AND WC.CHARGENAME = W.NAME "
    " AND W.CHARGE > '0' AND WC.TYPE = '水表' AND W.ROOMID = RW.NUM AND W.ISBLANK = '0' UNION ALL SELECT "
    "W.ROOMID AS '房间号',((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=W.OWNERID ) UNION ALL(SELECT C.NAME "
    "FROM COMPANYINFO C WHERE C.ID=W.OWNERID )) AS '名称', W.CHARGETIME AS '收费时间', (W.BEGINDATA +'－'+W.ENDDATA) "
    "AS '描述',W.NAME AS '费用名称', W.CHARGE AS '收费金额', W.OPID AS 'OPID' , '度' AS '单位'  , w.amount AS '数量', "
    "WC.UNITPRICE AS '单价',  W.NAME AS 'NAME', '电费'  AS '费用类型', W.ISP AS 'ISP', W.ID AS ID, W.ISREFUNDMENT "
    "AS ISREFUNDMENT,  RW.NAME AS ROOMNAME, RW.PID AS CELLID FROM WATANDELE W, ROOM RW, WATERCHARGEITEM "
    "WC WHERE W.CHARGETIME BETWEEN '%s' AND '%s' AND  WC.CHARGENAME = W.NAME  AND W.CHARGE > '0' AND "
    "WC.TYPE = '电表' AND W.ROOMID = RW.NUM AND W.ISBLANK = '0' ";

// The three parts, one-off charges (from, to) and eight filters.
const char* const kChargeListSql =
    "SELECT 房间号,名称,收费时间,描述,\t费用名称,SUM(CONVERT(FLOAT, 收费金额)) AS '收费金额', (SELECT USERNAME FROM OPERATORPOPEDOM "
    "WHERE ID=OPID) AS '操作员', 单位,单价, 数量, 费用类型,ISP, ID FROM (  %s %s %s UNION ALL SELECT ONCE.ROOMID "
    "AS '房间号',((SELECT O.NAME FROM OWNERINFO O WHERE O.ID=ONCE.OWNERID  ) UNION ALL(SELECT C.NAME FROM "
    "COMPANYINFO C WHERE C.ID=ONCE.OWNERID )) AS '名称', ONCE.CHARGETIME AS '收费时间', '' AS '描述', ONCE.NAME "
    "AS '费用名称', ONCE.CHARGE AS '收费金额' , ONCE.OPID AS 'OPID', '次' AS '单位', '1' AS '数量', '' AS '单价', ONCE.NAME "
    "AS 'NAME', '其它费用' AS '费用类型', ONCE.ISP AS 'ISP',ONCE.ID AS ID, ONCE.ISREFUNDMENT AS ISREFUNDMENT, "
    "RONCE.NAME AS ROOMNAME, RONCE.PID AS CELLID FROM ONCECHARGE ONCE, ROOM RONCE WHERE ONCE.CHARGETIME "
    "BETWEEN '%s' AND '%s' AND  ONCE.ROOMID = RONCE.NUM AND ONCE.ISBLANK ='0' ) AS T WHERE 1=1 %s %s "
    "%s %s %s %s %s %sGROUP BY 房间号,名称,收费时间,描述,费用名称, opid, 单位, 单价,数量, name, 费用类型, isp, id";

// The holder's name is looked up through the room's present OWNERID, not through an owner on the
// charge row, so after a change of holder old purchases appear under the new one. The plain union
// merges equal names, because a subquery used as a column may return one row at most. The reading
// serves both as description and as quantity. Values go in as cell filter, fee names, from, to,
// then six filters.
const char* const kBuyChargeSql =
    "SELECT b.ROOMID AS '房间号',\t\t((SELECT O.NAME FROM OWNERINFO O,ROOM R WHERE O.ID=R.OWNERID AND R.NUM "
    "= b.ROOMID) union\t\t(SELECT c.NAME FROM companyinfo c,ROOM R1 WHERE c.ID=R1.OWNERID AND R1.NUM "
    "= b.ROOMID))AS '名称',\t\tb.CHARGETIME AS '收费时间', b.reading as '描述', b.name as '费用名称', b.CHARGE AS "
    "'收费金额', \t\t(select username from operatorpopedom where id=b.reopid) as '操作员', \t\tcase when wb.type "
    "= '电表' then '度' else '立方' end as '单位', wb.unitprice\t\tas '单价', b.reading as '数量', case when wb.type "
    "= '电表' then '电费' else '水费'\t\tend as '费用类型', isp, b.id as id, b.isrefundment as isrefundment \t\tFROM "
    "BUYCHARGE b, room rb, waterchargeitem wb\t\tWHERE rb.num = b.roomid %s AND wb.chargename = b.name "
    "\t\t and b.name in (%s) AND b.isblank = '0' and b.CHARGETIME BETWEEN '%s' AND '%s' %s %s %s %s "
    "%s %s";

// The inner select works out type and quantity for each refunded item, and the outer one derives
// the unit from that type. A deposit (押金) is its own type, a name that fits the first placeholder
// is a car-space fee, and other names are looked up among the charge items and meter items.
// Quantity is the room's buildarea for a property fee, its usearea for heating, else '1'. So a
// heating refund for a room with usearea 80 shows 80 平方米. The number after each date pair switches
// its condition on: 1 for redate, 0 for belongdate.
const char* const kRefundSql =
    "select 房间号,名称,退款时间,备注,费用名称,退款金额,\t(select op.username from operatorpopedom op where op.id=t.opid) "
    "as 操作员, \tcase when 费用类型 = '电费' then '度' when 费用类型 = '水费' then '立方' when 费用类型 = '物业费' or \t费用类型 "
    "= '采暖费' then '平方米' else '个' end as 单位, 单价, 数量, 费用类型, isp, id \tfrom (select re.roomid as '房间号', "
    "((select o.name from ownerinfo o where o.id = re.ownerid) union all (select c.name from companyinfo "
    "c where c.id = re.ownerid)) as '名称',re.redate as '退款时间', rec.remark as '备注', rec.name as '费用名称', "
    "rec.charge as '退款金额', re.opid, '' as '单位', rec.unprice as '单价', (case (select cii.chargetype from "
    "chargeitem cii where cii.name = rec.name ) when '物业费' then (select r.buildarea from room r where "
    "r.num = re.roomid)  when '采暖费' then (select r.usearea from room r where r.num = re.roomid) else "
    "'1' end ) as '数量', (case when rec.name = '押金' then rec.name when rec.name like '%s' then '车位费' "
    " else (select ci.chargetype from chargeitem ci where ci.name = rec.name union all   select case "
    "w.type when '电表' then '电费' else '水费' end from waterchargeitem w where   w.chargename = rec.name) "
    "end ) as '费用类型', re.isp as 'isp', rec.id as 'id' from refundment re,  refundmentc rec where re.id "
    "= rec.pid %s %s %s %s %s and ((re.redate BETWEEN '%s' AND '%s' and %d = 1)   or (rec.belongdate "
    "between '%s' and '%s' and %d = 0)) %s   and re.isblank = '0') as t ";

// The same id list is offered to each table, and a table changes just the rows it knows. Fitment
// rows hold several fees in one row, so their ids carry the fee's name: '17业主保证金' matches the row
// with id 17 in the statement for that fee. The flag belongs to the row, so one matching fee marks
// the whole row. There are 22 placeholders, and a new statement needs one more argument in
// BlankOutCharges.
const char* const kBlankOutSql =
    "update propertyfee set isblank = '1' where id in (%s);\t\tupdate watandele set isblank = '1' where "
    "id in(%s);\t\tupdate othercharge set isblank = '1' where id in(%s);\t\tupdate oncecharge set isblank "
    "= '1' where id in(%s);\t\tupdate buycharge set isblank = '1' where id in(%s);\t\tupdate refundment "
    "set isblank = '1' where id in(%s);\t\tupdate nbfee set isblank = '1' where id in(%s); \t\tupdate "
    "fitmentapply set isblank = '1' where id+'业主保证金' in(%s); \t\tupdate fitmentapply set isblank = '1' "
    "where id+'施工保证金'  in(%s); \t\tupdate fitmentapply set isblank = '1' where id+'垃圾清运费'  in(%s); \t\tupdate "
    "fitmentapply set isblank = '1' where id+'资料工本费'  in(%s); \t\tupdate fitmentapply set isblank = "
    "'1' where id+'出入证工本费'  in(%s); \t\tupdate fitmentapply set isblank = '1' where id+'出入证押金'  in(%s); "
    "\t\tupdate fitmentapply set isblank = '1' where id+'垃圾清运保证金'  in(%s); \t\tupdate fithistory set "
    "isblank = '1' where id+'业主保证金' in(%s); \t\tupdate fithistory set isblank = '1' where id+'施工保证金' "
    " in(%s); \t\tupdate fithistory set isblank = '1' where id+'垃圾清运费'  in(%s); \t\tupdate fithistory "
    "set isblank = '1' where id+'资料工本费'  in(%s); \t\tupdate fithistory set isblank = '1' where id+'出入证工本费' "
    " in(%s); \t\tupdate fithistory set isblank = '1' where id+'出入证押金'  in(%s); \t\tupdate fithistory "
    "set isblank = '1' where id+'垃圾清运保证金'  in(%s); \t\tupdate foregiftmng set isblank = '1' where id "
    "in(%s)";

// The bill's own columns repeat on the row of each item. As an inner join, it returns no row at
// all for a bill without items.
const char* const kBillItemSql =
    "select f.roomid, f.name as oname, f.chargetime, fi.remark as firemark, fi.name, fi.charge\t, f.billnum, "
    "fi.unit, fi.unitprice, fi.amount, f.remark, f.smoney \t from feebill f, feebillitem fi where f.id "
    "= '%s' and f.id = fi.pid\t";

// The fitment fees after the owner's deposit; takes no values.
const char* const kFitmentFeesSql =
    " union all select f.COMPANYENSURE as 收费金额,f.pid as rid, f.chargedate as 收费时间, c.COMPANYPRICE as "
    "单价, '施工保证金' as '收费名称', f.opid as opid, c.COMAM as '数量', f.isblank from fitmentapply  f, charge "
    "c where c.pid = f.pid and c.id = f.id union all select f.WASTATEENSURE as 收费金额,f.pid as rid, f.chargedate "
    "as 收费时间, c.CLEANPRICE as 单价,  '垃圾清运保证金' as '收费名称', f.opid as opid, c.WASTSURAM as '数量', f.isblank "
    " from fitmentapply  f, charge c where c.pid = f.pid and c.id = f.id union all select f.IOCARDENSURE "
    "as 收费金额,f.pid as rid, f.chargedate as 收费时间, c.IOCARDENSUREPRICE as 单价,  '出入证押金' as '收费名称', f.opid "
    "as opid, c.IOCSURAM as '数量', f.isblank from fitmentapply  f, charge c where c.pid = f.pid and c.id "
    "= f.id union all select f.WASTATE as 收费金额,f.pid as rid, chargedate as 收费时间, c.TRANSPORTPRICE as "
    "单价,  '垃圾清运费' as '收费名称', f.opid as opid, c.WASTAM as '数量', f.isblank  from fitmentapply  f,  charge "
    "c where c.pid = f.pid and c.id = f.id union all select f.MATERIAL as 收费金额,f.pid as rid, f.chargedate "
    "as 收费时间, c.MATERIALPRICE as 单价,  '资料工本费' as '收费名称', f.opid as opid, c.MATAM as '数量', f.isblank "
    "from fitmentapply  f,  charge c where c.pid = f.pid and c.id = f.id union all select f.IOCARD as "
    "收费金额,f.pid as rid, f.chargedate as 收费时间, c.IOCARDPRICE as 单价,  '出入证工本费' as '收费名称', f.opid as opid, "
    "c.IOCAM as '数量', f.isblank from fitmentapply f,  charge c where c.pid = f.pid and c.id = f.id ";

// Each fitment fee is a column of fitmentapply, and the union turns the columns into rows named by
// 收费名称. The first select inside t is the owner's deposit; the placeholder after it takes the
// remaining fees, which must return the same columns in the same order. Fees of 0 are dropped by
// the convert condition. The row id is the given prefix plus the fee name, so prefix 17 gives
// '17业主保证金', the form kBlankOutSql compares with.
const char* const kFitmentDepositSql =
    "select '%s' as '房间号', ((select o.name from ownerinfo o, room r\t\twhere r.id in(select id from "
    "room where num = '%s')\t\tand r.ownerid = o.id) union all(select c.name\t\tfrom companyinfo c, "
    "room r1 where r1.id in(select id from room where num = '%s')\t\tand r1.ownerid = c.id)) as '名称', "
    "\t\t收费时间, '' as '描述', 收费名称 as '费用名称', 收费金额, (select pope.username from operatorpopedom pope\t\twhere "
    "pope.id = opid) as '操作员', '' as '单位',\t\t单价, 数量, '装修费' as '费用类型', '否' as isp, '%s'+收费名称 as id from "
    "( select f.OWNERENSURE as 收费金额, f.pid as rid, f.chargedate as 收费时间, c.ownerprice as 单价, '业主保证金' "
    "as '收费名称', f.opid as opid, c.OWNERAM as '数量', f.isblank from fitmentapply f, charge c where c.pid "
    "= f.pid and c.id = f.id %s ) as t where isblank='0' and exists(select 1 from room r where r.id "
    "= t.rid and r.num = '%s') and 收费时间 = '%s' and convert(float, 收费金额) > 0 and 收费名称 in (%s)";

// Room, refund id and refund time must all match, and the refund must not be void. Unit, quantity
// and fee type are constants here, so each item comes out as one 个 of 车位费 whatever its name. The
// holder must also be recorded with this room, otherwise the name is null.
const char* const kRefundListSql =
    "select * from (select re.roomid as '房间号', ((select o.name from ownerinfo o where o.id = re.ownerid "
    "and o.roomid = re.roomid)union (select c.name from companyinfo c where c.id = re.ownerid and c.roomid "
    "= re.roomid)) as '名称',re.redate as '退款时间', rec.remark as '备注', rec.name as '费用名称',  rec.charge "
    "as '退款金额', (select op.username from operatorpopedom op where op.id=re.opid) as '操作员', '个' as '单位', "
    "'' as '单价', '1' as '数量', '车位费' as '费用类型', rec.id as id from refundment re, refundmentc rec where "
    " re.id = rec.pid and re.roomid = '%s' and re.isblank='0' and re.id = '%s' and re.redate = '%s') "
    "as t";

// Only a row neither refunded nor void: one refunded meanwhile by another
// desk changes nothing, and the caller refuses the refund.
const char* const kSetRefundedSql =
    "UPDATE PROPERTYFEE SET ISREFUNDMENT = '已退' WHERE ID = '%s' AND ISREFUNDMENT <> '已退' AND ISBLANK = '0';\t\t"
    "UPDATE OTHERCHARGE SET ISREFUNDMENT = '已退' WHERE ID = '%s' AND ISREFUNDMENT <> '已退' AND ISBLANK = '0';\t\t"
    "UPDATE WATANDELE SET ISREFUNDMENT = '已退' WHERE ID = '%s' AND ISREFUNDMENT <> '已退' AND ISBLANK = '0';\t\t"
    "UPDATE ONCECHARGE SET ISREFUNDMENT = '已退' WHERE ID = '%s' AND ISREFUNDMENT <> '已退' AND ISBLANK = '0';\t\t"
    "UPDATE BUYCHARGE SET ISREFUNDMENT = '已退' WHERE ID = '%s' AND ISREFUNDMENT <> '已退' AND ISBLANK = '0';\t\t"
    "update nbfee set isrefundment = '已退' where id = '%s' and isrefundment <> '已退' and isblank = '0'";

// A lone "%" is the callers' sign for "do not filter". Any other value, an empty one included,
// becomes a condition.
BOOL IsFilter(const CString& value)
{
    return value != "%";
}

// The filter with the value as a literal LIKE pattern ("%%%s" for a room
// number's end, "%s%%" for a name's start, followed by escape '\').
CString LikeFilter(const CString& value, const char* format)
{
    if (!IsFilter(value))
        return "";
    // The format must hold exactly one %s. With room "101" and " AND 房间号 LIKE '%%%s' escape '\'",
    // the doubled percent shrinks to one and the result is " AND 房间号 LIKE '%101' escape '\'". That
    // text later enters the big template as an argument, not as a format, so its percent sign is
    // not read again.
    CString filter;
    filter.Format(format, LikeLiteral(value));
    return filter;
}

// For flags that must match whole, such as refunded or printed, so percent signs and underscores
// inside the value have no special meaning.
CString EqualFilter(const CString& value, const char* format)
{
    if (!IsFilter(value))
        return "";
    CString filter;
    filter.Format(format, DoubleQuotes(value));
    return filter;
}

// "a,b" as "'a','b'", each id quoted on its own.
CString QuotedIdList(const CString& ids)
{
    // For "a,b" the first pass finds the comma at 1, appends 'a' and moves start to 2; the second
    // finds none, appends ,'b' and returns. An empty input gives '', which keeps "in ('')" valid
    // SQL.
    CString list;
    int start = 0;
    for (;;) {
        const int comma = ids.Find(',', start);
        const CString id = comma < 0 ? ids.Mid(start) : ids.Mid(start, comma - start);
        // start is 0 only on the first pass, since it is set to one past a comma afterwards, so it
        // also tells whether a separator is due.
        list += (start ? ",'" : "'") + DoubleQuotes(id) + "'";
        if (comma < 0)
            return list;
        start = comma + 1;
    }
}

}  // namespace

// from and to are inclusive. timeBasis 1 compares them with the charge time and 0 with the fee's
// month, but only for property and car-space fees; periodic, heating, meter and one-off charges go
// by charge time in both cases. A nonzero allCells or allFeeNames leaves out the matching
// restriction.
CString GetChargeListSql(const CString& from, const CString& to, const CString& room, const CString& name,
                         const CString& opName, const CString& printed, const CString& refunded,
                         const CString& roomName, int allFeeNames, int allCells, int timeBasis)
{
    const CString f = DoubleQuotes(from);
    const CString t = DoubleQuotes(to);
    CString monthly;
    // Each of the two selects takes the range and the basis twice, once for each side of its "or";
    // the number decides which side can be true. On basis 0 a month counts by its first day, so
    // year 2020 and month 03 are compared as '2020-03-01', and a range starting on 2020-03-02
    // leaves March out.
    monthly.Format(kMonthlyFeesSql, f, t, timeBasis, f, t, timeBasis, f, t, timeBasis, f, t, timeBasis);
    CString cycle;
    cycle.Format(kCycleChargesSql, f, t, f, t);
    CString readings;
    readings.Format(kReadingChargesSql, f, t, f, t);
    // TEMPTABLE must hold the wanted cells when the query runs, as FillTempTable can load them;
    // while it is empty, no row passes. The same goes for T2 and the fee names below. T.NAME there
    // is the bare fee name, without the car space's name that 费用名称 puts in front.
    const CString cells = allCells == 0 ? " AND EXISTS (SELECT 1 FROM TEMPTABLE WHERE INFO = T.CELLID) " : "";
    const CString feeNames = allFeeNames == 0 ? " AND EXISTS (SELECT 1 FROM T2 WHERE T.NAME = VDF) " : "";
    CString sql;
    // The three parts are already finished text here and each later one begins with its own UNION
    // ALL, so their order cannot be changed freely. The template's "1=1" lets each filter start
    // with AND, whether or not the ones before it are empty.
    sql.Format(kChargeListSql, monthly, cycle, readings, f, t, cells, feeNames,
               LikeFilter(room, " AND 房间号 LIKE '%%%s' escape '\\'"),
               LikeFilter(name, " and 名称 like '%s%%' escape '\\'"),
               LikeFilter(opName, " AND (SELECT USERNAME FROM OPERATORPOPEDOM WHERE ID=OPID) LIKE '%s%%' escape '\\'"),
               EqualFilter(refunded, " AND ISREFUNDMENT = '%s'"),
               LikeFilter(roomName, " AND ROOMNAME LIKE '%s%%' escape '\\'"), EqualFilter(printed, " AND isp = '%s'"));
    return sql;
}

// cells and feeNames are pasted into "in (...)" as they stand, so the caller passes complete SQL
// lists with quotes and commas; an empty feeNames would make the statement invalid. The other
// values are quoted here.
CString GetBuyChargeSql(const CString& from, const CString& to, const CString& cells, const CString& room,
                        const CString& name, const CString& opName, const CString& feeNames, const CString& printed,
                        const CString& refunded, const CString& roomName)
{
    CString cellFilter;
    // Here "ALL" means every cell, unlike the "%" that switches off the other filters.
    if (cells != "ALL")
        cellFilter.Format(" and rb.pid in(%s) ", cells);
    CString sql;
    sql.Format(
        kBuyChargeSql, cellFilter, feeNames, DoubleQuotes(from), DoubleQuotes(to),
        LikeFilter(room, " and b.roomid like '%%%s' escape '\\'"),
        LikeFilter(
            name,
            " and ((SELECT O.NAME FROM OWNERINFO O,ROOM R WHERE \t\tO.ID=R.OWNERID AND R.NUM = b.ROOMID) union\t\t(SELECT "
            "c.NAME FROM companyinfo c,ROOM R1 WHERE c.ID=R1.OWNERID AND R1.NUM = b.ROOMID))\t\tlike '%s%%' escape '\\'"),
        LikeFilter(opName, " and (select username from operatorpopedom where id=b.reopid) like '%s%%' escape '\\'"),
        EqualFilter(refunded, " and b.isrefundment = '%s'"),
        LikeFilter(roomName, " and rb.name like '%s%%' escape '\\'"), EqualFilter(printed, " and b.isp = '%s'"));
    return sql;
}

// Unlike GetChargeListSql, the cells and fee names come in the arguments as ready SQL lists, and
// no helper table has to be filled. timeBasis 1 selects by the time of the refund, 0 by the
// belongdate of each refunded item.
CString GetRefundSql(const CString& from, const CString& to, const CString& cells, const CString& room,
                     const CString& name, const CString& feeNames, const CString& opName, const CString& printed,
                     const CString& roomName, int timeBasis)
{
    CString cellAndNames;
    // The fee names apply only together with a cell list: with cells "%" this whole condition
    // stays empty and refunds of all fee names are listed.
    if (IsFilter(cells)) {
        // Car-space items are recorded with the space's name in front, so equality with 车位费 would
        // miss them and a pattern on the ending is added. The list begins with a quote, so a found
        // name stands at 1 or later, and Find gives -1 when it is absent.
        const CString carFees = feeNames.Find("车位费") > 0 ? "or rec.name like '%车位费'" : "";
        cellAndNames.Format(
            "and exists(select 1 from room r where r.num = re.roomid and r.pid in(%s)) and \t\t(rec.name in "
            "(%s) %s ) ",
            cells, feeNames, carFees);
    }
    const CString holder =
        LikeFilter(name, " and ((select o.name from ownerinfo o where o.id = re.ownerid) union all "
                         "(select c.name from companyinfo c where c.id = re.ownerid)) like '%s%%' escape '\\'");
    const CString f = DoubleQuotes(from);
    const CString t = DoubleQuotes(to);
    CString sql;
    // The pattern for car-space fees is passed as a value because a bare percent sign in the
    // template would be read by Format as the start of a placeholder. The range and basis go in
    // twice, for the two sides of the date condition.
    sql.Format(
        kRefundSql, "%车位费", cellAndNames, holder,
        LikeFilter(roomName,
                   " and exists(select 1 from room r where r.name like '%s%%' escape '\\' and r.num = re.roomid)"),
        LikeFilter(room, " and re.roomid like '%%%s' escape '\\'"),
        LikeFilter(opName, " and (select op.username from operatorpopedom op where op.id=re.opid) \t\t\tlike "
                           "'%s%%' escape '\\'"),
        f, t, timeBasis, f, t, timeBasis, EqualFilter(printed, " and re.isp = '%s'"));
    return sql;
}

// ids is a plain comma-separated list without quotes, and one call may mix ids of different
// tables. An id found nowhere changes nothing and is not reported.
BOOL BlankOutCharges(const CString& ids)
{
    const CString list = QuotedIdList(ids);
    CString sql;
    sql.Format(kBlankOutSql, list, list, list, list, list, list, list, list, list, list, list, list, list, list, list,
               list, list, list, list, list, list, list);
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

// A bill is found by its id if there is one, else by number and room together. FALSE means that no
// row changed: the bill does not exist or is void already.
BOOL MarkBillsVoid(const VoidedBills& bills)
{
    CString sql;
    // Voided twice, a refund note would make its charges owed again after
    // they were refunded anew in between.
    if (!bills.id.IsEmpty())
        sql.Format("update feebill set state = '0' where id = '%s' and state <> '0'", DoubleQuotes(bills.id));
    else
        sql.Format("update feebill set state = '0' where billnum = '%s' and roomid = '%s' and state <> '0'",
                   DoubleQuotes(bills.number), DoubleQuotes(bills.room));
    // A failed statement (-1) fails the caller's transaction.
    return CAdoUtil::ExecuteChanges(sql) != 0;
}

CString GetBillItemSql(const CString& billId)
{
    CString sql;
    sql.Format(kBillItemSql, DoubleQuotes(billId));
    return sql;
}

CString GetFitmentDepositSql(const CString& room, const CString& chargeDate, const CString& idPrefix, CString feeNames)
{
    // Callers may build the list by appending a comma after each quoted name. One trailing comma
    // is cut, since "in ('a',)" is not valid SQL; the names themselves are pasted in as given.
    if (feeNames.Right(1) == ",")
        feeNames = feeNames.Left(feeNames.GetLength() - 1);
    const CString r = DoubleQuotes(room);
    CString sql;
    // The room number goes in three times at the front, for the shown column and both holder
    // lookups, and once more after the fees to pick the room's rows. kFitmentFeesSql has no
    // placeholders, so it can be handed over unformatted.
    sql.Format(kFitmentDepositSql, r, r, r, DoubleQuotes(idPrefix), kFitmentFeesSql, r, DoubleQuotes(chargeDate),
               feeNames);
    return sql;
}

CString GetRefundListSql(const CString& room, const CString& refundId, const CString& refundDate)
{
    CString sql;
    sql.Format(kRefundListSql, DoubleQuotes(room), DoubleQuotes(refundId), DoubleQuotes(refundDate));
    return sql;
}

// Time and room together name one collection, so time must equal the stored text or moment
// exactly, down to the second. Rows already printed are simply set again.
BOOL SetPrinted(const CString& time, int mode, const CString& room)
{
    CString sql;
    const CString t = DoubleQuotes(time);
    const CString r = DoubleQuotes(room);
    // Mode 1049 marks charges, any other value refunds. Fitment rows know the room by its id and
    // foregiftmng by its holder, so the room number is translated in subqueries. Each of the nine
    // statements takes one pair of time and room, in that order.
    if (mode == 1049)
        sql.Format("update propertyfee set isp = '是' where chargetime = '%s' and roomid = '%s';\t\t\t"
                   "update watandele set isp = '是' where chargetime = '%s' and roomid = '%s';\t\t\t"
                   "update othercharge set isp = '是' where chargetime = '%s' and roomid = '%s';\t\t\t"
                   "update oncecharge set isp = '是' where chargetime = '%s' and roomid = '%s';\t\t\t"
                   "update buycharge set isp = '是' where chargetime = '%s' and roomid = '%s';\t\t\t"
                   "update nbfee set isp = '是' where chargetime = '%s' and cnum = '%s';\t\t\t"
                   "update fithistory set isp = '是' where chargedate = '%s' "
                   "and exists(select 1 from room r where r.id = fithistory.pid and r.num = '%s');\t\t\t"
                   "update fitmentapply set isp = '是' where chargedate = '%s' "
                   "and exists(select 1 from room r where r.id = fitmentapply.pid and r.num = '%s');\t\t\t"
                   "update foregiftmng set isp = '是' where paydate = '%s' "
                   "and companyid in (select ownerid from room where num = '%s')",
                   t, r, t, r, t, r, t, r, t, r, t, r, t, r, t, r, t, r);
    else
        sql.Format("update refundment set isp = '是' where redate = '%s' and roomid = '%s';\t\t"
                   "update foregiftmng set qisp = '是' where qdate = '%s' "
                   "and companyid in (select ownerid from room where num = '%s')",
                   t, r, t, r);
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

namespace {

// One item of a selection list as its text: an item in quotes is a literal
// ('O''Neil') whose outer quotes belong to the list; others are plain texts.
CString ListItem(const CString& item)
{
    // A lone quote has length 1 and is returned as it is; without the length test it would count
    // as both opening and closing quote.
    if (item.GetLength() < 2 || item.Left(1) != "'" || item.Right(1) != "'")
        return item;
    CString text = item.Mid(1, item.GetLength() - 2);
    // The nine characters 'O''Neil' have become O''Neil, and now O'Neil. FillTempTable doubles the
    // quote again for its insert, so the stored text is O'Neil and can equal a name in the charge
    // list.
    text.Replace("''", "'");
    return text;
}

}  // namespace

// Replaces the table's whole content, so an empty list leaves it empty. table is pasted in as a
// name and must come from the program itself. Items are split at each comma before quotes are
// looked at, so an item must not contain one.
BOOL FillTempTable(const CString& table, CString items)
{
    CString sql;
    // The delete and the inserts are gathered into one text and sent in a single call; each insert
    // brings its own leading semicolon.
    sql.Format("delete %s", table);
    int start = 0;
    while (start >= 0 && !items.IsEmpty()) {
        const int comma = items.Find(',', start);
        // The lists begin with an empty item (''), which names nothing.
        const CString item = ListItem(comma < 0 ? items.Mid(start) : items.Mid(start, comma - start));
        if (!item.IsEmpty()) {
            CString insert;
            insert.Format(";insert into %s values ('%s')", table, DoubleQuotes(item));
            sql += insert;
        }
        // -1 ends the loop after the last item. After a trailing comma one more pass sees an empty
        // item and skips it.
        start = comma < 0 ? -1 : comma + 1;
    }
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

// The id is tried on six tables, since the caller does not say which kind of charge it is. A
// result of 0 means that no charge could be refunded, because it is unknown, void or refunded
// already, so callers must check it before paying out.
long SetRefunded(const CString& id)
{
    const CString i = DoubleQuotes(id);
    CString sql;
    sql.Format(kSetRefundedSql, i, i, i, i, i, i);
    return CAdoUtil::ExecuteChanges(sql);
}
