/*
 * Drives four kinds of list control inside one dialog and checks their cell text, sorting,
 * in-place editing and the messages the owner receives. The fixture creates a fresh dialog for
 * each of its tests, and OnInitDialog gives three of the lists their columns and attaches the
 * editors. A test then acts through ClickItem, ClickColumnHeader and TypeText and reads the
 * outcome back with GetItemText. The dialog's handlers append lines to events, so a test also sees
 * in which order the owner was told and what the cell held at that moment.
 */
#include "platform/listkit/CEditList.h"
#include "platform/listkit/CListCtrlEditBase.h"
#include "platform/listkit/CListCtrlEx.h"
#include "platform/listkit/CListReport.h"
#include "platform/listkit/CSortListCtrl.h"

#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace list_kit_test {

// A dialog with one list of each kind, answering as the business dialogs do.
class CListsDlg : public CDialog {
public:
    CListsDlg() : CDialog(9101) {}

    // The ids 3000, 3002 and 3155 come back in the message map, and 3000 in OnMeasureItem, so an
    // id changed here has to change there too.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, 3000, m_plain);
        DDX_Control(dx, 3001, m_sorted);
        DDX_Control(dx, 3002, m_report);
        DDX_Control(dx, 3155, m_editList);
    }

    BOOL OnInitDialog() override
    {
        // Runs first because the base call performs the data exchange that binds the list members
        // to their controls; columns can be inserted only after that.
        CDialog::OnInitDialog();
        m_plain.InsertColumn(0, "序号", LVCFMT_LEFT, 40);
        m_plain.InsertColumn(1, "用量", LVCFMT_LEFT, 80);
        m_plain.InsertColumn(2, "所交金额", LVCFMT_LEFT, 80);
        m_amountEdit.CreateEx(this, &m_plain, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, static_cast<UINT>(-1));
        m_amountEdit.Insert(2);
        // Column 2 is registered twice, yet the tests expect one editor and one "edited" event for
        // each accepted edit, so a repeated column must not count double.
        m_amountEdit.Insert(2);
        m_plain.InsertColumn(3, "备注", LVCFMT_LEFT, 80);
        m_remarkEdit.CreateEx(this, &m_plain, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, static_cast<UINT>(-1));
        m_remarkEdit.Insert(3);
        m_plain.InsertColumn(4, "应发", LVCFMT_LEFT, 80);
        // The setting belongs to this one editor: "12,000" typed in column 4 is written, while
        // m_amountEdit on column 2 refuses the same text.
        m_groupedEdit.AcceptSeparators();
        m_groupedEdit.CreateEx(this, &m_plain, WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, static_cast<UINT>(-1));
        m_groupedEdit.Insert(4);
        m_report.AddColumn("选择", 0, 40, -1, 15, 0);
        m_report.AddColumn("名称", 1, 80, -1, 15, 0);
        m_editList.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        // The current header count serves as the insert position, so the titles are appended in
        // order as columns 0 to 3.
        for (const char* title : {"选择", "缴费年份", "折扣", "费用"})
            m_editList.InsertColumn(m_editList.GetHeaderCtrl()->GetItemCount(), title, LVCFMT_LEFT, 80);
        // The numbers choose the editor a click opens: 1 gives the combo box on column 1, 0 the
        // plain edit on column 2, and 2 none, as on columns 0 and 3.
        m_editList.SetColumnType([](int column) { return column == 1 ? 1 : column == 2 ? 0 : 2; });
        return TRUE;
    }

    // Filled by the handlers below in the order they run. A test that checks several steps apart
    // has to clear it between them.
    std::vector<std::string> events;
    CListCtrlEx m_plain;
    CSortListCtrl m_sorted;
    CListReport m_report{1};
    CEditList m_editList;
    // The editors are declared after m_plain, so they are destroyed before the list they were
    // attached to.
    CListCtrlCurrencyEdit m_amountEdit;
    CListCtrlEdit m_remarkEdit;
    CListCtrlCurrencyEdit m_groupedEdit;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure)
    {
        // Only list 3000 gets this height; CurrencyEditorWritesTheCellAndTellsTheOwner reads it
        // back as the table's default section size.
        if (id == 3000)
            measure->itemHeight = 20;
        CDialog::OnMeasureItem(id, measure);
    }
    afx_msg void OnClickPlain(NMHDR* header, LRESULT* result)
    {
        // The call names the list and not an editor, so the clicked column decides which of the
        // three attached editors opens, if any.
        CListCtrlEditBase::OnOpen(&m_plain, header);
        *result = 0;
    }
    afx_msg LRESULT OnEdited(WPARAM wParam, LPARAM)
    {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(wParam);
        // The text is read from the list and not from info, so the event proves that the cell was
        // already written when the owner heard of it: "edited 0,2 12.50".
        events.push_back("edited " + std::to_string(info->item.iItem) + "," + std::to_string(info->item.iSubItem) +
                         " " + m_plain.GetItemText(info->item.iItem, info->item.iSubItem).toStdString());
        return 0;
    }
    afx_msg void OnClickReport(NMHDR* header, LRESULT* result)
    {
        const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
        // Reading the cell inside the handler shows the order of things: a check cell holding "0"
        // must already read "1" here.
        events.push_back("report click sees " + m_report.GetItemText(click->iItem, click->iSubItem).toStdString());
        *result = 0;
    }
    afx_msg void OnClickEditList(NMHDR* header, LRESULT* result)
    {
        const auto* click = reinterpret_cast<NMITEMACTIVATE*>(header);
        // The choices are rebuilt at each click. Without the removal a second click on column 1
        // would offer 2005 and 2006 twice, and a click elsewhere would leave the old years in
        // place.
        m_editList.m_strList.RemoveAll();
        if (click->iSubItem == 1) {
            for (const char* year : {"2005", "2006"})
                m_editList.m_strList.AddTail(year);
        }
        *result = 0;
    }
    afx_msg void OnEndEditList(NMHDR* header, LRESULT* result)
    {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        // Reads the list again, so the recorded text is the stored one. A cancelled edit is
        // expected to add no line here.
        events.push_back("end edit " + std::to_string(info->item.iItem) + "," + std::to_string(info->item.iSubItem) +
                         " " + m_editList.GetItemText(info->item.iItem, info->item.iSubItem).toStdString());
        *result = 0;
    }
};

