#pragma once
// Texts and measures of the report lists: the headings text of a sortable
// list, the columns of a printed list, and the order of dragged rows.

#include "platform/afx/CString.h"

#include <optional>
#include <vector>

// "a,b" and 80 give "a,80;b,80": every title with the width, titles
// separated by ";".
CString SortListHeadings(CString titles, int width);

// The x positions of printed columns: each as wide as its title's GBK bytes
// times the average character width, the columns after the first moved right
// by 10 units per preceding column. None when they do not fit the page.
std::optional<std::vector<int>> PrintColumnPositions(const std::vector<CString>& titles, int charWidth, int pageWidth);

// A cell text cut into lines of at most bytes GBK bytes each, never inside a
// character; a line holds at least one character.
std::vector<CString> SplitByGbkBytes(const CString& text, int bytes);

// Moves the dragged rows (indexes in ascending order) to just after the drop
// row, in their old order; a drop index of -1 moves them to the top.
template <typename Row>
void MoveDraggedRows(std::vector<Row>& rows, std::vector<int> dragged, int dropIndex)
{
    const int count = static_cast<int>(rows.size());
    int k = dropIndex + 1;
    if (k < 0 || k > count)
        k = count;
    for (size_t n = 0; n < dragged.size(); ++n) {
        int i = dragged[n];
        if (i < 0 || i >= static_cast<int>(rows.size()))
            continue;
        rows.insert(rows.begin() + k, rows[static_cast<size_t>(i)]);
        if (k <= i)
            ++i;
        rows.erase(rows.begin() + i);
        for (size_t later = n + 1; later < dragged.size(); ++later) {
            int& d = dragged[later];
            if (i < d && d < k)
                --d;
            else if (k < d && d < i)
                ++d;
        }
        if (k < i)
            ++k;
    }
}
