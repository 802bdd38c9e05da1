/*
 * Draws a list box as a two-column property grid and edits the chosen row in place. Property rows
 * carry a CPropertyItem pointer as item data, while m_items owns the items and keeps their order
 * even when a folded group has no rows for them. A selection change records the row in m_curSel
 * and lays an editor, created on first use and then reused, over the value column; its
 * notifications write back into the item at m_curSel. m_nDivider splits names from values and is
 * shared by drawing, editor placement and the mouse handlers.
 */
#include "viewkit/propertylist/CPropertyList.h"

#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <QAbstractScrollArea>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kRowHeight = 20;
// Pixels on either side of the divider that still grab it: with the divider at 100, x from 95 to
// 105 counts.
constexpr int kDividerReach = 5;
constexpr int kButtonWidth = 25;
constexpr BYTE kChineseCharset = 134;

// Where a rectangle of the list's client area lies in the list window, where its editors live.
CRect InListWindow(const CWnd* list, CRect rect)
{
    // The client area may start inside the list's frame. If its origin is at (2, 2), a rectangle
    // at (100, 20) becomes one at (102, 22).
    const QPoint offset = list->ClientWidget()->mapTo(list->widget(), QPoint(0, 0));
    rect.OffsetRect(offset.x(), offset.y());
    return rect;
}
}  // namespace

// The editors are created as children of the list, so their notifications arrive here and are told
// apart by control id.
BEGIN_MESSAGE_MAP(CPropertyList, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_VSCROLL()
    ON_CBN_KILLFOCUS(IDC_PROPCMBBOX, OnKillfocusCmbBox)
    ON_CBN_SELCHANGE(IDC_PROPCMBBOX, OnSelchangeCmbBox)
    ON_EN_KILLFOCUS(IDC_PROPEDITBOX, OnKillfocusEditBox)
    ON_EN_CHANGE(IDC_PROPEDITBOX, OnChangeEditBox)
    ON_NOTIFY(NM_KILLFOCUS, IDC_PROPDATETIME, OnKillfocusDatetime)
    ON_NOTIFY(DTN_DATETIMECHANGE, IDC_PROPDATETIME, OnChangeDatetime)
    ON_BN_CLICKED(IDC_PROPBTNCTRL, OnButton)
END_MESSAGE_MAP()

CPropertyList::~CPropertyList()
{
    // Deletes through m_items and not through the rows, because members of a folded group have no
    // row. Items must therefore come from new and be added once.
    for (CPropertyItem* item : m_items)
        delete item;
    m_items.clear();
    m_SSerif8Font.DeleteObject();
}

// Rows are drawn by the list and all of one height: sorting and variable heights are taken away.
BOOL CPropertyList::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Sorting would also separate the rows from the order of m_items, on which ToggleGroup relies
    // when it treats the rows below a header as its members.
    style &= ~(LBS_SORT | LBS_OWNERDRAWVARIABLE);
    style |= LBS_OWNERDRAWFIXED;
    return CListBox::Create(style, rect, parent, id);
}

QWidget* CPropertyList::ClientWidget() const
{
    return ScrollingClient(m_hWnd);
}

// Made or subclassed: divider and tracking start afresh, the editors' font is made.
void CPropertyList::OnAttached()
{
    // Zero means not yet placed; the first DrawItem then sets the divider from the row width.
    m_nDivider = 0;
    m_bTracking = FALSE;
    m_curSel = 1;
    m_nCurrentGroup = -1;
    // Attaching again keeps the font that already exists.
    if (!m_SSerif8Font.IsCreated())
        m_SSerif8Font.CreatePointFont(80, "MS Sans Serif");
}

int CPropertyList::AddItem(const CString& txt)
{
    return AddString(txt);
}

