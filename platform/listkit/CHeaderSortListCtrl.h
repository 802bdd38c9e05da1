#pragma once
// A report list that sorts its rows by the column whose header is clicked:
// the same column again turns the order round.

#include "platform/afx/win/ListCtrl.h"

class CHeaderSortListCtrl : public CListCtrl {
public:
    int GetSortColumn() const { return m_sortColumn; }
    BOOL IsAscending() const { return m_ascending; }

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    static int CompareRows(LPARAM first, LPARAM second, LPARAM list);
    void SortByColumn(int column);
    void ShowSortArrow();

    BOOL m_ascending = TRUE;
    int m_sortColumn = -1;
};
