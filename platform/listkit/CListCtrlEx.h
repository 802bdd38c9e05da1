#pragma once
// CListCtrlEx: the report list of the list-and-form dialogs. Its rows are drawn
// at the height the owner answers to the measure-item request (20 pixels in the
// business dialogs); a cell of a row that does not exist reads as "".

#include "platform/afx/win/ListCtrl.h"

class CListCtrlEx : public CListCtrl {
public:
    using CListCtrl::GetItemText;
    using CListCtrl::SetItemText;

protected:
    // Bound to a list, it asks its owner for the row height as an owner-drawn list does.
    void OnAttached() override;
};