// Two ways of reporting an edit meet in this map: the editors on the plain list send
// WM_LISTCTRL_EDITED, while the edit list sends LVN_ENDLABELEDIT as a notification.
BEGIN_MESSAGE_MAP(CListsDlg, CDialog)
    ON_WM_MEASUREITEM()
    ON_NOTIFY(NM_CLICK, 3000, OnClickPlain)
    ON_MESSAGE(WM_LISTCTRL_EDITED, OnEdited)
    ON_NOTIFY(NM_CLICK, 3002, OnClickReport)
    ON_NOTIFY(NM_CLICK, 3155, OnClickEditList)
    ON_NOTIFY(LVN_ENDLABELEDIT, 3155, OnEndEditList)
END_MESSAGE_MAP()

class ListKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt's test mode moves the standard paths to separate locations, so settings kept under
        // them do not mix with the user's own. It has to be on before a dialog is created.
        QStandardPaths::setTestModeEnabled(true);
        AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/listkit/tests/resources");
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(dialog.Create(9101));
        dialog.ShowWindow(SW_SHOW);
    }
    // SortListKeepsColumnWidths has destroyed the window itself by the time this runs, so the call
    // has to bear a dialog without a window.
    void TearDown() override { dialog.DestroyWindow(); }

    // Declared before the dialog, so it exists before the dialog is built and outlives it.
    UiSeam seam;
    CListsDlg dialog;
};

// Gives one column's texts from the top row down, so comparing the vector checks the row order as
// well as the contents. An empty list gives an empty vector.
std::vector<std::string> Column(CListCtrl& list, int column)
{
    std::vector<std::string> texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts.push_back(list.GetItemText(row, column).toStdString());
    return texts;
}

