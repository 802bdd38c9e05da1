/*
 * Puts two corner points into the order a normalised rectangle needs and tests whether one
 * rectangle lies in another, without keeping state.
 */
#include "basekit/CDataHelper.h"

#include <utility>

void CDataHelper::Swap(long& a, long& b)
{
    std::swap(a, b);
}

CRect CDataHelper::GetRect(CPoint p1, CPoint p2)
{
    long left = p1.x;
    long right = p2.x;
    long top = p1.y;
    long bottom = p2.y;
    if (left > right)
        Swap(left, right);
    if (top > bottom)
        Swap(top, bottom);
    return CRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

BOOL CDataHelper::RectInRect(const CRect& inner, const CRect& outer)
{
    // A rectangle does not lie in itself, because its own bottom-right corner counts as outside.
    return (outer.PtInRect(inner.TopLeft()) && outer.PtInRect(inner.BottomRight())) ? TRUE : FALSE;
}

CPoint CDataHelper::GetPoint(int x, int y)
{
    return CPoint(x, y);
}
