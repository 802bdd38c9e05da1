// Painting, geometry and scrolling of the grid.

#include "viewkit/grid/CGridCtrl.h"
#include "viewkit/grid/CMemDC.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <algorithm>

namespace {
constexpr UINT kMergedHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// A straight line from one point to another, drawn in short pieces where the device's
// pixels are the drawing's (a line there leaves out its last pixel, so the pieces meet
// without overlapping): the painter hands the pixels of a long inverting line to other
// threads, which costs far more than the line itself.
void StraightLine(CDC* pDC, CPoint from, CPoint to)
{
    // Both ends have to share an x or a y, since the pieces below follow one axis. Under another
    // mapping mode a logical unit need not be a pixel, so the line is drawn whole there.
    if (pDC->GetMapMode() != MM_TEXT) {
        pDC->MoveTo(from.x, from.y);
        pDC->LineTo(to.x, to.y);
        return;
    }
    constexpr int kPiece = 64;
    const bool vertical = from.x == to.x;
    int first = vertical ? from.y : from.x;
    int end = vertical ? to.y : to.x;
    if (end < first) {
        // Going back the line leaves out the pixel at its far end, not at its start.
        std::swap(first, end);
        // From 9 back to 0 the device draws pixels 9 to 1; after the swap and this shift the loop
        // runs from 1 up to 10 and draws the same ones.
        ++first;
        ++end;
    }
    for (int pos = first; pos < end; pos += kPiece) {
        const int stop = std::min(pos + kPiece, end);
        pDC->MoveTo(vertical ? from.x : pos, vertical ? pos : from.y);
        pDC->LineTo(vertical ? from.x : stop, vertical ? stop : from.y);
    }
}
}  // namespace

// ---- painting ----

void CGridCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect clip;
    if (dc.GetClipBox(&clip) == NULLREGION)
        return;
    if (m_bDoubleBuffer) {
        // The inner block matters: CMemDC copies its picture to the window in its destructor,
        // which has to happen before the sizing bar is inverted on top.
        CMemDC memDC(&dc, clip, m_PaintBitmap);
        OnDraw(&memDC);
    } else {
        OnDraw(&dc);
    }
    // A negative position means no bar. The two-pixel bar is inverted after the cells are drawn,
    // so that a repaint does not wipe it out.
    if (m_nSizingBarPos >= 0) {
        CRect bar(clip);
        if (m_bSizingBarVertical) {
            bar.left = m_nSizingBarPos;
            bar.right = m_nSizingBarPos + 2;
        } else {
            bar.top = m_nSizingBarPos;
            bar.bottom = m_nSizingBarPos + 2;
        }
        dc.InvertRect(&bar);
    }
}

// Reports the background as erased so that Windows does not clear the window before a paint;
// OnDraw fills it instead through EraseBkgnd.
BOOL CGridCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// Fills the clip in up to five parts: the fixed columns, the fixed rows, the body, and the empty
// space right of and below the last cells. The visible rectangle starts at 0, 0 and ends where the
// shown cells end, so it includes the headings, and the body fill has to be pushed past them.
void CGridCtrl::EraseBkgnd(CDC* pDC)
{
    CRect clip;
    if (pDC->GetClipBox(&clip) == NULLREGION)
        return;
    CRect visible;
    GetVisibleNonFixedCellRange(&visible);
    const int fixedColWidth = GetFixedColumnWidth();
    const int fixedRowHeight = GetFixedRowHeight();
    if (clip.left < fixedColWidth && clip.top < visible.bottom)
        pDC->FillSolidRect(CRect(clip.left, clip.top, fixedColWidth, visible.bottom), m_crFixedBkColour);
    if (clip.top < fixedRowHeight && clip.right > fixedColWidth && clip.left < visible.right)
        pDC->FillSolidRect(CRect(fixedColWidth - 1, clip.top, visible.right, fixedRowHeight), m_crFixedBkColour);
    CRect body;
    if (body.IntersectRect(&visible, &clip)) {
        body.left = std::max<LONG>(body.left, fixedColWidth);
        body.top = std::max<LONG>(body.top, fixedRowHeight);
        pDC->FillSolidRect(&body, m_crTextBkColour);
    }
    if (visible.right < clip.right)
        pDC->FillSolidRect(CRect(visible.right, clip.top, clip.right, clip.bottom), m_crBkColour);
    if (visible.bottom < clip.bottom && clip.left < visible.right)
        pDC->FillSolidRect(CRect(clip.left, visible.bottom, visible.right, clip.bottom), m_crBkColour);
}

