#pragma once
// Static helpers of the business dialogs: the look and columns of report
// lists, filling lists, combo boxes, list boxes and trees from separated texts
// or queries, deleting selected rows with their database rows, quoted
// IN-lists and guarding a dialog's edits.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"

struct tagTreeTableInfo {
    CString strTable;
    CString strKeyColumn;
    CString strDisplayColumn;
    CString strOther;  // kept for the caller; no helper reads it
    CString strParentKeyColumn;
};

// The item data of every tree node FillTree adds.
struct tagTreeNodeInfo {
    CString strKey;
    CString strParentKey;
    CString strTable;
    CString strDisplay;
};

struct tagDropDownListTableInfo {
    CString strText1;
    CString strText2;
    CString strText3;
};

class CViewKitHelper {
public:
    CViewKitHelper() = default;
    CViewKitHelper(const CViewKitHelper&) = default;
    CViewKitHelper& operator=(const CViewKitHelper&) = default;
    // Frees every record of m_lstNodeInfo.
    virtual ~CViewKitHelper();

    // Appends 'text', for each text (quotes doubled), then strips every trailing comma of out.
    static void GetReplaceString(CString& out, const CString* texts, int count);

    static tagTreeTableInfo* CreateTreeTableInfo(CString table, CString keyColumn, CString displayColumn,
                                                 CString parentKeyColumn, CString other);
    // The record is also added to m_lstNodeInfo.
    static tagTreeNodeInfo* CreateTreeNodeInfo(CString display, CString key, CString parentKey, CString table);
    // Fields in order: first, third, second argument.
    static tagDropDownListTableInfo* CreateDropDownListTableInfo(CString first, CString second, CString third);

    // tagTreeNodeInfo* of every node the tree helpers made, for the whole process.
    static CPtrList m_lstNodeInfo;
};
