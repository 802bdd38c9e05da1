// Searching and sorting of the grid's cells.

#include "viewkit/grid/CGridCtrl.h"

#include <algorithm>
#include <unordered_map>

namespace {

// A character's code in the system code page: itself below 0x80, else its GBK bytes.
unsigned CodeOf(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    static std::unordered_map<char16_t, unsigned> codes;
    const auto found = codes.find(ch);
    if (found != codes.end())
        return found->second;
    const CStringA bytes = ToGbk(CString(QString(QChar(ch))));
    unsigned code = 0;
    for (int i = 0; i < bytes.GetLength(); ++i)
        code = code * 256 + static_cast<unsigned char>(bytes.GetAt(i));
    codes.emplace(ch, code);
    return code;
}

// Compares texts as the system code page's multibyte strings do: character by character by code.
int CompareText(const CString& a, const CString& b)
{
    const QString& left = a.toQString();
    const QString& right = b.toQString();
    const qsizetype length = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t x = left.at(i).unicode();
        const char16_t y = right.at(i).unicode();
        if (x == y)
            continue;
        const unsigned cx = CodeOf(x);
        const unsigned cy = CodeOf(y);
        // A double-byte code compares by its lead byte first.
        const unsigned lx = cx > 0xFF ? cx >> 8 : cx;
        const unsigned ly = cy > 0xFF ? cy >> 8 : cy;
        if (lx != ly)
            return lx < ly ? -1 : 1;
        return cx < cy ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

bool Matches(UINT state, int nFlags)
{
    return (state & static_cast<UINT>(nFlags) & 0xFF) != 0;
}

}  // namespace

CCellID CGridCtrl::GetNextItem(CCellID& cell, int nFlags) const
{
    const auto flags = static_cast<UINT>(nFlags);
    const auto stateOf = [this](int row, int col) { return GetItemState(row, col); };
    const int firstRow = cell.row <= 0 ? m_nFixedRows : cell.row;
    const int firstCol = cell.col + 1 <= 0 ? m_nFixedCols : cell.col + 1;
    if ((flags & GVNI_ALL) == GVNI_ALL) {
        for (int col = firstCol; col < m_nCols; ++col)
            if (Matches(stateOf(firstRow, col), nFlags))
                return CCellID(firstRow, col);
        for (int row = firstRow + 1; row < m_nRows; ++row)
            for (int col = m_nFixedCols; col < m_nCols; ++col)
                if (Matches(stateOf(row, col), nFlags))
                    return CCellID(row, col);
        return CCellID(-1, -1);
    }
    if ((flags & GVNI_AREA) == GVNI_AREA) {
        for (int row = firstRow; row < m_nRows; ++row)
            for (int col = firstCol; col < m_nCols; ++col)
                if (Matches(stateOf(row, col), nFlags))
                    return CCellID(row, col);
        return CCellID(-1, -1);
    }
    if (flags & GVNI_ABOVE) {
        for (int row = cell.row - 1; row >= m_nFixedRows; --row)
            if (Matches(stateOf(row, cell.col), nFlags))
                return CCellID(row, cell.col);
    } else if (flags & GVNI_BELOW) {
        for (int row = cell.row + 1; row < m_nRows; ++row)
            if (Matches(stateOf(row, cell.col), nFlags))
                return CCellID(row, cell.col);
    } else if (flags & GVNI_TOLEFT) {
        for (int col = cell.col - 1; col >= m_nFixedCols; --col)
            if (Matches(stateOf(cell.row, col), nFlags))
                return CCellID(cell.row, col);
    } else if (flags & GVNI_TORIGHT) {
        for (int col = cell.col + 1; col < m_nCols; ++col)
            if (Matches(stateOf(cell.row, col), nFlags))
                return CCellID(cell.row, col);
    }
    return CCellID(-1, -1);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending)
{
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    return SortTextItems(nCol, bAscending, m_nFixedRows, -1);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, int low, int high)
{
    return SortRows(nCol, bAscending, low, high, nullptr, 0);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data)
{
    ResetSelectedRange();
    SetFocusCell(-1, -1);
    return SortItems(pfnCompare, nCol, bAscending, data, m_nFixedRows, -1);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high)
{
    return pfnCompare ? SortRows(nCol, bAscending, low, high, pfnCompare, data) : FALSE;
}

void CGridCtrl::SwapRows(int first, int second)
{
    std::swap(m_RowData[static_cast<size_t>(first)], m_RowData[static_cast<size_t>(second)]);
    std::swap(m_arRowHeights[static_cast<size_t>(first)], m_arRowHeights[static_cast<size_t>(second)]);
}

// The quicksort of the rows low..high by the column's texts, or by its data values through
// the comparison function when one is given.
BOOL CGridCtrl::SortRows(int nCol, BOOL bAscending, int low, int high, PFNLVCOMPARE pfnCompare, LPARAM data)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    if (high == -1)
        high = m_nRows - 1;
    if (low >= high)
        return FALSE;
    const auto column = static_cast<size_t>(nCol);
    const auto textAt = [this, column](int row) -> const CString& {
        return m_RowData[static_cast<size_t>(row)][column]->szText;
    };
    const auto dataAt = [this, column](int row) { return m_RowData[static_cast<size_t>(row)][column]->lParam; };
    const int middle = (low + high) / 2;
    const CString pivotText = pfnCompare ? CString() : textAt(middle);
    const LPARAM pivotData = pfnCompare ? dataAt(middle) : 0;
    // Negative when the row lies below the pivot, positive when above.
    const auto order = [&](int row) {
        return pfnCompare ? pfnCompare(dataAt(row), pivotData, data) : CompareText(textAt(row), pivotText);
    };
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        if (bAscending) {
            while (lo < high && order(lo) < 0)
                ++lo;
            while (hi > low && order(hi) > 0)
                --hi;
        } else {
            while (lo < high && order(lo) > 0)
                ++lo;
            while (hi > low && order(hi) < 0)
                --hi;
        }
        if (lo <= hi) {
            const bool differ =
                pfnCompare ? pfnCompare(dataAt(lo), dataAt(hi), data) != 0 : CompareText(textAt(lo), textAt(hi)) != 0;
            if (differ)
                SwapRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortRows(nCol, bAscending, low, hi, pfnCompare, data);
    if (lo < high)
        SortRows(nCol, bAscending, lo, high, pfnCompare, data);
    return TRUE;
}