// Paints the background first, then the corner, the fixed columns, the fixed rows and the body,
// and the grid lines last. The lines invert what lies beneath, so they need the finished cells,
// and cells drawn after them would cover them.
void CGridCtrl::OnDraw(CDC* pDC)
{
    CRect clip;
    if (pDC->GetClipBox(&clip) == NULLREGION)
        return;
    EraseBkgnd(pDC);
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    CRect visibleRect;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visibleRect);

    // The corner.
    CRect rect;
    // Cell rectangles include their right and bottom pixels. Starting from -1, widths of 50 and 80
    // give 0 to 49 and then 50 to 129.
    rect.bottom = -1;
    for (int row = 0; row < m_nFixedRows; ++row) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        for (int col = 0; col < m_nFixedCols; ++col) {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            DrawFixedCell(pDC, row, col, rect);
        }
    }
    // Fixed columns of the visible rows, fixed rows of the visible columns, then the body.
    const auto drawBlock = [&](int firstRow, int lastRow, int top, int firstCol, int lastCol, int left, bool fixed) {
        CRect cell;
        cell.bottom = top - 1;
        for (int row = firstRow; row <= lastRow; ++row) {
            cell.top = cell.bottom + 1;
            cell.bottom = cell.top + GetRowHeight(row) - 1;
            if (cell.top > clip.bottom)
                break;
            // A row before the clip is skipped but has already moved the running position along,
            // which the rows after it depend on.
            if (cell.bottom < clip.top)
                continue;
            cell.right = left - 1;
            for (int col = firstCol; col <= lastCol; ++col) {
                cell.left = cell.right + 1;
                cell.right = cell.left + GetColumnWidth(col) - 1;
                if (cell.left > clip.right)
                    break;
                if (cell.right < clip.left)
                    continue;
                if (fixed)
                    DrawFixedCell(pDC, row, col, cell);
                else
                    DrawCell(pDC, row, col, cell);
            }
        }
    };
    drawBlock(visible.GetMinRow(), visible.GetMaxRow(), fixedRowHeight, 0, m_nFixedCols - 1, 0, true);
    drawBlock(0, m_nFixedRows - 1, 0, visible.GetMinCol(), visible.GetMaxCol(), fixedColWidth, true);
    drawBlock(visible.GetMinRow(), visible.GetMaxRow(), fixedRowHeight, visible.GetMinCol(), visible.GetMaxCol(),
              fixedColWidth, false);
    DrawGridLines(pDC, visible, visibleRect);
}

// The lines are inverted over what lies beneath; drawing a segment again inside a merged
// block takes it away.
void CGridCtrl::DrawGridLines(CDC* pDC, const CCellRange& visible, const CRect& visibleRect)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, m_crGridColour))
        return;
    CPen* oldPen = pDC->SelectObject(&pen);
    const int oldRop = pDC->SetROP2(R2_NOT);
    const int fixedRowHeight = GetFixedRowHeight();
    const int fixedColWidth = GetFixedColumnWidth();
    // Gives the window x of a visible body column by adding up widths from the first visible one,
    // so it must not be asked about a column scrolled away to the left.
    const auto colLeft = [&](int col) {
        int x = fixedColWidth;
        for (int c = visible.GetMinCol(); c < col; ++c)
            x += GetColumnWidth(c);
        return x;
    };
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        // Lines lie on the last pixel of a column, the same one as the cell rectangle's right
        // edge: headings 40 wide and a first column of 60 put the line at 99.
        int x = fixedColWidth - 1;
        for (int col = visible.GetMinCol(); col <= visible.GetMaxCol(); ++col) {
            x += GetColumnWidth(col);
            StraightLine(pDC, CPoint(x, fixedRowHeight), CPoint(x, visibleRect.bottom));
            int top = fixedRowHeight;
            for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
                const CGridCell* cell = GetCell(row, col);
                if (cell && cell->m_nJoinRight == 1) {
                    StraightLine(pDC, CPoint(x, top), CPoint(x, top + GetRowHeight(row)));
                }
                top += GetRowHeight(row);
            }
        }
    }
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        int y = fixedRowHeight - 1;
        for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
            y += GetRowHeight(row);
            StraightLine(pDC, CPoint(fixedColWidth, y), CPoint(visibleRect.right, y));
            for (int col = visible.GetMinCol(); col <= visible.GetMaxCol(); ++col) {
                const CGridCell* cell = GetCell(row, col);
                if (cell && cell->m_nJoinBottom == 1) {
                    const int left = colLeft(col);
                    StraightLine(pDC, CPoint(left - 1, y), CPoint(left + GetColumnWidth(col) - 1, y));
                }
            }
        }
    }
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldPen);
}

namespace {
bool SameFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfEscapement == b.lfEscapement && a.lfFaceName == b.lfFaceName;
}
}  // namespace

