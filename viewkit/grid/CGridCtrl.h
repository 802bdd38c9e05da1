/*
 * Declares a grid window whose cells are addressed by row and column from 0, with the heading rows
 * and columns taking the lowest indexes of the same numbering. Cells are held as pointers in
 * m_RowData, sizes in two separate arrays, and the selection in a map keyed by cell position. A
 * grid object is constructed first and gets its window afterwards through Create or
 * SubclassWindow. Input then arrives in the message handlers, with m_MouseMode as the state that
 * lasts from one mouse message to the next. Many CCellID overloads only unpack the row and column
 * and forward to the two-integer form, so behaviour is changed there.
 */
#pragma once
// CGridCtrl: a window that shows and edits a table of text cells, with fixed heading
// rows and columns, merged blocks of cells, selection, in-place editing, the clipboard,
// drag and drop, printing and comma text files.

#include "viewkit/grid/CGridDropTarget.h"
#include "viewkit/grid/CTitleTip.h"
#include "viewkit/grid/GridCell.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Wnd.h"

#include <map>
#include <vector>

// Only pointers to these types appear in the declarations below, so their names are enough here. A
// source file that looks inside one of them needs its full definition.
class CDC;
class CImageList;
class COleDataObject;
class COleDataSource;
struct CPrintInfo;

using PFNLVCOMPARE = int (*)(LPARAM first, LPARAM second, LPARAM userData);

// The id of the in-place editor inside the grid.
constexpr UINT IDC_INPLACE_EDIT = 8;

class CGridCtrl : public CWnd {
public:
    // Every argument has a default, so a grid can be a plain member of a dialog or view, starting
    // with no rows or columns. explicit keeps a bare integer from turning into a grid.
    explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    // One mode holds at a time, because m_MouseMode is a single value and not a set of flags.
    // SetMouseMode takes an int, so the compiler does not check that a caller passes one of these.
    enum MouseMode {
        MOUSE_NOTHING,
        MOUSE_SELECT_ALL,
        MOUSE_SELECT_COL,
        MOUSE_SELECT_ROW,
        MOUSE_SELECT_CELLS,
        MOUSE_SCROLLING_CELLS,
        MOUSE_OVER_ROW_DIVIDE,
        MOUSE_SIZING_ROW,
        MOUSE_OVER_COL_DIVIDE,
        MOUSE_SIZING_COL,
        MOUSE_PREPARE_EDIT,
        MOUSE_PREPARE_DRAG,
        MOUSE_DRAGGING
    };

    // A caller who passes dwStyle replaces the whole default, so WS_CHILD and WS_VISIBLE have to
    // be given again along with any added style.
    BOOL Create(const RECT& rect, CWnd* parent, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    // The other way to get a window: the grid takes over one that already exists, such as a
    // control placed by a dialog template, where Create makes a new one.
    BOOL SubclassWindow(HWND hWnd);
    // The grid's class is registered with its window; kept for callers that register first.
    static BOOL RegisterWindowClass() { return TRUE; }

    // Rows and columns.
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows = 10);
    BOOL SetColumnCount(int nCols = 10);
    BOOL SetFixedRowCount(int nFixedRows = 1);
    BOOL SetFixedColumnCount(int nFixedCols = 1);
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so a caller who passes another
    // format and still wants vertical centring must keep both.
    int InsertColumn(const CString& strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                     int nColumn = -1);
    int InsertRow(const CString& strHeading, int nRow = -1);
    BOOL DeleteColumn(int nColumn);
    BOOL DeleteRow(int nRow);
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems();

    // Sizes.
    int GetRowHeight(int nRow) const;
    BOOL SetRowHeight(int row, int height);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualWidth() const;
    long GetVirtualHeight() const;
    CSize GetTextExtent(const CString& str, BOOL bBold = FALSE);
    BOOL AutoSizeColumn(int nCol);
    BOOL AutoSizeRow(int nRow);
    void AutoSizeColumns();
    void AutoSizeRows();
    void AutoSize();
    void ExpandColumnsToFit();
    void ExpandRowsToFit();
    void ExpandToFit();

