#pragma once
// Texts and measures of the report lists: the headings text of a sortable
// list and the columns of a printed list.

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
