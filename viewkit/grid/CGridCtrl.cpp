/*
 * Holds the cells, sizes, fonts and merged blocks of a scrolling grid. m_RowData owns the heap
 * cells row by row, and the counts and size arrays must change along with it, because GetCell
 * judges an index by the counts. State changes go through SetItemState, which keeps the selection
 * map in step with the cells' flags. A font arriving by WM_SETFONT determines the margin and the
 * default cell sizes. Merges are stored in the cells themselves: the master cell keeps the extent,
 * and the covered cells point back to it.
 */
#include "viewkit/grid/CGridCtrl.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <QApplication>
#include <QFontInfo>

#include <algorithm>
#include <cstdlib>

namespace {

// The description of the system's message font.
LOGFONT MessageFont()
{
    AfxEnsureApplication();
    const QFont font = QApplication::font();
    LOGFONT lf;
    // A negative lfHeight means character height, not cell height, so a 12-pixel font is described
    // as -12.
    lf.lfHeight = -QFontInfo(font).pixelSize();
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfFaceName = CString(font.family());
    return lf;
}

}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
    m_crGridColour = RGB(192, 192, 192);
    m_Logfont = MessageFont();
    m_nRowsPerWheelNotch = static_cast<UINT>(QApplication::wheelScrollLines());

    // The totals come before the fixed counts, which raise them if need be: with no rows and one
    // fixed row, SetFixedRowCount makes that row itself. No window exists yet, so none of these
    // calls redraws.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);

    m_crTextColour = m_crWindowText;
    m_crFixedTextColour = m_crWindowText;
    m_crTextBkColour = m_crWindowColour;
    m_crBkColour = m_crShadow;
    m_crFixedBkColour = m_cr3DFace;
}

// The window goes first: an owner being destroyed around its grid gets no notices from
// the cells being deleted.
CGridCtrl::~CGridCtrl()
{
    m_DropTarget.Revoke();
    m_TitleTip.DestroyWindow();
    DestroyWindow();
    // The grid owns its cells through plain pointers, so they are deleted explicitly. The window
    // is already gone, so whatever DeleteAllItems calls has to work without one.
    DeleteAllItems();
    m_Font.DeleteObject();
}

// ---- creation ----

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    // Attaching the window sends it the grid's font, and OnSetFont works out the default cell
    // sizes from that. The sizes below are therefore assigned only after this call.
    if (!CWnd::Create(CString(), dwStyle, rect, pParentWnd, nID))
        return FALSE;
    m_DropTarget.RegisterGrid(this);
    if (m_bTitleTips && !m_TitleTip.GetSafeHwnd())
        m_TitleTip.CreateTip(this);
    // Replaces the heights and widths of existing rows and columns with the defaults, so sizes set
    // before Create are lost.
    m_arRowHeights.assign(static_cast<size_t>(m_nRows), static_cast<UINT>(m_nDefCellHeight));
    m_arColWidths.assign(static_cast<size_t>(m_nCols), static_cast<UINT>(m_nDefCellWidth));
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::SubclassWindow(HWND hWnd)
{
    // Sizes already held for rows and columns are kept on this path, whereas Create overwrites
    // them.
    if (!CWnd::SubclassWindow(hWnd))
        return FALSE;
    m_DropTarget.RegisterGrid(this);
    if (m_bTitleTips && !m_TitleTip.GetSafeHwnd())
        m_TitleTip.CreateTip(this);
    return TRUE;
}

QWidget* CGridCtrl::CreateWidget(QWidget* parent)
{
    return CreateScrollingWidget(parent);
}

QWidget* CGridCtrl::ClientWidget() const
{
    return ScrollingClient(m_hWnd);
}

// Reached by Create and by subclassing: the grid's font goes to the window.
void CGridCtrl::OnAttached()
{
    ApplyFont(m_Logfont);
    ResetScrollBars();
}

