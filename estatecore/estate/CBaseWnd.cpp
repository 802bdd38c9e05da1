/*
 * Keeps a graph tile's place twice, as a window and as a stored rectangle: creation and PlaceAt
 * set both, a drag moves only the window, and UpdateRect copies the window back into the rectangle
 * that AddPlaces hands out. Child tiles sit in m_childTiles while shown and in m_leftChildTiles
 * once released, and this tile owns both lists until its destructor. A drag runs from
 * OnLButtonDown, which fixes zone and start point, through DragStep for each move to OnLButtonUp,
 * which frees the mouse.
 */
#include "estatecore/estate/CBaseWnd.h"

#include "estatecore/core/CPopedomMng.h"
#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/SqlText.h"
#include "viewkit/IMyViewCtrl.h"

namespace {

constexpr int kCorner = 10;
constexpr int kMinimumSize = 20;

BOOL MayEditLayout()
{
    return Session().HavePopedom("编辑图层", 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CBaseWnd::CBaseWnd(CAdoRecordSet*)
{
    m_font.CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

// Children go first, while this window still exists; those in m_leftChildTiles left the picture
// earlier but are freed only here. A tile is in one list at a time, so none is deleted twice.
CBaseWnd::~CBaseWnd()
{
    for (CPtrList* list : {&m_childTiles, &m_leftChildTiles}) {
        for (POSITION pos = list->GetHeadPosition(); pos;)
            delete static_cast<CBaseWnd*>(list->GetNext(pos));
        list->RemoveAll();
    }
    if (GetSafeHwnd())
        DestroyWindow();
    m_font.DeleteObject();
}

CString& CBaseWnd::GetText()
{
    return m_text;
}

// Creating the control needs this tile's window, so a call before that returns it uncreated and a
// later call tries again.
CXInfoTip& CBaseWnd::GetTip()
{
    if (!m_tip.GetSafeHwnd() && GetSafeHwnd()) {
        m_tip.Create(this);
        m_tip.SetShowDelay(1500);
        m_tip.SetFont(&m_font);
    }
    return m_tip;
}

void CBaseWnd::PlaceAt(const RECT& rect)
{
    SetStoredRect(rect);
    MoveWindow(&rect, TRUE);
}

CRect CBaseWnd::GetPlacedRect() const
{
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    return rect;
}

CWnd* CBaseWnd::GetParentGraph()
{
    return nullptr;
}

void CBaseWnd::AfterMove(int, int, CString) {}

void CBaseWnd::LoadData(CAdoRecordSet*) {}

void CBaseWnd::OnWarningTick(const CString& updateWarn, const CString& lastWarnDate)
{
    for (POSITION pos = m_childTiles.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_childTiles.GetNext(pos))->OnWarningTick(updateWarn, lastWarnDate);
}

void CBaseWnd::SetStoredRect(const RECT& rect)
{
    m_left = rect.left;
    m_top = rect.top;
    m_right = rect.right;
    m_bottom = rect.bottom;
}

void CBaseWnd::CreateAt(CWnd* parent, const RECT& rect, DWORD style)
{
    if (Create(nullptr, u"", WS_CHILD | WS_VISIBLE | style, rect, parent, 0))
        ShowWindow(SW_SHOW);
}

void CBaseWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    SetStoredRect(rect);
    CreateAt(parent, rect, 0);
}

// The stored rectangle stays as read; only the window gets (dx, dy). A row with left 10 and dx 5
// is stored at 10 and shown at 15, so the shift does not reach AddPlaces by itself.
BOOL CBaseWnd::PlaceFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy, DWORD style)
{
    if (records->IsEOF())
        return FALSE;
    SetStoredRect(StoredRectOr(*records, 0, CRect()));
    CRect shown = GetStoredRect();
    shown.OffsetRect(dx, dy);
    CreateAt(parent, shown, style);
    return TRUE;
}

void CBaseWnd::CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy)
{
    PlaceFromRecord(records, parent, dx, dy, 0);
}

// Width and height become right and bottom: 10, 20, 100, 50 gives (10, 20, 110, 70). AddPlaces
// does the reverse.
CRect CBaseWnd::StoredRectOr(CAdoRecordSet& row, int column, const CRect& fallback)
{
    const int l = row.GetCollectInt(column);
    const int t = row.GetCollectInt(column + 1);
    const int w = row.GetCollectInt(column + 2);
    const int h = row.GetCollectInt(column + 3);
    return l || t || w || h ? CRect(l, t, l + w, t + h) : fallback;
}

void CBaseWnd::AddPlaces(const CString& pid, PictureLayout& layout)
{
    layout.places.push_back({pid, GetCellType(), m_entityId, m_left, m_top, m_right - m_left, m_bottom - m_top});
}

void CBaseWnd::UpdateRect(CString, int dx, int dy)
{
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(dx, dy);
    GetParent()->ScreenToClient(&rect);
    SetStoredRect(rect);
    for (POSITION pos = m_childTiles.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_childTiles.GetNext(pos))->UpdateRect(m_entityId, dx, dy);
}

CString CBaseWnd::GetCellType()
{
    return "BaseWnd";
}

// From here on this tile owns the child. Its window is created first, as the tip tool is
// registered for it; the callback holds a bare pointer, so the tool has to be removed when the
// child leaves the list.
void CBaseWnd::AddChildTile(CBaseWnd* tile, const RECT& rect)
{
    tile->CreateWnd(this, rect);
    GetTip().AddTool(tile, [tile] { return tile->GetText(); });
    m_childTiles.AddTail(tile);
}

CBaseWnd* CBaseWnd::GetChildTile(int index) const
{
    POSITION pos = m_childTiles.FindIndex(index);
    return pos ? static_cast<CBaseWnd*>(m_childTiles.GetAt(pos)) : nullptr;
}

CBaseWnd* CBaseWnd::FindChildTile(const CString& entityId) const
{
    for (POSITION pos = m_childTiles.GetHeadPosition(); pos;) {
        auto* tile = static_cast<CBaseWnd*>(m_childTiles.GetNext(pos));
        if (tile->GetEntityID() == entityId)
            return tile;
    }
    return nullptr;
}

BOOL CBaseWnd::ShowNewChildTiles()
{
    return FALSE;
}

// The pointer is fetched before the release, since FindChildTile no longer finds a released tile.
BOOL CBaseWnd::RemoveChildTile(const CString& entityId)
{
    CBaseWnd* tile = FindChildTile(entityId);
    if (!tile || !ReleaseChildTile(entityId))
        return FALSE;
    tile->ShowWindow(SW_HIDE);
    return TRUE;
}

void CBaseWnd::AddChildPlaces(PictureLayout& layout)
{
    layout.holders.push_back(m_entityId);
    for (POSITION pos = m_childTiles.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_childTiles.GetNext(pos))->AddPlaces(m_entityId, layout);
}

BOOL CBaseWnd::ReleaseChildTile(const CString& entityId)
{
    for (POSITION pos = m_childTiles.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* tile = static_cast<CBaseWnd*>(m_childTiles.GetNext(pos));
        if (tile->GetEntityID() == entityId) {
            m_tip.RemoveTool(tile);
            m_childTiles.RemoveAt(at);
            // The child may still be running LeaveHolderTile further up the call stack, so it is
            // parked here rather than deleted.
            m_leftChildTiles.AddTail(tile);
            return TRUE;
        }
    }
    return FALSE;
}

// Only the length of this tile's number is used to cut off the tail, not its text. With "A01" and
// "A01-12" the tail has 6 - 3 - 1 = 2 characters, "12", giving "A01-13"; an empty highest gives a
// negative length, so last is 0 and the result "A01-01".
CString CBaseWnd::NumberAfter(const CString& highest) const
{
    const int tailLength = highest.GetLength() - m_number.GetLength() - 1;
    const int last = tailLength > 0 ? LeadingNumber(highest.Right(tailLength)) : 0;
    CString proposal;
    proposal.Format("%s-%02d", m_number, last + 1);
    return proposal;
}

void CBaseWnd::TrackEditMenu(const char* add, const char* change, const char* remove)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 1145, add);
    menu.AppendMenu(MF_STRING, 1144, change);
    menu.AppendMenu(MF_STRING, 1147, remove);
    const BOOL enabled = Session().HavePopedom(m_number, "e", CPopedomMng::CellOrPark) && Session().GetEdit();
    for (UINT id : {1145u, 1144u, 1147u})
        menu.EnableMenuItem(id, enabled ? MF_ENABLED : MF_GRAYED);
    TrackAtCursor(menu);
}

