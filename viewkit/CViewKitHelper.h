#pragma once
// Static helpers of the business dialogs: the look and columns of report
// lists, filling lists, combo boxes, list boxes and trees from separated texts
// or queries, deleting selected rows with their database rows, quoted
// IN-lists and guarding a dialog's edits.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/ListCtrl.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/listkit/CSortListCtrl.h"

#include <vector>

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

    // Report lists.
    // Extended style exactly grid lines and full-row select, then the three colours.
    static void SetStyle(CListCtrl* list, int bkColor, int textBkColor, int textColor);
    // Replaces every column by the titles (see ColumnTitles), all of that width.
    static void FillListHeader(CListCtrl* list, CString titles, int width);
    // Titles a,b,c and width w become the headings "a,w;b,w;c,w"; kept widths are restored.
    static void FillSortHeader(CSortListCtrl* list, CString titles, int width);
    // Replaces every row by the rows of the query: column 0 the item, the others its sub-items.
    static void FillListCtrl(CListCtrl* list, CString sql);
    static void FillListCtrlItem(CListCtrl* list, CString sql);
    // index -1 appends; trailing commas of the cells are dropped.
    static void AddListCtrlItem(CListCtrl* list, CString cells, void* data, int check, int index);
    static void SetListCtrlItem(CListCtrl* list, CString cells, int index, void* data, int check);
    static int GetSelectListCtrlItem(CListCtrl* list);
    // The selected rows from the top.
    static std::vector<int> SelectedRows(const CListCtrl& list);
    // The first selected row loses its selected and focused state; with none selected, every row does.
    static void CancelSelectListCtrlItem(CListCtrl* list);
    static CString GetListItemText(CListCtrl* list, int column);
    // For each selected row from the top: formats the statement with the row's
    // text in that column (quotes doubled), removes the row and runs the statement.
    static void DelItem(CListCtrl* list, CString format, int column);
    // The same, the statement's second %s taking the extra text (quotes doubled).
    static void DelItem(CListCtrl* list, CString format, CString extra, int column);
    static void DeleteListCtrlItem(CListCtrl* list, CString format, int column);

    // Combo boxes, list boxes and edits.
    // Items of the list after trailing separator characters are dropped; selects the first.
    static void FillComboBox(CComboBox* combo, CString list, CString separator);
    // The values of the named enumeration, in their order.
    static void initComBox(CComboBox* combo, CString enumeration);
    static void DeleteCmbAllItems(CComboBox* combo);
    static CString GetComBoxItemText(CComboBox* combo);
    static void FillListBox(CListBox* listBox, CString list, CString separator);
    static CString GetEditText(CEdit* edit);
    // Limits every edit the dialog holds among the parent's children to 40 characters.
    static BOOL SetWindowLimit(CWnd* parent);
    // FALSE, after telling the operator and selecting the edit, when an edit holds a single quote.
    static BOOL IsLegit(CWnd* parent);

    // Appends 'text', for each text (quotes doubled), then strips every trailing comma of out.
    static void GetReplaceString(CString& out, const CString* texts, int count);

    // Trees.
    static HTREEITEM AddTreeItemNode(CTreeCtrl* tree, HTREEITEM parent, CString text, DWORD_PTR data);
    // Every descendant of the item takes the check state; the item itself keeps its own.
    static void SetAllCheck(CTreeCtrl* tree, HTREEITEM item, BOOL check);
    // Adds the table's rows (all, or those under parentKey when filter is set) as nodes
    // under parent, each with a tagTreeNodeInfo; recurse fills each node's children too.
    static void FillTree(HTREEITEM parent, CTreeCtrl* tree, tagTreeTableInfo* table, CString parentKey, BOOL recurse,
                         BOOL filter);
    static tagTreeTableInfo* CreateTreeTableInfo(CString table, CString keyColumn, CString displayColumn,
                                                 CString parentKeyColumn, CString other);
    // The record is also added to m_lstNodeInfo.
    static tagTreeNodeInfo* CreateTreeNodeInfo(CString display, CString key, CString parentKey, CString table);
    // Fields in order: first, third, second argument.
    static tagDropDownListTableInfo* CreateDropDownListTableInfo(CString first, CString second, CString third);

    // tagTreeNodeInfo* of every node the tree helpers made, for the whole process.
    static CPtrList m_lstNodeInfo;
};
