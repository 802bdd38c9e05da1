/*
 * Saves and deletes purchase applications and their lines. The two save functions refuse empty
 * required values first, before anything is read or written. Each function then wraps its work in
 * lambdas, one that checks for a duplicate (an empty notice in the deletions) and one that builds
 * the SQL statements, and hands both to WriteRegisterRows with the wording for the action. Changes
 * and deletions find their rows by the values the list showed, so the order of values, listed
 * values and table columns must agree throughout.
 */
#include "estatecore/stockstaff/PurchaseWrites.h"

#include "estatecore/core/RegisterWrites.h"
#include "platform/rowgate/RowGate.h"
#include "viewkit/CViewKitHelper.h"

namespace {

const char kPurchaseCaption[] = "温馨提示";
const RegisterAction kPurchaseSave{"保存失败！", "保存"};
const RegisterAction kPurchaseRemoval{"删除失败！", "删除"};

// The order matches PurchaseApplication::values and the INSERT in SavePurchaseApplication. The
// number stays first because First() takes it for messages and for the duplicate check.
const RegisterTable kApplications{"STOCKAPPLY",
                                  {"APPLYNUMBER", "SUBJECT", "PROPOSER", "DEPARTMENT", "TELEPHONE", "REASON",
                                   "APPLYDATE", "BESPEAKDATE", "DEALDATE"}};
// Same order as PurchaseLine::values, where SavePurchaseLine tests AMOUNT and PROVIDER by their
// positions, 2 and 5.
const RegisterTable kLines{"STOCKAPPLYCONTENT",
                           {"CODENAME", "NAME", "AMOUNT", "UNITPRICE", "MONEY", "PROVIDER", "REMARK", "ISPASS",
                            "LEADERIDEA", "TASTER", "EXAMINEDATE"}};

bool Found(const CString& sql)
{
    CAdoRows found;
    CAdoUtil::ReadRows(sql, found);
    return !found.empty();
}

// The number or code as listed: the first value.
CString First(const std::vector<CString>& listed)
{
    return listed.empty() ? CString() : listed[0];
}

// The application as listed; it is found by its values alone.
ListedRow ListedApplication(const std::vector<CString>& listed)
{
    return {"", listed};
}

// A line as listed under its application.
ListedRow ListedLine(const CString& applicationId, const std::vector<CString>& listed)
{
    // The PID condition keeps the match inside one application, since another may hold a line with
    // identical values.
    return {FormatQuoted("PID = '%s'", applicationId), listed};
}

CString ApplicationName(const std::vector<CString>& listed)
{
    return "申请单“" + First(listed) + "”";
}

CString LineName(const std::vector<CString>& listed)
{
    return "物品“" + First(listed) + "”";
}

}  // namespace

Notice SavePurchaseApplication(const PurchaseApplication& application)
{
    const CString(&values)[9] = application.values;
    if (values[0].IsEmpty())
        return {"对不起，申请单号不能为空。", NoticeIcon::Warning, kPurchaseCaption};
    if (values[2].IsEmpty())
        return {"对不起，申请人不能为空。", NoticeIcon::Warning, kPurchaseCaption};
    const auto numberTaken = [&] {
        CString sql;
        sql.Format("SELECT * FROM STOCKAPPLY WHERE APPLYNUMBER = '%s'", DoubleQuotes(values[0]));
        // A change that keeps its number skips the query, which would only find the application
        // itself. With "A1" listed, saving "A1" passes at once, while "A2" is looked up like a new
        // number.
        if ((!application.modify || values[0] != First(application.listed)) && Found(sql))
            return Notice{"对不起，该申请号已经存在，请重新输入新的申请号。", NoticeIcon::Warning, "提示"};
        return Notice();
    };
    const auto statements = [&]() -> std::vector<RegisterStatement> {
        // Updating in place keeps the row's ID, which the application's lines store as their PID.
        if (application.modify)
            return {{UpdateListedRow(kApplications, ListedApplication(application.listed),
                                     std::vector<CString>(values, values + 9)),
                     ApplicationName(application.listed)}};
        CString list;
        CViewKitHelper::GetReplaceString(list, values, 9);
        CString sql;
        // The list fills the last placeholder, so its nine values must follow the nine columns
        // after PID.
        sql.Format("INSERT INTO STOCKAPPLY (ID, PID, APPLYNUMBER, SUBJECT, PROPOSER, DEPARTMENT, TELEPHONE, "
                   "REASON, APPLYDATE, BESPEAKDATE, DEALDATE) VALUES ('%s', '0', %s)",
                   CMyHelper::CreateGUID().GetString(), list.GetString());
        return {{sql, ""}};
    };
    return WriteRegisterRows(numberTaken, statements, kPurchaseSave);
}

