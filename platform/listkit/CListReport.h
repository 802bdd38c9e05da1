#pragma once
// CListReport: a report list whose cells have kinds. A check-box cell reads "1"
// or "0"; a click on it toggles it before the list tells its owner of the click.

#include "platform/afx/win/ListCtrl.h"

class CListItemText {
public:
    // The cell property of a text cell.
    static CString GenerateProperty() { return CString(); }
};

class CListItemCheckBox {
public:
    // The cell property that makes a cell a check box.
    static CString GenerateProperty() { return "CheckBox"; }
};

class CListReport : public CListCtrl {
public:
    explicit CListReport(int options = 1) : m_options(options) {}

    int AddColumn(const CString& title, int column, int width, int subItem = -1, int imageWidth = 15, int format = 0);
    // Sets a cell: a row index equal to the row count adds a row; any other replaces the cell.
    BOOL AddItem(int row, int column, const CString& text, const CString& property = CString());
    // Removes all rows.
    virtual void DeleteAll();
    BOOL IsCheckCell(int row, int column) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void ShowCheck(int row, int column, bool checked);
    int m_options;
};
