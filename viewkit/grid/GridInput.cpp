// Focus, selection, keys, the mouse, in-place editing and the notices of the grid.

#include "viewkit/grid/CGridCtrl.h"
#include "viewkit/grid/CInPlaceEdit.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <algorithm>

namespace {
// Turns keyboard, mouse and timer input into changes of the focus cell, the selection, column and
// row sizes and cell text. m_MouseMode is the shared state: OnMouseMove and OnLButtonDown set it,
// OnSelecting uses it to choose between cells, rows, columns or the whole grid, and OnLButtonUp
// finishes the action and sets it back to MOUSE_NOTHING. The keyboard code borrows the same modes
// to extend a selection. Editing runs from OnEditCell to a child editor and returns through
// OnEndInPlaceEdit, which stores the text. The owner window hears of focus changes and edits
// through WM_NOTIFY.
constexpr UINT_PTR kAutoScrollTimer = 513;

// GetKeyState sets the high bit while a key is down, which makes its signed result negative. The
// state matches the input message being handled, not the physical keyboard at this instant.
bool Held(int key)
{
    return GetKeyState(key) < 0;
}
}  // namespace

// The ON_NOTIFY entry is how the in-place editor reports back: its GVN_ENDLABELEDIT reaches
// OnEndInPlaceEdit when the control ID is IDC_INPLACE_EDIT. The grid later sends the same code on
// to its own owner.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_EDIT, OnEndInPlaceEdit)
END_MESSAGE_MAP()

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage)
{
    // Without a window there is no handle or control ID to report, so the notice is dropped and 0
    // comes back, the same result as for a missing owner.
    if (!GetSafeHwnd())
        return 0;
    NM_GRIDVIEW notice;
    notice.iRow = nRow;
    notice.iColumn = nCol;
    notice.hdr.hwndFrom = m_hWnd;
    notice.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notice.hdr.code = static_cast<UINT>(nMessage);
    CWnd* owner = GetOwner();
    if (!owner || !owner->GetSafeHwnd())
        return 0;
    // SendMessage returns after the owner has handled the notice, so passing the address of a
    // local structure works. A handler that keeps the pointer would be left with a dead one.
    return owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&notice));
}

// ---- focus and selection ----

CCellID CGridCtrl::SetFocusCell(CCellID cell)
{
    // Setting the focus to the cell that already has it sends no notices and redraws nothing.
    // Otherwise the previous focus cell is returned.
    if (cell == m_idCurrentCell)
        return m_idCurrentCell;
    const CCellID previous = m_idCurrentCell;
    // The new cell is stored before GVN_SELCHANGING goes out, so an owner that asks for the focus
    // cell during that notice already gets the new one. The reply to the notice is not used, so it
    // cannot stop the change.
    m_idCurrentCell = cell;
    // Repaints the fixed cells that head the column or row of a focus cell. A move from (3,2) to
    // (3,5) repaints the column headings of 2 and 5 but leaves the headings of row 3 alone.
    const auto redrawHeadings = [this](const CCellID& focus, bool column, bool row) {
        if (column)
            for (int fixedRow = 0; fixedRow < m_nFixedRows; ++fixedRow)
                RedrawCell(fixedRow, focus.col);
        if (row)
            for (int fixedCol = 0; fixedCol < m_nFixedCols; ++fixedCol)
                RedrawCell(focus.row, fixedCol);
    };
    if (IsValid(previous)) {
        SendMessageToParent(previous.row, previous.col, static_cast<int>(GVN_SELCHANGING));
        SetItemState(previous.row, previous.col, GetItemState(previous.row, previous.col) & ~GVIS_FOCUSED);
        RedrawCell(previous);
        redrawHeadings(previous, previous.col != cell.col, previous.row != cell.row);
    }
    // An invalid cell such as (-1,-1) takes the focus away: the old cell is cleared above and no
    // GVN_SELCHANGED follows.
    if (IsValid(cell)) {
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_FOCUSED);
        RedrawCell(cell);
        redrawHeadings(cell, previous.col != cell.col, previous.row != cell.row);
        SendMessageToParent(cell.row, cell.col, static_cast<int>(GVN_SELCHANGED));
    }
    return previous;
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint)
{
    SetSelectedRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol), bForceRepaint);
}

