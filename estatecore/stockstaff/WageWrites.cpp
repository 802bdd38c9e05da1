/*
 * Builds the SQL that stores wage items and monthly wage sheets, and hands it to WriteRegisterRows
 * together with a check that may refuse the write. A wage item is not edited in place: the listed
 * version is retired and a new row inserted, so wage rows that point to the old id keep their
 * item. A sheet is replaced by deleting the rows read earlier and inserting the new ones. Both
 * rely on the caller passing back what it listed, since the conditions compare the stored rows
 * with it.
 */
#include "estatecore/stockstaff/WageWrites.h"

#include "platform/rowgate/RowGate.h"

namespace {

const RegisterAction kWageItemSave{"保存失败！", "保存"};
const RegisterAction kWageItemRemoval{"删除失败！", "删除"};
const RegisterAction kWageSheetSave{"保存失败！", "保存"};
// The column order is shared: ReadMonthWages selects its values in this order and SaveWageSheet
// gives its new ones in it, so a change here must be made in both.
const RegisterTable kWageRows{"wagecharge", {"ownerid", "name", "nameid", "cyear", "cmonth", "charge"}};

// Where the employee's rows of the month are.
CString MonthOf(const CString& employeeId, const CString& year, const CString& month)
{
    CString where;
    where.Format("ownerid = '%s' and cyear = '%s' and cmonth = '%s'", DoubleQuotes(employeeId), DoubleQuotes(year),
                 DoubleQuotes(month));
    return where;
}

// Holds for the version only while it is current and as listed.
CString AsListed(const WageItemVersion& listed)
{
    // A listed order that is empty stands for NULL, which "odr = ..." would not match; an order of
    // "3" gives "odr = 3".
    CString order = "odr IS NULL";
    if (!listed.item.order.IsEmpty())
        order.Format("odr = %d", LeadingNumber(listed.item.order));
    CString condition;
    // isnull(..., '') lets a stored NULL match the empty text of the listed item. With isuse = '1'
    // a version already retired no longer matches, even if its other values are unchanged.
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
    // Must follow the update, since it looks for isuse = '0'. If the update matched nothing
    // because the item was changed, the row is still current and this leaves it alone. Matching no
    // row is also the normal result while a wage row uses the item.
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
        // The listed version still holds its own name at this point, so its id is left out;
        // otherwise saving an item with the name unchanged would be refused. Retired versions do
        // not block a name.
        sql.Format("select id from wagename where name = '%s' and isuse = '1' and id <> '%s'", DoubleQuotes(item.name),
                   DoubleQuotes(listed ? listed->id : CString()));
        if (!CAdoUtil::ExecuteString(sql).IsEmpty())
            return Notice{"此名称已经存在，请重新输入其它名称!", NoticeIcon::Information, "提示"};
        return Notice();
    };
    // The old version is retired before the new one goes in. The insert does not name isuse, so
    // the column's default decides whether the new version counts as current.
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
    // Decided by the listed name before the database is touched.
    if (listed.item.name == "基本工资")
        return {"此项不能删除！", NoticeIcon::Information, "提示"};
    return WriteRegisterRows([] { return Notice(); }, [&] { return Retire(listed); }, kWageItemRemoval);
}

std::vector<ListedRow> ReadMonthWages(const CString& employeeId, const CString& year, const CString& month)
{
    CString sql;
    sql.Format("select id, isnull(ownerid, ''), isnull(name, ''), isnull(nameid, ''), isnull(cyear, ''), "
               "isnull(cmonth, ''), isnull(charge, '') from wagecharge where %s",
               MonthOf(employeeId, year, month));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::vector<ListedRow> listed;
    for (const auto& row : rows) {
        CString scope;
        // The id only goes into the row's condition; the other six values follow as the listed
        // content, in the order of kWageRows.
        scope.Format("id = '%s'", DoubleQuotes(row[0]));
        listed.push_back({scope, {row.begin() + 1, row.end()}});
    }
    return listed;
}

Notice SaveWageSheet(const CString& year, const CString& month, const std::vector<EmployeeWages>& employees)
{
    const CString sheet = "工资表“" + year + "年" + month + "月”";
    // No row of the month was added to a listed employee since the sheet read them.
    const auto check = [&] {
        for (const EmployeeWages& employee : employees) {
            CString sql;
            sql.Format("select count(*) from wagecharge where %s", MonthOf(employee.employeeId, year, month));
            // With 3 rows listed and a fourth added elsewhere, the count is 4 and the whole sheet
            // is refused. The count does not show a row whose values changed; for that the deletes
            // below are given the listed rows with their values.
            if (LeadingNumber(CAdoUtil::ExecuteString(sql)) != static_cast<int>(employee.listed.size()))
                return ChangedMeanwhile(kWageSheetSave, sheet);
        }
        return Notice();
    };
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        for (const EmployeeWages& employee : employees) {
            // Old rows go before new ones come. An employee without amounts just loses the month's
            // rows; one without listed rows only gets inserts.
            for (const ListedRow& row : employee.listed)
                written.push_back({DeleteListedRow(kWageRows, row), sheet});
            for (const WageAmount& amount : employee.amounts)
                written.push_back(
                    {InsertRegisterRow(kWageRows, CMyHelper::CreateGUID(), "0",
                                       {employee.employeeId, amount.name, amount.itemId, year, month, amount.charge}),
                     ""});
        }
        return written;
    };
    return WriteRegisterRows(check, statements, kWageSheetSave);
}