void CGridCtrl::ApplyFont(const LOGFONT& lf)
{
    CFont font;
    font.CreateFontIndirect(&lf);
    // The local font lives only until this method returns. SendMessage completes before that, and
    // OnSetFont keeps a description of the font and builds m_Font from it, not the handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), 0);
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM)
{
    const LRESULT result = Default();
    const auto* font = reinterpret_cast<HFONT>(hFont);
    if (!font)
        return result;
    // Starting from the current description keeps the fields that are not read from the new font,
    // such as the character set.
    LOGFONT lf = m_Logfont;
    lf.lfFaceName = CString(font->family());
    lf.lfHeight = -QFontInfo(*font).pixelSize();
    lf.lfWeight = font->weight() >= QFont::DemiBold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font->italic() ? 1 : 0;
    m_Logfont = lf;
    // Cells drop their own fonts, so GetItemFont falls back to the new grid font for them. Fonts
    // given by SetItemFont must be set again afterwards.
    for (int row = 0; row < m_nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            if (CGridCell* cell = GetCell(row, col))
                cell->font.reset();
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&m_Logfont);
    CWnd::SetFont(&m_Font, FALSE);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_Font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    // The margin is the width of one space in the new font. With a space of 4, a text height of
    // 16, no external leading and an average character width of 6, the defaults become 16 + 8 = 24
    // high and 72 + 8 = 80 wide. Rows and columns that already exist keep their sizes.
    m_nMargin = dc.GetTextExtent(" ").cx;
    dc.SelectObject(oldFont);
    m_nDefCellHeight = tm.tmHeight + tm.tmExternalLeading + 2 * m_nMargin;
    m_nDefCellWidth = tm.tmAveCharWidth * 12 + 2 * m_nMargin;
    Invalidate();
    return result;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(static_cast<HFONT>(m_Font));
}

// ---- rows and columns ----

BOOL CGridCtrl::SetRowCount(int nRows)
{
    // Growing from 3 to 5 creates rows 3 and 4 with the default height; shrinking from 5 to 3
    // deletes them again. An unchanged count returns before any redraw.
    if (nRows == m_nRows)
        return TRUE;
    nRows = std::max(nRows, 0);
    // Fixed rows are part of the total, so their number may not exceed it.
    if (nRows < m_nFixedRows)
        m_nFixedRows = nRows;
    if (m_idCurrentCell.row >= nRows)
        SetFocusCell(-1, -1);
    // This has to run while m_nRows still holds the old count, as GetCell refuses rows beyond it.
    // EmptyCell also takes a selected cell out of the selection map before the cell is deleted.
    for (int row = nRows; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (cell) {
                EmptyCell(cell, row, col);
                delete cell;
            }
        }
    }
    const int addedFrom = m_nRows;
    // The count and the arrays grow before the cells are made, because CreateCell looks up the row
    // above to copy its format. Working downwards, each new row inherits from the one just filled.
    m_nRows = nRows;
    m_RowData.resize(static_cast<size_t>(nRows));
    m_arRowHeights.resize(static_cast<size_t>(nRows), static_cast<UINT>(m_nDefCellHeight));
    for (int row = addedFrom; row < nRows; ++row) {
        auto& rowData = m_RowData[static_cast<size_t>(row)];
        rowData.resize(static_cast<size_t>(m_nCols));
        for (int col = 0; col < m_nCols; ++col)
            rowData[static_cast<size_t>(col)] = CreateCell(row, col);
    }
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

// The counterpart of SetRowCount across the rows. Cells of dropped columns are deleted under the
// old m_nCols; then the rows are resized and filled from the top, so a new cell can copy its
// format from the row above.
BOOL CGridCtrl::SetColumnCount(int nCols)
{
    if (nCols == m_nCols)
        return TRUE;
    nCols = std::max(nCols, 0);
    if (nCols < m_nFixedCols)
        m_nFixedCols = nCols;
    if (m_idCurrentCell.col >= nCols)
        SetFocusCell(-1, -1);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = nCols; col < m_nCols; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (cell) {
                EmptyCell(cell, row, col);
                delete cell;
            }
        }
    }
    const int addedFrom = m_nCols;
    m_nCols = nCols;
    m_arColWidths.resize(static_cast<size_t>(nCols), static_cast<UINT>(m_nDefCellWidth));
    for (int row = 0; row < m_nRows; ++row) {
        auto& rowData = m_RowData[static_cast<size_t>(row)];
        rowData.resize(static_cast<size_t>(nCols));
        for (int col = addedFrom; col < nCols; ++col)
            rowData[static_cast<size_t>(col)] = CreateCell(row, col);
    }
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

// Fixed rows count towards the total, so asking for 2 in a grid of 1 row first grows it to 2. A
// focused cell that would become fixed loses the focus.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows)
{
    if (nFixedRows > m_nRows && !SetRowCount(nFixedRows))
        return FALSE;
    if (m_idCurrentCell.row < nFixedRows)
        SetFocusCell(-1, -1);
    m_nFixedRows = nFixedRows;
    if (GetSafeHwnd() && m_bAllowDraw)
        Invalidate();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols)
{
    if (nFixedCols > m_nCols && !SetColumnCount(nFixedCols))
        return FALSE;
    if (m_idCurrentCell.col < nFixedCols)
        SetFocusCell(-1, -1);
    m_nFixedCols = nFixedCols;
    if (GetSafeHwnd() && m_bAllowDraw)
        Invalidate();
    return TRUE;
}

