/*
 * Drives a CPropertyList inside a host dialog as an operator would, by clicking, typing, picking
 * and dragging, and reads the results from the CPropertyItem objects the tests added. The fixture
 * fills a temporary resource folder, points the application at it and then creates the dialog,
 * whose OnInitDialog creates the list. Tests add rows with Add, open an editor with ClickItem and
 * fetch it from the list by control id. A UiSeam answers the colour, font and file dialogs, so
 * each answer has to be set before the button is pressed.
 */
#include "viewkit/propertylist/CPropertyList.h"

#include "platform/afx/CTime.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace property_list_test {

constexpr UINT IDC_PROPERTIES = 1200;

class CPropertyHostDlg : public CDialog {
public:
    // The id has to agree with the template 9201.rc that the fixture copies and with the id passed
    // to Create.
    CPropertyHostDlg() : CDialog(9201) {}
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CRect client;
        GetClientRect(&client);
        // The list leaves a margin of 8 at the left, top and right and 40 at the bottom. Its own
        // size, not the dialog's, is what the divider test measures against.
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                    CRect(8, 8, client.right - 8, client.bottom - 40), this, IDC_PROPERTIES);
        return TRUE;
    }
    CPropertyList list;
};

// Keeps the names in call order, so one comparison shows both which item ran and how often.
struct RecordingListener : IPropertyListListener {
    std::vector<CString> names;
    void Run(CPropertyItem& item) override { names.push_back(item.m_propName); }
};

// The host under the seam, its template and the fold-box bitmaps in a resource folder of its own.
class PropertyHost : public ::testing::Test {
protected:
    // The order matters: QFile::copy does not create directories, so they are made first, and the
    // resource folder has to be filled and set before Create looks for template 9201.
    void SetUp() override
    {
        const QString root = resources.path();
        QDir().mkpath(root + "/dialogs");
        QDir().mkpath(root + "/bitmaps");
        QFile::copy(ESTATE_SOURCE_DIR "/viewkit/propertylist/tests/resources/dialogs/9201.rc",
                    root + "/dialogs/9201.rc");
        for (const char* bitmap : {"5002.bmp", "5003.bmp"})
            QFile::copy(QString(ESTATE_SOURCE_DIR "/platform/estatecoreres/resources/bitmaps/") + bitmap,
                        root + "/bitmaps/" + bitmap);
        AfxSetResourceFolder(CString(root));
        ASSERT_TRUE(host.Create(9201));
        host.ShowWindow(SW_SHOW);
    }
    // The defaults give an unlocked, editable plain row with group -1. The returned pointer is the
    // very object handed to the list, so a test can read from it what an editor wrote.
    CPropertyItem* Add(const CString& name, const CString& value, int kind, const CString& choices = CString(),
                       int locked = 0, int header = 0, int group = -1, int editable = 1)
    {
        auto* item = new CPropertyItem(name, value, kind, choices, locked, header, group, editable);
        list.AddPropItem(item);
        return item;
    }
    // The editors are children of the list, not of the dialog. The result is null both when no
    // control has the id and when it is of another type, so callers check it before use.
    template <typename Control>
    Control* Editor(UINT id)
    {
        return dynamic_cast<Control*>(list.GetDlgItem(static_cast<int>(id)));
    }
    // False for an editor that does not exist as well as for a hidden one, so tests need not care
    // whether an editor was ever created.
    bool Shown(UINT id)
    {
        return list.GetDlgItem(static_cast<int>(id)) && list.GetDlgItem(static_cast<int>(id))->IsWindowVisible();
    }

    // Members are destroyed in reverse order: the host goes while the seam and the resource folder
    // still exist. The reference to the list comes after the host it points into.
    QTemporaryDir resources;
    UiSeam seam;
    CPropertyHostDlg host;
    CPropertyList& list = host.list;
};

TEST_F(PropertyHost, DropDownOffersTheChoicesBeforeEachBar)
{
    struct Case {
        const char* choices;
        const char* value;
        std::vector<const char*> offered;
        int selected;
    };
    const Case cases[] = {
        {"北|南|", "南", {"北", "南"}, 1},
        {"北|南|西", "西", {"北", "南"}, 0},  // the part after the last bar is not offered
    };
    for (const Case& c : cases) {
        // Emptying the list makes the item added next row 0 again, which is the row clicked below.
        list.ResetContent();
        CPropertyItem* item = Add("朝向", c.value, PIT_COMBO, c.choices);
        list.ClickItem(0);
        auto* combo = Editor<CComboBox>(IDC_PROPCMBBOX);
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), static_cast<int>(c.offered.size()));
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            EXPECT_EQ(text, CString(c.offered[static_cast<size_t>(i)]));
        }
        // In the second case 西 is not among the offered 北 and 南, so the selection falls back to
        // index 0.
        EXPECT_EQ(combo->GetCurSel(), c.selected) << c.choices;
        combo->PickItem(0);
        EXPECT_EQ(item->m_curValue, CString("北"));
    }
}

