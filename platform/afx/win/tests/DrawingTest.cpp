/*
 * Draws through the layer's device contexts and reads the result back as pixels, measures or a
 * written document. The plain tests draw on a white memory bitmap. The SeamTest ones create
 * controls in the example dialog, grab their widgets into images and compare colours, which shows
 * that the class's own painting ran. The small control classes at the top each fill their area
 * with one flat colour, so a single pixel tells which state was drawn.
 */
#include "ExampleDialog.h"
#include "SeamFixture.h"

#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/ListCtrl.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

namespace drawing_test {

// A white memory device of 200 x 100 pixels.
struct Canvas {
    // A memory device draws into the bitmap selected into it, so the bitmap is made and selected
    // before the white fill.
    Canvas()
    {
        bitmap.CreateCompatibleBitmap(nullptr, 200, 100);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 200, 100, RGB(255, 255, 255));
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Declared before the device so that it is destroyed after it, and the device never outlives
    // the bitmap selected into it.
    CBitmap bitmap;
    CDC dc;
};

// The column where dark pixels of a row begin and end, -1 when there are none.
std::pair<int, int> InkOfRow(const Canvas& canvas, int y)
{
    // Only the red channel is tested, so black text counts as ink while white and pure red do not.
    // The first dark column is kept, and the last one moves along with each further hit.
    int first = -1, last = -1;
    for (int x = 0; x < 200; ++x) {
        if (GetRValue(canvas.At(x, y)) < 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

// Fills itself red, or grey when disabled, and keeps the states it was asked to draw.
class CFilledButton : public CButton {
public:
    // One grab may paint more than once, so the test reads the last entry and only requires that
    // there is one.
    std::vector<UINT> states;
    void DrawItem(LPDRAWITEMSTRUCT draw) override
    {
        states.push_back(draw->itemState);
        CDC* dc = CDC::FromHandle(draw->hDC);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(&draw->rcItem, draw->itemState & ODS_DISABLED ? RGB(128, 128, 128) : RGB(255, 0, 0));
    }
};

// Paints selected rows blue and the others green, each over its row rectangle.
class CColouredRowsList : public CListCtrl {
protected:
    void DrawItem(LPDRAWITEMSTRUCT draw) override
    {
        CDC* dc = CDC::FromHandle(draw->hDC);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(&draw->rcItem, draw->itemState & ODS_SELECTED ? RGB(0, 0, 255) : RGB(0, 255, 0));
    }
};

// A progress bar that paints itself in place of the bar.
class CPaintedProgress : public CProgressCtrl {
protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint()
    {
        // The map entry below routes WM_PAINT here. The base class's handler is not called, so the
        // fill is all that this class draws.
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 0, 0));
    }
};

BEGIN_MESSAGE_MAP(CPaintedProgress, CProgressCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(DrawingTest, ShapesPensBrushesAndRasterOps)
{
    Canvas canvas;
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    canvas.dc.SelectObject(&red);
    canvas.dc.SelectObject(&blue);
    // The right and bottom edges are exclusive: from 10 to 50 the last column drawn is 49, and
    // column 50 stays white.
    canvas.dc.Rectangle(10, 10, 50, 40);
    EXPECT_EQ(canvas.At(10, 20), RGB(255, 0, 0));  // the border
    EXPECT_EQ(canvas.At(49, 20), RGB(255, 0, 0));  // right edge is inside
    EXPECT_EQ(canvas.At(50, 20), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(30, 25), RGB(0, 0, 255));  // the fill

    // R2_NOT ignores the pen's colour and inverts what is already there. The first pass turns
    // white 255 into 0. LineTo leaves the position at (100, 60), so the second call goes back over
    // the same pixels and restores them.
    canvas.dc.SetROP2(R2_NOT);
    canvas.dc.MoveTo(0, 60);
    canvas.dc.LineTo(100, 60);
    EXPECT_EQ(canvas.At(50, 60), RGB(0, 0, 0));  // white inverted
    canvas.dc.LineTo(0, 60);
    EXPECT_EQ(canvas.At(50, 60), RGB(255, 255, 255));  // inverted back
}

TEST(DrawingTest, TextAlignsAndFontsTakeTheirSize)
{
    struct Case {
        UINT format;
        bool right;
    };
    for (const Case& c :
         {Case{DT_LEFT | DT_SINGLELINE | DT_VCENTER, false}, Case{DT_RIGHT | DT_SINGLELINE | DT_VCENTER, true}}) {
        Canvas canvas;
        canvas.dc.SetBkMode(TRANSPARENT);
        CRect box(0, 0, 200, 100);
        canvas.dc.DrawText("收费", &box, c.format);
        // The text is centred vertically in a box 100 high, so row 50 crosses its strokes. Ink
        // that starts right of column 100 means the text was aligned to the right edge.
        const auto ink = InkOfRow(canvas, 50);
        ASSERT_GE(ink.first, 0);
        EXPECT_EQ(ink.first > 100, c.right);
    }
    Canvas canvas;
    CFont tall, narrow, wide;
    // A negative height asks for the size of the characters without the internal leading, so the
    // full cell in tmHeight is at least 30.
    tall.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "");
    narrow.CreateFont(-20, 6, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "");
    wide.CreateFont(-20, 14, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "");
    TEXTMETRIC metrics;
    canvas.dc.SelectObject(&tall);
    canvas.dc.GetTextMetrics(&metrics);
    EXPECT_GE(metrics.tmHeight, 30);
    canvas.dc.SelectObject(&narrow);
    // Eight letters at an average width of 6 come to about 48 units, and at 14 to about 112. The
    // check asks for more than one and a half times the narrow width, which leaves room for
    // differences between fonts.
    const int narrowWidth = canvas.dc.GetTextExtent("ABCDEFGH").cx;
    canvas.dc.SelectObject(&wide);
    EXPECT_GT(canvas.dc.GetTextExtent("ABCDEFGH").cx, narrowWidth * 3 / 2);
}

TEST(DrawingTest, MappingModesScaleLogicalUnits)
{
    struct Case {
        int mode;
        POINT logical;
        POINT device;
    };
    Canvas canvas;
    const int dpi = canvas.dc.GetDeviceCaps(LOGPIXELSX);
    // Each logical distance is a whole or half inch, so the expected value follows from the dpi:
    // 254 tenths of a millimetre, 1000 thousandths of an inch and 1440 twips are one inch each. In
    // the metric and English modes y grows upward, so a negative y lands below the origin.
    const Case cases[] = {
        {MM_TEXT, {10, 20}, {10, 20}},
        {MM_LOMETRIC, {254, -254}, {dpi, dpi}},
        {MM_HIENGLISH, {1000, -500}, {dpi, dpi / 2}},
        {MM_TWIPS, {1440, 0}, {dpi, 0}},
    };
    for (const Case& c : cases) {
        canvas.dc.SetMapMode(c.mode);
        POINT point = c.logical;
        canvas.dc.LPtoDP(&point);
        EXPECT_EQ(point.x, c.device.x) << c.mode;
        EXPECT_EQ(point.y, c.device.y) << c.mode;
    }
    canvas.dc.SetMapMode(MM_ANISOTROPIC);
    // The scale is viewport extent over window extent for each axis: x gives 50 * 200 / 100 = 100
    // and y gives 50 * 50 / 100 = 25. The mode is set first because the fixed modes ignore these
    // extents.
    canvas.dc.SetWindowExt(100, 100);
    canvas.dc.SetViewportExt(200, 50);
    POINT point{50, 50};
    canvas.dc.LPtoDP(&point);
    EXPECT_EQ(point.x, 100);
    EXPECT_EQ(point.y, 25);
}

// With y growing upward text still hangs below its point and stands upright:
// the bar of a "T" is its first row of ink from the top.
TEST(DrawingTest, MetricModeTextHangsBelowItsPointUpright)
{
    Canvas canvas;
    canvas.dc.SetMapMode(MM_LOMETRIC);
    CFont font;
    // The height is in tenths of a millimetre here, so 150 is 15 mm, about 57 pixels at 96 dpi.
    // Starting 2 mm down, the letter still fits the canvas of 100 rows.
    font.CreateFont(-150, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Sans");
    canvas.dc.SelectObject(&font);
    canvas.dc.SetBkMode(TRANSPARENT);
    POINT point{40, -20};
    // Converts the anchor to pixels, because the ink is searched in device rows while TextOut
    // takes logical units.
    canvas.dc.LPtoDP(&point);
    canvas.dc.TextOut(40, -20, "T");
    int top = -1, bottom = -1;
    for (int y = 0; y < 100; ++y) {
        if (InkOfRow(canvas, y).first >= 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    ASSERT_GE(top, point.y);
    ASSERT_GT(bottom, top + 10);
    // The rows one step inside the ink avoid blurred edges. Near the top lies the wide bar and
    // near the bottom the thin stem. An upside-down letter would swap the two and fail.
    const auto width = [&](int y) { return InkOfRow(canvas, y).second - InkOfRow(canvas, y).first; };
    EXPECT_GT(width(top + 1), width(bottom - 1) * 3);
}

// The print dialog hands out a printer device; pages drawn on it land in the document.
TEST_F(SeamTest, PrinterDocumentsAreWritten)
{
    QTemporaryDir folder;
    seam.printFile = folder.filePath("list.pdf");
    CPrintDialog refused(FALSE, PD_RETURNDC);
    // No answer has been set up yet, so the dialog counts as cancelled. It still adds to the
    // number of dialogs checked at the end.
    EXPECT_EQ(refused.DoModal(), IDCANCEL);

    seam.AnswerPrintDialog(TRUE);
    CPrintDialog dialog(FALSE, PD_RETURNDC);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CDC dc;
    // Attach hands the printer device to this object, and DeleteDC releases it after the document
    // has ended.
    ASSERT_TRUE(dc.Attach(dialog.GetPrinterDC()));
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), 1000);
    ASSERT_GT(dc.StartDoc("20061201083000"), 0);
    for (int page = 0; page < 2; ++page) {
        dc.StartPage();
        dc.TextOut(100, 100, "房间号");
        dc.MoveTo(100, 200);
        dc.LineTo(1000, 200);
        dc.EndPage();
    }
    dc.EndDoc();
    dc.DeleteDC();
    EXPECT_EQ(seam.printDialogs, 2);
    EXPECT_GT(QFileInfo(seam.printFile.toQString()).size(), 500);
}

// An owner-drawn button is painted by its DrawItem alone; a push button becomes one by its style.
TEST_F(SeamTest, OwnerDrawnButtonsPaintThemselves)
{
    struct Case {
        const char* name;
        DWORD style;
        bool addOwnerDrawLater;
        bool enabled;
        UINT state;
        QColor middle;
    };
    const Case cases[] = {
        {"created owner-drawn", BS_OWNERDRAW, false, true, 0, Qt::red},
        {"disabled", BS_OWNERDRAW, false, false, ODS_DISABLED, QColor(128, 128, 128)},
        {"made owner-drawn", BS_PUSHBUTTON, true, true, 0, Qt::red},
    };
    for (const Case& c : cases) {
        CExampleDlg dialog;
        ASSERT_TRUE(dialog.Create(9001));
        CFilledButton button;
        ASSERT_TRUE(button.Create("锁定", WS_CHILD | WS_VISIBLE | c.style, CRect(4, 4, 84, 28), &dialog, 7001));
        // Adds the style after creation, so the button has to switch to its own drawing while it
        // already exists.
        if (c.addOwnerDrawLater)
            button.ModifyStyle(0, BS_OWNERDRAW);
        button.EnableWindow(c.enabled);
        // grab() paints the widget at once, so DrawItem has run when it returns. The style and the
        // enabled state must be set before it.
        const QImage picture = button.m_hWnd->grab().toImage();
        ASSERT_FALSE(button.states.empty()) << c.name;
        EXPECT_EQ(button.states.back(), c.state) << c.name;
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), c.middle) << c.name;
        // A pixel by the corner would show the frame of an ordinary button. The same colour there
        // as in the middle shows that nothing else was painted.
        EXPECT_EQ(picture.pixelColor(1, 1), c.middle) << c.name;
        dialog.DestroyWindow();
    }
}

// The rows of an owner-drawn list are what its DrawItem paints, across all columns.
TEST_F(SeamTest, OwnerDrawnListRowsPaintThemselves)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    CColouredRowsList list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 240, 120), &dialog, 7002));
    list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "名称", LVCFMT_LEFT, 100);
    list.InsertItem(0, "101");
    list.InsertItem(1, "102");
    // Makes row 1 the selected one, so DrawItem must paint it blue and leave row 0 green.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    auto* table = qobject_cast<QTableView*>(list.m_hWnd);
    // visualRect answers in viewport coordinates, so the viewport is grabbed rather than the whole
    // table, whose header would shift the rows.
    const QImage picture = table->viewport()->grab().toImage();
    for (const auto& [row, colour] : {std::pair{0, QColor(Qt::green)}, std::pair{1, QColor(Qt::blue)}}) {
        for (int column : {0, 1}) {
            const QPoint middle = table->visualRect(table->model()->index(row, column)).center();
            EXPECT_EQ(picture.pixelColor(middle), colour) << row << "," << column;
        }
    }
    dialog.DestroyWindow();
}

// A control whose class handles WM_PAINT is painted by the handler alone.
TEST_F(SeamTest, ControlsWithAPaintHandlerPaintThemselves)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    CPaintedProgress painted;
    ASSERT_TRUE(painted.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 16), &dialog, 7003));
    // At position 0 an ordinary bar has no filled part, so red near the right end can only come
    // from OnPaint.
    painted.SetPos(0);
    const QImage picture = painted.m_hWnd->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() / 2), QColor(Qt::red));
    dialog.DestroyWindow();
}

}  // namespace drawing_test