// Takes ownership of the item and appends a row for it. The returned row number holds only until a
// group above it is folded or unfolded.
int CPropertyList::AddPropItem(CPropertyItem* pItem)
{
    // All negative group numbers become -1, the single mark for an item without a group.
    if (pItem->m_nGroup < 0)
        pItem->m_nGroup = -1;
    const int row = AddString(CString());
    SetItemData(row, reinterpret_cast<DWORD_PTR>(pItem));
    m_items.push_back(pItem);
    return row;
}

CPropertyItem* CPropertyList::ItemOfRow(int row) const
{
    // m_curSel can lie outside the list, for instance when it starts at 1 in an empty list or
    // after folding has removed rows, so callers rely on the null result.
    if (row < 0 || row >= GetCount())
        return nullptr;
    return reinterpret_cast<CPropertyItem*>(GetItemData(row));
}

void CPropertyList::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    lpMIS->itemHeight = kRowHeight;
}

// ---- drawing ----

void CPropertyList::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* dc = CDC::FromHandle(lpDIS->hDC);
    auto* item = reinterpret_cast<CPropertyItem*>(lpDIS->itemData);
    if (!dc || !item)
        return;
    const CRect row(lpDIS->rcItem);
    // The first row drawn puts the divider at a third of its width: 300 pixels give 100.
    if (m_nDivider == 0)
        m_nDivider = row.Width() / 3;
    // A square as wide as the row is high; OnLButtonDown works out the same square for its hit
    // test, so the two must agree.
    const CRect foldBox(row.left, row.top, row.left + row.Height(), row.bottom);
    const CRect nameRect(foldBox.right, row.top, m_nDivider - 1, row.bottom);
    const CRect valueRect(m_nDivider, row.top, row.right, row.bottom);
    item->m_rcFoldBox = foldBox;

    dc->FillSolidRect(&nameRect, RGB(192, 192, 192));
    CRect edge = foldBox;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RIGHT);
    edge = nameRect;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_RIGHT | BF_BOTTOM);
    edge = valueRect;
    dc->DrawEdge(&edge, EDGE_SUNKEN, BF_BOTTOM);

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    if (item->m_nGroupHead) {
        dc->SetTextColor(RGB(0, 0, 192));
        DrawBmp(dc, item->m_nExpanded ? IDB_PROPGROUP_EXPANDED : IDB_PROPGROUP_FOLDED,
                CPoint(foldBox.left + 3, foldBox.top + 3), CSize(13, 13));
    }
    CRect text(nameRect.left + 3, nameRect.top + 3, nameRect.right - 3, nameRect.bottom);
    dc->DrawText(item->m_propName, &text, DT_SINGLELINE | DT_NOPREFIX);

    dc->SetTextColor(RGB(0, 0, 0));
    if (item->m_nItemType == PIT_COLOR) {
        // Two pixels stay free above and below, so a 20-pixel row gets a 16-pixel swatch.
        const int side = valueRect.Height() - 4;
        const CRect swatch(valueRect.left + 2, valueRect.top + 2, valueRect.left + 2 + side, valueRect.top + 2 + side);
        dc->FillSolidRect(&swatch, item->m_color);
        CRect label(swatch.right + 3, valueRect.top, valueRect.right, valueRect.bottom);
        CString value;
        // A COLORREF holds red in its lowest byte, so pure red reads "FFh" and pure blue
        // "FF0000h".
        value.Format("%Xh", item->m_color);
        dc->DrawText(value, &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else if (item->m_nItemType == PIT_FONT) {
        // The value is a face name and is drawn in that face, in the item's colour, as a sample of
        // itself.
        CFont font;
        font.CreateFont(valueRect.Height() - 7, 0, 0, 0, FW_NORMAL, 0, 0, 0, kChineseCharset, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, item->m_curValue);
        CFont* oldFont = dc->SelectObject(&font);
        dc->SetTextColor(item->m_color);
        CRect label(valueRect.left + 3, valueRect.top + 3, valueRect.right - 3, valueRect.bottom);
        dc->DrawText(item->m_curValue, &label, DT_SINGLELINE | DT_NOPREFIX);
        // The old font goes back before the local one is destroyed, since a GDI font must not be
        // deleted while selected in a device context.
        dc->SelectObject(oldFont);
    } else {
        CRect label(valueRect.left + 3, valueRect.top + 3, valueRect.right - 3, valueRect.bottom);
        dc->DrawText(item->m_curValue, &label, DT_SINGLELINE | DT_NOPREFIX);
    }
}

void CPropertyList::DrawBmp(CDC* pDC, UINT nBitmapId, CPoint point, CSize size)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapId))
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(pDC);
    memDC.SelectObject(&bitmap);
    pDC->BitBlt(point.x, point.y, size.cx, size.cy, &memDC, 0, 0, SRCCOPY);
    // The bitmap is deselected before the locals are destroyed; memDC, declared later, goes first.
    memDC.SelectObject(static_cast<CBitmap*>(nullptr));
}