// A negative nColumn appends. Otherwise the column goes in front of an existing one, so with 3
// columns 0 to 2 are accepted and 3 gives -1. The number of fixed columns does not change.
int CGridCtrl::InsertColumn(const CString& strHeading, UINT nFormat, int nColumn)
{
    if (nColumn >= 0 && nColumn >= m_nCols)
        return -1;
    // Selected cells are recorded by row and column, so the selection is cleared before the
    // indexes shift.
    ResetSelectedRange();
    // The heading is written into row 0, which therefore has to exist.
    if (m_nRows < 1)
        SetRowCount(1);
    const bool append = nColumn < 0;
    if (append) {
        nColumn = m_nCols;
        m_arColWidths.push_back(0);
    } else {
        m_arColWidths.insert(m_arColWidths.begin() + nColumn, 0);
    }
    for (int row = 0; row < m_nRows; ++row) {
        auto& rowData = m_RowData[static_cast<size_t>(row)];
        // Null slots are opened in the rows first. CreateCell reads the format above only when
        // m_nCols already covers the new column and the row above has its slot.
        rowData.insert(rowData.begin() + nColumn, nullptr);
    }
    ++m_nCols;
    for (int row = 0; row < m_nRows; ++row)
        m_RowData[static_cast<size_t>(row)][static_cast<size_t>(nColumn)] = CreateCell(row, nColumn);
    SetItemText(0, nColumn, strHeading);
    for (int row = 0; row < m_nRows; ++row)
        SetItemFormat(row, nColumn, nFormat);
    // The width comes from the heading alone, measured in the heavier weight. Without a window
    // GetTextExtent returns 0, so the column starts with no width.
    m_arColWidths[static_cast<size_t>(nColumn)] = static_cast<UINT>(GetTextExtent(strHeading, TRUE).cx);
    if (m_idCurrentCell.col != -1 && nColumn < m_idCurrentCell.col)
        ++m_idCurrentCell.col;
    ResetScrollBars();
    return nColumn;
}

// The row form of InsertColumn: a negative index appends, and one at or past the end gives -1. The
// heading goes into column 0, so a grid without columns gets one first, and the heading's text
// also sets the row's height.
int CGridCtrl::InsertRow(const CString& strHeading, int nRow)
{
    if (nRow >= 0 && nRow >= m_nRows)
        return -1;
    ResetSelectedRange();
    if (m_nCols < 1)
        SetColumnCount(1);
    if (nRow < 0)
        nRow = m_nRows;
    m_arRowHeights.insert(m_arRowHeights.begin() + nRow, 0);
    m_RowData.insert(m_RowData.begin() + nRow, std::vector<CGridCell*>(static_cast<size_t>(m_nCols), nullptr));
    ++m_nRows;
    for (int col = 0; col < m_nCols; ++col)
        m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(col)] = CreateCell(nRow, col);
    SetItemText(nRow, 0, strHeading);
    m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(GetTextExtent(strHeading, TRUE).cy);
    if (m_idCurrentCell.row != -1 && nRow < m_idCurrentCell.row)
        ++m_idCurrentCell.row;
    ResetScrollBars();
    return nRow;
}

// Cells are emptied and deleted while the count is unchanged, since EmptyCell finds a cell by its
// indexes; the width and the count follow. The focus is dropped with its own column and moves one
// to the left when an earlier column goes.
BOOL CGridCtrl::DeleteColumn(int nColumn)
{
    if (nColumn < 0 || nColumn >= m_nCols)
        return FALSE;
    ResetSelectedRange();
    for (int row = 0; row < m_nRows; ++row) {
        auto& rowData = m_RowData[static_cast<size_t>(row)];
        if (CGridCell* cell = rowData[static_cast<size_t>(nColumn)]) {
            EmptyCell(cell, row, nColumn);
            delete cell;
        }
        rowData.erase(rowData.begin() + nColumn);
    }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    --m_nCols;
    if (nColumn < m_nFixedCols)
        --m_nFixedCols;
    if (nColumn == m_idCurrentCell.col)
        m_idCurrentCell = CCellID(-1, -1);
    else if (nColumn < m_idCurrentCell.col)
        --m_idCurrentCell.col;
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::DeleteRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows)
        return FALSE;
    ResetSelectedRange();
    // This reference points into m_RowData, so it must not be used after the erase below.
    auto& rowData = m_RowData[static_cast<size_t>(nRow)];
    for (int col = 0; col < m_nCols; ++col) {
        if (CGridCell* cell = rowData[static_cast<size_t>(col)]) {
            EmptyCell(cell, nRow, col);
            delete cell;
        }
    }
    m_RowData.erase(m_RowData.begin() + nRow);
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    --m_nRows;
    if (nRow < m_nFixedRows)
        --m_nFixedRows;
    if (nRow == m_idCurrentCell.row)
        m_idCurrentCell = CCellID(-1, -1);
    else if (nRow < m_idCurrentCell.row)
        --m_idCurrentCell.row;
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows()
{
    // Going from the end keeps the indexes still to be visited valid. The first pass asks for row
    // m_nRows, which DeleteRow refuses as out of range, so nothing happens then.
    for (int row = m_nRows; row >= m_nFixedRows; --row)
        DeleteRow(row);
    return TRUE;
}

