/*
 * Loads an uncompressed bitmap file into one packed memory block, checks it, and paints it through
 * a QImage built anew for each paint. OpenBmp drives the load: the old bitmap is freed,
 * ReadDIBFile fetches the bytes, and InitDIBData validates them and derives the size and palette.
 * A null m_hDIB is the shared sign for "nothing loaded", which the drawing methods test first. The
 * static format helpers read header fields straight from the block, so its header has to be
 * checked before they are used on it.
 */
#include "basekit/CDibApi.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/Palette.h"

#include <QImage>

#include <climits>
#include <cstring>

namespace {

constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
constexpr DWORD kWin30HeaderSize = 40;
constexpr int kFileHeaderSize = 14;

// Header fields need not lie on an aligned address, hence the copy instead of a pointer cast. The
// bytes are taken as they stand, so the little-endian file format needs a little-endian host.
DWORD ReadDword(const BYTE* at)
{
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

WORD ReadWord(const BYTE* at)
{
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The leading size field tells the two header forms apart. With 40 the width and height are 32-bit
// and colour entries take 4 bytes; any other value is read as the 12-byte core form, with 16-bit
// fields and 3-byte entries.
bool IsWin30Dib(const BYTE* dib)
{
    return ReadDword(dib) == kWin30HeaderSize;
}

WORD BitCount(const BYTE* dib)
{
    return IsWin30Dib(dib) ? ReadWord(dib + 14) : ReadWord(dib + 10);
}

DWORD Compression(const BYTE* dib)
{
    return IsWin30Dib(dib) ? ReadDword(dib + 16) : 0;
}

int ColourEntrySize(const BYTE* dib)
{
    return IsWin30Dib(dib) ? 4 : 3;
}

QRgb TableColour(const BYTE* dib, unsigned index)
{
    // A pixel may name an index beyond a shortened colour table; it is painted black instead of
    // reading past the table.
    if (index >= CDibApi::DIBNumColors(dib))
        return qRgb(0, 0, 0);
    const BYTE* entry = dib + ReadDword(dib) + index * ColourEntrySize(dib);
    // Entries are stored blue, green, red.
    return qRgb(entry[2], entry[1], entry[0]);
}

QRgb PixelColour(const BYTE* dib, const BYTE* row, int x, int bits)
{
    switch (bits) {
    // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5. With 4
    // bits per pixel, even x takes the high half of the byte.
    case 1: return TableColour(dib, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return TableColour(dib, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8: return TableColour(dib, row[x]);
    case 16: {
        const WORD value = ReadWord(row + 2 * x);
        // Five bits per channel, moved to the top of eight, so a full channel gives 31 << 3 = 248,
        // not 255.
        return qRgb(((value >> 10) & 0x1F) << 3, ((value >> 5) & 0x1F) << 3, (value & 0x1F) << 3);
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: return qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

// The picture of an uncompressed packed bitmap (bottom-up rows); a null image
// when the bitmap is of a form we do not paint or its bits are cut short.
QImage ToImage(const std::vector<BYTE>& packed)
{
    const BYTE* dib = packed.data();
    const int width = static_cast<int>(CDibApi::DIBWidth(dib));
    const int height = static_cast<int>(CDibApi::DIBHeight(dib));
    const int bits = BitCount(dib);
    if (Compression(dib) != 0 || width <= 0 || height <= 0)
        return QImage();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return QImage();
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32
    // = 8 words, so 32 bytes for 30 bytes of colour.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t bitsOffset = static_cast<size_t>(CDibApi::FindDIBBits(dib) - dib);
    if (bitsOffset + rowBytes * static_cast<size_t>(height) > packed.size())
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture, so y = 0 reads row height - 1.
        const BYTE* row = dib + bitsOffset + rowBytes * static_cast<size_t>(height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = PixelColour(dib, row, x, bits);
    }
    return image;
}

// Whether the packed bitmap holds the whole header and colour table it describes.
bool HoldsItsHeader(const std::vector<BYTE>& packed)
{
    constexpr size_t kCoreHeaderSize = 12;
    // The checks run from the smallest need upwards: 12 bytes cover the size field and the core
    // header, 40 the long header, and only then may PaletteSize read its fields.
    if (packed.size() < kCoreHeaderSize)
        return false;
    const BYTE* dib = packed.data();
    const size_t header = IsWin30Dib(dib) ? kWin30HeaderSize : kCoreHeaderSize;
    return packed.size() >= header && packed.size() >= ReadDword(dib) + CDibApi::PaletteSize(dib);
}

}  // namespace

CDibApi CDibApi::m_dibApi;

CDibApi::CDibApi() = default;

CDibApi::~CDibApi()
{
    FreeDIB();
}

CDibApi& CDibApi::GetDibApi()
{
    return m_dibApi;
}

// Returns to the state of a fresh object. Copies of the HDIB handed out by GetHDIB keep their
// bytes alive, but a pointer from GetPalette dangles after this.
void CDibApi::FreeDIB()
{
    m_hDIB.reset();
    delete m_palDIB;
    m_palDIB = nullptr;
    m_sizeDoc = CSize(1, 1);
}

void CDibApi::ShowNotFound(const CString& path)
{
    CString text;
    text.Format("未找到[%s]位图文件!", path);
    AfxMessageBox(text, MB_ICONINFORMATION);
}

BOOL CDibApi::OpenBmp(CString path)
{
    FreeDIB();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        ShowNotFound(path);
        return FALSE;
    }
    try {
        m_hDIB = ReadDIBFile(file);
    } catch (const CFileException&) {
        ShowNotFound(path);
        return FALSE;
    }
    // This accepts a null m_hDIB from ReadDIBFile and resets one it rejects, so the single test
    // below covers both kinds of failure.
    InitDIBData();
    if (!m_hDIB) {
        ShowNotFound(path);
        return FALSE;
    }
    return TRUE;
}

// Reads from the file's current position, which must be its start. A wrong type mark or a short
// read gives null, while a CFileException passes on to the caller.
HDIB CDibApi::ReadDIBFile(CFile& file)
{
    const LONGLONG length = file.GetLength();
    BYTE fileHeader[kFileHeaderSize];
    if (file.Read(fileHeader, kFileHeaderSize) != kFileHeaderSize || ReadWord(fileHeader) != kBitmapFileType)
        return nullptr;
    if (length > INT_MAX)
        return nullptr;
    // The block is as long as the whole file, so kFileHeaderSize zero bytes remain behind the data
    // that is read.
    auto dib = std::make_shared<std::vector<BYTE>>(static_cast<size_t>(length), BYTE{0});
    const UINT wanted = static_cast<UINT>(length - kFileHeaderSize);
    if (file.Read(dib->data(), wanted) != wanted)
        return nullptr;
    return dib;
}

void CDibApi::InitDIBData()
{
    delete m_palDIB;
    m_palDIB = nullptr;
    if (!m_hDIB)
        return;
    // Has to come before the size and palette helpers, which read header fields without knowing
    // the block's length.
    if (!HoldsItsHeader(*m_hDIB)) {
        m_hDIB.reset();
        return;
    }
    const BYTE* dib = m_hDIB->data();
    // A negative height (a top-down bitmap) reads as 2^31 or more.
    if (DIBWidth(dib) > static_cast<DWORD>(INT_MAX) || DIBHeight(dib) > static_cast<DWORD>(INT_MAX)) {
        m_hDIB.reset();
        AfxMessageBox("DIB is too large", MB_ICONINFORMATION);
        return;
    }
    m_sizeDoc = CSize(static_cast<int>(DIBWidth(dib)), static_cast<int>(DIBHeight(dib)));
    m_palDIB = new CPalette;
    // Bitmaps without a colour table, such as plain 24-bit ones, fail here and are still usable;
    // m_palDIB is then null.
    if (!CreateDIBPalette(m_hDIB, m_palDIB)) {
        delete m_palDIB;
        m_palDIB = nullptr;
    }
}

BOOL CDibApi::CreateDIBPalette(HDIB dib, CPalette* palette)
{
    if (!dib || !palette)
        return FALSE;
    const BYTE* bitmap = dib->data();
    const WORD colours = DIBNumColors(bitmap);
    if (colours == 0)
        return FALSE;
    std::vector<PALETTEENTRY> entries(colours);
    for (WORD i = 0; i < colours; ++i) {
        const QRgb colour = TableColour(bitmap, i);
        entries[i] = PALETTEENTRY{static_cast<BYTE>(qRed(colour)), static_cast<BYTE>(qGreen(colour)),
                                  static_cast<BYTE>(qBlue(colour)), 0};
    }
    return palette->CreatePalette(entries);
}

void CDibApi::DrawDIB(CDC* dc, int x, int y)
{
    if (!m_hDIB)
        return;
    CRect source(0, 0, m_sizeDoc.cx, m_sizeDoc.cy);
    CRect dest(x, y, x + m_sizeDoc.cx, y + m_sizeDoc.cy);
    // A bitmap 300 pixels wide on paper 200 mm and 2400 dots wide gets 300 * 2400 / (200 * 3) =
    // 1200 dots, which is 100 mm. The product is formed in 64 bits so that it cannot overflow an
    // int.
    if (dc->IsPrinting()) {
        // Every bitmap pixel becomes a third of a millimetre on paper.
        const int cx = static_cast<int>(static_cast<LONGLONG>(m_sizeDoc.cx) * dc->GetDeviceCaps(HORZRES) /
                                        (dc->GetDeviceCaps(HORZSIZE) * 3LL));
        const int cy = static_cast<int>(static_cast<LONGLONG>(m_sizeDoc.cy) * dc->GetDeviceCaps(VERTRES) /
                                        (dc->GetDeviceCaps(VERTSIZE) * 3LL));
        dest = CRect(x, y, x + cx, y + cy);
    }
    PaintDIB(dc, dest, m_hDIB, source, m_palDIB);
}

void CDibApi::DrawStretchDIB(CDC* dc, int x, int y, int height, int width)
{
    if (!m_hDIB)
        return;
    CRect source(0, 0, m_sizeDoc.cx, m_sizeDoc.cy);
    CRect dest(x, y, x + width, y + height);
    PaintDIB(dc, dest, m_hDIB, source, m_palDIB);
}

BOOL CDibApi::PaintDIB(CDC* dc, LPRECT dest, HDIB dib, LPRECT source, CPalette* palette)
{
    if (!dc || !dib)
        return FALSE;
    const QImage image = ToImage(*dib);
    if (image.isNull())
        return FALSE;
    // Qt paints in true colour: the colour table is in the image and the
    // palette has nothing left to do.
    (void)palette;
    const CRect from(*source);
    dc->DrawImage(CRect(*dest), image.copy(from.toQRect()));
    return TRUE;
}

const BYTE* CDibApi::FindDIBBits(const BYTE* dib)
{
    // For a 40-byte header and 16 colours the pixels start at 40 + 16 * 4 = 104.
    return dib + ReadDword(dib) + PaletteSize(dib);
}

DWORD CDibApi::DIBWidth(const BYTE* dib)
{
    if (!dib)
        return 0;
    return IsWin30Dib(dib) ? ReadDword(dib + 4) : ReadWord(dib + 4);
}

DWORD CDibApi::DIBHeight(const BYTE* dib)
{
    if (!dib)
        return 0;
    return IsWin30Dib(dib) ? ReadDword(dib + 8) : ReadWord(dib + 6);
}

WORD CDibApi::PaletteSize(const BYTE* dib)
{
    return static_cast<WORD>(DIBNumColors(dib) * ColourEntrySize(dib));
}

WORD CDibApi::DIBNumColors(const BYTE* dib)
{
    if (IsWin30Dib(dib)) {
        // A count in the header overrides the one implied by the depth: an 8-bit bitmap may store
        // 16 colours instead of 256.
        const DWORD used = ReadDword(dib + 32);
        if (used != 0)
            return static_cast<WORD>(used);
    }
    switch (BitCount(dib)) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}
