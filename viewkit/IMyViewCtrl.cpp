/*
 * Keeps the toolbar description that a control builds through SetToolBarItem and hands out through
 * GetToolBarInfo. The record, its items and its image list belong to the control, so the pointer
 * handed out is good only while the control lives.
 */
#include "viewkit/IMyViewCtrl.h"

#include "platform/afx/win/Gdi.h"

IMyViewCtrl::IMyViewCtrl() : m_pToolBarInfo(new tagToolBarInfo)
{
    m_pToolBarInfo->pImageList = new CImageList;
}

CString IMyViewCtrl::GetType()
{
    return CString();
}

void IMyViewCtrl::SetToolBarItem(CString text, UINT id, UINT style, int image, int state)
{
    m_pToolBarInfo->items.AddTail(new tagToolBarItem{text, image, id, style, state});
}

tagToolBarInfo* IMyViewCtrl::GetToolBarInfo()
{
    return m_pToolBarInfo;
}

IMyViewCtrl::~IMyViewCtrl()
{
    // The list holds untyped pointers, so each item is deleted through its real type.
    for (POSITION pos = m_pToolBarInfo->items.GetHeadPosition(); pos;)
        delete static_cast<tagToolBarItem*>(m_pToolBarInfo->items.GetNext(pos));
    delete m_pToolBarInfo->pImageList;
    delete m_pToolBarInfo;
}

void IMyViewCtrl::Resize(UINT, int, int) {}

BOOL IMyViewCtrl::CreateMyViewCtrl(CWnd*)
{
    return TRUE;
}

BOOL IMyViewCtrl::AddListener(UINT, IMyViewCtrl*)
{
    return TRUE;
}

BOOL IMyViewCtrl::SendMessageA(UINT, void*)
{
    return TRUE;
}
