/*
 * Draws one building as a picture tile and keeps the texts read from its record. The constructor
 * loads the row at once, CreateWnd places the tile, and OnPaint uses the loaded name.
 */
#include "estatecore/estate/CBuildingWnd.h"

#include "estatecore/estate/TilePainting.h"
#include "platform/rowgate/CAdoRecordSet.h"

BEGIN_MESSAGE_MAP(CBuildingWnd, CBaseWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBuildingWnd::CBuildingWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    m_nodeType = 2;
    LoadData(records);
}

void CBuildingWnd::LoadData(CAdoRecordSet* records)
{
    // Without a current row the members keep their initial values. Columns are read by position,
    // so the view's column order matters.
    if (!records || records->IsEOF())
        return;
    m_text.Format("楼宇编号：%s\n楼宇名称：%s\n单元数：%s\n房间数：%s\n空房数：%s", records->GetCollectStr(1),
                  records->GetCollectStr(2), records->GetCollectStr(3), records->GetCollectStr(4),
                  records->GetCollectStr(5));
    m_name = records->GetCollectStr(2);
    m_parentName = records->GetCollectStr(6);
    m_entityId = records->GetCollectStr(0);
    m_cells = records->GetCollectStr(3);
}

void CBuildingWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    // Fixed at 120 by 120 in the lower left corner: a rect of 0,0,500,400 gives 0,280,120,400.
    const CRect tile(rect.left, rect.bottom - 120, rect.left + 120, rect.bottom);
    SetStoredRect(tile);
    CreateAt(parent, tile, 0);
}

CString CBuildingWnd::GetCellType()
{
    return "BuildingWnd";
}

void CBuildingWnd::OnPaint()
{
    PaintPictureTile(this, ModuleBitmap::Building, m_name);
}
