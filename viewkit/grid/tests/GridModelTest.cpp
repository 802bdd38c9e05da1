/*
 * Checks the grid's data rather than its painting: merges, formats, modified flags, column widths,
 * fonts, sorting, searching and saving. The plain tests build a CGridCtrl with one fixed row and
 * one fixed column, call it directly and read the cells back, without creating a window. Those on
 * GridHost use the grid of a shown dialog, where the client width, the message boxes recorded by
 * the seam and window messages are available. Several tests run a table of cases, either on a
 * fresh grid for each case or on one grid that has to be back in its starting state between them.
 */
#include "GridHost.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <vector>

namespace grid_model_test {

// The position of a cell, followed by the merge values expected in it. The extents are set in the
// master alone; a join is 1 where the block goes on to the right or below; covered cells name
// their master, and other cells hold 0, 0 there.
struct MergeFields {
    int row, col;
    int extraRows, extraCols, joinRight, joinBottom, covered, masterRow, masterCol;
};

// The assertion on the pointer leaves just this function when it fails, so the caller goes on with
// its next cell. The trace names the cell in the failures that follow it.
void ExpectFields(CGridCtrl& grid, const MergeFields& want)
{
    const CGridCell* cell = grid.GetCellP(want.row, want.col);
    ASSERT_NE(cell, nullptr);
    SCOPED_TRACE(testing::Message() << "cell " << want.row << "," << want.col);
    EXPECT_EQ(cell->m_nExtraRows, want.extraRows);
    EXPECT_EQ(cell->m_nExtraCols, want.extraCols);
    EXPECT_EQ(cell->m_nJoinRight, want.joinRight);
    EXPECT_EQ(cell->m_nJoinBottom, want.joinBottom);
    EXPECT_EQ(cell->m_nCovered, want.covered);
    EXPECT_EQ(cell->m_nMasterRow, want.masterRow);
    EXPECT_EQ(cell->m_nMasterCol, want.masterCol);
}

TEST(GridModel, BodyMergeSetsMasterAndCoveredCellsAndUndoFromMasterOnly)
{
    CGridCtrl grid(6, 5, 1, 1);
    // Negative extents merge the same block as positive ones.
    for (const auto& [extraRows, extraCols] : {std::pair{1, 2}, std::pair{-1, -2}}) {
        // Extents count the rows and columns beyond the master, so 1 and 2 make a block of rows 2
        // to 3 and columns 1 to 3. The second pass uses the same grid and therefore also needs the
        // first undo to have been complete.
        grid.SetCellCombine(2, 1, extraRows, extraCols, 0);
        // Cell (2, 3) is in the last column of the block and joins downwards only; (3, 3), the far
        // corner, joins nothing. Cell (4, 1) lies just under the block and has to stay untouched.
        const MergeFields merged[] = {
            {2, 1, 1, 2, 1, 1, 0, 0, 0}, {2, 2, 0, 0, 1, 1, 1, 2, 1}, {2, 3, 0, 0, 0, 1, 1, 2, 1},
            {3, 1, 0, 0, 1, 0, 1, 2, 1}, {3, 3, 0, 0, 0, 0, 1, 2, 1}, {4, 1, 0, 0, 0, 0, 0, 0, 0},
        };
        for (const MergeFields& want : merged)
            ExpectFields(grid, want);
        grid.UndoCellCombine(3, 3);  // a covered cell undoes nothing
        ExpectFields(grid, merged[4]);
        grid.UndoCellCombine(2, 1);
        // The undo has to clear the covered cells together with the master, so every value is
        // expected to be 0.
        for (const MergeFields& cell : merged)
            ExpectFields(grid, {cell.row, cell.col, 0, 0, 0, 0, 0, 0, 0});
    }
}

TEST(GridModel, MergesThatCannotBeMadeChangeNothing)
{
    struct Case {
        const char* why;
        int row, col, extraRows, extraCols;
    };
    // The merge already there holds rows 2 to 3 and columns 1 to 2. The first case would take rows
    // 3 to 4 and columns 2 to 3 and meets it in (3, 2); the second reaches down to its master (2,
    // 1). The far corner of the fifth would be (5, 5), one column past the last.
    const Case refused[] = {
        {"overlaps the existing merge at its corner", 3, 2, 1, 1},
        {"overlaps the existing merge at its master", 1, 1, 1, 0},
        {"master in a fixed row", 0, 2, 1, 1},
        {"master in a fixed column", 2, 0, 0, 1},
        {"far corner outside the grid", 4, 3, 1, 2},
        {"master outside the grid", 6, 1, 0, 0},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.why);
        // A new grid for each case, so that a merge wrongly made in one cannot spoil the counts of
        // the next.
        CGridCtrl grid(6, 5, 1, 1);
        grid.SetCellCombine(2, 1, 1, 1, 0);
        grid.SetCellCombine(c.row, c.col, c.extraRows, c.extraCols, 0);
        // Counting over the whole grid finds a stray mark anywhere. The 2 x 2 block made first
        // accounts for one master and three covered cells.
        int masters = 0, covered = 0;
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 5; ++col) {
                masters += grid.GetCellP(row, col)->IsMaster() ? 1 : 0;
                covered += grid.GetCellP(row, col)->m_nCovered;
            }
        }
        EXPECT_EQ(masters, 1);
        EXPECT_EQ(covered, 3);
    }
}

