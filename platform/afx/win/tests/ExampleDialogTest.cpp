#include "ExampleDialog.h"
#include "LayoutCheck.h"
#include "SeamFixture.h"

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/InfoTip.h"
#include "platform/afx/win/WndPrivate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QTableView>
#include <QTableWidget>

#include <gtest/gtest-spi.h>

namespace example_dialog_test {

CString Caption(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text;
}

void Click(CDialog& dialog, int id)
{
    static_cast<CButton*>(dialog.GetDlgItem(id))->Click();
}

void Pick(CComboBox& combo, const CString& text)
{
    combo.PickItem(combo.FindStringExact(-1, text));
}

using Events = std::vector<std::string>;

using ExampleDialogTest = SeamTest;

// Add reads Save and Modify reads Cancel while a record is edited; the dialog
// decides what a click means from the exact caption, ideographic blanks included.
TEST_F(ExampleDialogTest, ListAndFormFollowTheirCaptions)
{
    CExampleDlg dialog;
    seam.AnswerModal([&](CDialog&) {
        EXPECT_EQ(Caption(dialog.m_add), CString("添　加"));
        EXPECT_EQ(Caption(dialog.m_modify), CString("修　改"));
        EXPECT_FALSE(dialog.m_key.IsWindowEnabled());
        EXPECT_FALSE(dialog.m_modify.IsWindowEnabled());
        EXPECT_EQ(dialog.m_key.GetLimitText(), 40u);
        EXPECT_EQ(static_cast<CEdit*>(dialog.GetDlgItem(IDC_PASSWORD))->GetLimitText(), 32767u);

        Click(dialog, IDC_ADD);
        EXPECT_EQ(Caption(dialog.m_add), CString("保　存"));
        EXPECT_EQ(Caption(dialog.m_modify), CString("取　消"));
        EXPECT_TRUE(dialog.m_key.IsWindowEnabled());
        dialog.m_key.TypeText("101");
        Pick(dialog.m_kind, "商铺");
        Click(dialog, IDC_ADD);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 0), CString("101"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("商铺"));
        EXPECT_EQ(Caption(dialog.m_add), CString("添　加"));

        // The same number again is refused and the form stays open.
        Click(dialog, IDC_ADD);
        dialog.m_key.TypeText("101");
        Click(dialog, IDC_ADD);
        EXPECT_EQ(Caption(dialog.m_add), CString("保　存"));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);

        // Leaving the unsaved form by a click on the list asks; No abandons it.
        seam.AnswerMessageBox(IDNO);
        dialog.m_key.TypeText("102");
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Caption(dialog.m_add), CString("添　加"));
        EXPECT_EQ(Caption(dialog.m_modify), CString("修　改"));
        EXPECT_FALSE(dialog.m_key.IsWindowEnabled());
        CString key;
        dialog.m_key.GetWindowText(key);
        EXPECT_EQ(key, CString("101"));

        // Changing the row without changing its number passes the duplicate test.
        Click(dialog, IDC_MODIFY);
        Pick(dialog.m_kind, "车库");
        Click(dialog, IDC_ADD);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("车库"));
        Click(dialog, IDC_CLOSE);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_hWnd, nullptr);

    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[0].caption, CString("提示："));
    EXPECT_EQ(seam.messageBoxes[0].text, CString("对不起，编号为“101”的记录已存在！"));
    EXPECT_EQ(seam.messageBoxes[0].Icon(), MB_ICONWARNING);
    EXPECT_EQ(seam.messageBoxes[1].caption, CString("提示"));
    EXPECT_EQ(seam.messageBoxes[1].text, CString("是否保存当前的设置？"));
    EXPECT_EQ(seam.messageBoxes[1].Buttons(), MB_YESNO);
    EXPECT_EQ(seam.messageBoxes[1].Icon(), MB_ICONINFORMATION);
    ASSERT_EQ(seam.modals.size(), 1u);
    EXPECT_EQ(seam.modals[0].templateId, 9001u);
    EXPECT_EQ(seam.modals[0].caption, CString("房间列表"));
    EXPECT_EQ(seam.modals[0].result, IDOK);
}

