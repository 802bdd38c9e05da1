/*
 * Wraps Qt values in GDI-style objects: pens, brushes and fonts are built by their create calls
 * and flagged as created, and DeleteObject puts them back to the Qt default. Bitmaps hold a
 * premultiplied ARGB QImage, and an image list cuts strips of such bitmaps into separate images
 * that Draw or a drag then uses by index. The drag state is one static record shared by all lists,
 * so BeginDrag must succeed before DragEnter, DragMove or DragShowNolock can do anything, and
 * EndDrag frees the picture.
 */
#include "platform/afx/win/Gdi.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/Wnd.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <cmath>

QColor QColorFromCOLORREF(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
COLORREF COLORREFFromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    m_pen = QPen(QColorFromCOLORREF(color));
    // Qt does not accept a negative width. Width 0 stays 0, which Qt draws as a cosmetic line one
    // pixel wide whatever the scaling.
    m_pen.setWidth(std::max(width, 0));
    m_pen.setCapStyle(Qt::SquareCap);
    switch (style) {
    case PS_DASH: m_pen.setStyle(Qt::DashLine); break;
    case PS_DOT: m_pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: m_pen.setStyle(Qt::DashDotLine); break;
    case PS_NULL: m_pen.setStyle(Qt::NoPen); break;
    default: m_pen.setStyle(Qt::SolidLine); break;
    }
    m_created = TRUE;
    return TRUE;
}

BOOL CPen::DeleteObject()
{
    m_pen = QPen();
    m_created = FALSE;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    m_brush = QBrush(QColorFromCOLORREF(color));
    // The HBRUSH conversion returns null until this flag is set, so it must follow every
    // successful creation.
    m_created = TRUE;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color)
{
    const Qt::BrushStyle style = hatch == HS_HORIZONTAL ? Qt::HorPattern
                                 : hatch == HS_VERTICAL ? Qt::VerPattern
                                 : hatch == HS_CROSS    ? Qt::CrossPattern
                                                        : Qt::DiagCrossPattern;
    m_brush = QBrush(QColorFromCOLORREF(color), style);
    m_created = TRUE;
    return TRUE;
}

BOOL CBrush::DeleteObject()
{
    m_brush = QBrush();
    m_created = FALSE;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const CString& faceName)
{
    LOGFONT logFont;
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = italic;
    logFont.lfUnderline = underline;
    logFont.lfStrikeOut = strikeOut;
    logFont.lfCharSet = charSet;
    logFont.lfOutPrecision = outPrecision;
    logFont.lfClipPrecision = clipPrecision;
    logFont.lfQuality = quality;
    logFont.lfPitchAndFamily = pitchAndFamily;
    logFont.lfFaceName = faceName;
    return CreateFontIndirect(&logFont);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    // Qt needs its application object before fonts can be used, and the metrics below measure one.
    AfxEnsureApplication();
    m_logFont = *logFont;
    QFont font;
    // The default family comes second, as the fallback where the named face is not installed.
    if (!logFont->lfFaceName.IsEmpty())
        font.setFamilies({logFont->lfFaceName.toQString(), font.defaultFamily()});
    // Height -12 gives 12 pixels and height 16 gives 16 * 7 / 8 = 14. Height 1 would round down to
    // 0, which Qt rejects as a pixel size, hence the lower bound of 1. Height 0 leaves Qt's
    // default size.
    if (logFont->lfHeight != 0) {
        // A positive height is the cell height; the characters take about seven eighths of it.
        const int pixels = logFont->lfHeight < 0 ? -logFont->lfHeight : std::max(1, logFont->lfHeight * 7 / 8);
        font.setPixelSize(std::max(1, pixels));
    }
    // From 600 up everything becomes plain Bold, so 900 is no heavier than 700. Weight 0 means
    // normal, and the rest is clamped into the range Qt takes: 50 becomes 100, 500 stays 500.
    font.setWeight(logFont->lfWeight >= 600 ? QFont::Bold
                   : logFont->lfWeight == 0 ? QFont::Normal
                                            : static_cast<QFont::Weight>(std::clamp<int>(logFont->lfWeight, 100, 900)));
    font.setItalic(logFont->lfItalic != 0);
    font.setUnderline(logFont->lfUnderline != 0);
    font.setStrikeOut(logFont->lfStrikeOut != 0);
    // This has to come after family, size, weight and italic are set, since the stretch is a
    // percentage of the width those produce. With an "x" 7 pixels wide, a requested width of 8
    // gives 800 / 7 = 114 percent.
    if (logFont->lfWidth > 0) {
        // The average width of a Windows font is that of its Latin letters: an
        // "x", whatever wider characters the font holds.
        const int natural = QFontMetrics(font).horizontalAdvance(QChar('x'));
        if (natural > 0)
            font.setStretch(std::clamp(logFont->lfWidth * 100 / natural, 1, 4000));
    }
    m_font = font;
    m_created = TRUE;
    return TRUE;
}

