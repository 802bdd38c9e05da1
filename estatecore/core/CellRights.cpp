/*
 * Keeps operators' rights on cells and parks in cellpopedom, one row for each right: letter L to
 * view, E to edit. LoadCellRights turns these rows into a table with two flags per cell, and
 * SaveCellRights turns the flags back into rows. StoredCellRights gives a comparable snapshot, by
 * which a save notices that somebody else changed the rights in the meantime. Both writing
 * functions work under a CTransactionGuard and count as done only when its Commit succeeds.
 */
#include "estatecore/core/CellRights.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/CMyHelper.h"
#include "platform/rowgate/CTransactionGuard.h"
#include "platform/rowgate/SqlText.h"

#include <algorithm>
#include <utility>

BOOL AddCellPopedom(CString query, CString operatorId)
{
    CTransactionGuard guard;
    CAdoRows cells;
    if (!CAdoUtil::ReadRows(query, cells))
        return FALSE;
    const CString opid = DoubleQuotes(operatorId);
    // Each cell gets two rows in one statement text, each with its own GUID, so three cells give
    // six rows.
    for (const auto& cell : cells) {
        const CString cellId = DoubleQuotes(cell.front());
        CString sql;
        sql.Format("insert into cellpopedom (id, pid, opid, cellid, operat) values \t\t\t('%s','0', '%s', '%s', '%s');"
                   "insert into cellpopedom (id, pid, opid, cellid, \t\t\toperat) values('%s', '0', '%s', '%s', '%s')",
                   CMyHelper::CreateGUID(), opid, cellId, "L", CMyHelper::CreateGUID(), opid, cellId, "E");
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    return guard.Commit();
}

namespace {

// The leading semicolon lets the insert be appended straight to the delete in SaveCellRights. The
// opid must arrive already quoted, while cellId is quoted here.
CString InsertRight(const CString& opid, const CString& cellId, const char* letter)
{
    CString sql;
    sql.Format(";insert into cellpopedom (id, pid, opid, cellid, operat) values \t\t\t\t('%s','0', '%s', '%s', '%s')",
               CMyHelper::CreateGUID(), opid, DoubleQuotes(cellId), letter);
    return sql;
}

}  // namespace

CString OperatorAccount(const CString& operatorId)
{
    CString sql;
    sql.Format("select name from operatorpopedom where id = '%s'", DoubleQuotes(operatorId));
    return CAdoUtil::ExecuteString(sql);
}

std::vector<CellRightRow> LoadCellRights(const CString& operatorId)
{
    const CString opid = DoubleQuotes(operatorId);
    CString sql;
    // The union brings cells and parks into the same four columns. The left join keeps those
    // without a right and returns one record per right, so a cell with both rights comes back
    // twice.
    sql.Format("select t.*, p.operat from ( select e.name as ename, b.name as bname, c.name as cname, c.id as cid "
               "from estate e, building b, cell c where c.pid = b.id and b.pid = e.id union all select e.name as "
               "ename, ps.name as bname, p.name as cname, p.id as cid from estate e, parks ps, park p where p.pid = "
               "ps.id and ps.pid = e.id ) as t left join cellpopedom p on p.cellid = t.cid and p.opid = '%s' order "
               "by ename, bname, cname, p.operat",
               opid);
    std::vector<CellRightRow> rows;
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return rows;
    for (; !records.IsEOF(); records.MoveNext()) {
        const CString cellId = records.GetCollectStr(3);
        // Folds successive records of one cell into a single row: c1 with E and then c1 with L
        // become one row with both flags set. This relies on the sort order of the query.
        if (rows.empty() || rows.back().cellId != cellId)
            rows.push_back({records.GetCollectStr(0), records.GetCollectStr(1), records.GetCollectStr(2), cellId});
        const CString operat = records.GetCollectStr(4);
        if (operat == CString("L"))
            rows.back().view = true;
        else if (operat == CString("E"))
            rows.back().edit = true;
    }
    records.CloseConnection();

    sql.Format("select 1 from cellpopedom where opid = '%s'", opid);
    // Both conditions count: a saved operator without rows really has no rights, and an unsaved
    // one who already has rows keeps exactly those.
    if (OperatorAccount(operatorId).IsEmpty() && CAdoUtil::ExecuteString(sql).IsEmpty()) {
        for (CellRightRow& row : rows)
            row.edit = row.view = true;
    }
    return rows;
}

std::vector<CString> StoredCellRights(const CString& operatorId)
{
    CString sql;
    sql.Format("select cellid, operat from cellpopedom where opid = '%s'", DoubleQuotes(operatorId));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    std::vector<CString> rights;
    for (const auto& row : rows)
        rights.push_back(row[0] + "|" + row[1]);
    // Sorting makes two snapshots comparable with != whatever order the database returns; "c1|E"
    // comes before "c1|L".
    std::sort(rights.begin(), rights.end());
    return rights;
}

Notice SaveCellRights(const CString& operatorId, std::vector<CString>& listed, const std::vector<CellRightRow>& rows,
                      bool& saved)
{
    saved = false;
    const CString opid = DoubleQuotes(operatorId);
    CString batch;
    // The delete always leads the batch, so a table with no flag set takes away all the operator's
    // rights.
    batch.Format("delete from cellpopedom where opid = '%s'", opid);
    for (const CellRightRow& row : rows) {
        if (row.edit)
            batch += InsertRight(opid, row.cellId, "E");
        if (row.view)
            batch += InsertRight(opid, row.cellId, "L");
    }
    CTransactionGuard guard;
    // Compared after the guard is opened and before anything is written; returning here leaves the
    // rights as the other writer stored them.
    if (StoredCellRights(operatorId) != listed) {
        const CString account = OperatorAccount(operatorId);
        return ChangedMeanwhile({"保存失败！", "保存"}, account.IsEmpty() ? CString("该操作员的单元权限")
                                                                          : "操作员“" + account + "”的单元权限");
    }
    CAdoUtil::ExecuteNonQuerySql(batch);
    // Read back before the commit but given to listed only after it. When the commit fails, listed
    // keeps the old snapshot for the next attempt.
    std::vector<CString> stored = StoredCellRights(operatorId);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    listed = std::move(stored);
    saved = true;
    return {"您的记录已成功保存！", NoticeIcon::Information, "成功"};
}