// The counts are reset late because GetCell needs them to find the cells. Until then the size
// arrays are empty while the counts are not, so nothing in the loop may ask for a row height or a
// column width.
BOOL CGridCtrl::DeleteAllItems()
{
    ResetSelectedRange();
    m_arColWidths.clear();
    m_arRowHeights.clear();
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            if (CGridCell* cell = GetCell(row, col)) {
                EmptyCell(cell, row, col);
                delete cell;
            }
        }
    }
    m_RowData.clear();
    m_idCurrentCell = CCellID(-1, -1);
    m_nRows = m_nFixedRows = m_nCols = m_nFixedCols = 0;
    ResetScrollBars();
    return TRUE;
}

// ---- cells ----

CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const
{
    if (!IsValid(nRow, nCol))
        return nullptr;
    const auto& rowData = m_RowData[static_cast<size_t>(nRow)];
    // SetColumnCount raises m_nCols before it has widened the rows, so a row can be shorter than
    // the count for a while; such a lookup gives null.
    return static_cast<size_t>(nCol) < rowData.size() ? rowData[static_cast<size_t>(nCol)] : nullptr;
}

// Only replaces the pointer. The previous cell is not deleted and the selection map is not
// adjusted, so the caller has to see to both; the new cell is later deleted by the grid.
BOOL CGridCtrl::SetCell(int nRow, int nCol, CGridCell* pCell)
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    m_RowData[static_cast<size_t>(nRow)][static_cast<size_t>(nCol)] = pCell;
    return TRUE;
}

// Returns a cell that is not yet stored; the caller puts it into its slot. It takes over the
// format of the cell above, so alignment continues down a column, while row 0 starts from the
// defaults.
CGridCell* CGridCtrl::CreateCell(int nRow, int nCol)
{
    auto* cell = new CGridCell;
    if (nRow > 0 && nCol >= 0 && nCol < m_nCols) {
        if (const CGridCell* above = GetCell(nRow - 1, nCol))
            cell->nFormat = above->nFormat;
    }
    return cell;
}

// Must be called while the cell still stands at these indexes, because SetItemState looks it up
// again to remove it from the selection map. The cell itself is not deleted.
void CGridCtrl::EmptyCell(CGridCell* cell, int nRow, int nCol)
{
    SetItemState(nRow, nCol, 0);
    cell->szText.Empty();
}

// Fields whose mask bit is not set stay as they are. The state goes through SetItemState and not
// straight into the cell, as the selection map would otherwise fall out of step.
BOOL CGridCtrl::SetItem(const GV_ITEM* pItem)
{
    if (!pItem)
        return FALSE;
    CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell)
        return FALSE;
    if (pItem->mask & GVIF_TEXT)
        SetItemText(pItem->row, pItem->col, pItem->szText);
    if (pItem->mask & GVIF_PARAM)
        cell->lParam = pItem->lParam;
    if (pItem->mask & GVIF_IMAGE)
        cell->iImage = pItem->iImage;
    if (pItem->mask & GVIF_STATE)
        SetItemState(pItem->row, pItem->col, pItem->state);
    if (pItem->mask & GVIF_FORMAT)
        cell->nFormat = pItem->nFormat;
    if (pItem->mask & GVIF_BKCLR)
        cell->crBkClr = pItem->crBkClr;
    if (pItem->mask & GVIF_FGCLR)
        cell->crFgClr = pItem->crFgClr;
    if (pItem->mask & GVIF_FONT)
        SetItemFont(pItem->row, pItem->col, &pItem->lfFont);
    return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* pItem)
{
    if (!pItem)
        return FALSE;
    const CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell)
        return FALSE;
    if (pItem->mask & GVIF_TEXT)
        pItem->szText = GetItemText(pItem->row, pItem->col);
    if (pItem->mask & GVIF_PARAM)
        pItem->lParam = cell->lParam;
    if (pItem->mask & GVIF_IMAGE)
        pItem->iImage = cell->iImage;
    if (pItem->mask & GVIF_STATE)
        pItem->state = cell->state;
    if (pItem->mask & GVIF_FORMAT)
        pItem->nFormat = cell->nFormat;
    if (pItem->mask & GVIF_BKCLR)
        pItem->crBkClr = cell->crBkClr;
    if (pItem->mask & GVIF_FGCLR)
        pItem->crFgClr = cell->crFgClr;
    // A cell without its own font reports the grid's. Writing the item back with the same mask
    // gives the cell a copy of that font, which it then uses in place of the grid's.
    if (pItem->mask & GVIF_FONT)
        pItem->lfFont = *GetItemFont(pItem->row, pItem->col);
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, const CString& str)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->szText = str;
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol)
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->szText : CString();
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->lParam = lParam;
    return TRUE;
}

