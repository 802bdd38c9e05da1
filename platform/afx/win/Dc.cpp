/*
 * Puts a device-context interface over QPainter. Pens, brushes, fonts, raster mode and mapping are
 * kept in CDC members, and Apply copies them into the painter when one is active, so state set
 * earlier takes effect once a painter begins. Text colours are instead read at the moment text is
 * drawn. A painter comes from Attach, from selecting a bitmap, from the window device classes
 * through BeginOn, or, for a printer, from StartDoc. End destroys it and drops the LiveDCs entry,
 * which it finds by m_device, so m_device may be changed only after End has run.
 */
#include "platform/afx/win/Dc.h"

#include "platform/afx/win/Wnd.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// Printer devices made by the print dialog; the device context that takes one deletes it.
std::set<QPaintDevice*>& PrinterDevices()
{
    // A function-local static is built on first use, so registering a device does not depend on
    // the order in which other globals are initialised.
    static std::set<QPaintDevice*> devices;
    return devices;
}

// The stock objects are shared by the whole process and live until exit, so a device context can
// hold a pointer to one without owning it. An index other than BLACK_BRUSH gives white.
CBrush& StockBrush(int index)
{
    static CBrush white(RGB(255, 255, 255));
    static CBrush black(RGB(0, 0, 0));
    return index == BLACK_BRUSH ? black : white;
}

// Here the fallback is the other way round from StockBrush: an index other than WHITE_PEN gives
// black.
CPen& StockPen(int index)
{
    static CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    return index == WHITE_PEN ? white : black;
}

}  // namespace

// Passes ownership of a heap-allocated device to this registry. DeleteDC deletes just the devices
// found here, so a widget, an image or a printer that was not registered stays with its owner.
// Being a set, it ignores a second registration of the same device.
void AfxAdoptPrinterDevice(QPaintDevice* device)
{
    PrinterDevices().insert(device);
}

// Fonts and images need the application object, which a tool may not have made.
CDC::CDC()
{
    AfxEnsureApplication();
}

CDC::~CDC()
{
    DeleteDC();
}

// Refuses a null device, and also a second device while one is attached, which would otherwise
// lose the first. A printer gets no painter yet, because beginning one on a printer starts the
// print job; StartDoc does that.
BOOL CDC::Attach(HDC device)
{
    if (!device || m_device)
        return FALSE;
    m_device = device;
    m_printing = dynamic_cast<QPrinter*>(device) != nullptr;
    if (!m_printing) {
        m_painter = new QPainter(device);
        m_ownsPainter = true;
        Apply();
    }
    return TRUE;
}

// Hands the device back without deleting it. The painter is ended first, while m_device still
// names the entry that End has to remove.
HDC CDC::Detach()
{
    HDC device = m_device;
    End();
    m_device = nullptr;
    return device;
}

// Leaves the context without a surface until a bitmap is selected. The font of the given context
// is remembered, so text in the bitmap uses it when no CFont is selected; a null context or one
// without a painter gives Qt's default font.
BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    End();
    m_device = nullptr;
    m_deviceFont = dc && dc->m_painter ? dc->m_painter->font() : QFont();
    return TRUE;
}

// Also run by the destructor, and harmless when repeated, since m_device is null the second time.
// The painter has to be gone before the device is deleted, because a QPainter must not outlive the
// device it is active on.
BOOL CDC::DeleteDC()
{
    if (m_printing && m_pageOpen)
        EndDoc();
    End();
    // The erase returns 1 only for a registered printer, and it removes the pointer before the
    // delete so that the registry does not keep a dangling one.
    if (m_device && PrinterDevices().erase(m_device))
        delete m_device;
    m_device = nullptr;
    m_bitmap = nullptr;
    return TRUE;
}

BOOL CDC::IsPrinting() const
{
    return m_printing ? TRUE : FALSE;
}

namespace {
// Contexts started through BeginOn, by device, in the order they began. The last one in a vector
// is the one FromHandle returns, so when a nested context ends, the earlier one becomes current
// again.
std::map<HDC, std::vector<CDC*>>& LiveDCs()
{
    static std::map<HDC, std::vector<CDC*>> live;
    return live;
}
}  // namespace

