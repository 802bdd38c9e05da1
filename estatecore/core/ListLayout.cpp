/*
 * Works out list headings and printed columns without touching a window or printer. Printing
 * measures in GBK bytes, not characters, so a Chinese character counts as two average widths and a
 * Latin letter as one.
 */
#include "estatecore/core/ListLayout.h"

CString SortListHeadings(CString titles, int width)
{
    CString separator;
    // With width 80 the separator is ",80;", so "a,b" becomes "a,80;b"; the last title gets its
    // ",80" below.
    separator.Format(",%d;", width);
    titles.Replace(",", separator);
    CString headings;
    headings.Format("%s,%d", titles, width);
    return headings;
}

std::optional<std::vector<int>> PrintColumnPositions(const std::vector<CString>& titles, int charWidth, int pageWidth)
{
    std::vector<int> positions;
    int x = 0;
    for (const CString& title : titles) {
        positions.push_back(x);
        x += ToGbk(title).GetLength() * charWidth;
        if (x > pageWidth)
            return std::nullopt;
    }
    // Titles of 4 and 6 bytes at charWidth 8 start the first three columns at 0, 32 and 80, moved
    // here to 0, 42 and 100.
    for (size_t column = 1; column < positions.size(); ++column)
        positions[column] += 10 * static_cast<int>(column);
    return positions;
}

std::vector<CString> SplitByGbkBytes(const CString& text, int bytes)
{
    std::vector<CString> lines;
    CString line;
    int lineBytes = 0;
    for (int index = 0; index < text.GetLength(); ++index) {
        const CString ch = text.Mid(index, 1);
        const int chBytes = ToGbk(ch).GetLength();
        // Without the lineBytes > 0 test, a character wider than the limit would first push an
        // empty line.
        if (lineBytes > 0 && lineBytes + chBytes > bytes) {
            lines.push_back(line);
            line.Empty();
            lineBytes = 0;
        }
        line += ch;
        lineBytes += chBytes;
    }
    // An empty text still gives one empty line.
    if (!line.IsEmpty() || lines.empty())
        lines.push_back(line);
    return lines;
}
