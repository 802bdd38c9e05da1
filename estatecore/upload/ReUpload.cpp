/*
 * Turns the operator's choice into updates that set a kind's flag back to 0. The kind's text is
 * looked up in kKinds, whose entry supplies the caption, whether dates apply and the function that
 * does the work. FlagForUpload packs pattern and dates into a Range and runs that function under
 * one transaction guard. The function either calls a CWSMng operation or builds UPDATE statements
 * here, to which Like and DateConditions add a part only for a limit that was given.
 */
#include "estatecore/upload/ReUpload.h"

#include "estatecore/upload/CWSMng.h"
#include "estatecore/upload/UploadConditions.h"
#include "platform/rowgate/RowGate.h"

#include <functional>

// The names must equal those in kKinds: one found only here would get an empty caption, and
// FlagForUpload would answer TRUE without touching a row.
const char* const kReUploadKinds = "管理处信息,辖区信息,楼宇/区域信息,单元/层信息,房间信息,停车场信息,车位区域信息,"
                                   "车位信息,收费记录,退费记录,欠费记录,营业外收费,营业外退费,单据信息,作废记录,"
                                   "业主信息,公司信息,客户信息";

namespace {

struct Range {
    CString pattern;
    CString first;
    CString last;
};

// The condition for the operator's pattern, in which LIKE's wildcards count;
// the format ends its LIKE with escape '\'.
CString Like(const CString& format, const Range& range)
{
    // An empty pattern leaves the whole condition out, since like '' would match only empty texts.
    CString condition;
    if (!range.pattern.IsEmpty())
        condition.Format(format, LikeWildcards(range.pattern));
    return condition;
}

BOOL RunStatement(const CString& sql)
{
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

// Deposits (paid or refunded) of the rooms matching the pattern, through the room's owner.
CString DepositConditions(const char* dateColumn, const Range& range)
{
    // The pattern tests room.num, but the deposit is tied to the room by owner, so an owner of
    // several rooms is found as soon as one of them matches.
    return DateConditions(dateColumn, range.first, range.last) +
           Like(" and exists (select 1 from room where room.num like '%s' escape '\\' and room.ownerid = "
                "foregiftmng.companyid)",
                range);
}

BOOL FlagFitments(const char* flag, const Range& range)
{
    CString sql;
    for (const char* table : {"fitmentapply", "fithistory"}) {
        CString statement;
        statement.Format("update %s set %s = 0 where 1 = 1", table, flag);
        CString room;
        // The table name goes in now, and '%%s' comes out of this Format as '%s' for Like to fill.
        // For fitmentapply the condition then ties room.id to fitmentapply.pid.
        room.Format(" and exists (select 1 from room where room.id = %s.pid and room.num like '%%s' escape '\\')",
                    table);
        sql += statement + DateConditions("chargedate", range.first, range.last) + Like(room, range) + ";";
    }
    sql.TrimRight(';');
    return RunStatement(sql);
}

BOOL FlagCollectedCharges(const Range& range)
{
    // One text serves all five tables below, as they share the columns chargetime and roomid. It
    // starts with "and", hence the where 1 = 1 in updates that have no condition of their own.
    const CString conditions =
        DateConditions("chargetime", range.first, range.last) + Like(" and roomid like '%s' escape '\\'", range);
    const CString batch =
        "update propertyfee set isup = 0 where 1 = 1" + conditions +
        ";update watandele set isup = 0 where state = '已收' and charge <> '' and charge is not null" + conditions +
        ";update othercharge set isup = 0 where charge <> '0'" + conditions +
        ";update oncecharge set isup = 0 where sign <> '未收'" + conditions +
        ";update buycharge set isup = 0 where 1 = 1" + conditions;
    // A failing statement ends the chain, so the later ones aren't run.
    return RunStatement(batch) &&
           RunStatement("update foregiftmng set isup = 0 where 1 = 1" + DepositConditions("paydate", range)) &&
           FlagFitments("isup", range);
}

BOOL FlagRefunds(const Range& range)
{
    // Date and room are columns of refundment, so their conditions must stay inside the subselect,
    // before its closing bracket. Deposits go by qdate here instead of paydate; fitments are still
    // chosen by chargedate, and only the flag differs.
    return RunStatement("update refundmentc set isup = 0 where pid in (select refundment.id from refundment where "
                        "refundment.isnb = 0" +
                        DateConditions("refundment.redate", range.first, range.last) +
                        Like(" and refundment.roomid like '%s' escape '\\'", range) + ")") &&
           RunStatement("update foregiftmng set risup = 0 where 1 = 1" + DepositConditions("qdate", range)) &&
           FlagFitments("risup", range);
}

BOOL FlagArrears(const Range& range)
{
    return RunStatement("update OWEINFO set isup = 0 where 1 = 1" + DateConditions("endtime", range.first, range.last) +
                        Like(" and roomid like '%s' escape '\\'", range));
}

// The function takes both the manager and the Range even where it needs just one, so that every
// kind is called alike.
struct Kind {
    const char* name;
    const char* caption;
    bool dates;
    std::function<BOOL(CWSMng&, const Range&)> flag;
};

const char* const kNumber = "编    号";
const char* const kNameColumn = "名    称";

// 管理处信息 takes no notice of the pattern; 业主信息 and 公司信息 share UpOwnerInfo and differ in its last
// argument.
const Kind kKinds[] = {
    {"管理处信息", kNumber, false, [](CWSMng& m, const Range&) { return m.UpGlcInfo(); }},
    {"辖区信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpArea("num", r.pattern); }},
    {"楼宇/区域信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpBuildInfo("num", r.pattern); }},
    {"单元/层信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpCellInfo("num", r.pattern); }},
    {"房间信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpRoomInfo("num", r.pattern); }},
    {"停车场信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpPark("num", r.pattern); }},
    {"车位区域信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpParkPart("num", r.pattern); }},
    {"车位信息", kNumber, false, [](CWSMng& m, const Range& r) { return m.UpCarBarn("num", r.pattern); }},
    {"收费记录", "房间编号", true, [](CWSMng&, const Range& r) { return FlagCollectedCharges(r); }},
    {"退费记录", "房间编号", true, [](CWSMng&, const Range& r) { return FlagRefunds(r); }},
    {"欠费记录", "房间编号", true, [](CWSMng&, const Range& r) { return FlagArrears(r); }},
    {"营业外收费", "费用名称", true, [](CWSMng& m, const Range& r) { return m.UpNBFee(r.pattern, r.first, r.last); }},
    {"营业外退费", "费用名称", true,
     [](CWSMng& m, const Range& r) { return m.UpNBBackFee(r.pattern, r.first, r.last); }},
    {"单据信息", "单据编号", true,
     [](CWSMng& m, const Range& r) { return m.UpDanJu(r.pattern, r.first, r.last, "0"); }},
    {"作废记录", "单据编号", true,
     [](CWSMng& m, const Range& r) { return m.UpZuoFeiBill(r.pattern, r.first, r.last); }},
    {"业主信息", kNameColumn, false,
     [](CWSMng& m, const Range& r) { return m.UpOwnerInfo("name", r.pattern, "个人"); }},
    {"公司信息", kNameColumn, false,
     [](CWSMng& m, const Range& r) { return m.UpOwnerInfo("name", r.pattern, "公司"); }},
    {"客户信息", kNameColumn, false, [](CWSMng& m, const Range& r) { return m.UpClientInfo("name", r.pattern); }},
};

// Null for a name not in the table; otherwise a pointer into the static array, which nobody has to
// free.
const Kind* FindKind(const CString& name)
{
    for (const Kind& kind : kKinds) {
        if (name == CString(kind.name))
            return &kind;
    }
    return nullptr;
}

}  // namespace

CString PatternCaption(const CString& kind)
{
    const Kind* found = FindKind(kind);
    return found ? CString(found->caption) : CString();
}

bool KindTakesDates(const CString& kind)
{
    const Kind* found = FindKind(kind);
    return found && found->dates;
}

BOOL FlagForUpload(const CString& kind, const CString& pattern, const CString& first, const CString& last)
{
    const Kind* found = FindKind(kind);
    if (!found)
        return TRUE;
    // Kinds without dates take none, whatever the boxes held.
    const Range range{pattern, found->dates ? first : CString(), found->dates ? last : CString()};
    // The guard has to open before the first update, since 收费记录 alone sends several statements
    // that must take effect together.
    CTransactionGuard guard;
    found->flag(*CWSMng::GetWSMng(), range);
    return guard.Commit();
}
