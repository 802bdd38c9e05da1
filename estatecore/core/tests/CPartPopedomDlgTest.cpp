/*
 * Tests the role dialog, where a role is a name plus lists of module ids kept as comma-separated
 * text. RunRoles opens the dialog through the factory and lets a callback work the form, the list
 * and the two trees. The tests then compare what the list shows, which message boxes came up and
 * what the popedom table holds.
 */
#include "DialogFixture.h"

#include "estatecore/core/CPartPopedomDlg.h"
#include "estatecore/core/DialogFactory.h"

#include <memory>

namespace c_part_popedom_dlg_test {

class CPartPopedomDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The tables are emptied first, so that the trees and list hold exactly these rows.
        // Modules 2 and 3 share a name on purpose, and state 1 puts module 9 in the graph tree
        // instead of the menu tree.
        Run("delete from popedommodule; delete from popedom;"
            "insert into popedommodule (id, name, mngname, state) values ('1', '收费', 'A', '0');"
            "insert into popedommodule (id, name, mngname, state) values ('2', '查询', 'B', '0');"
            "insert into popedommodule (id, name, mngname, state) values ('3', '查询', 'C', '0');"
            "insert into popedommodule (id, name, mngname, state) values ('9', '编辑图层', 'D', '1');"
            "insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R1', '0', '收费员', '1,3', '', '9')");
    }

    // ShowDialog blocks until the dialog closes, so the callback has to be queued before it.
    void RunRoles(std::function<void(CPartPopedomDlg&)> drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CPartPopedomDlg"));
        auto* dialog = dynamic_cast<CPartPopedomDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
    }

    // Walks the top level only, from the first root item along its siblings, and gives one entry
    // per item in tree order.
    static std::vector<bool> Checks(CTreeCtrl& tree)
    {
        std::vector<bool> checks;
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            checks.push_back(tree.GetCheck(item));
        return checks;
    }
};

TEST_F(CPartPopedomDlgTest, RoleRowShowsItsFunctionsAndChecksTheFirstOfEachName)
{
    RunRoles([&](CPartPopedomDlg& dialog) {
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString("收费,查询"));
        EXPECT_EQ(dialog.m_list.GetItemText(0, 2), CString("编辑图层"));
        EXPECT_FALSE(dialog.m_regionTree.IsWindowVisible());
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(TextOf(dialog, 3006), CString("收费员"));
        // The role holds modules 1 and 3, but checks are set by name: module 3's name is found
        // first at module 2, so the second item is checked and the third is not.
        EXPECT_EQ(Checks(dialog.m_menuTree), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(Checks(dialog.m_graphTree), std::vector<bool>{true});
    });
}

TEST_F(CPartPopedomDlgTest, AddRenameAndDeleteRoles)
{
    RunRoles([&](CPartPopedomDlg& dialog) {
        Click(dialog, 3001);
        EXPECT_EQ(TextOf(dialog, 3001), CString("保　存"));
        EXPECT_EQ(TextOf(dialog, 3004), CString("取　消"));
        Type(dialog, 3006, "收费员");
        Click(dialog, 19061);  // every visible item
        // A refused save keeps the form and its checks, so the next tries only need another name.
        Click(dialog, 3001);   // the name is taken
        Type(dialog, 3006, "");
        Click(dialog, 3001);  // no name
        Type(dialog, 3006, "管理员");
        Click(dialog, 3001);
        EXPECT_EQ(TextOf(dialog, 3001), CString("添　加"));
        ASSERT_EQ(dialog.m_list.GetItemCount(), 2);
        EXPECT_EQ(dialog.m_list.GetItemText(1, 1), CString("收费,查询,查询"));

        // Edits and saves the first role without changing it: the search for a taken name must
        // leave out the role being saved.
        dialog.m_list.ClickItem(0);
        Click(dialog, 3004);
        Click(dialog, 3001);  // its own name is no clash
        EXPECT_EQ(TextOf(dialog, 3001), CString("添　加"));

        seam.AnswerMessageBox(IDOK);
        dialog.m_list.ClickItem(0);
        Click(dialog, 3002);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 1);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"该权限名称已经存在，请重新输入。", "权限名称不能为空，请重新输入。",
                                             "确认要删除吗？"}));
    // The new role has menu modules 1, 2 and 3 and graph module 9. Nothing stands between the two
    // bars because its estateid is empty.
    EXPECT_EQ(Value("select name || '|' || menuID || '|' || estateid || '|' || graphID from popedom"),
              CString("管理员|1,2,3||9"));
}

TEST_F(CPartPopedomDlgTest, ClosingAnEditedRoleAsksToSave)
{
    RunRoles([&](CPartPopedomDlg& dialog) {
        Click(dialog, 3001);
        Type(dialog, 3006, "新角色");
        // Yes saves the half-finished new role before the dialog closes.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, 3003);
    });
    EXPECT_EQ(Shown(), std::vector<CString>{"是否保存您所做的设置？"});
    EXPECT_EQ(Value("select count(*) from popedom where name = '新角色'"), CString("1"));
}

}  // namespace c_part_popedom_dlg_test
