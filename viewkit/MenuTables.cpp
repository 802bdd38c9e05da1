/*
 * Looks up a named main menu of an application and reads its items level by level. The id from
 * ReadMainMenuRow leads to the top items, and the id of a pop-up among them leads to its children.
 * Both item queries share one column list and one reader, and sort by SEQUENCE.
 */
#include "viewkit/MenuTables.h"

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

// ReadItems fetches these columns by position, so a change of order here must be repeated there.
const char* const kItemColumns =
    "SUBMENU.ID, SUBMENU.NAME, SUBMENU.MNEMONICSIGN, SUBMENU.MENUTYPE, SUBMENU.COMMANDID, SUBMENU.SHORTCUTKEY";

std::vector<tagMenuItemInfo> ReadItems(const CString& sql)
{
    std::vector<tagMenuItemInfo> items;
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    for (; !records.IsEOF(); records.MoveNext()) {
        // Only the selected columns are filled; pid, receiver and the check and enable texts stay
        // empty.
        tagMenuItemInfo item;
        item.id = records.GetCollectStr(0);
        item.name = records.GetCollectStr(1);
        item.mnemonicsign = records.GetCollectStr(2);
        item.menutype = records.GetCollectStr(3);
        item.commandid = records.GetCollectStr(4);
        item.shortcutkey = records.GetCollectStr(5);
        items.push_back(item);
    }
    records.Close();
    return items;
}

}  // namespace

tagMainMenuRow ReadMainMenuRow(const CString& name, const CString& application)
{
    CString sql;
    sql.Format("SELECT ID,TYPE FROM MAINMENU WHERE MAINMENU.NAME='%s' AND MAINMENU.PID IN "
               "(SELECT ID FROM APPLICATION WHERE NAME='%s')",
               DoubleQuotes(name), DoubleQuotes(application));
    tagMainMenuRow row;
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    // Only the first row counts when several match; with no match, found stays false.
    if (!records.IsEOF()) {
        row.found = true;
        row.id = records.GetCollectStr(0);
        row.type = records.GetCollectStr(1);
    }
    records.Close();
    return row;
}

std::vector<tagMenuItemInfo> ReadTopMenuItems(const CString& menuId)
{
    CString sql;
    // Being the second object of a relation of any name keeps an item out of the top level.
    sql.Format("SELECT %s FROM SUBMENU WHERE SUBMENU.PID = '%s' AND NOT EXISTS "
               "(SELECT 1 FROM OBJECTRELATION WHERE OBJECTRELATION.OBJECTID2 = SUBMENU.ID) "
               "ORDER BY SUBMENU.SEQUENCE",
               kItemColumns, DoubleQuotes(menuId));
    return ReadItems(sql);
}

std::vector<tagMenuItemInfo> ReadChildMenuItems(const CString& popupId)
{
    CString sql;
    sql.Format("SELECT %s FROM SUBMENU, OBJECTRELATION, ENTITYRELATION "
               "WHERE SUBMENU.ID = OBJECTRELATION.OBJECTID2 AND OBJECTRELATION.OBJECTID1 = '%s' "
               "AND OBJECTRELATION.PID = ENTITYRELATION.ID AND ENTITYRELATION.NAME = '菜单关系' "
               "ORDER BY SUBMENU.SEQUENCE",
               kItemColumns, DoubleQuotes(popupId));
    return ReadItems(sql);
}