// Keeps one font object and rebuilds it when the wanted font changes, since neighbouring cells
// often share one. The pointer is good until a call with a different font, so the drawing methods
// select the old font back before they return.
CFont* CGridCtrl::CellFont(const LOGFONT& lf)
{
    if (!m_CellFont.IsCreated() || !SameFont(lf, m_CellLogfont)) {
        m_CellFont.DeleteObject();
        m_CellFont.CreateFontIndirect(&lf);
        m_CellLogfont = lf;
    }
    return &m_CellFont;
}

// Finds the block a cell belongs to, turns nRow and nCol into its master cell and stretches rect
// over the block. Returns FALSE and changes nothing for a cell outside a merge. A covered cell
// therefore draws the master's text across the block, even when the master itself is scrolled
// away.
BOOL CGridCtrl::MergedRect(int& nRow, int& nCol, CRect& rect, BOOL bFixed) const
{
    CCellID master, last;
    if (!GetMergeBlock(nRow, nCol, master, last))
        return FALSE;
    nRow = master.row;
    nCol = master.col;
    CRect lastRect;
    if (!GetCellRect(last, &lastRect))
        return TRUE;
    rect.right = lastRect.right;
    rect.bottom = lastRect.bottom;
    const CCellID topLeft = GetTopleftNonFixedCell();
    CCellID first = master;
    // GetCellOrigin fails for a cell scrolled off, so the start is moved to the first one still
    // shown: a body block of columns 2 to 5 with column 4 at the left begins at column 4.
    if (!bFixed)
        first = CCellID(std::max(master.row, topLeft.row), std::max(master.col, topLeft.col));
    else if (last.col > m_nFixedCols)
        first = CCellID(master.row, std::max(master.col, topLeft.col));
    else if (last.row > m_nFixedRows)
        first = CCellID(std::max(master.row, topLeft.row), master.col);
    CPoint origin;
    if (GetCellOrigin(first, &origin)) {
        rect.left = origin.x;
        rect.top = origin.y;
    }
    return TRUE;
}

// Draws a heading cell; a merged one is drawn as its master over the block. The rectangle comes by
// value, so MergedRect and the deflating below do not disturb the caller's running positions.
// Returns FALSE when drawing is off or the item cannot be read.
BOOL CGridCtrl::DrawFixedCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL)
{
    if (!m_bAllowDraw)
        return FALSE;
    const BOOL merged = MergedRect(nRow, nCol, rect, TRUE);
    GV_ITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_IMAGE | GVIF_BKCLR | GVIF_FGCLR;
    item.row = nRow;
    item.col = nCol;
    if (!GetItem(&item))
        return FALSE;
    if (merged) {
        const CGridCell* master = GetCell(nRow, nCol);
        if (nRow + master->m_nExtraRows <= m_nFixedRows)
            item.nFormat = kMergedHeadingFormat;
    }
    if (!pDC->IsPrinting())
        pDC->FillSolidRect(&rect, item.crBkClr == CLR_DEFAULT ? m_crFixedBkColour : item.crBkClr);
    pDC->SetTextColor(item.crFgClr == CLR_DEFAULT ? m_crFixedTextColour : item.crFgClr);
    const int saved = pDC->SaveDC();
    // A copy, so the heavier weight for a focused line does not reach the font that GetItemFont
    // points to.
    LOGFONT lf = *GetItemFont(nRow, nCol);
    const CCellID focus = m_idCurrentCell;
    // A heading in the current cell's row or column is marked with heavier text and a sunken edge;
    // others get a raised look.
    const bool focusLine = IsValid(focus) && (focus.row == nRow || focus.col == nCol);
    if (focusLine)
        lf.lfWeight = 600;
    CFont* oldFont = pDC->SelectObject(CellFont(lf));
    if (focusLine) {
        rect.right++;
        rect.bottom++;
        pDC->DrawEdge(&rect, BDR_SUNKENINNER, BF_RECT);
        rect.DeflateRect(1, 1);
    } else {
        CPen lightPen(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT));
        CPen darkPen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
        CPen* oldPen = pDC->SelectObject(&lightPen);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.left, rect.top);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(&darkPen);
        pDC->MoveTo(rect.right, rect.top);
        pDC->LineTo(rect.right, rect.bottom);
        pDC->LineTo(rect.left, rect.bottom);
        pDC->SelectObject(oldPen);
        rect.DeflateRect(1, 1);
    }
    pDC->SetBkMode(TRANSPARENT);
    rect.DeflateRect(m_nMargin, 0);
    if (m_pImageList && item.iImage >= 0 && item.iImage < m_pImageList->GetImageCount()) {
        m_pImageList->Draw(pDC, item.iImage, rect.TopLeft(), 0);
        // Text starts after the image: with an image 16 wide and a margin of 3 it moves right by
        // 19.
        rect.left += m_pImageList->GetImageSize().cx + m_nMargin;
    }
    pDC->DrawText(item.szText, &rect, item.nFormat);
    pDC->SelectObject(oldFont);
    pDC->RestoreDC(saved);
    return TRUE;
}

