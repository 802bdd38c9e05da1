#include "estatecore/estate/TilePainting.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Wnd.h"

void DrawBottomName(CDC& dc, CWnd* tile, const CString& name)
{
    CRect client;
    tile->GetClientRect(&client);
    dc.DrawText(name, &client, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

void PaintPictureTile(CWnd* tile, ModuleBitmap bitmap, const CString& name)
{
    CPaintDC dc(tile);
    GetModuleBitmap(bitmap).DrawDIB(&dc, 0, 0);
    DrawBottomName(dc, tile, name);
}
