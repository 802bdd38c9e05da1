/*
 * Builds menus by recursion from two sources: item records read from XML, linked by parent id, and
 * account-set rows read level by level. CreateMainMenu fills the record list that GetReceiver
 * later searches; GetMenu builds a named menu on first request and keeps it, using the application
 * set by Open. The manager's lists own every CMenu, so the references handed out last only as long
 * as the manager.
 */
#include "viewkit/CMenuMng.h"

#include "viewkit/MenuItemInfo.h"
#include "viewkit/MenuTables.h"
#include "viewkit/ViewKitXml.h"

#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/SqlText.h"

#include <algorithm>

namespace {

// These two are compared with an item's menutype; an item with any other text becomes a command.
const CString kPopup = "弹出";
const CString kSeparator = "分隔";

// Pop-ups first: a menu takes the pop-ups appended to it along when it goes.
void DeleteMenus(CPtrList& menus)
{
    while (!menus.IsEmpty())
        delete static_cast<CMenu*>(menus.RemoveTail());
}

// A pop-up that already encloses itself would never end; it is shown empty.
bool Encloses(const std::vector<CString>& path, const CString& id)
{
    return std::find(path.begin(), path.end(), id) != path.end();
}

void AppendPopup(CMenu* menu, const tagMenuItemInfo& item, CMenu* popup)
{
    // With MF_POPUP the second argument is a menu handle instead of a command id. The CMenu object
    // itself stays in its owner list.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup->GetSafeHmenu()),
                     MenuItemLabel(item.name, item.mnemonicsign, item.shortcutkey));
}

void AppendCommand(CMenu* menu, const tagMenuItemInfo& item, UINT marks)
{
    menu->AppendMenu(MF_STRING | marks, static_cast<UINT_PTR>(LeadingNumber(item.commandid)),
                     MenuItemLabel(item.name, item.mnemonicsign, item.shortcutkey));
}

}  // namespace

CMenuMng::CMenuMng() = default;

CMenuMng::~CMenuMng()
{
    // The named entries only borrow their pMenu; the menus themselves go with m_lstTableMenu
    // below.
    while (!m_lstNamedMenu.IsEmpty())
        delete static_cast<tagNamedMenu*>(m_lstNamedMenu.RemoveHead());
    DeleteMenus(m_lstTableMenu);
    DeleteMenus(m_lstXmlMenu);
    while (!m_lstMenuInfo.IsEmpty())
        delete static_cast<tagMenuItemInfo*>(m_lstMenuInfo.RemoveHead());
}

CMenu& CMenuMng::CreateMainMenu(xercesc::DOMElement* menus)
{
    ReadMenuItemInfos(menus, m_lstMenuInfo);
    std::vector<CString> path;
    return *BuildXmlMenu("0", TRUE, path);
}

CString CMenuMng::GetReceiver(int commandId)
{
    // Only the XML items are searched, so nothing is found before CreateMainMenu has run.
    return FindMenuReceiver(m_lstMenuInfo, commandId);
}

BOOL CMenuMng::Open(CString application)
{
    m_strApplication = application;
    return TRUE;
}

CMenu& CMenuMng::GetMenu(CString name)
{
    for (POSITION pos = m_lstNamedMenu.GetHeadPosition(); pos;) {
        const auto* named = static_cast<tagNamedMenu*>(m_lstNamedMenu.GetNext(pos));
        if (named->name == name)
            return Shown(*named);
    }
    const tagMainMenuRow row = ReadMainMenuRow(name, m_strApplication);
    if (!row.found)
        AfxMessageBox("无法找到菜单", MB_OK);
    std::vector<CString> path;
    CMenu* menu = BuildTableMenu(ReadTopMenuItems(row.id), TRUE, path);
    // Stored even when no row was found, so the next request for this name returns the same menu
    // without another message.
    auto* named = new tagNamedMenu{menu, name, row.type};
    m_lstNamedMenu.AddTail(named);
    return Shown(*named);
}

CMenu* CMenuMng::NewMenu(CPtrList& owner, BOOL menuBar)
{
    auto* menu = new CMenu;
    if (menuBar)
        menu->CreateMenu();
    else
        menu->CreatePopupMenu();
    // Added before its items are built, so a parent always stands ahead of its pop-ups in the
    // list; DeleteMenus relies on this when it works from the tail.
    owner.AddTail(menu);
    return menu;
}

CMenu* CMenuMng::BuildXmlMenu(const CString& parentId, BOOL menuBar, std::vector<CString>& path)
{
    CMenu* menu = NewMenu(m_lstXmlMenu, menuBar);
    // The path holds the ids from the root down to this menu. If 1 lies under 0, 2 under 1, and 1
    // again under 2, the path is 0, 1, 2 at the second 1, which therefore gets an empty pop-up.
    path.push_back(parentId);
    for (POSITION pos = m_lstMenuInfo.GetHeadPosition(); pos;) {
        const auto* item = static_cast<tagMenuItemInfo*>(m_lstMenuInfo.GetNext(pos));
        if (item->pid != parentId)
            continue;
        if (item->menutype == kPopup) {
            CMenu* popup =
                Encloses(path, item->id) ? NewMenu(m_lstXmlMenu, FALSE) : BuildXmlMenu(item->id, FALSE, path);
            AppendPopup(menu, *item, popup);
        } else if (item->menutype == kSeparator) {
            menu->AppendMenu(MF_SEPARATOR);
        } else {
            // Only the exact text TRUE checks an item and only FALSE greys it, so an empty value
            // leaves it unchecked and enabled.
            const UINT marks = (item->bCheck == "TRUE" ? MF_CHECKED : MF_UNCHECKED) |
                               (item->bEnable == "FALSE" ? MF_GRAYED : MF_ENABLED);
            AppendCommand(menu, *item, marks);
        }
    }
    path.pop_back();
    return menu;
}

CMenu* CMenuMng::BuildTableMenu(const std::vector<tagMenuItemInfo>& items, BOOL menuBar, std::vector<CString>& path)
{
    CMenu* menu = NewMenu(m_lstTableMenu, menuBar);
    for (const tagMenuItemInfo& item : items) {
        if (item.menutype == kPopup) {
            CMenu* popup = nullptr;
            if (Encloses(path, item.id)) {
                popup = NewMenu(m_lstTableMenu, FALSE);
            } else {
                // Here the caller puts the id on the path, since the callee receives only rows and
                // not their parent's id. It comes off again afterwards, so a sibling with the same
                // id is still filled.
                path.push_back(item.id);
                popup = BuildTableMenu(ReadChildMenuItems(item.id), FALSE, path);
                path.pop_back();
            }
            AppendPopup(menu, item, popup);
        } else if (item.menutype == kSeparator) {
            menu->AppendMenu(MF_SEPARATOR);
        } else {
            // No marks: commands from the account set start enabled and unchecked.
            AppendCommand(menu, item, 0);
        }
    }
    return menu;
}

CMenu& CMenuMng::Shown(const tagNamedMenu& named)
{
    // GetMenu builds each named menu as a menu bar; for this type the caller gets the bar's first
    // pop-up instead, or the bar itself when it has none.
    if (named.type == "弹出式") {
        for (int position = 0; position < named.pMenu->GetMenuItemCount(); ++position) {
            if (CMenu* popup = named.pMenu->GetSubMenu(position))
                return *popup;
        }
    }
    return *named.pMenu;
}
