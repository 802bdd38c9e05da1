// What a list keeps for each row (texts, item data, check box, selection, the
// selection mark) when its rows are sorted, inserted, deleted or searched, and
// what its view shows of them.
#include "ExampleDialog.h"
#include "SeamFixture.h"

#include <QTableView>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace list_rows_test {

using Rows = std::vector<std::string>;

// A row as "texts|data|check|view's box|selected"; the mark follows the rows.
Rows Describe(CListCtrl& list)
{
    // The cast is unchecked, so the helper holds only for a list whose widget is a QTableView.
    auto* view = static_cast<QTableView*>(list.widget());
    Rows rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // Each column's text gets its own closing bar, so the columns can be counted from the
        // line. With three columns the first row of Fill reads "103|c||3|off|shown off|selected":
        // "103", "c", an empty third cell, then the item data 3.
        std::string line;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            line += list.GetItemText(row, column).toQString().toStdString() + "|";
        // The check is read twice, from the list's own state and from the role the view paints by,
        // so a line with "on|shown off" would mean that the two have drifted apart. A row without
        // the role counts as "shown off", since an invalid QVariant converts to 0.
        const QVariant box = view->model()->index(row, 0).data(Qt::CheckStateRole);
        line += std::to_string(list.GetItemData(row)) + (list.GetCheck(row) ? "|on" : "|off") +
                (box.toInt() == Qt::Checked ? "|shown on" : "|shown off") +
                (list.GetItemState(row, LVIS_SELECTED) ? "|selected" : "");
        rows.push_back(line);
    }
    // The mark is a line of its own after the rows, so a list without rows still gives one entry,
    // "mark -1".
    rows.push_back("mark " + std::to_string(list.GetSelectionMark()));
    return rows;
}

// It is given the item data of two rows, and its last argument is the value passed to SortItems.
// Comparing instead of subtracting keeps the sign right where an LPARAM is wider than an int. Data
// 1 against 3 gives -1, turned to 1 when descending.
int ByData(LPARAM first, LPARAM second, LPARAM descending)
{
    const int order = first < second ? -1 : (first > second ? 1 : 0);
    return descending ? -order : order;
}

// Four rows out of order, the second cell of one never set; rows 1 and 3
// checked, rows 0 and 2 selected, the mark on row 2.
void Fill(CListCtrl& list)
{
    // The data repeat the order of the keys (101 has 1, 104 has 4), so a sort by data can be read
    // off the first texts, and data left behind by its row shows at once.
    const struct {
        const char* key;
        const char* kind;
        DWORD_PTR data;
    } rows[] = {{"103", "c", 3}, {"101", "a", 1}, {"104", nullptr, 4}, {"102", "b", 2}};
    for (const auto& row : rows) {
        // The row is appended, and the index InsertItem returns is the one the text and data below
        // go to.
        const int at = list.InsertItem(list.GetItemCount(), row.key);
        if (row.kind)
            list.SetItemText(at, 1, row.kind);
        list.SetItemData(at, row.data);
    }
    // Checks, selection and mark go by row index, so they are set only when all four rows stand in
    // their final places.
    list.SetCheck(1);
    list.SetCheck(3);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SetSelectionMark(2);
}

using ListRowsTest = SeamTest;

