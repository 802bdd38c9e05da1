// The grid's text exchange: the clipboard, drag and drop, printing and comma text files.

#include "viewkit/grid/CGridCtrl.h"

#include "platform/afx/CStdioFile.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Ole.h"

#include <cstring>
#include <vector>

namespace {

// Turns the selected cells into tab- and newline-separated CF_TEXT and back, prints the grid page
// by page, and writes and reads its cells as lines of comma-separated text. Copy, cut and drag
// take their text from CopyTextFromGrid; paste and drop end in PasteTextToGrid. A cut or a move
// calls CutSelectedText only after the text has been taken. The drag handlers share
// m_LastDragOverCell, the current drop target. OnBeginPrinting must run before OnPrint, because it
// sets the font and page measures that the page methods use, and OnEndPrinting frees that font.
constexpr UINT kClipboardMemory = GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT;

// The fields of a pasted line: any run of tabs, commas and line breaks separates two.
std::vector<CString> PastedFields(const CString& line)
{
    std::vector<CString> fields;
    int start = 0;
    // Tokenize sets start to -1 only on the call that finds no further field, so the last real
    // field still passes the test and is kept.
    for (CString field = line.Tokenize("\t,\n", start); start >= 0; field = line.Tokenize("\t,\n", start))
        fields.push_back(field);
    return fields;
}

// The pieces of a comma text line; empty pieces between two commas count.
std::vector<CString> CommaPieces(const CString& line)
{
    std::vector<CString> pieces;
    int start = 0;
    for (int comma = line.Find(','); comma >= 0; comma = line.Find(',', start)) {
        pieces.push_back(line.Mid(start, comma - start));
        start = comma + 1;
    }
    // The rest after the last comma is added unconditionally, so the result has at least one
    // piece, even for an empty line. "a,,b" gives "a", "" and "b". There is no quoting: each comma
    // splits.
    pieces.push_back(line.Mid(start));
    return pieces;
}

}  // namespace

// ---- the clipboard ----

COleDataSource* CGridCtrl::CopyTextFromGrid()
{
    // Builds the text over the bounding rectangle of the selection. A cell inside it that is not
    // selected adds only its separator. Returns null without a valid selection or without memory;
    // otherwise the caller must delete the source, as OnEditCopy, OnEditCut and OnBeginDrag do.
    const CCellRange selection = GetSelectedCellRange();
    if (!IsValid(selection))
        return nullptr;
    CStringA text;
    for (int row = selection.GetMinRow(); row <= selection.GetMaxRow(); ++row) {
        for (int col = selection.GetMinCol(); col <= selection.GetMaxCol(); ++col) {
            if (GetItemState(row, col) & GVIS_SELECTED) {
                const CString cellText = GetItemText(row, col);
                // An empty cell is written as one space because PastedFields treats a run of tabs
                // as a single separator. "a", "" and "c" become "a\t \tc", which reads back as
                // three fields, and the paste trims the space away again.
                text += ToGbk(cellText.IsEmpty() ? CString(" ") : cellText);
            }
            if (col != selection.GetMaxCol())
                text += "\t";
        }
        if (row != selection.GetMaxRow())
            text += "\n";
    }
    HGLOBAL memory = GlobalAlloc(kClipboardMemory, static_cast<size_t>(text.GetLength()) + 1);
    if (!memory)
        return nullptr;
    // Copies the characters without their terminator. The block is one byte longer than the text
    // and was allocated zeroed, so that last byte ends the string for readers of CF_TEXT.
    std::memcpy(GlobalLock(memory), text.GetString(), static_cast<size_t>(text.GetLength()));
    GlobalUnlock(memory);
    auto* source = new COleDataSource;
    source->CacheGlobalData(CF_TEXT, memory);
    return source;
}

