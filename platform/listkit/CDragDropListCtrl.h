#pragma once
// A report list whose selected rows the operator drags to another place:
// the row under the mouse is highlighted as the target, the list scrolls
// while the mouse is held above or below the rows, and the dragged rows land
// after the target, in their old order.

#include "platform/afx/win/ListCtrl.h"

#include <vector>

class CDragDropListCtrl : public CListCtrl {
public:
    bool IsDragging() const { return m_dragging; }

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);

private:
    enum ScrollDirection { NoScroll, ScrollUp, ScrollDown };

    void BeginDrag();
    void SetDropTarget(int row);
    void RestorePreviousTarget();
    void Autoscroll(ScrollDirection direction);
    void DropRows();

    bool m_pressedOnSelection = false;
    bool m_dragging = false;
    std::vector<int> m_dragged;
    // Kept from one drag to the next: a drag that passes over no row drops there.
    int m_dropIndex = -1;
    int m_previousTarget = -1;
    UINT m_previousTargetState = 0;
    // The style while single selection is lifted for a drag, else 0.
    DWORD m_savedStyle = 0;
    ScrollDirection m_scroll = NoScroll;
    UINT_PTR m_scrollTimer = 0;
};

// Moves the dragged rows (indexes in ascending order) to just after the drop
// row, in their old order; a drop index of -1 moves them to the top.
template <typename Row>
void MoveDraggedRows(std::vector<Row>& rows, std::vector<int> dragged, int dropIndex)
{
    const int count = static_cast<int>(rows.size());
    int k = dropIndex + 1;
    if (k < 0 || k > count)
        k = count;
    for (size_t n = 0; n < dragged.size(); ++n) {
        int i = dragged[n];
        if (i < 0 || i >= static_cast<int>(rows.size()))
            continue;
        rows.insert(rows.begin() + k, rows[static_cast<size_t>(i)]);
        if (k <= i)
            ++i;
        rows.erase(rows.begin() + i);
        for (size_t later = n + 1; later < dragged.size(); ++later) {
            int& d = dragged[later];
            if (i < d && d < k)
                --d;
            else if (k < d && d < i)
                ++d;
        }
        if (k < i)
            ++k;
    }
}