BOOL CGridCtrl::DrawCell(CDC* pDC, int nRow, int nCol, CRect rect, BOOL)
{
    if (!m_bAllowDraw)
        return FALSE;
    // From here on nRow and nCol name the master of a merge, so text, state and colours are read
    // from it.
    MergedRect(nRow, nCol, rect, FALSE);
    GV_ITEM item;
    item.mask = GVIF_TEXT | GVIF_FORMAT | GVIF_STATE | GVIF_IMAGE | GVIF_BKCLR | GVIF_FGCLR;
    item.row = nRow;
    item.col = nCol;
    if (!GetItem(&item))
        return FALSE;
    const COLORREF background = item.crBkClr == CLR_DEFAULT ? m_crTextBkColour : item.crBkClr;
    const COLORREF text = item.crFgClr == CLR_DEFAULT ? m_crTextColour : item.crFgClr;
    const int saved = pDC->SaveDC();
    pDC->SetBkMode(TRANSPARENT);
    // FillSolidRect stops short of the right and bottom edge, so both grow by one to reach the
    // cell's last pixels.
    const CRect filled(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    // Focus wins over selection, and neither shows in print. The frame from Rectangle ends one
    // pixel short of rect.right and rect.bottom, where the grid lines run.
    if (!pDC->IsPrinting() && (item.state & GVIS_FOCUSED)) {
        pDC->FillSolidRect(&filled, background);
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&rect);
        pDC->SetTextColor(text);
        rect.DeflateRect(1, 1);
    } else if (!pDC->IsPrinting() && (item.state & GVIS_SELECTED)) {
        pDC->FillSolidRect(&filled, GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        pDC->FillSolidRect(&filled, background);
        pDC->SetTextColor(text);
    }
    // The drop mark is a frame with an empty brush, so it adds to the look chosen above instead of
    // replacing it.
    if (!pDC->IsPrinting() && (item.state & GVIS_DROPHILITED)) {
        pDC->SelectStockObject(BLACK_PEN);
        pDC->SelectStockObject(NULL_BRUSH);
        pDC->Rectangle(&rect);
    }
    CFont* oldFont = pDC->SelectObject(CellFont(*GetItemFont(nRow, nCol)));
    rect.DeflateRect(m_nMargin, 0);
    if (m_pImageList && item.iImage >= 0 && item.iImage < m_pImageList->GetImageCount()) {
        m_pImageList->Draw(pDC, item.iImage, rect.TopLeft(), 0);
        rect.left += m_pImageList->GetImageSize().cx + m_nMargin;
    }
    pDC->DrawText(item.szText, &rect, item.nFormat);
    pDC->SelectObject(oldFont);
    pDC->RestoreDC(saved);
    return TRUE;
}

// Without a device context the cell's part of the window is repainted: a window draws
// only while it paints here.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC* pDC)
{
    CRect rect;
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect))
        return FALSE;
    const BOOL fixed = IsCellFixed(nRow, nCol);
    // This path just marks the area, and the cell is drawn at the next paint through OnPaint. For
    // a cell in a merge the area covers the block, because a change to the master shows there.
    if (!pDC) {
        int row = nRow, col = nCol;
        MergedRect(row, col, rect, fixed);
        const CRect area(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
        InvalidateRect(&area, FALSE);
        return TRUE;
    }
    if (fixed) {
        const CGridCell* cell = GetCell(nRow, nCol);
        if (cell && cell->m_nCovered && IsValid(cell->m_nMasterRow, cell->m_nMasterCol)) {
            const int masterRow = cell->m_nMasterRow;
            const int masterCol = cell->m_nMasterCol;
            nRow = masterRow;
            nCol = masterCol;
        }
        return DrawFixedCell(pDC, nRow, nCol, rect, TRUE);
    }
    MergedRect(nRow, nCol, rect, FALSE);
    const BOOL drawn = DrawCell(pDC, nRow, nCol, rect, TRUE);
    CPen pen;
    if (pen.CreatePen(PS_SOLID, 0, m_crGridColour)) {
        CPen* oldPen = pDC->SelectObject(&pen);
        if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
            pDC->MoveTo(rect.left, rect.bottom);
            pDC->LineTo(rect.right + 1, rect.bottom);
        }
        if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
            pDC->MoveTo(rect.right, rect.top);
            pDC->LineTo(rect.right, rect.bottom + 1);
        }
        pDC->SelectObject(oldPen);
    }
    return drawn;
}

