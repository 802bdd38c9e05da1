/*
 * Checks how CDibApi loads, paints and prints .bmp files and what it reports about them. Bmp
 * builds the bytes of a file in memory, the fixture's Write puts them into a temporary folder,
 * OpenBmp loads them, and Painted returns an image whose pixels are compared. Message boxes land
 * in the fixture's UiSeam, where the tests read them. Printing goes to a QPrinter whose engine
 * notes the target rectangles instead of painting.
 */
#include "basekit/CDibApi.h"

#include "platform/afx/win/Dc.h"
#include "platform/afx/win/Palette.h"
#include "platform/afx/win/UiSeam.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace c_dib_api_test {

using Rows = std::vector<std::vector<unsigned>>;  // top row first: colour indexes, or RGB values
const QRgb kBlackEntry = qRgb(0, 0, 0);

void Put32(QByteArray& bytes, quint32 value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 4);  // little-endian machine
}

void Put16(QByteArray& bytes, quint16 value)
{
    bytes.append(reinterpret_cast<const char*>(&value), 2);
}

// A ".bmp" file of the rows: the 40-byte header (or the 12-byte core header),
// rows stored bottom-up unless topDown.
QByteArray Bmp(int bits, const std::vector<QRgb>& table, const Rows& rows, bool core = false, bool topDown = false)
{
    const int width = static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    QByteArray pixels;
    // Rows are padded to whole 4-byte units: three 24-bit pixels need 72 bits, (72 + 31) / 32 = 3
    // units, so the row takes 12 bytes, of which 9 carry colour.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    for (int r = 0; r < height; ++r) {
        const auto& row = rows[topDown ? r : height - 1 - r];
        QByteArray line(rowBytes, '\0');
        // Above 8 bits a pixel is written lowest byte first, which is blue, green, red, with a
        // fourth byte of 0 at 32 bits.
        for (int x = 0; x < width; ++x) {
            const unsigned v = row[x];
            // Pixels below 8 bits share a byte, the leftmost in the high bits: at 4 bits x = 0
            // shifts by 4 and x = 1 by 0, so indexes 1 and 2 become 0x12. The OR keeps the pixels
            // already placed in that byte.
            if (bits < 8)
                line[x * bits / 8] = static_cast<char>(line[x * bits / 8] | (v << (8 - bits - (x * bits) % 8)));
            else if (bits == 8)
                line[x] = static_cast<char>(v);
            else
                for (int b = 0; b < bits / 8; ++b)
                    line[x * bits / 8 + b] = static_cast<char>(b < 3 ? (v >> (8 * b)) & 0xFF : 0);
        }
        pixels += line;
    }
    QByteArray info;
    if (core) {
        Put32(info, 12);
        Put16(info, static_cast<quint16>(width));
        Put16(info, static_cast<quint16>(height));
        Put16(info, 1);
        Put16(info, static_cast<quint16>(bits));
    } else {
        Put32(info, 40);
        Put32(info, static_cast<quint32>(width));
        // A negative height marks the rows as stored top first, so it has to follow the same flag
        // as the row order above.
        Put32(info, static_cast<quint32>(topDown ? -height : height));
        Put16(info, 1);
        Put16(info, static_cast<quint16>(bits));
        // The fifth field is the number of table entries, so a table of three colours is announced
        // as three; it is 0 for the 24-bit and 32-bit files.
        for (quint32 field :
             {0u, static_cast<quint32>(pixels.size()), 2835u, 2835u, static_cast<quint32>(table.size()), 0u})
            Put32(info, field);
    }
    // A core header has no count of colours used: its table is always full.
    std::vector<QRgb> entries = table;
    // At 8 bits this makes 256 entries of 3 bytes each.
    if (core)
        entries.resize(size_t{1} << bits, kBlackEntry);
    for (QRgb colour : entries) {
        info.append(static_cast<char>(qBlue(colour)));
        info.append(static_cast<char>(qGreen(colour)));
        info.append(static_cast<char>(qRed(colour)));
        if (!core)
            info.append('\0');
    }
    QByteArray file("BM");
    Put32(file, static_cast<quint32>(14 + info.size() + pixels.size()));
    Put32(file, 0);
    // Where the pixels start, counted from the beginning of the file: the 14-byte file header,
    // then the info header and colour table. A 24-bit file without a table gives 14 + 40 = 54.
    Put32(file, static_cast<quint32>(14 + info.size()));
    return file + info + pixels;
}