void CBaseWnd::TrackAtCursor(CMenu& menu)
{
    CPoint cursor;
    GetCursorPos(&cursor);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

void CBaseWnd::LeaveHolderTile()
{
    // Id and parent are taken while the window still exists. SendMessage returns only after the
    // holder has handled 1164, so the address of a local is good for that long.
    CString id = m_entityId;
    CWnd* holder = GetParent();
    DestroyWindow();
    holder->SendMessage(1164, 0, reinterpret_cast<LPARAM>(&id));
}

void CBaseWnd::LoadWarnings() {}

void CBaseWnd::RefreshWarnings()
{
    if (IsWindowVisible()) {
        LoadWarnings();
        Invalidate();
    } else {
        m_reloadPending = TRUE;
    }
}

void CBaseWnd::RefreshPendingWarnings(BOOL show)
{
    if (show && m_reloadPending) {
        LoadWarnings();
        Invalidate();
    }
}

// TrackEditMenu grays its items by the holder's own right and the edit mode; the layout right is a
// separate check, made here when the command arrives.
BOOL CBaseWnd::RunEditMenuCommand(WPARAM wParam, LPARAM lParam, const std::function<void(UINT)>& run)
{
    const UINT command = LOWORD(wParam);
    if (command != 1144 && command != 1145 && command != 1147)
        return CWnd::OnCommand(wParam, lParam);
    if (!CheckPopedom("编辑图层"))
        return FALSE;
    run(command);
    return TRUE;
}

// The id is deleted as soon as the call returns, so a listener that needs it later must copy it.
void CBaseWnd::NotifyListener(UINT message)
{
    CString* id = new CString(m_entityId);
    if (m_listener)
        m_listener->SendMessageA(message, id);
    delete id;
}

BOOL CBaseWnd::AddListener(UINT, IMyViewCtrl* listener)
{
    m_listener = listener;
    return TRUE;
}

BOOL CBaseWnd::CheckPopedom(CString name)
{
    if (Session().HavePopedom(name, 1))
        return TRUE;
    MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
    return FALSE;
}

// The gap also stands before the first column and row: with gap 10 and tiles of 80 by 30, column
// 2, row 1 starts at 10 + 2 * 90 = 190 and 10 + 1 * 40 = 50.
CRect CBaseWnd::GetGridRect(int column, int row, int gap, int width, int height)
{
    const int left = gap + column * (gap + width);
    const int top = gap + row * (gap + height);
    return CRect(left, top, left + width, top + height);
}

BOOL CBaseWnd::PreTranslateMessage(MSG* msg)
{
    m_tip.RelayEvent(msg);
    return CWnd::PreTranslateMessage(msg);
}

int CBaseWnd::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // The 30-second warning refresh is driven by the picture's one timer
    // (CGropuCell), which hands each tile the values it would have read. The
    // tip control comes with the first child tile it shows tips for.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)), TRUE);
    ShowWindow(SW_HIDE);
    return 0;
}

