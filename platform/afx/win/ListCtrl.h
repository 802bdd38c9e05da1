#pragma once
// CListCtrl: the report view of the list control (columns, rows, check boxes,
// item data, selection, full-row select, grid lines, row height), over a Qt table.

#include "platform/afx/win/Controls.h"

#include <vector>

class QTableView;
class CImageList;

constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index)
{
    return index << 12;
}
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr int LVCFMT_LEFT = 0;
constexpr int LVCFMT_RIGHT = 1;
constexpr int LVCFMT_CENTER = 2;
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

struct LVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};

struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};
using LV_ITEM = LVITEM;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = LVCFMT_LEFT;
    int cx = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
};
using LV_COLUMN = LVCOLUMN;

struct LVFINDINFO {
    UINT flags = 0;
    const char16_t* psz = nullptr;
    LPARAM lParam = 0;
};

// What a list sends with a display-information notification (the item names a cell).
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};
using LV_DISPINFO = NMLVDISPINFO;

using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM sortData);

class CHeaderCtrl {
public:
    explicit CHeaderCtrl(QTableView* table = nullptr) : m_table(table) {}
    int GetItemCount() const;

private:
    QTableView* m_table;
};

class CListCtrl : public CControl {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Columns.
    int InsertColumn(int column, const CString& heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
    int InsertColumn(int column, const LVCOLUMN* info);
    BOOL DeleteColumn(int column);
    BOOL SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    BOOL GetColumn(int column, LVCOLUMN* info) const;
    CString GetColumnHeading(int column) const;
    CHeaderCtrl* GetHeaderCtrl();

    // Rows and cells.
    int InsertItem(int row, const CString& text);
    int InsertItem(int row, const CString& text, int image);
    int InsertItem(const LVITEM* item);
    // Inserts count rows as InsertItem(row, "") would, told to the view at once; gives the first one's index.
    int InsertItems(int row, int count);
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int row, int column, const CString& text);
    // Takes the text over, so that the list holds the only reference to it.
    BOOL SetItemText(int row, int column, CString&& text);
    CString GetItemText(int row, int column) const;
    int GetItemText(int row, int column, LPTSTR buffer, int length) const;
    BOOL SetItemData(int row, DWORD_PTR data);
    DWORD_PTR GetItemData(int row) const;
    BOOL SetItem(const LVITEM* item);
    BOOL SetItem(int row, int column, UINT mask, const CString& text, int image, UINT state, UINT stateMask,
                 LPARAM data);
    BOOL GetItem(LVITEM* item) const;
    int FindItem(const LVFINDINFO* find, int start = -1) const;
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR sortData);
    BOOL EnsureVisible(int row, BOOL partialOk);
    int GetTopIndex() const;
    int GetCountPerPage() const;

    // Check boxes and selection.
    BOOL SetCheck(int row, BOOL check = TRUE);
    BOOL GetCheck(int row) const;
    BOOL SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask) const;
    UINT GetSelectedCount() const;
    int GetSelectionMark() const;
    int SetSelectionMark(int row);
    int GetNextItem(int start, int flags) const;
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;

    // Look.
    DWORD SetExtendedStyle(DWORD exStyle);
    DWORD GetExtendedStyle() const;
    BOOL SetBkColor(COLORREF color);
    BOOL SetTextBkColor(COLORREF color);
    BOOL SetTextColor(COLORREF color);
    CImageList* SetImageList(CImageList* images, int kind);
    static void ApplyRowHeight(QWidget* list, int height);

    // As the operator does it: a click on a cell (row -1: below the rows), on a row's
    // check box, a double or right click, a click on a column heading.
    void ClickItem(int row, int column = 0);
    void ClickCheckBox(int row);
    void DoubleClickItem(int row, int column = 0);
    void RightClickItem(int row, int column = 0);
    void ClickColumnHeader(int column);

    // The row under a point of the list's client area (-1: none), and what part of it.
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    int HitTest(LVHITTESTINFO* info) const;
    int SubItemHitTest(LVHITTESTINFO* info) const;
    // The rectangle of a cell in the list's client coordinates.
    BOOL GetSubItemRect(int row, int column, int area, CRect& rect) const;
    // The whole row (LVIR_BOUNDS) or its first cell (LVIR_LABEL, LVIR_ICON), in client coordinates.
    BOOL GetItemRect(int row, LPRECT rect, UINT area) const;
    // A picture of the row for dragging; upLeft receives the row's top left corner.
    // The caller deletes the image list.
    CImageList* CreateDragImage(int row, LPPOINT upLeft);

    static QWidget* CreateListWidget(DWORD style, QWidget* parent);

protected:
    // Paints a row of an LVS_OWNERDRAWFIXED list: rcItem is the row in client coordinates,
    // hDC the device of a CDC in the same coordinates. Without an override the list paints
    // its rows itself.
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);
    // After the parent has had a click (NM_CLICK) on a cell; row -1 when no row was hit.
    virtual void OnClicked(int row, int column)
    {
        (void)row;
        (void)column;
    }
    // Puts the rows in the given order of their current indexes; data, checks and selection go along.
    void ReorderRows(const std::vector<int>& order);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QTableView* Table() const;
    // A click of the operator after its selection took place: the check box toggles, then NM_CLICK.
    void OperatorClick(int row, int column, bool onCheckBox, UINT code);

private:
    friend class ListViewport;
    friend class OwnerDrawnRows;
    bool m_drawsItself = true;
    // Under the test seam the mouse stands where the operator's click was.
    void PlaceCursor(int row, int column, bool onCheckBox) const;
    void NotifyItemChanged(int row, UINT oldState, UINT newState);
    // count rows whose first text is text, told to the view at once; the first one's index, -1 when none.
    int InsertRows(int row, int count, const CString& text);
    CHeaderCtrl m_header;
};
