// Two desks saving at the same moment: the other desk, a process of its own,
// has written a row with the same number (or given the owner a room) and not
// yet committed it when this desk saves. This desk's check runs in its own
// transaction, so it waits for the other desk, sees the row and refuses.
#include "estatecore/owners/CClientInfoDlg.h"
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/CInfoDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"

#include "OwnersFixture.h"

#include "platform/afx/win/TreeCtrl.h"
#include "testsupport/OtherDesk.h"

namespace {

using Rows = std::vector<std::string>;

struct Case {
    const char* what;
    Rows other;                             // the other desk's rows
    std::function<void(const Rows&)> save;  // this desk's save, made while the other desk holds them
    const char* message;                    // what this desk is told
    const char* query;                      // what the account set holds afterwards
    const char* expected;
};

class TwoDesksTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        GiveRoomAnOwner();
        Run("insert into council (id, pid, name, number, estateid, mngregion) values ('K1', '0', '一委', '01', 'E1', "
            "'B1')");
    }

    // Fills the form, then clicks the save button while the other desk holds its rows.
    template <typename Dialog>
    void Race(Dialog& dialog, const Rows& other, const std::function<void(Dialog&)>& fill, int saveButton)
    {
        RunModal<Dialog>(dialog, [&](Dialog& d) {
            fill(d);
            OtherDesk desk(ConnectionText("estate"), other);
            ASSERT_EQ(desk.Failure(), "");
            Click(d, saveButton);
            EXPECT_EQ(desk.Finish(), "");
        });
    }

    static void Tick(CDialog& dialog, const char* building)
    {
        auto& tree = *static_cast<CTreeCtrl*>(dialog.GetDlgItem(19055));
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item)) {
            if (tree.GetItemText(item) == building)
                tree.ClickCheckBox(item);
        }
    }
};

TEST_F(TwoDesksTest, TheRoomHubChecksTheNewRoomsNumberInTheTransactionOfTheSave)
{
    CInfoDlg hub(nullptr);
    hub.SetRoomNum("A01-3-1-07", 0, 1);
    Race<CInfoDlg>(
        hub, {"insert into room (id, pid, num, name) values ('R7', 'C1', 'A01-3-1-07', '七')"},
        [&](CInfoDlg& d) { Type(d.m_ownerPage, 3006, "李四"); }, 3147);
    EXPECT_EQ(Shown(), std::vector<CString>{"此编号已经存在，请选择其它的编号。"});
    EXPECT_EQ(Count("select count(*) from room where num = 'A01-3-1-07'"), "1");
    EXPECT_EQ(Count("select count(*) from ownerinfo where name = '李四'"), "0");
}

TEST_F(TwoDesksTest, TheOwnersRecordsCheckNumbersInTheTransactionOfTheSave)
{
    const std::vector<Case> cases = {
        {"a council",
         {"insert into council (id, pid, name, number, estateid, mngregion) values ('K7', '0', '七委', '07', 'E1', "
          "'B1')"},
         [&](const Rows& other) {
             CCouncialDlg dialog(nullptr);
             Race<CCouncialDlg>(
                 dialog, other,
                 [&](CCouncialDlg& d) {
                     Pick(d, 3157, "花园小区");
                     Click(d, 3001);
                     Type(d, 4001, "07");
                     Type(d, 3006, "新委");
                     Tick(d, "三号楼");
                 },
                 3001);
         },
         "编号已经存在，请重新填写编号！",
         "select count(*) from council where number = '07'",
         "1"},
        {"a council member",
         {"insert into councilmember (id, number, ownerid, councilnum) values ('M7', 'M7', 'O1', '01')"},
         [&](const Rows& other) {
             CCouncilMemberDlg dialog(nullptr);
             Race<CCouncilMemberDlg>(
                 dialog, other,
                 [&](CCouncilMemberDlg& d) {
                     Click(d, 3001);
                     Type(d, 4001, "M7");
                     Pick(d, 1015, "一委");
                     Type(d, 3006, "张三");
                 },
                 3001);
         },
         "编号已经存在，请重新填写编号！",
         "select count(*) from councilmember where number = 'M7'",
         "1"},
        {"a council officer",
         {"insert into ownercouncil (id, pid, number, name) values ('X7', '0', 'G7', '周九')"},
         [&](const Rows& other) {
             first::COwnerCouncilDlg dialog(nullptr);
             Race<first::COwnerCouncilDlg>(
                 dialog, other,
                 [&](first::COwnerCouncilDlg& d) {
                     Click(d, 3001);
                     Type(d, 4001, "G7");
                     Type(d, 3006, "吴十");
                 },
                 3001);
         },
         "对不起，编号为“G7”的记录已存在！",
         "select count(*) from ownercouncil where number = 'G7'",
         "1"},
        {"an owner's ID card",
         {"insert into ownerinfo (id, pid, name, idcardnumber) values ('O7', '0', '王七', '770')"},
         [&](const Rows& other) {
             first::COwnerDataDlg dialog(nullptr);
             Race<first::COwnerDataDlg>(
                 dialog, other,
                 [&](first::COwnerDataDlg& d) {
                     Click(d, 3001);
                     Type(d, 3006, "新业主");
                     Type(d, 5030, "770");
                 },
                 3001);
         },
         "对不起，身份证号为“770”的记录已存在！",
         "select count(*) from ownerinfo where idcardnumber = '770'",
         "1"},
        {"a client",
         {"insert into clientinfo (id, pid, num, name) values ('L7', '0', 'C007', '别家')"},
         [&](const Rows& other) {
             CClientInfoDlg dialog(nullptr);
             Race<CClientInfoDlg>(
                 dialog, other,
                 [&](CClientInfoDlg& d) {
                     Click(d, 3001);
                     Type(d, 4001, "C007");
                     Type(d, 3006, "新客户");
                 },
                 3001);
         },
         "客户编号已经存在，请重新输入！",
         "select count(*) from clientinfo where num = 'C007'",
         "1"},
    };
    for (const Case& c : cases) {
        seam.messageBoxes.clear();
        c.save(c.other);
        EXPECT_EQ(Shown(), std::vector<CString>{c.message}) << c.what;
        EXPECT_EQ(Count(c.query), c.expected) << c.what;
    }
}

// The other desk moves an owner without a room into one while this desk
// deletes him: the delete checks again in its transaction and keeps him.
TEST_F(TwoDesksTest, AnOwnerGivenARoomMeanwhileIsNotDeleted)
{
    Run("insert into ownerinfo (id, pid, name) values ('O3', '0', '孙八')");
    first::COwnerDataDlg dialog(nullptr);
    Race<first::COwnerDataDlg>(
        dialog, {"update room set ownerid = 'O3' where num = 'A01-3-1-0102'"},
        [&](first::COwnerDataDlg& d) {
            CListCtrl& list = ListOf(d, 5068);
            for (int row = 0; row < list.GetItemCount(); ++row) {
                if (list.GetItemText(row, 1) == "孙八")
                    list.ClickItem(row);
            }
            seam.AnswerMessageBox(IDOK);
        },
        3139);
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"确认要删除吗？", "业主“孙八”还拥有房间或车位“A01-3-1-0102”，不能删除！"}));
    EXPECT_EQ(Count("select count(*) from ownerinfo where id = 'O3'"), "1");
}

}  // namespace