Notice DeletePurchaseApplications(const std::vector<std::vector<CString>>& listed)
{
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        for (const std::vector<CString>& application : listed) {
            // One condition serves both statements, so the lines removed belong to the same
            // application that is deleted next.
            const CString condition = ListedRowCondition(kApplications, ListedApplication(application));
            // The lines go first because the subquery finds their PID through the application's
            // row, which must still exist.
            written.push_back(
                {"DELETE FROM STOCKAPPLYCONTENT WHERE PID IN (SELECT ID FROM STOCKAPPLY WHERE " + condition + ")", ""});
            written.push_back({"DELETE FROM STOCKAPPLY WHERE " + condition, ApplicationName(application)});
        }
        return written;
    };
    return WriteRegisterRows([] { return Notice(); }, statements, kPurchaseRemoval);
}

Notice SavePurchaseLine(const PurchaseLine& line)
{
    const CString(&values)[11] = line.values;
    if (values[2].IsEmpty())
        return {"对不起，数量不能为空。", NoticeIcon::Warning, "提示"};
    if (values[5].IsEmpty())
        return {"对不起，供应商不能为空。", NoticeIcon::Warning, "提示"};
    // Escaped once for the lookup and the INSERT; ListedLine is given the id as it came.
    const CString application = DoubleQuotes(line.applicationId);
    const auto codeTaken = [&] {
        CString sql;
        // A code has to be unique only within its application; the same goods may stand under
        // another one.
        sql.Format("SELECT * FROM STOCKAPPLYCONTENT WHERE CODENAME = '%s' AND PID = '%s'", DoubleQuotes(values[0]),
                   application);
        if ((!line.modify || values[0] != First(line.listed)) && Found(sql))
            return Notice{"对不起，该物品已经申请，请核对。", NoticeIcon::Warning, "提示"};
        return Notice();
    };
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        // A changed line is deleted and inserted again under a new ID. The delete has to come
        // first: it matches by values, so if nothing was edited it would also match a copy
        // inserted before it.
        if (line.modify)
            written.push_back(
                {DeleteListedRow(kLines, ListedLine(line.applicationId, line.listed)), LineName(line.listed)});
        CString list;
        CViewKitHelper::GetReplaceString(list, values, 11);
        CString sql;
        sql.Format("INSERT INTO STOCKAPPLYCONTENT (ID, PID, CODENAME, NAME, AMOUNT, UNITPRICE, MONEY, PROVIDER, "
                   "REMARK, ISPASS, LEADERIDEA, TASTER, EXAMINEDATE) VALUES ('%s', '%s', %s)",
                   CMyHelper::CreateGUID().GetString(), application.GetString(), list.GetString());
        written.push_back({sql, ""});
        return written;
    };
    return WriteRegisterRows(codeTaken, statements, kPurchaseSave);
}

Notice DeletePurchaseLines(const CString& applicationId, const std::vector<std::vector<CString>>& listed)
{
    const auto statements = [&] {
        std::vector<RegisterStatement> written;
        for (const std::vector<CString>& line : listed)
            written.push_back({DeleteListedRow(kLines, ListedLine(applicationId, line)), LineName(line)});
        return written;
    };
    return WriteRegisterRows([] { return Notice(); }, statements, kPurchaseRemoval);
}
