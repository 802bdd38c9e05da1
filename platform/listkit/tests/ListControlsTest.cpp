/*
 * Drives list and progress controls inside a dialog and checks what they hold and what they draw.
 * RunLists opens CListsDlg modally and runs the test's function in it, while mouse and text input
 * arrive as messages sent straight to the controls. Drawing is judged by pixels, with ColumnsHave
 * searching a band of an image for a colour. Some case tables run on one control in sequence, so
 * the order of their cases matters.
 */
#include "platform/listkit/CDotLineListCtrl.h"
#include "platform/listkit/CDragDropListCtrl.h"
#include "platform/listkit/CHeaderSortListCtrl.h"
#include "platform/listkit/CLongListCtrl.h"
#include "platform/listkit/CTextProgressCtrl.h"

#include "platform/afx/win/Desktop.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace list_controls_test {

// Binds a control object to each of four lists and to the bar. The ids must agree with dialog
// template 9102, found through the resource folder that SetUp names.
class CListsDlg : public CDialog {
public:
    CListsDlg() : CDialog(9102) {}
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 4001, m_dragList);
        DDX_Control(dx, 4002, m_sortList);
        DDX_Control(dx, 4003, m_longList);
        DDX_Control(dx, 4004, m_lineList);
        DDX_Control(dx, 4005, m_bar);
    }
    CDragDropListCtrl m_dragList;
    CHeaderSortListCtrl m_sortList;
    CLongListCtrl m_longList;
    CDotLineListCtrl m_lineList;
    CTextProgressCtrl m_bar;
};

QRgb RgbOf(COLORREF colour)
{
    // COLORREF keeps red in the low byte and QRgb keeps blue there, so the two cannot be compared
    // without this exchange.
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// Whether some pixel of the columns from..to (excluded) has, or has not, the colour.
bool ColumnsHave(const QImage& image, int from, int to, QRgb colour, bool equal = true)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = from; x < to; ++x)
            if (((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) == equal)
                return true;
    // With equal false, this answer means that the whole band has the colour, which is how the
    // tests prove an area blank.
    return false;
}

class ListControlsTest : public ::testing::Test {
protected:
    void SetUp() override { AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/listkit/tests/resources"); }
    void TearDown() override { AfxSetResourceFolder(""); }

    // The answer must be registered before DoModal, which runs it in place of a user. An ASSERT
    // that fails inside drive leaves only that function; the dialog is still answered with IDOK.
    void RunLists(std::function<void(CListsDlg&)> drive)
    {
        CListsDlg dialog;
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDOK;
        });
        dialog.DoModal();
    }

    static CPoint CenterOf(CListCtrl& list, int row)
    {
        CRect rect;
        list.GetSubItemRect(row, 0, 0, rect);
        return rect.CenterPoint();
    }

    static void Drag(CListCtrl& list, int from, CPoint to)
    {
        // The start is taken before the button goes down. SendMessage returns only when the
        // message is handled, so the three steps are done, in order, when Drag returns.
        const CPoint start = CenterOf(list, from);
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }

    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }

    UiSeam seam;
};

TEST(DragOrderTest, DraggedRowsLandAfterTheDropRowInTheirOrder)
{
    // The drop index counts the rows as they stood before the move. For {0, 4} on 2, taking 0 and
    // 4 out leaves 1, 2, 3, and putting them back after row 2 gives 1, 2, 0, 4, 3. A row dropped
    // on itself changes nothing.
    struct Case {
        std::vector<int> dragged;
        int drop;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{1, 3}, 4, {0, 2, 4, 1, 3}},  {{1, 3}, 0, {0, 1, 3, 2, 4}},
        {{1, 3}, -1, {1, 3, 0, 2, 4}},  // no row ever highlighted: to the top
        {{0, 4}, 2, {1, 2, 0, 4, 3}},  {{2}, 2, {0, 1, 2, 3, 4}},
        {{1, 9}, 4, {0, 2, 3, 4, 1}},  // an index outside the rows is skipped
    };
    for (const Case& c : cases) {
        std::vector<int> rows{0, 1, 2, 3, 4};
        MoveDraggedRows(rows, c.dragged, c.drop);
        EXPECT_EQ(rows, c.order) << "drop " << c.drop;
    }
}

