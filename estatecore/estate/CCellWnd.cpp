#include "estatecore/estate/CCellWnd.h"

#include "estatecore/estate/CRoomWnd.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/RoomDialogs.h"
#include "estatecore/estate/StructureEditors.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kRoomSize = 40;
constexpr int kRoomGap = 5;
constexpr int kRoomStep = kRoomSize + kRoomGap;
// The strip below the rooms that shows the cell's name.
constexpr int kNameStrip = 25;

CRect RoomSpot(int column, int row)
{
    return CBaseWnd::GetGridRect(column, row, kRoomGap, kRoomSize, kRoomSize);
}

bool Covers(const std::vector<CRect>& taken, const CRect& spot)
{
    return std::any_of(taken.begin(), taken.end(), [&spot](const CRect& rect) {
        CRect common;
        return common.IntersectRect(&spot, &rect) != FALSE;
    });
}

}  // namespace

BEGIN_MESSAGE_MAP(CCellWnd, CBaseWnd)
    ON_WM_RBUTTONUP()
    ON_WM_PAINT()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(1164, OnRoomLeaves)
END_MESSAGE_MAP()

CCellWnd::CCellWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    m_nodeType = 6;
    if (records && !records->IsEOF())
        LoadData(records);
}

void CCellWnd::AfterMove(int, int, CString) {}

void CCellWnd::LoadData(CAdoRecordSet* records)
{
    m_entityId = records->GetCollectStr(0);
    m_floors = records->GetCollectInt(1);
    m_cellType = records->GetCollectStr(2);
    m_roomAmount = records->GetCollectStr(4);
    m_name = records->GetCollectStr(3);
    m_text.Format("名称：%s\n单元类型：%s\n房间总数：%s\n空房数量：%s", m_name, m_cellType, m_roomAmount,
                  records->GetCollectStr(5));
    m_number = records->GetCollectStr(6);
}

CRoomWnd* CCellWnd::GetRoom(int index) const
{
    return static_cast<CRoomWnd*>(GetChildTile(index));
}

void CCellWnd::AddRoomTile(CAdoRecordSet* records, const RECT& rect)
{
    AddChildTile(new CRoomWnd(records), rect);
}

int CCellWnd::Columns() const
{
    return m_nodeType == 6 ? std::max(1, LeadingNumber(m_cellType)) : 6;
}

// Enough floors for all rooms: an entrance has at least its own floors.
int CCellWnd::RowsFor(int rooms) const
{
    const int rows = (rooms + Columns() - 1) / Columns();
    return m_nodeType == 6 ? std::max(m_floors, rows) : rows;
}

BOOL CCellWnd::ReadRooms(CAdoRecordSet& records) const
{
    CString sql;
    sql.Format(
        "SELECT R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM,\t\t\tr.usetype, r.color "
        "FROM CELL AS C,ROOM AS R\t\t\tWHERE C.ID=R.PID AND C.ID='%s' ORDER BY len(R.num), r.num",
        DoubleQuotes(m_entityId));
    return CAdoUtil::ExecuteQuery(sql, records);
}

void CCellWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CAdoRecordSet rooms;
    const BOOL read = ReadRooms(rooms);
    m_layoutRows = RowsFor(read ? rooms.GetRecordCount() : 0);
    CRect tile(rect);
    if (m_nodeType == 6) {
        // Standing on the bottom edge, but never above the top of the picture.
        tile.top = std::max(0, static_cast<int>(rect.bottom) - m_layoutRows * kRoomStep - kNameStrip);
        tile.bottom = tile.top + m_layoutRows * kRoomStep + kNameStrip;
        tile.right = rect.left + Columns() * kRoomStep + kRoomGap;
    } else {
        tile.bottom = rect.top + std::max(200, m_layoutRows * kRoomStep + kNameStrip);
    }
    SetStoredRect(tile);
    CreateAt(parent, tile, WS_BORDER);
    for (int index = 0; read && !rooms.IsEOF(); ++index, rooms.MoveNext())
        AddRoomTile(&rooms, AutoSpot(index));
}

// The automatic layout: an entrance fills its floors from the bottom, a
// commercial floor six to a row from the top, the rooms in number order.
CRect CCellWnd::AutoSpot(int index) const
{
    const int columns = Columns();
    const int row = index / columns;
    return RoomSpot(index % columns, m_nodeType == 6 ? m_layoutRows - 1 - row : row);
}