TEST(GridModel, HeadingMergeNeedsItsLastCellFixed)
{
    CGridCtrl grid(5, 7, 1, 1);
    grid.SetFixedCellCombine(0, 2, 0, 3);  // the heading row, columns 2 to 5
    EXPECT_EQ(grid.GetCellP(0, 2)->m_nExtraCols, 3);
    EXPECT_EQ(grid.GetCellP(0, 5)->m_nCovered, 1);
    EXPECT_EQ(grid.GetCellP(0, 5)->m_nJoinRight, 0);  // heading cells draw their own borders

    CGridCtrl body(5, 7, 1, 1);
    body.SetFixedCellCombine(0, 2, 1, 1);  // its last cell (1, 3) lies in the body
    // The refusal has to come before anything is written: neither end of the block may carry a
    // mark.
    EXPECT_FALSE(body.GetCellP(0, 2)->IsMaster());
    EXPECT_EQ(body.GetCellP(1, 3)->m_nCovered, 0);
}

TEST(GridModel, ReadOnlyMergeIsNotEditableAnywhereInTheBlock)
{
    CGridCtrl grid(5, 5, 1, 1);
    // The last argument, 1, makes the block read-only, and the loop asks its covered cells as well
    // as the master.
    grid.SetCellCombine(1, 1, 1, 1, 1);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 2; ++col)
            EXPECT_FALSE(grid.IsCellEditable(row, col)) << row << "," << col;
    EXPECT_TRUE(grid.IsCellEditable(3, 3));
    // A single cell is locked through its state, without any merge.
    grid.SetItemState(3, 3, GVIS_READONLY);
    EXPECT_FALSE(grid.IsCellEditable(3, 3));
}

TEST(GridModel, RowsTakeTheFormatOfTheRowAboveAndInsertionRulesHold)
{
    CGridCtrl grid(3, 3, 1, 1);
    grid.SetItemFormat(2, 1, DT_RIGHT);
    // Row 3 is new and takes its formats from row 2, column by column: right-aligned in column 1
    // and 0 in column 2.
    grid.SetRowCount(4);
    EXPECT_EQ(grid.GetItemFormat(3, 1), DT_RIGHT);
    EXPECT_EQ(grid.GetItemFormat(3, 2), 0u);
    EXPECT_EQ(grid.InsertColumn("new", DT_CENTER, 3), -1);  // the column count itself is refused
    // -1 appends the column and the return value is its index. The heading gets the text, and the
    // body cells get the format too.
    EXPECT_EQ(grid.InsertColumn("new", DT_CENTER, -1), 3);
    EXPECT_EQ(grid.GetItemText(0, 3), CString("new"));
    EXPECT_EQ(grid.GetItemFormat(2, 3), static_cast<UINT>(DT_CENTER));
    // Column 0 was the one fixed column, so the fixed count has to drop with it.
    EXPECT_TRUE(grid.DeleteColumn(0));
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    // Four rows are numbered 0 to 3, so 4 is refused.
    EXPECT_FALSE(grid.DeleteRow(4));
}

TEST(GridModel, ModifiedFlagsOfCellsAndGrid)
{
    CGridCtrl grid(4, 4, 1, 1);
    // Marking one cell marks the grid as well.
    grid.SetModified(TRUE, 2, 2);
    EXPECT_TRUE(grid.GetModified(2, 2));
    EXPECT_TRUE(grid.GetModified());
    // The cell (1, 3) below stays unmarked, which shows that the column is not used in this case.
    grid.SetModified(TRUE, 0, 3);  // row 0 means the whole grid
    EXPECT_FALSE(grid.GetModified(1, 3));
    // Clearing with -1, -1 takes back the flag of the grid and those of the cells.
    grid.SetModified(FALSE, -1, -1);
    EXPECT_FALSE(grid.GetModified(2, 2));
    EXPECT_FALSE(grid.GetModified());
}

