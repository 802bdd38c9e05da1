/*
 * Lets selected rows be dragged to a new place, with the drag built from plain mouse messages. A
 * press on a selected row arms it, the first move with the button held calls BeginDrag, later
 * moves pick the target row and the scroll direction, and the release calls DropRows. While a
 * direction is set, the timer moves the target on without mouse movement. The target is shown by
 * selecting it, so its real selection state is kept aside and put back before the target changes
 * or the rows are reordered.
 */
#include "platform/listkit/CDragDropListCtrl.h"

#include "platform/afx/win/Desktop.h"

#include <QHeaderView>
#include <QTableView>

#include <numeric>

namespace {

constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollInterval = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CDragDropListCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

// The windowing layer sends no begin-drag notification: a drag starts when
// the mouse moves with the button held after a press on a selected row.
void CDragDropListCtrl::OnLButtonDown(UINT, CPoint point)
{
    const int row = HitTest(point);
    // The default handling is withheld on a selected row, since it could reduce a multiple
    // selection to the pressed row before the drag has collected it.
    m_pressedOnSelection = row >= 0 && (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED);
    if (!m_pressedOnSelection)
        Default();
}

void CDragDropListCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!(flags & MK_LBUTTON)) {
        m_pressedOnSelection = false;
        Autoscroll(NoScroll);
        return;
    }
    if (m_pressedOnSelection && !m_dragging)
        BeginDrag();
    if (!m_dragging) {
        Autoscroll(NoScroll);
        return;
    }
    // The row under the mouse, taken at the list's left edge.
    SetDropTarget(HitTest(CPoint(8, point.y)));
    CRect client;
    GetClientRect(&client);
    const QTableView* table = Table();
    const int headerHeight = table ? table->horizontalHeader()->height() : 0;
    if (point.y < client.top + headerHeight)
        Autoscroll(ScrollUp);
    else if (point.y > client.bottom)
        Autoscroll(ScrollDown);
    else
        Autoscroll(NoScroll);
}

void CDragDropListCtrl::OnLButtonUp(UINT, CPoint)
{
    m_pressedOnSelection = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    Autoscroll(NoScroll);
    ReleaseCapture();
    DropRows();
}

void CDragDropListCtrl::OnTimer(UINT_PTR id)
{
    if (id != kScrollTimer || !m_dragging || m_scroll == NoScroll)
        return;
    const int top = GetTopIndex();
    if (m_scroll == ScrollUp) {
        EnsureVisible(std::max(top - 1, 0), FALSE);
        SetDropTarget(m_dropIndex - 1);
    } else {
        // The first row below the page is brought into view: with top row 10 and 8 rows a page
        // that is row 18, held to the last row at the end of the list.
        EnsureVisible(std::min(top + GetCountPerPage(), GetItemCount() - 1), FALSE);
        SetDropTarget(m_dropIndex + 1);
    }
}

void CDragDropListCtrl::BeginDrag()
{
    m_previousTarget = -1;
    m_previousTargetState = 0;
    m_dragged.clear();
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        m_dragged.push_back(row);
    if (m_dragged.empty())
        return;
    // Single selection is lifted because the target is highlighted by selecting it while the
    // dragged row stays selected.
    if (GetStyle() & LVS_SINGLESEL) {
        m_savedStyle = GetStyle();
        ModifyStyle(LVS_SINGLESEL, 0);
    }
    m_dragging = true;
    SetCapture(this);
}

// Highlights the row as where the dragged rows go; rows outside the list are ignored.
void CDragDropListCtrl::SetDropTarget(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    // The old target is restored before the new state is read; otherwise a row targeted twice
    // running would save its own highlight as its real state.
    RestorePreviousTarget();
    m_previousTarget = row;
    m_previousTargetState = GetItemState(row, LVIS_SELECTED);
    SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    m_dropIndex = row;
    UpdateWindow();
}

void CDragDropListCtrl::RestorePreviousTarget()
{
    if (m_previousTarget >= 0 && m_previousTarget < GetItemCount())
        SetItemState(m_previousTarget, m_previousTargetState, LVIS_SELECTED);
}

// One timer runs while a direction is set.
void CDragDropListCtrl::Autoscroll(ScrollDirection direction)
{
    m_scroll = direction;
    if (direction == NoScroll) {
        if (m_scrollTimer)
            KillTimer(m_scrollTimer);
        m_scrollTimer = 0;
    } else if (!m_scrollTimer) {
        m_scrollTimer = SetTimer(kScrollTimer, kScrollInterval);
    }
}

void CDragDropListCtrl::DropRows()
{
    // This comes before the reorder because the saved target is a row index in the old order.
    RestorePreviousTarget();
    m_previousTarget = -1;
    std::vector<int> order(static_cast<size_t>(GetItemCount()));
    std::iota(order.begin(), order.end(), 0);
    // With five rows, rows 1 and 2 dragged and drop row 3, the order becomes 0, 3, 1, 2, 4.
    MoveDraggedRows(order, m_dragged, m_dropIndex);
    ReorderRows(order);
    if (m_savedStyle) {
        ModifyStyle(0, m_savedStyle & LVS_SINGLESEL);
        m_savedStyle = 0;
    }
}