// Redraws each cell of the row and returns TRUE only if all succeeded. RedrawCell stands before
// the && so that one failure, such as a cell scrolled out of view, does not stop the rest.
BOOL CGridCtrl::RedrawRow(int row)
{
    BOOL all = TRUE;
    for (int col = 0; col < m_nCols; ++col)
        all = RedrawCell(row, col) && all;
    return all;
}

BOOL CGridCtrl::RedrawColumn(int col)
{
    BOOL all = TRUE;
    for (int row = 0; row < m_nRows; ++row)
        all = RedrawCell(row, col) && all;
    return all;
}

// Redraw requests made while drawing is off are dropped, so switching it on again repaints the
// whole window. The flag is stored before ResetScrollBars, which does nothing while drawing is
// off.
void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars)
{
    if (bAllowDraw && !m_bAllowDraw)
        Invalidate();
    m_bAllowDraw = bAllowDraw;
    if (bResetScrollBars)
        ResetScrollBars();
}

BOOL CGridCtrl::InvalidateCellRect(const CCellID& cell)
{
    CRect rect;
    if (!GetSafeHwnd() || !m_bAllowDraw || !IsCellVisible(cell) || !GetCellRect(cell, &rect))
        return FALSE;
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

BOOL CGridCtrl::InvalidateCellRect(const CCellRange& cellRange)
{
    if (!GetSafeHwnd() || !m_bAllowDraw)
        return FALSE;
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // Clamped to the visible body, because a corner scrolled off has no origin and
    // GetCellRangeRect would fail: rows 2 to 40 with 10 to 25 in view become 10 to 25. Headings in
    // the range are not invalidated.
    const CCellRange clipped(
        std::max(cellRange.GetMinRow(), visible.GetMinRow()), std::max(cellRange.GetMinCol(), visible.GetMinCol()),
        std::min(cellRange.GetMaxRow(), visible.GetMaxRow()), std::min(cellRange.GetMaxCol(), visible.GetMaxCol()));
    CRect rect;
    if (!GetCellRangeRect(clipped, &rect))
        return FALSE;
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, TRUE);
    return TRUE;
}

// ---- geometry ----

CCellID CGridCtrl::GetTopleftNonFixedCell() const
{
    const int vertScroll = GetScrollPos32(SB_VERT);
    const int horzScroll = GetScrollPos32(SB_HORZ);
    // Turns the pixel position of the scroll bar into a whole column. With columns 50 wide,
    // position 60 adds up 50 and then 100 and skips two columns, so a partly passed column counts
    // as scrolled off. The last column is the limit, which keeps one in view. Rows work the same
    // way.
    int col = m_nFixedCols;
    for (int right = 0; right < horzScroll && col < m_nCols - 1;)
        right += GetColumnWidth(col++);
    int row = m_nFixedRows;
    for (int bottom = 0; bottom < vertScroll && row < m_nRows - 1;)
        bottom += GetRowHeight(row++);
    return CCellID(row, col);
}

// Gives the window position of a cell's top left pixel. A fixed cell is counted from 0, a body
// cell from the end of the headings and the first visible cell: headings 40 wide, first visible
// column 3 and widths of 60 put column 5 at 160. An invalid cell or one scrolled off returns FALSE
// with p untouched, but a cell past the right or bottom of the window still has an origin.
BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p) const
{
    if (!IsValid(nRow, nCol))
        return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((nRow >= m_nFixedRows && nRow < topLeft.row) || (nCol >= m_nFixedCols && nCol < topLeft.col))
        return FALSE;
    p->x = 0;
    if (nCol < m_nFixedCols) {
        for (int col = 0; col < nCol; ++col)
            p->x += GetColumnWidth(col);
    } else {
        p->x = GetFixedColumnWidth();
        for (int col = topLeft.col; col < nCol; ++col)
            p->x += GetColumnWidth(col);
    }
    p->y = 0;
    if (nRow < m_nFixedRows) {
        for (int row = 0; row < nRow; ++row)
            p->y += GetRowHeight(row);
    } else {
        p->y = GetFixedRowHeight();
        for (int row = topLeft.row; row < nRow; ++row)
            p->y += GetRowHeight(row);
    }
    return TRUE;
}

// The right and bottom pixel belong to the cell, so an origin of 100 and a width of 60 give 100 to
// 159. Callers that pass the rectangle to calls which leave out the far edge add one.
BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) const
{
    CPoint origin;
    if (!GetCellOrigin(nRow, nCol, &origin))
        return FALSE;
    pRect->left = origin.x;
    pRect->top = origin.y;
    pRect->right = origin.x + GetColumnWidth(nCol) - 1;
    pRect->bottom = origin.y + GetRowHeight(nRow) - 1;
    return TRUE;
}