// The room's place in the automatic layout, or when another room covers it
// the first free one in the layout's order, then below the grid.
CRect CCellWnd::FreeAutoSpot(int index, const std::vector<CRect>& taken) const
{
    if (!Covers(taken, AutoSpot(index)))
        return AutoSpot(index);
    const int places = m_layoutRows * Columns();
    for (int place = 0;; ++place) {
        const CRect spot = place < places ? AutoSpot(place) : RoomSpot(place % Columns(), place / Columns());
        if (!Covers(taken, spot))
            return spot;
    }
}

void CCellWnd::CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy)
{
    if (!PlaceFromRecord(records, parent, dx, dy, WS_BORDER))
        return;
    CString sql;
    sql.Format("select * from cellandroom where cid = '%s' ORDER BY rnum", DoubleQuotes(m_entityId));
    CAdoRecordSet rooms;
    if (!CAdoUtil::ExecuteQuery(sql, rooms))
        return;
    m_layoutRows = RowsFor(rooms.GetRecordCount());
    // Stored places first; the rooms without one take their places in the
    // automatic layout, as a room added now would.
    std::vector<CRect> taken;
    std::vector<CString> unplaced;
    for (; !rooms.IsEOF(); rooms.MoveNext()) {
        const CRect stored = StoredRectOr(rooms, 10, CRect());
        AddRoomTile(&rooms, stored);
        if (stored.IsRectEmpty())
            unplaced.push_back(rooms.GetCollectStr(6));
        else
            taken.push_back(stored);
    }
    CAdoRecordSet ordered;
    if (!unplaced.empty())
        ReadRooms(ordered);
    for (int index = 0; !unplaced.empty() && !ordered.IsEOF(); ++index, ordered.MoveNext()) {
        const CString id = ordered.GetCollectStr(6);
        if (std::find(unplaced.begin(), unplaced.end(), id) == unplaced.end())
            continue;
        taken.push_back(FreeAutoSpot(index, taken));
        FindChildTile(id)->PlaceAt(taken.back());
    }
    GrowToHoldRooms();
}

BOOL CCellWnd::ShowNewChildTiles()
{
    CAdoRecordSet rooms;
    if (!ReadRooms(rooms))
        return FALSE;
    AddFloorsFor(rooms.GetRecordCount());
    std::vector<CRect> taken;
    for (int index = 0; index < GetRoomCount(); ++index)
        taken.push_back(GetRoom(index)->GetPlacedRect());
    BOOL added = FALSE;
    for (int index = 0; !rooms.IsEOF(); ++index, rooms.MoveNext()) {
        if (FindChildTile(rooms.GetCollectStr(6)))
            continue;
        taken.push_back(FreeAutoSpot(index, taken));
        AddRoomTile(&rooms, taken.back());
        added = TRUE;
    }
    if (!added)
        return FALSE;
    GrowToHoldRooms();
    Reread();
    Invalidate();
    return TRUE;
}

// An entrance's floors grow upwards. When the rooms need a new floor, the
// rooms without a stored place move down, as the automatic layout puts them
// at the next start; a tile without a stored place grows upwards (downwards
// at the picture's top), as it stands then.
void CCellWnd::AddFloorsFor(int count)
{
    const int grow = (RowsFor(count) - m_layoutRows) * kRoomStep;
    if (m_nodeType != 6 || grow <= 0)
        return;
    m_layoutRows = RowsFor(count);
    CString sql;
    sql.Format("SELECT ENTITYID FROM GRAPHCELL WHERE PID = '%s' OR ENTITYID = '%s'", DoubleQuotes(m_entityId),
               DoubleQuotes(m_entityId));
    CAdoRows stored;
    CAdoUtil::ReadRows(sql, stored);
    const auto isStored = [&stored](const CString& id) {
        return std::any_of(stored.begin(), stored.end(),
                           [&id](const std::vector<CString>& row) { return row[0] == id; });
    };
    for (int index = 0; index < GetRoomCount(); ++index) {
        CBaseWnd* room = GetRoom(index);
        if (isStored(room->GetEntityID()))
            continue;
        CRect placed = room->GetPlacedRect();
        placed.OffsetRect(0, grow);
        room->PlaceAt(placed);
    }
    if (isStored(m_entityId))
        return;
    const CRect placed = GetPlacedRect();
    CRect grown = placed;
    grown.top = std::max(0, static_cast<int>(placed.top) - grow);
    grown.bottom = grown.top + placed.Height() + grow;
    PlaceAt(grown);
}