// A result of 0 may be a stored 0 or an index outside the grid.
LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->lParam : 0;
}

BOOL CGridCtrl::SetItemImage(int nRow, int nCol, int iImage)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->iImage = iImage;
    return TRUE;
}

int CGridCtrl::GetItemImage(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->iImage : -1;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    const DWORD key = SelectionKey(nRow, nCol);
    // Keeps the rule that a cell is in the map exactly while its selected flag is set; the map
    // changes only when that flag does. The new state replaces all flags, so a caller that means
    // to change one must combine it with GetItemState first.
    if ((cell->state & GVIS_SELECTED) && !(state & GVIS_SELECTED))
        m_SelectedCellMap.erase(key);
    else if (!(cell->state & GVIS_SELECTED) && (state & GVIS_SELECTED))
        m_SelectedCellMap[key] = CCellID(nRow, nCol);
    cell->state = state;
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->state : 0;
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->nFormat = nFormat;
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->nFormat : 0;
}

BOOL CGridCtrl::SetItemBkColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->crBkClr = cr;
    return TRUE;
}

COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->crBkClr : 0;
}

BOOL CGridCtrl::SetItemFgColour(int nRow, int nCol, COLORREF cr)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    cell->crFgClr = cr;
    return TRUE;
}

COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->crFgClr : 0;
}

BOOL CGridCtrl::SetItemFont(int nRow, int nCol, const LOGFONT* lf)
{
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell || !lf)
        return FALSE;
    // The description is copied, so the caller's LOGFONT need not outlive the call.
    cell->font = std::make_shared<const LOGFONT>(*lf);
    return TRUE;
}

// Never null: an index outside the grid, or a cell without its own font, yields the grid's
// description. The pointer can go stale when the cell's font is replaced or reset, so copy the
// value to keep it.
const LOGFONT* CGridCtrl::GetItemFont(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell && cell->font ? cell->font.get() : &m_Logfont;
}

