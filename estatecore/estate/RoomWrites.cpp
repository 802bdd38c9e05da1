/*
 * Checks one room's form against the database and turns it into the statements that add or update
 * its row, with the follow-up writes in the same transaction. SaveRoomForm opens the transaction
 * and runs RoomRefusal, then WriteRoomForm, then the commit; another caller of those two needs one
 * transaction across both. A stored room is updated through a condition built from the texts read
 * earlier, so ListedRoom, WrittenRoom and the update must agree on columns and formatting.
 * RoomListStatements only builds statements, for a change made in the room list.
 */
#include "estatecore/estate/RoomWrites.h"

#include "basekit/CStringHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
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
    // The cell's id is looked up while the statements are being built, so the transaction must
    // already be open to cover this read.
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
    // A change of text is enough to reset upstate to 0: stored 80.00 against typed 80 counts as
    // changed here, though not for the queue below, which compares numbers. The empty test comes
    // first because front() needs a row.
    const bool areasChanged = stored.empty() || stored.front()[0] != buildArea || stored.front()[1] != useArea;
    const CString upState = areasChanged ? CString("0") : stored.front()[2];
    // The areas price the room's area-based charges.
    const bool repriced = stored.empty() ||
                          CStringHelper::atold(stored.front()[0]) != CStringHelper::atold(buildArea) ||
                          CStringHelper::atold(stored.front()[1]) != CStringHelper::atold(useArea);
    sql.Format("update room set NAME = '%s', ISBELONG = '%s', WITHASUNNY = '%s', BUILDAREA = '%s', USEAREA = '%s', "
               "HAMOUNT = '%s', CAMOUNT = '%s', TAMOUNT = '%s', DAMOUNT = '%s', VAMOUNT = '%s', REMARK = '%s', "
               "color = '%s', upstate = '%s', darea = '%s' where ",
               DoubleQuotes(form.name), DoubleQuotes(form.isBelong), DoubleQuotes(form.sunny), DoubleQuotes(buildArea),
               DoubleQuotes(useArea), counts[0], counts[1], counts[2], counts[3], counts[4], DoubleQuotes(form.remark),
               DoubleQuotes(form.color), DoubleQuotes(upState), DoubleQuotes(form.furtherArea));
    sql += ListedRowCondition(RoomPageTable(), form.listed);
    // The update has to stay first, since WriteRoomForm counts the rows changed by the first
    // statement and runs the rest after it.
    if (!repriced)
        return {sql};
    return {sql, CPopedomMng::RoomQueueStatement(form.num)};
}

// Another desk changed, renumbered or deleted the room since the page read it.
Notice RoomChanged(const CString& num)
{
    CString text;
    text.Format("房间%s的房间资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。",
                num.GetString());
    return {text, NoticeIcon::Warning, "提示"};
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
    const CString fullNumber = RoomFormNum(form);
    // A stored room that keeps its number finds itself with this query, so a match refuses only a
    // new room or a changed number.
    sql.Format("select num from room where num = '%s'", DoubleQuotes(fullNumber));
    // A new room's proposed number is as much taken as a typed one: another
    // desk may have added the room it proposes.
    if (!CAdoUtil::ExecuteString(sql).IsEmpty() && (form.isNew || fullNumber != form.num))
        return {"此编号已经存在，请选择其它的编号。", NoticeIcon::Information, "提示"};
    // Names need to be unique only within a cell: for cell 3 the pattern is 3-%, which finds 3-101
    // but not 13-101. The last condition leaves out the room itself.
    sql.Format("select num from room where name = '%s' and num like '%s-%%' escape '\\' and num <> '%s'",
               DoubleQuotes(form.name), LikeLiteral(form.cellNum), DoubleQuotes(form.num));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"此名称已经存在，请选择其它的名称 。", NoticeIcon::Information, "提示"};
    // Equal areas pass. An empty area counts as 0, so a usable area of 90 with no building area
    // typed is refused.
    if (CStringHelper::atold(ZeroIfEmpty(form.useArea)) > CStringHelper::atold(ZeroIfEmpty(form.buildArea)))
        return {"套内面积不能大于建筑面积。", NoticeIcon::Information, "提示"};
    return {};
}

const RegisterTable& RoomPageTable()
{
    static const RegisterTable table{"room",
                                     {"NAME", "ISBELONG", "WITHASUNNY", "BUILDAREA", "USEAREA", "HAMOUNT", "CAMOUNT",
                                      "TAMOUNT", "DAMOUNT", "VAMOUNT", "REMARK", "color", "darea"}};
    return table;
}

ListedRow ListedRoom(const CString& num, const std::vector<CString>& stored)
{
    // A number of texts other than the page's column count, as from an empty result, gives a
    // condition that matches no row.
    if (stored.size() != RoomPageTable().columns.size())
        return {"1 = 0", std::vector<CString>(RoomPageTable().columns.size())};
    return {FormatQuoted("NUM = '%s'", num), stored};
}

ListedRow WrittenRoom(const RoomForm& form)
{
    const std::vector<CString> counts = Counts(form);
    // The values follow the column order of RoomPageTable and are treated as in the write, empty
    // areas as 0 and counts as leading numbers; otherwise the page's next save could be taken for
    // another desk's change. The update leaves NUM alone, so a stored room is still found under
    // form.num.
    return ListedRoom(form.isNew ? RoomFormNum(form) : form.num,
                      {form.name, form.isBelong, form.sunny, ZeroIfEmpty(form.buildArea), ZeroIfEmpty(form.useArea),
                       counts[0], counts[1], counts[2], counts[3], counts[4], form.remark, form.color,
                       form.furtherArea});
}

Notice WriteRoomForm(const RoomForm& form, const CString& failure)
{
    if (form.isNew)
        return RunStatements(NewRoomStatements(form)) ? Notice{} : WriteFailed(failure);
    const std::vector<CString> statements = StoredRoomStatements(form);
    const long changed = CAdoUtil::ExecuteChanges(statements.front());
    if (changed < 0)
        return WriteFailed(failure);
    if (changed == 0)
        return RoomChanged(form.num);
    // When the areas are unchanged nothing follows the update, and RunStatements returns true for
    // an empty list.
    if (!RunStatements({statements.begin() + 1, statements.end()}))
        return WriteFailed(failure);
    return {};
}

Notice SaveRoomForm(const RoomForm& form)
{
    CTransactionGuard guard;
    if (Notice refusal = RoomRefusal(form))
        return refusal;
    if (Notice refusal = WriteRoomForm(form, "保存失败"))
        return refusal;
    if (!guard.Commit())
        return WriteFailed("保存失败", guard.GetLastError());
    return {};
}

std::vector<CString> RoomListStatements(const RoomListChange& change)
{
    std::vector<CString> statements;
    // Compared as numbers, so 80.00 changed to 80 queues nothing.
    if (CStringHelper::atold(change.listedBuildArea) != CStringHelper::atold(change.buildArea) ||
        CStringHelper::atold(change.listedUseArea) != CStringHelper::atold(change.useArea))
        statements.push_back(CPopedomMng::RoomQueueStatement(change.num));
    if (change.listedNum == change.num)
        return statements;
    // These tables hold the room's number in roomid, not its ID, so a renumbering from 3-101 to
    // 3-102 has to rewrite them or their rows would stay under the old number.
    for (const char* table : {"usercharge", "usermeter", "watandelenum", "oweinfo"}) {
        CString sql;
        sql.Format("UPDATE %s SET roomid = '%s' WHERE roomid = '%s'", table, DoubleQuotes(change.num),
                   DoubleQuotes(change.listedNum));
        statements.push_back(sql);
    }
    return statements;
}
