/*
 * Checks the functions that read menus and views from database tables, using a small menu tree
 * that the fixture inserts. A main menu is found by name and application, its top items by the
 * menu's id, and the children of an item through the relation tables. The rows are laid out so
 * that ignoring the application, the relation or the sequence would give a different result.
 */
#include "viewkit/MenuTables.h"
#include "viewkit/ViewTables.h"

#include "AccountSet.h"

#include <vector>

namespace menu_and_view_tables_test {

class MenuTablesTest : public AccountSet {
protected:
    void SetUp() override
    {
        AccountSet::SetUp();
        Run("INSERT INTO APPLICATION (ID, NAME) VALUES ('a0', '')");
        Run("INSERT INTO APPLICATION (ID, NAME) VALUES ('a1', 'O''Shell')");
        // Both main menus have the same name, so only the application tells m0 from m1.
        Run("INSERT INTO MAINMENU (ID, NAME, TYPE, PID) VALUES ('m0', 'POPUP', '弹出式', 'a0')");
        Run("INSERT INTO MAINMENU (ID, NAME, TYPE, PID) VALUES ('m1', 'POPUP', '菜单', 'a1')");
        Run("INSERT INTO ENTITYRELATION (ID, NAME) VALUES ('r1', '菜单关系')");
        Run("INSERT INTO ENTITYRELATION (ID, NAME) VALUES ('r2', '其它关系')");
        // Top level of m0: the pop-up s1 and the command s4, by SEQUENCE; s2, s3 and s5 are children.
        Run("INSERT INTO SUBMENU (ID, PID, NAME, MNEMONICSIGN, MENUTYPE, COMMANDID, SHORTCUTKEY, SEQUENCE) VALUES "
            "('s4', 'm0', '退出', 'X', '命令', '57665', '', 2), "
            "('s1', 'm0', '编辑', 'E', '弹出', '', '', 1), "
            "('s3', 'm0', '删除', '', '命令', '1147', 'Del', 5), "
            "('s2', 'm0', '添加', 'A', '命令', '1145', 'Ctrl+N', 4), "
            "('s5', 'm0', '隐藏', '', '命令', '1200', '', 3)");
        // o1 links s3 before o2 links s2, but SEQUENCE 4 and 5 put s2 first among the children. o3
        // ties s5 to s1 through the other relation, so s5 is not listed as a child of s1 and is
        // still kept off the top level.
        Run("INSERT INTO OBJECTRELATION (ID, PID, OBJECTID1, OBJECTID2) VALUES "
            "('o1', 'r1', 's1', 's3'), ('o2', 'r1', 's1', 's2'), ('o3', 'r2', 's1', 's5')");
    }

    static std::vector<CString> Names(const std::vector<tagMenuItemInfo>& items)
    {
        std::vector<CString> names;
        for (const tagMenuItemInfo& item : items)
            names.push_back(item.name);
        return names;
    }
};

TEST_F(MenuTablesTest, MainMenuRowIsFoundByNameUnderTheApplication)
{
    const tagMainMenuRow shell = ReadMainMenuRow("POPUP", "");
    EXPECT_TRUE(shell.found);
    EXPECT_EQ(shell.id, CString("m0"));
    EXPECT_EQ(shell.type, CString("弹出式"));
    EXPECT_EQ(ReadMainMenuRow("POPUP", "O'Shell").id, CString("m1"));
    EXPECT_FALSE(ReadMainMenuRow("MISSING", "").found);
    // The name is to be compared as plain text. Pasted unescaped into the query, its OR would be
    // true for each row and a menu would be found.
    EXPECT_FALSE(ReadMainMenuRow("POPUP", "' OR '1'='1").found);
}

TEST_F(MenuTablesTest, TopItemsExcludeEveryRelationChildAndFollowSequence)
{
    const std::vector<tagMenuItemInfo> top = ReadTopMenuItems("m0");
    EXPECT_EQ(Names(top), (std::vector<CString>{"编辑", "退出"}));
    EXPECT_EQ(top[0].menutype, CString("弹出"));
    EXPECT_EQ(top[1].commandid, CString("57665"));
    EXPECT_EQ(top[1].mnemonicsign, CString("X"));
}

TEST_F(MenuTablesTest, ChildItemsComeOnlyThroughMenuRelations)
{
    const std::vector<tagMenuItemInfo> children = ReadChildMenuItems("s1");
    EXPECT_EQ(Names(children), (std::vector<CString>{"添加", "删除"}));
    EXPECT_EQ(children[0].shortcutkey, CString("Ctrl+N"));
    // s4 is a command and has no relation rows, so the result is empty.
    EXPECT_TRUE(ReadChildMenuItems("s4").empty());
}

TEST_F(MenuTablesTest, ViewRowsOfTheNameUnderTheApplication)
{
    // VIEW is an SQL keyword, hence the brackets. One row shares only the name and another only
    // the application, so both conditions are needed to get a single row.
    Run("INSERT INTO [VIEW] (PID, NAME, DISPLAYNAME, WIDTH, HEIGHT, DOCKING) VALUES "
        "('a0', 'Tree', '区域', '200', '300', '左'), ('a1', 'Tree', '别处', '1', '1', '右'), "
        "('a0', 'Graph', '图', '1', '1', '右')");
    const std::vector<tagMyViewInfo> rows = ReadViewRows("Tree", "");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].displayname, CString("区域"));
    EXPECT_EQ(rows[0].width, CString("200"));
    EXPECT_EQ(rows[0].height, CString("300"));
    EXPECT_EQ(rows[0].docking, CString("左"));
    EXPECT_TRUE(ReadViewRows("Nothing", "").empty());
}

}  // namespace menu_and_view_tables_test