class DibApiTest : public ::testing::Test {
protected:
    // A second call with the same name replaces the file, so loops over cases can reuse one name.
    CString Write(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return CString(file.fileName());
    }

    // Paints with draw on a white image of the size and returns the image.
    template <typename Draw>
    static QImage Painted(int width, int height, Draw draw)
    {
        // In this format pixel() reports an opaque alpha, as qRgb does, so results compare
        // directly with the colour constants.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.Attach(&image);
        draw(&dc);
        dc.Detach();
        return image;
    }

    UiSeam seam;
    QTemporaryDir dir;
};

const QRgb kWhite = qRgb(255, 255, 255);
// Green and blue have three different components, so channels swapped in loading or painting
// change them.
const QRgb kRed = qRgb(220, 30, 30);
const QRgb kGreen = qRgb(30, 180, 60);
const QRgb kBlue = qRgb(30, 60, 220);
const QRgb kBlack = qRgb(0, 0, 0);

// Painters of our test QPrinter: record where images land, paint nothing.
class RecordingEngine : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { targets.push_back(r.toRect()); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        targets.push_back(r.toRect());
    }
    Type type() const override { return User; }
    std::vector<QRect> targets;
};

// A printer of 4800 by 6000 pixels that reports a page of 200 by 250 millimetres.
class RecordingPrinter : public QPrinter {
public:
    RecordingPrinter()
    {
        // 8 by 10 inches at 600 dots per inch give the 4800 by 6000 pixels. Full page and zero
        // margins keep the printable area from shrinking that number.
        setOutputFormat(QPrinter::PdfFormat);
        setResolution(600);
        setFullPage(true);
        setPageSize(QPageSize(QSizeF(8, 10), QPageSize::Inch, QString(), QPageSize::ExactMatch));
        setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    // The method is const but hands out a writable engine, hence the mutable member. Tests read
    // the noted rectangles from it after printing.
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    // The result is a whole number, so 609.6 is cut to 609. That is still close enough: 4800 / 609
    // * 25.4 is about 200.2 and 6000 / 609 * 25.4 about 250.2, and the printing test expects 200
    // and 250.
    int metric(PaintDeviceMetric metric) const override
    {
        // 4800 pixels over 200 mm and 6000 over 250 mm: 609.6 dots per inch.
        if (metric == PdmDpiX || metric == PdmDpiY || metric == PdmPhysicalDpiX || metric == PdmPhysicalDpiY)
            return 609;
        return QPrinter::metric(metric);
    }
};

TEST_F(DibApiTest, LoadsTheGraphPictures)
{
    struct Case {
        const char* name;
        int width, height;
        bool palette;
    };
    const Case cases[] = {
        {"df.bmp", 10, 10, true},       {"sf.bmp", 10, 10, true},        {"wyf.bmp", 10, 10, true},
        {"build.bmp", 120, 120, false}, {"estate.bmp", 150, 150, false}, {"park.bmp", 120, 120, false},
        {"cyc.bmp", 10, 10, true},      {"cwf.bmp", 10, 10, true},       {"other.bmp", 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDibApi dib;
        // Paths are written with backslashes.
        CString path = CString(std::string(ESTATE_SOURCE_DIR "/resources/") + c.name);
        path.Replace(u'/', u'\\');
        ASSERT_TRUE(dib.OpenBmp(path));
        EXPECT_EQ(dib.GetDocSize(), CSize(c.width, c.height));
        EXPECT_EQ(dib.GetPalette() != nullptr, c.palette);
        const QImage image = Painted(c.width, c.height, [&](CDC* dc) { dib.DrawDIB(dc, 0, 0); });
        int subject = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                subject += image.pixel(x, y) != kWhite;
        // More than 20 pixels of a 10 by 10 picture must differ from white, and more than 2880 of
        // a 120 by 120 one, so a paint that leaves the image blank fails.
        EXPECT_GT(subject, c.width * c.height / 5) << "the picture has a subject";
    }
    EXPECT_TRUE(seam.messageBoxes.empty());
}

TEST_F(DibApiTest, RefusedFilesAreReportedAndLeaveNothingLoaded)
{
    const Rows twoByTwo = {{kRed, kGreen}, {kBlue, kRed}};
    const QByteArray good = Bmp(24, {}, twoByTwo);
    QByteArray notBitmap = good;
    notBitmap[0] = 'X';
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file
        std::vector<std::string> messages;
    };
    // The good file has 70 bytes. Ten of them end inside the 14-byte file header, and thirty leave
    // just 16 of the 40 bytes of the info header. The top-down file is complete, but its negative
    // height is refused with a message of its own before the general one.
    const Case cases[] = {
        {"missing.bmp", QByteArray(), {"未找到[%s]位图文件!"}},
        {"notbm.bmp", notBitmap, {"未找到[%s]位图文件!"}},
        {"short.bmp", good.left(10), {"未找到[%s]位图文件!"}},
        {"headless.bmp", good.left(30), {"未找到[%s]位图文件!"}},
        {"topdown.bmp", Bmp(24, {}, twoByTwo, false, true), {"DIB is too large", "未找到[%s]位图文件!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam.messageBoxes.clear();
        CDibApi dib;
        // A good picture is loaded first, so the checks below show that a failed OpenBmp also
        // drops what the object held before. An empty object reports a size of 1 by 1.
        ASSERT_TRUE(dib.OpenBmp(Write("good.bmp", good)));
        const CString path = c.bytes.isEmpty() ? CString(dir.filePath(c.name)) : Write(c.name, c.bytes);
        EXPECT_FALSE(dib.OpenBmp(path));
        EXPECT_FALSE(dib.GetHDIB());
        EXPECT_EQ(dib.GetDocSize(), CSize(1, 1));
        ASSERT_EQ(seam.messageBoxes.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); ++i) {
            CString expected;
            expected.Format(c.messages[i].c_str(), path);
            EXPECT_EQ(seam.messageBoxes[i].text, expected);
        }
        const QImage image = Painted(4, 4, [&](CDC* dc) {
            dib.DrawDIB(dc, 0, 0);
            dib.DrawStretchDIB(dc, 0, 0, 4, 4);
        });
        EXPECT_EQ(image.pixel(0, 0), kWhite) << "an empty object paints nothing";
    }
}

TEST_F(DibApiTest, PaintsEveryPixelFormatTheRightWayUp)
{
    const std::vector<QRgb> table = {kBlack, kRed, kGreen, kBlue, kWhite};
    // These indexes point into the table above and give the same picture as the colours below: 1,
    // 2, 3 is red, green, blue. One expectation therefore serves the formats with and without a
    // table.
    const Rows indexes = {{1, 2, 3}, {3, 0, 1}};
    const Rows colours = {{kRed, kGreen, kBlue}, {kBlue, kBlack, kRed}};
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"4-bit", Bmp(4, table, indexes)},
        {"8-bit", Bmp(8, table, indexes)},
        {"8-bit core header", Bmp(8, table, indexes, true)},
        {"24-bit", Bmp(24, {}, colours)},
        {"32-bit", Bmp(32, {}, colours)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDibApi dib;
        ASSERT_TRUE(dib.OpenBmp(Write("pixels.bmp", c.bytes)));
        // Painted at 1,1 the picture covers x 1 to 3 and y 1 to 2. The pixels at 0,0 and 4,3 touch
        // its corners from outside and must stay white.
        const QImage image = Painted(6, 5, [&](CDC* dc) { dib.DrawDIB(dc, 1, 1); });
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.pixel(1 + x, 1 + y), colours[y][x]) << x << "," << y;
        EXPECT_EQ(image.pixel(0, 0), kWhite);
        EXPECT_EQ(image.pixel(4, 3), kWhite);
    }

