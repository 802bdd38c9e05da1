/*
 * Passes clicks on query forms to the shared dialog helpers: a check box is matched to its filter
 * by control id, a tree click to the item under the mouse.
 */
#include "estatecore/core/QueryFilters.h"

#include "estatecore/core/DialogFunctions.h"
#include "platform/afx/win/Controls.h"

void FollowFilterCheck(CWnd* form, std::span<const FilterEdit> filters, UINT clicked)
{
    for (const FilterEdit& filter : filters) {
        if (static_cast<UINT>(filter.check) == clicked)
            EnableEditCheck(static_cast<CEdit*>(form->GetDlgItem(filter.edit)), form->IsDlgButtonChecked(filter.check));
    }
}

void CheckItemUnderCursor(CTreeCtrl* tree)
{
    if (HTREEITEM item = ItemUnderCursor(tree))
        OnTreeCheckClick(tree, item, TRUE);
}