BOOL CGridCtrl::GetTextRect(int nRow, int nCol, LPRECT pRect) const
{
    const CGridCell* cell = GetCell(nRow, nCol);
    if (!cell || !GetCellRect(nRow, nCol, pRect))
        return FALSE;
    if (m_pImageList && cell->iImage >= 0 && cell->iImage < m_pImageList->GetImageCount())
        pRect->left += m_nMargin + m_pImageList->GetImageSize().cx;
    return TRUE;
}

BOOL CGridCtrl::GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect) const
{
    CPoint minOrigin, maxOrigin;
    if (!GetCellOrigin(cellRange.GetMinRow(), cellRange.GetMinCol(), &minOrigin) ||
        !GetCellOrigin(cellRange.GetMaxRow(), cellRange.GetMaxCol(), &maxOrigin))
        return FALSE;
    lpRect->left = minOrigin.x;
    lpRect->top = minOrigin.y;
    lpRect->right = maxOrigin.x + GetColumnWidth(cellRange.GetMaxCol()) - 1;
    lpRect->bottom = maxOrigin.y + GetRowHeight(cellRange.GetMaxRow()) - 1;
    return TRUE;
}

// Finds row and column separately, so a point can have a valid one of them and -1 for the other;
// IsValid on the result tells whether both were found.
CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck) const
{
    const CCellID topLeft = GetTopleftNonFixedCell();
    // One axis: the fixed span first, then the body from the first visible index.
    const auto find = [](int pos, int fixedSize, int fixedCount, int first, int count, bool allowFixed, auto sizeOf) {
        if (pos < 0 || (!allowFixed && pos < fixedSize))
            return -1;
        if (pos < fixedSize) {
            int end = 0;
            for (int i = 0; i < fixedCount; ++i) {
                end += sizeOf(i);
                if (end > pos)
                    return i;
            }
            return fixedCount;
        }
        if (first >= count)
            return -1;
        int end = fixedSize;
        // With headings 40 wide, first visible column 3 and widths of 60, position 110 lies past
        // the end at 100 but before 160, which gives column 4.
        for (int i = first; i < count; ++i) {
            end += sizeOf(i);
            if (end > pos)
                return i;
        }
        return -1;
    };
    CCellID cell;
    cell.col = find(point.x, GetFixedColumnWidth(), m_nFixedCols, topLeft.col, m_nCols, bAllowFixedCellCheck,
                    [this](int i) { return GetColumnWidth(i); });
    cell.row = find(point.y, GetFixedRowHeight(), m_nFixedRows, topLeft.row, m_nRows, bAllowFixedCellCheck,
                    [this](int i) { return GetRowHeight(i); });
    return cell;
}

// The last row and column are included even when the window cuts them off, and pRect then ends at
// the client edge. Headings 20 high and rows of 30 in a client height of 100 give ends at 50, 80
// and 110, so three rows are visible. Where the grid ends earlier, pRect ends with the last cell.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect) const
{
    CRect client;
    GetClientRect(&client);
    const CCellID topLeft = GetTopleftNonFixedCell();
    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom) {
            bottom = client.bottom;
            break;
        }
    }
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right) {
            right = client.right;
            break;
        }
    }
    if (pRect) {
        pRect->left = pRect->top = 0;
        pRect->right = right;
        pRect->bottom = bottom;
    }
    return CCellRange(topLeft.row, topLeft.col, std::min(row, m_nRows - 1), std::min(col, m_nCols - 1));
}

// Takes the same walk as GetVisibleNonFixedCellRange, but a last row or column that the window
// cuts off is left out. With ends at 50, 80 and 110 in a height of 100 two rows remain; one that
// ends exactly at 100 stays.
CCellRange CGridCtrl::GetUnobstructedNonFixedCellRange() const
{
    CRect client;
    GetClientRect(&client);
    const CCellID topLeft = GetTopleftNonFixedCell();
    int bottom = GetFixedRowHeight();
    int row = topLeft.row;
    for (; row < m_nRows; ++row) {
        bottom += GetRowHeight(row);
        if (bottom >= client.bottom)
            break;
    }
    int maxRow = std::min(row, m_nRows - 1);
    // If the first body row alone is too tall, the maximum can drop below the minimum; the range
    // is then invalid, which ResetScrollBars checks for.
    if (maxRow > 0 && bottom > client.bottom)
        --maxRow;
    int right = GetFixedColumnWidth();
    int col = topLeft.col;
    for (; col < m_nCols; ++col) {
        right += GetColumnWidth(col);
        if (right >= client.right)
            break;
    }
    int maxCol = std::min(col, m_nCols - 1);
    if (maxCol > 0 && right > client.right)
        --maxCol;
    return CCellRange(topLeft.row, topLeft.col, maxRow, maxCol);
}