    // Two colours: one bit per pixel, the first pixel in the high bit.
    CDibApi dib;
    // Nine pixels are one more than a byte holds: the first eight pack into 0x97 and the ninth
    // opens a second byte, so a step across the byte boundary is covered.
    ASSERT_TRUE(dib.OpenBmp(Write("mono.bmp", Bmp(1, {kBlack, kWhite}, {{1, 0, 0, 1, 0, 1, 1, 1, 0}}))));
    const QImage mono = Painted(9, 1, [&](CDC* dc) { dib.DrawDIB(dc, 0, 0); });
    const std::vector<QRgb> expected = {kWhite, kBlack, kBlack, kWhite, kBlack, kWhite, kWhite, kWhite, kBlack};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(mono.pixel(x, 0), expected[x]) << x;
}

TEST_F(DibApiTest, PaletteComesFromTheColourTable)
{
    CDibApi dib;
    ASSERT_TRUE(dib.OpenBmp(Write("palette.bmp", Bmp(8, {kRed, kGreen, kBlue}, {{0, 1, 2}}))));
    ASSERT_NE(dib.GetPalette(), nullptr);
    ASSERT_EQ(dib.GetPalette()->GetEntryCount(), 3u);
    PALETTEENTRY entries[3];
    dib.GetPalette()->GetPaletteEntries(0, 3, entries);
    EXPECT_EQ(entries[2].peRed, qRed(kBlue));
    EXPECT_EQ(entries[2].peGreen, qGreen(kBlue));
    EXPECT_EQ(entries[2].peBlue, qBlue(kBlue));
    EXPECT_EQ(CDibApi::DIBNumColors(dib.GetHDIB()->data()), 3);
    // Three colours of 4 bytes each; the table of a 40-byte header has a filler byte after blue,
    // green and red.
    EXPECT_EQ(CDibApi::PaletteSize(dib.GetHDIB()->data()), 12);
}

