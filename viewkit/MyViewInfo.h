#pragma once
// The record of one view configured in the shell's XML file.

#include "platform/afx/CString.h"

#include <xercesc/dom/DOMElement.hpp>

class CMyView;
class IMyViewCtrl;

struct tagMyViewInfo {
    CString id;
    CString displayname;
    CString ctrlname;
    CString hmodule;  // the library's name, ".dll" included
    CString havetitle;
    CString docking;
    CString width;
    CString height;
    IMyViewCtrl* pViewCtrl = nullptr;
    CString type;        // what the control's GetType returned
    CString listenerID;  // ids of the listening views, separated by "||"
    CMyView* pView = nullptr;
};

enum class DockingSide { None, Left, Right, Top, Bottom };

// The attributes of a View element, as written; ".dll" appended to hmodule.
tagMyViewInfo ReadMyViewInfo(const xercesc::DOMElement* view);
// "左", "右", "上", "下"; any other word docks nowhere.
DockingSide DockingSideOfWord(const CString& word);
