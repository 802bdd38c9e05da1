/*
 * Passes OLE drag-and-drop calls on to one grid, so that the grid itself decides what a drag may
 * do. RegisterGrid comes first: it stores the grid that the handlers compare the window with, and
 * a call for another window has no effect. Revoke ends the registration but keeps the grid
 * pointer.
 */
#include "viewkit/grid/CGridDropTarget.h"

#include "viewkit/grid/CGridCtrl.h"

CGridDropTarget::~CGridDropTarget()
{
    // The qualified name calls this class's own version, which unregisters the window before the
    // base part is destroyed.
    CGridDropTarget::Revoke();
}

BOOL CGridDropTarget::RegisterGrid(CGridCtrl* pGridCtrl)
{
    // A second registration is refused until Revoke has run.
    if (m_bRegistered || !pGridCtrl || !pGridCtrl->IsKindOf(RUNTIME_CLASS(CGridCtrl)))
        return FALSE;
    m_pGridCtrl = pGridCtrl;
    m_bRegistered = Register(pGridCtrl);
    return m_bRegistered;
}

void CGridDropTarget::Revoke()
{
    m_bRegistered = FALSE;
    COleDropTarget::Revoke();
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pGridCtrl || pWnd != m_pGridCtrl)
        return DROPEFFECT_NONE;
    return m_pGridCtrl->OnDragEnter(pDataObject, dwKeyState, point);
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    if (!m_pGridCtrl || pWnd != m_pGridCtrl)
        return DROPEFFECT_NONE;
    return m_pGridCtrl->OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CGridDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    if (!m_pGridCtrl || pWnd != m_pGridCtrl)
        return FALSE;
    return m_pGridCtrl->OnDrop(pDataObject, dropEffect, point);
}

void CGridDropTarget::OnDragLeave(CWnd* pWnd)
{
    if (m_pGridCtrl && pWnd == m_pGridCtrl)
        m_pGridCtrl->OnDragLeave();
}

// Never a scrolling effect: the grid is not scrolled under a drag.
DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint)
{
    if (!m_pGridCtrl || pWnd != m_pGridCtrl)
        return DROPEFFECT_NONE;
    return (dwKeyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
