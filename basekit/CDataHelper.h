#pragma once
// Point and rectangle helpers.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/win/Geometry.h"

class CDataHelper {
public:
    static void Swap(long& a, long& b);
    // The rectangle with p1 and p2 as opposite corners, left <= right and top <= bottom.
    static CRect GetRect(CPoint p1, CPoint p2);
    // Whether both corners of inner lie in outer (its right and bottom edges excluded).
    static BOOL RectInRect(const CRect& inner, const CRect& outer);
    static CPoint GetPoint(int x, int y);
};
