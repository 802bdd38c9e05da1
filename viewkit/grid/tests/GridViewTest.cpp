/*
 * Drives a shown grid through window messages and checks what it paints, selects, edits, copies,
 * drags and prints. The tests run on GridHost, whose Fill makes cells of 60 x 20 pixels, so before
 * any scrolling or sizing column c starts at x = 60c and row r at y = 20r, and the points used
 * follow from that. The seam supplies the clipboard, the print dialog and the drop, and holds
 * posted messages until RunPostedMessages delivers them; tests that depend on those call it before
 * looking at the result. The notices that the grid sent are read from host.notices, which is
 * cleared first where their order matters.
 */
#include "GridHost.h"

#include "viewkit/grid/CInPlaceDropList.h"
#include "viewkit/grid/CInPlaceEdit.h"

#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/Dc.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

namespace grid_view_test {

// Mouse messages carry their point in one value, x in the low word and y in the high word.
LPARAM At(int x, int y)
{
    return MAKELPARAM(x, y);
}

// The picture is taken of the client widget, so its pixels have the same coordinates as the mouse
// points.
QImage Picture(CGridCtrl& grid)
{
    return grid.ClientWidget()->grab().toImage();
}

// The grid's title tip, reached as a derived grid may reach it.
struct TipAccess : CGridCtrl {
    // Naming the member through the derived struct is what makes it accessible. The pointer formed
    // has the type of a member of CGridCtrl, so it works on any grid without a cast.
    static CTitleTip& Of(CGridCtrl& grid) { return grid.*(&TipAccess::m_TitleTip); }
};
CTitleTip& TitleTipOf(CGridCtrl& grid)
{
    return TipAccess::Of(grid);
}

// The limits leave room for small differences in colour and still keep white, blue and the dark
// lines out.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

TEST_F(GridHost, MergedBlockIsPaintedOnceWithoutInnerGridLines)
{
    Fill(8, 6);
    // The block is made of rows 2 to 3 and columns 1 to 3.
    grid.SetCellCombine(2, 1, 1, 2, 0);
    grid.SetItemBkColour(2, 1, RGB(255, 0, 0));
    grid.SetItemBkColour(3, 3, RGB(0, 0, 255));  // a covered cell's own colour is not shown
    // The points at x 119 and 179 and those at y 59 lie where inner grid lines would run; (230,
    // 75) lies in the covered cell that was made blue.
    const QImage picture = Picture(grid);
    // Columns are 60 wide from x = 0, rows 20 high from y = 0: the block spans x 60..239, y 40..79.
    for (const QPoint inside : {QPoint(119, 50), QPoint(179, 70), QPoint(100, 59), QPoint(230, 59), QPoint(119, 59),
                                QPoint(179, 59), QPoint(230, 75)})
        EXPECT_TRUE(IsRed(picture.pixel(inside))) << inside.x() << "," << inside.y();
    // The outer lines remain: the block's last column and last row of pixels, and the right edge
    // of the fixed column beside it.
    for (const QPoint edge : {QPoint(239, 50), QPoint(100, 79), QPoint(59, 50)})
        EXPECT_FALSE(IsRed(picture.pixel(edge))) << edge.x() << "," << edge.y();
    EXPECT_FALSE(IsRed(picture.pixel(270, 50)));  // right of the block
    ExpectTidyLayout(host, "grid-host", true);
}

// The grid lines invert the white body: each line is dark along the whole body and a
// crossing of two lines, inverted twice, is light again, in a small grid and after it
// grows.
TEST_F(GridHost, GridLinesRunUnbrokenAtEverySize)
{
    // Far more cells than fit in the window, so the lines must reach to the edge of the visible
    // area.
    Fill(60, 20);
    CRect full;
    grid.GetWindowRect(&full);
    // MoveWindow takes coordinates of the parent, so the screen rectangle is converted first.
    host.ScreenToClient(&full);
    const auto expectLines = [&](const char* when) {
        const QImage picture = Picture(grid);
        CRect visible;
        grid.GetVisibleNonFixedCellRange(&visible);
        // Without a minimum size the loops below could pass by testing next to nothing. A failed
        // assertion leaves the lambda, not the test.
        ASSERT_GT(visible.bottom, 150) << when;
        ASSERT_GT(visible.right, 150) << when;
        // Column 1 spans x 60..119 and row 1 y 20..39; lines lie on their last pixels.
        for (int y = 20; y < visible.bottom; ++y)
            EXPECT_EQ(IsDark(picture.pixel(119, y)), (y + 1) % 20 != 0) << when << " x 119, y " << y;
        // At x = 119 the row line crosses the column line: 120 is a multiple of 60, so a light
        // pixel is expected there.
        for (int x = 60; x < visible.right; ++x)
            EXPECT_EQ(IsDark(picture.pixel(x, 39)), (x + 1) % 60 != 0) << when << " x " << x << ", y 39";
    };
    grid.MoveWindow(full.left, full.top, full.Width() - 100, full.Height() - 60);
    expectLines("small");
    grid.MoveWindow(&full);
    expectLines("grown");
}

TEST_F(GridHost, ScrolledMergeIsDrawnFromItsFirstVisibleRow)
{
    Fill(40, 6);
    // The block holds rows 2 to 5 and columns 1 to 2. Two line scrolls move the top row from 1 to
    // 3, which puts the master out of view.
    grid.SetCellCombine(2, 1, 3, 1, 0);
    grid.SetItemBkColour(2, 1, RGB(255, 0, 0));
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 3);
    // Rows 3 to 5 of the block now start right under the heading row.
    const QImage picture = Picture(grid);
    // Rows 3 to 5 now cover y 20 to 79. The second point lies in row 5 and column 2, and the third
    // in row 6, under the block.
    EXPECT_TRUE(IsRed(picture.pixel(100, 25)));
    EXPECT_TRUE(IsRed(picture.pixel(150, 75)));
    EXPECT_FALSE(IsRed(picture.pixel(100, 85)));
}

