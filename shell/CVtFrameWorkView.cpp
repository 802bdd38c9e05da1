/*
 * Shows the menu "POPUP" at the cursor on a right click, as long as the frame has a menu manager,
 * then passes the click on to CView.
 */
#include "shell/CVtFrameWorkView.h"

#include "viewkit/CMenuMng.h"

BEGIN_MESSAGE_MAP(CVtFrameWorkView, CView)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

void CVtFrameWorkView::OnRButtonUp(UINT flags, CPoint point)
{
    if (m_menus) {
        POINT cursor;
        GetCursorPos(&cursor);
        CMenu& popup = m_menus->GetMenu("POPUP");
        popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, GetTopLevelParent());
    }
    CView::OnRButtonUp(flags, point);
}