    // Cells and their attributes.
    CGridCell* GetCellP(int nRow, int nCol) const { return GetCell(nRow, nCol); }
    BOOL SetCell(int nRow, int nCol, CGridCell* pCell);
    BOOL SetItem(const GV_ITEM* pItem);
    BOOL GetItem(GV_ITEM* pItem);
    BOOL SetItemText(int nRow, int nCol, const CString& str);
    // Virtual while SetItemText is not, so a derived class can supply computed text on reading
    // without changing how text is stored.
    virtual CString GetItemText(int nRow, int nCol);
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemImage(int nRow, int nCol, int iImage);
    int GetItemImage(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    // Leaving out the colour passes CLR_DEFAULT, a marker for the default colour and not a colour
    // to paint with. The same holds for SetItemFgColour.
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
    const LOGFONT* GetItemFont(int nRow, int nCol) const;
    // Leaving out the cell passes -1 for both indexes, which no cell has, so the call speaks of
    // the grid as a whole. m_bModified is the flag kept for the grid itself.
    void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
    BOOL GetModified(int nRow = -1, int nCol = -1) const;
    BOOL IsValid(int nRow, int nCol) const;
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;
    // Makes no range check. With m_nFixedRows at 2, rows 0 and 1 are fixed and row 2 is the first
    // that scrolls. An index of -1 counts as fixed even with no fixed rows, since -1 < 0, so test
    // IsValid first where the cell may not exist.
    BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }
    BOOL IsCellEditable(int nRow, int nCol) const;
    BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    // Both ends are inclusive. A grid with no rows and five columns gives (0, 0, -1, 4), whose
    // last row lies before its first, so a loop running from first to last does nothing.
    CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }

    // Merges.
    void SetCellCombine(int nRow, int nCol, int nExtraRows, int nExtraCols, int nReadOnly);
    void SetFixedCellCombine(int nRow, int nCol, int nExtraRows, int nExtraCols);
    void UndoCellCombine(int nRow, int nCol);

    // Settings.
    void SetTextColor(COLORREF clr) { m_crTextColour = clr; }
    COLORREF GetTextColor() const { return m_crTextColour; }
    // The inline colour setters store the value and do nothing else. A caller who changes a colour
    // while the grid is on screen must also ask for a repaint.
    void SetTextBkColor(COLORREF clr) { m_crTextBkColour = clr; }
    COLORREF GetTextBkColor() const { return m_crTextBkColour; }
    void SetBkColor(COLORREF clr) { m_crBkColour = clr; }
    COLORREF GetBkColor() const { return m_crBkColour; }
    void SetFixedTextColor(COLORREF clr) { m_crFixedTextColour = clr; }
    COLORREF GetFixedTextColor() const { return m_crFixedTextColour; }
    void SetFixedBkColor(COLORREF clr) { m_crFixedBkColour = clr; }
    COLORREF GetFixedBkColor() const { return m_crFixedBkColour; }
    void SetGridColor(COLORREF clr) { m_crGridColour = clr; }
    COLORREF GetGridColor() const { return m_crGridColour; }
    void SetGridLines(int nWhichLines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetListMode(BOOL bEnableListMode = TRUE) { m_bListMode = bEnableListMode; }
    BOOL GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void EnableSelection(BOOL bEnable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
    BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
    BOOL GetRowResize() const { return m_bAllowRowResize; }
    void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
    BOOL GetColumnResize() const { return m_bAllowColumnResize; }
    void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
    BOOL GetHeaderSort() const { return m_bSortOnClick; }
    void SetHandleTabKey(BOOL bHandleTab = TRUE) { m_bHandleTabKey = bHandleTab; }
    BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
    void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
    BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
    void EnableTitleTips(BOOL bEnable = TRUE) { m_bTitleTips = bEnable; }
    BOOL GetTitleTips() const { return m_bTitleTips; }
    // Stores the pointer without copying the list, so the list must stay alive for as long as the
    // grid may draw from it.
    void SetImageList(CImageList* pList) { m_pImageList = pList; }
    CImageList* GetImageList() const { return m_pImageList; }
    int SetMouseMode(int nMode);
    int GetMouseMode() const { return m_MouseMode; }
    int GetMargin() const { return m_nMargin; }
    int GetSortColumn() const { return m_SortColumn; }
    BOOL GetSortAscending() const { return m_bAscending; }

    // Searching and sorting.
    CCellID GetNextItem(CCellID& cell, int nFlags) const;
    BOOL SortTextItems(int nCol, BOOL bAscending);
    BOOL SortTextItems(int nCol, BOOL bAscending, int low, int high);
    // The callback has the shape used by list view controls, where a negative, zero or positive
    // result orders the first item before, level with or after the second. It receives two LPARAM
    // values and the caller's data, not cells.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);

    // Drawing.
    BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
    BOOL RedrawRow(int row);
    BOOL RedrawColumn(int col);
    void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
    BOOL InvalidateCellRect(const CCellID& cell);
    BOOL InvalidateCellRect(const CCellRange& cellRange);
    virtual void OnDraw(CDC* pDC);
    void EraseBkgnd(CDC* pDC);

    // Geometry.
    CCellID GetTopleftNonFixedCell() const;
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p) const;
    BOOL GetCellOrigin(const CCellID& cell, LPPOINT p) const { return GetCellOrigin(cell.row, cell.col, p); }
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
    BOOL GetTextRect(int nRow, int nCol, LPRECT pRect) const;
    BOOL GetTextRect(const CCellID& cell, LPRECT pRect) const { return GetTextRect(cell.row, cell.col, pRect); }
    BOOL GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect) const;
    CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE) const;
    CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr) const;
    CCellRange GetUnobstructedNonFixedCellRange() const;
    BOOL IsCellVisible(int nRow, int nCol) const;
    BOOL IsCellVisible(const CCellID& cell) const { return IsCellVisible(cell.row, cell.col); }
    void EnsureVisible(int nRow, int nCol);
    void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    // A Windows scroll message carries only 16 bits of position, so 70000 would arrive as 4464.
    // This pair works in full int positions instead, which tall grids need, and bGetTrackPos asks
    // for the thumb's place while it is being dragged.
    int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE) const;
    BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
    void ResetScrollBars();
    // The count is stored unsigned. WHEEL_PAGESCROLL, the Windows setting for a page per notch, is
    // the largest UINT and would come out of this cast as -1.
    int GetWheelScrollLines() const { return static_cast<int>(m_nRowsPerWheelNotch); }

    // Focus and selection.
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
    CCellID SetFocusCell(CCellID cell);
    void SetSelectedRange(const CCellRange& range, BOOL bForceRepaint = FALSE);
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE);
    CCellRange GetSelectedCellRange() const;
    // Counts cells, not rows: three whole rows selected across four columns give 12.
    int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
    void ResetSelectedRange();
    void SelectAllCells();
    void SelectColumns(CCellID currentCell);
    void SelectRows(CCellID currentCell);
    void SelectCells(CCellID currentCell);
    void OnSelecting(const CCellID& currentCell);
    BOOL MouseOverRowResizeArea(CPoint point) const;
    BOOL MouseOverColumnResizeArea(CPoint point) const;

    // Clipboard, drag and drop.
    virtual void CutSelectedText();
    // Copying and PasteTextToGrid have to agree on how cells are laid out in the text. A derived
    // class that changes the layout in one must change the other, or text copied from the grid
    // will not paste back into the same shape.
    virtual COleDataSource* CopyTextFromGrid();
    virtual BOOL PasteTextToGrid(CCellID cell, COleDataObject* pDataObject);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    void OnBeginDrag();
    // OLE reports a drag to a drop target object and not to the window, which is why m_DropTarget
    // exists and these four are public. A drag enters once, moves over repeatedly, then ends in
    // either a leave or a drop. OLE sends no leave after a drop, so anything set up on entering
    // must be undone on both paths.
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    void OnDragLeave();
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual CImageList* CreateDragImage(CPoint* pHotSpot);

    // Printing and files.
    void Print();
    // In MFC's printing order, OnBeginPrinting runs once, OnPrint once for each page and
    // OnEndPrinting once. What the pages share, such as the printer font and page sizes, has to
    // live in members because the three calls have no common scope.
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    BOOL Save(const CString& filename);
    BOOL Load(const CString& filename);

    // Editing.
    virtual void OnEditCell(int nRow, int nCol, UINT nChar);
    // Virtual so that a derived class can look at str before it is accepted: it may pass a
    // corrected string on to this version, or not call it and so turn the edit down.
    virtual void OnEndEditCell(int nRow, int nCol, const CString& str);

    LRESULT SendMessageToParent(int nRow, int nCol, int nMessage);
    QWidget* ClientWidget() const override;

