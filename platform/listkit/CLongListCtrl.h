#pragma once
// A report list that draws its rows itself, so that cells longer than the
// list's own drawing allows show whole, and reads texts of any length.

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/ListCtrl.h"

class CLongListCtrl : public CListCtrl {
public:
    // The whole text of the cell, however long.
    CString GetItemText(int row, int column) const;
    // Copies the cell's text into the buffer; the number of units copied.
    using CListCtrl::GetItemText;

    // Draws the row into the rectangle of the device.
    void DrawRow(CDC& dc, int row, const CRect& bounds);

protected:
    void OnAttached() override;

private:
    UINT ColumnFormat(int column) const;
};
