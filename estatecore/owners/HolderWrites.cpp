#include "estatecore/owners/HolderWrites.h"

#include "estatecore/charges/OwnerCharges.h"
#include "estatecore/estate/EstateStatements.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

#include <vector>

namespace {

// Points the room or car space at its holder from the date.
CString HolderPointer(const char* table, const CString& holderId, const CString& date, const CString& num)
{
    CString sql;
    sql.Format("UPDATE %s SET OWNERID='%s', udate = '%s' WHERE NUM='%s'", table, DoubleQuotes(holderId),
               DoubleQuotes(date), DoubleQuotes(num));
    return sql;
}

}  // namespace

bool WriteOwnerForm(const OwnerForm& form)
{
    const char* dateColumn = form.carSpace ? "CUSEDATE" : "RECEIVEDATE";
    const char* table = form.carSpace ? "carbarn" : "room";
    std::vector<CString> statements;
    CString sql;
    if (form.isNew) {
        sql.Format("INSERT INTO OWNERINFO (ID, PID, NAME, SEX, NATIVEPLACE, IDCARDNUMBER, TELEPHONE, COMPANY, %s, "
                   "BELONGDATE, REMARK, ROOMID) VALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%s', '%s', '%s', "
                   "'%s', '%s')",
                   dateColumn, DoubleQuotes(form.id), DoubleQuotes(form.name), DoubleQuotes(form.sex),
                   DoubleQuotes(form.nativePlace), DoubleQuotes(form.idCard), DoubleQuotes(form.telephone),
                   DoubleQuotes(form.company), DoubleQuotes(form.receiveDate), DoubleQuotes(form.belongDate),
                   DoubleQuotes(form.remark), DoubleQuotes(form.num));
        statements.push_back(sql);
    } else if (!form.id.IsEmpty()) {
        statements = RenamedHolderStatements("ownerinfo", form.id, form.name, form.carSpace ? CString() : form.num);
        sql.Format("UPDATE OWNERINFO SET NAME='%s',SEX='%s',NATIVEPLACE='%s',IDCARDNUMBER='%s',\t\tTELEPHONE='%s',"
                   "COMPANY='%s', %s ='%s', BELONGDATE='%s',REMARK='%s'\t\tWHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.sex), DoubleQuotes(form.nativePlace),
                   DoubleQuotes(form.idCard), DoubleQuotes(form.telephone), DoubleQuotes(form.company), dateColumn,
                   DoubleQuotes(form.receiveDate), DoubleQuotes(form.belongDate), DoubleQuotes(form.remark),
                   DoubleQuotes(form.id));
        statements.push_back(sql);
    }
    statements.push_back(HolderPointer(table, form.id, form.receiveDate, form.num));
    return RunStatements(statements);
}

bool WriteCompanyForm(const CompanyForm& form)
{
    if (form.name.IsEmpty())
        return true;
    const char* secondColumn = form.carSpace ? "CUSEDATE" : "EPACTDATE";
    const char* table = form.carSpace ? "carbarn" : "ROOM";
    std::vector<CString> statements;
    CString sql;
    if (form.isNew) {
        const CString values[] = {form.name,  form.kind,      form.trade,     form.corporation,
                                  form.fund,  form.employees, form.beginDate, form.secondDate,
                                  form.phone, form.fax,       form.web,       form.remark};
        CString list;
        CViewKitHelper::GetReplaceString(list, values, static_cast<int>(std::size(values)));
        sql.Format("INSERT INTO companyinfo\t\t\t(ID,PID,NAME,kind, trade,corporation,loginfund, employeecount,\t\t\t"
                   "bpactdate, %s, phone, fax, web, REMARK, ROOMID)\t\t\tVALUES('%s','%s',%s, '%s')",
                   secondColumn, DoubleQuotes(form.id), "0", list, DoubleQuotes(form.num));
    } else {
        statements = RenamedHolderStatements("companyinfo", form.id, form.name, form.carSpace ? CString() : form.num);
        sql.Format("UPDATE companyinfo SET NAME='%s',kind='%s',trade='%s',corporation='%s',\t\tloginfund='%s',"
                   "employeecount='%s', bpactdate ='%s', %s='%s',phone='%s',\t\tfax='%s',web='%s',REMARK='%s'\t\t"
                   "WHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.kind), DoubleQuotes(form.trade),
                   DoubleQuotes(form.corporation), DoubleQuotes(form.fund), DoubleQuotes(form.employees),
                   DoubleQuotes(form.beginDate), secondColumn, DoubleQuotes(form.secondDate), DoubleQuotes(form.phone),
                   DoubleQuotes(form.fax), DoubleQuotes(form.web), DoubleQuotes(form.remark), DoubleQuotes(form.id));
    }
    statements.push_back(sql);
    statements.push_back(HolderPointer(table, form.id, form.secondDate, form.num));
    return RunStatements(statements);
}

bool WriteResidentForm(const ResidentForm& form)
{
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
            return false;
    } else if (!form.id.IsEmpty()) {
        sql.Format("UPDATE USERINFO SET NAME='%s',SEX='%s',NATIVEPLACE='%s',IDCARDNUMBER='%s',\t\tTELEPHONE='%s',"
                   "COMPANY='%s', HHPN='%s', BELONGDATE='%s',REMARK='%s', RESIDENCE='%s'\t\tWHERE ID='%s'",
                   DoubleQuotes(form.name), DoubleQuotes(form.sex), DoubleQuotes(form.nativePlace),
                   DoubleQuotes(form.idCard), DoubleQuotes(form.telephone), DoubleQuotes(form.company),
                   DoubleQuotes(form.hhpn), DoubleQuotes(form.belongDate), DoubleQuotes(form.remark),
                   DoubleQuotes(form.residence), DoubleQuotes(form.id));
        if (!CAdoUtil::ExecuteNonQuerySql(sql))
            return false;
    }
    sql.Format("UPDATE ROOM SET RESIDENTID='%s' WHERE NUM='%s'", DoubleQuotes(form.id), DoubleQuotes(form.num));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}
