#include "estatecore/stockstaff/StockDocumentWrites.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"

#include <cstring>
#include <functional>
#include <utility>

const StockRegisterWrites kStockInWrites{
    .documentTable = "ENTERMATERIAL",
    .lineTable = "ENTERCONTENT",
    .direction = "入库",
    .stock = StockLedger::Direction::In,
    .removal = StockRemovalTransactions::EachAlone,
    .headerColumns = {"DOCNUMBER", "DEPOT", "BUYER", "DEPOTRULER", "ENTERDATE"},
    .headerRequired = {{"DOCNUMBER", "对不起，单据号不能为空，请输入你要添加的单据号。"},
                       {"BUYER", "对不起，采购员不能为空。"},
                       {"DEPOTRULER", "对不起，仓管员不能为空。"},
                       {"DEPOT", "对不起，请选择存储的仓库。"}},
    .lineColumns = {"CODENAME", "NAME", "AMOUNT", "UNITPRICE", "MONEY", "PROVIDER", "REMARK"},
    .lineRequired = {{"NAME", "对不起，名称不能为空，请输入你要添加物品名称。"},
                     {"PROVIDER", "对不起，供应商不能为空。"}},
    .sameGoods = {"CODENAME", "PID"},
    .sameGoodsRefusal = "对不起，该物品已经入库，请核对。",
};

const StockRegisterWrites kStockOutWrites{
    .documentTable = "EXPORTMATERIAL",
    .lineTable = "EXPORTCONTENT",
    .direction = "出库",
    .stock = StockLedger::Direction::Out,
    .removal = StockRemovalTransactions::AllInOne,
    .headerColumns = {"DOCNUMBER", "DEPOT", "PERSON", "USEDEPT", "PURPOSE", "EXPORTDATE", "REMARK"},
    .headerRequired = {{"DOCNUMBER", "对不起，单据号不能为空，请输入你要添加的单据号。"},
                       {"PERSON", "对不起，领用人不能为空。"}},
    .lineColumns = {"NAME", "AMOUNT", "UNITPRICE", "MONEY", "REMARK", "CODENAME"},
    .lineRequired = {{"NAME", "对不起，名称不能为空，请输入出库物品名称。"}, {"AMOUNT", "对不起，数量不能为空。"}},
    .sameGoods = {"NAME", "PID", "UNITPRICE"},
    .sameGoodsRefusal = "对不起，该物品已经登记出库，请核对。",
};

namespace {

const char kStockTooLow[] = "你的库存数量小于你要提取的数量，请核对！";
const char kRemovalNotInStock[] = "删除该条目可能使库存数目与现实不符，请核对！";

// A line or document that another desk removed or changed since it was listed.
enum : int { kStockLineGone = -3 };

const RegisterAction kHeaderSave{"保存失败！", "保存"};

RegisterTable Table(const char* table, const std::vector<const char*>& columns)
{
    return {table, {columns.begin(), columns.end()}};
}

CString ById(const CString& id)
{
    CString scope;
    scope.Format("ID = '%s'", DoubleQuotes(id));
    return scope;
}

// The value of a column among values that stand in the order of the columns.
CString ValueOf(const std::vector<const char*>& columns, const std::vector<CString>& values, const char* column)
{
    for (size_t index = 0; index < columns.size() && index < values.size(); ++index) {
        if (std::strcmp(columns[index], column) == 0)
            return values[index];
    }
    return {};
}

// Inside the caller's transaction: the line as listed, deleted; FALSE when
// another desk changed or removed it meanwhile.
BOOL DeleteListedLine(const StockRegisterWrites& writes, const CString& id, const std::vector<CString>& listed)
{
    const CString sql = DeleteListedRow(Table(writes.lineTable, writes.lineColumns), {ById(id), listed});
    return CAdoUtil::ExecuteChanges(sql) != 0 ? TRUE : FALSE;
}

// Inside the caller's transaction: the stock of the document's lines moves
// from one depot to the other; FALSE when the old depot cannot give it.
BOOL MoveStock(const StockRegisterWrites& writes, const StockHeader& header)
{
    CString sql;
    sql.Format("SELECT CODENAME, AMOUNT FROM %s WHERE PID = '%s'", writes.lineTable, DoubleQuotes(header.documentId));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows))
        return FALSE;
    for (const auto& row : rows) {
        const int amount = LeadingNumber(row[1]);
        if (StockLedger::UnbookLine(writes.stock, row[0], header.listed[1], amount) != StockLedger::kDone ||
            StockLedger::BookLine(writes.stock, row[0], header.values[1], amount) != StockLedger::kDone)
            return FALSE;
    }
    return TRUE;
}

