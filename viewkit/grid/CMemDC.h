#pragma once
// CMemDC: drawing of a window's paint into a bitmap of the paint's rectangle, copied to
// the window's device context at once when it ends, so that the many fills and lines of
// a paint never show half done.

#include "platform/afx/win/Dc.h"

class CMemDC : public CDC {
public:
    CMemDC(CDC* pDC, const CRect& rect) : m_pDC(pDC), m_rect(rect)
    {
        CreateCompatibleDC(pDC);
        m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
        SelectObject(&m_bitmap);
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
    CBitmap m_bitmap;
    CDC* m_pDC;
    CRect m_rect;
};
