/*
 * Adds, changes and deletes operators, each save or batch delete inside one transaction. A change
 * or delete carries the row as the list showed it in its condition, so an operator edited
 * elsewhere meanwhile matches no row and the work is refused. Cell rights in cellpopedom follow
 * the operator: they are added with a new one and removed with a deleted one. Operators named by
 * business records cannot be deleted.
 */
#include "estatecore/core/OperatorRecords.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CellRights.h"
#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

// The first five columns must stay in step with kListedOperator, which compares them as shown; the
// id comes last and is not among them.
const char* const kOperatorListSql =
    "SELECT o.NAME, o.username, p.name, case o.isstop when '0' then '使用' else '停用' end as 'stop',\t\to.REMARK, "
    "o.id FROM OPERATORPOPEDOM o left join popedom p on o.popedomid=p.id";

namespace {

// The operator's columns as kOperatorListSql shows them.
const RegisterTable kListedOperator{"OPERATORPOPEDOM",
                                    {"NAME", "username",
                                     "(select p.name from popedom p where p.id = OPERATORPOPEDOM.popedomid)",
                                     "case isstop when '0' then '使用' else '停用' end", "REMARK"}};

// " and <the operator as listed>".
CString AsListed(const std::vector<CString>& listed)
{
    // Begins with " and ", so it can only follow a statement that already has a where clause.
    return " and " + ListedRowCondition(kListedOperator, {"", listed});
}

CString OperatorName(const std::vector<CString>& listed)
{
    // The account is the first listed column; an empty row gives empty quotation marks.
    return "操作员“" + (listed.empty() ? CString() : listed[0]) + "”";
}

// Looks for one row in the charge, refund and fitment tables that names the operator, in opid or
// in the second operator column some of them have.
bool HasRecords(const CString& id)
{
    const CString q = DoubleQuotes(id);
    CString sql;
    // Each placeholder takes one q, thirteen in all; a table added to the union needs its own.
    sql.Format("select id from propertyfee where opid = '%s' union all \t\t"
               "select id from watandele where opid = '%s' or reopid = '%s' union all \t\t"
               "select id from othercharge where opid = '%s' union all \t\t"
               "select id from oncecharge where opid = '%s' or reopid = '%s' union all\t\t"
               "select id from foregiftmng where opid = '%s' or qopid = '%s' union all\t\t"
               "select id from refundment where opid = '%s' union all \t\t"
               "select id from nbfee where  reopid = '%s' or opid = '%s' union all\t\t"
               "select id from fitmentapply where opid = '%s' union all \t\t"
               "select id from fithistory where opid = '%s'",
               q, q, q, q, q, q, q, q, q, q, q, q, q);
    CAdoRecordSet records;
    // A failed query counts as having records, so an operator is not deleted on an unanswered
    // question.
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return true;
    const bool found = !records.IsEOF();
    records.CloseConnection();
    return found;
}

Notice CheckOperator(const OperatorForm& form)
{
    // Find heeds letter case, so the four spellings are listed one by one. The blanks around them
    // let an account such as "Gregor" pass.
    const char* const words[] = {"%", " OR ", " or ", " Or ", " oR "};
    for (const char* word : words) {
        if (form.account.Find(word) >= 0)
            return {"对不起，你输入的帐号有不合法的字符，请重新输入。", NoticeIcon::Error};
    }
    if (form.account.IsEmpty())
        return {"对不起，操作员帐号不能为空，请输入你要添加的帐号。", NoticeIcon::Warning};
    if (form.userName.IsEmpty())
        return {"对不起，用户姓名不能为空，请输入你要添加的姓名。", NoticeIcon::Warning};
    CString sql;
    // Leaves out the operator's own row, so a change that keeps the account is not refused.
    sql.Format("SELECT * FROM OPERATORPOPEDOM WHERE NAME = '%s' and id <> '%s'", DoubleQuotes(form.account),
               DoubleQuotes(form.id));
    if (!CAdoUtil::ExecuteString(sql).IsEmpty())
        return {"对不起，此操作员已经存在，请重新输入新的帐号。", NoticeIcon::Warning};
    return {};
}

// The rows changed: 0 when the operator is no longer as listed.
long ChangeOperator(const OperatorForm& form)
{
    CString sql;
    // An empty password means keep the stored one, so this statement leaves the column out.
    if (form.password.IsEmpty()) {
        sql.Format("update OPERATORPOPEDOM set name = '%s', username = '%s',\t\t\t\tpopedomid = '%s', remark = '%s', "
                   "isstop = '%d' where id = '%s'",
                   DoubleQuotes(form.account), DoubleQuotes(form.userName), DoubleQuotes(form.roleId),
                   DoubleQuotes(form.remark), form.stopped ? 1 : 0, DoubleQuotes(form.id));
    } else {
        sql.Format("update OPERATORPOPEDOM set name = '%s', username = '%s', password = '%s',\t\t\t\t"
                   "popedomid = '%s', remark = '%s', isstop = '%d' where id = '%s'",
                   DoubleQuotes(form.account), DoubleQuotes(form.userName),
                   DoubleQuotes(CPasswordHash::Hash(form.password)), DoubleQuotes(form.roleId),
                   DoubleQuotes(form.remark), form.stopped ? 1 : 0, DoubleQuotes(form.id));
    }
    // Both statements end in a where clause on the id, which the listed values narrow further.
    return CAdoUtil::ExecuteChanges(sql + AsListed(form.listed));
}

void AddOperator(const OperatorForm& form)
{
    CString sql;
    // Rights already stored under the new id are kept. Only an id with none is given every cell
    // and every park.
    sql.Format("select 1 from cellpopedom where opid = '%s'", DoubleQuotes(form.id));
    if (CAdoUtil::ExecuteString(sql).IsEmpty())
        AddCellPopedom("select id from cell union all select id from park", form.id);
    sql.Format("INSERT INTO OPERATORPOPEDOM(ID, PID, NAME, username, PASSWORD,\t\t\t\t POPEDOMID, REMARK, isstop) "
               "VALUES ('%s', '0', '%s', '%s', '%s', '%s', '%s', '%d')",
               DoubleQuotes(form.id), DoubleQuotes(form.account), DoubleQuotes(form.userName),
               DoubleQuotes(CPasswordHash::Hash(form.password)), DoubleQuotes(form.roleId), DoubleQuotes(form.remark),
               form.stopped ? 1 : 0);
    CAdoUtil::ExecuteNonQuerySql(sql);
}

}  // namespace

