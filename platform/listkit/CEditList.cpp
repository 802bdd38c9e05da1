/*
 * Edits list cells in place with two editors, a text box and a drop-down list, each created at its
 * first use and then reused. Edit picks one by the column's kind, fills it from the cell and lays
 * it over the cell; EndEdit hides it, and on acceptance writes the text back and notifies the
 * parent. At most one editor is open, and the open editor, row and column are set and cleared
 * together.
 */
#include "platform/listkit/CEditList.h"

#include <QWidget>

CEditList::CEditList() = default;
CEditList::~CEditList() = default;

CWnd* CEditList::GetEditor() const
{
    return m_open;
}

void CEditList::OnClicked(int row, int column)
{
    if (row >= 0)
        Edit(row, column);
}

BOOL CEditList::Edit(int row, int column)
{
    const int kind = m_kindOf ? m_kindOf(column) : KIND_FIXED;
    CRect cell;
    if (kind == KIND_FIXED || !GetSubItemRect(row, column, 0, cell))
        return FALSE;
    // An edit still open is accepted first, because the shared editor is about to be refilled and
    // moved.
    EndEdit(TRUE);
    if (kind == KIND_TEXT) {
        if (!m_edit) {
            m_edit = std::make_unique<CEdit>();
            m_edit->Create(WS_CHILD | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 0xFFFF);
            AfxEndEditOnKeys(m_edit.get(), [this](BOOL accept) { EndEdit(accept); });
        }
        m_open = m_edit.get();
        m_edit->SetWindowText(GetItemText(row, column));
    } else {
        if (!m_choice) {
            m_choice = std::make_unique<CComboBox>();
            m_choice->Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 0, 0), this, 0xFFFF);
            AfxEndEditOnKeys(m_choice.get(), [this](BOOL accept) { EndEdit(accept); });
        }
        m_open = m_choice.get();
        m_choice->ResetContent();
        for (POSITION position = m_strList.GetHeadPosition(); position;)
            m_choice->AddString(m_strList.GetNext(position));
        // A cell text that is not among the choices gives -1, which leaves nothing selected.
        m_choice->SetCurSel(m_choice->FindStringExact(-1, GetItemText(row, column)));
    }
    m_row = row;
    m_column = column;
    m_open->MoveWindow(&cell);
    m_open->ShowWindow(SW_SHOW);
    m_open->m_hWnd->raise();
    m_open->SetFocus();
    return TRUE;
}

void CEditList::EndEdit(BOOL accept)
{
    if (!m_open || m_row < 0)
        return;
    CWnd* editor = m_open;
    const int row = m_row;
    const int column = m_column;
    // The state is cleared before hiding, so that a further call to EndEdit during the hiding
    // returns at once.
    m_open = nullptr;
    m_row = m_column = -1;
    editor->ShowWindow(SW_HIDE);
    if (!accept)
        return;
    CString text;
    editor->GetWindowText(text);
    SetItemText(row, column, text);
    NMLVDISPINFO info;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    // The record points into the local text, so it holds only while the notification runs.
    info.item.pszText = const_cast<LPTSTR>(text.GetString());
    info.item.cchTextMax = text.GetLength();
    NotifyParent(info.hdr, LVN_ENDLABELEDIT);
}