TEST_F(GridHost, GeometryOfCellsAndPoints)
{
    Fill(40, 6);
    grid.SetColumnWidth(2, 35);
    CRect rect;
    ASSERT_TRUE(grid.GetCellRangeRect(CCellRange(1, 1, 2, 2), &rect));
    // Right and bottom are the last pixels inside: column 2 starts at 120 and is 35 wide, so it
    // ends at 154, and row 2 ends at 59.
    EXPECT_EQ(rect, CRect(60, 20, 154, 59));
    EXPECT_EQ(grid.GetCellFromPt(CPoint(10, 30)), CCellID(1, 0));
    // FALSE leaves the fixed cells out, so a point over the row heading finds no column.
    EXPECT_EQ(grid.GetCellFromPt(CPoint(10, 30), FALSE).col, -1);
    EXPECT_EQ(grid.GetCellFromPt(CPoint(130, 45)), CCellID(2, 2));
    EXPECT_TRUE(grid.IsCellVisible(1, 1));
    // Row 39 would start at y = 780, below the visible part.
    EXPECT_FALSE(grid.IsCellVisible(39, 1));
}

TEST_F(GridHost, WheelPostsLineScrolls)
{
    Fill(40, 4);
    const int lines = grid.GetWheelScrollLines();
    // -120 in the high word is one notch of the wheel towards the user.
    grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    // The scrolling is posted, one message for each line, so the top row changes when the messages
    // run and not before.
    EXPECT_EQ(seam.RunPostedMessages(), lines);
    EXPECT_EQ(grid.GetTopleftNonFixedCell().row, 1 + lines);
}

