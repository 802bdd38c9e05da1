/*
 * Tests the dialogs for councils, their members and the owner council's officers, mainly how they
 * refuse duplicates and what they store. In all three, button 3001 opens an entry and saves it
 * when pressed again; a refused save leaves the entry open, so the tests correct a field and press
 * it once more. The order of the steps therefore matters, since each press depends on how the last
 * one ended. Message texts and stored rows are compared after the dialog closes.
 */
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"

#include "OwnersFixture.h"

#include "platform/afx/win/TreeCtrl.h"

namespace councils_test {

class CouncilsTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        Run("insert into building (id, pid, num, number, name) values ('B2', 'E1', 'A01-4', '4', '四号楼')");
    }
    static void Tick(CDialog& dialog, const char* building)
    {
        auto& tree = *static_cast<CTreeCtrl*>(dialog.GetDlgItem(19055));
        // Buildings are the top-level items of the tree, so walking the root's siblings reaches
        // them. A click toggles the box, so calling this twice for one building unticks it.
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == building)
                tree.ClickCheckBox(item);
        }
    }
    static void AddCouncil(CDialog& d, const char* number, const char* name, const char* building)
    {
        Click(d, 3001);
        Type(d, 4001, number);
        Type(d, 3006, name);
        if (building)
            Tick(d, building);
        Click(d, 3001);
    }
};

TEST_F(CouncilsTest, CouncilsKeepUniqueNumbersAndNamesAndTheirTickedBuildings)
{
    CCouncialDlg dialog(nullptr);
    RunModal<CCouncialDlg>(dialog, [&](CCouncialDlg& d) {
        // The estates come in the server's order, which puts a changed row anywhere.
        Pick(d, 3157, "花园小区");
        AddCouncil(d, "01", "一委", "四号楼");
        // This number is taken, so the entry stays open with 三号楼 ticked, and the lines below go on
        // from there.
        AddCouncil(d, "01", "二委", "三号楼");
        Type(d, 4001, "02");
        Type(d, 3006, "一委");
        Click(d, 3001);
        Type(d, 3006, "二委");
        // This second click unticks 三号楼, leaving no building chosen, which is what the next save
        // must refuse.
        Tick(d, "三号楼");
        Click(d, 3001);
        Tick(d, "三号楼");
        Tick(d, "四号楼");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "添　加");
        CListCtrl& list = ListOf(d, 3000);
        EXPECT_EQ(Column(list, 3), (std::vector<CString>{"四号楼", "三号楼,四号楼"}));
        // Changing only the buildings of the first council.
        list.ClickItem(0);
        Click(d, 3004);
        EXPECT_FALSE(Enabled(d, 4001));
        // 四号楼 is already ticked from the stored council, so this adds a second building. The list
        // then names 三号楼 first although it was ticked last.
        Tick(d, "三号楼");
        Click(d, 3001);
        EXPECT_EQ(Column(list, 3), (std::vector<CString>{"三号楼,四号楼", "三号楼,四号楼"}));
        ExpectTidyLayout(d, "CCouncialDlg", true);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"编号已经存在，请重新填写编号！", "此委员会已经存在，请修改委员会名称！",
                                             "请确定有管理楼层或已选择了一管理楼层！"}));
    // The inner select sorts by number so that the joined text does not depend on the order in
    // which rows are stored.
    EXPECT_EQ(
        Count("select group_concat(number || ':' || mngregion, ';') from (select * from council order by number)"),
        "01:B1,B2;02:B1,B2");
}

