/*
 * Edits one cell's text in place and reports the result to the owner. The key or click that opened
 * the editor decides the starting text, the selection and what the arrow keys do. While the user
 * types, the box widens with its text; a leaving key or lost focus brings control to EndEdit,
 * which notifies the owner once and posts a close. Destruction of the window then deletes the
 * object.
 */
#include "viewkit/grid/CInPlaceEdit.h"

#include "viewkit/grid/GridCell.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Desktop.h"

#include <algorithm>

namespace {
bool IsNavigationKey(UINT nChar)
{
    return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT ||
           nChar == VK_DOWN;
}
}  // namespace

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON), m_Rect(rect)
{
    if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParent, nID))
        return;
    SetFont(pParent->GetFont());
    SetWindowText(sInitText);
    SetFocus();
    const int length = sInitText.GetLength();
    switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN: SetSel(length, length); return;
    // Backspace opens the editor with the last character already gone: "abcd" becomes "abc" with
    // the caret at 3.
    case VK_BACK:
        SetSel(length, length);
        SetWindowText(sInitText.Left(std::max(length - 1, 0)));
        SetSel(length - 1, length - 1);
        return;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: SetSel(0, -1); return;
    default:
        // The typed character replaces the whole text.
        SetSel(0, -1);
        ReplaceSel(CString(static_cast<TCHAR>(nFirstChar)));
        return;
    }
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP)
        return TRUE;
    if (pMsg->message != WM_KEYDOWN)
        return CEdit::PreTranslateMessage(pMsg);
    const auto nChar = static_cast<UINT>(pMsg->wParam);
    if (IsNavigationKey(nChar)) {
        // Opened by a click, the editor keeps arrow and page keys for the caret unless Ctrl is
        // down; opened by a key, it ends on them.
        if (!m_bExitOnArrows && GetKeyState(VK_CONTROL) >= 0)
            return FALSE;
        LeaveWith(nChar);
        return TRUE;
    }
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        LeaveWith(nChar);
        return TRUE;
    }
    if (nChar == VK_ESCAPE) {
        // Escape puts the old text back first, so the notice that follows carries the unchanged
        // value.
        SetWindowText(m_sInitText);
        LeaveWith(nChar);
        return TRUE;
    }
    return FALSE;
}

void CInPlaceEdit::LeaveWith(UINT nChar)
{
    m_nLastChar = nChar;
    if (CWnd* parent = GetParent())
        parent->SetFocus();
    // Where the focus does not move (no active window), the edit ends all the same.
    EndEdit();
}

BOOL CInPlaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_KILLFOCUS)
        EndEdit();
    else if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
        WidenToText();
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

// The editor grows with its text, up to the grid's right edge.
void CInPlaceEdit::WidenToText()
{
    CString text;
    GetWindowText(text);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(GetFont());
    const CSize size = dc.GetTextExtent(text + "  ");
    dc.SelectObject(oldFont);
    if (size.cx <= m_Rect.Width())
        return;
    CRect parentRect;
    GetParent()->GetClientRect(&parentRect);
    // A box starting at 100 whose text needs 180 would end at 280, but a grid 250 wide stops it at
    // 250. The box does not shrink again when text is deleted.
    m_Rect.right = std::min(m_Rect.left + size.cx, parentRect.right);
    MoveWindow(&m_Rect);
}

void CInPlaceEdit::EndEdit()
{
    // LeaveWith can get here twice, through the lost focus and through its own call; the flag
    // stops the second.
    if (m_bEnded || !m_hWnd)
        return;
    m_bEnded = TRUE;
    CString str;
    GetWindowText(str);
    GV_DISPINFO dispinfo;
    dispinfo.hdr.hwndFrom = m_hWnd;
    dispinfo.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    dispinfo.hdr.code = GVN_ENDLABELEDIT;
    dispinfo.item.mask = GVIF_TEXT | GVIF_PARAM;
    dispinfo.item.row = m_nRow;
    dispinfo.item.col = m_nColumn;
    dispinfo.item.szText = str;
    dispinfo.item.lParam = static_cast<LPARAM>(m_nLastChar);
    // Sent, not posted, since the record lives on this stack frame.
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dispinfo));
    // Closing is posted because EndEdit can run inside this window's own message handling, and the
    // close ends in PostNcDestroy, which deletes the object.
    PostMessage(WM_CLOSE);
}

void CInPlaceEdit::PostNcDestroy()
{
    CEdit::PostNcDestroy();
    delete this;
}