void CGridCtrl::CutSelectedText()
{
    if (!m_bEditable)
        return;
    // Loops over a copy of the map, so that a change to the selection while cells are emptied or
    // the parent handles a message cannot invalidate the iteration.
    const auto selected = m_SelectedCellMap;
    for (const auto& [key, cell] : selected) {
        if (!IsCellEditable(cell))
            continue;
        // Wraps the change in the begin and end messages of a label edit, as the paste does, so
        // the parent hears of it like typed input. The result is not looked at, so the parent
        // cannot refuse the change here.
        SendMessageToParent(cell.row, cell.col, static_cast<int>(GVN_BEGINLABELEDIT));
        EmptyCell(GetCell(cell.row, cell.col), cell.row, cell.col);
        SetModified(TRUE, cell.row, cell.col);
        SendMessageToParent(cell.row, cell.col, static_cast<int>(GVN_ENDLABELEDIT));
    }
    Invalidate();
}

BOOL CGridCtrl::PasteTextToGrid(CCellID cell, COleDataObject* pDataObject)
{
    // Only the starting cell must be editable for the paste to begin. Every further target is
    // tested on its own in the loop below.
    if (!IsValid(cell) || !IsCellEditable(cell) || !pDataObject->IsDataAvailable(CF_TEXT))
        return FALSE;
    HGLOBAL memory = pDataObject->GetGlobalData(CF_TEXT);
    const CString text = FromGbk(CStringA(static_cast<const char*>(GlobalLock(memory))));
    GlobalUnlock(memory);
    GlobalFree(memory);

    int start = 0;
    for (int line = 0; start <= text.GetLength(); ++line) {
        const int end = text.Find('\n', start);
        CString lineText = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
        // An empty line with more text after it empties the first cell of its row.
        if (lineText.IsEmpty() && end >= 0)
            lineText = " ";
        // A lone space is no separator, so it comes through as one field that Trim turns into
        // empty text. An empty last line yields no field, so text such as "a\n" leaves the row
        // below untouched.
        const std::vector<CString> fields = PastedFields(lineText);
        for (size_t n = 0; n < fields.size(); ++n) {
            const int row = cell.row + line;
            const int col = cell.col + static_cast<int>(n);
            const CGridCell* target = GetCell(row, col);
            // A target without a cell or marked read-only is passed over and its field is dropped;
            // the following fields keep their own columns.
            if (!target || target->m_nReadOnly != 0)
                continue;
            CString field = fields[n];
            // Besides padding, this removes the carriage return that stays on a line's last field
            // when the text uses CR LF line ends.
            field.Trim();
            SendMessageToParent(row, col, static_cast<int>(GVN_BEGINLABELEDIT));
            SetItemText(row, col, field);
            SetModified(TRUE, row, col);
            SendMessageToParent(row, col, static_cast<int>(GVN_ENDLABELEDIT));
            SetItemState(row, col, GetItemState(row, col) & ~GVIS_SELECTED);
        }
        if (end < 0)
            break;
        start = end + 1;
    }
    Invalidate();
    return TRUE;
}

void CGridCtrl::OnEditCopy()
{
    COleDataSource* source = CopyTextFromGrid();
    if (!source)
        return;
    source->SetClipboard();
    delete source;
}

void CGridCtrl::OnEditCut()
{
    if (!m_bEditable)
        return;
    COleDataSource* source = CopyTextFromGrid();
    if (!source)
        return;
    source->SetClipboard();
    delete source;
    CutSelectedText();
}

void CGridCtrl::OnEditPaste()
{
    if (!m_bEditable)
        return;
    // Without a valid current cell the paste starts at the first cell outside the fixed rows and
    // columns; if that is not valid either, nothing happens.
    CCellID cell = m_idCurrentCell;
    if (!IsValid(cell))
        cell = GetTopleftNonFixedCell();
    if (!IsValid(cell))
        return;
    COleDataObject clipboard;
    if (clipboard.AttachClipboard())
        PasteTextToGrid(cell, &clipboard);
}

void CGridCtrl::OnEditSelectAll()
{
    SelectAllCells();
}

// ---- drag and drop ----

