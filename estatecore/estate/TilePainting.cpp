/*
 * Turns a stored colour text into a COLORREF, picks a text colour that reads well on it, and
 * paints the picture and holder tiles, each through its own CPaintDC.
 */
#include "estatecore/estate/TilePainting.h"

#include "basekit/CStringHelper.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Wnd.h"
#include "platform/rowgate/SqlText.h"

COLORREF TileColor(const CString& text)
{
    CString rest = text;
    int parts[3] = {0, 0, 0};
    for (int& part : parts) {
        CString head;
        CStringHelper::DismemberCString(head, rest, ",");
        part = LeadingNumber(head);
    }
    return RGB(parts[0], parts[1], parts[2]);
}

COLORREF TileTextColor(COLORREF background)
{
    // The brightness as the eye weighs the three parts, from 0 to 255 000.
    const int brightness = 299 * GetRValue(background) + 587 * GetGValue(background) + 114 * GetBValue(background);
    // Pure red weighs 299 * 255 = 76245 and gets white text; yellow (255, 255, 0) weighs 225930
    // and gets black.
    return brightness < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

void DrawBottomName(CDC& dc, CWnd* tile, const CString& name)
{
    CRect client;
    tile->GetClientRect(&client);
    dc.DrawText(name, &client, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

void PaintPictureTile(CWnd* tile, ModuleBitmap bitmap, const CString& name)
{
    CPaintDC dc(tile);
    // The picture goes first, as the name is drawn over it.
    GetModuleBitmap(bitmap).DrawDIB(&dc, 0, 0);
    DrawBottomName(dc, tile, name);
}

void PaintHolderTile(CWnd* tile, CFont& font, const CString& name)
{
    constexpr COLORREF kGray = RGB(109, 109, 109);
    CPaintDC dc(tile);
    CRect client;
    tile->GetClientRect(&client);
    dc.FillSolidRect(&client, kGray);
    // The picture behind is the same gray: a raised edge tells the tile apart.
    dc.Draw3dRect(&client, RGB(210, 210, 210), RGB(40, 40, 40));
    dc.SelectObject(&font);
    // In the opaque background mode DrawText fills behind the letters, so this has to be the gray
    // of the box.
    dc.SetBkColor(kGray);
    CRect inside = client;
    // Keeps the name off the raised edge.
    inside.DeflateRect(2, 2);
    dc.DrawText(name, &inside, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}
