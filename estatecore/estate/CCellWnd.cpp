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

namespace {

constexpr int kRoomSize = 40;
constexpr int kRoomGap = 5;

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

void CCellWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CRect tile(rect);
    if (m_nodeType == 6) {
        tile.top = rect.bottom - m_floors * 45 - 25;
        tile.right = rect.left + LeadingNumber(m_cellType) * 45 + 5;
    } else {
        tile.bottom = rect.top + 200;
    }
    SetStoredRect(tile);
    CreateAt(parent, tile, WS_BORDER);
    LayOutRooms();
}

// Rooms without stored positions: an entrance fills its grid floor by floor
// from the bottom, a commercial floor six to a row from the top.
void CCellWnd::LayOutRooms()
{
    CString sql;
    sql.Format(
        "SELECT R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM,\t\t\tr.usetype, r.color "
        "FROM CELL AS C,ROOM AS R\t\t\tWHERE C.ID=R.PID AND C.ID='%s' ORDER BY len(R.num), r.num",
        DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    const int columns = m_nodeType == 6 ? std::max(1, LeadingNumber(m_cellType)) : 6;
    const int floors = std::max(1, m_floors);
    for (int index = 0; !records.IsEOF(); ++index, records.MoveNext()) {
        const int column = index % columns;
        // Rooms beyond the grid start again at the bottom floor.
        const int row = m_nodeType == 6 ? floors - 1 - (index / columns) % floors : index / columns;
        AddRoomTile(&records, GetGridRect(column, row, kRoomGap, kRoomSize, kRoomSize));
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
    const int lastColumn = m_nodeType == 6 ? 2 : 5;
    int k = 0;
    int j = 0;
    for (; !rooms.IsEOF(); rooms.MoveNext()) {
        AddRoomTile(&rooms, StoredRectOr(rooms, 10, GetGridRect(k, j, kRoomGap, kRoomSize, kRoomSize)));
        if (++k > lastColumn) {
            k = 0;
            ++j;
        }
    }
}

BOOL CCellWnd::SaveCell(CString pid)
{
    CString sql;
    sql.Format("delete from graphcell where pid = '%s'", DoubleQuotes(m_entityId));
    return CAdoUtil::ExecuteNonQuerySql(sql) && SaveChildTiles() && CBaseWnd::SaveCell(pid);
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
    if (!RunRoomHub(NextRoomNumber(), kind, 1))
        return;
    // The rooms the hub saved into this cell are those without a tile, whatever number the operator gave.
    CString sql;
    sql.Format(
        "select R.NAME,R.OWNERID,R.ISBELONG,R.WITHASUNNY,R.BUILDAREA,R.USEAREA,R.ID,R.NUM\t\t\t,r.usetype, r.color "
        "FROM room as r where r.pid = '%s'",
        DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    for (; !records.IsEOF(); records.MoveNext()) {
        if (!FindChildTile(records.GetCollectStr(6)))
            AddRoomTile(&records, CRect(0, 0, kRoomSize, kRoomSize));
    }
    Reread();
}

void CCellWnd::DeleteCell()
{
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The rooms, their tile rows and the cell rights go with the cell.
    const Removal removal = RemoveCell(m_entityId);
    if (removal != RemovalOutcome::Removed) {
        MessageBox(removal == RemovalOutcome::HasCharges ? "此单元有收费记录，要删除此单元，请先删除它的收费记录！！"
                                                         : "删除失败",
                   "提示", MB_ICONINFORMATION);
        return;
    }
    NotifyListener(1164);
}

LRESULT CCellWnd::OnRoomLeaves(WPARAM, LPARAM lParam)
{
    ReleaseChildTile(*reinterpret_cast<CString*>(lParam));
    // The room count follows the delete.
    Reread();
    return 0;
}