TEST_F(GridHost, KeysMoveTheFocusAndSelectTheNewCell)
{
    Fill(5, 4);
    grid.SetFocusCell(1, 1);
    // SetFocusCell may have sent notices of its own; after this the first two belong to the first
    // key.
    host.notices.clear();
    struct Step {
        UINT key;
        CCellID focus;
    };
    // The body has rows 1 to 4 and columns 1 to 3. Right stops at column 3, while Tab goes on to
    // the first body column of the next row. End and Home go to the last and the first body row
    // and keep the column.
    const Step steps[] = {
        {VK_RIGHT, CCellID(1, 2)}, {VK_RIGHT, CCellID(1, 3)}, {VK_RIGHT, CCellID(1, 3)},
        {VK_TAB, CCellID(2, 1)},   {VK_LEFT, CCellID(2, 1)},  {VK_DOWN, CCellID(3, 1)},
        {VK_END, CCellID(4, 1)},   {VK_HOME, CCellID(1, 1)},  {VK_UP, CCellID(1, 1)},
    };
    for (const Step& step : steps) {
        grid.SendMessage(WM_KEYDOWN, step.key, 0);
        EXPECT_EQ(grid.GetFocusCell(), step.focus) << step.key;
        EXPECT_EQ(grid.GetSelectedCellRange(),
                  CCellRange(step.focus.row, step.focus.col, step.focus.row, step.focus.col))
            << step.key;
    }
    ASSERT_GE(host.notices.size(), 2u);
    // The first notice names the cell being left, the second the cell arrived at.
    EXPECT_EQ(host.notices[0], (GridNotice{GVN_SELCHANGING, 1, 1}));
    EXPECT_EQ(host.notices[1], (GridNotice{GVN_SELCHANGED, 1, 2}));
    // Tab in the last cell is left to the dialog.
    grid.SetFocusCell(4, 3);
    grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 3));
}

TEST_F(GridHost, DeleteEmptiesAnEditableCellOnly)
{
    Fill(5, 5);
    // The last argument makes the merge of (3, 1) and (3, 2) read-only, and the second case tries
    // its covered cell.
    grid.SetCellCombine(3, 1, 0, 1, 1);
    struct Case {
        CCellID cell;
        bool emptied;
    };
    for (const Case& c : {Case{CCellID(1, 1), true}, Case{CCellID(3, 2), false}}) {
        grid.SetFocusCell(c.cell);
        host.notices.clear();
        const CString before = grid.GetItemText(c.cell.row, c.cell.col);
        grid.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
        EXPECT_EQ(grid.GetItemText(c.cell.row, c.cell.col).IsEmpty(), c.emptied);
        if (c.emptied) {
            // Deleting counts as an edit for the dialog, which gets the same pair of notices in
            // this order.
            EXPECT_EQ(host.notices, (std::vector<GridNotice>{{GVN_BEGINLABELEDIT, 1, 1}, {GVN_ENDLABELEDIT, 1, 1}}));
        } else {
            EXPECT_EQ(grid.GetItemText(c.cell.row, c.cell.col), before);
        }
    }
}

TEST_F(GridHost, ClicksSelectByCellsRowsColumnsAndKeepEarlierSelectionWithCtrl)
{
    Fill(6, 5);
    struct Click {
        BOOL listMode;
        CPoint point;
        UINT flags;
        CCellRange selected;
        int count;
    };
    // The clicks build on each other, so their order matters: the last keeps the cell chosen by
    // the one before it. The range is then the rectangle round (1, 1) and (4, 3), though no more
    // than two cells are selected.
    const Click clicks[] = {
        {FALSE, {70, 30}, 0, CCellRange(1, 1, 1, 1), 1},            // a body cell
        {FALSE, {130, 10}, 0, CCellRange(1, 2, 5, 2), 5},           // a column heading
        {FALSE, {10, 50}, 0, CCellRange(2, 1, 2, 4), 4},            // a row heading
        {FALSE, {10, 10}, 0, CCellRange(1, 1, 5, 4), 20},           // the corner
        {TRUE, {130, 70}, 0, CCellRange(3, 1, 3, 4), 4},            // list mode: the row
        {FALSE, {70, 30}, 0, CCellRange(1, 1, 1, 1), 1},            //
        {FALSE, {190, 90}, MK_CONTROL, CCellRange(1, 1, 4, 3), 2},  // Ctrl keeps the first
    };
    for (const Click& click : clicks) {
        grid.SetListMode(click.listMode);
        grid.SendMessage(WM_LBUTTONDOWN, click.flags, At(click.point.x, click.point.y));
        grid.SendMessage(WM_LBUTTONUP, click.flags, At(click.point.x, click.point.y));
        EXPECT_EQ(grid.GetSelectedCellRange(), click.selected) << click.point.x << "," << click.point.y;
        EXPECT_EQ(grid.GetSelectedCount(), click.count) << click.point.x << "," << click.point.y;
    }
    // Delivers what the clicks have posted while the grid still exists.
    seam.RunPostedMessages();
}

