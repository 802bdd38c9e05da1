#include "estatecore/estate/CloneWrites.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/RowGate.h"

namespace {

const char* const kRoomColumns[] = {"BUILDAREA", "USEAREA",    "HAMOUNT",  "CAMOUNT", "TAMOUNT", "DAMOUNT",
                                    "VAMOUNT",   "WITHASUNNY", "ISBELONG", "REMARK",  "color"};
const char* const kCarSpaceColumns[] = {"area", "position", "ischarge", "type", "REMARK", "color"};

// The table a clone writes and the columns it copies.
RegisterTable CopiedColumns(bool carSpaces)
{
    if (carSpaces)
        return {"carbarn", {std::begin(kCarSpaceColumns), std::end(kCarSpaceColumns)}};
    return {"room", {std::begin(kRoomColumns), std::end(kRoomColumns)}};
}

// The source changed, renumbered or deleted since the page read it, or a
// target renumbered or deleted since the page listed it: the refusal naming
// it, or an empty notice.
Notice ChangedSinceListed(const CloneRequest& request)
{
    const RegisterTable table = CopiedColumns(request.carSpaces);
    const RegisterAction action{"克隆失败！", "克隆"};
    const auto named = [&request](const CString& num) { return (request.carSpaces ? "车位“" : "房间“") + num + "”"; };
    CString sql;
    sql.Format("select count(*) from %s where %s", table.table, ListedRowCondition(table, request.source));
    if (CAdoUtil::ExecuteString(sql) == "0")
        return ChangedMeanwhile(action, named(request.sourceNum));
    for (const CString& target : request.targetNums) {
        sql.Format("select count(*) from %s where num = '%s'", table.table, DoubleQuotes(target));
        if (CAdoUtil::ExecuteString(sql) == "0")
            return ChangedMeanwhile(action, named(target));
    }
    return {};
}

// Sets the columns of every target row to those of the source row.
CString CopyStatement(const char* table, const char* const* columns, size_t count, const CString& source,
                      const CString& targets)
{
    CString assignments;
    for (size_t column = 0; column < count; ++column) {
        CString assignment;
        assignment.Format("%s%s = (select s.%s from %s s where s.num = '%s')", column ? "," : "", columns[column],
                          columns[column], table, DoubleQuotes(source));
        assignments += assignment;
    }
    CString sql;
    sql.Format("update %s set %s where num in (%s)", table, assignments, targets);
    return sql;
}

// The source car space's fee settings given to every target car space: its
// old settings replaced by a copy with a new id. Nothing to copy is no failure.
void CopyFees(const CString& source, const std::vector<CString>& targets)
{
    CString sql;
    sql.Format(
        "select latefee, cyc, unit, unprice, remark, bday, eday, bdate, cdays from carchargeitem where carid = '%s'",
        DoubleQuotes(source));
    CAdoRows fees;
    if (!CAdoUtil::ReadRows(sql, fees) || fees.empty())
        return;
    CString values;
    for (const CString& value : fees.front())
        values += ",'" + DoubleQuotes(value) + "'";
    for (const CString& target : targets) {
        if (target == source)
            continue;
        const CString id = CMyHelper::CreateGUID();
        sql.Format("delete from carchargeitem where carid = '%s';"
                   "insert into carchargeitem (name, id, pid, latefee, cyc, unit, unprice, remark, bday, eday, bdate, "
                   "cdays, carid) values ('车位费', '%s', '0'%s, '%s');"
                   "update carbarn set carfeeid = '%s' where num = '%s'",
                   DoubleQuotes(target), id, values, DoubleQuotes(target), id, DoubleQuotes(target));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

}  // namespace

ListedRow ReadCloneSource(const CString& num, bool carSpaces)
{
    return ReadRowWhere(CopiedColumns(carSpaces), FormatQuoted("num = '%s'", num));
}

Notice CloneAttributes(const CloneRequest& request)
{
    const Notice failed{"克隆失败！", NoticeIcon::Information, "失败"};
    if (request.targetNums.empty())
        return failed;
    CString quoted, rooms;
    for (const CString& target : request.targetNums) {
        quoted += (quoted.IsEmpty() ? "'" : ",'") + DoubleQuotes(target) + "'";
        rooms += (rooms.IsEmpty() ? "" : ",") + target;
    }
    CTransactionGuard guard;
    if (Notice refusal = ChangedSinceListed(request))
        return refusal;
    if (request.fees)
        CopyFees(request.sourceNum, request.targetNums);
    CAdoUtil::ExecuteNonQuerySql(
        request.carSpaces
            ? CopyStatement("carbarn", kCarSpaceColumns, std::size(kCarSpaceColumns), request.sourceNum, quoted)
            : CopyStatement("room", kRoomColumns, std::size(kRoomColumns), request.sourceNum, quoted));
    // New fee settings change what every room owes: the arrears service
    // recomputes them all. Copied areas price the target rooms' charges anew.
    if (request.fees)
        Session().UpdateRoom(CPopedomMng::kAllRoomsPattern);
    else if (!request.carSpaces)
        Session().UpdateRoom(rooms);
    if (!guard.Commit())
        return failed;
    return {};
}