CDC* CDC::FromHandle(HDC device)
{
    const auto it = LiveDCs().find(device);
    return it == LiveDCs().end() || it->second.empty() ? nullptr : it->second.back();
}

// Expects that this context has no painter, since m_painter is overwritten without being freed;
// SelectObject for bitmaps calls End first and the window classes call this from their
// constructors. Apply comes last because it needs the new painter.
void CDC::BeginOn(QPaintDevice* device, const QFont& font)
{
    m_device = device;
    m_deviceFont = font;
    m_painter = new QPainter(device);
    m_ownsPainter = true;
    LiveDCs()[device].push_back(this);
    Apply();
}

// Ends drawing but leaves m_device as it is, which lets a printer start another document after
// EndDoc. With no painter and no registration it does nothing, so several callers may run it in a
// row.
void CDC::End()
{
    const auto live = LiveDCs().find(m_device);
    if (live != LiveDCs().end()) {
        std::erase(live->second, this);
        if (live->second.empty())
            LiveDCs().erase(live);
    }
    if (m_painter && m_ownsPainter) {
        if (m_painter->isActive())
            m_painter->end();
        delete m_painter;
    }
    m_painter = nullptr;
    m_ownsPainter = false;
}

// Keeps only the pointer, so the pen must live as long as it is selected: each later Apply reads
// it again. The first call returns null, and selecting null brings back the default black pen.
// Selecting any pen also cancels an earlier NULL_PEN.
CPen* CDC::SelectObject(CPen* pen)
{
    CPen* old = m_pen;
    m_pen = pen;
    m_nullPen = false;
    Apply();
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    CBrush* old = m_brush;
    m_brush = brush;
    m_nullBrush = false;
    Apply();
    return old;
}

CFont* CDC::SelectObject(CFont* font)
{
    CFont* old = m_font;
    m_font = font;
    Apply();
    return old;
}

// Selecting a bitmap into a memory device makes the bitmap the drawing surface.
CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    CBitmap* old = m_bitmap;
    // The old painter must finish on the old image, and be unregistered under the old m_device,
    // before either is replaced.
    End();
    m_bitmap = bitmap;
    if (bitmap && !bitmap->image().isNull()) {
        BeginOn(&bitmap->image(), m_deviceFont);
    } else {
        // With no usable image there is no surface, so the drawing calls find no painter and do
        // nothing.
        m_device = nullptr;
    }
    return old;
}

// The null pen and null brush are flags beside m_pen and m_brush, not objects. The pointer
// returned is therefore the one still selected, and passing it back to SelectObject clears the
// flag. An unknown index changes nothing and returns null.
CGdiObject* CDC::SelectStockObject(int index)
{
    switch (index) {
    case NULL_BRUSH:
        m_nullBrush = true;
        Apply();
        return m_brush;
    case NULL_PEN:
        m_nullPen = true;
        Apply();
        return m_pen;
    case WHITE_BRUSH:
    case BLACK_BRUSH: return SelectObject(&StockBrush(index));
    case WHITE_PEN:
    case BLACK_PEN: return SelectObject(&StockPen(index));
    default: return nullptr;
    }
}

// No Apply is needed, as TextOut and DrawText read the colour when they draw. The flag records
// that a colour was chosen explicitly, which HasTextColor reports even if the choice equals the
// default.
COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF old = m_textColor;
    m_textColor = color;
    m_textColorSet = true;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF old = m_bkColor;
    m_bkColor = color;
    m_bkColorSet = true;
    return old;
}