// Replaces the current selection with the given range, in three steps: clear what is selected,
// restore the cells remembered in m_PrevSelectedCellMap, then add the range. An invalid range
// stops before the last step, which is how ResetSelectedRange clears the selection.
void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL)
{
    if (!m_bEnableSelection)
        return;
    // Walks a copy so that the loop stays valid even if SetItemState edits m_SelectedCellMap.
    const auto selected = m_SelectedCellMap;
    for (const auto& [key, cell] : selected) {
        if (!IsValid(cell))
            continue;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_SELECTED);
        // Cells that stay inside the new range are not painted here, because the last loop sets
        // their flag again and redraws them.
        if (!range.InRange(cell))
            RedrawCell(cell);
    }
    // OnLButtonDown fills m_PrevSelectedCellMap when Ctrl is held, so a dragged range is added to
    // the earlier selection instead of replacing it. Single row selection skips this, otherwise
    // Ctrl could gather several rows.
    if (!m_bSingleRowSelection) {
        for (const auto& [key, cell] : m_PrevSelectedCellMap) {
            if (!IsValid(cell))
                continue;
            SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_SELECTED);
            RedrawCell(cell);
        }
    }
    if (!IsValid(range))
        return;
    for (int row = range.GetMinRow(); row <= range.GetMaxRow(); ++row) {
        for (int col = range.GetMinCol(); col <= range.GetMaxCol(); ++col) {
            const UINT state = GetItemState(row, col);
            // Cells restored from the previous selection already carry the flag and were redrawn
            // above.
            if (state & GVIS_SELECTED)
                continue;
            SetItemState(row, col, state | GVIS_SELECTED);
            RedrawCell(row, col);
        }
    }
}

// Returns the smallest rectangle around the selected cells, which may include cells that are not
// selected: (2,3) and (5,1) give rows 2 to 5 and columns 1 to 3. With no selection the minimums
// are the grid size and the maximums -1, so a loop from minimum to maximum does not run.
CCellRange CGridCtrl::GetSelectedCellRange() const
{
    if (m_SelectedCellMap.empty())
        return CCellRange(m_nRows, m_nCols, -1, -1);
    CCellRange range(m_nRows, m_nCols, -1, -1);
    for (const auto& [key, cell] : m_SelectedCellMap) {
        range.m_nMinRow = std::min(range.m_nMinRow, cell.row);
        range.m_nMinCol = std::min(range.m_nMinCol, cell.col);
        range.m_nMaxRow = std::max(range.m_nMaxRow, cell.row);
        range.m_nMaxCol = std::max(range.m_nMaxCol, cell.col);
    }
    return range;
}

void CGridCtrl::ResetSelectedRange()
{
    SetSelectedRange(-1, -1, -1, -1);
    SetFocusCell(-1, -1);
}

void CGridCtrl::SelectAllCells()
{
    if (!m_bEnableSelection)
        return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects full columns between the anchor and the given cell, in either direction: an anchor in
// column 4 and a current column of 2 select columns 2 to 4. Fixed rows stay out of the selection.
void CGridCtrl::SelectColumns(CCellID currentCell)
{
    if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.col < m_nFixedCols)
        return;
    SetSelectedRange(m_nFixedRows, std::min(m_SelectionStartCell.col, currentCell.col), m_nRows - 1,
                     std::max(m_SelectionStartCell.col, currentCell.col));
}

void CGridCtrl::SelectRows(CCellID currentCell)
{
    if (!m_bEnableSelection || !IsValid(currentCell) || currentCell.row < m_nFixedRows)
        return;
    // Single row selection ignores the anchor, so dragging moves the selected row instead of
    // growing a block.
    if (m_bListMode && m_bSingleRowSelection)
        SetSelectedRange(currentCell.row, m_nFixedCols, currentCell.row, m_nCols - 1);
    else
        SetSelectedRange(std::min(m_SelectionStartCell.row, currentCell.row), m_nFixedCols,
                         std::max(m_SelectionStartCell.row, currentCell.row), m_nCols - 1);
}

void CGridCtrl::SelectCells(CCellID currentCell)
{
    if (!m_bEnableSelection || !IsValid(currentCell) || IsCellFixed(currentCell.row, currentCell.col))
        return;
    SetSelectedRange(
        std::min(m_SelectionStartCell.row, currentCell.row), std::min(m_SelectionStartCell.col, currentCell.col),
        std::max(m_SelectionStartCell.row, currentCell.row), std::max(m_SelectionStartCell.col, currentCell.col));
}