// The notifications an operator's clicks cause, in the order the handlers see them.
TEST_F(ExampleDialogTest, ClicksNotifyInTheOperatorsOrder)
{
    struct Case {
        const char* name;
        std::function<void(CExampleDlg&)> act;
        Events expected;
    };
    const std::vector<Case> cases = {
        {"click a row", [](CExampleDlg& d) { d.m_list.ClickItem(1); }, {"select 1 mark 1", "click 1"}},
        {"click another row",
         [](CExampleDlg& d) {
             d.m_list.ClickItem(0);
             d.events.clear();
             d.m_list.ClickItem(2);
         },
         {"select 0 mark 2", "select 2 mark 2", "click 2"}},
        {"check a row",
         [](CExampleDlg& d) {
             d.m_list.ClickItem(1);
             d.events.clear();
             d.m_list.ClickCheckBox(1);
         },
         {"changing 1 on the box", "check 1 mark 1", "click 1"}},
        {"check in code", [](CExampleDlg& d) { d.m_list.SetCheck(2); }, {"changing 2 elsewhere", "check 2 mark -1"}},
        {"click below the rows", [](CExampleDlg& d) { d.m_list.ClickItem(-1); }, {"click -1"}},
        {"pick a kind", [](CExampleDlg& d) { Pick(d.m_kind, "住宅"); }, {"kind 住宅"}},
        {"set a kind in code", [](CExampleDlg& d) { d.m_kind.SetCurSel(1); }, {}},
        {"select in code",
         [](CExampleDlg& d) { d.m_list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED); },
         {"select 2 mark -1"}},
        {"post progress", [](CExampleDlg& d) { d.PostMessage(WM_PROGRESS, 12); }, {}},
        {"click a tab",
         [](CExampleDlg& d) { static_cast<CTabCtrl*>(d.GetDlgItem(IDC_TABS))->ClickTab(1); },
         {"tab leaving 0", "tab 1"}},
        {"select a tab in code",
         [](CExampleDlg& d) { static_cast<CTabCtrl*>(d.GetDlgItem(IDC_TABS))->SetCurSel(1); },
         {}},
    };
    for (const Case& c : cases) {
        CExampleDlg dialog;
        ASSERT_TRUE(dialog.Create(9001));
        for (const char* key : {"101", "102", "103"})
            dialog.m_list.InsertItem(dialog.m_list.GetItemCount(), key);
        dialog.events.clear();
        c.act(dialog);
        EXPECT_EQ(dialog.events, c.expected) << c.name;
        dialog.DestroyWindow();
    }
}

// Posted messages and timers wait until the test runs them.
TEST_F(ExampleDialogTest, PostedMessagesAndTimersRunWhenTheTestSays)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    dialog.events.clear();
    for (WPARAM step : {12, 36, 36, 24})
        dialog.PostMessage(WM_PROGRESS, step);
    EXPECT_TRUE(dialog.events.empty());
    EXPECT_EQ(seam.RunPostedMessages(), 4);
    EXPECT_EQ(dialog.events, (Events{"progress 12", "progress 36", "progress 36", "progress 24"}));
    EXPECT_EQ(dialog.m_progress.GetPos(), 2);
    CString status;
    dialog.GetDlgItemText(IDC_STATUS, status);
    EXPECT_EQ(status, CString("完成"));

    dialog.events.clear();
    EXPECT_TRUE(seam.FireTimer(&dialog, 1));
    EXPECT_FALSE(seam.FireTimer(&dialog, 2));
    dialog.KillTimer(1);
    EXPECT_FALSE(seam.FireTimer(&dialog, 1));
    EXPECT_EQ(dialog.events, (Events{"timer 1"}));
    dialog.DestroyWindow();
}

