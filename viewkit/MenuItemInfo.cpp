/*
 * Turns Menu elements into heap records in a pointer list, finds a command's receiver in that list
 * and composes the text of an item.
 */
#include "viewkit/MenuItemInfo.h"

#include "viewkit/ViewKitXml.h"

using viewkit::ReadAttribute;

void ReadMenuItemInfos(const xercesc::DOMElement* menus, CPtrList& records)
{
    for (const xercesc::DOMElement* menu : viewkit::ChildElements(menus, "Menu")) {
        // The list stores bare pointers to these records, so they have to be deleted by whoever
        // empties it.
        records.AddTail(new tagMenuItemInfo{ReadAttribute(menu, "name"), ReadAttribute(menu, "id"),
                                            ReadAttribute(menu, "pid"), ReadAttribute(menu, "menutype"),
                                            ReadAttribute(menu, "commandid"), ReadAttribute(menu, "shortcutkey"),
                                            ReadAttribute(menu, "mnemonicsign"), ReadAttribute(menu, "receiver"),
                                            ReadAttribute(menu, "bCheck"), ReadAttribute(menu, "bEnable")});
    }
}

CString FindMenuReceiver(const CPtrList& records, int commandId)
{
    CString wanted;
    // Ids are compared as text: command 7 matches "7" but not "07".
    wanted.Format("%d", commandId);
    for (POSITION pos = records.GetHeadPosition(); pos;) {
        const auto* record = static_cast<const tagMenuItemInfo*>(records.GetNext(pos));
        if (record->commandid == wanted)
            return record->receiver;
    }
    return CString();
}

// "Open", "O" and "Ctrl+O" give "Open(&O)", a tab and "Ctrl+O"; with both extras empty the name is
// returned unchanged.
CString MenuItemLabel(const CString& name, const CString& mnemonic, const CString& shortcut)
{
    CString label = name;
    if (!mnemonic.IsEmpty())
        label += "(&" + mnemonic + ")";
    if (!shortcut.IsEmpty())
        label += "\t" + shortcut;
    return label;
}
