/*
 * Turns a press on a selected row into a drag of the whole selection and reorders the rows on
 * release. The press only arms the drag, the first move with the button held starts it and
 * captures the mouse, and moves during the drag record the drop row.
 */
#include "estatecore/core/CDragDropListCtrl.h"

#include "estatecore/core/ListLayout.h"
#include "platform/afx/win/Desktop.h"

#include <numeric>

BEGIN_MESSAGE_MAP(CDragDropListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CDragDropListCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int row = HitTest(point);
    m_pressedOnSelection = row >= 0 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    // The default handling would reduce a multiple selection to the pressed row, so it is skipped
    // there.
    if (!m_pressedOnSelection)
        Default();
}

void CDragDropListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!(flags & MK_LBUTTON)) {
        m_pressedOnSelection = false;
        return;
    }
    if (m_pressedOnSelection && !m_dragging)
        BeginDrag();
    if (!m_dragging)
        return;
    // The row under the mouse, taken at the list's left edge.
    const int row = HitTest(CPoint(8, point.y));
    if (row >= 0 && row < GetItemCount())
        m_dropIndex = row;
}

void CDragDropListCtrl::OnLButtonUp(UINT, CPoint)
{
    m_pressedOnSelection = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    ReleaseCapture();
    DropRows();
}

void CDragDropListCtrl::BeginDrag()
{
    m_dragged.clear();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        m_dragged.push_back(row);
    if (m_dragged.empty())
        return;
    m_dragging = true;
    SetCapture(this);
}

void CDragDropListCtrl::DropRows()
{
    // Starts as the unchanged order: with five rows, dragging 1 and 2 onto 3 turns 0,1,2,3,4 into
    // 0,3,1,2,4.
    std::vector<int> order(static_cast<size_t>(GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    MoveDraggedRows(order, m_dragged, m_dropIndex);
    ReorderRows(order);
}