TEST_F(ListControlsTest, DraggedRowsLandAfterTheRowUnderTheMouse)
{
    struct Case {
        int target;  // -1: a drop below every row
        std::vector<CString> order;
    };
    // The cases share one list and must keep this order: the first needs a list that has seen no
    // target, and the last relies on row 0 from the case before.
    const Case cases[] = {
        {-1, {"1", "3", "0", "2", "4"}},  // no row was ever under the mouse: to the top
        {4, {"0", "2", "4", "1", "3"}},
        {0, {"0", "1", "3", "2", "4"}},
        {-1, {"0", "1", "3", "2", "4"}},  // no row this time: the last drag's target counts
    };
    RunLists([&](CListsDlg& dialog) {
        CDragDropListCtrl& list = dialog.m_dragList;
        list.SetExtendedStyle(LVS_EX_CHECKBOXES);
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 60);
        for (const Case& c : cases) {
            list.DeleteAllItems();
            for (int row = 0; row < 5; ++row) {
                list.InsertItem(row, CString(std::to_string(row)));
                list.SetItemText(row, 1, CString("行" + std::to_string(row)));
                list.SetItemData(row, static_cast<DWORD_PTR>(100 + row));
            }
            list.SetCheck(3, TRUE);
            list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
            const CPoint below(CenterOf(list, 4).x, CenterOf(list, 4).y + 200);
            Drag(list, 1, c.target < 0 ? below : CenterOf(list, c.target));
            EXPECT_FALSE(list.IsDragging());
            EXPECT_EQ(Column(list, 0), c.order) << c.target;
            for (int row = 0; row < 5; ++row) {
                // The first column still names the row's old place, so its other text, its data
                // (100 + was) and its check mark can be shown to have moved with it.
                const int was = std::stoi(list.GetItemText(row, 0).toStdString());
                EXPECT_EQ(list.GetItemText(row, 1), CString("行" + std::to_string(was)));
                EXPECT_EQ(list.GetItemData(row), static_cast<DWORD_PTR>(100 + was));
                EXPECT_EQ(list.GetCheck(row), was == 3);
                // The dragged rows stay selected; the target is selected no more.
                EXPECT_EQ(list.GetItemState(row, LVIS_SELECTED) != 0, was == 1 || was == 3) << c.target;
            }
        }
    });
}

// Held above the rows, the dragged rows scroll the list up a line a tick and
// the target follows; the drop lands after the last target.
TEST_F(ListControlsTest, DragAboveTheRowsScrollsUpWhileTheTargetFollows)
{
    RunLists([&](CListsDlg& dialog) {
        CDragDropListCtrl& list = dialog.m_dragList;
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        for (int row = 0; row < 40; ++row)
            list.InsertItem(row, CString(std::to_string(row)));
        dialog.ShowWindow(SW_SHOWNORMAL);
        QCoreApplication::processEvents();
        list.EnsureVisible(39, FALSE);
        // The dragged row is two below the top one. More than 5 means that the top is at least 4,
        // which leaves room for three ticks of one line each.
        const int dragged = list.GetTopIndex() + 2;
        ASSERT_GT(dragged, 5);
        list.SetItemState(dragged, LVIS_SELECTED, LVIS_SELECTED);
        // The highlighted target: the selected row that is not the dragged one.
        auto target = [&] {
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (row != dragged && list.GetItemState(row, LVIS_SELECTED))
                    return row;
            return -1;
        };
        const CPoint start = CenterOf(list, dragged);
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        // The pointer first goes 25 pixels up, then to y 1 at the upper edge, where it stays while
        // the ticks come.
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x, start.y - 25));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x, 1));
        int top = list.GetTopIndex();
        int last = target();
        ASSERT_GE(last, 0);
        for (int tick = 1; tick <= 3; ++tick) {
            // The timer is fired by hand, so the test does not wait on the clock. The answer must
            // be true during the drag and false once the button is up.
            ASSERT_TRUE(seam.FireTimer(&list, 1));
            EXPECT_EQ(list.GetTopIndex(), top - 1) << tick;
            EXPECT_EQ(target(), last - 1) << tick;
            top = list.GetTopIndex();
            last = target();
        }
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(start.x, 1));
        EXPECT_FALSE(seam.FireTimer(&list, 1));
        // The dragged row came from below the target, so taking it out does not shift the target,
        // and it lands at last + 1. Its text is still its old index.
        EXPECT_EQ(list.GetItemText(last + 1, 0), CString(std::to_string(dragged)));
        EXPECT_EQ(list.GetSelectedCount(), 1u);
        EXPECT_TRUE(list.GetItemState(last + 1, LVIS_SELECTED));
    });
}

