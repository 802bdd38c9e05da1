/*
 * When bound to a list, marks it owner-drawn, offers the parent a preset row height to change
 * through WM_MEASUREITEM, and applies the resulting height.
 */
#include "platform/listkit/CListCtrlEx.h"

namespace {
constexpr UINT kRowHeight = 20;
}  // namespace

void CListCtrlEx::OnAttached()
{
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTVIEW;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID());
    measure.itemHeight = kRowHeight;
    if (CWnd* owner = GetParent())
        owner->SendMessage(WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    ApplyRowHeight(m_hWnd, static_cast<int>(measure.itemHeight));
}
