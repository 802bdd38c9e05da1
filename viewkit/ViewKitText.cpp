/*
 * Splits and rewrites the comma-separated title lists used for columns and sort headings.
 */
#include "viewkit/ViewKitText.h"

#include "basekit/CStringHelper.h"

namespace viewkit {

std::vector<CString> SplitSeparatedList(CString list, const CString& separator)
{
    std::vector<CString> items;
    while (!list.IsEmpty()) {
        CString head;
        CStringHelper::DismemberCString(head, list, separator);
        items.push_back(head);
    }
    return items;
}

std::vector<CString> ColumnTitles(CString titles)
{
    // TrimRight takes a set of characters, so "[Code],[Name],0" becomes "[Code],[Name]".
    titles.TrimRight(",0");
    std::vector<CString> columns = SplitSeparatedList(titles, ",");
    for (CString& title : columns) {
        title.TrimRight(u']');
        title.TrimLeft(u'[');
    }
    return columns;
}

CString SortHeadings(CString titles, int width)
{
    CString separator;
    separator.Format(",%d;", width);
    // For "a,b" and 80 this gives "a,80;b"; the last title has no comma after it, so its width is
    // appended separately.
    titles.Replace(",", separator);
    titles.AppendFormat(",%d", width);
    return titles;
}

}  // namespace viewkit
