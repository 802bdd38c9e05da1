/*
 * Drives the editor of the named value lists through its buttons and checks the result in the list
 * control, the message boxes and the database. A command sent before ShowDialog picks the list;
 * its name is in ENUMERATEMAIN and its values are the ENUMERATEVALUE rows whose pid is that list's
 * id. Button 3001 begins a new entry and, while one is being edited, saves it; 3004 edits the
 * selected row or abandons the edit; 3139 deletes the selected rows. A refused save leaves the
 * edit open, so the tests click 3004 before they go on.
 */
#include "DialogFixture.h"

#include "estatecore/core/CTypeMngDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "platform/rowgate/SqlText.h"

#include <functional>
#include <memory>

namespace c_type_mng_dlg_test {

const char* kAdminRole = "40698C7A188B97BC4C32D8DD0B27B9E9";

class CTypeMngDlgTest : public DialogFixture {
protected:
    // Opens the editor for the command; false when no dialog ran.
    bool RunList(UINT command, std::function<void(CTypeMngDlg&)> drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CTypeMngDlg"));
        auto* dialog = dynamic_cast<CTypeMngDlg*>(made.get());
        EXPECT_NE(dialog, nullptr);
        made->SendMessageA(command, nullptr);
        // Set only inside the modal answer, so it stays false when ShowDialog refuses to open the
        // dialog.
        bool ran = false;
        seam.AnswerModal([&](CDialog&) {
            ran = true;
            drive(*dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
        return ran;
    }

    // The first click on 3001 opens the entry and the second saves it. Call it only when no edit
    // is open, or the first click would save instead.
    void AddValue(CTypeMngDlg& dialog, const CString& name, const CString& remark)
    {
        Click(dialog, 3001);
        Type(dialog, 3006, name);
        Type(dialog, 3007, remark);
        Click(dialog, 3001);
    }

    void SetUp() override
    {
        DialogFixture::SetUp();
        LogInAdmin(kAdminRole);
    }

    // The list's values as "name/remark", by name, joined by ",".
    static CString ValuesOf(const CString& list)
    {
        CString sql;
        // The inner query sorts, so the joined text can be compared as a whole. A value with a
        // null remark would be missing from it, since joining with null gives null and
        // group_concat skips nulls.
        sql.Format(
            "select group_concat(name || '/' || remark, ',') from (select v.name, v.remark from ENUMERATEVALUE v "
            "join ENUMERATEMAIN m on m.id = v.pid where m.name = '%s' order by v.name)",
            DoubleQuotes(list));
        return Value(sql);
    }
};

TEST_F(CTypeMngDlgTest, EachCommandEditsItsOwnList)
{
    const struct {
        UINT command;
        const char* list;
        const char* seeded;
    } cases[] = {
        {15003, "职务", "经理"},         {15004, "职称", "高级"},         {18100, "清洁类别", "日常保洁"},
        {24001, "收费项目", "物业费"},   {32101, "投诉类型", "服务态度"}, {32102, "报修类型", "水电"},
        {32103, "处理类型", "电话答复"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        seam.messageBoxes.clear();
        const CString before = ValuesOf(c.list);
        // The slash marks the end of the name, so a longer name that merely begins like the seeded
        // one does not match.
        EXPECT_NE(before.Find(CString(c.seeded) + "/"), -1) << before;
        EXPECT_TRUE(RunList(c.command, [&](CTypeMngDlg& dialog) {
            CString title;
            dialog.GetWindowText(title);
            EXPECT_EQ(title, CString(c.list));
            const int seededRows = dialog.m_list.GetItemCount();
            AddValue(dialog, "新值", "备注一");  // the same name in every list
            AddValue(dialog, "新值", "again");
            EXPECT_EQ(TextOf(dialog, 3001), CString("保  存"));
            Click(dialog, 3004);
            EXPECT_EQ(dialog.m_list.GetItemCount(), seededRows + 1);
        }));
        EXPECT_EQ(Shown(), std::vector<CString>{"此名称已存在，请重新输入！"});
        // Replace returns the number of replacements: 1 shows that the first entry was stored once
        // and kept its own remark, not "again". The leading comma needs another value of the list
        // to sort before the new one.
        EXPECT_EQ(ValuesOf(c.list).Replace(",新值/备注一", ""), 1) << ValuesOf(c.list);
    }
}

TEST_F(CTypeMngDlgTest, RenameKeepsItsOwnNameAndDeleteRemovesTheSelectedRows)
{
    RunList(15003, [&](CTypeMngDlg& dialog) {
        ExpectTidyLayout(dialog, "CTypeMngDlg", true);
        // The count before the insert is the index of the row the new value is appended as.
        const int last = dialog.m_list.GetItemCount();
        AddValue(dialog, "总监", "");
        // The empty name is refused and the entry stays open; the click on 3004 below abandons it,
        // so that the row can be selected.
        AddValue(dialog, "", "");
        Click(dialog, 3004);
        dialog.m_list.ClickItem(last);
        EXPECT_EQ(TextOf(dialog, 3006), CString("总监"));
        Click(dialog, 3004);
        Type(dialog, 3007, "技术总监");
        Click(dialog, 3001);  // its own name is no clash
        EXPECT_EQ(dialog.m_list.GetItemText(last, 1), CString("技术总监"));

        dialog.m_list.ClickItem(0);
        Click(dialog, 3004);
        Type(dialog, 3006, "总监");
        // Selecting another row during an edit asks whether to save. The answer has to be queued
        // before the click that raises the question.
        seam.AnswerMessageBox(IDNO);
        dialog.m_list.ClickItem(last);  // leaving the edit unsaved
        EXPECT_EQ(TextOf(dialog, 3006), CString("总监"));

        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row)
            dialog.m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, 3139);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"名称不能为空，请输入！", "是否保存所作的设置？",
                                             "确认要删除吗？删除后数据将不可恢复！"}));
    EXPECT_EQ(ValuesOf("职务"), CString(""));
}

TEST_F(CTypeMngDlgTest, RightAndUnknownCommand)
{
    // SetUp has already logged in the administrator's role, so the rights object is replaced
    // before the login as R1, a role with an empty menuID.
    CPopedomMng::m_popedomMng = CPopedomMng();
    Run("insert into popedom (id, pid, name, menuID, estateid, graphID) values ('R1', '0', '收费员', '', '', '')");
    LogInAdmin("R1");
    // Refused before any dialog runs, so no answer is left waiting for the next one.
    const size_t modals = seam.modals.size();
    std::unique_ptr<IMyDialog> refused(CreateMyDialog("CTypeMngDlg"));
    refused->SendMessageA(15003, nullptr);
    refused->ShowDialog();
    EXPECT_EQ(seam.modals.size(), modals);
    EXPECT_EQ(Shown(), std::vector<CString>{"对不起，您的权限不足，不能执行此操作。"});

    // Even R1 gets a dialog for an unknown command: no right is asked for, and the title and the
    // list stay empty.
    EXPECT_TRUE(RunList(99999, [&](CTypeMngDlg& dialog) {
        CString title;
        dialog.GetWindowText(title);
        EXPECT_EQ(title, CString(""));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    }));
}

TEST_F(CTypeMngDlgTest, RefusedWriteIsReportedAndListed)
{
    Run("create trigger refuse before insert on ENUMERATEVALUE begin select raise(abort, 'refused'); end");
    const CString before = ValuesOf("职称");
    RunList(15004, [&](CTypeMngDlg& dialog) {
        const int rows = dialog.m_list.GetItemCount();
        AddValue(dialog, "特级", "");
        // The row must not appear in the list when the insert fails, and 3001 still reads as save,
        // so the typed entry is still open.
        EXPECT_EQ(dialog.m_list.GetItemCount(), rows);
        EXPECT_EQ(TextOf(dialog, 3001), CString("保  存"));
        Click(dialog, 3004);
    });
    ASSERT_EQ(Shown().size(), 1u);
    // Only the start of the message is compared; the text after it is not fixed by this test.
    EXPECT_TRUE(Shown()[0].Find("保存失败！") == 0) << Shown()[0];
    EXPECT_EQ(ValuesOf("职称"), before);
}

}  // namespace c_type_mng_dlg_test
