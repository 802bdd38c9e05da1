/*
 * Hosts a view control in a docking bar and passes the bar's size changes on to it.
 */
#include "viewkit/CMyView.h"

#include <QWidget>

BEGIN_MESSAGE_MAP(CMyView, CSizingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMyView::SetSubCtrl(IMyViewCtrl* ctrl)
{
    m_pViewCtrl = ctrl;
    return TRUE;
}

BOOL CMyView::CreateSubCtrl()
{
    // SetSubCtrl must come first, since this calls through the stored pointer.
    return m_pViewCtrl->CreateMyViewCtrl(this);
}

CString CMyView::GetTitle() const
{
    const QWidget* dock = DockWidget();
    return dock ? CString(dock->windowTitle()) : CString();
}

void CMyView::OnSize(UINT type, int cx, int cy)
{
    CSizingControlBar::OnSize(type, cx, cy);
    // A bar can be sized while it has no control.
    if (m_pViewCtrl)
        m_pViewCtrl->Resize(type, cx, cy);
}
