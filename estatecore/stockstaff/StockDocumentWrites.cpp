#include "estatecore/stockstaff/StockDocumentWrites.h"

#include "platform/rowgate/RowGate.h"

#include <cstring>
#include <functional>
#include <utility>

namespace {

const char kStockTooLow[] = "你的库存数量小于你要提取的数量，请核对！";
const char kRemovalNotInStock[] = "删除该条目可能使库存数目与现实不符，请核对！";

// A line or document that another desk removed or changed since it was listed.
enum : int { kStockLineGone = -3 };

// Inside the caller's transaction: the stock of the document's lines moves
// from one depot to the other; FALSE when the old depot cannot give it.
BOOL MoveStock(const StockHeaderLayout& layout, const StockHeader& header)
{
    CString sql;
    sql.Format("SELECT CODENAME, AMOUNT FROM %s WHERE PID = '%s'", layout.lineTable, DoubleQuotes(header.documentId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    for (const auto& row : rows) {
        const int amount = LeadingNumber(row[1]);
        if (StockLedger::UnbookLine(layout.stock, row[0], header.listedDepot, amount) != StockLedger::kDone ||
            StockLedger::BookLine(layout.stock, row[0], header.values[1], amount) != StockLedger::kDone)
            return FALSE;
    }
    return TRUE;
}

CString HeaderStatement(const StockHeaderLayout& layout, const StockHeader& header)
{
    const std::vector<CString>& values = header.values;
    CString columns;
    CString sql;
    if (header.modify) {
        for (size_t index = 0; index < values.size(); ++index)
            columns +=
                CString(index ? ", " : "") + layout.fields[index].column + " = '" + DoubleQuotes(values[index]) + "'";
        sql.Format("UPDATE %s SET %s WHERE DOCNUMBER = '%s'", layout.table, columns, DoubleQuotes(header.listedNumber));
        return sql;
    }
    CString quoted;
    for (size_t index = 0; index < values.size(); ++index) {
        columns += CString(", ") + layout.fields[index].column;
        quoted += ", '" + DoubleQuotes(values[index]) + "'";
    }
    sql.Format("INSERT INTO %s (ID, PID%s) VALUES ('%s', '0'%s)", layout.table, columns, CMyHelper::CreateGUID(),
               quoted);
    return sql;
}

// The line's value of a column of its table; PID is its document.
CString LineValue(const StockLineLayout& layout, const StockLine& line, const char* column)
{
    if (std::strcmp(column, "PID") == 0)
        return line.documentId;
    for (size_t index = 0; index < layout.fields.size(); ++index) {
        if (std::strcmp(layout.fields[index].column, column) == 0)
            return line.values[index];
    }
    return {};
}

// The refusal of a form whose control of a required value was left empty;
// the values stand in the order of the layout's fields.
template <typename Field>
const char* EmptyRequired(const std::vector<std::pair<int, const char*>>& required, const std::vector<Field>& fields,
                          const std::vector<CString>& values)
{
    for (const auto& [id, text] : required) {
        for (size_t index = 0; index < values.size(); ++index) {
            if (fields[index].id == id && values[index].IsEmpty())
                return text;
        }
    }
    return nullptr;
}

// Inside the caller's transaction: the stock of the document's lines goes
// back to how it was before them. The stock-in register refuses the document
// as not in stock whatever the cause.
int UnbookDocument(const StockDocumentLayout& layout, const CString& id)
{
    const auto failure = [&layout](int result) {
        return layout.stock == StockLedger::Direction::In ? StockLedger::kRefused : result;
    };
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT DEPOT FROM %s WHERE ID = '%s'", layout.documentTable, DoubleQuotes(id));
    const CString depot = CAdoUtil::ExecuteString(sql);
    sql.Format("SELECT CODENAME, AMOUNT FROM %s WHERE PID = '%s'", layout.lineTable, DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int result = StockLedger::UnbookLine(layout.stock, row[0], depot, LeadingNumber(row[1]));
        if (result != StockLedger::kDone)
            return failure(result);
    }
    return guard.Commit() ? StockLedger::kDone : failure(StockLedger::kFailed);
}

// Inside the caller's transaction: the document with its lines and their stock.
int RemoveDocument(const StockDocumentLayout& layout, const CString& number)
{
    CString sql;
    sql.Format("SELECT ID FROM %s WHERE DOCNUMBER = '%s'", layout.documentTable, DoubleQuotes(number));
    const CString id = CAdoUtil::ExecuteString(sql);
    if (!id.IsEmpty()) {
        const int unbooked = UnbookDocument(layout, id);
        if (unbooked != StockLedger::kDone)
            return unbooked;
        sql.Format("DELETE %s WHERE PID = '%s'", layout.lineTable, DoubleQuotes(id));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    sql.Format("DELETE %s WHERE DOCNUMBER = '%s'", layout.documentTable, DoubleQuotes(number));
    if (CAdoUtil::ExecuteChanges(sql) == 0)
        return kStockLineGone;
    return StockLedger::kDone;
}

// Inside the caller's transaction: the line with its stock.
int RemoveLine(const StockDocumentLayout& layout, const CString& depot, const ListedStockLine& line)
{
    if (!StockLedger::RemoveLine(layout.lineTable, line.id))
        return kStockLineGone;
    return StockLedger::UnbookLine(layout.stock, line.code, depot, line.amount);
}

Notice RemovalFailed(int result, const CString& reason)
{
    if (result == StockLedger::kRefused)
        return {kRemovalNotInStock, NoticeIcon::None, "警告"};
    if (result == kStockLineGone)
        return {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
    return WriteFailed("删除失败！", reason);
}

// Removes the items from `from` up to `to` in one transaction.
Notice RemoveInOneTransaction(size_t from, size_t to, const std::function<int(size_t)>& remove)
{
    CTransactionGuard guard;
    for (size_t index = from; index < to; ++index) {
        const int result = remove(index);
        if (result != StockLedger::kDone)
            return RemovalFailed(result, guard.GetLastError());
    }
    if (!guard.Commit())
        return RemovalFailed(StockLedger::kFailed, guard.GetLastError());
    return {};
}

// Removes the items from the first on, in transactions as the layout says;
// the first failure stops.
StockRemoval RemoveInTransactions(const StockDocumentLayout& layout, size_t count,
                                  const std::function<int(size_t)>& remove)
{
    if (!layout.rowsAlone) {
        Notice notice = RemoveInOneTransaction(0, count, remove);
        const size_t removed = notice ? 0 : count;
        return {std::move(notice), removed};
    }
    for (size_t index = 0; index < count; ++index) {
        Notice notice = RemoveInOneTransaction(index, index + 1, remove);
        if (notice)
            return {std::move(notice), index};
    }
    return {{}, count};
}

}  // namespace

Notice SaveStockHeader(const StockHeaderLayout& layout, const StockHeader& header)
{
    const std::vector<CString>& values = header.values;
    if (const char* refusal = EmptyRequired(layout.required, layout.fields, values))
        return {refusal, NoticeIcon::Warning, "温馨提示"};
    const CString& number = values[0];
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT * FROM %s WHERE DOCNUMBER = '%s'", layout.table, DoubleQuotes(number));
    CAdoRows found;
    CAdoUtil::ReadRows(sql, found);
    if (!found.empty() && (!header.modify || number != header.listedNumber))
        return {"对不起，该单据号已经存在，请重新输入新的单据号。", NoticeIcon::Warning, "提示"};
    if (header.modify && values[1] != header.listedDepot && !MoveStock(layout, header))
        return {kStockTooLow, NoticeIcon::None, "警告"};
    // A changed document that another desk removed or renumbered since it was listed changes no row.
    if (CAdoUtil::ExecuteChanges(HeaderStatement(layout, header)) == 0)
        return {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice SaveStockLine(const StockLineLayout& layout, const StockLine& line)
{
    // The line form run from the menu has no document: its line would belong to none.
    if (line.documentId.IsEmpty()) {
        const CString direction = layout.stock == StockLedger::Direction::In ? "入库" : "出库";
        return {"请选择或新建" + direction + "项目，再填充" + direction + "详单！", NoticeIcon::None, "提示"};
    }
    if (const char* refusal = EmptyRequired(layout.required, layout.fields, line.values))
        return {refusal, NoticeIcon::Warning, "提示"};
    const CString amount = LineValue(layout, line, "AMOUNT");
    // Only a positive whole amount moves the same stock that the line shows.
    if (!StockLedger::IsPositiveWholeAmount(amount))
        return {"对不起，数量请输入正整数。", NoticeIcon::Warning, "提示"};
    const CString code = LineValue(layout, line, "CODENAME");
    CTransactionGuard guard;
    CString sql;
    CAdoRows found;
    if (!line.modify || code != line.listedCode) {
        CString where;
        for (const char* column : layout.sameGoods)
            where += CString(where.IsEmpty() ? "" : " AND ") + column + " = '" +
                     DoubleQuotes(LineValue(layout, line, column)) + "'";
        sql.Format("SELECT * FROM %s WHERE %s", layout.table, where);
        CAdoUtil::ReadRows(sql, found);
    }
    if (!found.empty())
        return {layout.sameGoodsRefusal, NoticeIcon::Warning, "提示"};
    // A refusal leaves the guard without a commit: the old line and stock stay.
    if (line.modify && StockLedger::UnbookLine(layout.stock, line.listedCode, line.depot,
                                               LeadingNumber(line.listedAmount)) == StockLedger::kRefused)
        return {kStockTooLow, NoticeIcon::None, "警告"};
    if (line.modify && !StockLedger::RemoveLine(layout.table, line.lineId))
        return {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
    if (StockLedger::BookLine(layout.stock, code, line.depot, LeadingNumber(amount)) == StockLedger::kRefused)
        return {kStockTooLow, NoticeIcon::None, "警告"};
    CString columns;
    CString values;
    for (const auto& field : layout.fields) {
        columns += CString(", ") + field.column;
        values += ", '" + DoubleQuotes(LineValue(layout, line, field.column)) + "'";
    }
    sql.Format("INSERT INTO %s (ID, PID%s) VALUES ('%s', '%s'%s)", layout.table, columns, CMyHelper::CreateGUID(),
               DoubleQuotes(line.documentId), values);
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

StockRemoval RemoveStockDocuments(const StockDocumentLayout& layout, const std::vector<CString>& numbers)
{
    return RemoveInTransactions(layout, numbers.size(),
                                [&](size_t index) { return RemoveDocument(layout, numbers[index]); });
}

StockRemoval RemoveStockLines(const StockDocumentLayout& layout, const CString& depot,
                              const std::vector<ListedStockLine>& lines)
{
    return RemoveInTransactions(layout, lines.size(),
                                [&](size_t index) { return RemoveLine(layout, depot, lines[index]); });
}
