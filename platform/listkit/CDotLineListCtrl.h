#pragma once
// A report list that draws a dotted line along the right edge of every
// column, over the rows.

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/ListCtrl.h"

class CDotLineListCtrl : public CListCtrl {
public:
    // Draws the column lines onto a device over the list's rows.
    void DrawColumnLines(CDC& dc);

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT type, int cx, int cy);
    void OnAttached() override;

    BOOL m_drawLines = TRUE;
    BOOL m_redrawOnResize = TRUE;
};
