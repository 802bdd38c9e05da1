#include "estatecore/estate/RoomWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/SqlText.h"

#include <vector>

namespace {

CString ZeroIfEmpty(const CString& text)
{
    return text.IsEmpty() ? CString("0") : text;
}

// The five room counts as numbers, each the leading number of its text.
std::vector<CString> Counts(const RoomForm& form)
{
    std::vector<CString> counts;
    for (const CString* typed : {&form.halls, &form.kitchens, &form.toilets, &form.livingRooms, &form.balconies}) {
        CString count;
        count.Format("%d", LeadingNumber(*typed));
        counts.push_back(count);
    }
    return counts;
}

std::vector<CString> NewRoomStatements(const RoomForm& form)
{
    const std::vector<CString> counts = Counts(form);
    CString cell;
    cell.Format("select id from cell where num = '%s'", DoubleQuotes(form.cellNum));
    CString sql;
    sql.Format("insert into room (id, pid, name, num, isbelong, withasunny, buildarea, usearea, hamount, camount, "
               "tamount, damount, vamount, remark, usetype, color, upstate, darea) values ('%s','%s','%s','%s','%s',"
               "'%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','%s','0','%s')",
               CMyHelper::CreateGUID(), DoubleQuotes(CAdoUtil::ExecuteString(cell)), DoubleQuotes(form.name),
               DoubleQuotes(RoomFormNum(form)), DoubleQuotes(form.isBelong), DoubleQuotes(form.sunny),
               DoubleQuotes(ZeroIfEmpty(form.buildArea)), DoubleQuotes(ZeroIfEmpty(form.useArea)), counts[0], counts[1],
               counts[2], counts[3], counts[4], DoubleQuotes(form.remark), UseTypeOf(form.kind),
               DoubleQuotes(form.color), DoubleQuotes(form.furtherArea));
    // A new room counts in its cell's rooms in the transaction that adds it.
    return {sql, "UPDATE CELL SET ROOMAMOUNT = (SELECT count(*) FROM ROOM r WHERE r.pid = CELL.ID) WHERE NUM = '" +
                     DoubleQuotes(form.cellNum) + "'"};
}

std::vector<CString> StoredRoomStatements(const RoomForm& form)
{
    const std::vector<CString> counts = Counts(form);
    const CString buildArea = ZeroIfEmpty(form.buildArea);
    const CString useArea = ZeroIfEmpty(form.useArea);
    CString sql;
    sql.Format("select buildarea, usearea, upstate from room where num = '%s'", DoubleQuotes(form.num));
    CAdoRows stored;
    CAdoUtil::ReadRows(sql, stored);
    const bool areasChanged = stored.empty() || stored.front()[0] != buildArea || stored.front()[1] != useArea;
    const CString upState = areasChanged ? CString("0") : stored.front()[2];
    // The areas price the room's area-based charges.
    const bool repriced = stored.empty() ||
                          CStringHelper::atold(stored.front()[0]) != CStringHelper::atold(buildArea) ||
                          CStringHelper::atold(stored.front()[1]) != CStringHelper::atold(useArea);
    sql.Format("update room set NAME = '%s', ISBELONG = '%s', WITHASUNNY = '%s', BUILDAREA = '%s', USEAREA = '%s', "
               "HAMOUNT = '%s', CAMOUNT = '%s', TAMOUNT = '%s', DAMOUNT = '%s', VAMOUNT = '%s', REMARK = '%s', "
               "color = '%s', upstate = '%s', darea = '%s' where NUM = '%s'",
               DoubleQuotes(form.name), DoubleQuotes(form.isBelong), DoubleQuotes(form.sunny), DoubleQuotes(buildArea),
               DoubleQuotes(useArea), counts[0], counts[1], counts[2], counts[3], counts[4], DoubleQuotes(form.remark),
               DoubleQuotes(form.color), DoubleQuotes(upState), DoubleQuotes(form.furtherArea), DoubleQuotes(form.num));
    if (!repriced)
        return {sql};
    return {sql, CPopedomMng::RoomQueueStatement(form.num)};
}

}  // namespace

CString RoomFormNum(const RoomForm& form)
{
    return form.cellNum + "-" + form.own;
}

CString UseTypeOf(int kind)
{
    const char* const useTypes[] = {"自用", "商用", "商铺用"};
    return useTypes[kind >= 0 && kind < 3 ? kind : 0];
}

Notice RoomRefusal(const RoomForm& form)
{
    CString sql;
    if (!form.isNew) {
        // The update names the stored number: without its row it would change nothing.
        sql.Format("select num from room where num = '%s'", DoubleQuotes(form.num));
        if (CAdoUtil::ExecuteString(sql).IsEmpty()) {
            CString refusal;
            refusal.Format("房间%s已经不存在，可能是其他操作员刚刚删除。\n本次保存没有完成，请重新查找。",
                           form.num.GetString());
            return {refusal, NoticeIcon::Warning, "提示"};
        }
    }
    const CString fullNumber = RoomFormNum(form);
    sql.Format("select num from room where num = '%s'", DoubleQuotes(fullNumber));
    // A new room's proposed number is as much taken as a typed one: another
    // desk may have added the room it proposes.
    if (!CAdoUtil::ExecuteString(sql).IsEmpty() && (form.isNew || fullNumber != form.num))
        return {"此编号已经存在，请选择其它的编号。", NoticeIcon::Information, "提示"};
    sql.Format("select num from room where name = '%s' and num like '%s-%%' escape '\\' and num <> '%s'",
               DoubleQuotes(form.name), LikeLiteral(form.cellNum), DoubleQuotes(form.num));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"此名称已经存在，请选择其它的名称 。", NoticeIcon::Information, "提示"};
    if (CStringHelper::atold(ZeroIfEmpty(form.useArea)) > CStringHelper::atold(ZeroIfEmpty(form.buildArea)))
        return {"套内面积不能大于建筑面积。", NoticeIcon::Information, "提示"};
    return {};
}

bool WriteRoomForm(const RoomForm& form)
{
    return RunStatements(form.isNew ? NewRoomStatements(form) : StoredRoomStatements(form));
}

std::vector<CString> RoomListStatements(const RoomListChange& change)
{
    std::vector<CString> statements;
    if (CStringHelper::atold(change.listedBuildArea) != CStringHelper::atold(change.buildArea) ||
        CStringHelper::atold(change.listedUseArea) != CStringHelper::atold(change.useArea))
        statements.push_back(CPopedomMng::RoomQueueStatement(change.num));
    if (change.listedNum == change.num)
        return statements;
    for (const char* table : {"usercharge", "usermeter", "watandelenum", "oweinfo"}) {
        CString sql;
        sql.Format("UPDATE %s SET roomid = '%s' WHERE roomid = '%s'", table, DoubleQuotes(change.num),
                   DoubleQuotes(change.listedNum));
        statements.push_back(sql);
    }
    return statements;
}
