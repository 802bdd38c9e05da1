/*
 * Writes the owner, company and resident of a room or car space from form values, and refuses when
 * the database no longer matches what the page read. This is checked at two levels: the stored
 * holder id against the listed one, and the holder's row through an update that matches only while
 * its columns hold the listed values. The holder's row is written first, then the room or car
 * space is pointed at it. An empty Notice means success. Any other is handed back at once,
 * possibly after some statements have run, so the caller's transaction must then be rolled back.
 */
#include "estatecore/owners/HolderWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/core/RegisterWrites.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

const char* const kSaveFailed = "保存失败！";

// Points the room or car space at its holder from the date.
Notice PointAtHolder(const char* table, const CString& holderId, const CString& date, const CString& num)
{
    CString sql;
    // The table name goes in as it is, so callers pass only fixed names. An empty holderId clears
    // the holder, while udate still takes the date.
    sql.Format("UPDATE %s SET OWNERID='%s', udate = '%s' WHERE NUM='%s'", table, DoubleQuotes(holderId),
               DoubleQuotes(date), DoubleQuotes(num));
    if (!CAdoUtil::ExecuteNonQuerySql(sql))
        return WriteFailed(kSaveFailed);
    return {};
}

// Another desk has changed what the page read: the refusal names the room or
// car space, with what changed.
Notice HolderChanged(const CString& num, bool carSpace, const char* what)
{
    CString text;
    if (carSpace)
        text.Format("车位“%s”%s，可能是其他用户刚刚处理过。\n本次保存没有生效。", num.GetString(), what);
    else
        text.Format("房间%s%s，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。", num.GetString(), what);
    return {text, NoticeIcon::Warning, "提示"};
}

// Runs the update of a holder's row shown, written only while each column
// still holds what the page read; a refusal when the row is no longer so.
Notice UpdateAsRead(const CString& update, const std::vector<CString>& columns, const std::vector<CString>& listed,
                    const CString& num, bool carSpace, const char* what)
{
    // The condition is appended with AND, so the update passed in must already end in a WHERE
    // clause. Columns and listed values have to line up one to one. Checking within the update
    // itself leaves no gap between a check and the write.
    const long changed = CAdoUtil::ExecuteChanges(update + " AND " + ListedRowCondition({"", columns}, {"", listed}));
    // A negative count is a failed statement. Zero means it ran but matched no row: if the page
    // read TELEPHONE as 123 and another desk has since stored 456, the condition fails and nothing
    // is overwritten. The same happens when the row was deleted.
    if (changed < 0)
        return WriteFailed(kSaveFailed);
    if (changed == 0)
        return HolderChanged(num, carSpace, what);
    return {};
}

}  // namespace

CString StoredHolder(const CString& num, bool carSpace)
{
    CString sql;
    // A NULL holder is read as an empty string, so a holder never set and one that was cleared
    // both equal the empty id of a page that listed none.
    sql.Format("select isnull(ownerid, '') from %s where num = '%s'", carSpace ? "carbarn" : "room", DoubleQuotes(num));
    return CAdoUtil::ExecuteString(sql);
}

Notice HolderMoved(const CString& num, bool carSpace, const CString& listedHolder)
{
    if (StoredHolder(num, carSpace) == listedHolder)
        return {};
    return HolderChanged(num, carSpace, "的业主已经变更");
}

Notice HoldersMoved(const OwnerForm& owner, const CompanyForm& company)
{
    // A Notice tests true when it holds a refusal, so the first page that is out of date decides
    // the answer.
    if (Notice refusal = HolderMoved(owner.num, owner.carSpace, owner.listedHolder))
        return refusal;
    return HolderMoved(company.num, company.carSpace, company.listedHolder);
}

Notice WriteHolderForms(const OwnerForm& owner, const CompanyForm& company)
{
    // Both pages are checked before either writes, because the owner's write changes the stored
    // holder. If both pages listed A and the owner's write stored B, a later check of the company
    // page would compare B with A and refuse the user's own save.
    if (Notice refusal = HoldersMoved(owner, company))
        return refusal;
    if (Notice refusal = WriteOwnerForm(owner))
        return refusal;
    // The company goes last, so when both pages are filled in, the room or car space ends up
    // pointing at the company. HolderAfter relies on this order.
    return WriteCompanyForm(company);
}

std::array<CString, 9> WrittenValues(const OwnerForm& form)
{
    // Must keep the order of the columns in WriteOwnerForm's update, because these values become
    // the listed ones of the next save.
    return {form.name,    form.sex,         form.nativePlace, form.idCard, form.telephone,
            form.company, form.receiveDate, form.belongDate,  form.remark};
}

std::array<CString, 12> WrittenValues(const CompanyForm& form)
{
    // Bound in the same way to the column order in WriteCompanyForm, with secondDate in eighth
    // place, right after beginDate.
    return {form.name,      form.kind,       form.trade, form.corporation, form.fund, form.employees,
            form.beginDate, form.secondDate, form.phone, form.fax,         form.web,  form.remark};
}

