#pragma once
// The grid's cell identity, cell range, cell and item record.

#include "platform/afx/CString.h"
#include "platform/afx/win/Gdi.h"

#include <memory>

// A cell by row and column; -1 means none.
class CCellID {
public:
    explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    BOOL IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
    bool operator!=(const CCellID& other) const { return !(*this == other); }
    int row;
    int col;
};

// A block of cells from the minimum to the maximum row and column, both included.
class CCellRange {
public:
    explicit CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
        : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol)
    {
    }
    void Set(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
    {
        m_nMinRow = minRow;
        m_nMinCol = minCol;
        m_nMaxRow = maxRow;
        m_nMaxCol = maxCol;
    }
    BOOL IsValid() const
    {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
               m_nMinCol <= m_nMaxCol;
    }
    BOOL InRange(int row, int col) const
    {
        return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    BOOL InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }
    bool operator==(const CCellRange& other) const
    {
        return m_nMinRow == other.m_nMinRow && m_nMinCol == other.m_nMinCol && m_nMaxRow == other.m_nMaxRow &&
               m_nMaxCol == other.m_nMaxCol;
    }
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }

    int m_nMinRow;
    int m_nMinCol;
    int m_nMaxRow;
    int m_nMaxCol;
};

// Stands for "the grid's colour" in a cell's colours.
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Cell state bits.
constexpr UINT GVIS_FOCUSED = 0x01;
constexpr UINT GVIS_SELECTED = 0x02;
constexpr UINT GVIS_DROPHILITED = 0x04;
constexpr UINT GVIS_READONLY = 0x08;
constexpr UINT GVIS_MODIFIED = 0x20;

// The fields of an item record that SetItem and GetItem copy.
constexpr UINT GVIF_TEXT = 0x01;
constexpr UINT GVIF_IMAGE = 0x02;
constexpr UINT GVIF_PARAM = 0x04;
constexpr UINT GVIF_STATE = 0x08;
constexpr UINT GVIF_BKCLR = 0x10;
constexpr UINT GVIF_FGCLR = 0x20;
constexpr UINT GVIF_FORMAT = 0x40;
constexpr UINT GVIF_FONT = 0x80;

class CGridCell {
public:
    virtual ~CGridCell() = default;

    int m_nJoinRight = 0;   // the grid line at the right edge belongs inside a merge
    int m_nJoinBottom = 0;  // the grid line at the bottom edge belongs inside a merge
    int m_nCovered = 0;     // a covered cell of a merge
    int m_nReadOnly = 0;    // the read-only value of the merge
    int m_nExtraRows = 0;   // on a master: rows the merge spans below it
    int m_nExtraCols = 0;   // on a master: columns the merge spans right of it
    int m_nMasterRow = 0;   // on a covered cell: its master
    int m_nMasterCol = 0;
    UINT state = 0;
    UINT nFormat = 0;
    CString szText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    // A font of the cell's own; none for the grid's font, as a large grid's
    // cells mostly are, so that they do not each hold a copy of it.
    std::shared_ptr<const LOGFONT> font;
    LPARAM lParam = 0;

    BOOL IsMaster() const { return !m_nCovered && (m_nExtraRows != 0 || m_nExtraCols != 0); }
};

struct GV_ITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT state = 0;
    UINT nFormat = 0;
    CString szText;
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT lfFont;
};

// The notice the grid sends its owner: the header, then the cell it is about.
struct NM_GRIDVIEW {
    NMHDR hdr;
    int iRow = 0;
    int iColumn = 0;
};

// What an in-place editor sends when an edit ends: the cell, its new text and the ending key.
struct GV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
};

// Notice codes.
constexpr UINT GVN_SELCHANGING = static_cast<UINT>(-100);
constexpr UINT GVN_SELCHANGED = static_cast<UINT>(-101);
constexpr UINT GVN_BEGINLABELEDIT = static_cast<UINT>(-105);
constexpr UINT GVN_ENDLABELEDIT = static_cast<UINT>(-106);
constexpr UINT GVN_BEGINDRAG = static_cast<UINT>(-109);

// Directions and the whole grid for GetNextItem, combined with state bits.
constexpr UINT GVNI_ABOVE = 0x100;
constexpr UINT GVNI_BELOW = 0x200;
constexpr UINT GVNI_TOLEFT = 0x400;
constexpr UINT GVNI_TORIGHT = 0x800;
constexpr UINT GVNI_ALL = GVNI_BELOW | GVNI_TOLEFT | GVNI_TORIGHT;
constexpr UINT GVNI_AREA = GVNI_BELOW | GVNI_TORIGHT;

// Grid-line modes.
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;