TEST(SortListOrder, ColumnKindsOrderTheirTexts)
{
    struct Case {
        int kind;
        const char* smaller;
        const char* larger;
    };
    // The pairs are chosen where kinds disagree: 9 comes before 10 as an integer, but "10" before
    // "9" as text. Parts are cut at the "-": "A1-9" and "A1-10" tie on "A1", then 9 is less than
    // 10. "A1" comes before "A1-1", and an empty decimal before "0".
    const Case cases[] = {
        {CSortListCtrl::SORT_INTEGER, "9", "10"},       {CSortListCtrl::SORT_INTEGER, "-3", "2"},
        {CSortListCtrl::SORT_DECIMAL, "2.5", "10.25"},  {CSortListCtrl::SORT_DECIMAL, "", "0"},
        {CSortListCtrl::SORT_DECIMAL, "-1.5", "-1.25"}, {CSortListCtrl::SORT_PARTS, "A1-9", "A1-10"},
        {CSortListCtrl::SORT_PARTS, "2-3-1", "10-1-1"}, {CSortListCtrl::SORT_PARTS, "A9-9", "B2-1"},
        {CSortListCtrl::SORT_PARTS, "A1", "A1-1"},      {CSortListCtrl::SORT_TEXT, "10", "9"},
    };
    for (const Case& c : cases) {
        // Each pair is compared both ways round, so a comparison that answers "less" whatever the
        // order fails.
        EXPECT_LT(CSortListCtrl::CompareCells(c.smaller, c.larger, c.kind, "-"), 0) << c.smaller << " < " << c.larger;
        EXPECT_GT(CSortListCtrl::CompareCells(c.larger, c.smaller, c.kind, "-"), 0) << c.larger << " > " << c.smaller;
    }
    // Decimals compare by value and not by spelling, so 1.50 and 1.5 are a tie.
    EXPECT_EQ(CSortListCtrl::CompareCells("1.50", "1.5", CSortListCtrl::SORT_DECIMAL, "-"), 0);
}

// A click on a heading sorts the rows above the kept totals; a second click reverses them.
TEST_F(ListKitTest, SortListSortsAboveItsTotals)
{
    CSortListCtrl& list = dialog.m_sorted;
    // Semicolons part the columns and a comma parts title from width, so the second piece makes
    // column 1 with a width of 80.
    ASSERT_TRUE(list.SetHeadings("序号,40;房间号,80;金额,60"));
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
    EXPECT_EQ(list.GetColumnWidth(1), 80);
    list.SetHeaderType(0, CSortListCtrl::SORT_INTEGER, "-");
    list.SetHeaderType(1, CSortListCtrl::SORT_PARTS, "-");
    list.SetHeaderType(2, CSortListCtrl::SORT_DECIMAL, "-");
    // Numbers the rows 1 to 5 as they are added. After the first sort row 0 must carry 2, the
    // number of "A1-9", which shows that item data moves with its row.
    DWORD_PTR data = 0;
    for (const char* row : {"1,A1-10,12.5", "2,A1-9,3", "3,A2-1,100.25", ",,", "合计,,115.75"}) {
        const int index = list.AddItem(row);
        list.SetItemData(index, ++data);
    }
    // Holds the last two rows, the blank one and the total, in place. Otherwise the empty amount
    // would sort before 3, and 115.75 would lead the reversed order.
    list.SetNoSortItem(2);

    list.ClickColumnHeader(1);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"A1-9", "A1-10", "A2-1", "", ""}));
    EXPECT_EQ(list.GetItemData(0), 2u);
    // A heading clicked for the first time sorts upwards, even though another column was sorted
    // just before.
    list.ClickColumnHeader(2);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"3", "12.5", "100.25", "", "115.75"}));
    // The second click turns round only the three rows above the kept ones: 3, 12.5, 100.25
    // becomes 100.25, 12.5, 3.
    list.ClickColumnHeader(2);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"100.25", "12.5", "3", "", "115.75"}));
    EXPECT_EQ(list.GetItemText(4, 0), CString("合计"));
}

