#include "estatecore/core/OptionsWrites.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

#include <iterator>
#include <utility>
#include <vector>

namespace {

// Every property-fee start date becomes its room's date again: the owner's
// move-in date, else the company's contract start, else empty.
void ResetStartDates()
{
    CAdoRows rooms;
    CAdoUtil::ReadRows("select distinct roomid from usercharge where style = '物业费' and bdate is not null", rooms);
    for (const auto& room : rooms) {
        const CString roomId = DoubleQuotes(room[0]);
        CString sql;
        sql.Format("select belongdate from OWNERINFO where roomid = '%s' union all "
                   "select bpactdate from companyinfo where roomid = '%s'",
                   roomId, roomId);
        const CString date = CAdoUtil::ExecuteString(sql);
        sql.Format("update usercharge set bdate = '%s' where roomid = '%s' and style = '物业费'", DoubleQuotes(date),
                   roomId);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
}

struct GroupClearing {
    const char* statements;
    bool duesChange;  // what the rooms owe depends on the group
    void (*afterwards)();
};

// In the order of TableGroup.
const GroupClearing kClearings[] = {
    {"delete from COUNCIL;delete from COUNCILMEMBER", false, nullptr},
    {"delete from EMPLOYEEINFO", false, nullptr},
    {"delete from ESTATE;delete from GRAPHCELL", false, nullptr},
    {"delete from buildingcharge where chargename in (select name from chargeitem);delete from chargeitem;"
     "delete from userchargeitem;delete from usercharge",
     true, nullptr},
    {"delete from buildingcharge where chargename in (select chargename from waterchargeitem);"
     "delete from waterchargeitem;delete from USERMETER",
     true, nullptr},
    // Rooms and car spaces held by a removed owner have no owner any more.
    {"update room set ownerid = null where ownerid in (select id from OWNERINFO);"
     "update CARBARN set ownerid = null, ownername = null where ownerid in (select id from OWNERINFO);"
     "delete from OWNERINFO",
     true, nullptr},
    {"delete from USERINFO", false, nullptr},
    {"delete from propertyfee;delete from othercharge where cast(charge as float) > 0;"
     "delete from oncecharge where sign != '未收';"
     "delete from watandele where cast(charge as float) > 0 or state != '未收';"
     "delete from [statistics];delete from fitmentapply;delete from fithistory",
     true, ResetStartDates},
};

static_assert(std::size(kClearings) == static_cast<size_t>(TableGroup::Records) + 1);

// A setting of the form, its config row and how a refusal names it.
struct SettingRow {
    const char* name;
    CString OptionSettings::*value;
    const char* label;
};

const SettingRow kSettingRows[] = {
    {"WEWarn", &OptionSettings::weWarn, "水电费欠费提醒"},
    {"OtherChargeWarn", &OptionSettings::otherChargeWarn, "其它费用欠费提醒"},
    {"DIGIT", &OptionSettings::digits, "金额小数位数"},
    {"MAXSEC", &OptionSettings::maxSec, "锁定等待"},
    {"FITSTYLE", &OptionSettings::fitmentStyle, "装修费计算"},
    {"propname", &OptionSettings::propName, "物业公司名称"},
};

const char kQueueEveryRoom[] = "update config set va = '%' where name = 'ChargeRoomID'";

std::vector<RegisterStatement> OptionStatements(const OptionsForm& form)
{
    std::vector<RegisterStatement> statements;
    // The arrears service recomputes every room when a switch differs from its
    // value at opening, or when the decimals its amounts are rounded to change.
    if (form.settings.weWarn != form.weWarnAtOpening ||
        form.settings.otherChargeWarn != form.otherChargeWarnAtOpening || form.settings.digits != form.opened.digits)
        statements.push_back({kQueueEveryRoom, ""});
    std::vector<ConfigSetting> settings;
    for (const SettingRow& row : kSettingRows) {
        settings.push_back(
            {row.name, form.opened.*row.value, form.settings.*row.value, CString("系统参数“") + row.label + "”"});
    }
    for (RegisterStatement& statement : ChangedSettings(settings))
        statements.push_back(std::move(statement));
    return statements;
}

}  // namespace

void QueueEveryRoom()
{
    CAdoUtil::ExecuteNonQuerySql(kQueueEveryRoom);
}

Notice SaveOptions(const OptionsForm& form)
{
    CPopedomMng& session = Session();
    const Notice notice =
        WriteRegisterRows([] { return Notice(); }, [&] { return OptionStatements(form); }, {"保存失败！", "保存"});
    // The session's cached settings become the account set's again.
    session.SetInfo(session.GetName(), session.GetPassWord(), session.GetUserNameA(), session.GetPopedom(),
                    session.GetOtherInfo());
    return notice;
}

Notice ClearTables(TableGroup group)
{
    const GroupClearing& clearing = kClearings[static_cast<size_t>(group)];
    CTransactionGuard guard;
    CAdoUtil::ExecuteNonQuerySql(clearing.statements);
    if (clearing.afterwards)
        clearing.afterwards();
    if (clearing.duesChange)
        QueueEveryRoom();
    if (!guard.Commit())
        return WriteFailed("数据清除失败！", guard.GetLastError());
    return {};
}
