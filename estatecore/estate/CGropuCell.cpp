/*
 * Fills one picture window with tiles built from database rows and keeps the layout needed to save
 * their places. Filling creates the window first, because the tiles are made inside it, then reads
 * the stored layout, queries the child rows for the node type and turns each row into a tile
 * through a table of makers shared by all pictures. A tile with a stored place takes it; another
 * is pushed clear of the tiles already there. The picture owns its tiles, and one removed by
 * DeleteCell stays allocated until the picture is destroyed. Saving takes two steps:
 * SaveToDataBase inside the caller's transaction, then LayoutSaved once that has committed.
 */
#include "estatecore/estate/CGropuCell.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/estate/CBuildingWnd.h"
#include "estatecore/estate/CCellWnd.h"
#include "estatecore/estate/CEstateWnd.h"
#include "estatecore/estate/EstateNodeTypes.h"
#include "platform/afx/win/Dc.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

#include <QAbstractScrollArea>
#include <QStyle>

#include <algorithm>
#include <map>
#include <string>

namespace {

// Builds a maker that hands the row to the tile's constructor. The row belongs to the caller and
// moves on or closes afterwards, so a tile must take what it needs during construction.
template <typename Tile>
TileMaker Maker()
{
    return [](CAdoRecordSet* row) -> CBaseWnd* { return new Tile(row); };
}

std::map<std::string, TileMaker>& Makers()
{
    // Built on first use, so a maker can be registered even during static initialisation of
    // another file. ParkWnd and ParksWnd have no entry here: until SetTileMaker supplies one,
    // MakeTile returns null for them and their rows get no tile.
    static std::map<std::string, TileMaker> makers{
        {"EstateWnd", Maker<CEstateWnd>()},
        {"BuildingWnd", Maker<CBuildingWnd>()},
        {"CellWnd", Maker<CCellWnd>()},
    };
    return makers;
}

// The entity id must stay the first column in this query and the next, since OpenPicture reads
// column 0 to look up the stored place.
const char* const kEstates = "SELECT ID,NAME,PLACE,BAMOUNT, TYPE FROM ESTATE";
const char* const kParksOfGroup = "select p.id, p.name, p.num, p.cbamount from park p where p.pid = '%s'";

}  // namespace

BEGIN_MESSAGE_MAP(CGropuCell, CWnd)
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CGropuCell::SetTileMaker(const CString& cellType, TileMaker maker)
{
    // Replaces an earlier maker of the same word. Tiles already made stay as they are; only later
    // MakeTile calls see the change.
    Makers()[cellType.toStdString()] = std::move(maker);
}

CGropuCell::CGropuCell() = default;

// The window has to exist before Open, which creates the tiles as its children.
CGropuCell::CGropuCell(CString pid, UINT type, CWnd* parent, IMyViewCtrl* listener, CPoint offset)
    : m_pid(pid), m_listener(listener)
{
    CreateMyself(parent, offset);
    Open(type);
    m_type = type;
}

CGropuCell::CGropuCell(CString pid, UINT type, IMyViewCtrl* listener, CAdoRecordSet* ids, CWnd* parent, CPoint offset)
    : m_pid(pid), m_type(type), m_listener(listener)
{
    CreateMyself(parent, offset);
    // The layout is read before any tile is made, so that a later save can tell whether the stored
    // rows have changed since.
    m_layoutRead = ReadPictureLayout(m_pid);
    m_layoutRect = ViewRect();
    CRect rect = m_layoutRect;
    rect.right -= 20;
    rect.bottom -= 20;
    for (; ids && !ids->IsEOF(); ids->MoveNext()) {
        // The step comes before the tile, so the first one is already shifted: type 1 gives left
        // edges 40, 80, 120, other types give top edges 120, 240, 360. Right and bottom stay put,
        // so the rectangle shrinks with each row.
        if (type == 1)
            rect.left += 40;
        else
            rect.top += 120;
        CreateCell(type, ids->GetCollectStr(0), rect);
    }
}

// The tiles go first, while their parent window still exists. The tiles set aside by DeleteTile
// are freed here too, as nothing else deletes them.
CGropuCell::~CGropuCell()
{
    DeleteAllCells();
    for (POSITION pos = m_leftCells.GetHeadPosition(); pos;)
        delete static_cast<CBaseWnd*>(m_leftCells.GetNext(pos));
    m_leftCells.RemoveAll();
    if (GetSafeHwnd())
        DestroyWindow();
}

