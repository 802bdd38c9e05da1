/*
 * Draws one park as a tile holding a child tile for each car space, and runs the tile's edit menu.
 * The park's fields come from a row through LoadData, at construction and again in Reread once a
 * change may have altered that row. Children are laid out in a plain grid (CreateWnd) or at stored
 * places (CreateFromRecord); both query by m_entityId, so the park's id must be set first. Menu
 * commands write through a dialog or a removal function, then bring the tile up to date from the
 * database or notify the listener with 1164.
 */
#include "estatecore/parking/CParkWnd.h"

#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/StructureEditors.h"
#include "estatecore/estate/TilePainting.h"
#include "estatecore/parking/CCarBarnInfoDlg.h"
#include "estatecore/parking/CCarBarnWnd.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

constexpr int kGap = 5;
constexpr int kWidth = 60;
constexpr int kHeight = 30;
constexpr int kTilesPerRow = 6;

// The park-group pictures show parks by this tile.
const bool kParkTileMade = [] {
    // The constant exists so that this registration runs during static initialization. The key is
    // the same text GetCellType returns; change both together.
    CGropuCell::SetTileMaker("ParkWnd", [](CAdoRecordSet* row) -> CBaseWnd* { return new CParkWnd(row); });
    return true;
}();

// Counts from zero, left to right and then down: index 8 gives column 8 % 6 = 2 and row 8 / 6 = 1.
CRect GridCell(int index)
{
    return CBaseWnd::GetGridRect(index % kTilesPerRow, index / kTilesPerRow, kGap, kWidth, kHeight);
}

}  // namespace

BEGIN_MESSAGE_MAP(CParkWnd, CBaseWnd)
    ON_WM_PAINT()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(1164, OnCarSpaceLeaves)
END_MESSAGE_MAP()

CParkWnd::CParkWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    // LoadData reads the current row without checking for one, so the check stands here.
    if (records && !records->IsEOF())
        LoadData(records);
}

void CParkWnd::LoadData(CAdoRecordSet* records)
{
    // Read by position: a query that feeds this must select id, name, number and amount in that
    // order, as Reread does.
    m_entityId = records->GetCollectStr(0);
    m_name = records->GetCollectStr(1);
    m_number = records->GetCollectStr(2);
    m_amount = records->GetCollectStr(3);
}

CCarBarnWnd* CParkWnd::GetCarSpace(int index) const
{
    // The cast is unchecked and relies on the children being what AddCarSpaceTile creates.
    return static_cast<CCarBarnWnd*>(GetChildTile(index));
}

void CParkWnd::AddCarSpaceTile(CAdoRecordSet* records, const RECT& rect)
{
    AddChildTile(new CCarBarnWnd(records), rect);
}

void CParkWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CRect tile(rect);
    // An all-zero rectangle stands for the parent's whole client area. The height becomes 200 in
    // either case, so a top of 10 gives a bottom of 210.
    if (tile.left == 0 && tile.top == 0 && tile.right == 0 && tile.bottom == 0)
        parent->GetClientRect(&tile);
    tile.bottom = tile.top + 200;
    SetStoredRect(tile);
    CreateAt(parent, tile, WS_BORDER);
    ShowCarSpacesWithoutTile();
}