TEST_F(ListControlsTest, HeaderClickSortsAndTurnsTheOrderRound)
{
    RunLists([&](CListsDlg& dialog) {
        CHeaderSortListCtrl& list = dialog.m_sortList;
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 60);
        const char* rows[][2] = {{"2", "b"}, {"10", "a"}, {"1", "c"}};
        for (int row = 0; row < 3; ++row) {
            list.InsertItem(row, rows[row][0]);
            list.SetItemText(row, 1, rows[row][1]);
            list.SetItemData(row, static_cast<DWORD_PTR>(row + 1));
        }
        const QHeaderView* header = qobject_cast<QTableView*>(list.m_hWnd)->horizontalHeader();
        struct Case {
            int column;
            std::vector<CString> texts;  // of that column after the click
            Qt::SortOrder arrow;
        };
        // The clicks build on each other: the second on column 0 reverses it, and one on column 1
        // starts ascending again. As texts, "10" comes before "2" because "1" sorts before "2".
        const Case cases[] = {
            {0, {"1", "10", "2"}, Qt::AscendingOrder},  // texts, not numbers
            {0, {"2", "10", "1"}, Qt::DescendingOrder},
            {1, {"a", "b", "c"}, Qt::AscendingOrder},
        };
        for (const Case& c : cases) {
            list.ClickColumnHeader(c.column);
            EXPECT_EQ(Column(list, c.column), c.texts) << c.column;
            EXPECT_TRUE(header->isSortIndicatorShown());
            EXPECT_EQ(header->sortIndicatorSection(), c.column);
            EXPECT_EQ(header->sortIndicatorOrder(), c.arrow) << c.column;
        }
    });
}