protected:
    virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnFixedRowClick(CCellID& cell);
    virtual CSize GetCellExtent(int nRow, int nCol, CDC* pDC);
    virtual void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                          int nChar);
    // rect comes by value here and in DrawCell, so an override may shrink it for margins or
    // borders without disturbing the caller's position in the row.
    virtual BOOL DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBk = FALSE);
    virtual BOOL DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBk = FALSE);
    // Pairs with EmptyCell. A derived class that supplies its own kind of cell, or its own storage
    // for cells, should override both, so that each cell is released in the way it was made.
    virtual CGridCell* CreateCell(int nRow, int nCol);
    virtual void EmptyCell(CGridCell* cell, int nRow, int nCol);

    // A const method that hands out a non-const cell, so even code holding a const grid can alter
    // the contents through the pointer. Outside callers reach it as GetCellP.
    CGridCell* GetCell(int nRow, int nCol) const;
    QWidget* CreateWidget(QWidget* parent) override;
    void OnAttached() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    // On Windows zDelta counts 120 for each notch and is negative when the wheel turns towards the
    // user. At three rows a notch, -240 stands for six rows down. Unlike the button handlers'
    // point, pt is in screen coordinates.
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    // WM_SETFONT brings the font handle in wParam and the redraw flag in lParam. WM_GETFONT brings
    // nothing of use and takes the handle as its result.
    afx_msg LRESULT OnSetFont(WPARAM hFont, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM hFont, LPARAM lParam);
    // Notifications begin with an NMHDR, and a sender with more to say puts its own fields after
    // it. The pointer may be cast to the larger structure only when the code in the header shows
    // that kind of notification.
    afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
    // A handler declared above is not called until it also has an entry in the message map of the
    // source file. The macro changes the access level, hence the access label repeated after it.
    DECLARE_MESSAGE_MAP()