TEST_F(PropertyHost, EditBoxWritesTheValueAtEveryKeystroke)
{
    CPropertyItem* item = Add("名称", "旧", PIT_EDIT);
    list.ClickItem(0);
    auto* edit = Editor<CEdit>(IDC_PROPEDITBOX);
    ASSERT_NE(edit, nullptr);
    CString shown;
    edit->GetWindowText(shown);
    EXPECT_EQ(shown, CString("旧"));
    // The typed text replaces 旧 rather than following it. The value is read with the editor still
    // open and no focus change, so it must have been written on the change itself.
    edit->TypeText("新名称");
    EXPECT_EQ(item->m_curValue, CString("新名称"));
}

TEST_F(PropertyHost, DateEditorWritesYearMonthDayWithoutPadding)
{
    CPropertyItem* empty = Add("开始", "", PIT_DATE);
    CPropertyItem* given = Add("结束", "2024-3-5", PIT_DATE);
    list.ClickItem(0);
    const CTime today = CTime::GetCurrentTime();
    CString expected;
    // Plain %d adds no leading zeros, so 5 March 2024 reads 2024-3-5.
    expected.Format("%d-%d-%d", today.GetYear(), today.GetMonth(), today.GetDay());
    EXPECT_EQ(empty->m_curValue, expected);  // an empty value becomes today
    list.ClickItem(1);
    // Opening the editor on a filled date must leave its text as it was.
    EXPECT_EQ(given->m_curValue, CString("2024-3-5"));
    auto* picker = Editor<CDateTimeCtrl>(IDC_PROPDATETIME);
    ASSERT_NE(picker, nullptr);
    // The pick comes after the click on row 1, so it belongs to that row's item.
    picker->PickDateTime(QDateTime(QDate(2025, 11, 9), QTime(0, 0)));
    EXPECT_EQ(given->m_curValue, CString("2025-11-9"));
}

TEST_F(PropertyHost, ButtonKindsRunTheirDialogsAndOnlyOkChangesTheValue)
{
    CPropertyItem* colour = Add("颜色", "0h", PIT_COLOR);
    CPropertyItem* font = Add("字体", "宋体", PIT_FONT);
    CPropertyItem* file = Add("图片", "C:\\pictures\\old.gif", PIT_FILE);
    // The row is clicked first so that the button acts for that row. A failed ASSERT_NE leaves
    // only this lambda, not the test.
    const auto press = [this](int row) {
        list.ClickItem(row);
        auto* button = Editor<CButton>(IDC_PROPBTNCTRL);
        ASSERT_NE(button, nullptr);
        button->Click();
    };

    // FALSE plays a cancelled dialog: a colour is supplied, yet the item has to keep 0h.
    seam.AnswerColorDialog(RGB(0x12, 0x34, 0x56), FALSE);
    press(0);
    EXPECT_EQ(colour->m_curValue, CString("0h"));
    seam.AnswerColorDialog(RGB(0x12, 0x34, 0x56));
    press(0);
    EXPECT_EQ(colour->m_color, RGB(0x12, 0x34, 0x56));
    // A COLORREF holds blue in the high byte and red in the low one, so RGB(0x12, 0x34, 0x56) is
    // 0x563412 and the text reads blue, green, red.
    EXPECT_EQ(colour->m_curValue, CString("563412h"));

    seam.AnswerFontDialog("黑体", -16, RGB(255, 0, 0));
    press(1);
    // The dialog was opened with the item's old value as its font name.
    EXPECT_EQ(seam.fontDialogs.back(), CString("宋体"));
    EXPECT_EQ(font->m_curValue, CString("黑体"));
    EXPECT_EQ(font->m_nFontHeight, -16);
    EXPECT_EQ(font->m_color, RGB(255, 0, 0));

    seam.AnswerFileDialog("/pictures/new.gif");
    press(2);
    ASSERT_FALSE(seam.fileDialogs.empty());
    EXPECT_EQ(seam.fileDialogs.back().filter, CString("Gif Files (*.gif)|*.gif||"));
    EXPECT_EQ(file->m_curValue, CString("/pictures/new.gif"));
    EXPECT_FALSE(Shown(IDC_PROPBTNCTRL));
}

TEST_F(PropertyHost, CustomPropertyGoesToTheListener)
{
    RecordingListener listener;
    // The list stores one plain pointer and a later call replaces it, so the listener has to live
    // until the click below.
    list.AddListener(&listener);
    Add("自定义", "", PIT_CUSTOM);
    list.ClickItem(0);
    Editor<CButton>(IDC_PROPBTNCTRL)->Click();
    EXPECT_EQ(listener.names, std::vector<CString>{CString("自定义")});
}