// Extends or replaces the selection according to m_MouseMode, so a caller must set the mode first.
// In modes that do not select, such as sizing or MOUSE_NOTHING, the call does nothing.
void CGridCtrl::OnSelecting(const CCellID& currentCell)
{
    if (!m_bEnableSelection)
        return;
    switch (m_MouseMode) {
    case MOUSE_SELECT_ALL: SelectAllCells(); break;
    case MOUSE_SELECT_COL: SelectColumns(currentCell); break;
    case MOUSE_SELECT_ROW: SelectRows(currentCell); break;
    case MOUSE_SELECT_CELLS: SelectCells(currentCell); break;
    default: break;
    }
}

// ---- keys ----

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    // Movement is computed from the focus cell, so without a valid one the key goes to default
    // handling.
    if (!IsValid(m_idCurrentCell)) {
        Default();
        return;
    }
    CCellID next = m_idCurrentCell;
    const bool shift = Held(VK_SHIFT);
    // The clipboard commands run here, and the letter then falls to the default case of the next
    // switch, which passes the key on and returns without moving the focus.
    if (Held(VK_CONTROL)) {
        switch (nChar) {
        case 'A': OnEditSelectAll(); break;
        case 'C': OnEditCopy(); break;
        case 'V': OnEditPaste(); break;
        case 'X': OnEditCut(); break;
        default: break;
        }
    }
    bool lineChange = false;
    switch (nChar) {
    case VK_TAB:
        if (shift) {
            if (next.col > m_nFixedCols) {
                --next.col;
            } else if (next.col == m_nFixedCols && next.row > m_nFixedRows) {
                // Shift+Tab in the first data column wraps to the last column of the row above. At
                // the first data cell, as with Tab at the last one, the key goes to default
                // handling. lineChange tells KeyMoveScroll about the wrap.
                --next.row;
                next.col = m_nCols - 1;
                lineChange = true;
            } else {
                Default();
                return;
            }
        } else if (next.col < m_nCols - 1) {
            ++next.col;
        } else if (next.row < m_nRows - 1) {
            ++next.row;
            next.col = m_nFixedCols;
            lineChange = true;
        } else {
            Default();
            return;
        }
        break;
    case VK_PRIOR:
    case VK_NEXT: {
        const bool up = nChar == VK_PRIOR;
        // The focus moves by as many rows as the page scroll really moved the view. If the top row
        // goes from 10 to 20, a focus in row 12 lands in row 22. If the view could not scroll, the
        // focus jumps to the first or last data row.
        const int before = GetTopleftNonFixedCell().row;
        SendMessage(WM_VSCROLL, up ? SB_PAGEUP : SB_PAGEDOWN, 0);
        const int moved = GetTopleftNonFixedCell().row - before;
        if (moved == 0)
            next.row = up ? m_nFixedRows : m_nRows - 1;
        else
            next.row = std::clamp(next.row + moved, m_nFixedRows, m_nRows - 1);
        break;
    }
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        next.row = m_nRows - 1;
        break;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        next.row = m_nFixedRows;
        break;
    case VK_LEFT:
        if (next.col > m_nFixedCols)
            --next.col;
        break;
    case VK_RIGHT:
        if (next.col < m_nCols - 1)
            ++next.col;
        break;
    case VK_UP:
        if (next.row > m_nFixedRows)
            --next.row;
        break;
    case VK_DOWN:
        if (next.row < m_nRows - 1)
            ++next.row;
        break;
    case VK_DELETE:
        // Clears the focus cell, not the whole selection, between the same begin and end notices
        // that an edit sends. The cell to move to is unchanged, so the method returns at the
        // comparison below.
        if (IsCellEditable(m_idCurrentCell)) {
            SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(GVN_BEGINLABELEDIT));
            SetItemText(m_idCurrentCell.row, m_idCurrentCell.col, CString());
            SetModified(TRUE, m_idCurrentCell.row, m_idCurrentCell.col);
            SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, static_cast<int>(GVN_ENDLABELEDIT));
            RedrawCell(m_idCurrentCell);
        }
        break;
    default: Default(); return;
    }
    if (next == m_idCurrentCell)
        return;
    // OnSelecting picks its action from m_MouseMode, so a selecting mode is set for the length of
    // the call. During a mouse drag the mode is already taken and this block is skipped; OnTimer
    // sends arrow keys in that state and extends the selection itself.
    if (m_MouseMode == MOUSE_NOTHING) {
        m_PrevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
        // Shift keeps the anchor so that the range grows from it. Tab moves the anchor even with
        // Shift, because there Shift means backwards.
        if (!shift || nChar == VK_TAB)
            m_SelectionStartCell = next;
        OnSelecting(next);
        m_MouseMode = MOUSE_NOTHING;
    }
    SetFocusCell(next);
    if (!IsCellVisible(next)) {
        EnsureVisible(next);
        KeyMoveScroll(nChar, lineChange, shift);
        Invalidate();
    }
}