// On a 100 by 60 tile, (95, 55) is "rightdown", (95, 5) "rightup" and (50, 5) "move", as an edge
// away from the corners does not resize. Where corners overlap on a very small tile, the first
// test that fits wins.
CString CBaseWnd::HitZone(CPoint point) const
{
    CRect window;
    GetWindowRect(&window);
    const int w = window.Width();
    const int h = window.Height();
    const int x = point.x;
    const int y = point.y;
    if (x >= w - kCorner && x < w && y >= h - kCorner && y < h)
        return "rightdown";
    if (x < kCorner && y < kCorner)
        return "leftup";
    if (x >= w - kCorner && y < kCorner)
        return "rightup";
    if (x < kCorner && y >= h - kCorner)
        return "leftdown";
    return "move";
}

void CBaseWnd::ShowZoneCursor()
{
    UINT cursor = IDC_HAND;
    if (Session().GetEdit()) {
        if (m_zone == "move")
            cursor = m_dragging ? IDC_SIZEALL : IDC_HAND;
        else if (m_zone == "rightup" || m_zone == "leftdown")
            cursor = IDC_SIZENESW;
        else if (m_zone == "leftup" || m_zone == "rightdown")
            cursor = IDC_SIZENWSE;
        else
            cursor = IDC_ARROW;
    }
    SetCursor(AfxLoadStandardCursor(cursor));
}