TEST_F(GridHost, HeadingClickInListModeSortsAscendingThenDescending)
{
    Fill(4, 3);
    grid.SetListMode(TRUE);
    grid.SetItemText(1, 1, "b");
    grid.SetItemText(2, 1, "c");
    grid.SetItemText(3, 1, "a");
    // The same click on the heading of column 1 is made twice. The first brings "a" to the top,
    // the second turns the order round and brings "c" there.
    for (const char* first : {"a", "c"}) {
        grid.SendMessage(WM_LBUTTONDOWN, 0, At(70, 10));
        grid.SendMessage(WM_LBUTTONUP, 0, At(70, 10));
        EXPECT_EQ(grid.GetItemText(1, 1), CString(first));
    }
}

TEST_F(GridHost, DraggingAHeadingDivideSizesTheColumnLeftOfIt)
{
    Fill(4, 4);
    // The move comes first because it sets the mouse mode that lets the next press begin sizing.
    grid.SendMessage(WM_MOUSEMOVE, 0, At(121, 10));  // 1 pixel right of column 2's left edge
    EXPECT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(121, 10));
    grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(150, 10));
    grid.SendMessage(WM_LBUTTONUP, 0, At(150, 10));
    // The column starts at x = 60 and the release at 150 becomes its new right edge, so it is 90
    // wide. Column 2 moves along and keeps its width.
    EXPECT_EQ(grid.GetColumnWidth(1), 90);
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
    // A press and release at one place leaves the width.
    grid.SendMessage(WM_MOUSEMOVE, 0, At(151, 10));
    // The divide is at 150 now, and the press is 1 pixel beside it. Setting the edge to the point
    // of release would give 91 here.
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(151, 10));
    grid.SendMessage(WM_LBUTTONUP, 0, At(151, 10));
    EXPECT_EQ(grid.GetColumnWidth(1), 90);
    seam.RunPostedMessages();
}

TEST_F(GridHost, TypingOpensTheEditorAndItsEndingKeyDecides)
{
    Fill(5, 4);
    grid.SetFocusCell(1, 1);
    // Looked up anew each time, since an edit opens an editor of its own and an earlier pointer
    // may be stale.
    const auto editor = [this] { return dynamic_cast<CInPlaceEdit*>(grid.GetDlgItem(IDC_INPLACE_EDIT)); };
    const auto press = [](CInPlaceEdit* edit, UINT key) {
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // The ending keys are handed to the editor before translation; TRUE means that it has used
        // the key itself.
        return edit->PreTranslateMessage(&msg);
    };
    struct Case {
        UINT first;
        UINT ending;
        const char* text;
        CCellID focusAfter;
    };
    // The cases share cell (1, 1) and follow each other: the first leaves "7", the second empties
    // the editor but gives it up, and the third empties it again and keeps that.
    const Case cases[] = {
        {'7', VK_RETURN, "7", CCellID(1, 1)},      // a typed character replaces the text
        {VK_BACK, VK_ESCAPE, "7", CCellID(1, 1)},  // Escape brings the old text back
        {VK_BACK, VK_DOWN, "", CCellID(2, 1)},     // Backspace took the last character
    };
    for (const Case& c : cases) {
        grid.SendMessage(WM_CHAR, c.first, 0);
        CInPlaceEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        host.notices.clear();
        EXPECT_TRUE(press(edit, c.ending));
        // The text and the focus are checked after the posted messages have run.
        seam.RunPostedMessages();
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.text)) << c.first;
        EXPECT_EQ(grid.GetFocusCell(), c.focusAfter) << c.first;
        // The notice names the edited cell, even when the arrow has moved the focus on.
        EXPECT_EQ(host.notices.front(), (GridNotice{GVN_ENDLABELEDIT, 1, 1}));
    }
    // The arrow that ended the last edit opened the editor again on the next cell.
    ASSERT_NE(editor(), nullptr);
    CString text;
    editor()->GetWindowText(text);
    EXPECT_EQ(text, CString("r2c1"));
}