CString HolderAfter(const OwnerForm& owner, const CompanyForm& company)
{
    // Follows WriteCompanyForm, which writes nothing without a name and so leaves the owner's id
    // in place.
    return company.name.IsEmpty() ? owner.id : company.id;
}

Notice WriteOwnerForm(const OwnerForm& form)
{
    // The form's receiveDate is stored in a different column for a car space than for a room. The
    // insert, the update and the check against the listed values all have to use this same name.
    const char* dateColumn = form.carSpace ? "CUSEDATE" : "RECEIVEDATE";
    const char* table = form.carSpace ? "carbarn" : "room";
    CString sql;
    if (form.isNew) {
        sql.Format("INSERT INTO OWNERINFO (ID, PID, NAME, SEX, NATIVEPLACE, IDCARDNUMBER, TELEPHONE, COMPANY, %s, "
                   "BELONGDATE, REMARK, ROOMID) VALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
                   "'%s', '%s')",
                   dateColumn, DoubleQuotes(form.id), DoubleQuotes(form.name), DoubleQuotes(form.sex),
                   DoubleQuotes(form.nativePlace), DoubleQuotes(form.idCard), DoubleQuotes(form.telephone),
                   DoubleQuotes(form.company), DoubleQuotes(form.receiveDate), DoubleQuotes(form.belongDate),
                   DoubleQuotes(form.remark), DoubleQuotes(form.num));
        if (!CAdoUtil::ExecuteNonQuerySql(sql))
            return WriteFailed(kSaveFailed);
    } else if (!form.id.IsEmpty()) {
        // These run while the row still has its old name. A car space passes an empty string where
        // a room passes its number.
        if (!RunStatements(
                RenamedHolderStatements("ownerinfo", form.id, form.name, form.carSpace ? CString() : form.num)))
            return WriteFailed(kSaveFailed);
        sql.Format("UPDATE OWNERINFO SET NAME='%s',SEX='%s',NATIVEPLACE='%s',IDCARDNUMBER='%s',\t\tTELEPHONE='%s',"
                   "COMPANY='%s', %s ='%s', BELONGDATE='%s',REMARK='%s'\t\tWHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.sex), DoubleQuotes(form.nativePlace),
                   DoubleQuotes(form.idCard), DoubleQuotes(form.telephone), DoubleQuotes(form.company), dateColumn,
                   DoubleQuotes(form.receiveDate), DoubleQuotes(form.belongDate), DoubleQuotes(form.remark),
                   DoubleQuotes(form.id));
        // Same order as form.listed and WrittenValues. A column added to the update has to be
        // added in all three, or the comparison pairs values with the wrong columns.
        const std::vector<CString> columns = {"NAME",    "SEX",      "NATIVEPLACE", "IDCARDNUMBER", "TELEPHONE",
                                              "COMPANY", dateColumn, "BELONGDATE",  "REMARK"};
        if (Notice refusal = UpdateAsRead(sql, columns, {form.listed.begin(), form.listed.end()}, form.num,
                                          form.carSpace, "的业主资料已经被修改或删除"))
            return refusal;
    }
    // Also reached when the form has neither id nor name: no owner row was written then, and the
    // empty id takes the holder off the room or car space.
    return PointAtHolder(table, form.id, form.receiveDate, form.num);
}

Notice WriteCompanyForm(const CompanyForm& form)
{
    // Leaving here also skips PointAtHolder, which would otherwise replace the owner that
    // WriteOwnerForm has just set.
    if (form.name.IsEmpty())
        return {};
    const char* secondColumn = form.carSpace ? "CUSEDATE" : "EPACTDATE";
    const char* table = form.carSpace ? "carbarn" : "ROOM";
    CString sql;
    if (form.isNew) {
        const CString values[] = {form.name,  form.kind,      form.trade,     form.corporation,
                                  form.fund,  form.employees, form.beginDate, form.secondDate,
                                  form.phone, form.fax,       form.web,       form.remark};
        CString list;
        // The twelve values become one list, which is why its %s below stands without quotes.
        // Their order has to follow the column names from NAME to REMARK.
        CViewKitHelper::GetReplaceString(list, values, static_cast<int>(std::size(values)));
        sql.Format("INSERT INTO companyinfo\t\t\t(ID,PID,NAME,kind, trade,corporation,loginfund, employeecount,\t\t\t"
                   "bpactdate, %s, phone, fax, web, REMARK, ROOMID)\t\t\tVALUES('%s','%s',%s, '%s')",
                   secondColumn, DoubleQuotes(form.id), "0", list, DoubleQuotes(form.num));
        if (!CAdoUtil::ExecuteNonQuerySql(sql))
            return WriteFailed(kSaveFailed);
    } else {
        // No test for an empty id is made here, unlike for the owner: MarkNewHolder gives a named
        // form without an id a new one and sets isNew, so a named form that passed through it and
        // is not new has an id.
        if (!RunStatements(
                RenamedHolderStatements("companyinfo", form.id, form.name, form.carSpace ? CString() : form.num)))
            return WriteFailed(kSaveFailed);
        sql.Format("UPDATE companyinfo SET NAME='%s',kind='%s',trade='%s',corporation='%s',\t\tloginfund='%s',"
                   "employeecount='%s', bpactdate ='%s', %s='%s',phone='%s',\t\tfax='%s',web='%s',REMARK='%s'\t\t"
                   "WHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.kind), DoubleQuotes(form.trade),
                   DoubleQuotes(form.corporation), DoubleQuotes(form.fund), DoubleQuotes(form.employees),
                   DoubleQuotes(form.beginDate), secondColumn, DoubleQuotes(form.secondDate), DoubleQuotes(form.phone),
                   DoubleQuotes(form.fax), DoubleQuotes(form.web), DoubleQuotes(form.remark), DoubleQuotes(form.id));
        const std::vector<CString> columns = {"NAME",      "kind",          "trade",     "corporation",
                                              "loginfund", "employeecount", "bpactdate", secondColumn,
                                              "phone",     "fax",           "web",       "REMARK"};
        // The rename statements above have already run when this refuses, so the refusal must undo
        // them through the caller's transaction.
        if (Notice refusal = UpdateAsRead(sql, columns, {form.listed.begin(), form.listed.end()}, form.num,
                                          form.carSpace, "的公司资料已经被修改或删除"))
            return refusal;
    }
    return PointAtHolder(table, form.id, form.secondDate, form.num);
}

