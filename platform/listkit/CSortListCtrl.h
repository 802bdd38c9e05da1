#pragma once
// CSortListCtrl: a report list that sorts its rows by a clicked column heading.
// Each column sorts as its kind says (SetHeaderType); the last rows named by
// SetNoSortItem (a blank row and the totals) keep their place at the end.

#include "platform/afx/win/ListCtrl.h"

#include <map>

class CSortListCtrl : public CListCtrl {
public:
    // Kinds of SetHeaderType.
    enum { SORT_TEXT = 0, SORT_INTEGER = 2, SORT_DECIMAL = 4, SORT_PARTS = 5 };

    // All columns at once: "title,width;title,width".
    BOOL SetHeadings(const CString& headings);
    // Restores the column widths kept from an earlier run of the same list.
    void LoadColumnInfo();
    // Keeps the current column widths for the next run.
    void SaveColumnInfo();
    // Appends a row of comma-joined cell texts; returns its index.
    int AddItem(const CString& row);
    void SetHeaderType(int column, int kind, const CString& separator = "-");
    void SetNoSortItem(int count) { m_noSortCount = count; }
    // Sorts by a column as a click on its heading does (a second click reverses).
    void SortByColumn(int column, bool ascending);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    // The order of two cell texts under a column kind: negative, zero or positive.
    static int CompareCells(const CString& a, const CString& b, int kind, const CString& separator);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CString SettingsKey() const;

    struct ColumnKind {
        int kind = SORT_TEXT;
        CString separator = "-";
    };
    std::map<int, ColumnKind> m_kinds;
    int m_noSortCount = 0;
    int m_sortColumn = -1;
    bool m_ascending = true;
};
