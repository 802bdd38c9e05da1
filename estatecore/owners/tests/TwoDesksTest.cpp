// Two desks saving at the same moment: the other desk, a process of its own,
// has written a row with the same number (or given the owner a room, or
// changed a room's holder) and not yet committed it when this desk saves.
// This desk's check runs in its own transaction, so it waits for the other
// desk, sees the row and refuses.
#include "estatecore/owners/CClientInfoDlg.h"
#include "estatecore/owners/CCouncialDlg.h"
#include "estatecore/owners/CCouncilMemberDlg.h"
#include "estatecore/owners/CInfoDlg.h"
#include "estatecore/owners/COwnerCouncilDlg.h"
#include "estatecore/owners/COwnerDataDlg.h"
#include "estatecore/owners/COwnerRegDlg.h"

#include "OwnersFixture.h"

#include "platform/afx/win/TreeCtrl.h"
#include "testsupport/OtherDesk.h"

namespace two_desks_test {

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

    // The room's holder, owner O1 and company K1 as stored, the starting rows
    // and the queue.
    static std::string Holders()
    {
        return Count("select isnull(r.ownerid, '') || '|' || isnull((select name || ':' || isnull(belongdate, '') || "
                     "':' || isnull(telephone, '') from ownerinfo where id = 'O1'), '-') || '|' || isnull((select "
                     "name || ':' || isnull(phone, '') from companyinfo where id = 'K1'), '-') || '|' || (select "
                     "count(*) from othercharge) || '|' || isnull((select va from config where name = "
                     "'chargeroomid'), '') from room r where r.num = 'A01-3-1-0101'");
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

// Another desk moves the holder out, gives the room another, or changes the
// holder's row while this desk's hub has them open: the hub's save puts
// nothing back and names the room.
TEST_F(TwoDesksTest, AHolderChangedMeanwhileRefusesTheRoomHubsSave)
{
    const char* const moved =
        "房间A01-3-1-0101的业主已经变更，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。";
    const struct {
        const char* what;
        UINT kind;  // 1: the company holds the room
        const char* other;
        const char* message;
        const char* holders;  // afterwards: only the other desk's change
    } cases[] = {
        {"the owner moved out", 0, kHolderMovedOut, moved, "|张三:2024-01-01:|-|0|"},
        {"another owner moved in", 0, kOtherHolderMovedIn, moved, "O2|张三:2024-01-01:|-|0|"},
        {"the owner renamed", 0, kHolderRenamed,
         "房间A01-3-1-0101的业主资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。",
         "O1|张三丰:2024-01-01:|-|0|"},
        {"the company moved out", 1, "update room set ownerid = '' where num = 'A01-3-1-0101'", moved,
         "|张三:2024-01-01:|甲公司:|0|"},
        {"the company renamed", 1, "update companyinfo set name = '乙公司' where id = 'K1'",
         "房间A01-3-1-0101的公司资料已经被修改或删除，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。",
         "K1|张三:2024-01-01:|乙公司:|0|"},
    };
    AssignCharges();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam.messageBoxes.clear();
        Run("delete from companyinfo; delete from ownerinfo where id <> 'O1'; update ownerinfo set name = '张三'; "
            "update room set ownerid = 'O1' where num = 'A01-3-1-0101'; delete from othercharge; "
            "update config set va = '' where name = 'chargeroomid'");
        if (c.kind == 1)
            GiveRoomACompany();
        CInfoDlg hub(nullptr);
        hub.SetRoomNum(kRoom, c.kind, 0);
        Race<CInfoDlg>(
            hub, {c.other},
            [&](CInfoDlg& d) {
                if (c.kind == 1) {
                    Type(d.m_companyPage, 4126, "88888888");
                    PickDate(d.m_companyPage, 19010, 2025, 5, 1);
                } else {
                    Type(d.m_ownerPage, 4126, "555");
                    PickDate(d.m_ownerPage, 4139, 2025, 5, 1);
                }
            },
            3147);
        EXPECT_EQ(Shown(), std::vector<CString>{c.message});
        EXPECT_EQ(Holders(), c.holders);
    }
}

// The residents page the same: another desk gives the room another resident,
// or takes its resident away, while the hub shows the room; the save writes
// neither the page's resident nor the room's pointer.
TEST_F(TwoDesksTest, AResidentChangedMeanwhileRefusesTheRoomHubsSave)
{
    const char* const moved =
        "房间A01-3-1-0101的住户已经变更，可能是其他操作员刚刚处理过。\n本次保存没有完成，请重新查找。";
    const char* const giveW2 = "insert into userinfo (id, pid, name) values ('W2', '0', '赵六');"
                               "update room set residentid = 'W2' where num = 'A01-3-1-0101'";
    const struct {
        const char* what;
        bool resident;  // the room has resident W1 when the hub opens
        const char* other;
        const char* residents;  // afterwards: the room's resident, then every resident
    } cases[] = {
        {"another resident moved in", true, giveW2, "W2|王五:123 赵六:"},
        {"the resident moved out", true, "update room set residentid = '' where num = 'A01-3-1-0101'", "|王五:123"},
        {"a resident moved into the room shown without", false, giveW2, "W2|赵六:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam.messageBoxes.clear();
        Run("delete from userinfo; update room set residentid = '' where num = 'A01-3-1-0101'");
        if (c.resident)
            Run("insert into userinfo (id, pid, name, telephone) values ('W1', '0', '王五', '123');"
                "update room set residentid = 'W1' where num = 'A01-3-1-0101'");
        CInfoDlg hub(nullptr);
        hub.SetRoomNum(kRoom, 0, 0);
        Race<CInfoDlg>(
            hub, {c.other},
            [&](CInfoDlg& d) {
                if (c.resident)
                    Type(d.m_residentPage, 4126, "555");
                else
                    Type(d.m_residentPage, 3006, "钱七");
            },
            3147);
        EXPECT_EQ(Shown(), std::vector<CString>{moved});
        EXPECT_EQ(Count("select isnull(r.residentid, '') || '|' || (select group_concat(t, ' ') from (select name || "
                        "':' || isnull(telephone, '') t from userinfo order by id) s) from room r where r.num = "
                        "'A01-3-1-0101'"),
                  c.residents);
    }
}

// The same in the owner registration: the room's row the clerk changed is
// refused whole, naming the room; nothing of the registration is kept.
TEST_F(TwoDesksTest, AHolderChangedMeanwhileRefusesTheRegistration)
{
    const char* const moved = kRegistrationHolderMoved;
    const char* const changed = kRegistrationHolderChanged;
    const struct {
        const char* what;
        const char* other;
        const char* message;
        const char* holders;
    } cases[] = {
        {"the owner moved out", kHolderMovedOut, moved, "|张三:2024-01-01:|-|0|"},
        {"another owner moved in", kOtherHolderMovedIn, moved, "O2|张三:2024-01-01:|-|0|"},
        {"the owner renamed", kHolderRenamed, changed, "O1|张三丰:2024-01-01:|-|0|"},
        {"the owner deleted", "delete from ownerinfo where id = 'O1'", changed, "O1|-|-|0|"},
    };
    AssignCharges();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        seam.messageBoxes.clear();
        Run("delete from ownerinfo; update room set ownerid = ''; delete from othercharge; "
            "update config set va = '' where name = 'chargeroomid'");
        GiveRoomAnOwner();
        COwnerRegDlg dialog(nullptr);
        Race<COwnerRegDlg>(
            dialog, {c.other},
            [&](COwnerRegDlg& d) {
                Pick(d, 3157, "花园小区");
                Click(d, 5018);
                Click(d, 5016);
                ListOf(d, 5068).ClickItem(0);
                Type(d, 3091, "555");
                PickDate(d, 5076, 2025, 6, 1);
                // A new owner for the other room, refused with the rest.
                ListOf(d, 5068).ClickItem(1);
                Type(d, 5001, "赵六");
            },
            5016);
        EXPECT_EQ(Shown(), std::vector<CString>{c.message});
        EXPECT_EQ(Holders(), c.holders);
        EXPECT_EQ(Count("select isnull(ownerid, '') from room where num = 'A01-3-1-0102'"), "");
    }
}

// The registration writes only the rows the clerk changed: a room another
// desk emptied meanwhile stays empty, and the rows written are what a later
// save of the same list writes over.
TEST_F(TwoDesksTest, TheRegistrationWritesOnlyTheRowsTheClerkChanged)
{
    COwnerRegDlg dialog(nullptr);
    RunModal<COwnerRegDlg>(dialog, [&](COwnerRegDlg& d) {
        Pick(d, 3157, "花园小区");
        Click(d, 5018);
        Click(d, 5016);
        ListOf(d, 5068).ClickItem(1);
        Type(d, 5001, "赵六");
        OtherDesk desk(ConnectionText("estate"), {kHolderMovedOut});
        ASSERT_EQ(desk.Failure(), "");
        Click(d, 5016);
        EXPECT_EQ(desk.Finish(), "");
        Click(d, 5016);
        ListOf(d, 5068).ClickItem(1);
        Type(d, 3091, "555");
        Click(d, 5016);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功。", "保存成功。"}));
    EXPECT_EQ(Count("select isnull(ownerid, '') || '|' || isbelong from room where num = 'A01-3-1-0101'"), "|否");
    EXPECT_EQ(Count("select o.name || ':' || isnull(o.telephone, '') from room r, ownerinfo o where r.ownerid = o.id "
                    "and r.num = 'A01-3-1-0102'"),
              "赵六:555");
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

}  // namespace two_desks_test
