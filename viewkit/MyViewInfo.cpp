/*
 * Copies a View element's attributes into a record and translates the docking word into a side.
 * The control, its type and the view pointer are not set here.
 */
#include "viewkit/MyViewInfo.h"

#include "viewkit/ViewKitXml.h"

using viewkit::ReadAttribute;

tagMyViewInfo ReadMyViewInfo(const xercesc::DOMElement* view)
{
    tagMyViewInfo info;
    info.id = ReadAttribute(view, "id");
    info.displayname = ReadAttribute(view, "displayname");
    info.ctrlname = ReadAttribute(view, "ctrlname");
    // The suffix is added unconditionally, so a missing hmodule attribute gives ".dll" and not an
    // empty text.
    info.hmodule = ReadAttribute(view, "hmodule") + ".dll";
    info.havetitle = ReadAttribute(view, "havetitle");
    info.docking = ReadAttribute(view, "docking");
    info.width = ReadAttribute(view, "width");
    info.height = ReadAttribute(view, "height");
    info.listenerID = ReadAttribute(view, "listenerID");
    return info;
}

DockingSide DockingSideOfWord(const CString& word)
{
    if (word == "左")
        return DockingSide::Left;
    if (word == "右")
        return DockingSide::Right;
    if (word == "上")
        return DockingSide::Top;
    if (word == "下")
        return DockingSide::Bottom;
    return DockingSide::None;
}