TEST_F(CouncilsTest, MemberIsThePickedOwnerEvenWhenAnotherSharesTheName)
{
    GiveRoomAnOwner();
    Run("insert into ownerinfo (id, pid, name, telephone) values ('O2', '0', '张三', '777');"
        "update room set ownerid = 'O2' where num = 'A01-3-1-0102';"
        "insert into council (id, pid, name, number, estateid, mngregion) values ('K1', '0', '一委', '01', 'E1', 'B1')");
    CCouncilMemberDlg dialog(nullptr);
    RunModal<CCouncilMemberDlg>(dialog, [&](CCouncilMemberDlg& d) {
        Click(d, 3001);
        Type(d, 4001, "M1");
        Pick(d, 1015, "一委");
        // The picker opens inside the click on 4135, so its script must be queued beforehand. Row
        // 1 is A01-3-1-0102, held by O2, and the telephone 777 below tells this 张三 from the other.
        seam.AnswerModal([&](CDialog& picker) {
            Pick(picker, 3157, "花园小区");
            Click(picker, 5018);
            ListOf(picker, 5068).ClickItem(1);
            Click(picker, 5017);
            return IDOK;
        });
        Click(d, 4135);
        EXPECT_EQ(TextOf(d, 4015).toStdString(), "777");
        Click(d, 3001);
        EXPECT_EQ(Column(ListOf(d, 3000), 0), (std::vector<CString>{"M1"}));
        Click(d, 3001);
        Type(d, 4001, "M1");
        Pick(d, 1015, "一委");
        Type(d, 3006, "张三");
        Click(d, 3001);
        ExpectTidyLayout(d, "CCouncilMemberDlg", true);
        Pick(d, 19057, "");
        Click(d, 3148);
        EXPECT_EQ(ListOf(d, 3000).GetItemCount(), 0);
        Pick(d, 19057, "所有");
        Click(d, 3148);
        EXPECT_EQ(ListOf(d, 3000).GetItemCount(), 1);
        // Brackets must be matched literally. Read as a character set in a LIKE pattern, "[张]三"
        // would match 张三 and find the member.
        Type(d, 19058, "[张]三");
        Click(d, 3148);
        EXPECT_EQ(ListOf(d, 3000).GetItemCount(), 0);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功！", "编号已经存在，请重新填写编号！", "未找到相关记录！",
                                             "未找到相关记录！"}));
    // The member row keeps the picked owner's id and the council's number 01, not the council's id
    // K1.
    EXPECT_EQ(Count("select ownerid || '|' || councilnum from councilmember"), "O2|01");
}

class OwnerCouncilDlgTest : public OwnersFixture {};

TEST_F(OwnerCouncilDlgTest, OfficersKeepUniqueNumbersAndUnknownTermDates)
{
    Run("insert into ownercouncil (id, pid, number, name) values ('X1', '0', 'G1', '周九')");
    first::COwnerCouncilDlg dialog(nullptr);
    RunModal<first::COwnerCouncilDlg>(dialog, [&](first::COwnerCouncilDlg& d) {
        for (const char* number : {"G1", "G2"}) {
            // G1 is refused and leaves the entry open, so on the second pass the caption is no
            // longer 添加 and pressing the button first would save too early.
            if (TextOf(d, 3001) == "添加")
                Click(d, 3001);
            Type(d, 4001, number);
            Type(d, 3006, "吴十");
            Type(d, 4076, "物业公司");
            Type(d, 4015, "12345");
            Click(d, 3001);
        }
        EXPECT_EQ(Column(ListOf(d, 5000), 0), (std::vector<CString>{"G1", "G2"}));
        // Changing keeps its own number; taking another's is refused.
        ListOf(d, 5000).ClickItem(1);
        Click(d, 4022);
        Type(d, 4001, "G1");
        Click(d, 3001);
        Type(d, 4001, "G3");
        Click(d, 3001);
        EXPECT_EQ(TextOf(d, 3001).toStdString(), "添加");
        ExpectTidyLayout(d, "COwnerCouncilDlg", true);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，编号为“G1”的记录已存在！", "对不起，编号为“G1”的记录已存在！"}));
    // Neither term date was entered, and both are stored as 不详 rather than left empty.
    EXPECT_EQ(Count("select telephone || '|' || company || '|' || beginterm || '|' || endterm from ownercouncil "
                    "where number = 'G3'"),
              "物业公司|12345|不详|不详");
}

}  // namespace councils_test
