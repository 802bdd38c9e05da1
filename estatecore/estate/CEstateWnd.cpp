/*
 * Fills an estate's tile from a query row and paints it as a picture with its name. The
 * constructor sets defaults first, and LoadData then replaces them if there is a row.
 */
#include "estatecore/estate/CEstateWnd.h"

#include "estatecore/estate/TilePainting.h"
#include "platform/rowgate/CAdoRecordSet.h"

BEGIN_MESSAGE_MAP(CEstateWnd, CBaseWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CEstateWnd::CEstateWnd(CAdoRecordSet* records) : CBaseWnd(records)
{
    m_nodeType = 1;
    m_parentName = "所有管理区域";
    LoadData(records);
}

// Also used to refresh the tile after its estate was changed.
void CEstateWnd::LoadData(CAdoRecordSet* records)
{
    // Without a row the tile keeps the texts and id it had.
    if (!records || records->IsEOF())
        return;
    // Columns are read by position: id, name, place, building count, type. A query for this tile
    // must keep that order.
    m_text.Format("小区名称：%s\n地理位置：%s\n楼栋数：%s", records->GetCollectStr(1), records->GetCollectStr(2),
                  records->GetCollectStr(3));
    m_name = records->GetCollectStr(1);
    m_entityId = records->GetCollectStr(0);
    const CString kind = records->GetCollectStr(4);
    m_nodeType = kind == "商务楼" ? 4 : kind == "商铺" ? 8 : 1;
}

void CEstateWnd::CreateWnd(CWnd* parent, const RECT& rect)
{
    // A 150 by 150 square in the lower left corner: (10,0)-(200,300) gives (10,150)-(160,300).
    CreateAt(parent, CRect(rect.left, rect.bottom - 150, rect.left + 150, rect.bottom), 0);
    SetStoredRect(CRect(rect.left, rect.bottom - 150, rect.left + 150, rect.bottom));
}

CString CEstateWnd::GetCellType()
{
    return "EstateWnd";
}

void CEstateWnd::OnPaint()
{
    PaintPictureTile(this, ModuleBitmap::Estate, m_name);
}
