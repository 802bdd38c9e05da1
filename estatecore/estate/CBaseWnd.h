#pragma once
// The base of every tile of the graph view: a child window with a font, a
// list of its own child tiles with their tip control, dragging and corner
// resizing while the graph edit mode is on, the double-click notice to the
// tree, and its row in the layout table GRAPHCELL.

#include "estatecore/estate/LayoutWrites.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/InfoTip.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/Wnd.h"

#include "platform/afx/CList.h"

#include <functional>

class CAdoRecordSet;
class CMenu;
class IMyViewCtrl;

class CBaseWnd : public CWnd {
public:
    explicit CBaseWnd(CAdoRecordSet* records = nullptr);
    ~CBaseWnd() override;

    virtual CString& GetText();
    virtual CWnd* GetParentGraph();
    // Called after every drag step; no tile does anything in it.
    virtual void AfterMove(int x, int y, CString zone);
    virtual void LoadData(CAdoRecordSet* records);
    virtual void CreateWnd(CWnd* parent, const RECT& rect);
    // A GRAPHCELL row read as L, T, W, H places the tile, moved by (dx, dy).
    virtual void CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy);
    // The tile's place under the parent (its GRAPHCELL row), and those of its
    // own child tiles.
    virtual void AddPlaces(const CString& pid, PictureLayout& layout);
    // Takes the stored rectangle from the window, in the parent's client
    // coordinates, then those of the own child tiles.
    virtual void UpdateRect(CString pid, int dx, int dy);
    virtual CString GetCellType();
    // The picture's shared 30-second tick with the arrears service's two
    // config values, read once for all tiles of the picture; handed on to the
    // own child tiles.
    virtual void OnWarningTick(const CString& updateWarn, const CString& lastWarnDate);
    // A holder tile (a cell, a park) shows the child rows that have no tile yet,
    // each where the automatic layout puts it; FALSE when none was added.
    virtual BOOL ShowNewChildTiles();

    BOOL AddListener(UINT id, IMyViewCtrl* listener);
    void SetNodeType(int type) { m_nodeType = type; }
    int GetNodeType() const { return m_nodeType; }
    CString GetEntityID() const { return m_entityId; }
    CString GetName() const { return m_name; }
    CString GetNumber() const { return m_number; }
    // The stored rectangle (what AddPlaces gives).
    CRect GetStoredRect() const { return CRect(m_left, m_top, m_right, m_bottom); }
    // Moves the window and its stored rectangle there.
    void PlaceAt(const RECT& rect);
    // Where the window lies now, in its parent's client coordinates.
    CRect GetPlacedRect() const;
    // The tip control that shows the tips of the tile's own child tiles.
    CXInfoTip& GetTip();
    CBaseWnd* FindChildTile(const CString& entityId) const;
    // The child tile of the id leaves, hidden (its row was removed elsewhere);
    // it is freed with this tile. FALSE when no child tile has the id.
    BOOL RemoveChildTile(const CString& entityId);

    // The graph right of that name; refused: says so and answers FALSE.
    BOOL CheckPopedom(CString name);
    static CRect GetGridRect(int column, int row, int gap, int width, int height);

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsReloadPending() const { return m_reloadPending; }

protected:
    void SetStoredRect(const RECT& rect);
    // Creates the window at the rectangle with the style and shows it.
    void CreateAt(CWnd* parent, const RECT& rect, DWORD style);
    // Places the tile by a GRAPHCELL row (L, T, W, H) moved by (dx, dy);
    // FALSE at the end of the rows.
    BOOL PlaceFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy, DWORD style);
    // The rectangle of the four columns L, T, W, H from `column` on; the
    // fallback when all four are 0 (no stored place).
    static CRect StoredRectOr(CAdoRecordSet& row, int column, const CRect& fallback);

    // The own child tiles (a cell's rooms, a park's car spaces): shown with
    // their tips, moved, saved, ticked and freed with this tile.
    void AddChildTile(CBaseWnd* tile, const RECT& rect);
    int GetChildTileCount() const { return static_cast<int>(m_childTiles.GetCount()); }
    CBaseWnd* GetChildTile(int index) const;
    // Each child tile's places under this tile's id, in list order, this
    // tile among the layout's holders.
    void AddChildPlaces(PictureLayout& layout);
    // Takes the child tile of the id out of the list (message 1164, sent by
    // the child while it is being deleted); it is freed with this tile, once
    // its own handling has ended. FALSE when no child tile has the id.
    BOOL ReleaseChildTile(const CString& entityId);

    // The number after the highest number among the child rows, its tail read
    // after this tile's number and "-": "3-10" after "3-09", "-01" at first.
    CString NumberAfter(const CString& highest) const;
    // The add, change and delete menu of a holder tile (commands 1145, 1144,
    // 1147), enabled with the holder's "e" right while the graph is in edit mode.
    void TrackEditMenu(const char* add, const char* change, const char* remove);
    // The edit menu's commands go to `run` once the layout right allows them;
    // any other command to the window's handling.
    BOOL RunEditMenuCommand(WPARAM wParam, LPARAM lParam, const std::function<void(UINT)>& run);
    // Calls the listener with the message and the entity id, when there is a listener.
    void NotifyListener(UINT message);
    // Shows the context menu at the mouse.
    void TrackAtCursor(CMenu& menu);
    // Destroys the window and has the holder tile take it out of its list
    // (message 1164): nothing of this object may be touched afterwards.
    void LeaveHolderTile();

    // Rereads the tile's arrears marks; nothing by default.
    virtual void LoadWarnings();
    // The marks are reread now while the tile is visible, else once it shows again.
    void RefreshWarnings();
    // For the tile's WM_SHOWWINDOW: the reread a hidden tile put off.
    void RefreshPendingWarnings(BOOL show);
    // The hit zone of a point of the client area: a 10-pixel corner square or "move".
    CString HitZone(CPoint point) const;
    void DragStep(int dx, int dy, CPoint point);
    void ShowZoneCursor();

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);

    CFont m_font;
    CString m_text;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    CString m_name;
    CString m_parentName;
    CString m_entityId;
    int m_startX = 0;
    int m_startY = 0;
    int m_dragging = 0;
    IMyViewCtrl* m_listener = nullptr;
    int m_nodeType = 0;
    CString m_zone = "move";
    CString m_number;
    CXInfoTip m_tip;
    BOOL m_reloadPending = FALSE;

private:
    CPtrList m_childTiles;
    CPtrList m_leftChildTiles;

    DECLARE_MESSAGE_MAP()
};