TEST_F(GridHost, EditorOverAMergeHoldsTheMastersText)
{
    Fill(6, 5);
    // The block covers (2, 1) to (3, 2), and the focus is put on its far covered corner.
    grid.SetCellCombine(2, 1, 1, 1, 0);
    grid.SetItemText(2, 1, "master");
    grid.SetFocusCell(3, 2);
    grid.SendMessage(WM_LBUTTONDOWN, 0, At(130, 70));  // a press on the focus cell
    grid.SendMessage(WM_LBUTTONUP, 0, At(130, 70));
    auto* edit = dynamic_cast<CInPlaceEdit*>(grid.GetDlgItem(IDC_INPLACE_EDIT));
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString("master"));
    CRect rect;
    edit->GetWindowRect(&rect);
    grid.ScreenToClient(&rect);
    // Two columns of 60 pixels; an editor over the covered cell alone would be about half as wide.
    EXPECT_EQ(rect.Width(), 120);  // the whole block, from one pixel left of it
    edit->EndEdit();
    seam.RunPostedMessages();
}

TEST_F(GridHost, CopyPutsTabbedTextOfTheSelectionWithBlanksForEmptyCells)
{
    Fill(5, 4);
    grid.SetItemText(1, 1, "a");
    grid.SetItemText(1, 2, "");
    grid.SetItemText(2, 1, "c");
    grid.SetItemText(2, 2, "d");
    grid.SetSelectedRange(1, 1, 2, 2);
    grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_TRUE(seam.clipboardHasText);
    // A selected empty cell is written as one blank. Tabs part the columns, newlines part the
    // rows, and nothing follows the last row.
    EXPECT_EQ(std::string(seam.clipboardText.GetString()), "a\t \nc\td");
    // An L-shaped selection keeps the separators of the places it leaves out.
    grid.SetSelectedRange(1, 1, 1, 2);
    // Ctrl adds (2, 1) to the two cells of row 1. The unselected (2, 2) is left with nothing after
    // its tab, unlike the selected empty cell with its blank.
    grid.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, At(70, 50));
    grid.SendMessage(WM_LBUTTONUP, MK_CONTROL, At(70, 50));
    grid.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
    EXPECT_EQ(std::string(seam.clipboardText.GetString()), "a\t \nc\t");
    seam.RunPostedMessages();
}

TEST_F(GridHost, PasteSplitsLinesAndFieldsAndSkipsReadOnlyMerges)
{
    Fill(5, 4);
    grid.SetCellCombine(3, 2, 0, 1, 1);
    struct Case {
        const char* clipboard;
        std::vector<std::pair<CCellID, const char*>> cells;
    };
    // Pasting starts at (2, 1). Commas and tabs both part fields, and two commas in a row count as
    // one, so "y" lands in column 2. The "4" meets the read-only merge and is dropped. In the last
    // case the blanks round "p" go, "s" has no column left, and the empty line still takes up row
    // 3.
    const Case cases[] = {
        {"1,2\n3\t4", {{CCellID(2, 1), "1"}, {CCellID(2, 2), "2"}, {CCellID(3, 1), "3"}, {CCellID(3, 2), "r3c2"}}},
        {"x,,y", {{CCellID(2, 1), "x"}, {CCellID(2, 2), "y"}, {CCellID(2, 3), "r2c3"}}},
        {" p ,q,r,s\n\nt", {{CCellID(2, 1), "p"}, {CCellID(2, 3), "r"}, {CCellID(3, 1), ""}, {CCellID(4, 1), "t"}}},
    };
    for (const Case& c : cases) {
        // Refilling gives each case the original texts again, which the checks for untouched cells
        // rely on.
        Fill(5, 4);
        grid.SetFocusCell(2, 1);
        seam.clipboardHasText = TRUE;
        seam.clipboardText = c.clipboard;
        grid.SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
        for (const auto& [cell, text] : c.cells)
            EXPECT_EQ(grid.GetItemText(cell.row, cell.col), CString(text))
                << c.clipboard << " " << cell.row << "," << cell.col;
    }
}