protected:
    // The master and the last cell of the merge holding (row, col); FALSE for an ordinary cell.
    BOOL GetMergeBlock(int nRow, int nCol, CCellID& master, CCellID& last) const;
    // The rectangle a cell of a merge paints: the visible part of its block.
    BOOL MergedRect(int& nRow, int& nCol, CRect& rect, BOOL bFixed) const;
    void DrawGridLines(CDC* pDC, const CCellRange& visible, const CRect& visibleRect);
    void PrintRowLines(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL bFirstRowOfPage);
    void ScrollBy(int nBar, UINT nSBCode);
    void SetFocusAndHideTip();
    // Shows the bar of a row or column being sized (a position of -1 hides it).
    void ShowSizingBar(BOOL bVertical, int nPos);
    void KeyMoveScroll(UINT nChar, BOOL bLineChange, BOOL bShift);
    void ShowTitleTipAt(CPoint point);
    void ApplyFont(const LOGFONT& lf);
    // A font of the description, made once while cells with that font are drawn one after another.
    CFont* CellFont(const LOGFONT& lf);

    // Colours.
    COLORREF m_crTextColour, m_crTextBkColour, m_crBkColour, m_crFixedTextColour, m_crFixedBkColour, m_crGridColour;
    // None of the colours in this group has an initialiser, so the constructor has to set each one
    // before anything is drawn.
    COLORREF m_crWindowText, m_crWindowColour, m_cr3DFace, m_crShadow;

    // Switches.
    int m_nGridLines = GVL_BOTH;
    BOOL m_bEditable = TRUE;
    BOOL m_bModified = FALSE;
    BOOL m_bAllowDragAndDrop = FALSE;
    BOOL m_bListMode = FALSE;
    BOOL m_bSingleRowSelection = FALSE;
    BOOL m_bAllowDraw = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bSortOnClick = TRUE;
    BOOL m_bHandleTabKey = TRUE;
    BOOL m_bDoubleBuffer = TRUE;
    BOOL m_bTitleTips = TRUE;

    int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
    // Sizes are unsigned here but int in the accessors. Convert before subtracting: 10 - 12 in
    // UINT gives 4294967294, not -2.
    std::vector<UINT> m_arRowHeights, m_arColWidths;
    int m_nMargin = 0, m_nDefCellWidth = 30, m_nDefCellHeight = 10;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;

    LOGFONT m_Logfont;
    CFont m_PrinterFont;
    CFont m_Font;
    // Together with m_CellLogfont this is a store of one font for CellFont, with the description
    // as its key. Cells wanting fonts A, A, B, A cause three fonts to be made, not two. The
    // pointer CellFont returns should not be kept past the next call, which may replace the font
    // behind it.
    CFont m_CellFont;
    LOGFONT m_CellLogfont;
    CBitmap m_PaintBitmap;  // the double buffer, kept between paints
    CImageList* m_pImageList = nullptr;

    // The vectors hold bare pointers, so erasing or clearing an entry frees no cell, and copying a
    // row copies pointers to the same cells. Release a cell before dropping its last pointer.
    std::vector<std::vector<CGridCell*>> m_RowData;

    int m_MouseMode = MOUSE_NOTHING;
    CPoint m_LeftClickDownPoint, m_LastMousePoint;
    CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell;
    // Windows never gives a running timer the id 0, so 0 can mean that there is none.
    UINT_PTR m_nTimerID = 0;
    int m_nTimerInterval = 25;
    int m_nResizeCaptureRange = 3;
    BOOL m_bAllowRowResize = TRUE, m_bAllowColumnResize = TRUE;
    UINT m_nRowsPerWheelNotch = 3;

    // Keyed by SelectionKey, so adding a cell twice keeps one entry and the size stays a true
    // count. Iteration follows the key: down one column, then on to the next, not row by row.
    std::map<DWORD, CCellID> m_SelectedCellMap, m_PrevSelectedCellMap;

    CTitleTip m_TitleTip;
    CGridDropTarget m_DropTarget;
    CCellID m_LastDragOverCell;
    BOOL m_bSizingBarVertical = TRUE;
    // -1 matches the position that hides the bar in ShowSizingBar, so a new grid starts without
    // one.
    int m_nSizingBarPos = -1;

    int m_CharSize_cx = 0, m_CharSize_cy = 0;
    int m_nPageHeight = 0;
    CSize m_LogicalPageSize, m_PaperSize;

    BOOL m_bAscending = TRUE;
    // -1 means that no column is the sort column yet. m_bAscending has a value even then, so look
    // at this field first.
    int m_SortColumn = -1;

private:
    // Packs the column into the high 16 bits and the row into the low 16: row 3, column 2 gives 2
    // * 65536 + 3 = 131075. Keys are distinct only while both indexes stay within 0 to 65535,
    // since row 65539 in column 2 gives the same 131075.
    static DWORD SelectionKey(int row, int col) { return static_cast<DWORD>(col) * 65536 + (row & 0xFFFF); }
    // Takes the column and direction as well as a callback and its data, so one routine can serve
    // both SortTextItems and SortItems.
    BOOL SortRows(int nCol, BOOL bAscending, int low, int high, PFNLVCOMPARE pfnCompare, LPARAM data);
    void MoveRows(const std::vector<int>& rows, int low, int high);
};