void CGridCtrl::OnBeginDrag()
{
    if (!m_bAllowDragAndDrop)
        return;
    COleDataSource* source = CopyTextFromGrid();
    if (!source)
        return;
    const CCellID topLeft = GetSelectedCellRange().GetTopLeft();
    SendMessageToParent(topLeft.row, topLeft.col, static_cast<int>(GVN_BEGINDRAG));
    m_MouseMode = MOUSE_DRAGGING;
    // DoDragDrop returns only when the drag has ended, so the drop has already been handled when
    // the effect is tested. The cells are emptied for a move alone, and CutSelectedText still does
    // nothing if the grid is not editable.
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect & DROPEFFECT_MOVE)
        CutSelectedText();
    delete source;
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || !pDataObject->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    m_LastDragOverCell = GetCellFromPt(point, FALSE);
    if (!IsValid(m_LastDragOverCell) || !IsCellEditable(m_LastDragOverCell))
        return DROPEFFECT_NONE;
    const CCellID& cell = m_LastDragOverCell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
    RedrawCell(cell);
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_bAllowDragAndDrop || !m_bEditable || !pDataObject->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_NONE;
    const CCellID cell = GetCellFromPt(point, FALSE);
    // Outside the cells the highlight is removed first, because OnDragLeave needs the old
    // m_LastDragOverCell; only then is the target reset to an invalid cell.
    if (!IsValid(cell)) {
        OnDragLeave();
        m_LastDragOverCell = CCellID(-1, -1);
        return DROPEFFECT_NONE;
    }
    if (!IsCellEditable(cell))
        return DROPEFFECT_NONE;
    // Acts only when the pointer reaches another cell, so moves within one cell cause no redraw.
    if (cell != m_LastDragOverCell) {
        if (IsValid(m_LastDragOverCell)) {
            const CCellID& old = m_LastDragOverCell;
            SetItemState(old.row, old.col, GetItemState(old.row, old.col) & ~GVIS_DROPHILITED);
            RedrawCell(old);
        }
        // Must follow the block above: old is a reference to this member, and assigning earlier
        // would clear the highlight of the new cell instead of the previous one.
        m_LastDragOverCell = cell;
        SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) | GVIS_DROPHILITED);
        RedrawCell(cell);
    }
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CGridCtrl::OnDragLeave()
{
    if (!IsValid(m_LastDragOverCell))
        return;
    const CCellID& cell = m_LastDragOverCell;
    SetItemState(cell.row, cell.col, GetItemState(cell.row, cell.col) & ~GVIS_DROPHILITED);
    RedrawCell(cell);
}

BOOL CGridCtrl::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint)
{
    if (!m_bAllowDragAndDrop || !IsCellEditable(m_LastDragOverCell))
        return FALSE;
    m_MouseMode = MOUSE_NOTHING;
    OnDragLeave();
    // OnDragLeave takes away the highlight but leaves m_LastDragOverCell as it was, so it still
    // names the target here. The drop point itself is not used.
    return PasteTextToGrid(m_LastDragOverCell, pDataObject);
}

CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot)
{
    CRect rect;
    if (!GetSafeHwnd() || !GetCellRect(m_idCurrentCell, &rect))
        return nullptr;
    *pHotSpot = CPoint(rect.Width(), rect.Height());
    auto* list = new CImageList;
    if (!list->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1)) {
        delete list;
        return nullptr;
    }
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, rect.Width(), rect.Height());
    {
        CDC memDC;
        memDC.CreateCompatibleDC(nullptr);
        memDC.SelectObject(&bitmap);
        // The right and bottom edges are inclusive, as in OnPrint: a cell 80 wide is drawn from 0
        // to 79.
        DrawCell(&memDC, m_idCurrentCell.row, m_idCurrentCell.col, CRect(0, 0, rect.Width() - 1, rect.Height() - 1));
        // The bitmap is released from the device context, which then ends with its block, before
        // the image list reads the bitmap.
        memDC.SelectObject(static_cast<CBitmap*>(nullptr));
    }
    // Pixels in the text background colour become the transparent part of the mask. The caller
    // owns the returned list.
    list->Add(&bitmap, m_crTextBkColour);
    return list;
}

// ---- printing ----

