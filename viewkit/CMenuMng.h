#pragma once
// The main window's menus: the menu bar from the Menus element of the shell's
// XML file, the receiver of each command, and named menus from the account set.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/Menu.h"

#include <xercesc/dom/DOMElement.hpp>

#include <vector>

struct tagMenuItemInfo;

class CMenuMng {
public:
    CMenuMng();
    CMenuMng(const CMenuMng&) = delete;
    CMenuMng& operator=(const CMenuMng&) = delete;
    virtual ~CMenuMng();

    // Reads every Menu of the element and builds the menu bar of the items under "0".
    CMenu& CreateMainMenu(xercesc::DOMElement* menus);
    // The receiver of the first item whose commandid is the id in decimal; "" when none.
    CString GetReceiver(int commandId);
    // The named menu from the account set, built once; "无法找到菜单" once when missing.
    CMenu& GetMenu(CString name);
    // The application whose menus GetMenu reads.
    BOOL Open(CString application);

private:
    struct tagNamedMenu {
        CMenu* pMenu;
        CString name;
        CString type;
    };

    CMenu* NewMenu(CPtrList& owner, BOOL menuBar);
    CMenu* BuildXmlMenu(const CString& parentId, BOOL menuBar, std::vector<CString>& path);
    CMenu* BuildTableMenu(const std::vector<tagMenuItemInfo>& items, BOOL menuBar, std::vector<CString>& path);
    static CMenu& Shown(const tagNamedMenu& named);

    CPtrList m_lstNamedMenu;  // tagNamedMenu*
    CPtrList m_lstTableMenu;  // CMenu*, built from the account set
    CPtrList m_lstMenuInfo;   // tagMenuItemInfo*, read from XML
    CPtrList m_lstXmlMenu;    // CMenu*, built from XML
    CString m_strApplication;
};