// Column widths the operator set come back when the same list opens again.
TEST_F(ListKitTest, SortListKeepsColumnWidths)
{
    dialog.m_sorted.SetHeadings("名称,80;金额,60");
    dialog.m_sorted.LoadColumnInfo();
    dialog.m_sorted.SetColumnWidth(0, 133);
    // The next dialog reads the width once this window is gone, so it has to be stored by the time
    // this call returns.
    dialog.DestroyWindow();

    CListsDlg again;
    ASSERT_TRUE(again.Create(9101));
    // SetHeadings alone gives the widths in its text. LoadColumnInfo has to follow it to replace
    // 80 with 133; column 1 was not resized and stays at 60.
    again.m_sorted.SetHeadings("名称,80;金额,60");
    EXPECT_EQ(again.m_sorted.GetColumnWidth(0), 80);
    again.m_sorted.LoadColumnInfo();
    EXPECT_EQ(again.m_sorted.GetColumnWidth(0), 133);
    EXPECT_EQ(again.m_sorted.GetColumnWidth(1), 60);
    again.DestroyWindow();
}

// The plain list: text by row and column, 20-pixel rows, and the amount editor on its editable column.
TEST_F(ListKitTest, CurrencyEditorWritesTheCellAndTellsTheOwner)
{
    CListCtrlEx& list = dialog.m_plain;
    EXPECT_EQ(qobject_cast<QTableView*>(list.widget())->verticalHeader()->defaultSectionSize(), 20);
    list.InsertItem(0, "1");
    list.SetItemText(0, 2, "10.00");
    // A row or column outside the list reads as an empty text: there is no row -1, and the columns
    // end at 4.
    EXPECT_EQ(list.GetItemText(-1, 0), CString(""));
    EXPECT_EQ(list.GetItemText(0, 7), CString(""));

    // One click on row 0. The text is typed only if the editor opened, and cell is what column 2
    // must hold afterwards, whichever column was clicked.
    struct Step {
        int column;
        const char* typed;
        BOOL accept;
        const char* cell;
        std::vector<std::string> events;
    };
    // The steps share one row, so their order matters: the 12.50 written by the second is what the
    // third and fourth must find unchanged. Refused letters still tell the owner, with the old
    // text, while a dropped edit says nothing.
    const Step steps[] = {
        {1, "99", TRUE, "10.00", {}},  // column 1 is not editable
        {2, "12.50", TRUE, "12.50", {"edited 0,2 12.50"}},
        {2, "7", FALSE, "12.50", {}},                     // Esc drops the edit
        {2, "abc", TRUE, "12.50", {"edited 0,2 12.50"}},  // letters are no amount
    };
    for (const Step& step : steps) {
        dialog.events.clear();
        list.ClickItem(0, step.column);
        EXPECT_EQ(dialog.m_amountEdit.IsWindowVisible(), step.column == 2) << step.typed;
        if (dialog.m_amountEdit.IsWindowVisible()) {
            dialog.m_amountEdit.TypeText(step.typed);
            dialog.m_amountEdit.EndEdit(step.accept);
        }
        EXPECT_EQ(list.GetItemText(0, 2), CString(step.cell)) << step.typed;
        EXPECT_EQ(dialog.events, step.events) << step.typed;
        if (step.column == 1) {
            EXPECT_EQ(list.GetItemText(0, 1), CString(""));
        }
    }
}