BOOL CFont::CreatePointFont(int pointSize, const CString& faceName, CDC*)
{
    LOGFONT logFont;
    logFont.lfFaceName = faceName;
    const QFont probe;
    // Tenths of a point to pixels at 96 dpi: 90 is 9 points, and 9 * 96 / 72 = 12 pixels. The
    // height is passed on negated so that CreateFontIndirect takes it as the character height and
    // does not reduce it by an eighth.
    const int pixels = static_cast<int>(std::lround(pointSize / 10.0 * 96.0 / 72.0));
    logFont.lfHeight = -std::max(1, pixels);
    (void)probe;
    return CreateFontIndirect(&logFont);
}

// Hands back the description as it was requested, not the family, size or weight Qt settled on.
int CFont::GetLogFont(LOGFONT* logFont) const
{
    *logFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONT));
}

BOOL CFont::DeleteObject()
{
    m_font = QFont();
    m_created = FALSE;
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height)
{
    // A QImage with a zero side is null and cannot be painted on, so each side is at least 1. Its
    // pixels start uninitialised, hence the fill.
    m_image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::white);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return LoadFromFile(AfxResourcePath("bitmaps", id, "bmp"));
}

BOOL CBitmap::LoadFromFile(const CString& path)
{
    QImage image(path.toQString());
    // A missing or unreadable file leaves the current picture untouched.
    if (image.isNull())
        return FALSE;
    return Attach(image);
}

BOOL CBitmap::Attach(const QImage& image)
{
    m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !m_image.isNull();
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    bitmap->bmWidth = m_image.width();
    bitmap->bmHeight = m_image.height();
    bitmap->bmWidthBytes = static_cast<LONG>(m_image.bytesPerLine());
    bitmap->bmBitsPixel = static_cast<WORD>(m_image.depth());
    return static_cast<int>(sizeof(BITMAP));
}

BOOL CBitmap::DeleteObject()
{
    m_image = QImage();
    return TRUE;
}

BOOL CImageList::Create(int cx, int cy, UINT, int, int)
{
    m_size = CSize(cx, cy);
    m_images.clear();
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask)
{
    CBitmap strip;
    if (!strip.LoadBitmap(bitmapId))
        return FALSE;
    // The strip's full height becomes the image height. A failed load returns before this point,
    // so the list keeps its old size and images.
    m_size = CSize(cx, strip.toQImage().height());
    m_images.clear();
    return Add(&strip, mask) >= 0;
}

