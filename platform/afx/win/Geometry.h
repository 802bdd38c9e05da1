/*
 * Adds constructors, arithmetic and Qt conversions to the Win32 structs SIZE, POINT and RECT. The
 * classes add no data of their own, so each can be passed where its struct is expected. A
 * rectangle runs from left and top up to, but not including, right and bottom, and Width, PtInRect
 * and the Qt conversions rest on this.
 */
#pragma once
// CPoint, CSize and CRect: the value types of positions and extents.

#include "platform/afx/win/WinTypes.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(int cxValue, int cyValue)
    {
        cx = cxValue;
        cy = cyValue;
    }
    CSize(SIZE size) : SIZE(size) {}
    explicit CSize(const QSize& size) : CSize(size.width(), size.height()) {}
    QSize toQSize() const { return {cx, cy}; }
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(int xValue, int yValue)
    {
        x = xValue;
        y = yValue;
    }
    CPoint(POINT point) : POINT(point) {}
    explicit CPoint(const QPoint& point) : CPoint(point.x(), point.y()) {}
    QPoint toQPoint() const { return {x, y}; }
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    CPoint operator+(const CSize& size) const { return {x + size.cx, y + size.cy}; }
    CPoint operator-(const CSize& size) const { return {x - size.cx, y - size.cy}; }
    CSize operator-(const CPoint& other) const { return {x - other.x, y - other.y}; }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& rect) : RECT(rect) {}
    CRect(POINT topLeft, SIZE size) { SetRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy); }
    explicit CRect(const QRect& rect)
    {
        // Built from x plus width, because QRect::right() is one less than that: x 10 and width 5
        // give right 15, not 14.
        SetRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return {Width(), Height()}; }
    CPoint TopLeft() const { return {left, top}; }
    CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the half: edges 0 and 5 give 2.
    CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Crossed edges count as empty too, as their width or height is negative.
    BOOL IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    // Points on the right and bottom edges are outside, so adjoining rectangles share no point.
    BOOL PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    // Each side moves by the amount, so the width grows by twice dx: 10..20 with dx 2 becomes
    // 8..22.
    void InflateRect(int dx, int dy)
    {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void NormalizeRect();
    BOOL IntersectRect(LPCRECT a, LPCRECT b);
    BOOL UnionRect(LPCRECT a, LPCRECT b);
    QRect toQRect() const { return {left, top, Width(), Height()}; }

    // Lets a CRect stand where a call takes a rectangle pointer; writes through it change this
    // object.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
};
