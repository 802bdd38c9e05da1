/*
 * Works the repair and complaint registers as a user would and compares captions, notices, list
 * rows and stored rows. The two main buttons carry the state of the form: while an entry is open,
 * ADD stores it and MODIFY cancels it. Most steps continue from the form as the step before left
 * it, so their order matters. Answers to questions are queued before the click that raises them.
 */
#include "RegisterFixture.h"

#include "estatecore/services/CLawMngDlg.h"
#include "estatecore/services/CRepairMngDlg.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <algorithm>

namespace request_registers_test {

// The repair and the complaint dialog reuse numbers: 19081 is RNAME in one and DEPUTY in the
// other, 4002 is DNAME or HANDLER.
enum : int { LIST = 3000, ADD = 3001, DEL = 3002, CLOSE = 3003, MODIFY = 3004, QUERY = 3148, DONE = 19065 };
enum : int { RENAME = 19094, RSTYLE = 19090, RNAME = 19081, RDEPORT = 19092, DNAME = 4002, PFEE = 19096 };
enum : int { MAFEE = 1013, RESULT = 19095, SD_FILTER = 19099, STYLE_FILTER = 19098 };
enum : int { LITIGANT = 19080, DEPUTY = 19081, CONTENT = 19082, HANDLER = 4002, DTYPE_FILTER = 19078 };

// Two departments; request R1 of 张三 repaired to satisfaction, R2 of 李四 not yet.
class RequestRegistersTest : public RegisterFixture {
protected:
    // R1 has a difficulty in sd and R2 an empty one, which lets the filter test tell them apart.
    void SetUp() override
    {
        RegisterFixture::SetUp();
        Run("insert into sectionctrl (id, sectionid, sectionname) values ('S1', '01', '工程部');"
            "insert into sectionctrl (id, sectionid, sectionname) values ('S2', '02', '客服部');"
            "insert into rrepair (id, pid, rename, rstyle, rtype, rname, rdeport, dname, result, jake, sd, isr) values "
            "('R1', '0', '张三', '电话', '水电', '小王', '工程部', '老李', '已修好', '满意', '简单', '处理');"
            "insert into rrepair (id, pid, rename, rstyle, rtype, rname, rdeport, jake, sd, isr) values "
            "('R2', '0', '李四', '来访', '门窗', '小王', '客服部', '', '', '未处理')");
    }

    // Tells an idle form (add and modify) from an open entry (save and cancel) by the two
    // captions. The space inside them is a full-width one, unlike the plain spaces in the caption
    // of DEL.
    static std::string State(CDialog& dialog) { return Captions(dialog, ADD, MODIFY); }
    static void LeaveEdit(CDialog& dialog, int id)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(dialog.GetDlgItem(id)->m_hWnd));
    }
    // Finds a request by the text in column 0 and gives the first match, or -1 when there is none.
    // Needed wherever a reload may have changed the order of rows.
    static int RowOf(CListCtrl& list, const char* name)
    {
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemText(row, 0) == name)
                return row;
        }
        return -1;
    }
    static std::vector<CString> Items(CDialog& dialog, int id)
    {
        auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
        std::vector<CString> items(static_cast<size_t>(combo->GetCount()));
        for (int index = 0; index < combo->GetCount(); ++index)
            combo->GetLBText(index, items[static_cast<size_t>(index)]);
        return items;
    }
};