CString StoredResident(const CString& num)
{
    return CAdoUtil::ExecuteString(FormatQuoted("select isnull(residentid, '') from room where num = '%s'", num));
}

std::array<CString, 10> WrittenValues(const ResidentForm& form)
{
    // The residence comes last, as in the update's column list, and not beside hhpn as in the
    // form's fields.
    return {form.name,    form.sex,  form.nativePlace, form.idCard, form.telephone,
            form.company, form.hhpn, form.belongDate,  form.remark, form.residence};
}

Notice WriteResidentForm(const ResidentForm& form)
{
    // The resident's write checks the room itself, whereas the owner and company leave that to
    // HoldersMoved. It can, because no other form here writes RESIDENTID.
    if (StoredResident(form.num) != form.listedResident)
        return HolderChanged(form.num, false, "的住户已经变更");
    CString sql;
    if (form.isNew) {
        sql.Format("insert into USERINFO (ID, PID, NAME,SEX,NATIVEPLACE,\t\tIDCARDNUMBER,TELEPHONE,COMPANY, HHPN,"
                   "BELONGDATE, REMARK, RESIDENCE, ROOMID)\t\tvalues('%s', '%s', '%s', '%s', '%s','%s', '%s', '%s', "
                   "'%s', '%s', '%s', '%s', '%s')",
                   DoubleQuotes(form.id), "0", DoubleQuotes(form.name), DoubleQuotes(form.sex),
                   DoubleQuotes(form.nativePlace), DoubleQuotes(form.idCard), DoubleQuotes(form.telephone),
                   DoubleQuotes(form.company), DoubleQuotes(form.hhpn), DoubleQuotes(form.belongDate),
                   DoubleQuotes(form.remark), DoubleQuotes(form.residence), DoubleQuotes(form.num));
        if (!CAdoUtil::ExecuteNonQuerySql(sql))
            return WriteFailed(kSaveFailed);
    } else if (!form.id.IsEmpty()) {
        // A changed name runs no rename statements here, unlike for an owner or a company.
        sql.Format("UPDATE USERINFO SET NAME='%s',SEX='%s',NATIVEPLACE='%s',IDCARDNUMBER='%s',\t\tTELEPHONE='%s',"
                   "COMPANY='%s', HHPN='%s', BELONGDATE='%s',REMARK='%s', RESIDENCE='%s'\t\tWHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.sex), DoubleQuotes(form.nativePlace),
                   DoubleQuotes(form.idCard), DoubleQuotes(form.telephone), DoubleQuotes(form.company),
                   DoubleQuotes(form.hhpn), DoubleQuotes(form.belongDate), DoubleQuotes(form.remark),
                   DoubleQuotes(form.residence), DoubleQuotes(form.id));
        const std::vector<CString> columns = {"NAME",    "SEX",  "NATIVEPLACE", "IDCARDNUMBER", "TELEPHONE",
                                              "COMPANY", "HHPN", "BELONGDATE",  "REMARK",       "RESIDENCE"};
        if (Notice refusal = UpdateAsRead(sql, columns, {form.listed.begin(), form.listed.end()}, form.num, false,
                                          "的住户资料已经被修改或删除"))
            return refusal;
    }
    // PointAtHolder does not fit here, as it sets OWNERID and udate, which a resident leaves
    // alone. With an empty id this leaves the room without a resident.
    sql.Format("UPDATE ROOM SET RESIDENTID='%s' WHERE NUM='%s'", DoubleQuotes(form.id), DoubleQuotes(form.num));
    if (!CAdoUtil::ExecuteNonQuerySql(sql))
        return WriteFailed(kSaveFailed);
    return {};
}