TEST_F(DibApiTest, StretchFillsTheRectangleHeightFirst)
{
    CDibApi dib;
    ASSERT_TRUE(dib.OpenBmp(Write("red.bmp", Bmp(24, {}, {{kRed, kRed}, {kRed, kRed}}))));
    // The last two arguments are height 30, then width 40, so the paint covers x 10 to 49 and y 20
    // to 49. Swapped, they would leave the pixel at 49,49 white.
    const QImage image = Painted(60, 60, [&](CDC* dc) { dib.DrawStretchDIB(dc, 10, 20, 30, 40); });
    EXPECT_EQ(image.pixel(10, 20), kRed);
    EXPECT_EQ(image.pixel(49, 49), kRed);
    EXPECT_EQ(image.pixel(50, 49), kWhite);
    EXPECT_EQ(image.pixel(49, 50), kWhite);
    EXPECT_EQ(image.pixel(9, 20), kWhite);
    EXPECT_EQ(image.pixel(10, 19), kWhite);
}

TEST_F(DibApiTest, PrintedPixelsAreAThirdOfAMillimetre)
{
    Rows rows(50, std::vector<unsigned>(100, kGreen));
    CDibApi dib;
    ASSERT_TRUE(dib.OpenBmp(Write("print.bmp", Bmp(24, {}, rows))));
    auto* printer = new RecordingPrinter;
    CDC dc;
    ASSERT_TRUE(dc.Attach(printer));
    ASSERT_TRUE(dc.IsPrinting());
    ASSERT_EQ(dc.GetDeviceCaps(HORZRES), 4800);
    ASSERT_EQ(dc.GetDeviceCaps(HORZSIZE), 200);
    ASSERT_EQ(dc.GetDeviceCaps(VERTRES), 6000);
    ASSERT_EQ(dc.GetDeviceCaps(VERTSIZE), 250);
    ASSERT_GT(dc.StartDoc("bitmap"), 0);
    dc.StartPage();
    dib.DrawDIB(&dc, 7, 9);
    dc.EndPage();
    dc.EndDoc();
    ASSERT_EQ(printer->engine.targets.size(), 1u);
    // The page has 4800 / 200 = 24 dots per millimetre both ways, so a third of a millimetre is 8
    // dots and 100 by 50 pixels become 800 by 400. The position 7,9 is in device dots and is not
    // scaled.
    EXPECT_EQ(printer->engine.targets[0], QRect(7, 9, 800, 400));
    // The test owns the printer, and the device context must let go of it before it is deleted.
    dc.Detach();
    delete printer;
}

}  // namespace c_dib_api_test
