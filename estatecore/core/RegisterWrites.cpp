/*
 * Builds the SQL of register writes and runs it in one transaction, where the count of changed
 * rows tells whether a listed row is still as it was read. The builders match texts to the table's
 * columns by index, so both must keep the same order. The caller's check and its statement builder
 * run after the transaction has begun, and a refusal returns without reaching Commit.
 */
#include "estatecore/core/RegisterWrites.h"

#include "platform/rowgate/RowGate.h"

CString ListedRowCondition(const RegisterTable& table, const ListedRow& row)
{
    CString condition = row.scope;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        CString test;
        // A list reads NULL as empty text, and a plain comparison with '' would not find a NULL,
        // hence isnull. Scope "ID = '7'" and a column name read as A give "ID = '7' AND
        // isnull(name, '') = 'A'". Fewer stored texts than columns make at() throw.
        test.Format("isnull(%s, '') = '%s'", table.columns[column], DoubleQuotes(row.stored.at(column)));
        condition += (condition.IsEmpty() ? "" : " AND ") + test;
    }
    return condition;
}

CString UpdateListedRow(const RegisterTable& table, const ListedRow& row, const std::vector<CString>& values)
{
    CString assignments;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        CString assignment;
        assignment.Format("%s = '%s'", table.columns[column], DoubleQuotes(values.at(column)));
        assignments += (assignments.IsEmpty() ? "" : ", ") + assignment;
    }
    CString sql;
    sql.Format("UPDATE %s SET %s WHERE %s", table.table, assignments, ListedRowCondition(table, row));
    return sql;
}

CString InsertRegisterRow(const RegisterTable& table, const CString& id, const CString& pid,
                          const std::vector<CString>& values)
{
    CString columns;
    CString literals;
    for (size_t column = 0; column < table.columns.size(); ++column) {
        // Each piece brings its own leading comma because ID and PID stand before it.
        columns += ", " + table.columns[column];
        literals += ", '" + DoubleQuotes(values.at(column)) + "'";
    }
    CString sql;
    sql.Format("INSERT INTO %s (ID, PID%s) VALUES ('%s', '%s'%s)", table.table, columns, DoubleQuotes(id),
               DoubleQuotes(pid), literals);
    return sql;
}

CString DeleteListedRow(const RegisterTable& table, const ListedRow& row)
{
    CString sql;
    sql.Format("DELETE FROM %s WHERE %s", table.table, ListedRowCondition(table, row));
    return sql;
}

Notice ChangedMeanwhile(const RegisterAction& action, const CString& rowName)
{
    return WriteFailed(action.failure, rowName + "已经被修改或删除，可能是其他操作员刚刚处理过。\n本次" + action.verb +
                                           "没有生效，请重新查询。");
}

Notice WriteRegisterRows(const std::function<Notice()>& check,
                         const std::function<std::vector<RegisterStatement>()>& statements,
                         const RegisterAction& action)
{
    CTransactionGuard guard;
    if (Notice refusal = check())
        return refusal;
    for (const RegisterStatement& statement : statements()) {
        if (statement.rowName.IsEmpty()) {
            // A failed statement ends the loop instead of returning, so that the failure is
            // reported below with the reason the guard holds.
            if (!CAdoUtil::ExecuteNonQuerySql(statement.sql))
                break;
        } else {
            const long changed = CAdoUtil::ExecuteChanges(statement.sql);
            if (changed < 0)
                break;
            if (changed == 0)
                return ChangedMeanwhile(action, statement.rowName);
        }
    }
    if (!guard.Commit())
        return WriteFailed(action.failure, guard.GetLastError());
    return {};
}

std::vector<RegisterStatement> ChangedSettings(const std::vector<ConfigSetting>& settings)
{
    std::vector<RegisterStatement> statements;
    for (const ConfigSetting& setting : settings) {
        if (setting.value == setting.read)
            continue;
        // The name finds the row and the value read guards it: DIGIT read as 2 and set to 3
        // becomes "UPDATE config SET va = '3' WHERE name = 'DIGIT' AND isnull(va, '') = '2'".
        const ListedRow listed{FormatQuoted("name = '%s'", setting.name), {setting.read}};
        statements.push_back({UpdateListedRow({"config", {"va"}}, listed, {setting.value}), setting.rowName});
    }
    return statements;
}