TEST_F(GridHost, ExpandColumnsToFitSpreadsSpareWidthFromTheFirstColumns)
{
    CRect client;
    grid.GetClientRect(&client);
    struct Case {
        long spare;
        std::vector<int> widths;
    };
    // A spare width of 10 over three columns is 3 each with 1 left over for the first, so 4, 3, 3.
    // A negative spare shrinks the columns by the same rule, and a spare of 2 leaves the third as
    // it was.
    for (const Case& c : {Case{10, {4, 3, 3}}, Case{-10, {-4, -3, -3}}, Case{2, {1, 1, 0}}}) {
        grid.SetRowCount(1);
        grid.SetColumnCount(3);
        const int base = static_cast<int>((client.Width() - c.spare) / 3);
        // The first column takes the remainder of the division, so the three widths add up to the
        // client width less the spare exactly.
        const int first = static_cast<int>(client.Width() - c.spare) - 2 * base;
        grid.SetColumnWidth(0, first);
        grid.SetColumnWidth(1, base);
        grid.SetColumnWidth(2, base);
        grid.ExpandColumnsToFit();
        EXPECT_EQ(grid.GetColumnWidth(0), first + c.widths[0]) << c.spare;
        EXPECT_EQ(grid.GetColumnWidth(1), base + c.widths[1]) << c.spare;
        EXPECT_EQ(grid.GetColumnWidth(2), base + c.widths[2]) << c.spare;
    }
}

TEST(GridModel, SortingMovesWholeRowsAndComparesHiddenTextsOfCoveredCells)
{
    CGridCtrl grid(6, 3, 1, 1);
    // The entry at 0 belongs to the heading row and is not used.
    const char* texts[] = {"", "b", "北", "a", "B", "10"};
    for (int row = 1; row < 6; ++row) {
        grid.SetItemText(row, 1, texts[row]);
        // The second column repeats the key with "!", and the height equals the row number, so a
        // row that was not moved as a whole shows up below.
        grid.SetItemText(row, 2, CString(texts[row]) + "!");
        grid.SetRowHeight(row, row);
    }
    grid.SetCellCombine(3, 1, 1, 0, 0);  // row 4's hidden text "B" still sorts as itself
    ASSERT_TRUE(grid.SortTextItems(1, TRUE));
    const char* ascending[] = {"10", "B", "a", "b", "北"};  // code order: digits, upper, lower, then GBK
    for (int row = 1; row < 6; ++row) {
        EXPECT_EQ(grid.GetItemText(row, 1), CString(ascending[row - 1])) << row;
        EXPECT_EQ(grid.GetItemText(row, 2), CString(ascending[row - 1]) + "!") << row;
    }
    // "10" came from row 5, whose height was 5.
    EXPECT_EQ(grid.GetRowHeight(1), 5);  // heights go with their rows
    grid.SortTextItems(1, FALSE);
    EXPECT_EQ(grid.GetItemText(1, 1), CString("北"));
    // The columns are 0 to 2, so 3 is refused.
    EXPECT_FALSE(grid.SortTextItems(3, TRUE));
}

TEST(GridModel, SortingByDataUsesTheComparisonFunction)
{
    CGridCtrl grid(5, 2, 1, 1);
    const LPARAM values[] = {0, 30, 10, 40, 20};
    for (int row = 1; row < 5; ++row)
        grid.SetItemData(row, 1, values[row]);
    // The difference fits an int for these small values. The third parameter is the caller's data,
    // which is not needed here.
    const auto compare = [](LPARAM a, LPARAM b, LPARAM) { return static_cast<int>(a - b); };
    ASSERT_TRUE(grid.SortItems(compare, 1, TRUE));
    // The values 10 to 40 must stand in rows 1 to 4, so the expected one is ten times the row.
    for (int row = 1; row < 5; ++row)
        EXPECT_EQ(grid.GetItemData(row, 1), 10 * row);
}