// Texts of any length read whole; a row is drawn with the selection's colours
// and each further column aligned as its format says.
TEST_F(ListControlsTest, LongListReadsWholeTextsAndDrawsItsRows)
{
    RunLists([&](CListsDlg& dialog) {
        CLongListCtrl& list = dialog.m_longList;
        list.InsertColumn(0, "说明", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "金额", LVCFMT_RIGHT, 80);
        list.InsertColumn(2, "备注", LVCFMT_LEFT, 80);
        for (const int length : {1999, 2000, 5000}) {
            const CString text(TCHAR('x'), length);
            list.InsertItem(0, text);
            EXPECT_EQ(list.GetItemText(0, 0), text) << length;
            list.DeleteItem(0);
        }
        list.InsertItem(0, "");
        list.SetItemText(0, 1, "1");
        // Three units hold two characters and the closing zero, so the answer is 2 though the text
        // has four.
        TCHAR buffer[3];
        list.SetItemText(0, 2, "备注文字");
        EXPECT_EQ(list.GetItemText(0, 2, buffer, 3), 2);

        const QRgb window = RgbOf(GetSysColor(COLOR_WINDOW));
        const QRgb highlight = RgbOf(GetSysColor(COLOR_HIGHLIGHT));
        // The third column is emptied so that "1" is the only text left to draw in the row.
        list.SetItemText(0, 2, "");
        for (const bool selected : {false, true}) {
            // The mask names the focus too, so it is cleared in both rounds and only the selection
            // differs.
            list.SetItemState(0, selected ? LVIS_SELECTED : 0, LVIS_SELECTED | LVIS_FOCUSED);
            CBitmap bitmap;
            bitmap.CreateCompatibleBitmap(nullptr, 220, 20);
            CDC dc;
            dc.CreateCompatibleDC(nullptr);
            dc.SelectObject(&bitmap);
            dc.FillSolidRect(0, 0, 220, 20, GetSysColor(COLOR_WINDOW));
            list.DrawRow(dc, 0, CRect(0, 0, 220, 20));
            dc.SelectObject(static_cast<CBitmap*>(nullptr));
            const QImage& image = bitmap.toQImage();
            const QRgb back = selected ? highlight : window;
            EXPECT_EQ(image.pixel(219, 10) & 0xFFFFFF, back & 0xFFFFFF) << selected;
            // "1" stands at the right end of its column, 60 to 140.
            EXPECT_FALSE(ColumnsHave(image, 0, 100, back, false)) << selected;
            EXPECT_TRUE(ColumnsHave(image, 100, 140, back, false)) << selected;
            EXPECT_FALSE(ColumnsHave(image, 140, 220, back, false)) << selected;
        }
    });
}

// Dotted lines one pixel left of each column's right edge, none elsewhere.
TEST_F(ListControlsTest, DotLineListDrawsColumnEdges)
{
    RunLists([&](CListsDlg& dialog) {
        CDotLineListCtrl& list = dialog.m_lineList;
        list.SetBkColor(RGB(151, 203, 255));
        list.InsertColumn(0, "编号", LVCFMT_LEFT, 60);
        list.InsertColumn(1, "名称", LVCFMT_LEFT, 50);
        // Grabbing the viewport leaves the heading out. No row is inserted, so the lines must show
        // on an empty list.
        const QImage image = qobject_cast<QTableView*>(list.m_hWnd)->viewport()->grab().toImage();
        const QRgb line = RgbOf(GetSysColor(COLOR_HIGHLIGHTTEXT));
        ASSERT_NE(line & 0xFFFFFF, RgbOf(RGB(151, 203, 255)) & 0xFFFFFF);
        // Columns 60 and 50 wide end at 60 and 110, so their lines stand at x 59 and 109; the
        // upper bound of each band is excluded.
        EXPECT_TRUE(ColumnsHave(image, 59, 60, line));
        EXPECT_TRUE(ColumnsHave(image, 109, 110, line));
        EXPECT_FALSE(ColumnsHave(image, 0, 59, line));
        EXPECT_FALSE(ColumnsHave(image, 60, 109, line));
    });
}