int CDC::SetBkMode(int mode)
{
    const int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

// R2_NOT is the one mode Apply treats specially; other values are stored and returned but draw as
// plain source-over.
int CDC::SetROP2(int mode)
{
    const int old = m_rop2;
    m_rop2 = mode;
    Apply();
    return old;
}

// ---- mapping ----

int CDC::DeviceDpiX() const
{
    // Without a device 96 is used, which also keeps the metric scales and the millimetre sizes
    // computable.
    return m_device ? m_device->logicalDpiX() : 96;
}
int CDC::DeviceDpiY() const
{
    return m_device ? m_device->logicalDpiY() : 96;
}

// Apply has to refresh more than the transform here, since CurrentPen makes the pen cosmetic or
// not by the mapping mode.
int CDC::SetMapMode(int mode)
{
    const int old = m_mapMode;
    m_mapMode = mode;
    Apply();
    return old;
}

// A zero extent becomes 1 because Mapping divides by it: SetWindowExt(0, 50) stores (1, 50). The
// extents are kept in every mode but count only in MM_ISOTROPIC and MM_ANISOTROPIC.
CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize old = m_windowExt;
    m_windowExt = CSize(cx == 0 ? 1 : cx, cy == 0 ? 1 : cy);
    Apply();
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize old = m_viewportExt;
    // A zero here would scale an axis to nothing, and DPtoLP could not invert the transform.
    m_viewportExt = CSize(cx == 0 ? 1 : cx, cy == 0 ? 1 : cy);
    Apply();
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint old = m_windowOrg;
    m_windowOrg = CPoint(x, y);
    Apply();
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint old = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    Apply();
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return SetViewportOrg(m_viewportOrg.x + dx, m_viewportOrg.y + dy);
}

// device = (logical - window origin) * scale + viewport origin; the metric modes have y upwards.
QTransform CDC::Mapping() const
{
    double sx = 1.0, sy = 1.0;
    // Sets both scales from the number of logical units in an inch. In MM_LOMETRIC at 96 dpi, 254
    // units become 96 pixels, and the minus sign turns y upwards.
    auto perInch = [this](double unitsPerInch, double& x, double& y) {
        x = DeviceDpiX() / unitsPerInch;
        y = -DeviceDpiY() / unitsPerInch;
    };
    switch (m_mapMode) {
    case MM_LOMETRIC: perInch(254.0, sx, sy); break;
    case MM_HIMETRIC: perInch(2540.0, sx, sy); break;
    case MM_LOENGLISH: perInch(100.0, sx, sy); break;
    case MM_HIENGLISH: perInch(1000.0, sx, sy); break;
    case MM_TWIPS: perInch(1440.0, sx, sy); break;
    case MM_ANISOTROPIC:
        sx = static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
        sy = static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
        break;
    case MM_ISOTROPIC: {
        sx = static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
        sy = static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
        // Both axes take the smaller scale, so the picture keeps its proportions and fits the
        // viewport. A window of 100 by 100 on a viewport of 200 by 100 gives 2 and 1, hence 1 for
        // both; copysign keeps the direction of each axis.
        const double scale = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(scale, sx);
        sy = std::copysign(scale, sy);
        break;
    }
    default: break;
    }
    QTransform transform;
    // QTransform applies the last call to a point first, so these calls stand in reverse: the
    // window origin is subtracted, then the scale applied, then the viewport origin added.
    transform.translate(m_viewportOrg.x, m_viewportOrg.y);
    transform.scale(sx, sy);
    transform.translate(-m_windowOrg.x, -m_windowOrg.y);
    return transform;
}

// Converts in place and rounds to the nearest whole pixel. With both origins at zero, MM_LOMETRIC
// at 96 dpi takes (254, 254) to (96, -96).
void CDC::LPtoDP(LPPOINT points, int count) const
{
    const QTransform transform = Mapping();
    for (int i = 0; i < count; ++i)
        points[i] = CPoint(transform.map(QPointF(points[i].x, points[i].y)).toPoint());
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    const QTransform transform = Mapping().inverted();
    for (int i = 0; i < count; ++i)
        points[i] = CPoint(transform.map(QPointF(points[i].x, points[i].y)).toPoint());
}

