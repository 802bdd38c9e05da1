#pragma once
// CMemDC: drawing of a window's paint into a bitmap of the paint's rectangle, copied to
// the window's device context at once when it ends, so that the many fills and lines of
// a paint never show half done. The window keeps the bitmap from paint to paint: a new
// picture of a whole window for every paint costs more than the paint itself.

#include "platform/afx/win/Dc.h"

class CMemDC : public CDC {
public:
    // The bitmap starts white, made anew only when the rectangle's size differs from its own.
    CMemDC(CDC* pDC, const CRect& rect, CBitmap& bitmap) : m_pDC(pDC), m_rect(rect)
    {
        CreateCompatibleDC(pDC);
        if (bitmap.GetBitmapDimension() == CSize(m_rect.Width(), m_rect.Height()))
            bitmap.image().fill(Qt::white);
        else
            bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        SelectObject(&bitmap);
        SetWindowOrg(m_rect.left, m_rect.top);
    }
    ~CMemDC() override
    {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
        SelectObject(static_cast<CBitmap*>(nullptr));
    }
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    CDC* m_pDC;
    CRect m_rect;
};