// Row 0 is opened first because its visible button tells the two refusals apart. The row that is
// not editable is clicked before the locked one, since the locked one hides that button.
TEST_F(PropertyHost, LockedAndNotEditableItemsOpenNothing)
{
    Add("颜色", "0h", PIT_COLOR);
    Add("锁定", "x", PIT_EDIT, CString(), 1);
    Add("只读", "y", PIT_EDIT, CString(), 0, 0, -1, 0);
    list.ClickItem(0);
    EXPECT_TRUE(Shown(IDC_PROPBTNCTRL));
    list.ClickItem(2);  // not editable: even the button of the other row stays
    EXPECT_TRUE(Shown(IDC_PROPBTNCTRL));
    EXPECT_FALSE(Shown(IDC_PROPEDITBOX));
    list.ClickItem(1);  // locked: the button goes, no editor comes
    EXPECT_FALSE(Shown(IDC_PROPBTNCTRL));
    EXPECT_FALSE(Shown(IDC_PROPEDITBOX));
}

TEST_F(PropertyHost, FoldBoxFoldsTheMembersAddedRightAfterTheHeader)
{
    Add("基本", "", PIT_EDIT, CString(), 0, 1, 1);
    Add("名称", "a", PIT_EDIT, CString(), 0, 0, 1);
    Add("编号", "b", PIT_EDIT, CString(), 0, 0, 1);
    Add("其他", "c", PIT_EDIT, CString(), 0, 0, 2);
    Add("迟到", "d", PIT_EDIT, CString(), 0, 0, 1);  // after a row of another group: not a member
    ASSERT_EQ(list.GetCount(), 5);
    list.UpdateWindow();  // the divider is placed when rows are first drawn
    CRect header;
    list.GetItemRect(0, &header);
    // A point 5 right of and 5 below the header's corner falls on its fold box.
    const LPARAM foldBox = MAKELPARAM(header.left + 5, header.top + 5);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, foldBox);
    list.SendMessage(WM_LBUTTONUP, 0, foldBox);
    // The groups run 1, 1, 1, 2, 1. Folding takes out rows 1 and 2 and stops at the row of group
    // 2, which leaves the header, 其他 and 迟到.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.ItemOfRow(1)->m_propName, CString("其他"));
    EXPECT_EQ(list.ItemOfRow(2)->m_propName, CString("迟到"));
    EXPECT_EQ(list.ItemOfRow(0)->m_nExpanded, 0);
    // The header is still row 0, so the same point now unfolds it and the two members return
    // directly below it.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, foldBox);
    list.SendMessage(WM_LBUTTONUP, 0, foldBox);
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.ItemOfRow(1)->m_propName, CString("名称"));
    EXPECT_EQ(list.ItemOfRow(2)->m_propName, CString("编号"));
}

TEST_F(PropertyHost, DividerDragStaysInsideTheList)
{
    Add("名称", "a", PIT_EDIT);
    list.UpdateWindow();  // the first drawn row places the divider
    CRect client;
    list.GetClientRect(&client);
    ASSERT_EQ(list.GetDivider(), client.Width() / 3);
    struct Case {
        int releaseX;
        int divider;
    };
    // The divider keeps at least 30 from the left edge and 10 from the right: a release at 2 gives
    // 30, one at 90 stays 90.
    for (const Case& c : {Case{90, 90}, Case{2, 30}, Case{client.right, client.right - 10}}) {
        // Each case starts from where the previous one left the divider, so its position is read
        // anew. The press lands 3 beside it and still grabs it.
        const int divider = list.GetDivider();
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider + 3, 5));
        list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(c.releaseX, 5));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.releaseX, 5));
        EXPECT_EQ(list.GetDivider(), c.divider) << c.releaseX;
    }
}

TEST_F(PropertyHost, LayoutOfEveryKind)
{
    Add("基本", "", PIT_EDIT, CString(), 0, 1, 1);
    Add("名称", "一号楼", PIT_EDIT, CString(), 0, 0, 1);
    Add("朝向", "南", PIT_COMBO, "北|南|", 0, 0, 1);
    Add("外观", "", PIT_EDIT, CString(), 0, 1, 2);
    CPropertyItem* colour = Add("颜色", "FF0000h", PIT_COLOR, CString(), 0, 0, 2);
    // Add passes only the text, so the colour is set by hand. It matches FF0000h, where blue comes
    // first.
    colour->m_color = RGB(0, 0, 255);
    Add("字体", "Sans", PIT_FONT, CString(), 0, 0, 2);
    Add("图片", "/pictures/a.gif", PIT_FILE, CString(), 0, 0, 2);
    Add("日期", "2024-3-5", PIT_DATE, CString(), 0, 0, 2);
    list.UpdateWindow();
    // Row 2 is the 朝向 row, so the layout is checked with a drop-down open in its value cell.
    list.ClickItem(2);
    ExpectTidyLayout(host, "property-list", false);
}

}  // namespace property_list_test