void CDC::LPtoDP(LPRECT rect) const
{
    // Treats the rectangle as two points, left-top and right-bottom, which relies on RECT laying
    // out its four fields in that order. The corners are not reordered afterwards.
    LPtoDP(reinterpret_cast<LPPOINT>(rect), 2);
}
void CDC::DPtoLP(LPRECT rect) const
{
    DPtoLP(reinterpret_cast<LPPOINT>(rect), 2);
}

// For a printer the page is the printable area and the paper the full sheet, so the page's x and y
// are the unprintable margins. For other devices both are the device's own size and the offsets
// are 0.
int CDC::GetDeviceCaps(int index) const
{
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    const QRect page = printer ? printer->pageLayout().paintRectPixels(printer->resolution())
                               : QRect(0, 0, m_device ? m_device->width() : 0, m_device ? m_device->height() : 0);
    const QRect paper = printer ? printer->pageLayout().fullRectPixels(printer->resolution()) : page;
    switch (index) {
    case HORZRES: return page.width();
    case VERTRES: return page.height();
    case LOGPIXELSX: return DeviceDpiX();
    case LOGPIXELSY: return DeviceDpiY();
    // Pixels to millimetres: 960 pixels at 96 dpi are 10 inches, giving 254.
    case HORZSIZE: return static_cast<int>(page.width() * 25.4 / DeviceDpiX());
    case VERTSIZE: return static_cast<int>(page.height() * 25.4 / DeviceDpiY());
    case PHYSICALWIDTH: return paper.width();
    case PHYSICALHEIGHT: return paper.height();
    case PHYSICALOFFSETX: return page.x();
    case PHYSICALOFFSETY: return page.y();
    default: return 0;
    }
}

// ---- painter state ----

QPen CDC::CurrentPen() const
{
    if (m_nullPen)
        return QPen(Qt::NoPen);
    QPen pen = m_pen && m_pen->IsCreated() ? m_pen->toQPen() : QPen(Qt::black);
    if (pen.width() == 0)
        pen.setWidth(1);
    pen.setCosmetic(m_mapMode == MM_TEXT);
    return pen;
}

// A context with no brush selected fills shapes with white; only NULL_BRUSH leaves them unfilled.
QBrush CDC::CurrentBrush() const
{
    if (m_nullBrush)
        return Qt::NoBrush;
    return m_brush ? m_brush->toQBrush() : QBrush(Qt::white);
}

QFont CDC::CurrentFont() const
{
    return m_font && m_font->IsCreated() ? m_font->toQFont() : m_deviceFont;
}

// Rewrites the whole painter state from the members, so a setter need not know what else its value
// affects. The clip is not among them and stays as it was.
void CDC::Apply()
{
    if (!m_painter || !m_painter->isActive())
        return;
    m_painter->setTransform(Mapping());
    m_painter->setPen(CurrentPen());
    m_painter->setBrush(CurrentBrush());
    m_painter->setFont(CurrentFont());
    m_painter->setCompositionMode(m_rop2 == R2_NOT ? QPainter::RasterOp_NotDestination
                                                   : QPainter::CompositionMode_SourceOver);
}

// ---- drawing ----

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint old = m_current;
    m_current = CPoint(x, y);
    return old;
}

// As on the system the code was written for, a line's last pixel is not drawn; an
// inverting line drawn twice over the same pixels then leaves them as they were.
BOOL CDC::LineTo(int x, int y)
{
    const bool straight = m_current.x == x || m_current.y == y;
    if (m_painter && m_painter->isActive() && m_current != CPoint(x, y)) {
        if (straight && m_mapMode == MM_TEXT) {
            // Steps one pixel back towards the start along the axis of travel. From (0, 0) to (10,
            // 0) the end is 9; from (10, 0) to (0, 0) it is 1. Qt draws both end points, so this
            // drops the last pixel.
            const int endX = x - (x > m_current.x) + (x < m_current.x);
            const int endY = y - (y > m_current.y) + (y < m_current.y);
            m_painter->drawLine(m_current.x, m_current.y, endX, endY);
        } else {
            m_painter->drawLine(m_current.x, m_current.y, x, y);
        }
    }
    // The position moves even when nothing was drawn, so a chain of LineTo calls stays connected.
    m_current = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    CRect rect(left, top, right, bottom);
    rect.NormalizeRect();
    // Right and bottom are exclusive, while Qt's outline with a one-pixel pen reaches one pixel
    // beyond the given size. A rectangle 10 wide is passed as 9 and covers 10 columns.
    m_painter->drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    return TRUE;
}