// Indexes both above 0 address one cell; anything else addresses the whole grid. Marking a cell
// also marks the grid, but clearing a cell leaves the grid's mark alone. Once the grid itself is
// unmarked, the flag is removed from its cells as well.
void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol)
{
    if (nRow > 0 && nCol > 0) {
        if (bModified) {
            SetItemState(nRow, nCol, GetItemState(nRow, nCol) | GVIS_MODIFIED);
            m_bModified = TRUE;
        } else {
            SetItemState(nRow, nCol, GetItemState(nRow, nCol) & ~GVIS_MODIFIED);
        }
    } else {
        m_bModified = bModified;
    }
    if (!m_bModified) {
        for (int row = 0; row < m_nRows; ++row)
            for (int col = 0; col < m_nCols; ++col)
                SetItemState(row, col, GetItemState(row, col) & ~GVIS_MODIFIED);
    }
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const
{
    if (nRow > 0 && nCol > 0)
        return (GetItemState(nRow, nCol) & GVIS_MODIFIED) ? TRUE : FALSE;
    return m_bModified;
}

BOOL CGridCtrl::IsValid(int nRow, int nCol) const
{
    return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols;
}

// Besides the outer limits this requires the minimum not to exceed the maximum, so an inverted
// range is refused.
BOOL CGridCtrl::IsValid(const CCellRange& range) const
{
    return range.GetMinRow() >= 0 && range.GetMinCol() >= 0 && range.GetMaxRow() >= 0 && range.GetMaxCol() >= 0 &&
           range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols && range.GetMinRow() <= range.GetMaxRow() &&
           range.GetMinCol() <= range.GetMaxCol();
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    // Three locks apply: the read-only value set by a merge, the switch for the whole grid, and
    // the cell's own read-only flag. One of them is enough to refuse editing.
    if (!cell || cell->m_nReadOnly != 0 || !m_bEditable)
        return FALSE;
    return (cell->state & GVIS_READONLY) ? FALSE : TRUE;
}

// ---- settings ----

void CGridCtrl::SetGridLines(int nWhichLines)
{
    m_nGridLines = nWhichLines;
    if (GetSafeHwnd())
        Invalidate();
}

void CGridCtrl::EnableSelection(BOOL bEnable)
{
    ResetSelectedRange();
    m_bEnableSelection = bEnable;
    ResetSelectedRange();
}

// The previous mode is returned so that a caller can restore it.
int CGridCtrl::SetMouseMode(int nMode)
{
    const int previous = m_MouseMode;
    m_MouseMode = nMode;
    return previous;
}

// ---- sizes ----

int CGridCtrl::GetRowHeight(int nRow) const
{
    return nRow < 0 || nRow >= m_nRows ? -1 : static_cast<int>(m_arRowHeights[static_cast<size_t>(nRow)]);
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    return nCol < 0 || nCol >= m_nCols ? -1 : static_cast<int>(m_arColWidths[static_cast<size_t>(nCol)]);
}

// Stores the height only; the scroll bars are not updated and nothing is redrawn, so the caller
// has to do that after its changes.
BOOL CGridCtrl::SetRowHeight(int nRow, int height)
{
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return FALSE;
    m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(height);
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return FALSE;
    m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const
{
    int height = 0;
    for (int row = 0; row < m_nFixedRows; ++row)
        height += GetRowHeight(row);
    return height;
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col)
        width += GetColumnWidth(col);
    return width;
}

long CGridCtrl::GetVirtualWidth() const
{
    long width = 0;
    for (UINT w : m_arColWidths)
        width += static_cast<long>(w);
    return width;
}

long CGridCtrl::GetVirtualHeight() const
{
    long height = 0;
    for (UINT h : m_arRowHeights)
        height += static_cast<long>(h);
    return height;
}

CSize CGridCtrl::GetTextExtent(const CString& str, BOOL bBold)
{
    // Measuring needs a device context of the window, so before creation the result is 0 by 0,
    // without margins.
    if (!GetSafeHwnd())
        return CSize(0, 0);
    CClientDC dc(this);
    LOGFONT lf = m_Logfont;
    if (bBold)
        lf.lfWeight = 600;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    CSize size = dc.GetTextExtent(str);
    // The old font goes back before the local one is destroyed, as a font must not be deleted
    // while selected in a device context.
    dc.SelectObject(oldFont);
    // One margin is added on each side: with a margin of 4, a text of 30 by 12 gives 38 by 20.
    size.cx += 2 * m_nMargin;
    size.cy += 2 * m_nMargin;
    return size;
}

CSize CGridCtrl::GetCellExtent(int nRow, int nCol, CDC* pDC)
{
    LOGFONT lf = *GetItemFont(nRow, nCol);
    // Fixed cells are measured at weight 600, the same as the headings in GetTextExtent.
    if (IsCellFixed(nRow, nCol))
        lf.lfWeight = 600;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);
    const CSize text = pDC->GetTextExtent(GetItemText(nRow, nCol));
    pDC->SelectObject(oldFont);
    CSize image(0, 0);
    const int iImage = GetItemImage(nRow, nCol);
    // An index outside the image list takes no room, just as -1 does for a cell without a picture.
    if (m_pImageList && iImage >= 0 && iImage < m_pImageList->GetImageCount())
        image = CSize(m_pImageList->GetImageSize().cx + 1, m_pImageList->GetImageSize().cy + 1);
    // For a text of 40 by 12, a margin of 4 and a 16 by 16 picture the width is 40 + 16 + 17 = 73,
    // and the height is the larger of 20 and 17.
    return CSize(text.cx + 4 * m_nMargin + image.cx, std::max<LONG>(text.cy + 2 * m_nMargin, image.cy));
}

// Fits the column to its widest cell, fixed rows included. A merged cell counts with its full text
// against its own column, whatever it spans.
BOOL CGridCtrl::AutoSizeColumn(int nCol)
{
    if (nCol < 0 || nCol >= m_nCols || !GetSafeHwnd())
        return FALSE;
    CClientDC dc(this);
    LONG width = 0;
    for (int row = 0; row < m_nRows; ++row)
        width = std::max(width, GetCellExtent(row, nCol, &dc).cx);
    m_arColWidths[static_cast<size_t>(nCol)] = static_cast<UINT>(width);
    ResetScrollBars();
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow)
{
    if (nRow < 0 || nRow >= m_nRows || !GetSafeHwnd())
        return FALSE;
    CClientDC dc(this);
    LONG height = 0;
    for (int col = 0; col < m_nCols; ++col)
        height = std::max(height, GetCellExtent(nRow, col, &dc).cy);
    m_arRowHeights[static_cast<size_t>(nRow)] = static_cast<UINT>(height);
    ResetScrollBars();
    return TRUE;
}