// The dialog's data exchange, the radio group and the controls' own rules.
TEST_F(ExampleDialogTest, DataExchangeAndControlRules)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    // Radio buttons of one group exclude each other; data exchange reads the index.
    auto* second = static_cast<CButton*>(dialog.GetDlgItem(IDC_USE_OWN + 1));
    second->Click();
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_use, 1);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(IDC_USE_OWN));
    // The read-only edit shows what the member holds.
    dialog.m_remark = "朝南，带阳台";
    dialog.UpdateData(FALSE);
    CString remark;
    dialog.GetDlgItemText(IDC_REMARK, remark);
    EXPECT_EQ(remark, CString("朝南，带阳台"));
    // The spin writes its position into its buddy edit.
    auto* spin = static_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(IDC_AREA_SPIN));
    spin->Step(1);
    EXPECT_EQ(dialog.GetDlgItemInt(IDC_AREA), 91u);
    // Pickers take times; one that may hold no date says so.
    auto* moveIn = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(IDC_MOVE_IN));
    const CTime may(2006, 5, 1, 0, 0, 0);
    moveIn->SetTime(may);
    CTime read;
    EXPECT_EQ(moveIn->GetTime(read), GDT_VALID);
    EXPECT_EQ(read.GetTime(), may.GetTime());
    CDateTimeCtrl optional;
    ASSERT_TRUE(optional.Create(WS_CHILD | DTS_SHOWNONE, CRect(0, 0, 80, 20), &dialog, 1100));
    EXPECT_FALSE(moveIn->SetTime(nullptr));
    EXPECT_TRUE(optional.SetTime(nullptr));
    EXPECT_EQ(optional.GetTime(read), GDT_NONE);
    optional.SetTime(may);
    EXPECT_EQ(optional.GetTime(read), GDT_VALID);
    // Taking the tree's check boxes off and on again empties every box.
    auto* tree = static_cast<CTreeCtrl*>(dialog.GetDlgItem(IDC_TREE));
    tree->SetCheck(tree->GetRootItem());
    tree->ModifyStyle(TVS_CHECKBOXES, 0);
    tree->ModifyStyle(0, TVS_CHECKBOXES);
    EXPECT_FALSE(tree->GetCheck(tree->GetRootItem()));
    EXPECT_TRUE(tree->SetCheck(tree->GetChildItem(tree->GetRootItem())));
    // A number edit takes digits only.
    auto* area = static_cast<CEdit*>(dialog.GetDlgItem(IDC_AREA));
    area->TypeText("12a");
    EXPECT_EQ(dialog.GetDlgItemInt(IDC_AREA), 91u);
    area->TypeText("120");
    EXPECT_EQ(dialog.GetDlgItemInt(IDC_AREA), 120u);
    // A tip asked at display time shows the text of that moment.
    CXInfoTip tip;
    ASSERT_TRUE(tip.Create(&dialog));
    int shown = 0;
    tip.AddTool(tree, [&shown] { return CString(QString("第%1次").arg(++shown)); });
    EXPECT_EQ(tip.GetTipText(tree), CString("第1次"));
    EXPECT_EQ(tip.GetTipText(tree), CString("第2次"));
    EXPECT_EQ(tip.GetTipText(&dialog.m_list), CString());
    // The window is found by its title.
    EXPECT_EQ(CWnd::FindWindow(nullptr, "房间列表"), nullptr);
    dialog.ShowWindow(SW_SHOW);
    EXPECT_EQ(CWnd::FindWindow(nullptr, "房间列表"), &dialog);
    // A template with WS_CHILD makes a page inside its parent, here the tab control's display area.
    auto* tabs = static_cast<CTabCtrl*>(dialog.GetDlgItem(IDC_TABS));
    tabs->MoveWindow(0, 0, 300, 200);
    CDialog page;
    ASSERT_TRUE(page.Create(9011, tabs));
    EXPECT_FALSE(page.widget()->isWindow());
    EXPECT_EQ(page.GetParent(), tabs);
    CRect display;
    tabs->GetClientRect(&display);
    tabs->AdjustRect(FALSE, &display);
    CRect firstTab;
    ASSERT_TRUE(tabs->GetItemRect(0, &firstTab));
    EXPECT_GE(display.top, firstTab.bottom);
    page.MoveWindow(&display);
    EXPECT_TRUE(CRect(0, 0, 300, 200).PtInRect(CPoint(display.right - 1, display.bottom - 1)));
    // A dialog window moved into the tab control becomes a page of it.
    CDialog moved;
    ASSERT_TRUE(moved.Create(9001));
    EXPECT_EQ(moved.SetParent(tabs), nullptr);
    EXPECT_FALSE(moved.widget()->isWindow());
    EXPECT_EQ(moved.GetParent(), tabs);
    // A picker with a range keeps the operator's pick inside it.
    const CTime june(2006, 6, 1, 0, 0, 0), july(2006, 7, 31, 0, 0, 0);
    moveIn->SetRange(&june, &july);
    moveIn->PickDateTime(QDateTime(QDate(2007, 1, 1), QTime(0, 0)));
    moveIn->GetTime(read);
    EXPECT_EQ(read.GetTime(), july.GetTime());
    // Owner-drawn rows take the height the dialog answers.
    EXPECT_EQ(static_cast<QTableView*>(dialog.m_list.widget())->verticalHeader()->defaultSectionSize(), 20);
    dialog.DestroyWindow();
}