BOOL CDC::RoundRect(LPCRECT rect, POINT corner)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    const CRect r(*rect);
    // The corner gives the full width and height of the rounding ellipse, but Qt wants radii: a
    // corner of 10 becomes 5.
    m_painter->drawRoundedRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1), corner.x / 2.0, corner.y / 2.0);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    m_painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    m_painter->drawPolygon(polygon);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    QPolygon polygon;
    for (int i = 0; i < count; ++i)
        polygon << QPoint(points[i].x, points[i].y);
    m_painter->drawPolyline(polygon);
    return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (m_painter && m_painter->isActive() && brush)
        m_painter->fillRect(CRect(*rect).toQRect(), brush->toQBrush());
}

// Also leaves the colour as the current background colour, even when there is no painter; opaque
// text drawn afterwards uses it.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (m_painter && m_painter->isActive())
        m_painter->fillRect(CRect(*rect).toQRect(), QColorFromCOLORREF(color));
    SetBkColor(color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    const CRect rect(x, y, x + cx, y + cy);
    FillSolidRect(&rect, color);
}

// Fills four strips one unit thick inside the rectangle, using the brush and not the pen. For (0,
// 0, 10, 5) the bottom strip is at y 4 and the right one at x 9.
void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!m_painter || !m_painter->isActive() || !brush)
        return;
    const CRect r(*rect);
    const QBrush fill = brush->toQBrush();
    m_painter->fillRect(QRect(r.left, r.top, r.Width(), 1), fill);
    m_painter->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), fill);
    m_painter->fillRect(QRect(r.left, r.top, 1, r.Height()), fill);
    m_painter->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), fill);
}

// The top and left strips stop one unit short, so the top-right and bottom-left corners take the
// second colour. That colour also remains as the background colour, through FillSolidRect.
void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    const CRect r(*rect);
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT)
{
    // EDGE_SUNKEN is a mask of two bits and either one selects the sunken look. EDGE_RAISED shares
    // no bit with it, so it gives white above and grey below.
    const bool sunken = (edge & EDGE_SUNKEN) != 0;
    Draw3dRect(rect, sunken ? RGB(128, 128, 128) : RGB(255, 255, 255),
               sunken ? RGB(255, 255, 255) : RGB(128, 128, 128));
    return TRUE;
}

// The operation ignores the fill colour and flips what is already there, so a second call on the
// same rectangle undoes the first. Save and restore keep the mode chosen by SetROP2.
void CDC::InvertRect(LPCRECT rect)
{
    if (!m_painter || !m_painter->isActive())
        return;
    m_painter->save();
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter->fillRect(CRect(*rect).toQRect(), Qt::black);
    m_painter->restore();
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color)
{
    if (m_painter && m_painter->isActive()) {
        m_painter->save();
        m_painter->setPen(QColorFromCOLORREF(color));
        m_painter->drawPoint(x, y);
        m_painter->restore();
    }
    return color;
}

// Only an image can be read back. Any other device, or a point outside the image, gives
// 0xFFFFFFFF, which no RGB colour equals.
COLORREF CDC::GetPixel(int x, int y) const
{
    auto* image = dynamic_cast<QImage*>(m_device);
    if (!image || !image->valid(x, y))
        return static_cast<COLORREF>(0xFFFFFFFF);
    return COLORREFFromQColor(image->pixelColor(x, y));
}

