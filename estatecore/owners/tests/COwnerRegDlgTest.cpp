#include "estatecore/owners/COwnerRegDlg.h"

#include "OwnersFixture.h"

namespace {

class OwnerRegDlgTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        Run("insert into room (id, pid, num, name) values ('R3', 'C1', 'A01-3-1-101', '101')");
    }
    void RunReg(COwnerRegDlg& dialog, const std::function<void(COwnerRegDlg&)>& drive)
    {
        RunModal<COwnerRegDlg>(dialog, [&](COwnerRegDlg& d) {
            Click(d, 5018);
            drive(d);
        });
    }
};

TEST_F(OwnerRegDlgTest, RegistersTypedOwnersOfTheCellAndSeedsTheirCharges)
{
    GiveRoomACompany("A01-3-1-0102");
    AssignCharges("A01-3-1-101");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        CListCtrl& list = ListOf(d, 5068);
        EXPECT_EQ(Column(list, 0), (std::vector<CString>{"A01-3-1-101", "A01-3-1-0101", "A01-3-1-0102"}));
        EXPECT_EQ(Column(list, 7), (std::vector<CString>{"汉族", "汉族", ""}));
        EXPECT_EQ(Column(list, 1)[2].toStdString(), "甲公司");
        EXPECT_EQ(TextOf(d, 4146).toStdString(), "花园小区-三号楼-1单元信息");
        Click(d, 5016);
        EXPECT_EQ(TextOf(d, 5016).toStdString(), "保　存");
        list.ClickItem(0);
        Type(d, 5001, "赵六");
        PickDate(d, 5076, 2025, 6, 1);
        Click(d, 5021);
        EXPECT_EQ(list.GetItemText(0, 1).toStdString(), "赵六");
        // The company's room keeps its form closed.
        Click(d, 5021);
        EXPECT_FALSE(Enabled(d, 5001));
        ExpectTidyLayout(d, "COwnerRegDlg", true);
        Click(d, 5016);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"保存成功。"}));
    EXPECT_EQ(Count("select o.name || '|' || o.pid || '|' || o.folk || '|' || o.belongdate || '|' || r.udate "
                    "from room r, ownerinfo o where r.ownerid = o.id and r.num = 'A01-3-1-101'"),
              "赵六|1|汉族|2025-06-01|2025-06-01");
    EXPECT_EQ(Count("select count(*) from ownerinfo"), "1");
    EXPECT_EQ(Count("select ownerid from room where num = 'A01-3-1-0102'"), "K1");
    EXPECT_EQ(Count("select bdate from usercharge where id = 'U3'"), "2025-06-01");
    EXPECT_EQ(Count("select count(*) from othercharge where roomid = 'A01-3-1-101'"), "2");
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-%,");
}

TEST_F(OwnerRegDlgTest, SavingAgainKeepsOwnersAndWhatTheFormDoesNotShow)
{
    GiveRoomAnOwner();
    AssignCharges();
    Run("update ownerinfo set cusedate = '2024-02-02' where id = 'O1'");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        Click(d, 5016);
        Click(d, 5016);
    });
    EXPECT_EQ(Count("select count(*) from ownerinfo"), "1");
    EXPECT_EQ(
        Count("select name || '|' || photo || '|' || cusedate || '|' || belongdate from ownerinfo where id = 'O1'"),
        "张三|p.jpg|2024-02-02|2024-01-01");
    EXPECT_EQ(Count("select count(*) from othercharge"), "0");
}

TEST_F(OwnerRegDlgTest, PickerReturnsTheRowChosenWithPreviousAndNext)
{
    GiveRoomAnOwner("A01-3-1-0102");
    Run("insert into ownerinfo (id, pid, name) values ('O2', '0', '钱七');"
        "update room set ownerid = 'O2' where num = 'A01-3-1-0101'");
    COwnerRegDlg dialog(nullptr);
    dialog.SetSelectOwnerID("O1");
    RunReg(dialog, [&](COwnerRegDlg& d) {
        EXPECT_EQ(TextOf(d, 5017).toStdString(), "确　定");
        EXPECT_EQ(ListOf(d, 5068).GetNextItem(-1, LVNI_SELECTED), 2);
        EXPECT_FALSE(Enabled(d, 5021));
        Click(d, 5020);
        Click(d, 5017);
    });
    EXPECT_EQ(dialog.GetSelectOwnerID().toStdString(), "O2");
}

TEST_F(OwnerRegDlgTest, CellWithoutEditRightListsNothing)
{
    Run("delete from cellpopedom where operat = 'E'");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        EXPECT_EQ(ListOf(d, 5068).GetItemCount(), 0);
        EXPECT_FALSE(Enabled(d, 5016));
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您的权限不足！不能对此单元进行操作！"}));
}

TEST_F(OwnerRegDlgTest, RefusedSaveWritesNoRowAndSaysSo)
{
    RefuseWrites("ownerinfo");
    COwnerRegDlg dialog(nullptr);
    RunReg(dialog, [&](COwnerRegDlg& d) {
        Click(d, 5016);
        ListOf(d, 5068).ClickItem(0);
        Type(d, 5001, "赵六");
        Click(d, 5021);
        Click(d, 5016);
        EXPECT_EQ(TextOf(d, 5016).toStdString(), "保　存");
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].text.Find("保存失败！"), 0);
    EXPECT_EQ(Count("select count(*) from room where isnull(ownerid, '') <> ''"), "0");
}

}  // namespace
