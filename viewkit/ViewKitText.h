#pragma once
// The text work behind the list, combo and tree helpers.

#include "platform/afx/CString.h"

#include <vector>

namespace viewkit {

// Splits at the separator until the rest is empty: "a,,b" gives a, "" and b;
// a separator at the very end adds nothing.
std::vector<CString> SplitSeparatedList(CString list, const CString& separator);
// Column titles of a comma-separated list: trailing ',' and '0' go first,
// then every leading '[' and trailing ']' of each title.
std::vector<CString> ColumnTitles(CString titles);
// Titles a,b,c and width w as "a,w;b,w;c,w".
CString SortHeadings(CString titles, int width);

}  // namespace viewkit
