#pragma once
// Drawing objects: pens, brushes, fonts, bitmaps and image lists.

#include "platform/afx/CString.h"
#include "platform/afx/win/Geometry.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>

#include <vector>

QColor QColorFromCOLORREF(COLORREF color);
COLORREF COLORREFFromQColor(const QColor& color);

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_NULL = 5;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_CROSS = 4;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr BYTE FF_SWISS = 0x20;

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = FW_NORMAL;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = DEFAULT_CHARSET;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    CString lfFaceName;
};
using LPLOGFONT = LOGFONT*;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 32;
};

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    virtual BOOL DeleteObject() = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    BOOL DeleteObject() override;
    const QPen& toQPen() const { return m_pen; }
    BOOL IsCreated() const { return m_created; }

private:
    QPen m_pen;
    BOOL m_created = FALSE;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    BOOL DeleteObject() override;
    // The brush handle a control-colour handler returns.
    operator HBRUSH() const { return m_created ? &m_brush : nullptr; }
    HBRUSH GetSafeHandle() const { return *this; }
    const QBrush& toQBrush() const { return m_brush; }

private:
    QBrush m_brush;
    BOOL m_created = FALSE;
};

class CFont : public CGdiObject {
public:
    // Height in pixels (negative: the character height; positive: the cell height),
    // width the average character width in pixels (0: the font's own).
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const CString& faceName);
    BOOL CreateFontIndirect(const LOGFONT* logFont);
    // Size in tenths of a point.
    BOOL CreatePointFont(int pointSize, const CString& faceName, class CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const;
    BOOL DeleteObject() override;
    QFont toQFont() const { return m_font; }
    BOOL IsCreated() const { return m_created; }
    operator HFONT() const { return m_created ? &m_font : nullptr; }
    HFONT GetSafeHandle() const { return *this; }

private:
    QFont m_font;
    LOGFONT m_logFont;
    BOOL m_created = FALSE;
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // A bitmap of the resource library, by its id.
    BOOL LoadBitmap(UINT id);
    BOOL LoadFromFile(const CString& path);
    BOOL Attach(const QImage& image);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const { return {m_image.width(), m_image.height()}; }
    BOOL DeleteObject() override;
    QImage& image() { return m_image; }
    const QImage& toQImage() const { return m_image; }

private:
    QImage m_image;
};

constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

class CImageList {
public:
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A strip of images of the list's width from a bitmap of the resource library.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(const QImage& image);
    int Add(HICON icon);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return m_size; }
    QImage GetImage(int index) const;
    BOOL DeleteImageList();
    BOOL Draw(class CDC* dc, int index, POINT point, UINT style);

    // One image dragged over the screen at a time. DragEnter shows it at a point of the lock
    // window (of the screen without one), the hot spot of the image over the point.
    BOOL BeginDrag(int image, CPoint hotSpot);
    static BOOL DragEnter(class CWnd* lock, CPoint point);
    static BOOL DragMove(CPoint point);
    static BOOL DragShowNolock(BOOL show);
    static BOOL DragLeave(class CWnd* lock);
    static void EndDrag();

private:
    CSize m_size;
    std::vector<QImage> m_images;
};
