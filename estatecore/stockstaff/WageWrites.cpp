#include "estatecore/stockstaff/WageWrites.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

namespace {

const RegisterAction kWageItemSave{"保存失败！", "保存"};
const RegisterAction kWageItemRemoval{"删除失败！", "删除"};

// Holds for the version only while it is current and as listed.
CString AsListed(const WageItemVersion& listed)
{
    CString order = "odr IS NULL";
    if (!listed.item.order.IsEmpty())
        order.Format("odr = %d", LeadingNumber(listed.item.order));
    CString condition;
    condition.Format("id = '%s' AND isuse = '1' AND isnull(name, '') = '%s' AND isnull(type, '') = '%s' AND "
                     "isnull(charge, '') = '%s' AND %s",
                     DoubleQuotes(listed.id), DoubleQuotes(listed.item.name), DoubleQuotes(listed.item.type),
                     DoubleQuotes(listed.item.charge), order);
    return condition;
}

CString RowName(const WageItemVersion& listed)
{
    return "工资项目“" + listed.item.name + "”";
}

// The version retired, then deleted when no wage row points to it.
std::vector<RegisterStatement> Retire(const WageItemVersion& listed)
{
    CString retire;
    retire.Format("update wagename set isuse = '0' where %s", AsListed(listed));
    CString unused;
    unused.Format("delete from wagename where id = '%s' and isuse = '0' and not exists (select 1 from wagecharge "
                  "where nameid = '%s')",
                  DoubleQuotes(listed.id), DoubleQuotes(listed.id));
    return {{retire, RowName(listed)}, {unused, ""}};
}

}  // namespace

Notice SaveWageItem(const WageItem& item, const CString& newId, const WageItemVersion* listed)
{
    const auto check = [&] {
        CString sql;
        if (listed) {
            sql.Format("select id from wagename where %s", AsListed(*listed));
            if (CAdoUtil::ExecuteString(sql).IsEmpty())
                return ChangedMeanwhile(kWageItemSave, RowName(*listed));
        }
        sql.Format("select id from wagename where name = '%s' and isuse = '1' and id <> '%s'", DoubleQuotes(item.name),
                   DoubleQuotes(listed ? listed->id : CString()));
        if (!CAdoUtil::ExecuteString(sql).IsEmpty())
            return Notice{"此名称已经存在，请重新输入其它名称!", NoticeIcon::Information, "提示"};
        return Notice();
    };
    const auto statements = [&] {
        std::vector<RegisterStatement> written = listed ? Retire(*listed) : std::vector<RegisterStatement>();
        CString insert;
        insert.Format(
            "insert into wagename (id, pid, name, type, charge, odr) values ('%s', '0', '%s', '%s', '%s', %d)",
            DoubleQuotes(newId), DoubleQuotes(item.name), DoubleQuotes(item.type), DoubleQuotes(item.charge),
            LeadingNumber(item.order));
        written.push_back({insert, ""});
        return written;
    };
    return WriteRegisterRows(check, statements, kWageItemSave);
}

Notice DeleteWageItem(const WageItemVersion& listed)
{
    if (listed.item.name == "基本工资")
        return {"此项不能删除！", NoticeIcon::Information, "提示"};
    return WriteRegisterRows([] { return Notice(); }, [&] { return Retire(listed); }, kWageItemRemoval);
}

Notice SaveWageSheet(const CString& year, const CString& month, const std::vector<EmployeeWages>& employees)
{
    CTransactionGuard guard;
    for (const EmployeeWages& employee : employees) {
        const CString owner = DoubleQuotes(employee.employeeId);
        CString sql;
        sql.Format("delete from wagecharge where ownerid = '%s' and cyear = '%s' and cmonth = '%s'", owner,
                   DoubleQuotes(year), DoubleQuotes(month));
        CAdoUtil::ExecuteNonQuerySql(sql);
        for (const WageAmount& amount : employee.amounts) {
            sql.Format("insert into wagecharge (id, pid, ownerid, name, nameid, cyear, cmonth, charge) "
                       "values ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s')",
                       CMyHelper::CreateGUID().GetString(), owner.GetString(), DoubleQuotes(amount.name).GetString(),
                       DoubleQuotes(amount.itemId).GetString(), DoubleQuotes(year).GetString(),
                       DoubleQuotes(month).GetString(), DoubleQuotes(amount.charge).GetString());
            CAdoUtil::ExecuteNonQuerySql(sql);
        }
    }
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
