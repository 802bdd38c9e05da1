/*
 * Keeps a registry from each list to its cell editors and routes a click to the editor responsible
 * for the clicked column. CreateEx makes a hidden child of the list and registers it; OnOpen finds
 * the editor, Open lays it over the cell, and EndEdit checks the text, stores it and messages the
 * owner. Derived editors narrow what is accepted through Prepare, run once at creation, and
 * IsAcceptable, run at the end of an accepted edit.
 */
#include "platform/listkit/CListCtrlEditBase.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The editors of each list, one for each set of editable columns.
std::map<CListCtrl*, std::vector<CListCtrlEditBase*>>& Editors()
{
    static std::map<CListCtrl*, std::vector<CListCtrlEditBase*>> editors;
    return editors;
}

// Digits with at most one decimal point and a leading minus; with separators,
// "," also stands between groups of three digits, so that a decimal comma
// ("1,5") is still no amount.
const QRegularExpression& AmountPattern(bool separators)
{
    // Both patterns also match an empty text, a lone "-" and "12.", so a reader of the cell must
    // expect these.
    static const QRegularExpression plain("^-?\\d*(\\.\\d*)?$");
    static const QRegularExpression grouped("^-?(\\d*|\\d{1,3}(,\\d{3})+)(\\.\\d*)?$");
    return separators ? grouped : plain;
}

}  // namespace

CListCtrlEditBase::~CListCtrlEditBase()
{
    auto it = m_list ? Editors().find(m_list) : Editors().end();
    if (it == Editors().end())
        return;
    // The list's entry goes with its last editor, so the registry keeps no key for a list without
    // editors.
    std::erase(it->second, this);
    if (it->second.empty())
        Editors().erase(it);
}

BOOL CListCtrlEditBase::CreateEx(CWnd* owner, CListCtrl* list, DWORD style, UINT id)
{
    if (!list || !list->m_hWnd)
        return FALSE;
    if (!Create((style | WS_CHILD) & ~WS_VISIBLE, CRect(0, 0, 0, 0), list, id))
        return FALSE;
    m_owner = owner ? owner : list->GetParent();
    m_list = list;
    // Registration follows a successful Create, so OnOpen finds only editors that had a window
    // made for them.
    Editors()[list].push_back(this);
    AfxEndEditOnKeys(this, [this](BOOL accept) { EndEdit(accept); });
    // Prepare needs the widget that Create made, so it cannot run earlier.
    Prepare();
    return TRUE;
}

void CListCtrlEditBase::Insert(int column)
{
    m_columns.insert(column);
}

BOOL CListCtrlEditBase::OnOpen(CListCtrl* list, NMHDR* click)
{
    auto it = Editors().find(list);
    if (it == Editors().end() || !click)
        return FALSE;
    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(click);
    // The first editor registered for a column wins; its result is returned even if it fails to
    // open.
    for (CListCtrlEditBase* editor : it->second) {
        if (editor->IsEditable(activate->iSubItem))
            return editor->Open(activate->iItem, activate->iSubItem);
    }
    return FALSE;
}

BOOL CListCtrlEditBase::Open(int row, int column)
{
    CRect cell;
    if (!m_hWnd || !IsEditable(column) || !m_list->GetSubItemRect(row, column, 0, cell))
        return FALSE;
    m_row = row;
    m_column = column;
    MoveWindow(&cell);
    SetWindowText(m_list->GetItemText(row, column));
    ShowWindow(SW_SHOW);
    m_hWnd->raise();
    SetFocus();
    SetSel(0, -1);
    return TRUE;
}

void CListCtrlEditBase::EndEdit(BOOL accept)
{
    if (m_row < 0 || !m_hWnd)
        return;
    const int row = m_row;
    const int column = m_column;
    // Clearing the row first makes a nested or repeated call return at the guard above, so one
    // edit is stored once.
    m_row = m_column = -1;
    ShowWindow(SW_HIDE);
    CString text;
    GetWindowText(text);
    // A refused text is dropped like a cancelled edit: the cell keeps its old text and the owner
    // gets no message.
    if (!accept || !IsAcceptable(text))
        return;
    m_list->SetItemText(row, column, text);
    NMLVDISPINFO info;
    info.hdr.hwndFrom = m_list->m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(m_list->GetDlgCtrlID());
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = const_cast<LPTSTR>(text.GetString());
    info.item.cchTextMax = text.GetLength();
    // The message is sent, not posted, because the record and its text live on this stack frame.
    if (m_owner)
        m_owner->SendMessage(WM_LISTCTRL_EDITED, reinterpret_cast<WPARAM>(&info), 0);
}

BOOL CListCtrlCurrencyEdit::IsAcceptable(const CString& text) const
{
    return AmountPattern(m_separators).match(text.toQString()).hasMatch() ? TRUE : FALSE;
}

void CListCtrlCurrencyEdit::Prepare()
{
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd))
        line->setValidator(new QRegularExpressionValidator(AmountPattern(m_separators), line));
}