// A changed header is written only over the document as listed.
CString HeaderStatement(const StockRegisterWrites& writes, const StockHeader& header)
{
    const RegisterTable table = Table(writes.documentTable, writes.headerColumns);
    if (header.modify)
        return UpdateListedRow(table, {ById(header.documentId), header.listed}, header.values);
    return InsertRegisterRow(table, CMyHelper::CreateGUID(), "0", header.values);
}

// The line's value of a column of its table; PID is its document.
CString LineValue(const StockRegisterWrites& writes, const StockLine& line, const char* column)
{
    if (std::strcmp(column, "PID") == 0)
        return line.documentId;
    return ValueOf(writes.lineColumns, line.values, column);
}

// The refusal of the first required value left empty; the values stand in
// the order of the columns.
const char* EmptyRequired(const std::vector<StockRequiredValue>& required, const std::vector<const char*>& columns,
                          const std::vector<CString>& values)
{
    for (const auto& [column, refusal] : required) {
        for (size_t index = 0; index < values.size(); ++index) {
            if (std::strcmp(columns[index], column) == 0 && values[index].IsEmpty())
                return refusal;
        }
    }
    return nullptr;
}

// Inside the caller's transaction: the stock of the document's lines goes
// back to how it was before them. The stock-in register refuses the document
// as not in stock whatever the cause.
int UnbookDocument(const StockRegisterWrites& writes, const CString& id)
{
    const auto failure = [&writes](int result) {
        return writes.stock == StockLedger::Direction::In ? StockLedger::kRefused : result;
    };
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT DEPOT FROM %s WHERE ID = '%s'", writes.documentTable, DoubleQuotes(id));
    const CString depot = CAdoUtil::ExecuteString(sql);
    sql.Format("SELECT CODENAME, AMOUNT FROM %s WHERE PID = '%s'", writes.lineTable, DoubleQuotes(id));
    CAdoRows rows;
    CAdoUtil::ReadRows(sql, rows);
    for (const auto& row : rows) {
        const int result = StockLedger::UnbookLine(writes.stock, row[0], depot, LeadingNumber(row[1]));
        if (result != StockLedger::kDone)
            return failure(result);
    }
    return guard.Commit() ? StockLedger::kDone : failure(StockLedger::kFailed);
}

// Inside the caller's transaction: the document as listed with its lines and their stock.
int RemoveDocument(const StockRegisterWrites& writes, const std::vector<CString>& listed)
{
    const RegisterTable table = Table(writes.documentTable, writes.headerColumns);
    CString sql;
    sql.Format("SELECT ID FROM %s WHERE %s", writes.documentTable, ListedRowCondition(table, {"", listed}));
    const CString id = CAdoUtil::ExecuteString(sql);
    if (id.IsEmpty())
        return kStockLineGone;
    const int unbooked = UnbookDocument(writes, id);
    if (unbooked != StockLedger::kDone)
        return unbooked;
    sql.Format("DELETE %s WHERE PID = '%s'", writes.lineTable, DoubleQuotes(id));
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (CAdoUtil::ExecuteChanges(DeleteListedRow(table, {ById(id), listed})) == 0)
        return kStockLineGone;
    return StockLedger::kDone;
}

