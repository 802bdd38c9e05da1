#pragma once
// The record of one Menu element of the shell's XML file, and item labels.

#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

#include <xercesc/dom/DOMElement.hpp>

struct tagMenuItemInfo {
    CString name;
    CString id;
    CString pid;       // "0" for an item of the menu bar
    CString menutype;  // "弹出" pop-up, "分隔" separator, anything else a command
    CString commandid;
    CString shortcutkey;
    CString mnemonicsign;
    CString receiver;  // module "/" class, optionally followed by "||" and ignored text
    CString bCheck;    // "TRUE" checks the item
    CString bEnable;   // "FALSE" grays the item
};

// Every Menu child of the Menus element, in document order; a missing attribute reads as "".
void ReadMenuItemInfos(const xercesc::DOMElement* menus, CPtrList& records);
// The receiver of the first record whose commandid is the id written in decimal; "" when none.
CString FindMenuReceiver(const CPtrList& records, int commandId);
// name, then "(&" mnemonic ")" when there is one, then a tab and the shortcut when there is one.
CString MenuItemLabel(const CString& name, const CString& mnemonic, const CString& shortcut);