// Sorting, inserting and deleting move each row's data, check, selection and
// the mark with the row, without telling the parent of selection changes.
TEST_F(ListRowsTest, RowsKeepTheirStateThroughReorderInsertAndDelete)
{
    struct Case {
        const char* name;
        std::function<void(CListCtrl&)> act;
        Rows expected;
    };
    // Row 2, key 104, carries the mark, and each case tells where it goes. Sorting takes it to 3,
    // or to 0 when descending. One row inserted at 1 makes it 3, three rows make it 5, and
    // deleting row 0 makes it 1. Rows inserted at 9 land at the end, as rows 4 and 5, and leave it
    // at 2. Only when its own row is deleted does it become -1.
    const Case cases[] = {
        {"sort by data",
         [](CListCtrl& l) { l.SortItems(ByData, 0); },
         {"101|a||1|on|shown on", "102|b||2|on|shown on", "103|c||3|off|shown off|selected",
          "104|||4|off|shown off|selected", "mark 3"}},
        {"sort by data, descending",
         [](CListCtrl& l) { l.SortItems(ByData, 1); },
         {"104|||4|off|shown off|selected", "103|c||3|off|shown off|selected", "102|b||2|on|shown on",
          "101|a||1|on|shown on", "mark 0"}},
        {"insert between",
         [](CListCtrl& l) { l.InsertItem(1, "100"); },
         {"103|c||3|off|shown off|selected", "100|||0|off|shown off", "101|a||1|on|shown on",
          "104|||4|off|shown off|selected", "102|b||2|on|shown on", "mark 3"}},
        {"insert three between",
         [](CListCtrl& l) { l.InsertItems(1, 3); },
         {"103|c||3|off|shown off|selected", "|||0|off|shown off", "|||0|off|shown off", "|||0|off|shown off",
          "101|a||1|on|shown on", "104|||4|off|shown off|selected", "102|b||2|on|shown on", "mark 5"}},
        {"insert two past the end",
         [](CListCtrl& l) { l.InsertItems(9, 2); },
         {"103|c||3|off|shown off|selected", "101|a||1|on|shown on", "104|||4|off|shown off|selected",
          "102|b||2|on|shown on", "|||0|off|shown off", "|||0|off|shown off", "mark 2"}},
        {"delete a selected row above the mark",
         [](CListCtrl& l) { l.DeleteItem(0); },
         {"101|a||1|on|shown on", "104|||4|off|shown off|selected", "102|b||2|on|shown on", "mark 1"}},
        {"delete the marked row",
         [](CListCtrl& l) { l.DeleteItem(2); },
         {"103|c||3|off|shown off|selected", "101|a||1|on|shown on", "102|b||2|on|shown on", "mark -1"}},
        {"delete all", [](CListCtrl& l) { l.DeleteAllItems(); }, {"mark -1"}},
    };
    // Every case gets a new dialog and a new Fill, so none depends on what an earlier one did to
    // the rows.
    for (const Case& c : cases) {
        CExampleDlg dialog;
        ASSERT_TRUE(dialog.Create(9001));
        Fill(dialog.m_list);
        // Whatever filling the list reported is dropped here, so the check for no events below is
        // about the action alone.
        dialog.events.clear();
        c.act(dialog.m_list);
        EXPECT_EQ(Describe(dialog.m_list), c.expected) << c.name;
        EXPECT_EQ(dialog.events, std::vector<std::string>()) << c.name;
        // The expected count comes from the expected lines themselves: 2 after a sort, 1 after a
        // selected row is deleted, 0 for the emptied list. The "mark" line never ends in
        // "|selected" and so is not counted.
        EXPECT_EQ(dialog.m_list.GetSelectedCount(),
                  static_cast<UINT>(std::count_if(c.expected.begin(), c.expected.end(),
                                                  [](const std::string& r) { return r.ends_with("|selected"); })))
            << c.name;
        dialog.DestroyWindow();
    }
}