// A click into a date field selects the part under the mouse; typed digits replace it and
// move on to the next part, as on the operator's usual date fields.
TEST_F(ExampleDialogTest, DateFieldsTakeTypedDigits)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    dialog.ShowWindow(SW_SHOW);
    auto* moveIn = static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(IDC_MOVE_IN));
    moveIn->SetTime(CTime(2006, 5, 1, 0, 0, 0));
    auto* picker = qobject_cast<QDateTimeEdit*>(moveIn->widget());
    auto* text = picker->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    picker->setFocus();
    const auto type = [picker](const QString& keys) {
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + key.digitValue(), Qt::NoModifier, QString(key));
            QApplication::sendEvent(picker, &press);
        }
    };
    const struct {
        int position;  // a place inside the part clicked in "2006-05-01"
        const char* digits;
        QDate date;
    } cases[] = {
        {1, "2024", QDate(2024, 5, 1)},
        {6, "11", QDate(2006, 11, 1)},
        {9, "23", QDate(2006, 5, 23)},
        {2, "20240315", QDate(2024, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        moveIn->SetTime(CTime(2006, 5, 1, 0, 0, 0));
        text->setCursorPosition(c.position);
        const QPoint at = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        for (QEvent::Type kind : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(kind, at, text->mapToGlobal(at), Qt::LeftButton,
                              kind == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(text, &click);
        }
        type(c.digits);
        EXPECT_EQ(picker->date(), c.date);
    }
    dialog.DestroyWindow();
}

// Combo boxes find items by the start of their text, from the item after the one given,
// wrapping round, ignoring case; the messages do the same with UTF-16 texts.
TEST_F(ExampleDialogTest, ComboBoxesFindByPrefix)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_FACING));
    combo->ResetContent();
    for (const char* item : {"Alpha", "全部", "alpine", "全部房间", "beta"})
        combo->AddString(item);
    struct Case {
        int startAfter;
        const char* text;
        int prefix;
        int exact;
    };
    const Case cases[] = {
        {-1, "al", 0, CB_ERR}, {0, "AL", 2, CB_ERR},          {2, "al", 0, CB_ERR}, {-1, "全部", 1, 1},
        {1, "全部", 3, 1},     {-1, "gamma", CB_ERR, CB_ERR}, {-1, "BETA", 4, 4},
    };
    for (const Case& c : cases) {
        const CString text(c.text);
        EXPECT_EQ(combo->FindString(c.startAfter, text), c.prefix) << c.startAfter << " " << c.text;
        EXPECT_EQ(combo->FindStringExact(c.startAfter, text), c.exact) << c.startAfter << " " << c.text;
        EXPECT_EQ(combo->SendMessage(CB_FINDSTRING, static_cast<WPARAM>(c.startAfter),
                                     reinterpret_cast<LPARAM>(text.GetString())),
                  c.prefix);
    }
    // A sorted combo box puts each new item in its place; an unsorted one appends.
    auto* sorted = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_KIND));
    sorted->ResetContent();
    for (const char* item : {"c", "a", "b"})
        sorted->AddString(item);
    CString first;
    sorted->GetLBText(0, first);
    EXPECT_EQ(first, CString("a"));
    EXPECT_EQ(sorted->SelectString(-1, "b"), 1);
    EXPECT_EQ(sorted->GetCurSel(), 1);
    char16_t buffer[8];
    EXPECT_EQ(sorted->SendMessage(WM_GETTEXT, 8, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_EQ(CString(buffer), CString("b"));
    dialog.DestroyWindow();
}

// A multi-select list box toggles each clicked item and tells its parent; a multi-line
// edit keeps its lines with CR LF ends.
TEST_F(ExampleDialogTest, MultiSelectListAndMultiLineEdit)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    auto* floors = static_cast<CListBox*>(dialog.GetDlgItem(IDC_FLOORS));
    for (int index : {0, 2, 0, 1})
        floors->ClickItem(index);
    int selected[3] = {-1, -1, -1};
    ASSERT_EQ(floors->GetSelItems(3, selected), 2);
    EXPECT_EQ(selected[0], 1);
    EXPECT_EQ(selected[1], 2);
    EXPECT_EQ(floors->GetSel(0), 0);
    floors->SetSel(-1, FALSE);
    EXPECT_EQ(floors->GetSelCount(), 0);

    CEdit notes;
    ASSERT_TRUE(notes.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 60), &dialog, 1200));
    notes.SetWindowText("朝南\r\n带阳台");
    CString text;
    notes.GetWindowText(text);
    EXPECT_EQ(text, CString("朝南\r\n带阳台"));
    EXPECT_EQ(notes.GetLineCount(), 2);
    dialog.DestroyWindow();
}