// The extra scroll step after a key moved the focus out of view.
void CGridCtrl::KeyMoveScroll(UINT nChar, BOOL bLineChange, BOOL bShift)
{
    switch (nChar) {
    case VK_RIGHT: SendMessage(WM_HSCROLL, SB_LINERIGHT, 0); break;
    case VK_LEFT: SendMessage(WM_HSCROLL, SB_LINELEFT, 0); break;
    case VK_DOWN: SendMessage(WM_VSCROLL, SB_LINEDOWN, 0); break;
    case VK_UP: SendMessage(WM_VSCROLL, SB_LINEUP, 0); break;
    case VK_TAB:
        // A wrapped Tab needs two moves: one line up or down, and a jump to the far end of the
        // horizontal range, the left end going forwards and the right end going backwards.
        if (bLineChange) {
            SendMessage(WM_VSCROLL, bShift ? SB_LINEUP : SB_LINEDOWN, 0);
            SetScrollPos32(SB_HORZ, bShift ? m_nHScrollMax : 0);
        } else {
            SendMessage(WM_HSCROLL, bShift ? SB_LINELEFT : SB_LINERIGHT, 0);
        }
        break;
    default: break;
    }
}

// Typing a character opens the editor on the focus cell and hands it that character. Ctrl
// combinations belong to OnKeyDown, and a Tab must not open the editor when the grid handles Tab
// itself.
void CGridCtrl::OnChar(UINT nChar, UINT, UINT)
{
    if (!Held(VK_CONTROL) && m_MouseMode == MOUSE_NOTHING && !(m_bHandleTabKey && nChar == VK_TAB))
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, nChar);
    Default();
}

// ---- the mouse ----

BOOL CGridCtrl::MouseOverColumnResizeArea(CPoint point) const
{
    // Columns are resized from the fixed rows at the top, so a point below them is rejected before
    // the cell lookup.
    if (point.y >= GetFixedRowHeight())
        return FALSE;
    const CCellID cell = GetCellFromPt(point);
    CPoint start;
    if (!IsValid(cell) || !GetCellOrigin(cell, &start))
        return FALSE;
    const int endX = start.x + GetColumnWidth(cell.col);
    // Both edges count. With a column starting at 100, a width of 80 and a capture range of 3, x
    // up to 103 or from 177 on is a hit. Column 0 has no left neighbour to resize, so its left
    // edge is left out.
    return (point.x - start.x <= m_nResizeCaptureRange && cell.col != 0) || endX - point.x <= m_nResizeCaptureRange;
}

BOOL CGridCtrl::MouseOverRowResizeArea(CPoint point) const
{
    if (point.x >= GetFixedColumnWidth())
        return FALSE;
    const CCellID cell = GetCellFromPt(point);
    CPoint start;
    if (!IsValid(cell) || !GetCellOrigin(cell, &start))
        return FALSE;
    const int endY = start.y + GetRowHeight(cell.row);
    // The same rule for rows: the top edge stands for the row above, which row 0 does not have.
    return (point.y - start.y <= m_nResizeCaptureRange && cell.row != 0) || endY - point.y <= m_nResizeCaptureRange;
}