BOOL CDC::TextOut(int x, int y, const CString& text)
{
    if (!m_painter || !m_painter->isActive())
        return FALSE;
    const QFontMetrics metrics(CurrentFont(), m_device);
    m_painter->save();
    // Moving the origin to the point first makes the flip below turn about that point and not
    // about the device's origin.
    m_painter->translate(x, y);
    // In the metric modes y grows upward: the text still hangs below the point, upright.
    if (m_painter->transform().m22() < 0)
        m_painter->scale(1, -1);
    if (m_bkMode == OPAQUE)
        m_painter->fillRect(QRect(0, 0, metrics.horizontalAdvance(text.toQString()), metrics.height()),
                            QColorFromCOLORREF(m_bkColor));
    m_painter->setPen(QColorFromCOLORREF(m_textColor));
    // Qt places text by its baseline, so the ascent is added to make y the top of the text.
    m_painter->drawText(0, metrics.ascent(), text.toQString());
    m_painter->restore();
    return TRUE;
}

// Vertical alignment counts only together with DT_SINGLELINE; other text starts at the top.
// DT_CENTER wins over DT_RIGHT when both are given.
int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    int flags = 0;
    flags |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    const QFontMetrics metrics(CurrentFont(), m_device);
    CRect box(*rect);
    const QString shown = (format & DT_END_ELLIPSIS) ? metrics.elidedText(text.toQString(), Qt::ElideRight, box.Width())
                                                     : text.toQString();
    // A single transparent line needs no layout of its own: drawing it clips it to the rectangle.
    const bool measure = (format & DT_CALCRECT) || m_bkMode == OPAQUE || !(format & DT_SINGLELINE);
    // The size is needed for three things: the answer to DT_CALCRECT, the area to fill in opaque
    // mode, and the returned height of text that may run over several lines.
    const QRect needed = measure ? metrics.boundingRect(box.toQRect(), flags, shown) : QRect();
    if (format & DT_CALCRECT) {
        // DT_CALCRECT draws nothing and moves only the right and bottom edges: with left 10 and
        // text 50 wide, right becomes 60.
        rect->right = rect->left + needed.width();
        rect->bottom = rect->top + needed.height();
        return needed.height();
    }
    if (m_painter && m_painter->isActive()) {
        m_painter->save();
        if (m_bkMode == OPAQUE)
            m_painter->fillRect(needed.intersected(box.toQRect()), QColorFromCOLORREF(m_bkColor));
        m_painter->setPen(QColorFromCOLORREF(m_textColor));
        m_painter->drawText(box.toQRect(), flags, shown);
        m_painter->restore();
    }
    return measure ? needed.height() : metrics.height();
}

// Measuring uses the font and m_device but not the painter, so it also works where nothing can be
// drawn.
CSize CDC::GetTextExtent(const CString& text) const
{
    const QFontMetrics metrics(CurrentFont(), m_device);
    return {metrics.horizontalAdvance(text.toQString()), metrics.height()};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    const QFontMetrics fm(CurrentFont(), m_device);
    metrics->tmHeight = fm.height();
    metrics->tmAscent = fm.ascent();
    metrics->tmDescent = fm.descent();
    metrics->tmInternalLeading = std::max(0, fm.height() - CurrentFont().pixelSize());
    metrics->tmExternalLeading = fm.leading();
    metrics->tmAveCharWidth = fm.averageCharWidth();
    metrics->tmMaxCharWidth = fm.maxWidth();
    metrics->tmWeight = CurrentFont().bold() ? FW_BOLD : FW_NORMAL;
    return TRUE;
}

void CDC::DrawImage(const CRect& target, const QImage& image)
{
    if (m_painter && m_painter->isActive() && !image.isNull())
        m_painter->drawImage(target.toQRect(), image);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    if (!source || !source->m_bitmap)
        return FALSE;
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int widthSource,
                     int heightSource, DWORD rop)
{
    if (!m_painter || !m_painter->isActive() || !source || !source->m_bitmap)
        return FALSE;
    // Reads the source's bitmap directly, so the source rectangle is in image pixels, whatever
    // mapping the source context has. The target rectangle goes through this context's mapping.
    const QImage& image = source->m_bitmap->toQImage();
    m_painter->save();
    // The three combining operations replace the painter's mode for this call only. SRCCOPY, like
    // any other code, draws in the mode Apply last set.
    if (rop == SRCINVERT)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else if (rop == SRCAND)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    else if (rop == SRCPAINT)
        m_painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    m_painter->drawImage(QRect(x, y, width, height), image, QRect(xSource, ySource, widthSource, heightSource));
    m_painter->restore();
    return TRUE;
}

