#pragma once
// CPropertyItem: one property of a property list, its kind, value and group.

#include "platform/afx/CString.h"
#include "platform/afx/win/Geometry.h"

// The kinds of property, each with its editor.
enum PropertyKind {
    PIT_COMBO = 0,  // a drop-down list of the choices
    PIT_EDIT = 1,   // an edit box
    PIT_COLOR = 2,  // the colour dialog
    PIT_FONT = 3,   // the font dialog
    PIT_FILE = 4,   // the file-open dialog
    PIT_DATE = 5,   // a date picker
    PIT_CUSTOM = 6  // the list's listener
};

class CPropertyItem {
public:
    CPropertyItem(const CString& propName, const CString& curValue, int nItemType, const CString& cmbItems,
                  int nLocked = 0, int nGroupHead = 0, int nGroup = -1, int nEditable = 1);

    CString m_propName;
    CString m_curValue;
    int m_nItemType;
    CString m_cmbItems;  // for a drop-down list: each entry followed by "|"
    CString m_strSpare1;
    int m_nLocked;  // nonzero: no editor opens
    int m_nFontHeight = 30;
    COLORREF m_color = 0;
    CString m_strSpare2;
    int m_nEditable;   // zero: a click on the row does nothing
    int m_nGroupHead;  // nonzero: a group header with a fold box
    CRect m_rcFoldBox;
    int m_nExpanded = 1;
    int m_nGroup;
};