TEST_F(GridHost, CutOnlyOnAnEditableGrid)
{
    Fill(4, 4);
    grid.SetSelectedRange(1, 1, 1, 2);
    grid.SetEditable(FALSE);
    // On a grid that is not editable, cutting neither copies nor empties the cells.
    grid.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_FALSE(seam.clipboardHasText);
    EXPECT_EQ(grid.GetItemText(1, 1), CString("r1c1"));
    grid.SetEditable(TRUE);
    grid.SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
    EXPECT_EQ(std::string(seam.clipboardText.GetString()), "r1c1\tr1c2");
    EXPECT_EQ(grid.GetItemText(1, 2), CString());
}

TEST_F(GridHost, DragMovesWithoutCtrlAndCopiesWithIt)
{
    for (const UINT keys : {0u, static_cast<UINT>(MK_CONTROL)}) {
        Fill(5, 4);
        grid.EnableDragAndDrop(TRUE);
        grid.SetSelectedRange(1, 1, 1, 1);
        // The focus is kept off the dragged cell, because a press on the focus cell opens the
        // editor.
        grid.SetFocusCell(1, 2);
        host.SetForegroundWindow();
        QApplication::processEvents();
        grid.SetFocus();
        // Checked before the drag, so that a window without the keyboard focus fails here and not
        // in a puzzling way later.
        ASSERT_EQ(CWnd::GetFocus(), &grid);
        // The answer must be ready before the mouse moves. The drop point (130, 70) lies in cell
        // (3, 2), and keys tells whether Ctrl is held at the drop.
        seam.AnswerDragDrop(&grid, POINT{130, 70}, keys);
        grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(70, 30));
        grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(75, 35));
        grid.SendMessage(WM_LBUTTONUP, 0, At(75, 35));
        EXPECT_EQ(grid.GetItemText(3, 2), CString("r1c1")) << keys;
        // The source cell keeps its text after a copy and is empty after a move.
        EXPECT_EQ(grid.GetItemText(1, 1), CString(keys ? "r1c1" : "")) << keys;
        seam.RunPostedMessages();
    }
}

TEST_F(GridHost, PrintsEveryPageItCountedToThePrintFile)
{
    QTemporaryDir folder;
    // The output file has to be set before Print is called.
    seam.printFile = CString(folder.filePath("grid.pdf"));
    Fill(101, 4);
    seam.AnswerPrintDialog(TRUE);
    grid.Print();
    QFile pdf(seam.printFile.toQString());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // Page objects are counted by the character after the name, so that the "/Type /Pages" node of
    // the page tree is not taken for a page.
    const int pages = static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") +
                                       bytes.count("/Type /Page/") + bytes.count("/Type /Page>"));
    EXPECT_GT(pages, 1);
    EXPECT_EQ(seam.printDialogs, 1);
}

TEST_F(GridHost, TitleTipShowsOnlyTextsThatDoNotFit)
{
    Fill(5, 4);
    grid.SetItemText(1, 1, "a text far too long for its cell");
    // The block has three columns, and its text is too long for one of them but fits in all three.
    grid.SetCellCombine(2, 1, 0, 2, 0);
    grid.SetItemText(2, 1, "fits in three cells");
    host.SetForegroundWindow();
    QApplication::processEvents();
    grid.SetFocus();
    struct Case {
        CPoint point;
        bool shown;
        const char* text;
    };
    const Case cases[] = {
        {{70, 30}, true, " a text far too long for its cell "},
        {{70, 70}, false, ""},   // an ordinary cell whose text fits
        {{190, 50}, false, ""},  // over a covered cell: the master's text against the whole block
    };
    for (const Case& c : cases) {
        grid.SendMessage(WM_MOUSEMOVE, 0, At(c.point.x, c.point.y));
        CTitleTip& shownTip = TitleTipOf(grid);
        EXPECT_EQ(shownTip.IsWindowVisible() != FALSE, c.shown) << c.point.x << "," << c.point.y;
        if (c.shown) {
            EXPECT_EQ(shownTip.GetShownText(), CString(c.text));
        }
        // A tip left open would make the next case look as if it had shown one.
        shownTip.HideTip();
    }
}