void CGridCtrl::AutoSizeColumns()
{
    for (int col = 0; col < m_nCols; ++col)
        AutoSizeColumn(col);
}

void CGridCtrl::AutoSizeRows()
{
    for (int row = 0; row < m_nRows; ++row)
        AutoSizeRow(row);
}

void CGridCtrl::AutoSize()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    // Sizes only grow in the loop below, so they start at 0; otherwise a column could never become
    // narrower than it was.
    std::fill(m_arColWidths.begin(), m_arColWidths.end(), 0U);
    std::fill(m_arRowHeights.begin(), m_arRowHeights.end(), 0U);
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col) {
            const CSize size = GetCellExtent(row, col, &dc);
            auto& width = m_arColWidths[static_cast<size_t>(col)];
            auto& height = m_arRowHeights[static_cast<size_t>(row)];
            width = std::max(width, static_cast<UINT>(size.cx));
            height = std::max(height, static_cast<UINT>(size.cy));
        }
    }
    if (m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
}

namespace {
// Spreads the spare pixels over the sizes: each gets the same share, the rest one each from the first.
void SpreadSpare(std::vector<UINT>& sizes, long spare)
{
    if (sizes.empty())
        return;
    const auto count = static_cast<long>(sizes.size());
    // Division cuts towards zero, so the rest carries the sign of the spare. 7 over three columns
    // gives 3, 2 and 2 more pixels; -7 has share -2 and rest 1, which gives -3, -2 and -2.
    const long share = spare / count;
    const long rest = std::labs(spare) % count;
    for (long i = 0; i < count; ++i) {
        long size = static_cast<long>(sizes[static_cast<size_t>(i)]) + share;
        if (i < rest)
            size += spare > 0 ? 1 : -1;
        sizes[static_cast<size_t>(i)] = static_cast<UINT>(size);
    }
}
}  // namespace

void CGridCtrl::ExpandColumnsToFit()
{
    if (m_nCols <= 0)
        return;
    CRect rect;
    GetClientRect(&rect);
    // The spare is negative when the columns are wider than the client area, and they shrink then.
    SpreadSpare(m_arColWidths, rect.Width() - GetVirtualWidth());
    if (m_bAllowDraw)
        Invalidate();
}

void CGridCtrl::ExpandRowsToFit()
{
    if (m_nRows <= 0)
        return;
    CRect rect;
    GetClientRect(&rect);
    SpreadSpare(m_arRowHeights, rect.Height() - GetVirtualHeight());
    if (m_bAllowDraw)
        Invalidate();
}

void CGridCtrl::ExpandToFit()
{
    // Each pass measures the client area anew. The second column pass corrects the widths if that
    // area has changed meanwhile; otherwise the spare is 0 and the widths stay.
    ExpandColumnsToFit();
    ExpandRowsToFit();
    ExpandColumnsToFit();
}

// ---- merges ----

void CGridCtrl::SetCellCombine(int nRow, int nCol, int nExtraRows, int nExtraCols, int nReadOnly)
{
    // The sign of the extents is dropped, so a block always runs down and right from its master.
    nExtraRows = std::abs(nExtraRows);
    nExtraCols = std::abs(nExtraCols);
    const int lastRow = nRow + nExtraRows;
    const int lastCol = nCol + nExtraCols;
    if (!IsValid(nRow, nCol) || !IsValid(lastRow, lastCol) || IsCellFixed(nRow, nCol))
        return;
    // The whole block is checked before any cell changes, so a refused merge leaves the grid as it
    // was. A cell may belong to one block only, hence the test for covered cells and for masters.
    for (int row = nRow; row <= lastRow; ++row) {
        for (int col = nCol; col <= lastCol; ++col) {
            const CGridCell* cell = GetCell(row, col);
            if (!cell || cell->m_nCovered || cell->m_nExtraRows > 0 || cell->m_nExtraCols > 0)
                return;
        }
    }
    for (int row = nRow; row <= lastRow; ++row) {
        for (int col = nCol; col <= lastCol; ++col) {
            CGridCell* cell = GetCell(row, col);
            // The read-only value goes to the covered cells too. With both extents 0 it is the
            // only thing changed, on the single cell.
            cell->m_nReadOnly = nReadOnly;
            // Merging from (2,1) with 1 extra row and 2 extra columns spans rows 2 to 3 and
            // columns 1 to 3. Cell (2,1) stores the extents 1 and 2, and the other five cells
            // store (2,1) as their master.
            if (row == nRow && col == nCol) {
                if (nExtraRows > 0) {
                    cell->m_nJoinBottom = 1;
                    cell->m_nExtraRows = nExtraRows;
                }
                if (nExtraCols > 0) {
                    cell->m_nJoinRight = 1;
                    cell->m_nExtraCols = nExtraCols;
                }
                continue;
            }
            cell->m_nCovered = 1;
            cell->m_nMasterRow = nRow;
            cell->m_nMasterCol = nCol;
            // The join marks tell that the block continues beyond that edge of the cell. In the
            // block above, (2,3) joins only downwards, (3,2) only to the right, and (3,3) neither
            // way.
            cell->m_nJoinRight = col != lastCol ? 1 : 0;
            cell->m_nJoinBottom = row != lastRow ? 1 : 0;
        }
    }
}

