#pragma once
// Drawing shared by the tiles: a picture of the module with the tile's name
// centred on one line at the bottom edge.

#include "estatecore/core/ModuleBitmaps.h"
#include "platform/afx/CString.h"

class CWnd;
class CDC;
class CFont;

void PaintPictureTile(CWnd* tile, ModuleBitmap bitmap, const CString& name);
// The name centred on one line at the bottom edge of the client area.
void DrawBottomName(CDC& dc, CWnd* tile, const CString& name);
