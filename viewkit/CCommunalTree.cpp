/*
 * Turns the tree's mouse, selection and label notifications into calls on one listener. Click and
 * right click find their item from the cursor and select it before the listener hears of it; the
 * other handlers report the item already selected. A click and a selection change both end in
 * TreeNodeClick, so the listener must bear repeated calls for one item.
 */
#include "viewkit/CCommunalTree.h"

void CCommunalTree::AddListener(ICommunalListener* listener)
{
    m_pListener = listener;
}

BOOL CCommunalTree::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        switch (header->code) {
        case NM_CLICK: OnClick(header, result); return TRUE;
        case TVN_SELCHANGED: OnSelchanged(header, result); return TRUE;
        case NM_RCLICK: OnRclick(header, result); return TRUE;
        case TVN_ENDLABELEDIT: OnEndlabeledit(header, result); return TRUE;
        case NM_DBLCLK: OnDblclk(header, result); return TRUE;
        default: break;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CCommunalTree::OnClick(NMHDR*, LRESULT* result)
{
    HTREEITEM item = ItemUnderCursor();
    if (!item)
        return;
    SelectItem(item);
    if (m_pListener) {
        m_pListener->TreeNodeClick(item);
        *result = 0;
    }
}

void CCommunalTree::OnSelchanged(NMHDR*, LRESULT* result)
{
    if (m_pListener) {
        // With nothing selected this passes a null item on to the listener.
        m_pListener->TreeNodeClick(GetSelectedItem());
        *result = 0;
    }
}

void CCommunalTree::OnRclick(NMHDR*, LRESULT* result)
{
    HTREEITEM item = ItemUnderCursor();
    if (!item)
        return;
    SelectItem(item);
    if (m_pListener) {
        m_pListener->TreeNodeRClick(item);
        *result = 0;
    }
}

void CCommunalTree::OnEndlabeledit(NMHDR*, LRESULT* result)
{
    // The zero below is set with or without a listener, so the label is refused either way.
    if (m_pListener)
        m_pListener->EndLableEdit(GetSelectedItem());
    *result = 0;
}

void CCommunalTree::OnDblclk(NMHDR*, LRESULT* result)
{
    if (m_pListener) {
        m_pListener->TreeNodeDblclk(GetSelectedItem());
        *result = 0;
    }
}

HTREEITEM CCommunalTree::ItemUnderCursor() const
{
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    // Null when the cursor is on no item, which the click handlers take as nothing to report.
    return HitTest(point);
}