// Inside the caller's transaction: the line with its stock.
int RemoveLine(const StockRegisterWrites& writes, const CString& depot, const ListedStockLine& line)
{
    if (!DeleteListedLine(writes, line.id, line.stored))
        return kStockLineGone;
    CString code = ValueOf(writes.lineColumns, line.stored, "CODENAME");
    return StockLedger::UnbookLine(writes.stock, code.Trim(), depot,
                                   LeadingNumber(ValueOf(writes.lineColumns, line.stored, "AMOUNT")));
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

// Removes the items from the first on, in transactions as the register says;
// the first failure stops.
StockRemoval RemoveInTransactions(const StockRegisterWrites& writes, size_t count,
                                  const std::function<int(size_t)>& remove)
{
    if (writes.removal == StockRemovalTransactions::AllInOne) {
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

Notice SaveStockHeader(const StockRegisterWrites& writes, const StockHeader& header)
{
    const std::vector<CString>& values = header.values;
    if (const char* refusal = EmptyRequired(writes.headerRequired, writes.headerColumns, values))
        return {refusal, NoticeIcon::Warning, "温馨提示"};
    const CString& number = values[0];
    CTransactionGuard guard;
    CString sql;
    sql.Format("SELECT * FROM %s WHERE DOCNUMBER = '%s'", writes.documentTable, DoubleQuotes(number));
    CAdoRows found;
    CAdoUtil::ReadRows(sql, found);
    if (!found.empty() && (!header.modify || number != header.listed[0]))
        return {"对不起，该单据号已经存在，请重新输入新的单据号。", NoticeIcon::Warning, "提示"};
    // A changed document that another desk changed, renumbered or removed since it was listed changes no row.
    const long changed = CAdoUtil::ExecuteChanges(HeaderStatement(writes, header));
    if (changed < 0)
        return WriteFailed("保存失败！", guard.GetLastError());
    if (changed == 0)
        return ChangedMeanwhile(kHeaderSave, "单据“" + header.listed[0] + "”");
    if (header.modify && values[1] != header.listed[1] && !MoveStock(writes, header))
        return {kStockTooLow, NoticeIcon::None, "警告"};
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice SaveStockLine(const StockRegisterWrites& writes, const StockLine& line)
{
    // The line form run from the menu has no document: its line would belong to none.
    if (line.documentId.IsEmpty()) {
        const CString direction = writes.direction;
        return {"请选择或新建" + direction + "项目，再填充" + direction + "详单！", NoticeIcon::None, "提示"};
    }
    if (const char* refusal = EmptyRequired(writes.lineRequired, writes.lineColumns, line.values))
        return {refusal, NoticeIcon::Warning, "提示"};
    const CString amount = LineValue(writes, line, "AMOUNT");
    // Only a positive whole amount moves the same stock that the line shows.
    if (!StockLedger::IsPositiveWholeAmount(amount))
        return {"对不起，数量请输入正整数。", NoticeIcon::Warning, "提示"};
    const CString code = LineValue(writes, line, "CODENAME");
    const CString listedCode = ValueOf(writes.lineColumns, line.listed, "CODENAME");
    CTransactionGuard guard;
    CString sql;
    CAdoRows found;
    if (!line.modify || code != listedCode) {
        CString where;
        for (const char* column : writes.sameGoods)
            where += CString(where.IsEmpty() ? "" : " AND ") + column + " = '" +
                     DoubleQuotes(LineValue(writes, line, column)) + "'";
        sql.Format("SELECT * FROM %s WHERE %s", writes.lineTable, where);
        CAdoUtil::ReadRows(sql, found);
    }
    if (!found.empty())
        return {writes.sameGoodsRefusal, NoticeIcon::Warning, "提示"};
    // A refusal leaves the guard without a commit: the old line and stock stay.
    if (line.modify && !DeleteListedLine(writes, line.lineId, line.listed))
        return {StockLedger::kLineChangedMeanwhile, NoticeIcon::Warning, "提示"};
    if (line.modify && StockLedger::UnbookLine(writes.stock, listedCode, line.depot,
                                               LeadingNumber(ValueOf(writes.lineColumns, line.listed, "AMOUNT"))) ==
                           StockLedger::kRefused)
        return {kStockTooLow, NoticeIcon::None, "警告"};
    if (StockLedger::BookLine(writes.stock, code, line.depot, LeadingNumber(amount)) == StockLedger::kRefused)
        return {kStockTooLow, NoticeIcon::None, "警告"};
    CAdoUtil::ExecuteNonQuerySql(InsertRegisterRow(Table(writes.lineTable, writes.lineColumns), CMyHelper::CreateGUID(),
                                                   line.documentId, line.values));
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

StockRemoval RemoveStockDocuments(const StockRegisterWrites& writes, const std::vector<std::vector<CString>>& documents)
{
    return RemoveInTransactions(writes, documents.size(),
                                [&](size_t index) { return RemoveDocument(writes, documents[index]); });
}

StockRemoval RemoveStockLines(const StockRegisterWrites& writes, const CString& depot,
                              const std::vector<ListedStockLine>& lines)
{
    return RemoveInTransactions(writes, lines.size(),
                                [&](size_t index) { return RemoveLine(writes, depot, lines[index]); });
}