// Rows inserted together show as rows inserted one by one, and the view hears of them once.
TEST_F(ListRowsTest, RowsInsertedTogetherAreToldOnce)
{
    // Each value is followed by "/1" or "/0" for whether the variant is valid, because an invalid
    // variant and an empty string both turn into empty text and would otherwise compare equal.
    const auto shown = [](CListCtrl& list) {
        QAbstractItemModel* model = static_cast<QTableView*>(list.widget())->model();
        std::vector<std::string> cells;
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                for (int role : {Qt::DisplayRole, Qt::TextAlignmentRole, Qt::CheckStateRole})
                    cells.push_back(model->index(row, column).data(role).toString().toStdString() + "/" +
                                    std::to_string(model->index(row, column).data(role).isValid()));
        return cells;
    };
    CExampleDlg one;
    ASSERT_TRUE(one.Create(9001));
    Fill(one.m_list);
    // Each blank row goes in at 1 and pushes the earlier ones down. As they are all alike, the
    // result must equal one insertion of three.
    for (int row = 0; row < 3; ++row)
        one.m_list.InsertItem(1, "");

    CExampleDlg together;
    ASSERT_TRUE(together.Create(9001));
    Fill(together.m_list);
    std::vector<std::pair<int, int>> inserted;
    // Connected only after Fill, so the four rows it adds are not among the recorded ranges.
    QObject::connect(static_cast<QTableView*>(together.m_list.widget())->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    // The answer is the index of the first new row. The single signal spans rows 1 to 3, both ends
    // included.
    EXPECT_EQ(together.m_list.InsertItems(1, 3), 1);
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(Describe(together.m_list), Describe(one.m_list));
    EXPECT_EQ(shown(together.m_list), shown(one.m_list));
    // Inserting no rows is answered with -1, not with the position asked for.
    EXPECT_EQ(together.m_list.InsertItems(1, 0), -1);
    one.DestroyWindow();
    together.DestroyWindow();
}

// Columns inserted or deleted move the texts of the later columns; data and checks stay with the rows.
TEST_F(ListRowsTest, ColumnsMoveTheTextsBesideThem)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    CListCtrl& list = dialog.m_list;
    Fill(list);
    // Row -1 stands for all rows. State 0 under the selected mask clears the selection, so no line
    // below ends in "|selected", while the mark stays on row 2.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.InsertColumn(1, "新", LVCFMT_RIGHT, 40);
    list.SetItemText(2, 1, "x");
    EXPECT_EQ(Describe(list), (Rows{"103||c||3|off|shown off", "101||a||1|on|shown on", "104|x|||4|off|shown off",
                                    "102||b||2|on|shown on", "mark 2"}));
    // After the insertion the old second column stands at index 2, so this removes "c", "a" and
    // "b", and the "x" in column 1 stays where it is.
    list.DeleteColumn(2);
    EXPECT_EQ(Describe(list), (Rows{"103|||3|off|shown off", "101|||1|on|shown on", "104|x||4|off|shown off",
                                    "102|||2|on|shown on", "mark 2"}));
    // With three columns left, index 3 appends a column at the end.
    list.InsertColumn(3, "末", LVCFMT_LEFT, 40);
    list.SetItemText(3, 3, "y");
    // The keys go with column 0, and "x" and "y" each move one column left. The checks survive
    // although the view reads them from column 0, which is now another column.
    list.DeleteColumn(0);
    EXPECT_EQ(Describe(list),
              (Rows{"|||3|off|shown off", "|||1|on|shown on", "x|||4|off|shown off", "||y|2|on|shown on", "mark 2"}));
    dialog.DestroyWindow();
}

// Rows are found by their data or, ignoring case, by their first text, from after the start row.
TEST_F(ListRowsTest, FindItemSearchesDataAndFirstTexts)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    CListCtrl& list = dialog.m_list;
    // The first and last keys differ only in case, so the start row decides which of them a text
    // search returns.
    const char* keys[] = {"A-1", "b-2", "a-1"};
    for (int row = 0; row < 3; ++row) {
        list.InsertItem(row, keys[row]);
        list.SetItemData(row, static_cast<DWORD_PTR>(row + 1));
    }
    // The start row itself is skipped and the search does not wrap round: data 2 sits in row 1 and
    // is found from -1 but not from 1. From row 0 the text "a-1" gives row 2, from -1 it gives row
    // 0. The whole text must match, so "a" finds nothing.
    const struct {
        UINT flags;
        const char16_t* text;
        LPARAM data;
        int start;
        int expected;
    } cases[] = {
        {LVFI_PARAM, nullptr, 2, -1, 1}, {LVFI_PARAM, nullptr, 2, 1, -1}, {LVFI_PARAM, nullptr, 9, -1, -1},
        {LVFI_STRING, u"a-1", 0, -1, 0}, {LVFI_STRING, u"a-1", 0, 0, 2},  {LVFI_STRING, u"B-2", 0, -1, 1},
        {LVFI_STRING, u"a", 0, -1, -1},
    };
    for (const auto& c : cases) {
        LVFINDINFO find;
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.data;
        EXPECT_EQ(list.FindItem(&find, c.start), c.expected) << c.flags << " " << c.data << " from " << c.start;
    }
    dialog.DestroyWindow();
}

}  // namespace list_rows_test