// A grid that edits its second column by choosing from a list.
class CChoiceGrid : public CGridCtrl {
protected:
    void CreateInPlaceEditControl(CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol, LPCTSTR szText,
                                  int nChar) override
    {
        // The other columns keep the ordinary editor.
        if (nCol != 2) {
            CGridCtrl::CreateInPlaceEditControl(rect, dwStyle, nID, nRow, nCol, szText, nChar);
            return;
        }
        // A drop-down list counts its opened part in its height, so the rectangle gets 100 pixels
        // more than the cell.
        CRect list(rect.left, rect.top, rect.right, rect.bottom + 100);
        // Passing nID on lets the list be found under the same id as the ordinary editor.
        new CInPlaceDropList(this, list, CBS_DROPDOWNLIST, nID, nRow, nCol, {"北", "南"}, CString(szText),
                             static_cast<UINT>(nChar));
    }
};

TEST_F(GridHost, DropListEndsTheEditWithTheChosenText)
{
    CChoiceGrid choices;
    // The id differs from IDC_GRID, so the host does not record the notices of this second grid.
    ASSERT_TRUE(choices.Create(CRect(0, 0, 300, 200), &host, 1101));
    choices.SetRowCount(3);
    choices.SetColumnCount(3);
    choices.SetFixedRowCount(1);
    choices.SetFixedColumnCount(1);
    choices.SetItemText(1, 2, "南");
    choices.SetFocusCell(1, 2);
    // A real Return key sends both a key message and a character, so the test sends the two in
    // that order.
    choices.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    choices.SendMessage(WM_CHAR, VK_RETURN, 0);
    auto* list = dynamic_cast<CInPlaceDropList*>(choices.GetDlgItem(IDC_INPLACE_EDIT));
    ASSERT_NE(list, nullptr);
    // The list opens on the cell's present text, 南, which is its second entry.
    EXPECT_EQ(list->GetCurSel(), 1);
    list->PickItem(0);
    MSG msg;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(list->PreTranslateMessage(&msg));
    seam.RunPostedMessages();
    EXPECT_EQ(choices.GetItemText(1, 2), CString("北"));
    // An edit ended with a new text also marks the cell as modified.
    EXPECT_TRUE(choices.GetModified(1, 2));
}

TEST_F(GridHost, DoubleClickOnADivideSizesTheColumnToItsWidestText)
{
    Fill(4, 4);
    grid.SetItemText(2, 1, "a much wider text than the others");
    // The column ends at x = 120, and the move sets the mode that the double click relies on.
    grid.SendMessage(WM_MOUSEMOVE, 0, At(119, 10));  // 1 pixel left of column 1's right edge
    ASSERT_EQ(grid.GetMouseMode(), CGridCtrl::MOUSE_OVER_COL_DIVIDE);
    grid.SendMessage(WM_LBUTTONDBLCLK, 0, At(119, 10));
    CClientDC dc(&grid);
    // The text is measured in the grid's own font, and the old font goes back into the device
    // context afterwards.
    CFont* old = dc.SelectObject(grid.GetFont());
    const int textWidth = dc.GetTextExtent("a much wider text than the others").cx;
    dc.SelectObject(old);
    // The fitted width is that of the widest text plus four margins.
    EXPECT_EQ(grid.GetColumnWidth(1), textWidth + 4 * grid.GetMargin());
    EXPECT_EQ(grid.GetColumnWidth(2), 60);
}

TEST_F(GridHost, MergedHeadingScrolledSidewaysKeepsItsRightEdge)
{
    Fill(6, 12);
    // The merged heading spans columns 1 to 4. One step to the right hides column 1, so columns 2
    // to 4 fill x 60 to 239.
    grid.SetFixedCellCombine(0, 1, 0, 3);
    grid.SetItemBkColour(0, 1, RGB(255, 0, 0));
    grid.SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    ASSERT_EQ(grid.GetTopleftNonFixedCell().col, 2);
    // Columns 2 to 4 of the heading remain, from the fixed column's edge to column 4's right edge.
    const QImage picture = Picture(grid);
    // The points are taken at y = 3, near the top edge and away from the heading's text. The one
    // at 245 already lies in column 5.
    for (const int x : {65, 150, 235})
        EXPECT_TRUE(IsRed(picture.pixel(x, 3))) << x;
    EXPECT_FALSE(IsRed(picture.pixel(245, 3)));
    EXPECT_EQ(grid.GetItemFormat(0, 1), 0u);  // the centring is the drawing's, not the cell's
}

}  // namespace grid_view_test
