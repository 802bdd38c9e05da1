#pragma once
// CDC: drawing over QPainter on a window, a bitmap or a printer, with the
// device's pens, brushes, fonts, text colours and mapping mode.

#include "platform/afx/win/Gdi.h"

#include <QTransform>

#include <memory>

class CWnd;
class QPaintDevice;
class QPainter;

using HDC = QPaintDevice*;

constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int R2_NOT = 6;
constexpr int R2_COPYPEN = 13;

constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCINVERT = 0x00660046;

constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

constexpr int NULL_BRUSH = 5;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr int BLACK_PEN = 7;
constexpr int WHITE_PEN = 6;
constexpr int NULL_PEN = 8;

constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = 0xF;
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_SUNKEN = 0xA;
constexpr UINT EDGE_RAISED = 0x5;

struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
};

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    CString lpszDocName;
    CString lpszOutput;
};

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A device context over a paint device (a printer from CPrintDialog::GetPrinterDC).
    BOOL Attach(HDC device);
    HDC Detach();
    HDC GetSafeHdc() const { return m_device; }
    // The device context drawing on the device now, the latest one begun.
    static CDC* FromHandle(HDC device);
    // A memory device: drawing goes to the bitmap selected into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    BOOL IsPrinting() const;

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectStockObject(int index);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    BOOL HasTextColor() const { return m_textColorSet; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    BOOL HasBkColor() const { return m_bkColorSet; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }

    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CSize SetWindowExt(int cx, int cy);
    CSize SetViewportExt(int cx, int cy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetViewportOrg(int x, int y);
    CPoint OffsetViewportOrg(int dx, int dy);
    void LPtoDP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPRECT rect) const;
    int GetDeviceCaps(int index) const;

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL RoundRect(LPCRECT rect, POINT corner);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);
    BOOL Polyline(const POINT* points, int count);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    void InvertRect(LPCRECT rect);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;

    BOOL TextOut(int x, int y, const CString& text);
    // Draws text in the rectangle with the DT_ alignment; returns the text's height.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int widthSource,
                    int heightSource, DWORD rop);
    // Draws an image (a bitmap's) at logical coordinates, scaled to the rectangle.
    void DrawImage(const CRect& target, const QImage& image);

    int SaveDC();
    BOOL RestoreDC(int saved);
    int IntersectClipRect(LPCRECT rect);
    // The smallest rectangle around what may be drawn now (the paint's area); NULLREGION when nothing.
    int GetClipBox(LPRECT rect) const;

    // Printing: a document of pages on the attached printer.
    int StartDoc(const CString& documentName);
    int StartDoc(DOCINFO* info) { return StartDoc(info->lpszDocName); }
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    QPainter* painter() const { return m_painter; }

protected:
    // Draws with the painter of a paint event on the widget (CPaintDC) or on an image (CClientDC).
    void BeginOn(QPaintDevice* device, const QFont& font);
    void End();

private:
    QTransform Mapping() const;
    void Apply();
    QPen CurrentPen() const;
    QBrush CurrentBrush() const;
    QFont CurrentFont() const;
    int DeviceDpiX() const;
    int DeviceDpiY() const;

    QPaintDevice* m_device = nullptr;
    QPainter* m_painter = nullptr;
    bool m_ownsPainter = false;
    QFont m_deviceFont;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    CFont* m_font = nullptr;
    CBitmap* m_bitmap = nullptr;
    bool m_nullPen = false;
    bool m_nullBrush = false;
    COLORREF m_textColor = 0;
    bool m_textColorSet = false;
    COLORREF m_bkColor = 0xFFFFFF;
    bool m_bkColorSet = false;
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_mapMode = MM_TEXT;
    CSize m_windowExt{1, 1};
    CSize m_viewportExt{1, 1};
    CPoint m_windowOrg;
    CPoint m_viewportOrg;
    CPoint m_current;
    bool m_printing = false;
    bool m_pageOpen = false;
};

// Paints a window inside its WM_PAINT handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    CWnd* m_pWnd;
};

// A window's device outside its WM_PAINT handler: measures text in the window's font.
// Qt paints only inside paint events, so what is drawn here goes to a scratch image
// and is not shown; windows draw in OnPaint.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    CWnd* m_pWnd;
};
