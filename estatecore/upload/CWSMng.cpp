#include "estatecore/upload/CWSMng.h"

#include "platform/rowgate/RowGate.h"

#include <initializer_list>

namespace {

CWSMng wsMng;

// The where clause of a flagging by key, or "" for every row.
CString KeyCondition(const CString& field, const CString& value, std::initializer_list<const char*> accepted)
{
    if (value.IsEmpty())
        return "";
    for (const char* name : accepted) {
        if (field != CString(name))
            continue;
        const char* compare = field == CString("id") || field == CString("pid") ? "=" : "like";
        CString condition;
        condition.Format(" where %s %s '%s'", name, compare, DoubleQuotes(value));
        return condition;
    }
    return "";
}

BOOL FlagByKey(const char* table, const CString& field, const CString& value,
               std::initializer_list<const char*> accepted)
{
    CString sql;
    sql.Format("update %s set isup = 0%s", table, KeyCondition(field, value, accepted));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

// " and <column> >= 'first' and <column> <= 'last'", each part only when given.
CString DateConditions(const char* column, const CString& first, const CString& last)
{
    CString conditions;
    CString part;
    if (!first.IsEmpty()) {
        part.Format(" and %s >= '%s'", column, DoubleQuotes(first));
        conditions += part;
    }
    if (!last.IsEmpty()) {
        part.Format(" and %s <= '%s'", column, DoubleQuotes(last));
        conditions += part;
    }
    return conditions;
}

// " and <column> like 'pattern'" when a pattern is given; the caller's
// wildcards stay wildcards.
CString PatternCondition(const char* column, const CString& pattern)
{
    CString condition;
    if (!pattern.IsEmpty())
        condition.Format(" and %s like '%s'", column, DoubleQuotes(pattern));
    return condition;
}

BOOL FlagBills(const CString& head, const char* dateColumn, const char* patternColumn, const CString& pattern,
               const CString& first, const CString& last)
{
    return CAdoUtil::ExecuteNonQuerySql(head + DateConditions(dateColumn, first, last) +
                                        PatternCondition(patternColumn, pattern));
}

} // namespace

CWSMng* CWSMng::GetWSMng()
{
    return &wsMng;
}

BOOL CWSMng::UpArea(CString field, CString value)
{
    return FlagByKey("ESTATE", field, value, {"id", "num"});
}

BOOL CWSMng::UpBuildInfo(CString field, CString value, int)
{
    return FlagByKey("BUILDING", field, value, {"id", "num"});
}

BOOL CWSMng::UpCellInfo(CString field, CString value, int)
{
    return FlagByKey("CELL", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpRoomInfo(CString field, CString value)
{
    return FlagByKey("room", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpPark(CString field, CString value, int)
{
    return FlagByKey("parks", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpParkPart(CString field, CString value, int)
{
    return FlagByKey("park", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpCarBarn(CString field, CString value, int)
{
    return FlagByKey("carbarn", field, value, {"id", "pid", "num"});
}

void CWSMng::UpOwnerInfo(CString field, CString value, CString kind, int)
{
    FlagByKey(kind == CString("个人") ? "OWNERINFO" : "companyinfo", field, value, {"id", "name"});
}

void CWSMng::UpClientInfo(CString field, CString value)
{
    FlagByKey("clientinfo", field, value, {"id", "name"});
}

BOOL CWSMng::UpDanJu(CString pattern, CString first, CString last, CString)
{
    return FlagBills("update feebill set isup = 0 where 1 = 1", "chargetime", "billnum", pattern, first, last);
}

BOOL CWSMng::UpZuoFeiBill(CString pattern, CString first, CString last)
{
    return FlagBills("update feebill set isup = 0 where state = '0'", "chargetime", "billnum", pattern, first,
                     last);
}

BOOL CWSMng::UpNBFee(CString pattern, CString first, CString last)
{
    return FlagBills("update nbfee set isup = 0 where 1 = 1", "chargetime", "name", pattern, first, last);
}

BOOL CWSMng::UpNBBackFee(CString pattern, CString first, CString last)
{
    return CAdoUtil::ExecuteNonQuerySql(
        "update refundmentc set isup = 0 where pid in (select refundment.id from refundment"
        " where refundment.isnb <> 0" +
        DateConditions("refundment.redate", first, last) + ")" + PatternCondition("refundmentc.name", pattern));
}

BOOL CWSMng::UpGlcInfo()
{
    return CAdoUtil::ExecuteNonQuerySql("update config set va = '0' where name = 'isup'");
}

BOOL CWSMng::UpCarInfo(CString)
{
    return TRUE;
}

void CWSMng::GetRoomInfo(CString& ownerId, CString& roomId, CString num)
{
    CString sql;
    sql.Format("select id, ownerid from room where num = '%s'", DoubleQuotes(num));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    roomId = rows[0][0];
    ownerId = rows[0][1];
}