void CGropuCell::SetListener(IMyViewCtrl* listener)
{
    m_listener = listener;
    for (POSITION pos = m_cells.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_cells.GetNext(pos))->AddListener(0, listener);
}

// The window starts 2000 by 2000 whatever the size of the parent, shifted by the offset; Cover
// enlarges it later if tiles need more. The timer needs the window handle, so it is set after
// Create.
void CGropuCell::CreateMyself(CWnd* parent, CPoint offset)
{
    m_view = parent;
    parent->GetClientRect(&m_rect);
    m_rect.right = 2000;
    m_rect.bottom = 2000;
    m_rect.OffsetRect(offset);
    Create(nullptr, u"", WS_CHILD, m_rect, parent, 0);
    SetTimer(WarningTimer, WarningPeriod);
}

// The visible part of the view the picture lies in: in a scrolling view the
// window without its frame and without the room its scroll bars take.
CRect CGropuCell::ViewRect() const
{
    CRect window;
    if (m_view)
        m_view->GetWindowRect(&window);
    auto* area = m_view ? qobject_cast<QAbstractScrollArea*>(m_view->widget()) : nullptr;
    if (!area)
        return CRect(0, 0, window.Width(), window.Height());
    // The room for both scroll bars is always taken off, shown or not, so the result does not
    // change when a bar appears. A tiny view gives 0 rather than a negative size.
    const QSize inside = area->maximumViewportSize();
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    return CRect(0, 0, std::max(0, inside.width() - bar), std::max(0, inside.height() - bar));
}

CBaseWnd* CGropuCell::GetCellAt(int index) const
{
    POSITION pos = m_cells.FindIndex(index);
    return pos ? static_cast<CBaseWnd*>(m_cells.GetAt(pos)) : nullptr;
}

CBaseWnd* CGropuCell::MakeTile(const CString& cellType, CAdoRecordSet* row, UINT type)
{
    auto maker = Makers().find(cellType.toStdString());
    if (maker == Makers().end() || !maker->second)
        return nullptr;
    CBaseWnd* tile = maker->second(row);
    // The node type depends on the parent as well as the tile: a building under a type 4 or 8 node
    // becomes type 5, and a cell under type 5 becomes type 7, which MoveClearOfOthers moves down
    // instead of right.
    if (tile && cellType == "BuildingWnd" && (type == 4 || type == 8))
        tile->SetNodeType(5);
    if (tile && cellType == "CellWnd" && type == 5)
        tile->SetNodeType(7);
    return tile;
}

// The tile joins the list last. If it were already there, MoveClearOfOthers would find it
// overlapping itself and push it on without end.
CBaseWnd* CGropuCell::AddTile(CBaseWnd* tile, const RECT& rect)
{
    tile->AddListener(0, m_listener);
    tile->CreateWnd(this, rect);
    KeepInside(tile);
    MoveClearOfOthers(tile);
    m_cells.AddTail(tile);
    return tile;
}

void CGropuCell::KeepInside(CBaseWnd* tile)
{
    CRect placed = tile->GetPlacedRect();
    if (placed.left >= 0 && placed.top >= 0)
        return;
    // Each axis shifts only by what it lacks: a tile at left -30, top 10 moves by 30 and 0. Its
    // size is kept.
    placed.OffsetRect(std::max(0, -static_cast<int>(placed.left)), std::max(0, -static_cast<int>(placed.top)));
    tile->PlaceAt(placed);
}

// Grows only, each side on its own: a 2000 by 2000 window asked for 2500 by 1000 becomes 2500 by
// 2000. The top left corner stays where m_rect has it.
void CGropuCell::Cover(CSize size)
{
    CRect window;
    GetWindowRect(&window);
    if (window.Width() >= size.cx && window.Height() >= size.cy)
        return;
    m_rect.right = m_rect.left + std::max(static_cast<LONG>(window.Width()), size.cx);
    m_rect.bottom = m_rect.top + std::max(static_cast<LONG>(window.Height()), size.cy);
    MoveWindow(&m_rect, FALSE);
}

// Starts from an empty rectangle at the origin, so a picture without tiles yields zero width and
// height.
CRect CGropuCell::TilesExtent() const
{
    CRect extent(0, 0, 0, 0);
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        const CRect placed = static_cast<CBaseWnd*>(m_cells.GetNext(pos))->GetPlacedRect();
        extent.right = std::max(extent.right, placed.right);
        extent.bottom = std::max(extent.bottom, placed.bottom);
    }
    return extent;
}