// A cell counts as visible once its top left pixel lies inside the client area, even if the rest
// is cut off.
BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) const
{
    if (!GetSafeHwnd())
        return FALSE;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((nCol >= m_nFixedCols && nCol < topLeft.col) || (nRow >= m_nFixedRows && nRow < topLeft.row))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    int x = nCol < m_nFixedCols ? 0 : GetFixedColumnWidth();
    for (int col = nCol < m_nFixedCols ? 0 : topLeft.col; col <= nCol; ++col) {
        if (x >= client.right)
            return FALSE;
        x += GetColumnWidth(col);
    }
    int y = nRow < m_nFixedRows ? 0 : GetFixedRowHeight();
    for (int row = nRow < m_nFixedRows ? 0 : topLeft.row; row <= nRow; ++row) {
        if (y >= client.bottom)
            return FALSE;
        y += GetRowHeight(row);
    }
    return TRUE;
}

// Scrolls by the number of lines the cell lies outside the range measured at the start: with
// columns 3 to 7 in view, column 9 takes two steps right. SendMessage finishes each scroll before
// returning, so GetCellRect below sees the new position, and a cell still cut off gets one more
// step.
void CGridCtrl::EnsureVisible(int nRow, int nCol)
{
    const CCellRange visible = GetVisibleNonFixedCellRange();
    for (int i = 0; i < nCol - visible.GetMaxCol(); ++i)
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    for (int i = 0; i < visible.GetMinCol() - nCol; ++i)
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    for (int i = 0; i < nRow - visible.GetMaxRow(); ++i)
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    for (int i = 0; i < visible.GetMinRow() - nRow; ++i)
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    CRect rect, client;
    GetClientRect(&client);
    if (GetCellRect(nRow, nCol, &rect)) {
        if (rect.right > client.right)
            SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
        if (rect.bottom > client.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
}

// ---- scrolling ----

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos) const
{
    SCROLLINFO info;
    // Without a window or scroll data the grid reads as not scrolled. The track position is
    // fetched here because the scroll message itself carries just 16 bits of it.
    if (!GetSafeHwnd() || !GetScrollInfo(nBar, &info, bGetTrackPos ? SIF_TRACKPOS : SIF_POS))
        return 0;
    return bGetTrackPos ? info.nTrackPos : info.nPos;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = nPos;
    return SetScrollInfo(nBar, &info, bRedraw);
}

void CGridCtrl::ResetScrollBars()
{
    if (!m_bAllowDraw || !GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int fixedColWidth = GetFixedColumnWidth();
    const int fixedRowHeight = GetFixedRowHeight();
    const CRect body(client.left + fixedColWidth, client.top + fixedRowHeight, client.right, client.bottom);
    if (body.IsRectEmpty() || !IsValid(GetUnobstructedNonFixedCellRange()))
        return;
    SCROLLINFO info;
    info.fMask = SIF_PAGE;
    info.nPage = static_cast<UINT>(client.right - fixedColWidth);
    SetScrollInfo(SB_HORZ, &info, FALSE);
    info.nPage = static_cast<UINT>(client.bottom - fixedRowHeight);
    SetScrollInfo(SB_VERT, &info, FALSE);
    const long bodyHeight = GetVirtualHeight() - fixedRowHeight;
    const long bodyWidth = GetVirtualWidth() - fixedColWidth;
    // Rows of 1000 pixels in a body area 300 high give a maximum of 999 and a page of 300, so the
    // furthest position is 999 - 300 + 1 = 700. If the rows fit, the maximum is 0, which hides a
    // standard scroll bar.
    m_nVScrollMax = body.Height() < bodyHeight ? static_cast<int>(bodyHeight - 1) : 0;
    m_nHScrollMax = body.Width() < bodyWidth ? static_cast<int>(bodyWidth - 1) : 0;
    SetScrollRange(SB_VERT, 0, m_nVScrollMax, TRUE);
    SetScrollRange(SB_HORZ, 0, m_nHScrollMax, TRUE);
}

// Moving the focus to the grid also ends an open in-place editor, which would otherwise stay put
// while the cells move beneath it.
void CGridCtrl::SetFocusAndHideTip()
{
    if (CWnd::GetFocus() != this)
        SetFocus();
    m_TitleTip.HideTip();
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CWnd*)
{
    SetFocusAndHideTip();
    ScrollBy(SB_HORZ, nSBCode);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CWnd*)
{
    SetFocusAndHideTip();
    ScrollBy(SB_VERT, nSBCode);
}

// One scroll step of either bar; the vertical bar moves rows below the fixed rows, the
// horizontal one columns right of the fixed columns.
void CGridCtrl::ScrollBy(int nBar, UINT nSBCode)
{
    const bool vertical = nBar == SB_VERT;
    const int pos = GetScrollPos32(nBar);
    const CCellID topLeft = GetTopleftNonFixedCell();
    CRect client;
    GetClientRect(&client);
    const int fixedSize = vertical ? GetFixedRowHeight() : GetFixedColumnWidth();
    const int clientEnd = vertical ? client.bottom : client.right;
    const int scrollMax = vertical ? m_nVScrollMax : m_nHScrollMax;
    const int topIndex = vertical ? topLeft.row : topLeft.col;
    const int firstBody = vertical ? m_nFixedRows : m_nFixedCols;
    const auto sizeOf = [&](int i) { return vertical ? GetRowHeight(i) : GetColumnWidth(i); };
    // The body area, and a strip of it from one coordinate to another along the bar.
    const auto area = [&](int from, int to) {
        return vertical ? CRect(client.left, from, client.right, to) : CRect(from, client.top, to, client.bottom);
    };
    switch (nSBCode) {
    case SB_LINEUP:
        // The row or column that comes back sets the step. The second test keeps topIndex - 1 from
        // reaching into the headings.
        if (pos > 0 && topIndex > firstBody) {
            const int step = sizeOf(topIndex - 1);
            SetScrollPos32(nBar, std::max(0, pos - step));
            const CRect body = area(fixedSize, clientEnd);
            ScrollWindow(vertical ? 0 : step, vertical ? step : 0, &body);
            const CRect strip = area(fixedSize, fixedSize + step);
            InvalidateRect(&strip);
        }
        break;
    case SB_LINEDOWN:
        if (pos < scrollMax) {
            const int step = sizeOf(topIndex);
            SetScrollPos32(nBar, pos + step);
            // The bar may refuse to move past its end; shifting the pixels then would leave the
            // picture out of step with the position.
            if (GetScrollPos32(nBar) != pos) {
                // With headings of 20, a step of 30 and a client end of 200, pixels 50 to 200 move
                // to 20 to 170, and 170 to 200 is painted anew.
                const CRect body = area(fixedSize + step, clientEnd);
                ScrollWindow(vertical ? 0 : -step, vertical ? -step : 0, &body);
                const CRect strip = area(clientEnd - step, clientEnd);
                InvalidateRect(&strip);
            }
        }
        break;
    case SB_PAGEUP:
        if (pos > 0) {
            SetScrollPos32(nBar, std::max(0, pos - (clientEnd - fixedSize)));
            const CRect body = area(fixedSize, clientEnd);
            InvalidateRect(&body);
        }
        break;
    case SB_PAGEDOWN:
        if (pos < scrollMax) {
            SetScrollPos32(nBar, std::min(scrollMax, pos + clientEnd - fixedSize));
            const CRect body = area(fixedSize, clientEnd);
            InvalidateRect(&body);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SetScrollPos32(nBar, GetScrollPos32(nBar, TRUE));
        // Dragging the thumb within one row changes the position but not the first cell shown, so
        // nothing needs painting.
        if (GetTopleftNonFixedCell() != topLeft) {
            const CRect body = area(fixedSize, clientEnd);
            InvalidateRect(&body);
        }
        break;
    }
    case SB_TOP:
        if (pos > 0) {
            SetScrollPos32(nBar, 0);
            Invalidate();
        }
        break;
    case SB_BOTTOM:
        if (pos < scrollMax) {
            SetScrollPos32(nBar, scrollMax);
            Invalidate();
        }
        break;
    default: break;
    }
}

void CGridCtrl::OnSize(UINT, int, int)
{
    static bool inside = false;
    // Setting the scroll ranges can show or hide a bar, which changes the client size and sends
    // WM_SIZE again; the flag makes that nested call return at once.
    if (inside || !GetSafeHwnd())
        return;
    inside = true;
    SetFocusAndHideTip();
    Default();
    ResetScrollBars();
    inside = false;
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A setting of -1 means a page per notch, and a delta below 120 then scrolls nothing.
    if (m_nRowsPerWheelNotch == static_cast<UINT>(-1)) {
        for (int notches = std::abs(zDelta) / 120; notches > 0; --notches)
            PostMessage(WM_VSCROLL, zDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // Multiplying first keeps small movements: 3 rows a notch and a delta of 40 give 1 line,
        // whereas 40 / 120 alone would be 0. A delta of -240 gives -6, six lines down.
        const int lines = static_cast<int>(m_nRowsPerWheelNotch) * zDelta / 120;
        for (int i = 0; i < std::abs(lines); ++i)
            PostMessage(WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return static_cast<BOOL>(Default());
}