// The control draws the filled part, the rest, and its text over both in the
// colour that stands out there; the text it reads back is cut to the buffer.
TEST_F(ListControlsTest, TextProgressDrawsBarAndTextItself)
{
    RunLists([&](CListsDlg& dialog) {
        dialog.ShowWindow(SW_SHOWNORMAL);
        CTextProgressCtrl& bar = dialog.m_bar;
        bar.SetRange(0, 100);
        bar.SetPos(50);
        const QRgb barColour = RgbOf(GetSysColor(COLOR_HIGHLIGHT));
        const QRgb backColour = RgbOf(GetSysColor(COLOR_WINDOW));
        ASSERT_NE(barColour, backColour);
        // Whether some pixel of the half (left: the bar) has, or has not, the colour.
        auto halfHas = [&](const QImage& image, bool left, QRgb colour, bool equal = true) {
            // The pixels beside the middle are left out, since the bar's width is cut to a whole
            // number: at position 50, 101 pixels give a bar of 50.
            const int from = left ? 0 : image.width() / 2 + 1;
            const int to = left ? image.width() / 2 - 1 : image.width();
            return ColumnsHave(image, from, to, colour, equal);
        };
        struct Case {
            BOOL showText;
            const char* text;
            bool textShown;
        };
        // An empty text makes the control fall back on its percentage, here "50%". Both texts are
        // centred, so they cross the end of the bar.
        for (const Case c : {Case{FALSE, "", false}, Case{TRUE, "", true}, Case{TRUE, "8888888888", true}}) {
            bar.SetShowText(c.showText);
            // OnSetText copies the text before SendMessage returns, so the temporary CString lives
            // long enough.
            bar.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(CString(c.text).GetString()));
            const QImage image = bar.m_hWnd->grab().toImage();
            EXPECT_TRUE(halfHas(image, true, barColour)) << c.text;
            EXPECT_TRUE(halfHas(image, false, backColour)) << c.text;
            // The text, when shown, leaves its mark on both halves.
            EXPECT_EQ(halfHas(image, true, barColour, false), c.textShown) << c.showText << c.text;
            EXPECT_EQ(halfHas(image, false, backColour, false), c.textShown) << c.showText << c.text;
        }

        // The ten eights of the last case are still stored. OnGetText takes min(10, 5 - 1) = 4 of
        // them and closes the buffer with a zero.
        char16_t buffer[5];
        EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
        EXPECT_EQ(CString(QString::fromUtf16(buffer)), CString("8888"));
    });
}

// Counts the bar's paints and notes the position each one showed.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(CTextProgressCtrl& bar) : m_bar(bar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            shown = m_bar.GetPos();
        }
        // Qt asks the filter installed last first, so this one sees the paint before the control's
        // own filter takes it. Returning false lets the event go on, or the bar would not be
        // drawn.
        return false;
    }
    int paints = 0;
    int shown = -1;

private:
    CTextProgressCtrl& m_bar;
};

TEST_F(ListControlsTest, TextProgressPaintsAMoveAtMostOncePerIntervalAndTheLastOneLater)
{
    RunLists([&](CListsDlg& dialog) {
        dialog.ShowWindow(SW_SHOWNORMAL);
        CTextProgressCtrl& bar = dialog.m_bar;
        bar.SetRange(0, 1000);
        struct Case {
            BOOL showText;  // the percentage changes more often than the bar's width
        };
        for (const Case c : {Case{FALSE}, Case{TRUE}}) {
            bar.SetShowText(c.showText);
            // Waiting paints are done and a whole interval passes before counting starts, so that
            // the first move that changes the bar can paint at once.
            bar.SetPos(0);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(CTextProgressCtrl::kRepaintInterval);
            PaintCounter counter(bar);
            bar.m_hWnd->installEventFilter(&counter);
            const auto start = std::chrono::steady_clock::now();
            for (int pos = 1; pos <= 997; ++pos)
                bar.SetPos(pos);
            const auto elapsed = std::chrono::steady_clock::now() - start;
            // Every move changes what the bar shows; the first of each interval is painted at once, no other.
            EXPECT_GE(counter.paints, 1) << c.showText;
            // Dividing the durations gives whole intervals: 100 ms of moves hold 2 of 40 ms, and
            // the first paint adds one, so at most 3.
            EXPECT_LE(counter.paints, elapsed / CTextProgressCtrl::kRepaintInterval + 1) << c.showText;
            // The loop above did not return to the event loop, so a paint still waiting comes only
            // here and shows the last position.
            QCoreApplication::processEvents();
            EXPECT_EQ(counter.shown, 997) << c.showText;
            bar.m_hWnd->removeEventFilter(&counter);
        }
    });
}

TEST(TextProgressTest, WithoutWindowAnswersMinusOne)
{
    CTextProgressCtrl bar;
    // SetPos returns before it stores 5, and StepIt goes through SetPos, so both give the same
    // answer.
    EXPECT_EQ(bar.SetPos(5), -1);
    EXPECT_EQ(bar.StepIt(), -1);
}

}  // namespace list_controls_test