// A tile without a stored place moves right past every tile it would cover;
// a commercial floor, as wide as the view, moves down below it instead.
void CGropuCell::MoveClearOfOthers(CBaseWnd* tile)
{
    constexpr int kGap = 10;
    const bool down = tile->GetNodeType() == 7;
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        const CRect other = static_cast<CBaseWnd*>(m_cells.GetNext(pos))->GetPlacedRect();
        CRect placed = tile->GetPlacedRect();
        CRect common;
        if (!common.IntersectRect(&placed, &other))
            continue;
        if (down)
            placed.OffsetRect(0, other.bottom + kGap - placed.top);
        else
            placed.OffsetRect(other.right + kGap - placed.left, 0);
        tile->PlaceAt(placed);
        // The new place may cover a tile that was already passed, so the search starts over. With
        // others at 0 to 120 and 130 to 300, a tile at 50 goes to 130 and then to 310. Every move
        // goes the same way by more than the gap, so the loop ends.
        pos = m_cells.GetHeadPosition();
    }
}

// Only the window goes now. The object waits in m_leftCells, because one of its own methods may
// still be on the call stack.
void CGropuCell::DeleteTile(CBaseWnd* tile)
{
    tile->DestroyWindow();
    m_leftCells.AddTail(tile);
}

// Frees the tiles at once, unlike DeleteTile, so no tile pointer obtained earlier may be used
// after this.
void CGropuCell::DeleteAllCells()
{
    for (POSITION pos = m_cells.GetHeadPosition(); pos;)
        delete static_cast<CBaseWnd*>(m_cells.GetNext(pos));
    m_cells.RemoveAll();
}

// Refills the picture from scratch: old tiles go, the layout is read again and the count of
// unplaced tiles restarts, so their indents begin at 50 once more.
void CGropuCell::Open(UINT type)
{
    DeleteAllCells();
    m_layoutRead = ReadPictureLayout(m_pid);
    m_layoutRect = ViewRect();
    m_unplaced = 0;
    CAdoRecordSet records;
    if (type == 3) {
        CAdoUtil::ExecuteQuery(kEstates, records);
    } else if (type == 2 || type == 5) {
        CAdoUtil::ExecuteQuery(FormatQuoted("SELECT * from buildandcell where cpID='%s'", m_pid), records);
    } else if (type == 11) {
        CAdoUtil::ExecuteQuery(FormatQuoted(kParksOfGroup, m_pid), records);
    } else if (IsEstateType(type)) {
        // An estate shows its buildings, or its park groups when it has no building.
        CAdoUtil::ExecuteQuery(FormatQuoted("SELECT * from estateandbuild where BPID='%s'", m_pid), records);
        if (records.IsEOF()) {
            CAdoRecordSet groups;
            CAdoUtil::ExecuteQuery(FormatQuoted("select * from estateandparks where ppid = '%s'", m_pid), groups);
            // m_type keeps the estate's type while OpenPicture gets 11; that pair is how it tells
            // park groups from parks. m_type must therefore be set before the call, here and
            // below.
            m_type = type;
            OpenPicture(11, &groups);
            return;
        }
    }
    m_type = type;
    OpenPicture(type, &records);
}

// The tiles of the rows, at their stored places or, unplaced, one after
// another 50 pixels apart. Type 11 rows here are park groups of an estate
// when the picture is an estate's.
void CGropuCell::OpenPicture(UINT type, CAdoRecordSet* records)
{
    CString cellType = type == 3                ? "EstateWnd"
                       : type == 2 || type == 5 ? "CellWnd"
                       : IsEstateType(type)     ? "BuildingWnd"
                                                : "ParkWnd";
    if (type == 11 && IsEstateType(m_type))
        cellType = "ParksWnd";
    for (; !records->IsEOF(); records->MoveNext()) {
        CAdoRecordSet place;
        CAdoUtil::ExecuteQuery(
            FormatQuoted("SELECT L, T, W, H, celltype FROM GRAPHCELL WHERE ENTITYID = '%s'", records->GetCollectStr(0)),
            place);
        CBaseWnd* tile = MakeTile(cellType, records, IsEstateType(m_type) ? m_type : type);
        if (!tile)
            continue;
        // A stored place is kept even where it overlaps another tile; it is only moved in from
        // above or left of the origin. Only tiles without a place go through AddTile and are
        // pushed clear.
        if (!place.IsEOF()) {
            tile->AddListener(type, m_listener);
            tile->CreateFromRecord(&place, this, 0, 0);
            KeepInside(tile);
            m_cells.AddTail(tile);
        } else {
            AddTile(tile, NextUnplacedRect());
        }
    }
}

