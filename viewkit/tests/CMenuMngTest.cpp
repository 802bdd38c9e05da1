/*
 * Checks the menus CMenuMng builds from two sources: the Menus element of a shell XML document and
 * menu tables filled by SQL. Outline turns a finished menu into text lines, so that order,
 * nesting, labels, command ids and marks are compared in one step. The XML tests also look up the
 * receiver of a command id, while the table tests cover choosing a menu by name, reusing it and
 * reporting a missing one.
 */
#include "viewkit/CMenuMng.h"

#include "ControlHost.h"
#include "ShellXml.h"

#include <vector>

namespace c_menu_mng_test {

// One line per item, depth first: indent, label, [id] for commands, marks.
std::vector<CString> Outline(CMenu& menu, const CString& indent = CString())
{
    std::vector<CString> lines;
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        CString label;
        menu.GetMenuString(position, label, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(position, MF_BYPOSITION);
        CString line = indent + label;
        if (state & MF_SEPARATOR) {
            line = indent + "----";
        } else if (!menu.GetSubMenu(position)) {
            // Only plain commands get an id and marks; separators and popups have no command of
            // their own.
            line.AppendFormat(" [%u]", menu.GetMenuItemID(position));
            if (state & MF_CHECKED)
                line += " checked";
            if (state & MF_GRAYED)
                line += " grayed";
        }
        lines.push_back(line);
        // Children follow directly after their popup, indented two spaces more for each level.
        if (CMenu* popup = menu.GetSubMenu(position)) {
            for (const CString& child : Outline(*popup, indent + "  "))
                lines.push_back(child);
        }
    }
    return lines;
}

TEST(MenuMngXmlTest, BuildsTheMenuBarOfTheTopItemsInDocumentOrder)
{
    ShellXml xml;
    CMenuMng manager;
    CMenu& bar = manager.CreateMainMenu(xml.Element("Menus"));
    const std::vector<CString> expected = {
        "系统(&S)",
        "  重新登录(&L)\tCtrl+L [1264] checked",
        "  锁定 [1266] grayed",
        "  ----",
        "  小写 [1300]",
        "  退出 [57665]",
        "查询",
        "视图(&V)",
        "  树",
        "    刷新 [1902]",
        "  又刷新 [1902]",
        "  前导零 [1903]",
        "自身",
        "  环",
    };
    EXPECT_EQ(Outline(bar), expected);
}

TEST(MenuMngXmlTest, ReceiverOfTheFirstItemWithTheExactCommandId)
{
    ShellXml xml;
    CMenuMng manager;
    manager.CreateMainMenu(xml.Element("Menus"));
    // Command 1902 stands twice in the menu and the first item decides. 1999 has a receiver
    // although the built bar does not show it. 1300 and 1903 are shown but give an empty string,
    // just as the unknown 4242 does.
    const std::pair<int, const char*> cases[] = {
        {1264, "EstateCore/CEnterDlg||relogin"},
        {1902, "ViewKitProbe/CProbeTree"},
        {1999, "Nowhere/CNobody"},
        {1903, ""},
        {1300, ""},
        {4242, ""},
        {0, ""},
    };
    for (const auto& [id, receiver] : cases)
        EXPECT_EQ(manager.GetReceiver(id), CString(receiver)) << id;
}

class MenuMngTableTest : public ControlHost {
protected:
    void SetUp() override
    {
        ControlHost::SetUp();
        Run("INSERT INTO APPLICATION (ID, NAME) VALUES ('a0', ''), ('a1', 'Shell')");
        Run("INSERT INTO ENTITYRELATION (ID, NAME) VALUES ('r1', '菜单关系')");
        // Both menus are named POPUP and differ in type and application: m0 belongs to the
        // nameless application, m1 to Shell.
        Run("INSERT INTO MAINMENU (ID, NAME, TYPE, PID) VALUES ('m0', 'POPUP', '弹出式', 'a0'), "
            "('m1', 'POPUP', '普通', 'a1')");
        Run("INSERT INTO SUBMENU (ID, PID, NAME, MNEMONICSIGN, MENUTYPE, COMMANDID, SHORTCUTKEY, SEQUENCE) VALUES "
            "('s0', 'm0', '首项', '', '命令', '1', '', 0), "
            "('s1', 'm0', '右键', '', '弹出', '', '', 1), "
            "('s2', 'm0', '添加', 'A', '命令', '1145', 'Ctrl+N', 2), "
            "('s3', 'm0', '', '', '分隔', '', '', 3), "
            "('s4', 'm0', '删除', '', '命令', '1147', '', 4), "
            "('s5', 'm0', '环', '', '弹出', '', '', 5), "
            "('s6', 'm0', '环二', '', '弹出', '', '', 6), "
            "('t1', 'm1', '刷新', 'R', '命令', '1902', 'F5', 1)");
        // Each pair puts the second item under the first: s1 holds s2 to s5, while s5 and s6 hold
        // each other and so form a ring.
        Run("INSERT INTO OBJECTRELATION (ID, PID, OBJECTID1, OBJECTID2) VALUES "
            "('o1', 'r1', 's1', 's2'), ('o2', 'r1', 's1', 's3'), ('o3', 'r1', 's1', 's4'), ('o4', 'r1', 's1', 's5'), "
            "('o5', 'r1', 's5', 's6'), ('o6', 'r1', 's6', 's5')");
    }
};

TEST_F(MenuMngTableTest, PopupTypeGivesTheFirstPopupOfTheBuiltMenu)
{
    CMenuMng manager;
    CMenu& menu = manager.GetMenu("POPUP");
    // The result starts with the children of s1, so neither s0 nor s1 itself appears. The ring is
    // cut when 环 comes up again below 环二: it is listed once more, without children.
    EXPECT_EQ(Outline(menu),
              (std::vector<CString>{"添加(&A)\tCtrl+N [1145]", "----", "删除 [1147]", "环", "  环二", "    环"}));
    // The same address shows that the second call returns the menu already built.
    EXPECT_EQ(&manager.GetMenu("POPUP"), &menu);
    EXPECT_TRUE(seam.messageBoxes.empty());
}

TEST_F(MenuMngTableTest, OtherTypesGiveTheBuiltMenuOfTheOpenedApplication)
{
    CMenuMng manager;
    EXPECT_EQ(manager.Open("Shell"), TRUE);
    // Opening Shell selects m1, whose items are given directly. Mnemonic R becomes (&R) and the
    // shortcut follows a tab.
    EXPECT_EQ(Outline(manager.GetMenu("POPUP")), (std::vector<CString>{"刷新(&R)\tF5 [1902]"}));
}

TEST_F(MenuMngTableTest, AMissingMenuIsReportedOnceAndStaysEmpty)
{
    CMenuMng manager;
    manager.Open("Nobody");
    CMenu& first = manager.GetMenu("POPUP");
    CMenu& second = manager.GetMenu("POPUP");
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.GetMenuItemCount(), 0);
    // Two calls give one message, so the empty menu is remembered too.
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("无法找到菜单"));
}

}  // namespace c_menu_mng_test
