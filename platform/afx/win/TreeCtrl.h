#pragma once
// CTreeCtrl: a tree of items with text, item data and check boxes, over a Qt tree.

#include "platform/afx/win/Controls.h"

#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;
class CImageList;

using HTREEITEM = QTreeWidgetItem*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

constexpr UINT TVE_COLLAPSE = 0x0001;
constexpr UINT TVE_EXPAND = 0x0002;
constexpr UINT TVE_TOGGLE = 0x0003;
constexpr UINT TVGN_ROOT = 0x0000;
constexpr UINT TVGN_NEXT = 0x0001;
constexpr UINT TVGN_PREVIOUS = 0x0002;
constexpr UINT TVGN_PARENT = 0x0003;
constexpr UINT TVGN_CHILD = 0x0004;
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
constexpr UINT TVGN_CARET = 0x0009;
constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
constexpr UINT TVC_UNKNOWN = 0x0000;
constexpr UINT TVC_BYMOUSE = 0x0001;
constexpr UINT TVC_BYKEYBOARD = 0x0002;
constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr int TVSIL_NORMAL = 0;

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;
using NM_TREEVIEW = NMTREEVIEW;

// The item of a label edit; at its end pszText is the new label, or null when the edit was cancelled.
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};
using LPNMTVDISPINFO = NMTVDISPINFO*;
using TV_DISPINFO = NMTVDISPINFO;

class CTreeCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    HTREEITEM InsertItem(const CString& text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(const CString& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                         HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM item);
    BOOL DeleteAllItems();
    UINT GetCount() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
    BOOL ItemHasChildren(HTREEITEM item) const;

    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL EnsureVisible(HTREEITEM item);
    BOOL SortChildren(HTREEITEM item);

    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, const CString& text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    // The item under a point of the control's client area, and what part of it.
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    CImageList* SetImageList(CImageList* images, int kind);
    // The pictures of an item from the image list: one as it stands, one while it is selected.
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    // The width of the control that shows every item's text whole at its
    // depth, expanded or not, beside a vertical scroll bar.
    int GetItemsWidth() const;

    // Label editing: TVN_BEGINLABELEDIT (a non-zero answer refuses the edit), then an edit
    // over the label; Enter or leaving it ends the edit, Esc cancels it. TVN_ENDLABELEDIT
    // follows, and the label takes the new text only when the parent answers non-zero.
    CEdit* EditLabel(HTREEITEM item);
    CEdit* GetEditControl();
    BOOL EndEditLabelNow(BOOL cancel);

    // As the operator does it. A click on the label selects the item (TVN_SELCHANGED),
    // then NM_CLICK; a click on the check box sends NM_CLICK, then the box toggles.
    // The mouse stands where the click was, for GetCursorPos and HitTest.
    void ClickItem(HTREEITEM item);
    void ClickCheckBox(HTREEITEM item);
    void DoubleClickItem(HTREEITEM item);
    void RightClickItem(HTREEITEM item);

    static QWidget* CreateTreeWidget(DWORD style, QWidget* parent);

protected:
    QTreeWidget* Tree() const;
    // Taking TVS_CHECKBOXES off and on again gives every item an empty box.
    void OnStyleChanged(DWORD oldStyle) override;

private:
    friend class TreeViewport;
    void OperatorClick(HTREEITEM item, bool onCheckBox, UINT code);
    LRESULT NotifyLabelEdit(UINT code, HTREEITEM item, const CString* text);

    CEdit m_labelEdit;
    HTREEITEM m_editedItem = nullptr;
    void PlaceCursor(HTREEITEM item, bool onCheckBox) const;
};
