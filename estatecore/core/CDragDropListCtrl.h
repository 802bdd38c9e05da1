#pragma once
// A report list whose selected rows the operator drags to another place:
// they land after the row under the mouse, in their old order.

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

private:
    void BeginDrag();
    void DropRows();

    bool m_pressedOnSelection = false;
    bool m_dragging = false;
    std::vector<int> m_dragged;
    // Kept from one drag to the next: a drag that passes over no row drops there.
    int m_dropIndex = -1;
};
