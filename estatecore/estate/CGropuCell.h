#pragma once
// One picture of the graph view: the tiles of the children of one tree node
// (estates under the root, buildings or park groups under an estate, cells
// under a building, parks under a park group), and their stored layout.

#include "estatecore/estate/CBaseWnd.h"

#include "platform/afx/CList.h"

#include <functional>

class CAdoRecordSet;
class IMyViewCtrl;

// Makes the tile of one kind from its entity's row (no window yet).
using TileMaker = std::function<CBaseWnd*(CAdoRecordSet* row)>;

class CGropuCell : public CWnd {
public:
    CGropuCell(CString pid, UINT type, CWnd* parent, IMyViewCtrl* listener, CPoint offset);
    // The picture of a new node, one tile per row of ids.
    CGropuCell(CString pid, UINT type, IMyViewCtrl* listener, CAdoRecordSet* ids, CWnd* parent, CPoint offset);
    CGropuCell();
    ~CGropuCell() override;

    // The tiles of a kind come from its maker, found by the cell-type word;
    // a kind without a maker gets no tile.
    static void SetTileMaker(const CString& cellType, TileMaker maker);

    // The listener of the picture and of every tile it holds.
    void SetListener(IMyViewCtrl* listener);
    void CreateMyself(CWnd* parent, CPoint offset);
    void Open(UINT type);
    void OpenPicture(UINT type, CAdoRecordSet* records);
    CBaseWnd* CreateCell(UINT type, CString entityId, CRect rect);
    void ChangeCell(CString id);
    CBaseWnd* GetCell(CString entityId);
    // The tile of the entity, also among the rooms and car spaces of the tiles.
    CBaseWnd* FindTile(const CString& entityId);
    BOOL DeleteCell(CString entityId);
    // Takes the room or car space of the entity out of the tile that holds it:
    // that tile, or none.
    CBaseWnd* RemoveChildTile(const CString& entityId);
    void Save(CPoint point);
    // In the caller's transaction: the picture's layout written over its
    // stored one, while that is as the picture read it (ReplacePictureLayout).
    Notice SaveToDataBase();
    // Whether the picture's layout is stored as the picture read it.
    bool IsStoredAsRead();
    // After the transaction of SaveToDataBase committed: the picture has read
    // the layout it wrote.
    void LayoutSaved();
    // This desk removed the entity: its rows are no longer part of the
    // layout as read.
    void ForgetRemoved(const CString& entityId);
    CString GetPID() const { return m_pid; }
    UINT GetType() const { return m_type; }
    int GetCellCount() const { return static_cast<int>(m_cells.GetCount()); }
    CBaseWnd* GetCellAt(int index) const;

    // The 30-second warning refresh of all tiles of the picture.
    enum { WarningTimer = 1, WarningPeriod = 30000 };
    void RefreshWarnings();
    // The part of the view shown at once, from the origin.
    CRect ViewRect() const;
    // The view's part the picture was laid out in when it was filled: tiles
    // added later are placed in it too, as they are when the picture is
    // filled again at the next start.
    CRect LayoutRect() const { return m_layoutRect; }
    // The rectangle the next tile without a stored place is sized from: the
    // layout's, its left edge 50 pixels further in for each such tile.
    CRect NextUnplacedRect();
    // The rectangle that holds every tile, from the origin.
    CRect TilesExtent() const;
    // The picture's window grows to at least that size.
    void Cover(CSize size);

protected:
    // The places of the picture's tiles as they stand.
    PictureLayout CurrentLayout();
    CBaseWnd* MakeTile(const CString& cellType, CAdoRecordSet* row, UINT type);
    CBaseWnd* AddTile(CBaseWnd* tile, const RECT& rect);
    void MoveClearOfOthers(CBaseWnd* tile);
    // A tile that would stand above or left of the picture's origin moves in.
    static void KeepInside(CBaseWnd* tile);
    void DeleteAllCells();
    void DeleteTile(CBaseWnd* tile);
    // The cells' tiles of a changed building (or parks of a changed park
    // group), each placed one step further right.
    void RebuildTiles(const CString& sql, const CString& cellType);

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);

    CString m_pid;
    CPtrList m_cells;
    UINT m_type = 0;
    IMyViewCtrl* m_listener = nullptr;
    CRect m_rect;
    CRect m_layoutRect;
    int m_unplaced = 0;
    CWnd* m_view = nullptr;
    // Tiles taken out while their own command may still be running.
    CPtrList m_leftCells;
    // The stored layout as read before the tiles, and as written by a save
    // not yet committed.
    LayoutRows m_layoutRead;
    LayoutRows m_layoutWritten;

    DECLARE_MESSAGE_MAP()
};
