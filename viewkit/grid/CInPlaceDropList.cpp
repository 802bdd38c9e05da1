/*
 * Runs a combo box as a cell editor, from filling its list to reporting the chosen text. The
 * constructor creates the window and takes the focus; a leaving key or the loss of focus then
 * leads to EndEdit, which sends the owner one GVN_ENDLABELEDIT notice and posts the close. The
 * object deletes itself once its window is gone, so it has to be created with new.
 */
#include "viewkit/grid/CInPlaceDropList.h"

#include "viewkit/grid/GridCell.h"

#include "platform/afx/win/Desktop.h"

CInPlaceDropList::CInPlaceDropList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                                   const std::vector<CString>& choices, CString sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON)
{
    if (!Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL, rect, pParent, nID))
        return;
    SetFont(pParent->GetFont());
    for (const CString& choice : choices)
        AddString(choice);
    // Text that is not among the choices is put into the edit part, so an editable list still
    // starts with the cell's old value.
    const int chosen = FindStringExact(-1, sInitText);
    if (chosen >= 0)
        SetCurSel(chosen);
    else
        SetWindowText(sInitText);
    SetFocus();
}

BOOL CInPlaceDropList::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return CComboBox::PreTranslateMessage(pMsg);
    const auto nChar = static_cast<UINT>(pMsg->wParam);
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // After a mouse click opened the list, arrows and page keys stay with the combo box unless
        // Ctrl is down; GetKeyState is negative while a key is held.
        if (!m_bExitOnArrows && GetKeyState(VK_CONTROL) >= 0)
            return FALSE;
        LeaveWith(nChar);
        return TRUE;
    case VK_ESCAPE:
        SetWindowText(m_sInitText);
        LeaveWith(nChar);
        return TRUE;
    case VK_TAB:
    case VK_RETURN: LeaveWith(nChar); return TRUE;
    default: return FALSE;
    }
}

void CInPlaceDropList::LeaveWith(UINT nChar)
{
    // The key is stored before the focus moves, because losing the focus can already run EndEdit
    // and send the notice.
    m_nLastChar = nChar;
    if (CWnd* parent = GetParent())
        parent->SetFocus();
    EndEdit();
}

// A drop-down list ends the edit when it loses the focus; an editable one when its edit part does.
BOOL CInPlaceDropList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS)
        EndEdit();
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CInPlaceDropList::EndEdit()
{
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
    if (CWnd* owner = GetOwner())
        owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dispinfo));
    PostMessage(WM_CLOSE);
}

void CInPlaceDropList::PostNcDestroy()
{
    CComboBox::PostNcDestroy();
    delete this;
}
