#include "platform/listkit/CHeaderSortListCtrl.h"

#include <QHeaderView>
#include <QTableView>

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
    ShowSortArrow();
}

// The sort column's heading shows an arrow after its text that points the
// way of the order; the other headings show their text only.
void CHeaderSortListCtrl::ShowSortArrow()
{
    QTableView* table = Table();
    if (!table)
        return;
    QHeaderView* header = table->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Finds both rows by their item data and compares the sort column's texts
// as code-page bytes.
int CHeaderSortListCtrl::CompareRows(LPARAM first, LPARAM second, LPARAM list)
{
    auto* self = reinterpret_cast<CHeaderSortListCtrl*>(list);
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = first;
    const CStringA a = ToGbk(self->GetItemText(self->FindItem(&find), self->m_sortColumn));
    find.lParam = second;
    const CStringA b = ToGbk(self->GetItemText(self->FindItem(&find), self->m_sortColumn));
    const int order = std::strcmp(a.GetString(), b.GetString());
    const int sign = order > 0 ? 1 : (order < 0 ? -1 : 0);
    return self->m_ascending ? sign : -sign;
}
