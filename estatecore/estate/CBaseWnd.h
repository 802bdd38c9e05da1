#pragma once
// The base of every tile of the graph view: a child window with a font, a
// tip control for its own child tiles, dragging and corner resizing while
// the graph edit mode is on, the double-click notice to the tree, and its
// row in the layout table GRAPHCELL.

#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/InfoTip.h"
#include "platform/afx/win/MessageMap.h"
#include "platform/afx/win/Wnd.h"

class CAdoRecordSet;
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
    // Writes the tile's GRAPHCELL row (and those of its own child tiles):
    // FALSE when a statement failed.
    virtual BOOL SaveCell(CString pid);
    // Takes the stored rectangle from the window, in the parent's client coordinates.
    virtual void UpdateRect(CString pid, int dx, int dy);
    virtual CString GetCellType();
    // The picture's shared 30-second tick with the arrears service's two
    // config values, read once for all tiles of the picture.
    virtual void OnWarningTick(const CString& updateWarn, const CString& lastWarnDate);

    BOOL AddListener(UINT id, IMyViewCtrl* listener);
    void SetNodeType(int type) { m_nodeType = type; }
    int GetNodeType() const { return m_nodeType; }
    CString GetEntityID() const { return m_entityId; }
    CString GetName() const { return m_name; }
    CString GetNumber() const { return m_number; }
    // The stored rectangle (what SaveCell writes).
    CRect GetStoredRect() const { return CRect(m_left, m_top, m_right, m_bottom); }
    // The tip control that shows the tips of the tile's own child tiles.
    CXInfoTip& GetTip();

    // The graph right of that name; refused: says so and answers FALSE.
    BOOL CheckPopedom(CString name);
    static CRect GetGridRect(int column, int row, int gap, int width, int height);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void SetStoredRect(const RECT& rect);
    // Creates the window at the rectangle with the style and shows it.
    void CreateAt(CWnd* parent, const RECT& rect, DWORD style);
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

    DECLARE_MESSAGE_MAP()
};
