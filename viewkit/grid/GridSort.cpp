// Searching and sorting of the grid's cells.

#include "viewkit/grid/CGridCtrl.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

// A character's code in the system code page: itself below 0x80, else its GBK bytes.
unsigned CodeOf(char16_t ch)
{
    // Characters below 0x80 skip the table, since their code is the character itself.
    if (ch < 0x80)
        return ch;
    // The table lives on between calls, so a character is converted once however many comparisons
    // meet it.
    static std::unordered_map<char16_t, unsigned> codes;
    const auto found = codes.find(ch);
    if (found != codes.end())
        return found->second;
    const CStringA bytes = ToGbk(CString(QString(QChar(ch))));
    unsigned code = 0;
    // The first byte ends up highest: 北 has the GBK bytes B1 B1 and becomes 0xB1B1, while a
    // one-byte result stays at or below 0xFF.
    for (int i = 0; i < bytes.GetLength(); ++i)
        code = code * 256 + static_cast<unsigned char>(bytes.GetAt(i));
    codes.emplace(ch, code);
    return code;
}

// Compares texts as the system code page's multibyte strings do: character by character by code.
int CompareText(QStringView left, QStringView right)
{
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
        // With the same lead byte the whole code decides, that is the second byte. Two different
        // characters that share one code give 1 whichever of them is on the left, and the
        // characters after them are not looked at.
        return cx < cy ? -1 : 1;
    }
    // One text is the beginning of the other here, so the shorter lies first: "ab" before "abc".
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

// One common bit is enough for a match. Just the low byte of nFlags is compared with the state, so
// flags above it cannot match, and flags with an empty low byte match no cell.
bool Matches(UINT state, int nFlags)
{
    return (state & static_cast<UINT>(nFlags) & 0xFF) != 0;
}

// The quicksort of the entries low..high of keys by order(key, other), negative when key
// lies before other in ascending order; every swap of two keys is made in rows too.
template <typename Key, typename Order>
void QuickSort(std::vector<Key>& keys, std::vector<int>& rows, int low, int high, bool ascending, const Order& order)
{
    // The pivot is a copy because the swaps below may move the entry it was read from. For the
    // keys 3 1 2 the pivot is 1: the first pass swaps 3 and 1, and the call for the last two
    // entries then swaps 3 and 2.
    const Key pivot = keys[static_cast<size_t>((low + high) / 2)];
    const auto key = [&keys](int i) -> const Key& { return keys[static_cast<size_t>(i)]; };
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        if (ascending) {
            // The bounds low and high stop both scans inside the range even when order gives no
            // consistent answer, as CompareText does for characters that share a code.
            while (lo < high && order(key(lo), pivot) < 0)
                ++lo;
            while (hi > low && order(key(hi), pivot) > 0)
                --hi;
        } else {
            // Descending order turns the comparisons round instead of reversing a finished
            // ascending result, so equal keys may come out in another order than a plain reversal
            // would give.
            while (lo < high && order(key(lo), pivot) > 0)
                ++lo;
            while (hi > low && order(key(hi), pivot) < 0)
                --hi;
        }
        if (lo <= hi) {
            // Keys that compare equal stay where they are, but both indexes still step past them,
            // or the loop would not end.
            if (order(key(lo), key(hi)) != 0) {
                std::swap(keys[static_cast<size_t>(lo)], keys[static_cast<size_t>(hi)]);
                std::swap(rows[static_cast<size_t>(lo)], rows[static_cast<size_t>(hi)]);
            }
            ++lo;
            --hi;
        }
    }
    // Here hi lies below lo, and the two parts are sorted separately; a part of one entry or none
    // needs no call.
    if (low < hi)
        QuickSort(keys, rows, low, hi, ascending, order);
    if (lo < high)
        QuickSort(keys, rows, lo, high, ascending, order);
}

}  // namespace

