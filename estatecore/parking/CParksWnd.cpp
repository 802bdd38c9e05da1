/*
 * Shows one park group as a square picture tile with its name, and registers the tile under the
 * text GetCellType returns. The fields are filled by position from the row given; a null or
 * finished record set leaves them untouched.
 */
#include "estatecore/parking/CParksWnd.h"

#include "estatecore/estate/CGropuCell.h"
#include "estatecore/estate/TilePainting.h"
#include "platform/rowgate/CAdoRecordSet.h"

namespace {

// The estate pictures show park groups by this tile.
const bool kParksTileMade = [] {
    CGropuCell::SetTileMaker("ParksWnd", [](CAdoRecordSet* row) -> CBaseWnd* { return new CParksWnd(row); });
    return true;
}();

}  // namespace

BEGIN_MESSAGE_MAP(CParksWnd, CBaseWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CParksWnd::CParksWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    m_nodeType = 11;
    LoadData(records);
}

void CParksWnd::LoadData(CAdoRecordSet* records)
{
    if (!records || records->IsEOF())
        return;
    m_entityId = records->GetCollectStr(0);
    m_name = records->GetCollectStr(1);
    m_number = records->GetCollectStr(2);
    m_fourth = records->GetCollectStr(3);
}

void CParksWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    CRect area(rect);
    if (area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0)
        parent->GetClientRect(&area);
    // Anchors a 120 by 120 square to the lower left corner: an area of (0, 0, 300, 200) gives (0,
    // 80, 120, 200).
    const CRect square(area.left, area.bottom - 120, area.left + 120, area.bottom);
    CreateAt(parent, square, 0);
    SetStoredRect(square);
}

CString CParksWnd::GetCellType()
{
    return "ParksWnd";
}

void CParksWnd::OnPaint()
{
    PaintPictureTile(this, ModuleBitmap::Park, m_name);
}