CRect CGropuCell::NextUnplacedRect()
{
    CRect rect = m_layoutRect;
    // The counter rises first, so with a layout starting at 0 the left edges are 50, 100, 150. The
    // right edge does not move, so each rectangle is 50 narrower than the one before.
    rect.left += 50 * ++m_unplaced;
    return rect;
}

// Reads the entity's own row and adds its tile at the given rectangle, moved clear of the others.
// Returns null when the row is not found or the kind has no maker, so callers must check before
// using the tile.
CBaseWnd* CGropuCell::CreateCell(UINT type, CString entityId, CRect rect)
{
    CAdoRecordSet row;
    CString cellType;
    if (type == 2 || type == 5) {
        CAdoUtil::ExecuteQuery(FormatQuoted("SELECT * from buildandcell where CID='%s'", entityId), row);
        cellType = "CellWnd";
    } else if (IsEstateType(type)) {
        CAdoUtil::ExecuteQuery(FormatQuoted("select * from estateandparks where pid = '%s'", entityId), row);
        cellType = "ParksWnd";
        // The id under an estate may name a park group or a building. Park groups are tried first,
        // and the record set is closed before it is used again for the building.
        if (row.IsEOF()) {
            row.Close();
            CAdoUtil::ExecuteQuery(FormatQuoted("SELECT * from estateandbuild where BID='%s'", entityId), row);
            cellType = "BuildingWnd";
        }
    } else if (type == 3) {
        CAdoUtil::ExecuteQuery(FormatQuoted("SELECT ID,NAME,PLACE,BAMOUNT, TYPE FROM ESTATE where id ='%s'", entityId),
                               row);
        cellType = "EstateWnd";
    } else if (type == 11) {
        CAdoUtil::ExecuteQuery(
            FormatQuoted("select p.id, p.name, p.num, p.cbamount from park p where p.id = '%s'", entityId), row);
        cellType = "ParkWnd";
    }
    if (row.IsEOF())
        return nullptr;
    CBaseWnd* tile = MakeTile(cellType, &row, type);
    return tile ? AddTile(tile, rect) : nullptr;
}

void CGropuCell::RebuildTiles(const CString& sql, const CString& cellType)
{
    DeleteAllCells();
    CAdoRecordSet records;
    CAdoUtil::ExecuteQuery(sql, records);
    CRect rect = m_layoutRect;
    rect.right -= 20;
    rect.bottom -= 20;
    const int left = rect.left;
    for (int index = 0; !records.IsEOF(); ++index, records.MoveNext()) {
        // The indent grows with each row: 0, 20, 60, 120 for the first four. AddTile may push a
        // tile further still. Stored places are not looked up here.
        rect.left = left + 10 * index * (index + 1);
        if (CBaseWnd* tile = MakeTile(cellType, &records, m_type))
            AddTile(tile, rect);
    }
}

// Types 2 and 11 rebuild all tiles from the rows under the given id. Type 5 ignores the id, works
// from m_pid and keeps its existing tiles, only evening out the count. Other types are left
// unchanged.
void CGropuCell::ChangeCell(CString id)
{
    if (m_type == 2) {
        RebuildTiles(FormatQuoted("SELECT * from buildandcell where CpID='%s'", id), "CellWnd");
    } else if (m_type == 11) {
        RebuildTiles(FormatQuoted(kParksOfGroup, id), "ParkWnd");
    } else if (m_type == 5) {
        CAdoRecordSet records;
        CAdoUtil::ExecuteQuery(FormatQuoted("SELECT ID FROM CELL WHERE PID='%s' ORDER BY NUM DESC", m_pid), records);
        const int rows = records.GetRecordCount();
        int tiles = GetCellCount();
        CRect rect = m_layoutRect;
        rect.right -= 20;
        rect.bottom -= 20;
        const int left = rect.left;
        // The highest-numbered cells are the new ones.
        for (int index = 0; index < rows - tiles && !records.IsEOF(); ++index, records.MoveNext()) {
            rect.left = left + 10 * index * (index + 1);
            CreateCell(5, records.GetCollectStr(0), rect);
        }
        // With more tiles than rows, the surplus leaves from the tail of the list, where the
        // latest additions stand, and is freed at once.
        for (; tiles > rows; --tiles)
            delete static_cast<CBaseWnd*>(m_cells.RemoveTail());
    }
}

