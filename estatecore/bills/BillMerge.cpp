/*
 * Turns a charge query into bill lines through two scratch tables. Both fillers empty t and tnew,
 * then wrap the query in a grouped select. Detail lists and the dunning summary go straight into
 * tnew by one statement. The other lists pass through t: the rows are read back sorted, cut into
 * runs of equal keys, merged in memory and written to tnew. A failed statement ends the work with
 * FALSE.
 */
#include "estatecore/bills/BillMerge.h"

#include "basekit/CStringHelper.h"
#include "platform/rowgate/RowGate.h"

#include <functional>

namespace {

using Row = std::vector<CString>;

CString SumOf(const std::vector<Row>& run, size_t column)
{
    long double sum = 0;
    for (const Row& row : run)
        sum += CStringHelper::atold(row[column]);
    return CStringHelper::FormateFloat(sum, -1);
}

// The separator is set only once some text exists, so empty cells at the start add nothing while
// later ones still do: "", "a", "", "b" with "," gives "a,,b".
CString Joined(const std::vector<Row>& run, size_t column, const CString& separator)
{
    CString text;
    for (const Row& row : run)
        text += (text.IsEmpty() ? CString() : separator) + row[column];
    return text;
}

// Consecutive rows with equal key columns form one run.
std::vector<std::vector<Row>> Runs(const CAdoRows& rows, const std::vector<size_t>& key)
{
    // Each row is compared only with the first row of the last run, so the rows must come sorted
    // with equal keys side by side; a key that turns up again later opens a second run. The first
    // row finds no run and opens one.
    std::vector<std::vector<Row>> runs;
    for (const Row& row : rows) {
        bool same = !runs.empty();
        for (size_t column : key)
            same = same && runs.back().front()[column] == row[column];
        if (same)
            runs.back().push_back(row);
        else
            runs.push_back({row});
    }
    return runs;
}

// The insert names no columns, so a line must hold one cell for each column of tnew, in table
// order. Quotes inside a cell are doubled because the values are pasted into the text.
BOOL InsertLines(const std::vector<Row>& lines)
{
    if (lines.empty())
        return TRUE;
    CString batch;
    for (const Row& line : lines) {
        CString values;
        for (const CString& value : line)
            values += (values.IsEmpty() ? "'" : ", '") + DoubleQuotes(value) + "'";
        batch += "insert into tnew values (" + values + ");";
    }
    return CAdoUtil::ExecuteNonQuerySql(batch);
}

// Reads t in the order given and writes one tnew line per run.
BOOL MergeScratch(const CString& order, const std::vector<size_t>& key,
                  const std::function<Row(const std::vector<Row>&)>& merge)
{
    // Cells count from 0 while the columns count from 1: t1 is cell 0 and t13 is cell 12. The keys
    // and merge functions use the cell numbers.
    CAdoRows rows;
    if (!CAdoUtil::ReadRows("select t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13 from t order by " + order,
                            rows))
        return FALSE;
    std::vector<Row> lines;
    for (const auto& run : Runs(rows, key))
        lines.push_back(merge(run));
    return InsertLines(lines);
}

// Month fees bill the area once however many months are merged.
bool KeepsLastQuantity(const CString& feeType)
{
    return feeType == "采暖费" || feeType == "物业费";
}

BOOL EmptyScratch()
{
    return CAdoUtil::ExecuteNonQuerySql("delete from tnew; delete from t");
}

}  // namespace

BOOL FillChargeLines(const CString& query, int printMode, int listMode)
{
    if (!EmptyScratch())
        return FALSE;
    const bool refund = printMode == kRefundMode;
    const CString time = refund ? "退款时间" : "收费时间";
    const CString description = refund ? "备注" : "描述";
    const CString amount = refund ? "退款金额" : "收费金额";
    const CString columns = "房间号, 名称, " + time + ", " + description + ", 费用名称, " + amount +
                            ", 操作员, 单位, 单价, 数量, 费用类型, isp, id";
    // The summary puts the fee type where the fee name stands, in t5, so the same key of room,
    // time and t5 merges per type here and per name in the compact list.
    const CString summaryColumns =
        "房间号, 名称, " + time + ", '', 费用类型, " + amount + ", 操作员, 单位, '', 数量, 费用类型, isp, id";
    CString select;
    select.Format("select %s from (%s) as aa group by %s order by len(房间号), 房间号, %s, 费用名称, %s",
                  (listMode == kSummaryList ? summaryColumns : columns), query, columns, time, description);
    if (listMode == kDetailList)
        return CAdoUtil::ExecuteNonQuerySql("insert tnew " + select);
    if (!CAdoUtil::ExecuteNonQuerySql("insert t " + select))
        return FALSE;
    const bool compact = listMode == kCompactList;
    return MergeScratch("len(t1), t1, t3, t5, t4", {0, 2, 4}, [compact](const std::vector<Row>& run) {
        Row line = run.front();
        line[5] = SumOf(run, 5);
        // Two 物业费 months with quantity 80 stay 80; two rows of another fee with 10 and 12 become
        // 22.
        line[9] = KeepsLastQuantity(line[10]) ? run.back()[9] : SumOf(run, 9);
        line[12] = Joined(run, 12, ",");
        if (compact)
            line[3] = Joined(run, 3, " ");
        return line;
    });
}

BOOL FillDunningLines(const CString& query, int listMode)
{
    if (!EmptyScratch())
        return FALSE;
    // The due date is selected twice, as t5 and t9: a merged line keeps the last date in t5 and
    // lists them all in t9.
    const CString columns = "房间号, 名称, 费用名称, 应收金额, 截止日期, 单价, 数量, 单位, 截止日期";
    CString select;
    if (listMode == kSummaryList) {
        // The sums become texts here, as every engine writes a float: tnew's columns are texts.
        select.Format("select 房间号, 名称, 费用类型, convert(nvarchar(50), sum(convert(float, 应收金额))), '', '', "
                      "convert(nvarchar(50), case when 费用类型 = '物业费' or 费用类型 = '采暖费' then count(*) "
                      "else sum(convert(float, 数量)) end), 单位, '', '', '', '', '' "
                      "from (%s) as aa group by 费用类型, 房间号, 名称, 单位",
                      query);
        return CAdoUtil::ExecuteNonQuerySql("insert tnew " + select);
    }
    select.Format("select %s, '', '', '', '' from (%s) as aa group by %s, 备注 "
                  "order by len(房间号), 房间号, 费用名称, 备注, 截止日期",
                  columns, query, columns);
    if (listMode == kDetailList)
        return CAdoUtil::ExecuteNonQuerySql("insert tnew " + select);
    if (!CAdoUtil::ExecuteNonQuerySql("insert t " + select))
        return FALSE;
    // Sorting by t5 after the key puts the latest date at the back of each run. The quantity
    // becomes the number of merged rows, so three months give 3.
    return MergeScratch("len(t1), t1, t3, t5", {0, 2}, [](const std::vector<Row>& run) {
        Row line = run.back();  // the latest due date
        line[3] = SumOf(run, 3);
        line[6] = CStringHelper::IntToString(static_cast<int>(run.size()));
        line[8] = Joined(run, 4, " ");
        return line;
    });
}
