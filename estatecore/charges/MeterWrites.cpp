#include "estatecore/charges/MeterWrites.h"

#include "platform/rowgate/RowGate.h"

bool MeterNumberTaken(const CString& number, const CString& id)
{
    if (number.IsEmpty())
        return false;
    CString sql;
    sql.Format("select id from watandelenum where wenum='%s' and id<>'%s'", DoubleQuotes(number), DoubleQuotes(id));
    return !CAdoUtil::ExecuteString(sql).IsEmpty();
}

// The numbers are checked once the list is written, in its transaction: a
// number another desk gave a meter meanwhile is taken, a number the list
// moves from one of its meters to another is not.
Notice SaveMeterNumbers(const std::vector<MeterNumber>& numbers, std::vector<size_t>& taken)
{
    taken.clear();
    CTransactionGuard guard;
    for (const MeterNumber& line : numbers) {
        CString sql;
        sql.Format("update watandelenum set wenum = '%s' where id = '%s' and isnull(wenum, '') = '%s'",
                   DoubleQuotes(line.number), DoubleQuotes(line.id), DoubleQuotes(line.listed));
        if (CAdoUtil::ExecuteChanges(sql) == 0) {
            CString refusal;
            refusal.Format("房间%s的%s表已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查询。",
                           line.room.GetString(), line.charge.GetString());
            return {refusal, NoticeIcon::Warning, "提示"};
        }
    }
    for (size_t line = 0; line < numbers.size(); ++line) {
        if (MeterNumberTaken(numbers[line].number, numbers[line].id))
            taken.push_back(line);
    }
    if (!taken.empty())
        return {"该编号已经存在，请重新输入！", NoticeIcon::Information, "提示"};
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}