// The tile grows to the right and downwards until every room tile lies inside it, above the name.
void CCellWnd::GrowToHoldRooms()
{
    CRect placed = GetPlacedRect();
    int right = placed.Width();
    int bottom = placed.Height();
    for (int index = 0; index < GetRoomCount(); ++index) {
        const CRect room = GetRoom(index)->GetPlacedRect();
        right = std::max(right, static_cast<int>(room.right) + kRoomGap);
        bottom = std::max(bottom, static_cast<int>(room.bottom) + kNameStrip);
    }
    const CSize grow(right - placed.Width(), bottom - placed.Height());
    if (grow == CSize(0, 0))
        return;
    placed.right += grow.cx;
    placed.bottom += grow.cy;
    MoveWindow(&placed, TRUE);
    CRect stored = GetStoredRect();
    stored.right += grow.cx;
    stored.bottom += grow.cy;
    SetStoredRect(stored);
}

void CCellWnd::AddPlaces(const CString& pid, PictureLayout& layout)
{
    AddChildPlaces(layout);
    CBaseWnd::AddPlaces(pid, layout);
}

CString CCellWnd::GetCellType()
{
    return "CellWnd";
}

void CCellWnd::OnPaint()
{
    PaintHolderTile(this, m_font, m_name);
}

void CCellWnd::OnLButtonDblClk(UINT, CPoint) {}

void CCellWnd::OnRButtonUp(UINT flags, CPoint point)
{
    const bool entrance = m_nodeType == 6;
    TrackEditMenu("添加房间", entrance ? "修改单元" : "修改层", entrance ? "删除单元" : "删除层");
    CWnd::OnRButtonUp(flags, point);
}

BOOL CCellWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return RunEditMenuCommand(wParam, lParam, [this](UINT command) {
        switch (command) {
        case 1144:
            if (m_nodeType == 6)
                RunCellEditor(CString(), m_entityId);
            else
                RunFloorEditor(CString(), m_entityId, FALSE);
            Reread();
            Invalidate();
            break;
        case 1145: AddRoom(); break;
        default: DeleteCell(); break;
        }
    });
}

void CCellWnd::Reread()
{
    CString sql;
    sql.Format("SELECT * from buildandcell where CID='%s'", DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (CAdoUtil::ExecuteQuery(sql, records) && !records.IsEOF())
        LoadData(&records);
}

CString CCellWnd::NextRoomNumber() const
{
    CString sql;
    const CString number = DoubleQuotes(m_number);
    sql.Format(
        "select num from room where pid='%s' order by cast((substring(num, len('%s')+2,\tlen(num)-1-len('%s')+2)) "
        "as int) desc",
        DoubleQuotes(m_entityId), number, number);
    return NumberAfter(CAdoUtil::ExecuteString(sql));
}

void CCellWnd::AddRoom()
{
    int kind = 0;
    if (m_nodeType == 7) {
        CString sql;
        sql.Format(
            "select e.type from estate as e, building as b, cell as c where e.id = b.pid and\t\t\tb.id = c.pid and "
            "c.id = '%s'",
            DoubleQuotes(m_entityId));
        const CString estateKind = CAdoUtil::ExecuteString(sql);
        kind = estateKind == "商务楼" ? 1 : estateKind == "商铺" ? 2 : 0;
    }
    // The rooms the hub saved into this cell are those without a tile, whatever number the operator gave.
    if (RunRoomHub(NextRoomNumber(), kind, 1))
        ShowNewChildTiles();
}

void CCellWnd::DeleteCell()
{
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The rooms, their tile rows and the cell rights go with the cell.
    if (!ReportRemoval(this, RemoveCell(m_entityId), "此单元"))
        return;
    NotifyListener(1164);
}

LRESULT CCellWnd::OnRoomLeaves(WPARAM, LPARAM lParam)
{
    ReleaseChildTile(*reinterpret_cast<CString*>(lParam));
    // The room count follows the delete.
    Reread();
    return 0;
}