// Thousands separators reach only the cells of an editor that takes them, and
// there only between groups of three digits; elsewhere the cell keeps its text.
TEST_F(ListKitTest, OnlyAnEditorThatTakesSeparatorsWritesThem)
{
    CListCtrlEx& list = dialog.m_plain;
    list.InsertItem(0, "1");
    struct Case {
        const char* typed;
        const char* plainCell;
        const char* groupedCell;
    };
    // The second text is expected in column 2, the third in column 4, and "10" means the typed
    // text was refused. "1,5" has one digit after the comma and "1,2345" has four, so both editors
    // refuse them; "12000" has no separator and passes both.
    const Case cases[] = {
        {"12,000", "10", "12,000"}, {"1,234.5", "10", "1,234.5"}, {"-1,000,000", "10", "-1,000,000"},
        {"1,5", "10", "10"},        {"12,00", "10", "10"},        {",500", "10", "10"},
        {"1,2345", "10", "10"},     {"12000", "12000", "12000"},  {"-0.5", "-0.5", "-0.5"},
    };
    for (const Case& c : cases) {
        for (auto [column, editor] : {std::pair<int, CListCtrlCurrencyEdit*>{2, &dialog.m_amountEdit},
                                      std::pair<int, CListCtrlCurrencyEdit*>{4, &dialog.m_groupedEdit}}) {
            // Both cells start each case at "10", so a refused text cannot be mistaken for the
            // result of the case before.
            list.SetItemText(0, column, "10");
            list.ClickItem(0, column);
            ASSERT_TRUE(editor->IsWindowVisible()) << column;
            editor->TypeText(c.typed);
            editor->EndEdit(TRUE);
        }
        // The two cells are joined, so one failure shows both editors: "12,000" must give
        // "10|12,000".
        EXPECT_EQ(list.GetItemText(0, 2) + "|" + list.GetItemText(0, 4),
                  CString(c.plainCell) + "|" + CString(c.groupedCell))
            << c.typed;
    }
}

// Two editors over one list: each opens on its own columns.
TEST_F(ListKitTest, EachEditorOpensOnItsOwnColumns)
{
    CListCtrlEx& list = dialog.m_plain;
    list.InsertItem(0, "1");
    // Goes to column 3 and back, so that each editor is also seen hidden while the other is open.
    // The same "abc" is refused as an amount and kept as a remark.
    for (auto [column, typed] : {std::pair{2, "abc"}, std::pair{3, "abc"}, std::pair{2, "8.5"}}) {
        list.ClickItem(0, column);
        EXPECT_EQ(dialog.m_amountEdit.IsWindowVisible(), column == 2) << column;
        EXPECT_EQ(dialog.m_remarkEdit.IsWindowVisible(), column == 3) << column;
        CListCtrlEditBase& editor = column == 2 ? static_cast<CListCtrlEditBase&>(dialog.m_amountEdit)
                                                : static_cast<CListCtrlEditBase&>(dialog.m_remarkEdit);
        editor.TypeText(typed);
        editor.EndEdit(TRUE);
    }
    EXPECT_EQ(list.GetItemText(0, 2), CString("8.5"));
    EXPECT_EQ(list.GetItemText(0, 3), CString("abc"));
}

// A report row is added when the row index equals the row count; a check cell toggles before the click reaches the
// owner.
TEST_F(ListKitTest, ReportCellsAndCheckBoxes)
{
    CListReport& report = dialog.m_report;
    const CString check = CListItemCheckBox::GenerateProperty();
    // With no rows yet, index 0 adds the first row; the next call fills its second cell, and index
    // 1 adds another row. The later text for cell 0,1 replaces the earlier one, and index 5 with
    // two rows is refused, so the count stays 2.
    EXPECT_TRUE(report.AddItem(0, 0, "0", check));
    EXPECT_TRUE(report.AddItem(0, 1, "水费", CListItemText::GenerateProperty()));
    EXPECT_TRUE(report.AddItem(1, 0, "1", check));
    EXPECT_TRUE(report.AddItem(0, 1, "电费"));
    EXPECT_FALSE(report.AddItem(5, 0, "0", check));
    EXPECT_EQ(report.GetItemCount(), 2);
    EXPECT_EQ(report.GetItemText(0, 1), CString("电费"));

    // The first two clicks flip their check cells, 0 to 1 and 1 to 0. The third lands on a text
    // cell, which must come through unchanged.
    report.ClickItem(0, 0);
    report.ClickItem(1, 0);
    report.ClickItem(0, 1);
    EXPECT_EQ(report.GetItemText(0, 0), CString("1"));
    EXPECT_EQ(report.GetItemText(1, 0), CString("0"));
    EXPECT_EQ(dialog.events,
              (std::vector<std::string>{"report click sees 1", "report click sees 0", "report click sees 电费"}));
    report.DeleteAll();
    EXPECT_EQ(report.GetItemCount(), 0);
}

