#include "estatecore/stockstaff/PurchaseWrites.h"

#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

const char kPurchaseCaption[] = "温馨提示";

bool Found(const CString& sql)
{
    CAdoRows found;
    CAdoUtil::ReadRows(sql, found);
    return !found.empty();
}

}  // namespace

Notice SavePurchaseApplication(const PurchaseApplication& application)
{
    const CString(&values)[9] = application.values;
    if (values[0].IsEmpty())
        return {"对不起，申请单号不能为空。", NoticeIcon::Warning, kPurchaseCaption};
    if (values[2].IsEmpty())
        return {"对不起，申请人不能为空。", NoticeIcon::Warning, kPurchaseCaption};
    CTransactionGuard guard;
    CString sql;
    if (!application.modify || values[0] != application.listedNumber) {
        sql.Format("SELECT * FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'", DoubleQuotes(values[0]));
        if (Found(sql))
            return {"对不起，该申请号已经存在，请重新输入新的申请号。", NoticeIcon::Warning, "提示"};
    }
    if (application.modify) {
        sql.Format("UPDATE STOCKAPPLY SET APPLYNUMBER = '%s', SUBJECT = '%s', PROPOSER = '%s', "
                   "DEPARTMENT = '%s', TELEPHONE = '%s', REASON = '%s', APPLYDATE = '%s', "
                   "BESPEAKDATE = '%s', DEALDATE = '%s' WHERE APPLYNUMBER = '%s'",
                   DoubleQuotes(values[0]), DoubleQuotes(values[1]), DoubleQuotes(values[2]), DoubleQuotes(values[3]),
                   DoubleQuotes(values[4]), DoubleQuotes(values[5]), DoubleQuotes(values[6]), DoubleQuotes(values[7]),
                   DoubleQuotes(values[8]), DoubleQuotes(application.listedNumber));
    } else {
        CString list;
        CViewKitHelper::GetReplaceString(list, values, 9);
        sql.Format("INSERT INTO STOCKAPPLY (ID, PID, APPLYNUMBER, SUBJECT, PROPOSER, DEPARTMENT, TELEPHONE, "
                   "REASON, APPLYDATE, BESPEAKDATE, DEALDATE) VALUES ('%s', '0', %s)",
                   CMyHelper::CreateGUID().GetString(), list.GetString());
    }
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice DeletePurchaseApplications(const std::vector<CString>& numbers)
{
    CTransactionGuard guard;
    for (const CString& number : numbers) {
        CString sql;
        sql.Format("SELECT ID FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'", DoubleQuotes(number));
        const CString id = CAdoUtil::ExecuteString(sql);
        sql.Format("DELETE FROM STOCKAPPLYCONTENT WHERE PID = '%s'", DoubleQuotes(id));
        CAdoUtil::ExecuteNonQuerySql(sql);
        sql.Format("DELETE FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'", DoubleQuotes(number));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}

Notice SavePurchaseLine(const PurchaseLine& line)
{
    const CString(&values)[11] = line.values;
    if (values[2].IsEmpty())
        return {"对不起，数量不能为空。", NoticeIcon::Warning, "提示"};
    if (values[5].IsEmpty())
        return {"对不起，供应商不能为空。", NoticeIcon::Warning, "提示"};
    const CString application = DoubleQuotes(line.applicationId);
    CTransactionGuard guard;
    CString sql;
    if (!line.modify || values[0] != line.listedCode) {
        sql.Format("SELECT * FROM STOCKAPPLYCONTENT WHERE CODENAME = '%s' AND PID = '%s'", DoubleQuotes(values[0]),
                   application);
        if (Found(sql))
            return {"对不起，该物品已经申请，请核对。", NoticeIcon::Warning, "提示"};
    }
    if (line.modify) {
        sql.Format("DELETE FROM STOCKAPPLYCONTENT WHERE CODENAME = '%s' AND PID = '%s'", DoubleQuotes(line.listedCode),
                   application);
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    CString list;
    CViewKitHelper::GetReplaceString(list, values, 11);
    sql.Format("INSERT INTO STOCKAPPLYCONTENT (ID, PID, CODENAME, NAME, AMOUNT, UNITPRICE, MONEY, PROVIDER, "
               "REMARK, ISPASS, LEADERIDEA, TASTER, EXAMINEDATE) VALUES ('%s', '%s', %s)",
               CMyHelper::CreateGUID().GetString(), application.GetString(), list.GetString());
    CAdoUtil::ExecuteNonQuerySql(sql);
    if (!guard.Commit())
        return WriteFailed("保存失败！", guard.GetLastError());
    return {};
}

Notice DeletePurchaseLines(const CString& applicationId, const std::vector<CString>& codes)
{
    CTransactionGuard guard;
    for (const CString& code : codes) {
        CString sql;
        sql.Format("DELETE FROM STOCKAPPLYCONTENT WHERE CODENAME = '%s' AND PID = '%s'", DoubleQuotes(code),
                   DoubleQuotes(applicationId));
        CAdoUtil::ExecuteNonQuerySql(sql);
    }
    if (!guard.Commit())
        return WriteFailed("删除失败！", guard.GetLastError());
    return {};
}