// Records where the sizing bar is and asks for a repaint. OnLButtonUp passes -1 as the position
// when the drag ends.
void CGridCtrl::ShowSizingBar(BOOL bVertical, int nPos)
{
    m_bSizingBarVertical = bVertical;
    m_nSizingBarPos = nPos;
    Invalidate();
}

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Must be read before SetFocus below, since afterwards the grid would hold the focus in either
    // case and the drag test would lose its meaning.
    const BOOL hadFocus = CWnd::GetFocus() == this;
    m_LeftClickDownPoint = point;
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell))
        return;
    // With Shift the range starts at the old focus cell, so this has to happen before the focus
    // moves.
    m_SelectionStartCell = (nFlags & MK_SHIFT) ? m_idCurrentCell : m_LeftClickDownCell;
    SetFocus();
    // A press on the cell that already has the focus waits for the button to come up; OnLButtonUp
    // then opens the editor.
    if (m_LeftClickDownCell == m_idCurrentCell) {
        m_MouseMode = MOUSE_PREPARE_EDIT;
        return;
    }
    if (m_MouseMode != MOUSE_OVER_COL_DIVIDE && m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
        // Dropping the focus first makes the next call count as a change. With one fixed row, a
        // click on (0,3) is raised to (1,3); if that cell already had the focus, a direct call
        // would return at once and send no notices.
        SetFocusCell(-1, -1);
        SetFocusCell(std::max(m_LeftClickDownCell.row, m_nFixedRows), std::max(m_LeftClickDownCell.col, m_nFixedCols));
    }
    // A press on a selected cell may start a drag, so the selection is kept for now. The next
    // mouse move with the button down calls OnBeginDrag, while a release without one clears the
    // selection.
    if (m_bAllowDragAndDrop && hadFocus &&
        (GetItemState(m_LeftClickDownCell.row, m_LeftClickDownCell.col) & GVIS_SELECTED)) {
        m_MouseMode = MOUSE_PREPARE_DRAG;
        return;
    }
    SetCapture(this);
    // OnMouseMove normally sets the divider modes. This repeats the test for a press that arrives
    // while no mode is set.
    if (m_MouseMode == MOUSE_NOTHING) {
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            SetCursor(AfxLoadStandardCursor(IDC_SIZEWE));
            m_MouseMode = MOUSE_OVER_COL_DIVIDE;
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            SetCursor(AfxLoadStandardCursor(IDC_SIZENS));
            m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
        }
    }
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_COL;
        CPoint start;
        if (!GetCellOrigin(0, m_LeftClickDownCell.col, &start))
            return;
        ShowSizingBar(TRUE, point.x);
        // A grab at the left edge resizes the column before it. With column 4 starting at 100 and
        // a range of 3, a press at 102 changes the target to column 3, and start is read again for
        // that column.
        if (point.x - start.x <= m_nResizeCaptureRange) {
            --m_LeftClickDownCell.col;
            if (!GetCellOrigin(0, m_LeftClickDownCell.col, &start))
                return;
        }
        // ClipCursor takes screen coordinates. Keeping the cursor right of the column's start
        // prevents OnLButtonUp from computing a negative width.
        CPoint screenStart(start);
        ClientToScreen(&screenStart);
        client.left = screenStart.x;
        ClipCursor(&client);
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        m_MouseMode = MOUSE_SIZING_ROW;
        CPoint start;
        if (!GetCellOrigin(m_LeftClickDownCell, &start))
            return;
        ShowSizingBar(FALSE, point.y);
        // As with columns, a grab at the top edge resizes the row above, and the cursor is then
        // kept below that row's start.
        if (point.y - start.y <= m_nResizeCaptureRange) {
            --m_LeftClickDownCell.row;
            if (!GetCellOrigin(m_LeftClickDownCell.row, 0, &start))
                return;
        }
        CPoint screenStart(start);
        ClientToScreen(&screenStart);
        client.top = screenStart.y;
        ClipCursor(&client);
    } else {
        // Without Ctrl the remembered selection is emptied, so SetSelectedRange has nothing to
        // restore and the new click replaces the old selection.
        m_PrevSelectedCellMap.clear();
        if (nFlags & MK_CONTROL)
            m_PrevSelectedCellMap = m_SelectedCellMap;
        if (m_LeftClickDownCell.row < m_nFixedRows) {
            OnFixedRowClick(m_LeftClickDownCell);
        } else if (m_LeftClickDownCell.col < m_nFixedCols) {
            OnFixedColumnClick(m_LeftClickDownCell);
        } else {
            m_MouseMode = m_bListMode ? MOUSE_SELECT_ROW : MOUSE_SELECT_CELLS;
            OnSelecting(m_LeftClickDownCell);
        }
        // The timer scrolls the grid while the captured mouse is held outside the data area.
        // OnLButtonUp stops it when it releases the capture.
        m_nTimerID = SetTimer(kAutoScrollTimer, static_cast<UINT>(m_nTimerInterval));
    }
    m_LastMousePoint = point;
}