// A check cell shows its state in its box: a ticked and a clear cell look different,
// and the text "1" or "0" is not drawn over the box.
TEST_F(ListKitTest, ReportCheckCellsShowTheirState)
{
    CListReport& report = dialog.m_report;
    const CString check = CListItemCheckBox::GenerateProperty();
    report.AddItem(0, 0, "1", check);
    report.AddItem(1, 0, "0", check);
    report.AddItem(2, 0, "", CListItemText::GenerateProperty());
    report.ShowWindow(SW_SHOW);
    const QImage image = report.widget()->grab().toImage();
    auto cell = [&](int row) {
        CRect rect;
        report.GetSubItemRect(row, 0, LVIR_BOUNDS, rect);
        // Leaves out one pixel on each side, so that the cell's edge takes no part in the
        // comparison.
        return image.copy(rect.left + 1, rect.top + 1, rect.Width() - 2, rect.Height() - 2);
    };
    EXPECT_NE(cell(0), cell(1));
}

// Each column edits by its kind; choices come from the owner at the click.
TEST_F(ListKitTest, EditListEditsByColumnKind)
{
    CEditList& list = dialog.m_editList;
    list.InsertItem(0, "");
    list.SetItemText(0, 1, "2005");
    list.SetItemText(0, 2, "100");

    // Column 3 has kind 2, so the click must leave no editor open.
    list.ClickItem(0, 3);
    EXPECT_EQ(list.GetEditor(), nullptr);

    list.ClickItem(0, 1);
    // The cast checks the kind of editor; another kind gives null, and the assertion stops the
    // test before the pointer is used.
    auto* choice = dynamic_cast<CComboBox*>(list.GetEditor());
    ASSERT_NE(choice, nullptr);
    // Two choices show that the owner's click handler filled m_strList before the combo box was
    // built. Entry 0 is selected because the cell holds "2005".
    EXPECT_EQ(choice->GetCount(), 2);
    EXPECT_EQ(choice->GetCurSel(), 0);
    choice->PickItem(1);
    list.EndEdit(TRUE);

    list.ClickItem(0, 2);
    auto* edit = dynamic_cast<CEdit*>(list.GetEditor());
    ASSERT_NE(edit, nullptr);
    edit->TypeText("50");
    list.EndEdit(TRUE);

    // Opens the edit again and cancels it: the cell keeps "50", and the events below stay at two.
    list.ClickItem(0, 2);
    list.EndEdit(FALSE);
    EXPECT_EQ(list.GetItemText(0, 1), CString("2006"));
    EXPECT_EQ(list.GetItemText(0, 2), CString("50"));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"end edit 0,1 2006", "end edit 0,2 50"}));
}

// The chooser's arrow opens its list: the focus it takes does not end the edit; leaving the chooser does.
TEST_F(ListKitTest, EditListChooserStaysOpenWhileItsListIsDroppedDown)
{
    CEditList& list = dialog.m_editList;
    list.InsertItem(0, "");
    list.SetItemText(0, 1, "2005");
    list.ClickItem(0, 1);
    auto* choice = dynamic_cast<CComboBox*>(list.GetEditor());
    ASSERT_NE(choice, nullptr);
    auto* combo = qobject_cast<QComboBox*>(choice->widget());
    ASSERT_NE(combo, nullptr);
    // Lets pending focus events arrive first; the press below is meant for a combo box that
    // already has the focus.
    QApplication::processEvents();
    ASSERT_TRUE(combo->hasFocus());

    // Four pixels in from the right edge at half height, which is where the arrow is drawn.
    const QPoint arrow(combo->width() - 4, combo->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, combo->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(combo, &press);
    QApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible());
    // Compares with the pointer taken earlier, so an editor that was closed and opened anew would
    // not pass unnoticed.
    EXPECT_EQ(list.GetEditor(), choice);
    EXPECT_TRUE(combo->isVisible());

    // Closing the popup moves the focus once more, and that must not end the edit either.
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(list.GetEditor(), choice);
    choice->PickItem(1);
    // Nothing calls EndEdit here. Losing the focus to the list has to close the chooser and also
    // write the picked year to the cell.
    list.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(list.GetEditor(), nullptr);
    EXPECT_EQ(list.GetItemText(0, 1), CString("2006"));
}

}  // namespace list_kit_test
