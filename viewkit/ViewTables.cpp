/*
 * Queries the VIEW rows of a name within an application and returns one record per row, or an
 * empty vector when nothing matches. Fields outside the four selected columns keep their defaults.
 */
#include "viewkit/ViewTables.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

std::vector<tagMyViewInfo> ReadViewRows(const CString& name, const CString& application)
{
    CString sql;
    // VIEW is an SQL keyword, hence the brackets around the table name.
    sql.Format("SELECT DISPLAYNAME, WIDTH, HEIGHT, DOCKING FROM [VIEW] WHERE NAME = '%s' AND PID IN "
               "(SELECT ID FROM APPLICATION WHERE NAME = '%s')",
               DoubleQuotes(name), DoubleQuotes(application));
    std::vector<tagMyViewInfo> views;
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        tagMyViewInfo view;
        view.displayname = records.GetCollectStr(0);
        view.width = records.GetCollectStr(1);
        view.height = records.GetCollectStr(2);
        view.docking = records.GetCollectStr(3);
        views.push_back(view);
    }
    records.Close();
    return views;
}
