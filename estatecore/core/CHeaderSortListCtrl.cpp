/*
 * Sorts the rows by the clicked column before passing the notification on; a second click on the
 * same column reverses the order.
 */
#include "estatecore/core/CHeaderSortListCtrl.h"

#include <cstring>

BOOL CHeaderSortListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        const auto* notify = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (notify->hdr.code == LVN_COLUMNCLICK)
            SortByColumn(notify->iSubItem);
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CHeaderSortListCtrl::SortByColumn(int column)
{
    if (column == m_sortColumn) {
        m_ascending = !m_ascending;
    } else {
        m_sortColumn = column;
        m_ascending = TRUE;
    }
    SortItems(CompareRows, reinterpret_cast<DWORD_PTR>(this));
}

// Finds both rows by their item data and compares the sort column's texts
// as code-page bytes.
int CHeaderSortListCtrl::CompareRows(LPARAM first, LPARAM second, LPARAM list)
{
    // The sort passes item data, not row numbers, so each row needs its own value for FindItem to
    // reach the right text.
    auto* self = reinterpret_cast<CHeaderSortListCtrl*>(list);
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = first;
    const CStringA a = ToGbk(self->GetItemText(self->FindItem(&find), self->m_sortColumn));
    find.lParam = second;
    const CStringA b = ToGbk(self->GetItemText(self->FindItem(&find), self->m_sortColumn));
    // This is text order, not number order: "10" comes before "9".
    const int order = std::strcmp(a.GetString(), b.GetString());
    const int sign = order > 0 ? 1 : (order < 0 ? -1 : 0);
    // Only the sign is flipped, so equal texts give 0 in both directions.
    return self->m_ascending ? sign : -sign;
}