void CBaseWnd::OnLButtonDown(UINT flags, CPoint point)
{
    if (!MayEditLayout())
        return;
    m_startX = point.x;
    m_startY = point.y;
    m_dragging = 1;
    // The zone is fixed for a whole drag in edit mode; OnMouseMove works it out anew only when no
    // such drag is on.
    m_zone = HitZone(point);
    // Capture keeps the moves coming when the pointer leaves the tile, and the clip holds the
    // pointer inside the parent's parent window; OnLButtonUp undoes both.
    SetCapture(this);
    if (CWnd* confine = GetParent() ? GetParent()->GetParent() : nullptr) {
        CRect screen;
        confine->GetWindowRect(&screen);
        ClipCursor(&screen);
    }
    if (Session().GetEdit())
        Invalidate();
    ShowZoneCursor();
    CWnd::OnLButtonDown(flags, point);
}

void CBaseWnd::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging || !Session().GetEdit()) {
        m_zone = HitZone(point);
        ShowZoneCursor();
        return;
    }
    // Offsets count from the start point in the tile's own coordinates. In a move the window
    // follows the pointer, so after a step of 5 the pointer is back over the same point of the
    // tile and the start stays as it is.
    const int dx = point.x - m_startX;
    const int dy = point.y - m_startY;
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect parent;
    GetParent()->GetWindowRect(&parent);
    if (!parent.PtInRect(screen))
        return;
    // Only a step that moves or resizes the tile changes the layout.
    if (dx || dy)
        Session().SetChange(1);
    DragStep(dx, dy, point);
    ShowZoneCursor();
    CWnd::OnMouseMove(flags, point);
}

void CBaseWnd::DragStep(int dx, int dy, CPoint point)
{
    CRect rect;
    GetWindowRect(&rect);
    GetParent()->ScreenToClient(&rect);
    const bool move = m_zone == "move";
    const bool right = m_zone == "rightdown" || m_zone == "rightup";
    const bool bottom = m_zone == "rightdown" || m_zone == "leftdown";
    if (move) {
        rect.OffsetRect(dx, dy);
    } else {
        (right ? rect.right : rect.left) += dx;
        (bottom ? rect.bottom : rect.top) += dy;
        // The dragged edge gives way and the opposite one stays: left 100, right 130 and dx -15 on
        // a right corner make right 115, too narrow, so right becomes 120.
        if (rect.Width() <= kMinimumSize)
            right ? rect.right = rect.left + kMinimumSize : rect.left = rect.right - kMinimumSize;
        if (rect.Height() <= kMinimumSize)
            bottom ? rect.bottom = rect.top + kMinimumSize : rect.top = rect.bottom - kMinimumSize;
        m_startX = point.x;
        m_startY = point.y;
    }
    AfterMove(m_startX - dx, m_startY - dy, m_zone);
    MoveWindow(&rect, TRUE);
}

void CBaseWnd::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging)
        return;
    m_dragging = 0;
    if (Session().GetEdit())
        Invalidate();
    ClipCursor(nullptr);
    ReleaseCapture();
    CWnd::OnLButtonUp(flags, point);
}

void CBaseWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    // The node type itself serves as the message number.
    NotifyListener(m_nodeType);
    CWnd::OnLButtonDblClk(flags, point);
}