// Equal keys come out in the order the grid's quicksort has always left them in; rows
// outside the range stay. The texts "?" and "한" share their code, and each then sorts
// after the other.
TEST(GridModel, SortingLeavesEqualKeysInItsOwnOrderAndOnlyInItsRange)
{
    struct Case {
        std::vector<const char*> keys;
        bool byData;
        BOOL ascending;
        int low;
        int high;
        const char* order;  // the rows' tags from the first body row down
    };
    // The texts and the numbers both have twelve entries for body rows 1 to 12, tagged A to L.
    const std::vector<const char*> mixed = {"b", "a", "b", "?", "a", "한", "c", "a", "b", "?", "10", "b"};
    const std::vector<const char*> numbers = {"2", "1", "2", "3", "1", "2", "1", "3", "2", "1", "2", "1"};
    // In the fourth case the rows with 1 are B, E, G, J and L and come out as L, B, J, G, E, so
    // equal keys do not keep their first order. In the third, A, B and J, K, L lie outside rows 3
    // to 9 and keep their places.
    const Case cases[] = {
        {mixed, false, TRUE, 1, -1, "KFJDHBECILAG"},   {mixed, false, FALSE, 1, -1, "GACLIHEBDJFK"},
        {mixed, false, TRUE, 3, 9, "ABFDEHCIGJKL"},    {numbers, true, TRUE, 1, -1, "LBJGEFCAIKDH"},
        {numbers, true, FALSE, 2, 11, "AHDCKFIEGJBL"},
    };
    const auto compare = [](LPARAM a, LPARAM b, LPARAM) { return a < b ? -1 : (a > b ? 1 : 0); };
    for (const Case& c : cases) {
        const int rows = static_cast<int>(c.keys.size()) + 1;
        CGridCtrl grid(rows, 3, 1, 1);
        for (int row = 1; row < rows; ++row) {
            grid.SetItemText(row, 1, c.keys[static_cast<size_t>(row - 1)]);
            // Texts that are no numbers give 0 here, which does not matter because just the number
            // cases sort by data.
            grid.SetItemData(row, 1, std::atoi(c.keys[static_cast<size_t>(row - 1)]));
            grid.SetItemText(row, 2, CString(QString(QChar('A' + row - 1))));
        }
        if (c.byData)
            grid.SortItems(compare, 1, c.ascending, 0, c.low, c.high);
        else
            grid.SortTextItems(1, c.ascending, c.low, c.high);
        CString order;
        // Reading the tags from the top down spells out which original row went where.
        for (int row = 1; row < rows; ++row)
            order += grid.GetItemText(row, 2);
        EXPECT_EQ(order, CString(c.order)) << c.byData << c.ascending << c.low << c.high;
    }
}

TEST(GridModel, NextItemSearchesItsDirectionOrTheWholeGrid)
{
    CGridCtrl grid(6, 6, 1, 1);
    // Two cells are selected and one is modified, so a search that mixed up the state bits would
    // find the wrong cell.
    grid.SetItemState(3, 4, GVIS_SELECTED);
    grid.SetItemState(5, 2, GVIS_SELECTED);
    grid.SetItemState(1, 1, GVIS_MODIFIED);
    struct Case {
        int row, col, flags;
        CCellID want;
    };
    // The start cell does not count: from (3, 4) to the right there is nothing although that cell
    // is selected, and from (5, 2) upwards the search begins in row 4. The last case has no
    // direction and finds nothing.
    const Case cases[] = {
        {3, 1, GVNI_TORIGHT | GVIS_SELECTED, CCellID(3, 4)},
        {3, 4, GVNI_TORIGHT | GVIS_SELECTED, CCellID(-1, -1)},
        {3, 4, GVNI_ALL | GVIS_SELECTED, CCellID(5, 2)},
        {3, 4, GVNI_AREA | GVIS_SELECTED, CCellID(-1, -1)},  // the area lies right of column 4
        {-1, -1, GVNI_ALL | GVIS_MODIFIED, CCellID(1, 1)},
        {5, 2, GVNI_ABOVE | GVIS_SELECTED, CCellID(-1, -1)},
        {1, 4, GVNI_BELOW | GVIS_SELECTED, CCellID(3, 4)},
        {5, 5, GVNI_TOLEFT | GVIS_SELECTED, CCellID(5, 2)},
        {3, 1, GVIS_SELECTED, CCellID(-1, -1)},
    };
    for (const Case& c : cases) {
        // GetNextItem takes a non-const reference, so the start has to be a variable.
        CCellID start(c.row, c.col);
        const CCellID found = grid.GetNextItem(start, c.flags);
        EXPECT_EQ(found.row, c.want.row) << std::hex << c.flags << " from " << std::dec << c.row << "," << c.col;
        EXPECT_EQ(found.col, c.want.col) << std::hex << c.flags << " from " << std::dec << c.row << "," << c.col;
    }
}