CBaseWnd* CGropuCell::GetCell(CString entityId)
{
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        auto* tile = static_cast<CBaseWnd*>(m_cells.GetNext(pos));
        if (tile->GetEntityID() == entityId)
            return tile;
    }
    return nullptr;
}

// The picture's own tiles are searched before any tile is asked for its children, so a direct
// match wins.
CBaseWnd* CGropuCell::FindTile(const CString& entityId)
{
    if (CBaseWnd* tile = GetCell(entityId))
        return tile;
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        if (CBaseWnd* child = static_cast<CBaseWnd*>(m_cells.GetNext(pos))->FindChildTile(entityId))
            return child;
    }
    return nullptr;
}

// Returns the tile that held the child, not the child itself, and stops at the first holder that
// reports a removal.
CBaseWnd* CGropuCell::RemoveChildTile(const CString& entityId)
{
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        auto* holder = static_cast<CBaseWnd*>(m_cells.GetNext(pos));
        if (holder->RemoveChildTile(entityId))
            return holder;
    }
    return nullptr;
}

BOOL CGropuCell::DeleteCell(CString entityId)
{
    for (POSITION pos = m_cells.GetHeadPosition(); pos;) {
        // GetNext moves pos on to the following tile, so the position of this one is saved first
        // for RemoveAt.
        const POSITION at = pos;
        auto* tile = static_cast<CBaseWnd*>(m_cells.GetNext(pos));
        if (tile->GetEntityID() == entityId) {
            m_cells.RemoveAt(at);
            // The tile may be the one whose command asked for this.
            DeleteTile(tile);
            return TRUE;
        }
    }
    return FALSE;
}

void CGropuCell::Save(CPoint point)
{
    for (POSITION pos = m_cells.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_cells.GetNext(pos))->UpdateRect(m_pid, point.x, point.y);
}

// Gathers the places from the tiles at the moment of the call, so moves not yet saved are
// included. Each tile adds its own rows under the picture's id.
PictureLayout CGropuCell::CurrentLayout()
{
    PictureLayout layout{m_pid, {}, {}};
    for (POSITION pos = m_cells.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_cells.GetNext(pos))->AddPlaces(m_pid, layout);
    return layout;
}

// The rows written go to m_layoutWritten, while m_layoutRead stays as it was. If the transaction
// is rolled back, the picture still remembers what the database really holds.
Notice CGropuCell::SaveToDataBase()
{
    return ReplacePictureLayout(CurrentLayout(), m_layoutRead, m_layoutWritten);
}

bool CGropuCell::IsStoredAsRead()
{
    return IsLayoutStoredAsRead(CurrentLayout(), m_layoutRead);
}

// Must follow a successful commit; without it the next save would compare the stored rows with the
// layout from before this one.
void CGropuCell::LayoutSaved()
{
    m_layoutRead = m_layoutWritten;
}

// Without this, the rows deleted along with the entity would look like a change to the stored
// layout, and the picture would no longer count as stored as read.
void CGropuCell::ForgetRemoved(const CString& entityId)
{
    ForgetRemovedEntity(m_layoutRead, entityId);
}

// Does nothing while the restore state is set. Otherwise both settings are read once per round and
// passed to every tile, which spares a query per tile.
void CGropuCell::RefreshWarnings()
{
    if (CPopedomMng::GetPopedomMng()->GetRestoreState())
        return;
    const CString updateWarn = CAdoUtil::ExecuteString("select va from config where name = 'UpdateWarn'");
    const CString lastWarnDate = CAdoUtil::ExecuteString("select va from config where name = 'LWDate'");
    for (POSITION pos = m_cells.GetHeadPosition(); pos;)
        static_cast<CBaseWnd*>(m_cells.GetNext(pos))->OnWarningTick(updateWarn, lastWarnDate);
}

void CGropuCell::OnTimer(UINT_PTR id)
{
    if (id == WarningTimer)
        RefreshWarnings();
}

void CGropuCell::OnPaint()
{
    // The paint DC must be created even for a plain fill, as it marks the window as painted;
    // otherwise paint messages would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Pictures of cells and parks get the gray ground; estates, buildings and the park groups of
    // an estate, whose m_type is the estate's, get white.
    const bool gray = m_type == 2 || m_type == 5 || m_type == 11;
    dc.FillSolidRect(&client, gray ? RGB(109, 109, 109) : RGB(255, 255, 255));
}