// Saves go on the painter's own stack, so each RestoreDC undoes the latest one still open,
// whatever number it is given. This is the way to undo IntersectClipRect, because the clip exists
// only in the painter.
int CDC::SaveDC()
{
    if (m_painter && m_painter->isActive())
        m_painter->save();
    return 1;
}

BOOL CDC::RestoreDC(int)
{
    if (m_painter && m_painter->isActive())
        m_painter->restore();
    return TRUE;
}

int CDC::IntersectClipRect(LPCRECT rect)
{
    if (m_painter && m_painter->isActive())
        m_painter->setClipRect(CRect(*rect).toQRect(), Qt::IntersectClip);
    return 2;
}

int CDC::GetClipBox(LPRECT rect) const
{
    *rect = CRect();
    if (!m_painter || !m_painter->isActive() || !m_painter->device())
        return NULLREGION;
    // A widget's paint may be redirected into its window's picture, whose coordinates the
    // engine's own clip is in: the widget's whole area stands for it.
    const QRect area(0, 0, m_painter->device()->width(), m_painter->device()->height());
    // QRect's right and bottom are the last pixels inside, while CRect's are exclusive, hence the
    // added 1: a width of 100 has right() 99 and gives 100.
    CRect box(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    DPtoLP(&box);
    if (m_painter->hasClipping()) {
        // The painter reports its clip in logical coordinates, which is why the box was converted
        // before the two are intersected. Rounding outwards keeps partly covered units in.
        const QRect clip = m_painter->clipBoundingRect().toAlignedRect();
        const CRect clipBox(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
        const CRect whole = box;
        box.IntersectRect(&whole, &clipBox);
    }
    *rect = box;
    return box.IsRectEmpty() ? NULLREGION : SIMPLEREGION;
}

// ---- printing ----

int CDC::StartDoc(const CString& documentName)
{
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    if (!printer)
        return -1;
    printer->setDocName(documentName.toQString());
    m_painter = new QPainter;
    m_ownsPainter = true;
    if (!m_painter->begin(printer)) {
        End();
        return -1;
    }
    m_deviceFont = QFont();
    m_pageOpen = false;
    Apply();
    return 1;
}

int CDC::StartPage()
{
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    if (!printer || !m_painter)
        return -1;
    // A Qt printer already stands on its first page when the painter begins, so only later calls
    // ask for a new one: three pages take two newPage calls. EndPage leaves the flag set for this
    // reason.
    if (m_pageOpen)
        printer->newPage();
    m_pageOpen = true;
    Apply();
    return 1;
}

int CDC::EndPage()
{
    return m_painter ? 1 : -1;
}

// Ending the painter is what completes the print job. The printer stays attached, so StartDoc may
// be called again.
int CDC::EndDoc()
{
    if (!m_painter)
        return -1;
    End();
    m_pageOpen = false;
    return 1;
}

int CDC::AbortDoc()
{
    // The abort must come before End, since ending the painter would otherwise finish the job
    // normally.
    if (auto* printer = dynamic_cast<QPrinter*>(m_device))
        printer->abort();
    End();
    m_pageOpen = false;
    return 1;
}

// ---- window devices ----

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd)
{
    if (wnd && wnd->ClientWidget())
        BeginOn(wnd->ClientWidget(), wnd->ClientWidget()->font());
}

CPaintDC::~CPaintDC()
{
    End();
}

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd)
{
    // One static pixel serves all client contexts and outlives them. Its content does not matter;
    // it gives font metrics a device to measure against.
    static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    BeginOn(&scratch, wnd && wnd->m_hWnd ? wnd->m_hWnd->font() : QFont());
}

CClientDC::~CClientDC()
{
    End();
}
