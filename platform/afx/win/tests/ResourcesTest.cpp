/*
 * Resource script text goes through the dialog and menu parsers, and the tests compare the
 * resulting templates, or the error message, with what the script says. Most dialog cases wrap a
 * single control statement in the same small dialog, which also fixes the line number a fault is
 * reported on. The last test takes the other way in: it sets a resource folder and loads a dialog
 * by its number, so it depends on files in the source tree and not only on text held here.
 */
#include "platform/afx/win/Resources.h"
#include "platform/afx/win/WinMessages.h"
#include "platform/afx/win/WinStyles.h"

#include <gtest/gtest.h>

namespace resources_test {

QString DialogWith(const QString& controlLine)
{
    return "7 DIALOGEX 0, 0, 100, 50\nSTYLE WS_POPUP | WS_CAPTION\nCAPTION \"标题\"\nFONT 9, \"Sans\"\nBEGIN\n    " +
           controlLine + "\nEND\n";
}

// Each control statement gives its class, id, text, place and the styles it implies.
TEST(ResourcesTest, ControlLinesBecomeControls)
{
    struct Case {
        const char* line;
        const char* className;
        int id;
        const char* text;
        DWORD mustHave;
        DWORD mustLack;
        DWORD kindMask = 0;  // when set, the kind bits of the style must equal those of mustHave
    };
    // The combo box kinds are numbers and not separate bits: simple is 1, drop-down 2, drop-down
    // list 3. A list style would pass a plain mustHave test for either of the others, so these
    // rows set the mask 0x3 and ask for equality. The static and owner-drawn button rows do the
    // same with their type masks, to show that a style named in the line joins or replaces the
    // implied kind.
    const Case cases[] = {
        {"LTEXT \"房间编号\",IDC_STATIC,4,6,40,10", "Static", -1, "房间编号", WS_CHILD | WS_VISIBLE | SS_LEFT, 0},
        {"RTEXT \"a\",12,4,6,40,10", "Static", 12, "a", SS_RIGHT, 0},
        {"DEFPUSHBUTTON \"确定\",IDOK,4,6,40,14", "Button", IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
        {"PUSHBUTTON \"取消\",IDCANCEL,4,6,40,14,WS_DISABLED", "Button", IDCANCEL, "取消", WS_DISABLED, 0},
        {"AUTORADIOBUTTON \"自用\",1010,4,6,40,10,WS_GROUP", "Button", 1010, "自用", BS_AUTORADIOBUTTON | WS_GROUP, 0},
        {"EDITTEXT 1001,4,6,40,13,ES_PASSWORD | NOT WS_BORDER", "Edit", 1001, "", ES_PASSWORD, WS_BORDER},
        {"COMBOBOX 1002,4,6,40,80,CBS_DROPDOWNLIST | WS_VSCROLL", "ComboBox", 1002, "", CBS_DROPDOWNLIST, 0, 0x3},
        {"COMBOBOX 1002,4,6,40,80,CBS_DROPDOWN | WS_VSCROLL", "ComboBox", 1002, "", CBS_DROPDOWN, 0, 0x3},
        {"COMBOBOX 1002,4,6,40,80,WS_VSCROLL", "ComboBox", 1002, "", CBS_SIMPLE, 0, 0x3},
        {"RTEXT \"a\",12,4,6,40,10,SS_NOTIFY", "Static", 12, "a", SS_RIGHT | SS_NOTIFY, 0, SS_TYPEMASK},
        {"PUSHBUTTON \"a\",12,4,6,40,14,BS_OWNERDRAW", "Button", 12, "a", BS_OWNERDRAW | WS_TABSTOP, 0, BS_TYPEMASK},
        {"CONTROL \"\",4001,\"SysListView32\",LVS_REPORT | 0x400,4,6,40,40", "SysListView32", 4001, "",
         LVS_REPORT | LVS_OWNERDRAWFIXED, 0},
        {"CONTROL \"say \"\"hi\"\"\",5,\"button\",BS_AUTOCHECKBOX,1,2,3,4", "Button", 5, "say \"hi\"", BS_AUTOCHECKBOX,
         0},
    };
    for (const Case& c : cases) {
        QString error;
        const auto dialog = ParseDialogTemplate(DialogWith(c.line), &error);
        // The assertion comes before any use of the result, since a failed parse gives an empty
        // one, and it prints the parser's own message.
        ASSERT_TRUE(dialog) << c.line << ": " << qPrintable(error);
        ASSERT_EQ(dialog->items.size(), 1u) << c.line;
        const DialogItemTemplate& item = dialog->items.front();
        EXPECT_EQ(item.className, c.className) << c.line;
        EXPECT_EQ(item.id, c.id) << c.line;
        EXPECT_EQ(item.text, QString(c.text)) << c.line;
        EXPECT_EQ(item.style & c.mustHave, c.mustHave) << c.line;
        EXPECT_EQ(item.style & c.mustLack, 0u) << c.line;
        // With the default mask of 0 both sides are 0, so rows that set no mask pass here
        // unconditionally.
        EXPECT_EQ(item.style & c.kindMask, c.mustHave & c.kindMask) << c.line;
    }
}

TEST(ResourcesTest, FaultsNameTheirLine)
{
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {DialogWith("SLIDER 3,1,1,1,1"), "line 6: unknown control statement SLIDER"},
        {DialogWith("EDITTEXT IDC_NOWHERE,1,1,1,1"), "line 6: unknown name IDC_NOWHERE"},
        {"7 DIALOGEX 0,0,1,1\nBEGIN\n LTEXT \"a\",1,1,1,1,1\n", "line 4: END is missing"},
        {"7 MENU 0,0,1,1\n", "line 1: DIALOGEX is expected"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseDialogTemplate(c.text, &error));
        EXPECT_EQ(error, QString(c.expected)) << qPrintable(c.text);
    }
}

// A popup holds its entries in its own list, and a separator takes a place there too, so the
// grayed entry is at index 2 and not 1.
TEST(ResourcesTest, MenusKeepTheirCommandIds)
{
    const QString text =
        "128 MENU\nBEGIN\n POPUP \"系统(&S)\"\n BEGIN\n  MENUITEM \"锁定\", 1266\n  MENUITEM SEPARATOR\n"
        "  MENUITEM \"退出\", 57665, GRAYED\n END\nEND\n";
    QString error;
    const auto menu = ParseMenuTemplate(text, &error);
    ASSERT_TRUE(menu) << qPrintable(error);
    ASSERT_EQ(menu->size(), 1u);
    const MenuItemTemplate& popup = menu->front();
    EXPECT_TRUE(popup.popup);
    EXPECT_EQ(popup.text, QString("系统(&S)"));
    ASSERT_EQ(popup.items.size(), 3u);
    EXPECT_EQ(popup.items[0].id, 1266u);
    EXPECT_TRUE(popup.items[1].separator);
    EXPECT_TRUE(popup.items[2].grayed);
}

// The resource library's own templates parse, and the login window carries the caption the shell looks for.
TEST(ResourcesTest, LoginTemplateOfTheResourceLibrary)
{
    // The folder must be set before the load, which is given only the number 136.
    AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/estatecoreres/resources");
    const DialogTemplate* login = AfxLoadDialogTemplate(136);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->caption, QString("登录系统"));
    std::vector<int> ids;
    // Plain labels share the id IDC_STATIC and tell nothing apart, so they are left out. The rest
    // are compared in the order of the template, so moving a control in the script fails this test
    // even when no id changes.
    for (const DialogItemTemplate& item : login->items)
        if (item.id != IDC_STATIC)
            ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<int>{1013, 3138, 1006, 1007, IDOK, 3147}));
}

}  // namespace resources_test