// ---- editors ----

CRect CPropertyList::ValueRect(int row) const
{
    // The result is in client coordinates; callers pass it through InListWindow before placing an
    // editor.
    CRect rect;
    GetItemRect(row, &rect);
    rect.left = m_nDivider;
    return rect;
}

void CPropertyList::HideEditors()
{
    for (CWnd* editor : std::initializer_list<CWnd*>{&m_cmbBox, &m_editBox, &m_dateTime, &m_btnCtrl}) {
        // An editor has no window until a property of its kind is first opened.
        if (editor->GetSafeHwnd())
            editor->ShowWindow(SW_HIDE);
    }
}

BOOL CPropertyList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The list reacts to its own selection notification here, then passes it on to the base class
    // for the usual handling.
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE)
        OnSelchange();
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CPropertyList::OnSelchange()
{
    // No editor may open while the divider is being dragged, because its left edge depends on
    // m_nDivider.
    if (m_bTracking)
        return;
    // Without a current selection, the row recorded by the mouse handlers stays in force.
    if (GetCurSel() >= 0)
        m_curSel = GetCurSel();
    CPropertyItem* item = ItemOfRow(m_curSel);
    if (!item || !item->m_nEditable)
        return;
    CRect rect = ValueRect(m_curSel);
    // The button may still be showing for another row, so it is hidden before the locked check,
    // which opens nothing.
    if (m_btnCtrl.GetSafeHwnd())
        m_btnCtrl.ShowWindow(SW_HIDE);
    if (item->m_nLocked)
        return;
    switch (item->m_nItemType) {
    case PIT_COMBO: {
        // A combo box's height includes its drop-down part, hence the extra 100 pixels below the
        // row.
        const CRect area = InListWindow(this, CRect(rect.left, rect.top, rect.right, rect.bottom + 100));
        if (!m_cmbBox.GetSafeHwnd())
            m_cmbBox.Create(CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT | WS_VISIBLE | WS_CHILD | WS_BORDER | WS_VSCROLL,
                            area, this, IDC_PROPCMBBOX);
        else
            m_cmbBox.MoveWindow(&area);
        m_cmbBox.SetFont(&m_SSerif8Font);
        m_cmbBox.ResetContent();
        int start = 0;
        // Each bar closes an entry: "Yes|No|" has bars at 3 and 6 and yields "Yes" and "No". Text
        // after the last bar is not added, so the final entry needs its bar too.
        for (int bar = item->m_cmbItems.Find('|'); bar >= 0; bar = item->m_cmbItems.Find('|', start)) {
            m_cmbBox.AddString(item->m_cmbItems.Mid(start, bar - start));
            start = bar + 1;
        }
        const int found = m_cmbBox.FindStringExact(-1, item->m_curValue);
        // A value missing from the choices shows the first entry. The item's own value is written
        // in OnSelchangeCmbBox.
        m_cmbBox.SetCurSel(found >= 0 ? found : 0);
        m_cmbBox.ShowWindow(SW_SHOW);
        m_cmbBox.SetFocus();
        break;
    }
    case PIT_EDIT: {
        const CRect area = InListWindow(this, CRect(rect.left, rect.top, rect.right, rect.bottom - 3));
        if (!m_editBox.GetSafeHwnd())
            m_editBox.Create(ES_LEFT | ES_AUTOHSCROLL | WS_VISIBLE | WS_CHILD | WS_BORDER, area, this, IDC_PROPEDITBOX);
        else
            m_editBox.MoveWindow(&area);
        m_editBox.SetFont(&m_SSerif8Font);
        m_editBox.ShowWindow(SW_SHOW);
        m_editBox.SetFocus();
        // Setting the text can raise a change notification, and OnChangeEditBox then writes to the
        // item at m_curSel; that index must already name this row.
        m_editBox.SetWindowText(item->m_curValue);
        break;
    }
    case PIT_DATE: {
        const CRect area = InListWindow(this, rect);
        if (!m_dateTime.GetSafeHwnd())
            m_dateTime.Create(WS_VISIBLE | WS_CHILD | WS_BORDER | DTS_RIGHTALIGN, area, this, IDC_PROPDATETIME);
        else
            m_dateTime.MoveWindow(&area);
        int start = 0;
        // Splits year-month-day text: "2024-3-15" gives 2024, 3 and 15. Tokenize sets start to -1
        // once the text is used up and must not be called with that, so missing parts become 0 and
        // fail the range check below.
        const int year = item->m_curValue.Tokenize("-", start).toQString().toInt();
        const int month = start >= 0 ? item->m_curValue.Tokenize("-", start).toQString().toInt() : 0;
        const int day = start >= 0 ? item->m_curValue.Tokenize("-", start).toQString().toInt() : 0;
        if (year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
            m_dateTime.SetTime(CTime(year, month, day, 0, 0, 0));
        m_dateTime.ShowWindow(SW_SHOW);
        m_dateTime.SetFocus();
        Invalidate();
        // Opening the picker already stores its date in the item. "2024-03-05" thus turns into
        // "2024-3-5", and text that did not parse is replaced by whatever date the picker holds.
        WriteDate();
        break;
    }
    // The remaining kinds get a button, and OnButton chooses the action from the kind.
    default: DisplayButton(rect); break;
    }
}

void CPropertyList::DisplayButton(CRect region)
{
    // The button keeps to the right end of the value: a right edge of 300 puts its left at 275. A
    // narrower value column is filled whole.
    if (region.Width() > kButtonWidth)
        region.left = region.right - kButtonWidth;
    region.bottom -= 3;
    const CRect area = InListWindow(this, region);
    if (!m_btnCtrl.GetSafeHwnd())
        m_btnCtrl.Create("...", BS_PUSHBUTTON | WS_VISIBLE | WS_CHILD, area, this, IDC_PROPBTNCTRL);
    else
        m_btnCtrl.MoveWindow(&area);
    m_btnCtrl.SetFont(&m_SSerif8Font);
    m_btnCtrl.ShowWindow(SW_SHOW);
    m_btnCtrl.SetFocus();
}

void CPropertyList::OnKillfocusCmbBox()
{
    // Nothing is saved on leaving, since each change of selection was stored at once; the redraw
    // shows the new value.
    m_cmbBox.ShowWindow(SW_HIDE);
    Invalidate();
}

void CPropertyList::OnSelchangeCmbBox()
{
    CPropertyItem* item = ItemOfRow(m_curSel);
    const int chosen = m_cmbBox.GetCurSel();
    if (!item || chosen < 0)
        return;
    m_cmbBox.GetLBText(chosen, item->m_curValue);
}

void CPropertyList::OnKillfocusEditBox()
{
    m_editBox.ShowWindow(SW_HIDE);
    Invalidate();
}

void CPropertyList::OnChangeEditBox()
{
    // Stores the text on every change, so closing the box needs no commit step and has no way to
    // cancel.
    if (CPropertyItem* item = ItemOfRow(m_curSel))
        m_editBox.GetWindowText(item->m_curValue);
}

void CPropertyList::OnKillfocusDatetime(NMHDR*, LRESULT* pResult)
{
    m_dateTime.ShowWindow(SW_HIDE);
    Invalidate();
    *pResult = 0;
}

void CPropertyList::OnChangeDatetime(NMHDR*, LRESULT* pResult)
{
    WriteDate();
    *pResult = 0;
}

void CPropertyList::WriteDate()
{
    CPropertyItem* item = ItemOfRow(m_curSel);
    CTime date;
    // When the picker has no valid date, the item keeps its old value.
    if (!item || m_dateTime.GetTime(date) != GDT_VALID)
        return;
    item->m_curValue.Format("%d-%d-%d", date.GetYear(), date.GetMonth(), date.GetDay());
}

// Runs the dialog for the item at m_curSel. Cancelling a dialog returns early, leaving the item
// unchanged and the button in view for another try.
void CPropertyList::OnButton()
{
    CPropertyItem* item = ItemOfRow(m_curSel);
    if (!item)
        return;
    switch (item->m_nItemType) {
    case PIT_COLOR: {
        CColorDialog dialog(item->m_color, CC_FULLOPEN, this);
        if (dialog.DoModal() != IDOK)
            return;
        item->m_color = dialog.GetColor();
        // The text form is kept in step with m_color, in the same format DrawItem uses.
        item->m_curValue.Format("%Xh", item->m_color);
        m_btnCtrl.ShowWindow(SW_HIDE);
        Invalidate();
        return;
    }
    case PIT_FONT: {
        LOGFONT lf;
        lf.lfFaceName = item->m_curValue;
        lf.lfHeight = item->m_nFontHeight;
        lf.lfCharSet = kChineseCharset;
        CFontDialog dialog(&lf, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
        // With CF_EFFECTS the font dialog also offers a colour, so the item's colour goes in here
        // and is read back after OK.
        dialog.m_cf.rgbColors = item->m_color;
        if (dialog.DoModal() != IDOK)
            return;
        item->m_curValue = dialog.GetFaceName();
        item->m_color = dialog.GetColor();
        LOGFONT chosen;
        dialog.GetCurrentFont(&chosen);
        item->m_nFontHeight = chosen.lfHeight;
        m_btnCtrl.ShowWindow(SW_HIDE);
        Invalidate();
        return;
    }
    case PIT_FILE: {
        CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           "Gif Files (*.gif)|*.gif||", this);
        dialog.m_ofn.lpstrTitle = "Select file";
        // Starts in the folder of the current file: for "C:\pics\a.gif" the last backslash is at
        // 7, and Left(7) gives "C:\pics".
        if (!item->m_curValue.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = item->m_curValue.Left(item->m_curValue.ReverseFind('\\'));
        if (dialog.DoModal() != IDOK)
            return;
        item->m_curValue = dialog.GetPathName();
        m_btnCtrl.ShowWindow(SW_HIDE);
        Invalidate();
        return;
    }
    case PIT_CUSTOM:
        if (m_pListener) {
            // The listener gets the item by reference and can change it directly; the redraw below
            // then shows the result.
            m_pListener->Run(*item);
            m_btnCtrl.ShowWindow(SW_HIDE);
        }
        Invalidate();
        return;
    default: return;
    }
}

// ---- the divider and the fold boxes ----

void CPropertyList::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // The divider is tested before the rows, so a press within its reach starts a drag and returns
    // without selecting a row.
    if (point.x >= m_nDivider - kDividerReach && point.x <= m_nDivider + kDividerReach) {
        SetCursor(AfxLoadStandardCursor(IDC_SIZEWE));
        CRect windowRect;
        GetWindowRect(&windowRect);
        windowRect.left += 30;
        windowRect.right -= 10;
        // ClipCursor works in screen coordinates, as does GetWindowRect, so no conversion is
        // needed. OnLButtonUp must lift this confinement.
        ClipCursor(&windowRect);
        for (CWnd* editor : std::initializer_list<CWnd*>{&m_cmbBox, &m_editBox, &m_dateTime}) {
            if (editor->GetSafeHwnd())
                editor->ShowWindow(SW_HIDE);
        }
        CRect client;
        GetClientRect(&client);
        m_nDivTop = client.top;
        m_nDivBtm = client.bottom;
        m_nOldDivX = point.x;
        m_bTracking = TRUE;
        // Capture brings the button release to the list even if the pointer has left it, so the
        // drag can end properly.
        SetCapture(this);
        return;
    }
    BOOL outside = FALSE;
    const int row = static_cast<int>(ItemFromPoint(point, outside));
    if (!outside) {
        m_curSel = row;
        CPropertyItem* item = ItemOfRow(row);
        CRect rowRect;
        GetItemRect(row, &rowRect);
        const CRect foldBox(rowRect.left, rowRect.top, rowRect.left + rowRect.Height(), rowRect.bottom);
        if (item && foldBox.PtInRect(point) && item->m_nGroupHead)
            ToggleGroup(row, item);
    }
    // Cleared before Default, whose selection handling may reach OnSelchange, which ignores
    // changes during a drag.
    m_bTracking = FALSE;
    Default();
}

// Members are the items added right after their header with the header's group number.
void CPropertyList::ToggleGroup(int row, CPropertyItem* header)
{
    header->m_nExpanded = header->m_nExpanded ? 0 : 1;
    m_nCurrentGroup = header->m_nGroup;
    // The first item with the group number is taken to be the header and is skipped below, so a
    // header must be added before its members and group numbers must not be reused.
    const auto first = std::find_if(m_items.begin(), m_items.end(),
                                    [header](const CPropertyItem* item) { return item->m_nGroup == header->m_nGroup; });
    int inserted = 0;
    // The walk stops at the first item of another group. With a header at row 4 and two members,
    // unfolding inserts rows 5 and 6, while folding deletes row 5 twice, as the second member
    // moves up. The items themselves stay in m_items for the next unfolding.
    for (auto member = first == m_items.end() ? first : first + 1;
         member != m_items.end() && (*member)->m_nGroup == header->m_nGroup; ++member) {
        if (header->m_nExpanded) {
            ++inserted;
            InsertString(row + inserted, CString());
            SetItemData(row + inserted, reinterpret_cast<DWORD_PTR>(*member));
        } else {
            DeleteString(static_cast<UINT>(row + 1));
        }
    }
}

void CPropertyList::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_bTracking) {
        // The divider stays put during the drag; OnLButtonUp places it from the release point.
        m_nOldDivX = point.x;
        return;
    }
    if (point.x >= m_nDivider - kDividerReach && point.x <= m_nDivider + kDividerReach)
        SetCursor(AfxLoadStandardCursor(IDC_SIZEWE));
    else
        Default();
}

void CPropertyList::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_bTracking) {
        m_bTracking = FALSE;
        ReleaseCapture();
        ClipCursor(nullptr);
        // The confinement keeps the divider 30 pixels from the left border and 10 from the right.
        CRect client;
        GetClientRect(&client);
        // The inner max keeps the upper bound from falling below 30, which std::clamp requires. In
        // a client 300 wide, a release at 295 gives 290; in one 35 wide, the divider goes to 30.
        m_nDivider = std::clamp<int>(point.x, 30, std::max<int>(30, client.right - 10));
        Invalidate();
        return;
    }
    BOOL outside = FALSE;
    const int row = static_cast<int>(ItemFromPoint(point, outside));
    if (!outside)
        m_curSel = row;
    Default();
}

void CPropertyList::OnVScroll(UINT, UINT, CWnd*)
{
    // Editors sit at fixed places over the list, so after scrolling they would cover a different
    // row from the one they edit.
    HideEditors();
    Default();
}