void CGridCtrl::Print()
{
    CPrintDialog dialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                        this);
    if (dialog.DoModal() != IDOK)
        return;
    CDC dc;
    dc.Attach(dialog.GetPrinterDC());
    DOCINFO info;
    info.lpszDocName = AfxGetAppName();
    if (dc.StartDoc(&info) <= 0)
        return;
    CPrintInfo printInfo;
    printInfo.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    OnBeginPrinting(&dc, &printInfo);
    bool ok = true;
    // OnBeginPrinting has to come first, since it sets the last page this loop runs to. A failed
    // EndPage stops the loop; OnEndPrinting still runs, and the job is then aborted instead of
    // ended.
    for (UINT page = printInfo.GetMinPage(); page <= printInfo.GetMaxPage() && ok; ++page) {
        dc.StartPage();
        printInfo.m_nCurPage = page;
        OnPrint(&dc, &printInfo);
        ok = dc.EndPage() > 0;
    }
    OnEndPrinting(&dc, &printInfo);
    if (ok)
        dc.EndDoc();
    else
        dc.AbortDoc();
    dc.DeleteDC();
}

void CGridCtrl::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || m_nRows == m_nFixedRows || !GetSafeHwnd())
        return;
    m_PrinterFont.DeleteObject();
    m_PrinterFont.CreateFont(-9, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
    CFont* oldFont = pDC->SelectObject(&m_PrinterFont);
    const CSize size = pDC->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
    m_CharSize_cx = size.cx / 52;
    m_CharSize_cy = size.cy;
    m_PaperSize = CSize(pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    // The logical page is as wide as the whole grid plus four character widths of margin on each
    // side, and its height keeps the paper's proportions. A grid 920 wide with characters 10 wide
    // gives 1000; on paper of 2000 by 3000 the height is 1500. The product is formed in 64 bits to
    // avoid overflow, and the divisor is at least 1.
    m_LogicalPageSize.cx = GetVirtualWidth() + 8 * m_CharSize_cx;
    m_LogicalPageSize.cy = static_cast<LONG>(static_cast<long long>(m_LogicalPageSize.cx) * m_PaperSize.cy /
                                             std::max<LONG>(m_PaperSize.cx, 1));
    // Leaves out three text lines at the top, three at the bottom and the fixed rows, which are
    // repeated on each page. With a page height of 1500, characters 20 high and 30 of fixed rows,
    // 1350 remain for rows.
    m_nPageHeight = m_LogicalPageSize.cy - 6 * m_CharSize_cy - GetFixedRowHeight();
    UINT pages = 1;
    int height = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        height += GetRowHeight(row);
        // A row that no longer fits opens the next page and is counted there. With room for 100
        // and five rows of 40, the sums run 40, 80, then 40, 80, then 40: three pages.
        if (height > m_nPageHeight) {
            ++pages;
            height = GetRowHeight(row);
        }
    }
    pInfo->SetMaxPage(pages);
    pInfo->m_nCurPage = 1;
    pDC->SelectObject(oldFont);
}

// The lines of a printed cell: along its bottom and right, and along its top in row 0 and
// its left in column 0.
void CGridCtrl::PrintRowLines(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL bFirstRowOfPage)
{
    if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
        // LineTo does not draw its end point, so columns after the first start one unit to the
        // left, on the point where the previous cell's line stopped.
        pDC->MoveTo(nCol == 0 ? rect.left : rect.left - 1, rect.bottom);
        pDC->LineTo(rect.right, rect.bottom);
        if (nRow == 0) {
            pDC->MoveTo(nCol == 0 ? rect.left : rect.left - 1, rect.top);
            pDC->LineTo(rect.right, rect.top);
        }
    }
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
        // Below the first row the line starts one unit higher, to meet the bottom line of the row
        // above.
        pDC->MoveTo(rect.right, bFirstRowOfPage ? rect.top : rect.top - 1);
        pDC->LineTo(rect.right, rect.bottom);
        if (nCol == 0) {
            pDC->MoveTo(rect.left, bFirstRowOfPage ? rect.top : rect.top - 1);
            pDC->LineTo(rect.left, rect.bottom);
        }
    }
}

void CGridCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pInfo || m_nRows == m_nFixedRows)
        return;
    CFont* oldFont = pDC->SelectObject(&m_PrinterFont);
    // The extents take effect only in a mapping mode that lets them be set, so the mode comes
    // first. They then scale the logical page to the paper, which fits all columns into its width.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
    pDC->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
    // A negative origin moves the drawing right or down: x = 0 now lies four character widths from
    // the paper's left edge. The later origins do the same vertically, so each part can draw from
    // y = 0.
    pDC->SetWindowOrg(-4 * m_CharSize_cx, 0);

    pInfo->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - 8 * m_CharSize_cx, 2 * m_CharSize_cy);
    PrintHeader(pDC, pInfo);
    // Two text lines for the header and one left blank put the column headings three lines down.
    pDC->SetWindowOrg(-4 * m_CharSize_cx, -3 * m_CharSize_cy);

    pInfo->m_rectDraw.bottom = GetFixedRowHeight();
    PrintColumnHeadings(pDC, pInfo);
    pDC->SetWindowOrg(-4 * m_CharSize_cx, -3 * m_CharSize_cy - GetFixedRowHeight());

    // The first row of this page, counted as OnBeginPrinting counted the pages.
    int row = m_nFixedRows;
    int height = 0;
    for (UINT page = 1; page < pInfo->m_nCurPage && row < m_nRows; ++row) {
        height += GetRowHeight(row);
        if (height > m_nPageHeight) {
            ++page;
            height = 0;
            if (page == pInfo->m_nCurPage)
                break;
        }
    }
    if (row < m_nRows) {
        CRect rect;
        // Starting from -1 makes the first top 0. Edges are inclusive, so columns 50 and 30 wide
        // cover 0 to 49 and 50 to 79.
        rect.bottom = -1;
        const int firstRow = row;
        for (height = 0; row < m_nRows; ++row) {
            height += GetRowHeight(row);
            if (height > m_nPageHeight)
                break;
            rect.top = rect.bottom + 1;
            rect.bottom = rect.top + GetRowHeight(row) - 1;
            rect.right = -1;
            for (int col = 0; col < m_nCols; ++col) {
                rect.left = rect.right + 1;
                rect.right = rect.left + GetColumnWidth(col) - 1;
                DrawCell(pDC, row, col, rect);
                PrintRowLines(pDC, row, col, rect, row == firstRow);
            }
        }
    }
    pInfo->m_rectDraw.bottom = 2 * m_CharSize_cy;
    // Puts y = 0 two text lines above the bottom of the logical page, where the footer's rule is
    // drawn.
    pDC->SetWindowOrg(-4 * m_CharSize_cx, 2 * m_CharSize_cy - m_LogicalPageSize.cy);
    PrintFooter(pDC, pInfo);
    pDC->SetWindowOrg(0, 0);
    pDC->SelectObject(oldFont);
}

void CGridCtrl::PrintColumnHeadings(CDC* pDC, CPrintInfo*)
{
    CFont* oldFont = pDC->SelectObject(&m_PrinterFont);
    CRect rect;
    rect.bottom = -1;
    for (int row = 0; row < m_nFixedRows; ++row) {
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + GetRowHeight(row) - 1;
        rect.right = -1;
        for (int col = 0; col < m_nCols; ++col) {
            rect.left = rect.right + 1;
            rect.right = rect.left + GetColumnWidth(col) - 1;
            DrawFixedCell(pDC, row, col, rect);
            PrintRowLines(pDC, row, col, rect, row == 0);
        }
    }
    pDC->SelectObject(oldFont);
}

// The title of the grid's nearest ancestor that has one.
namespace {
CString AncestorTitle(const CWnd* wnd)
{
    // Starts at the parent, so the grid's own window text does not count. If no ancestor has a
    // title, the result is empty and the header's centre stays blank.
    for (CWnd* parent = wnd->GetParent(); parent; parent = parent->GetParent()) {
        CString title;
        parent->GetWindowText(title);
        if (!title.IsEmpty())
            return title;
    }
    return CString();
}
}  // namespace