// Outside list mode a heading click selects its column, or the whole grid from the corner, and the
// mode stays set so that OnMouseMove can extend the selection. In list mode the click sorts by
// that column if sorting is enabled: a second click on the same column reverses the order, and
// another column starts ascending.
void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    if (!m_bListMode) {
        m_MouseMode = cell.col < m_nFixedCols ? MOUSE_SELECT_ALL : MOUSE_SELECT_COL;
        OnSelecting(cell);
        return;
    }
    if (!m_bSortOnClick)
        return;
    const HCURSOR oldCursor = SetCursor(AfxLoadStandardCursor(IDC_WAIT));
    if (cell.col == m_SortColumn) {
        m_bAscending = !m_bAscending;
    } else {
        m_bAscending = TRUE;
        m_SortColumn = cell.col;
    }
    SortTextItems(m_SortColumn, m_bAscending);
    Invalidate();
    SetCursor(oldCursor);
}

// Selects the clicked row. OnLButtonDown tests for fixed rows first, so its clicks on the corner
// go to OnFixedRowClick instead.
void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    m_MouseMode = cell.row < m_nFixedRows ? MOUSE_SELECT_ALL : MOUSE_SELECT_ROW;
    OnSelecting(cell);
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect client;
    GetClientRect(&client);
    // Moves outside the client area are ignored except while dragging; OnTimer extends the
    // selection there.
    if (m_MouseMode != MOUSE_DRAGGING && !client.PtInRect(point))
        return;
    if ((nFlags & MK_LBUTTON) && m_MouseMode != MOUSE_NOTHING) {
        if (!IsValid(m_LeftClickDownCell)) {
            m_LastMousePoint = point;
            return;
        }
        switch (m_MouseMode) {
        case MOUSE_SELECT_COL:
        case MOUSE_SELECT_ROW:
        case MOUSE_SELECT_CELLS: {
            const CCellID cell = GetCellFromPt(point);
            if (!IsValid(cell))
                return;
            // Moves within the focus cell change nothing, which avoids reselecting on each small
            // movement. Heading cells can extend the selection but do not take the focus.
            if (cell != m_idCurrentCell) {
                OnSelecting(cell);
                if (cell.row >= m_nFixedRows && cell.col >= m_nFixedCols)
                    SetFocusCell(cell);
            }
            break;
        }
        // Dragging a divider moves just the bar; the size itself changes in OnLButtonUp.
        case MOUSE_SIZING_ROW: ShowSizingBar(FALSE, point.y); break;
        case MOUSE_SIZING_COL: ShowSizingBar(TRUE, point.x); break;
        case MOUSE_PREPARE_DRAG: OnBeginDrag(); break;
        default: break;
        }
    } else {
        // Hovering near a divider arms the mode that OnLButtonDown reads. The cursor is set on a
        // change of mode, not on each move.
        if (m_bAllowColumnResize && MouseOverColumnResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_COL_DIVIDE) {
                SetCursor(AfxLoadStandardCursor(IDC_SIZEWE));
                m_MouseMode = MOUSE_OVER_COL_DIVIDE;
            }
        } else if (m_bAllowRowResize && MouseOverRowResizeArea(point)) {
            if (m_MouseMode != MOUSE_OVER_ROW_DIVIDE) {
                SetCursor(AfxLoadStandardCursor(IDC_SIZENS));
                m_MouseMode = MOUSE_OVER_ROW_DIVIDE;
            }
        } else if (m_MouseMode != MOUSE_NOTHING) {
            SetCursor(AfxLoadStandardCursor(IDC_ARROW));
            m_MouseMode = MOUSE_NOTHING;
        }
        if (m_MouseMode == MOUSE_NOTHING && m_bTitleTips)
            ShowTitleTipAt(point);
    }
    m_LastMousePoint = point;
}

