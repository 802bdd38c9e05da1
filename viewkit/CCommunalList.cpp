/*
 * Turns the list's click, item-change and right-click notifications into calls on one listener.
 * OnChildNotify picks the handler; a click or an item change reports the selection mark, while a
 * right click finds its row from the cursor position and moves the mark there first.
 */
#include "viewkit/CCommunalList.h"

#include <QTableView>

void CCommunalList::AddListener(ICommunalListener* listener)
{
    m_pListener = listener;
}

BOOL CCommunalList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case NM_CLICK: OnClick(header, result); return TRUE;
        case LVN_ITEMCHANGED: OnItemchanged(header, result); return TRUE;
        case NM_RCLICK: OnRclick(header, result); return TRUE;
        default: break;
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CCommunalList::OnClick(NMHDR*, LRESULT* result)
{
    // The mark is -1 when no row holds it; then, or without a listener, the result stays as the
    // caller left it.
    const int mark = GetSelectionMark();
    if (m_pListener && mark >= 0) {
        m_pListener->ListItemClick(mark);
        *result = 0;
    }
}

void CCommunalList::OnItemchanged(NMHDR* header, LRESULT* result)
{
    OnClick(header, result);
}

void CCommunalList::OnRclick(NMHDR*, LRESULT* result)
{
    const int row = RowUnderCursor();
    if (row < 0)
        return;
    SetSelectionMark(row);
    if (m_pListener) {
        m_pListener->RClickListItem(row);
        *result = 0;
    }
}

int CCommunalList::RowUnderCursor() const
{
    QTableView* table = Table();
    if (!table)
        return -1;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    // The column header lies outside the viewport: with a header 20 high, y 50 becomes 30, while y
    // 10 becomes -10 and gives -1.
    const QPoint inViewport = table->viewport()->mapFrom(table, point.toQPoint());
    return table->viewport()->rect().contains(inViewport) ? table->rowAt(inViewport.y()) : -1;
}