// A bitmap wider than one image adds each image of the strip; the mask colour becomes transparent.
int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    // Unpremultiplied 32-bit pixels let the loop below compare true colour values and address each
    // pixel as one QRgb.
    QImage strip = bitmap->toQImage().convertToFormat(QImage::Format_ARGB32);
    if (strip.isNull())
        return -1;
    // 0xFFFFFFFF means no mask colour. Otherwise the comparison ignores alpha, and a match is set
    // to 0, fully transparent.
    if (mask != 0xFFFFFFFF) {
        const QRgb key = QColorFromCOLORREF(mask).rgb();
        for (int y = 0; y < strip.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
            for (int x = 0; x < strip.width(); ++x) {
                if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                    line[x] = 0;
            }
        }
    }
    // A 50-pixel strip in a list 16 wide yields images at x = 0, 16 and 32; the last 2 columns are
    // dropped. Without a list width the whole strip is one image.
    const int width = m_size.cx > 0 ? m_size.cx : strip.width();
    const int first = GetImageCount();
    for (int x = 0; x + width <= strip.width(); x += width)
        m_images.push_back(strip.copy(x, 0, width, strip.height()));
    // The result is the index of the first image added, or -1 when the strip is narrower than one
    // image.
    return GetImageCount() > first ? first : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap*)
{
    return Add(bitmap, static_cast<COLORREF>(0xFFFFFFFF));
}

int CImageList::Add(const QImage& image)
{
    // Scaling to the list's size ignores the aspect ratio, so an image of other proportions is
    // distorted.
    m_images.push_back(m_size.cx > 0 ? image.scaled(m_size.toQSize()) : image);
    return GetImageCount() - 1;
}

int CImageList::Add(HICON icon)
{
    if (!icon)
        return -1;
    const QSize size = m_size.cx > 0 ? m_size.toQSize() : QSize(16, 16);
    return Add(icon->pixmap(size).toImage());
}

QImage CImageList::GetImage(int index) const
{
    // An index out of range gives a null image, which Draw turns into FALSE.
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)] : QImage();
}

BOOL CImageList::DeleteImageList()
{
    // The image size survives, so later additions are still cut or scaled to it.
    m_images.clear();
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT)
{
    const QImage image = GetImage(index);
    if (image.isNull())
        return FALSE;
    dc->DrawImage(CRect(CPoint(point), CSize(image.width(), image.height())), image);
    return TRUE;
}

// ---- the dragged image ----

namespace {

// Both widgets are held by QPointer, which turns null by itself if the widget is destroyed during
// the drag.
struct DragImage {
    QPointer<QLabel> picture;
    CPoint hotSpot;
    QPointer<QWidget> lock;
};

DragImage& Dragged()
{
    static DragImage dragged;
    return dragged;
}

}  // namespace

BOOL CImageList::BeginDrag(int image, CPoint hotSpot)
{
    // The index is checked before EndDrag, so a bad one leaves a drag in progress alone.
    if (image < 0 || image >= GetImageCount())
        return FALSE;
    EndDrag();
    // The label has no parent, so nothing but EndDrag frees it. It stays hidden until DragEnter or
    // DragShowNolock shows it.
    auto* picture = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    picture->setObjectName("afxDragImage");
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    picture->setPixmap(QPixmap::fromImage(GetImage(image)));
    picture->resize(picture->pixmap().size());
    Dragged().picture = picture;
    Dragged().hotSpot = hotSpot;
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint point)
{
    Dragged().lock = lock ? lock->m_hWnd : nullptr;
    // Moving comes first so that the picture does not appear at its old place; without a picture
    // the move fails and nothing is shown.
    return DragMove(point) && DragShowNolock(TRUE);
}

BOOL CImageList::DragMove(CPoint point)
{
    DragImage& dragged = Dragged();
    if (!dragged.picture)
        return FALSE;
    // With the lock window's origin at (300, 200) on the screen, point (40, 30) and hot spot (8,
    // 8), the picture goes to (332, 222). If there is no lock window, or it has been destroyed,
    // the point counts as screen coordinates.
    const QPoint origin = dragged.lock ? dragged.lock->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    dragged.picture->move(origin + point.toQPoint() - dragged.hotSpot.toQPoint());
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL show)
{
    if (!Dragged().picture)
        return FALSE;
    Dragged().picture->setVisible(show);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    // Only hides the picture; the drag goes on, and DragEnter can show it again over another
    // window.
    return DragShowNolock(FALSE);
}

void CImageList::EndDrag()
{
    // Deleting a null pointer does nothing, so this may be called with no drag under way, as
    // BeginDrag does.
    delete Dragged().picture.data();
    Dragged() = DragImage();
}