TEST_F(RequestRegistersTest, ARequestKeepsItsRepairOnlyWhenTheBoxIsTicked)
{
    RunByName<CRepairMngDlg>("CRepairMngDlg", [&](CRepairMngDlg& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"张三", "李四"}));
        EXPECT_EQ(State(dialog), "添　加|修　改");
        EXPECT_EQ(TextOf(dialog, DEL), CString("删  除"));
        EXPECT_EQ(Items(dialog, STYLE_FILTER), (std::vector<CString>{"全部", "电话", "来访", "信函", "网络"}));
        // These are the two departments inserted in SetUp, not fixed entries.
        EXPECT_EQ(Items(dialog, RDEPORT), (std::vector<CString>{"工程部", "客服部"}));

        Click(dialog, ADD);
        EXPECT_EQ(State(dialog), "保　存|取　消");
        struct Step {
            int id;
            const char* text;
            bool ticked;
            const char* message;
        };
        // The steps add up, as each leaves its text in the form: first no name, then a name
        // without a receiver, then both with the box ticked, which makes the repairer required as
        // well.
        const Step steps[] = {
            {RENAME, "", false, "报修人员不能为空！"},
            {RENAME, "王五", false, "接待人员不能为空！"},
            {RNAME, "小张", true, "维修人员不能为空！"},
        };
        for (const Step& step : steps) {
            seam.messageBoxes.clear();
            Type(dialog, step.id, step.text);
            Tick(dialog, DONE, step.ticked);
            Click(dialog, ADD);
            ASSERT_EQ(Shown(), std::vector<CString>{step.message});
            EXPECT_EQ(State(dialog), "保　存|取　消");
        }
        // Unticked, the repair typed is not stored.
        Type(dialog, DNAME, "老李");
        Type(dialog, PFEE, "50");
        Tick(dialog, DONE, false);
        Click(dialog, ADD);
        EXPECT_EQ(State(dialog), "添　加|修　改");
        // The two empty places before 未处理 are dname and pfee. Style, type and department were
        // never picked here, so they are the values the form starts with.
        EXPECT_EQ(Value("select pid || '|' || rstyle || '|' || rtype || '|' || rdeport || '|' || dname || '|' || pfee "
                        "|| '|' || isr from rrepair where rename = '王五'"),
                  CString("0|电话|水电|工程部|||未处理"));
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"张三", "李四", "王五"}));
        EXPECT_EQ(list.GetItemText(2, 18), CString("未处理"));

        // A shown request is changed by its id; a fee edit left empty becomes 0, letters are refused.
        list.ClickItem(0);
        EXPECT_EQ(dialog.IsDlgButtonChecked(DONE), BST_CHECKED);
        EXPECT_EQ(TextOf(dialog, RESULT), CString("已修好"));
        Click(dialog, MODIFY);
        // Sets up the empty fee: leaving the edit writes 0 into it, and that 0 is what the row
        // stores for mafee below.
        Type(dialog, MAFEE, "");
        LeaveEdit(dialog, MAFEE);
        EXPECT_EQ(TextOf(dialog, MAFEE), CString("0"));
        seam.messageBoxes.clear();
        Type(dialog, PFEE, "五十");
        LeaveEdit(dialog, PFEE);
        EXPECT_EQ(Shown(), std::vector<CString>{"请输入正确的数值!"});
        // Puts a valid fee over the refused letters before the change is stored.
        Type(dialog, PFEE, "80");
        Type(dialog, RENAME, "张三丰");
        Click(dialog, ADD);
        // The result was not touched, and with the box ticked it is stored again as it was.
        EXPECT_EQ(Value("select rename || '|' || pfee || '|' || mafee || '|' || result from rrepair where id = 'R1'"),
                  CString("张三丰|80|0|已修好"));
        EXPECT_EQ(list.GetItemText(0, 0), CString("张三丰"));
        ExpectTidyLayout(dialog, "CRepairMngDlg", true);
    });
}