void CGridCtrl::PrintHeader(CDC* pDC, CPrintInfo* pInfo)
{
    LOGFONT lf;
    m_PrinterFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont boldFont;
    boldFont.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&boldFont);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect(pInfo->m_rectDraw);
    pDC->DrawText(AfxGetAppName(), &rect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    rect = pInfo->m_rectDraw;
    pDC->DrawText(AncestorTitle(this), &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    // The local bold font must be deselected before it is destroyed at the end of the method.
    pDC->SelectObject(oldFont);
    pDC->SelectStockObject(BLACK_PEN);
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.bottom);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.bottom);
}

void CGridCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->MoveTo(pInfo->m_rectDraw.left, pInfo->m_rectDraw.top);
    pDC->LineTo(pInfo->m_rectDraw.right, pInfo->m_rectDraw.top);
    LOGFONT lf;
    m_PrinterFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont boldFont;
    boldFont.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&boldFont);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rect(pInfo->m_rectDraw);
    // Moves the text away from the rule above it. With characters 20 high the rectangle goes from
    // 0–40 to 10–50, reaching past the page's end at 40, while the centred text takes about 20 to
    // 40.
    rect.OffsetRect(0, m_CharSize_cy / 2);
    CString page;
    page.Format("Page %d of %d", pInfo->m_nCurPage, pInfo->GetMaxPage());
    pDC->DrawText(page, &rect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    const CString now = CTime::GetCurrentTime().Format("%c");
    pDC->DrawText(now, &rect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*)
{
    m_PrinterFont.DeleteObject();
}

// ---- comma text files ----

BOOL CGridCtrl::Save(const CString& filename)
{
    CStdioFile file;
    CFileException error;
    if (!file.Open(filename, CFile::modeCreate | CFile::modeWrite | CFile::typeText, &error)) {
        AfxMessageBox(CString("Unable to open ") + filename);
        return FALSE;
    }
    const auto line = [this](int row) {
        CString text;
        for (int col = 0; col < m_nCols; ++col) {
            text += GetItemText(row, col);
            if (col < m_nCols - 1)
                text += ",";
        }
        return text + "\n";
    };
    try {
        // Row 0 is written twice on purpose of the format: Load uses the first line for the
        // columns and fills rows from the second line on. A grid with rows "H1,H2" and "a,b" gives
        // the lines "H1,H2", "H1,H2" and "a,b".
        file.WriteString(line(0));
        for (int row = 0; row < m_nRows; ++row)
            file.WriteString(line(row));
        // Closing inside the try block means an error while the last buffered text is written is
        // reported too.
        file.Close();
    } catch (const CFileException&) {
        AfxMessageBox("Unable to save grid list");
        return FALSE;
    }
    return TRUE;
}

BOOL CGridCtrl::Load(const CString& filename)
{
    CStdioFile file;
    CFileException error;
    if (!file.Open(filename, CFile::modeRead | CFile::typeText, &error)) {
        AfxMessageBox(CString("Unable to open ") + filename);
        return FALSE;
    }
    // Comes after the file has been opened, so a file that cannot be opened leaves the grid as it
    // was. A read error later returns FALSE with the old contents already gone.
    DeleteAllItems();
    try {
        CString line;
        if (file.ReadString(line)) {
            // Only the first 1023 characters of a line are used, here and for the rows below.
            for (const CString& piece : CommaPieces(line.Left(1023)))
                InsertColumn(piece, DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1);
        }
        for (int row = 0; file.ReadString(line); ++row) {
            const std::vector<CString> pieces = CommaPieces(line.Left(1023));
            // Rows are added only as lines need them. Taking front() relies on CommaPieces
            // returning at least one piece, even for a blank line.
            if (row >= m_nRows)
                InsertRow(pieces.front(), -1);
            // Pieces beyond the columns made from the first line are dropped.
            for (size_t col = 0; col < pieces.size() && static_cast<int>(col) < m_nCols; ++col)
                SetItemText(row, static_cast<int>(col), pieces[col]);
        }
        AutoSizeColumns();
        file.Close();
    } catch (const CFileException&) {
        AfxMessageBox("Unable to load grid data");
        return FALSE;
    }
    return TRUE;
}
