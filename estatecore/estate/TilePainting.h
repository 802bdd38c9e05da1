#pragma once
// Drawing shared by the tiles: a picture of the module, or the gray box of a
// tile that holds tiles, with the tile's name centred on one line at the
// bottom edge.

#include "estatecore/core/ModuleBitmaps.h"
#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

class CWnd;
class CDC;
class CFont;

// A tile colour text "r,g,b": red up to the first comma, green up to the
// second, blue after it; a missing part is 0.
COLORREF TileColor(const CString& text);
// Black on a light tile colour, white on a dark one.
COLORREF TileTextColor(COLORREF background);
void PaintPictureTile(CWnd* tile, ModuleBitmap bitmap, const CString& name);
// The name centred on one line at the bottom edge of the client area.
void DrawBottomName(CDC& dc, CWnd* tile, const CString& name);
// The gray box of a holder tile (a cell, a park) with a raised edge and its name.
void PaintHolderTile(CWnd* tile, CFont& font, const CString& name);