TEST_F(RequestRegistersTest, AQueryOrADeleteLeavesNoEntryPointingAtAnotherRow)
{
    RunByName<CRepairMngDlg>("CRepairMngDlg", [&](CRepairMngDlg& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        // A filter on the difficulty leaves out the unprocessed request.
        Pick(dialog, SD_FILTER, "简单");
        Click(dialog, QUERY);
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"张三"});

        // The pending change is settled before the list is reloaded, into its own request.
        list.ClickItem(0);
        Click(dialog, MODIFY);
        Type(dialog, RNAME, "小赵");
        Pick(dialog, SD_FILTER, "全部");
        // The changed filter must wait: Yes first stores 小赵 into R1, and then the query runs with
        // the new filter.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, QUERY);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存所作的设置？"});
        EXPECT_EQ(Value("select group_concat(id || ':' || rname, ',') from (select * from rrepair order by id)"),
                  CString("R1:小赵,R2:小王"));
        // The list keeps the server's order, which puts the changed request anywhere.
        std::vector<CString> names = Column(list, 0);
        // Sorted to make the comparison independent of the row order; 张 comes before 李 by
        // character code.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<CString>{"张三", "李四"}));
        EXPECT_EQ(State(dialog), "添　加|修　改");

        // One question covers the selected rows; Cancel deletes nothing.
        seam.messageBoxes.clear();
        // The row is looked up by name because the reload above may have moved it.
        list.ClickItem(RowOf(list, "李四"));
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, DEL);
        EXPECT_EQ(Value("select count(*) from rrepair"), CString("2"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DEL);
        // The parentheses make a vector of two equal texts, one question for each of the two
        // clicks on DEL.
        EXPECT_EQ(Shown(), (std::vector<CString>(2, "确认要删除吗？删除后数据将不可恢复！")));
        EXPECT_EQ(Value("select group_concat(id) from rrepair"), CString("R1"));
        EXPECT_EQ(Column(list, 0), std::vector<CString>{"张三"});
        // With the marked row gone, nothing is left to change or delete, so both buttons are off
        // and the form is empty.
        EXPECT_FALSE(Enabled(dialog, MODIFY));
        EXPECT_FALSE(Enabled(dialog, DEL));
        EXPECT_EQ(TextOf(dialog, RENAME), CString());

        // Closing with an entry that cannot be stored keeps the dialog open.
        Click(dialog, ADD);
        // Yes asks for the empty entry to be stored, which fails for want of a name, and that
        // failure stops the closing.
        seam.AnswerMessageBox(IDYES);
        Click(dialog, CLOSE);
        // The last box is the refusal; the question whether to save came before it.
        EXPECT_EQ(seam.messageBoxes.back().text, CString("报修人员不能为空！"));
        EXPECT_EQ(State(dialog), "保　存|取　消");
        // MODIFY is the cancel button now. It drops the entry so that nothing is pending when the
        // callback ends the dialog.
        Click(dialog, MODIFY);
    });
}

TEST_F(RequestRegistersTest, ComplaintsNeedTheirContentAndAHandlerOnceHandled)
{
    RunByName<CLawMngDlg>("CLawMngDlg", [&](CLawMngDlg& dialog) {
        CListCtrl& list = ListOf(dialog, LIST);
        EXPECT_EQ(Items(dialog, DTYPE_FILTER), (std::vector<CString>{"全部", "电话答复", "上门处理", "书面答复"}));
        Click(dialog, ADD);
        Type(dialog, LITIGANT, "周九");
        Type(dialog, DEPUTY, "小王");
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"投诉内容不能为空！"});
        Type(dialog, CONTENT, "噪音");
        // Ticking the box makes the handler required, just as it makes the repairer required for a
        // repair.
        Tick(dialog, DONE, true);
        seam.messageBoxes.clear();
        Click(dialog, ADD);
        EXPECT_EQ(Shown(), std::vector<CString>{"处理人员不能为空！"});

        // A refused write is reported and leaves the entry open and the list as it was.
        RefuseWrites("lawmanage");
        Type(dialog, HANDLER, "老李");
        seam.messageBoxes.clear();
        Click(dialog, ADD);
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        // Find gives 0 when the notice begins with this text; whatever follows it is left open.
        EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0) << seam.messageBoxes[0].text;
        EXPECT_EQ(State(dialog), "保　存|取　消");
        EXPECT_EQ(list.GetItemCount(), 0);
        // The update trigger stays in place, so the save that follows must get by with an insert
        // alone. The entry is still open and needs no retyping.
        Run("drop trigger refuse_insert");
        Click(dialog, ADD);
        EXPECT_EQ(Value("select litigant || '|' || lawfashion || '|' || lawtype || '|' || lawdeport || '|' || handler "
                        "|| '|' || dtype || '|' || issolved from lawmanage"),
                  CString("周九|电话|服务态度|工程部|老李|电话答复|处理"));
        // Column 15 shows the issolved value just stored.
        EXPECT_EQ(Column(list, 15), std::vector<CString>{"处理"});
        ExpectTidyLayout(dialog, "CLawMngDlg", true);
    });
}

}  // namespace request_registers_test