// A cell set in code on a shown list reaches the screen: the list paints
// again with the new text once the events run.
TEST_F(ExampleDialogTest, ACellSetInCodeIsPainted)
{
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    };
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    dialog.ShowWindow(SW_SHOW);
    dialog.m_list.InsertItem(0, "101");
    auto* table = static_cast<QTableView*>(dialog.m_list.widget());
    QApplication::processEvents();
    PaintCount count;
    table->viewport()->installEventFilter(&count);
    QApplication::processEvents();
    ASSERT_EQ(count.paints, 0);
    dialog.m_list.SetItemText(0, 1, "商铺");
    QApplication::processEvents();
    EXPECT_GT(count.paints, 0);
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QString("商铺"));
    table->viewport()->removeEventFilter(&count);
    dialog.DestroyWindow();
}

// Screenshot of the example dialog for the eye; the checks catch cut texts and overlaps.
TEST_F(ExampleDialogTest, LayoutShowsEveryTextWhole)
{
    CExampleDlg dialog;
    ASSERT_TRUE(dialog.Create(9001));
    for (const char* key : {"101", "102"})
        dialog.m_list.InsertItem(dialog.m_list.GetItemCount(), key);
    dialog.m_list.SetItemText(0, 1, "住宅");
    ExpectTidyLayout(dialog, "example-dialog", true);
    dialog.DestroyWindow();
}

// A list column too narrow for its title, or for one of its cells, is reported;
// a column of width 0 is hidden on purpose and is not. (A plain table: the
// system's lists widen their columns themselves.)
TEST_F(ExampleDialogTest, LayoutFindsCutColumnTitlesAndCells)
{
    QTableWidget table(1, 3);
    table.setHorizontalHeaderLabels({"房间编号", "房间类型", "朝向"});
    table.setItem(0, 0, new QTableWidgetItem("101"));
    table.setItem(0, 1, new QTableWidgetItem("住宅"));
    table.show();
    table.setColumnWidth(0, 30);
    EXPECT_NONFATAL_FAILURE(ExpectWholeColumnTexts(table, "plain table"), "column title 房间编号");
    table.setColumnWidth(0, 120);
    table.item(0, 1)->setText("带阁楼的复式住宅（南北通透）");
    EXPECT_NONFATAL_FAILURE(ExpectWholeColumnTexts(table, "plain table"),
                            "column 房间类型, cell 带阁楼的复式住宅（南北通透）");
    table.setColumnWidth(1, 0);
    ExpectWholeColumnTexts(table, "plain table");
}

// A list shows its titles and texts whole, however narrow its columns were set and
// whether it was filled before or after it showed; a hidden column stays hidden and
// no column gets narrower.
TEST_F(ExampleDialogTest, AListShowsItsTitlesAndTextsWhole)
{
    for (const bool fillShown : {false, true}) {
        SCOPED_TRACE(fillShown ? "filled while shown" : "filled before it showed");
        CExampleDlg dialog;
        ASSERT_TRUE(dialog.Create(9001));
        if (fillShown) {
            dialog.ShowWindow(SW_SHOW);
            dialog.widget()->grab();
        }
        dialog.m_list.SetColumnWidth(0, 30);
        dialog.m_list.SetColumnWidth(2, 0);
        dialog.m_list.InsertColumn(3, "备注", LVCFMT_LEFT, 300);
        dialog.m_list.InsertItem(0, "A01-3-1-0101");
        dialog.m_list.SetItemText(0, 1, "带阁楼的复式住宅（南北通透）");
        dialog.m_list.SetItemText(0, 2, "东南");
        dialog.m_list.SetItemText(0, 3, "短");
        ExpectTidyLayout(dialog, fillShown ? "example-list-filled-shown" : "example-list-filled", false);
        EXPECT_EQ(dialog.m_list.GetColumnWidth(2), 0);
        EXPECT_EQ(dialog.m_list.GetColumnWidth(3), 300);
        dialog.DestroyWindow();
    }
}

// Every dialog of the resource library builds and shows every text whole.
TEST_F(ExampleDialogTest, ResourceLibraryDialogsAreTidy)
{
    const QString folder = ESTATE_SOURCE_DIR "/platform/estatecoreres/resources";
    AfxSetResourceFolder(folder);
    const QStringList files = QDir(folder + "/dialogs").entryList({"*.rc"}, QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        CDialog dialog(QFileInfo(file).baseName().toUInt());
        ASSERT_TRUE(dialog.Create(dialog.GetTemplateId())) << qPrintable(file);
        ExpectTidyLayout(dialog, "dialog-" + QFileInfo(file).baseName(), false);
        dialog.DestroyWindow();
    }
}

}  // namespace example_dialog_test