// Finds the next cell whose state shares a bit with nFlags, leaving the start cell itself out, and
// returns (-1, -1) when there is none. If several directions are set, the first one tested below
// wins.
CCellID CGridCtrl::GetNextItem(CCellID& cell, int nFlags) const
{
    const auto flags = static_cast<UINT>(nFlags);
    const auto stateOf = [this](int row, int col) { return GetItemState(row, col); };
    // A start of (-1, -1) begins at the first body cell, because col + 1 is then 0 and the row is
    // negative.
    const int firstRow = cell.row <= 0 ? m_nFixedRows : cell.row;
    const int firstCol = cell.col + 1 <= 0 ? m_nFixedCols : cell.col + 1;
    // All bits of the constant must be set, so flags holding part of them go on to the tests
    // below. The search takes the rest of the start row, then the later rows from their first body
    // column.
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
    // The left limit firstCol holds for every row here. From (3, 4) in a 6 x 6 grid that leaves
    // column 5 of rows 3 to 5.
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
    // Selection and focus are cell positions and would point at other rows after the sort. They
    // are cleared before SortRows checks the column, so they are gone even when it returns FALSE.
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
    // A null function has to be turned away here, because SortRows takes null as the request to
    // sort by text.
    return pfnCompare ? SortRows(nCol, bAscending, low, high, pfnCompare, data) : FALSE;
}

// The rows low..high are sorted by keys read once into an array of their own, so that
// the many comparisons never go through the cells; the rows then move to their places.
BOOL CGridCtrl::SortRows(int nCol, BOOL bAscending, int low, int high, PFNLVCOMPARE pfnCompare, LPARAM data)
{
    if (nCol < 0 || nCol >= m_nCols)
        return FALSE;
    // -1 stands for the last row. Other values are used as they are, so low and high must be
    // existing rows.
    if (high == -1)
        high = m_nRows - 1;
    // A range of one row or none also gives FALSE, the same answer as a bad column.
    if (low >= high)
        return FALSE;
    const auto column = static_cast<size_t>(nCol);
    // Indexed by grid row to match keys; the entries before low are not used. Each entry starts as
    // its own row number and follows its key through the swaps.
    std::vector<int> rows(static_cast<size_t>(high) + 1);
    std::iota(rows.begin() + low, rows.end(), low);
    if (pfnCompare) {
        std::vector<LPARAM> keys(rows.size());
        for (int row = low; row <= high; ++row)
            keys[static_cast<size_t>(row)] = m_RowData[static_cast<size_t>(row)][column]->lParam;
        QuickSort(keys, rows, low, high, bAscending,
                  [pfnCompare, data](LPARAM a, LPARAM b) { return pfnCompare(a, b, data); });
    } else {
        // The views own no characters, so the texts behind them must stay unchanged until
        // QuickSort returns.
        std::vector<QStringView> keys(rows.size());
        for (int row = low; row <= high; ++row)
            keys[static_cast<size_t>(row)] = m_RowData[static_cast<size_t>(row)][column]->szText.toQString();
        QuickSort(keys, rows, low, high, bAscending, CompareText);
    }
    MoveRows(rows, low, high);
    return TRUE;
}

// Row i of low..high takes the place of the row that was at rows[i].
void CGridCtrl::MoveRows(const std::vector<int>& rows, int low, int high)
{
    // rows holds grid row numbers while the two copies count from 0: with low 3, an entry 5 is
    // copy 2. The entries must be a permutation of low..high, because each copied row is moved out
    // once.
    const auto first = static_cast<size_t>(low);
    const auto end = static_cast<size_t>(high) + 1;
    std::vector<std::vector<CGridCell*>> cells(end - first);
    std::vector<UINT> heights(m_arRowHeights.begin() + low, m_arRowHeights.begin() + high + 1);
    // The whole range is taken out first, since writing rows straight to their places would
    // overwrite some that are still to be moved.
    for (size_t i = first; i < end; ++i)
        cells[i - first] = std::move(m_RowData[i]);
    for (size_t i = first; i < end; ++i) {
        const auto from = static_cast<size_t>(rows[i]) - first;
        m_RowData[i] = std::move(cells[from]);
        m_arRowHeights[i] = heights[from];
    }
}