bool CanDeleteOperator(const CString& id)
{
    // The operator with id 12 is refused before its records are looked up.
    return id != CString("12") && !HasRecords(id);
}

Notice SaveOperator(const OperatorForm& form, bool adding)
{
    // Opened before the check, so the search for a duplicate account and the write belong to the
    // same transaction.
    CTransactionGuard guard;
    // Returns without Commit, as does the refusal below.
    if (Notice refusal = CheckOperator(form))
        return refusal;
    if (adding)
        AddOperator(form);
    else if (ChangeOperator(form) == 0)
        return ChangedMeanwhile({"保存失败！", "保存"}, OperatorName(form.listed));
    // Reached after an insert or a change that did not report 0 rows; the reason shown comes from
    // the guard.
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

// Operators that may not be deleted are passed over without a message, so an empty notice does not
// mean that each one listed is gone.
Notice DeleteOperators(const std::vector<ListedOperator>& operators)
{
    CTransactionGuard guard;
    for (const ListedOperator& listed : operators) {
        if (!CanDeleteOperator(listed.id))
            continue;
        CString sql;
        sql.Format("DELETE OPERATORPOPEDOM WHERE id = '%s'", DoubleQuotes(listed.id));
        // One operator changed meanwhile ends the whole batch: the return skips Commit, also for
        // those deleted earlier in the loop.
        if (CAdoUtil::ExecuteChanges(sql + AsListed(listed.listed)) == 0)
            return ChangedMeanwhile({"删除失败！", "删除"}, OperatorName(listed.listed));
        // Runs only once the operator's own row is deleted, so a refused delete does not get as
        // far as the rights.
        sql.Format("delete from cellpopedom where opid = '%s'", DoubleQuotes(listed.id));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}
