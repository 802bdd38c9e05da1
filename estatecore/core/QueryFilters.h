#pragma once
// The filters of the query forms: check boxes that switch a text edit on,
// and trees whose checked items choose the rows.

#include "platform/afx/AfxTypes.h"

#include <span>

class CTreeCtrl;
class CWnd;

// A text filter: the check box that switches it on and its edit.
struct FilterEdit {
    int check;
    int edit;
};

// After a click on the check box of one of the filters: its edit is enabled
// and focused while the box is checked, else emptied and disabled.
void FollowFilterCheck(CWnd* form, std::span<const FilterEdit> filters, UINT clicked);

// After a click on a filter tree: the item under the mouse and everything
// below it take the opposite of that item's check state; a click beside the
// items does nothing.
void CheckItemUnderCursor(CTreeCtrl* tree);