TEST_F(GridHost, SavedGridLoadsBackIntoTheSameCells)
{
    Fill(4, 3);
    // An empty text and a double-byte text are the two that a text file could easily lose.
    grid.SetItemText(2, 2, "");
    grid.SetItemText(3, 1, "中文");
    QTemporaryDir folder;
    const CString path = CString(folder.filePath("grid.csv"));
    ASSERT_TRUE(grid.Save(path));
    grid.SetItemText(3, 2, "a,b");  // a comma splits the text over two cells
    ASSERT_TRUE(grid.Save(CString(folder.filePath("comma.csv"))));

    // It is the same grid, whose cell (3, 2) now holds "a,b". Finding "r3c2" there again shows
    // that Load replaces the texts.
    CGridCtrl& loaded = grid;
    ASSERT_TRUE(loaded.Load(path));
    ASSERT_EQ(loaded.GetRowCount(), 4);
    ASSERT_EQ(loaded.GetColumnCount(), 3);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            CString want;
            want.Format("r%dc%d", row, col);
            if (row == 2 && col == 2)
                want = "";
            if (row == 3 && col == 1)
                want = "中文";
            EXPECT_EQ(loaded.GetItemText(row, col), want) << row << "," << col;
        }
    }
    ASSERT_TRUE(loaded.Load(CString(folder.filePath("comma.csv"))));
    EXPECT_EQ(loaded.GetItemText(3, 2), CString("a"));
    // The loads so far were silent; the missing file below returns FALSE and shows a single
    // message box.
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_FALSE(loaded.Load(CString(folder.filePath("missing.csv"))));
    EXPECT_EQ(seam.messageBoxes.size(), 1u);
}

TEST_F(GridHost, ACellKeepsItsOwnFontUntilTheGridsFontChanges)
{
    Fill(4, 4);
    // A copy is kept, as the tests below compare with the font from before the changes.
    const LOGFONT gridFont = *grid.GetItemFont(1, 1);
    LOGFONT bold = gridFont;
    bold.lfWeight = FW_BOLD;
    bold.lfFaceName = "Serif";
    ASSERT_TRUE(grid.SetItemFont(2, 2, &bold));
    EXPECT_EQ(grid.GetItemFont(2, 2)->lfWeight, FW_BOLD);
    EXPECT_EQ(grid.GetItemFont(2, 2)->lfFaceName, CString("Serif"));
    // The neighbouring cell still shows the grid's font.
    EXPECT_EQ(grid.GetItemFont(2, 3)->lfFaceName, gridFont.lfFaceName);
    GV_ITEM item;
    item.row = 2;
    item.col = 2;
    // The mask limits the record to the font, so SetItem below hands over the font and not a text.
    item.mask = GVIF_FONT;
    ASSERT_TRUE(grid.GetItem(&item));
    EXPECT_EQ(item.lfFont.lfWeight, FW_BOLD);
    // A font given through an item record is the cell's own as well.
    item.col = 3;
    ASSERT_TRUE(grid.SetItem(&item));
    EXPECT_EQ(grid.GetItemFont(2, 3)->lfWeight, FW_BOLD);
    // The added rows start with the grid's font and not with the bold one of row 2.
    grid.SetRowCount(6);
    EXPECT_EQ(grid.GetItemFont(5, 2)->lfWeight, gridFont.lfWeight);

    LOGFONT larger = gridFont;
    larger.lfHeight = gridFont.lfHeight * 2;
    CFont font;
    font.CreateFontIndirect(&larger);
    grid.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font)), 0);
    // The other cells are compared with what cell (1, 1) reports now, not with the font that was
    // sent.
    const LOGFONT changed = *grid.GetItemFont(1, 1);
    EXPECT_NE(changed.lfHeight, gridFont.lfHeight);
    // Two cells that had fonts of their own, one in a row added later and one heading cell must
    // all follow the new font.
    for (const auto& [row, col] : {std::pair{2, 2}, std::pair{2, 3}, std::pair{5, 2}, std::pair{0, 0}}) {
        EXPECT_EQ(grid.GetItemFont(row, col)->lfHeight, changed.lfHeight) << row << "," << col;
        EXPECT_EQ(grid.GetItemFont(row, col)->lfWeight, changed.lfWeight) << row << "," << col;
    }
}

}  // namespace grid_model_test