void CGridCtrl::ShowTitleTipAt(CPoint point)
{
    const CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell))
        return;
    CCellID master, last;
    // A cell in a merged block shows the master cell's text and font, with the tip laid over the
    // block.
    if (GetMergeBlock(cell.row, cell.col, master, last)) {
        CRect block, lastRect;
        if (GetCellRangeRect(CCellRange(master.row, master.col, last.row, last.col), &block) &&
            GetCellRect(last, &lastRect)) {
            block.right = lastRect.right;
            block.bottom = lastRect.bottom;
            m_TitleTip.ShowTip(block, GetItemText(master.row, master.col), 0, &block,
                               GetItemFont(master.row, master.col));
        }
        return;
    }
    CRect textRect, cellRect;
    if (GetTextRect(cell, &textRect) && GetCellRect(cell, &cellRect))
        m_TitleTip.ShowTip(textRect, GetItemText(cell.row, cell.col), 0, &cellRect, GetItemFont(cell.row, cell.col));
}

void CGridCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAutoScrollTimer)
        return;
    // The cursor is polled because a mouse held still sends no moves and OnMouseMove drops points
    // outside the client area.
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    // Clamping brings an outside point back to the client edge, so a cell can be looked up there:
    // in a client 400 wide, a cursor at x 450 is treated as 400.
    const LONG x = std::clamp(point.x, client.left, client.right);
    const LONG y = std::clamp(point.y, client.top, client.bottom);
    if (point.y > client.bottom) {
        // SendMessage runs OnKeyDown to the end, so the focus and scroll position have moved
        // before the cell under the edge is looked up. The horizontal test below is separate, so a
        // cursor beyond a corner scrolls both ways.
        SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt(CPoint(x, client.bottom)));
    } else if (point.y < fixedRowHeight) {
        SendMessage(WM_KEYDOWN, VK_UP, 0);
        OnSelecting(GetCellFromPt(CPoint(x, fixedRowHeight + 1)));
    }
    if (point.x > client.right) {
        SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt(CPoint(client.right, y)));
    } else if (point.x < fixedColWidth) {
        SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt(CPoint(fixedColWidth + 1, y)));
    }
}

void CGridCtrl::OnLButtonUp(UINT, CPoint point)
{
    Default();
    ClipCursor(nullptr);
    // The edit and drag preparations return from OnLButtonDown before taking the capture or
    // starting the timer, so for them there is nothing to undo here.
    if (GetCapture() == this) {
        ReleaseCapture();
        KillTimer(m_nTimerID);
        m_nTimerID = 0;
    }
    switch (m_MouseMode) {
    case MOUSE_PREPARE_EDIT: OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON); break;
    case MOUSE_PREPARE_DRAG: ResetSelectedRange(); break;
    case MOUSE_SIZING_COL:
    case MOUSE_SIZING_ROW: {
        const bool column = m_MouseMode == MOUSE_SIZING_COL;
        ShowSizingBar(column, -1);
        CPoint start;
        // A release at the point of the press is a plain click and leaves the size alone.
        // Otherwise the size is the distance from the start of the column or row: a start of 100
        // and a release at 175 give 75.
        if (point != m_LeftClickDownPoint && GetCellOrigin(m_LeftClickDownCell, &start)) {
            if (column)
                SetColumnWidth(m_LeftClickDownCell.col, point.x - start.x);
            else
                SetRowHeight(m_LeftClickDownCell.row, point.y - start.y);
            ResetScrollBars();
            Invalidate();
        }
        break;
    }
    default: break;
    }
    m_MouseMode = MOUSE_NOTHING;
    SetCursor(AfxLoadStandardCursor(IDC_ARROW));
    if (!IsValid(m_LeftClickDownCell))
        return;
    // The click is posted, not sent, so the owner handles it after this method has finished and
    // the mode has been reset.
    if (CWnd* owner = GetOwner())
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CGridCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    if (m_MouseMode == MOUSE_OVER_COL_DIVIDE) {
        CCellID cell = GetCellFromPt(point);
        CPoint start;
        if (IsValid(cell) && GetCellOrigin(0, cell.col, &start)) {
            // As in a drag, the left edge stands for the column before it, so that one is fitted
            // to its content.
            if (point.x - start.x <= m_nResizeCaptureRange)
                --cell.col;
            AutoSizeColumn(cell.col);
            Invalidate();
        }
    } else if (m_MouseMode == MOUSE_OVER_ROW_DIVIDE) {
        CCellID cell = GetCellFromPt(point);
        CPoint start;
        if (IsValid(cell) && GetCellOrigin(cell.row, 0, &start)) {
            if (point.y - start.y <= m_nResizeCaptureRange)
                --cell.row;
            AutoSizeRow(cell.row);
            Invalidate();
        }
    } else if (m_MouseMode == MOUSE_NOTHING) {
        if (IsValid(m_LeftClickDownCell) && !IsCellFixed(m_LeftClickDownCell.row, m_LeftClickDownCell.col)) {
            // A double click on a data cell edits the focus cell. In list mode row headings can be
            // edited as well, if OnEditCell finds them editable.
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, VK_LBUTTON);
        } else if (m_bListMode) {
            const CCellID cell = GetCellFromPt(point);
            if (IsValid(cell) && cell.row >= m_nFixedRows && cell.col < m_nFixedCols)
                OnEditCell(cell.row, cell.col, VK_LBUTTON);
        }
    }
    Default();
}