// The variant for headings. It tests the far corner for being fixed, where SetCellCombine tests
// the first cell for not being so. No join marks or read-only values are set here.
void CGridCtrl::SetFixedCellCombine(int nRow, int nCol, int nExtraRows, int nExtraCols)
{
    nExtraRows = std::abs(nExtraRows);
    nExtraCols = std::abs(nExtraCols);
    const int lastRow = nRow + nExtraRows;
    const int lastCol = nCol + nExtraCols;
    if (!IsValid(nRow, nCol) || !IsValid(lastRow, lastCol) || !IsCellFixed(lastRow, lastCol))
        return;
    for (int row = nRow; row <= lastRow; ++row) {
        for (int col = nCol; col <= lastCol; ++col) {
            const CGridCell* cell = GetCell(row, col);
            if (!cell || cell->m_nCovered || cell->m_nExtraRows > 0 || cell->m_nExtraCols > 0)
                return;
        }
    }
    CGridCell* master = GetCell(nRow, nCol);
    if (nExtraRows > 0)
        master->m_nExtraRows = nExtraRows;
    if (nExtraCols > 0)
        master->m_nExtraCols = nExtraCols;
    for (int row = nRow; row <= lastRow; ++row) {
        for (int col = nCol; col <= lastCol; ++col) {
            if (row == nRow && col == nCol)
                continue;
            CGridCell* cell = GetCell(row, col);
            cell->m_nCovered = 1;
            cell->m_nMasterRow = nRow;
            cell->m_nMasterCol = nCol;
        }
    }
}

void CGridCtrl::UndoCellCombine(int nRow, int nCol)
{
    CGridCell* master = GetCell(nRow, nCol);
    // Only the master's indexes undo a block; a covered cell has no extent of its own, so the call
    // returns without change.
    if (!master || (master->m_nExtraRows == 0 && master->m_nExtraCols == 0))
        return;
    // The far corner is taken before the master's extents are cleared at the end.
    const int lastRow = nRow + master->m_nExtraRows;
    const int lastCol = nCol + master->m_nExtraCols;
    for (int row = nRow; row <= lastRow; ++row) {
        for (int col = nCol; col <= lastCol; ++col) {
            CGridCell* cell = GetCell(row, col);
            if (!cell || (row == nRow && col == nCol))
                continue;
            // The read-only value is cleared along with the merge, so the former block becomes
            // editable again as far as the grid's switch and the cell flags allow.
            cell->m_nCovered = cell->m_nMasterRow = cell->m_nMasterCol = cell->m_nReadOnly = 0;
            if (col != lastCol)
                cell->m_nJoinRight = 0;
            if (row != lastRow)
                cell->m_nJoinBottom = 0;
        }
    }
    master->m_nReadOnly = master->m_nJoinRight = master->m_nJoinBottom = 0;
    master->m_nExtraCols = master->m_nExtraRows = 0;
}

// Finds the corners of a block from any of its cells, going through the stored master when the
// cell is covered. In a block from (2,1) to (3,3), asking for (3,2) gives those two corners. FALSE
// means that the cell is to be treated as a single one.
BOOL CGridCtrl::GetMergeBlock(int nRow, int nCol, CCellID& master, CCellID& last) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    if (!cell)
        return FALSE;
    if (cell->m_nCovered) {
        const CGridCell* owner = GetCell(cell->m_nMasterRow, cell->m_nMasterCol);
        // A covered cell whose master is gone or no longer spans anything stands alone.
        if (!owner || !owner->IsMaster())
            return FALSE;
        master = CCellID(cell->m_nMasterRow, cell->m_nMasterCol);
        last = CCellID(master.row + owner->m_nExtraRows, master.col + owner->m_nExtraCols);
        // The far corner can lie outside the grid once rows or columns have been removed. The
        // outputs are already written by then, so they may be used only when the result is TRUE.
        return IsValid(last);
    }
    if (!cell->IsMaster())
        return FALSE;
    master = CCellID(nRow, nCol);
    last = CCellID(nRow + cell->m_nExtraRows, nCol + cell->m_nExtraCols);
    return IsValid(last);
}