// The car spaces in name order, each in the grid cell of its place in that order.
BOOL CParkWnd::ShowCarSpacesWithoutTile()
{
    CString sql;
    sql.Format("SELECT NAME, OWNERID, ID, NUM, ISCHARGE, AREA, COLOR, usetype FROM CARBARN WHERE PID = '%s' ORDER BY "
               "NAME",
               DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return FALSE;
    BOOL added = FALSE;
    // The index also counts rows that already have a tile, so a new car space sorted after two
    // shown ones gets cell 2. Skipping the shown ones lets this run again after an addition
    // without doubling tiles.
    for (int index = 0; !records.IsEOF(); ++index, records.MoveNext()) {
        if (FindChildTile(records.GetCollectStr(2)))
            continue;
        AddCarSpaceTile(&records, GridCell(index));
        added = TRUE;
    }
    // FALSE covers both a failed query and a park with no car space lacking a tile.
    return added;
}

BOOL CParkWnd::ShowNewChildTiles()
{
    if (!ShowCarSpacesWithoutTile())
        return FALSE;
    // The save counted the new car space in the park.
    Reread();
    Invalidate();
    return TRUE;
}

// Car spaces at their stored places; one without a place takes the grid
// cell of its running number in name order, placed or not.
void CParkWnd::CreateFromRecord(CAdoRecordSet* records, CWnd* parent, int dx, int dy)
{
    if (!PlaceFromRecord(records, parent, dx, dy, WS_BORDER))
        return;
    CString sql;
    // The first eight columns keep the order used in ShowCarSpacesWithoutTile, since both queries
    // feed the same tile constructor. L, T, W and H follow from column 8, the index given to
    // StoredRectOr. The left join keeps car spaces that have no GRAPHCELL row.
    sql.Format("SELECT c.NAME AS rname, c.OWNERID, c.ID AS rid, c.NUM, c.ISCHARGE, c.AREA, c.COLOR, c.usetype, g.L, "
               "g.T, g.W, g.H FROM CARBARN c LEFT JOIN GRAPHCELL g ON g.ENTITYID = c.ID WHERE c.PID = '%s' "
               "ORDER BY c.NAME",
               DoubleQuotes(m_entityId));
    CAdoRecordSet carSpaces;
    if (!CAdoUtil::ExecuteQuery(sql, carSpaces))
        return;
    for (int index = 0; !carSpaces.IsEOF(); ++index, carSpaces.MoveNext())
        AddCarSpaceTile(&carSpaces, StoredRectOr(carSpaces, 8, GridCell(index)));
}

void CParkWnd::AddPlaces(const CString& pid, PictureLayout& layout)
{
    AddChildPlaces(layout);
    CBaseWnd::AddPlaces(pid, layout);
}

CString CParkWnd::GetCellType()
{
    return "ParkWnd";
}

void CParkWnd::OnPaint()
{
    PaintHolderTile(this, m_font, m_name);
}

// A park tile reports no double click.
void CParkWnd::OnLButtonDblClk(UINT, CPoint) {}

void CParkWnd::OnRButtonUp(UINT flags, CPoint point)
{
    TrackEditMenu("添加车位", "修改停车场", "删除停车场");
    CWnd::OnRButtonUp(flags, point);
}

BOOL CParkWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The default branch deletes the park, so a new menu command needs its own case here.
    return RunEditMenuCommand(wParam, lParam, [this](UINT command) {
        switch (command) {
        case 1144:
            RunFloorEditor(CString(), m_entityId, TRUE);
            Reread();
            Invalidate();
            break;
        case 1145: AddCarSpace(); break;
        default: DeletePark(); break;
        }
    });
}

// A failed query or a missing park row leaves the fields at their last values.
void CParkWnd::Reread()
{
    CString sql;
    sql.Format("select p.id, p.name, p.num, p.cbamount from park p where p.id = '%s'", DoubleQuotes(m_entityId));
    CAdoRecordSet records;
    if (CAdoUtil::ExecuteQuery(sql, records) && !records.IsEOF())
        LoadData(&records);
}

CString CParkWnd::NextCarSpaceNumber() const
{
    CString sql;
    const CString number = DoubleQuotes(m_number);
    // Sorts by the own number as an integer, so that "P1-11" comes before "P1-9". For park "P1"
    // and "P1-11" the substring starts at 2 + 2 = 4 and yields "11". The part after the hyphen
    // must be numeric, or the cast fails.
    sql.Format(
        "select num from carbarn where pid='%s' order by cast((substring(num, len('%s')+2,\tlen(num)-1-len('%s')+2)) "
        "as int) desc",
        DoubleQuotes(m_entityId), number, number);
    return NumberAfter(CAdoUtil::ExecuteString(sql));
}

void CParkWnd::AddCarSpace()
{
    CString sql;
    sql.Format("select e.type from estate e, parks s, park p where e.id = s.pid and s.id = p.pid and p.id = '%s'",
               DoubleQuotes(m_entityId));
    const CString estateKind = CAdoUtil::ExecuteString(sql);
    // An office building gives 1, a shop 2, and another or unknown estate type 0.
    const int kind = estateKind == "商务楼" ? 1 : estateKind == "商铺" ? 2 : 0;
    CCarBarnInfoDlg sheet(this);
    sheet.SetCarBarn(NextCarSpaceNumber(), kind, 1);
    sheet.DoModal();
    // Whatever number the operator gave; nothing saved, no tile.
    ShowNewChildTiles();
}

void CParkWnd::DeletePark()
{
    if (MessageBox("确实要删除" + m_name + "吗？", "提示", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The car spaces go with the park, with their fee settings, holder rows,
    // tile positions and rights; nothing goes while one has fee records.
    if (!ReportRemoval(this, RemoveParks({m_entityId}), "此停车场"))
        return;
    // Keep this last: a holder may answer 1164 by releasing the tile, as OnCarSpaceLeaves does
    // with its car spaces.
    NotifyListener(1164);
}

// lParam points to a CString that names the leaving tile, so the text must outlive the call. The
// park row is read again only if a child was released.
LRESULT CParkWnd::OnCarSpaceLeaves(WPARAM, LPARAM lParam)
{
    // The removal lowered the stored count.
    if (ReleaseChildTile(*reinterpret_cast<CString*>(lParam)))
        Reread();
    return 0;
}