// ---- editing ----

void CGridCtrl::OnEditCell(int nRow, int nCol, UINT nChar)
{
    // Scrolling comes first because the visibility test and the editor's rectangle depend on the
    // final scroll position.
    EnsureVisible(nRow, nCol);
    CRect rect;
    if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol) || !IsCellVisible(nRow, nCol) ||
        !GetCellRect(nRow, nCol, &rect))
        return;
    CCellID master, last;
    if (GetMergeBlock(nRow, nCol, master, last)) {
        // Editing a merged block means editing its master cell, whichever cell was hit.
        nRow = master.row;
        nCol = master.col;
        CRect lastRect;
        const CCellID topLeft = GetTopleftNonFixedCell();
        // The master may be scrolled out of view, so the rectangle starts at the first cell of the
        // block still on screen. For a block from (2,1) to (4,3) with (3,1) as the top left data
        // cell, it starts at (3,1).
        const CCellID first(std::max(master.row, topLeft.row), std::max(master.col, topLeft.col));
        CPoint origin;
        if (GetCellRect(last, &lastRect) && GetCellOrigin(first, &origin)) {
            rect = CRect(origin.x - 1, origin.y - 1, lastRect.right, lastRect.bottom);
        }
    }
    // The notice goes out before the text is read, so a change the owner makes to the cell while
    // handling it shows up in the editor.
    SendMessageToParent(nRow, nCol, static_cast<int>(GVN_BEGINLABELEDIT));
    GV_ITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT;
    item.row = nRow;
    item.col = nCol;
    if (!GetItem(&item))
        return;
    // DT_LEFT is zero and cannot be tested as a flag, so left alignment is what remains when
    // neither other flag is set.
    DWORD style = ES_LEFT;
    if (item.nFormat & DT_RIGHT)
        style = ES_RIGHT;
    else if (item.nFormat & DT_CENTER)
        style = ES_CENTER;
    CreateInPlaceEditControl(rect, style, IDC_INPLACE_EDIT, nRow, nCol, item.szText.GetString(),
                             static_cast<int>(nChar));
}

// The grid keeps no pointer to the editor; the result returns as a notice carrying nID. An ID
// other than IDC_INPLACE_EDIT would not match the message map entry for OnEndInPlaceEdit.
void CGridCtrl::CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                         int nChar)
{
    // The editor deletes itself when its window goes.
    new CInPlaceEdit(this, rect, dwStyle, nID, nRow, nCol, CString(szText), static_cast<UINT>(nChar));
}

void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!GetSafeHwnd())
        return;
    const auto* dispinfo = reinterpret_cast<GV_DISPINFO*>(pNMHDR);
    const GV_ITEM& item = dispinfo->item;
    // The text is stored before the owner is told, so a handler of GVN_ENDLABELEDIT that reads the
    // cell gets the new value.
    OnEndEditCell(item.row, item.col, item.szText);
    InvalidateCellRect(CCellID(item.row, item.col));
    SendMessageToParent(item.row, item.col, static_cast<int>(GVN_ENDLABELEDIT));
    const auto key = static_cast<UINT>(item.lParam);
    // The key that ended the edit arrives in lParam. The codes from VK_PRIOR to VK_DOWN are
    // consecutive and cover paging, End, Home and the four arrows. Such a key moves the focus
    // through OnKeyDown and then opens the editor on the cell that has the focus, so a user can
    // type through a row with Tab.
    if (key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN)) {
        OnKeyDown(key, 0, 0);
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, key);
    }
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, const CString& str)
{
    // Unchanged text returns early, so opening and closing the editor does not mark the cell as
    // modified.
    if (str == GetItemText(nRow, nCol))
        return;
    SetModified(TRUE, nRow, nCol);
    SetItemText(nRow, nCol, str);
}
