#pragma once
// Reading named menus from the account set's menu tables.

#include "viewkit/MenuItemInfo.h"

#include "platform/afx/CString.h"

#include <vector>

struct tagMainMenuRow {
    bool found = false;
    CString id;
    CString type;  // "弹出式": the menu is the first pop-up of what is built
};

// The MAINMENU row of that name under the named application.
tagMainMenuRow ReadMainMenuRow(const CString& name, const CString& application);
// The items directly under a main menu: its SUBMENU rows that are no relation's child.
std::vector<tagMenuItemInfo> ReadTopMenuItems(const CString& menuId);
// The children of a pop-up item through the "菜单关系" relations.
std::vector<tagMenuItemInfo> ReadChildMenuItems(const CString& popupId);
