/*
 * Exercises the dialog that moves an owner out of a room, checking which buttons the room's debts
 * and prepayments allow and what a confirmed change writes. SetUp gives the room an owner and two
 * fitment records, and RunVary sets the room number before opening the dialog, so it starts on
 * that room. The tests add arrears or paid months first, press the buttons in the callback, and
 * then compare the room, the change log and the fitment records.
 */
#include "estatecore/owners/COwnerVaryDlg.h"

#include "OwnersFixture.h"

namespace c_owner_vary_dlg_test {

class OwnerVaryDlgTest : public OwnersFixture {
protected:
    void SetUp() override
    {
        OwnersFixture::SetUp();
        GiveRoomAnOwner();
        // The two records differ only in isblank, which lets a test see that a move-out removes F1
        // and keeps F2.
        Run("insert into fitmentapply (id, pid, isblank) values ('F1', 'R1', '0');"
            "insert into fitmentapply (id, pid, isblank) values ('F2', 'R1', '1')");
    }
    void RunVary(const std::function<void(COwnerVaryDlg&)>& drive)
    {
        COwnerVaryDlg dialog(nullptr);
        dialog.SetRoomNum(kRoom);
        RunModal<COwnerVaryDlg>(dialog, drive);
    }
    static void PaidAhead(int monthsAhead)
    {
        const CTime now = CTime::GetCurrentTime();
        // Counting months from zero carries the year over without a special case. December 2025
        // plus one gives 2025 * 12 + 11 + 1 = 24312, which splits into year 2026 and month 0 + 1 =
        // 1.
        const int index = now.GetYear() * 12 + now.GetMonth() - 1 + monthsAhead;
        CString sql;
        // The offset is also part of the id, so calls for different months in one test do not
        // collide.
        sql.Format("insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, style) "
                   "values ('PF%d', '0', '物业费', 'A01-3-1-0101', '%d', '%02d', '100', '物业费')",
                   monthsAhead, index / 12, index % 12 + 1);
        Run(sql);
    }
    std::string Owner() const
    {
        // A vacated room may hold a null owner, which would blank the whole text; isnull turns it
        // into "|否", against "O1|是" while the owner is in.
        return Count("select isnull(ownerid, '') || '|' || isbelong from room where id = 'R1'");
    }
};

TEST_F(OwnerVaryDlgTest, ArrearsAllowOnlyTheForcedChangeWhichMovesTheOwnerOut)
{
    Run("insert into oweinfo (id, roomid, name, type, charge) values ('W1', 'A01-3-1-0101', '物业费', '物业费', '50')");
    RunVary([&](COwnerVaryDlg& d) {
        EXPECT_EQ(TextOf(d, 3006).toStdString(), "张三");
        EXPECT_EQ(TextOf(d, 3054).toStdString(), "系统管理员");
        EXPECT_TRUE(Visible(*d.GetDlgItem(19105)));
        EXPECT_FALSE(Enabled(d, 3138));
        EXPECT_TRUE(Enabled(d, 4125));
        EXPECT_EQ(Column(ListOf(d, 3000), 1), (std::vector<CString>{"欠费"}));
        ExpectTidyLayout(d, "COwnerVaryDlg", false);
        // No answers are queued here, and the change still goes through both confirmations.
        Click(d, 4125);
    });
    EXPECT_EQ(Shown(),
              (std::vector<CString>{"本操作将使业主欠费信息清零，\n 确认进行强制变更操作吗？",
                                    "该业主该业主变更后，\n 所有欠费记录将被删除，\n 请再次确认！", "变更成功！"}));
    EXPECT_EQ(Owner(), "|否");
    EXPECT_EQ(Count("select roomid || '|' || ownerid || '|' || name || '|' || operator from ownervary"),
              "A01-3-1-0101|O1|张三|系统管理员");
    EXPECT_EQ(Count("select group_concat(id) from fitmentapply"), "F2");
    EXPECT_EQ(Count("select va from config where name = 'chargeroomid'"), "A01-3-1-0101,");
    // Moving out cuts only the room's link; the owner's own record stays, photo included.
    EXPECT_EQ(Count("select photo from ownerinfo where id = 'O1'"), "p.jpg");
}

TEST_F(OwnerVaryDlgTest, OnlyAMonthAfterThisOneCountsAsPaidAheadAndCancelOpensTheRefund)
{
    PaidAhead(0);
    RunVary([&](COwnerVaryDlg& d) {
        EXPECT_EQ(ListOf(d, 3000).GetItemCount(), 0);
        EXPECT_TRUE(Enabled(d, 3138));
        EXPECT_FALSE(Enabled(d, 19128));
        EXPECT_FALSE(Enabled(d, 4125));
    });
    PaidAhead(1);
    // Clearing the boxes limits the later comparison to the second run. The two answers are then
    // used in order: OK to the change, Cancel to skipping the refund, which leaves the owner in
    // place.
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    seam.AnswerMessageBox(IDCANCEL);
    RunVary([&](COwnerVaryDlg& d) {
        EXPECT_EQ(Column(ListOf(d, 3000), 0), (std::vector<CString>{"物业费"}));
        EXPECT_TRUE(Enabled(d, 19128));
        Click(d, 3138);
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"确认要变更吗？", "有未退的费用，确认不退款直接进行变更吗？"}));
    EXPECT_EQ(Owner(), "O1|是");
    EXPECT_EQ(Count("select count(*) from ownervary"), "0");
}

TEST_F(OwnerVaryDlgTest, ARoomFoundAfterAnotherNeverActsOnTheFirstOwner)
{
    // The arrears make the forced change available for the first owner, so a button left enabled
    // after the next lookup would show up.
    Run("insert into oweinfo (id, roomid, name, type, charge) values ('W1', 'A01-3-1-0101', '物业费', '物业费', '50')");
    RunVary([&](COwnerVaryDlg& d) {
        for (const char* room : {"A01-3-1-0102", "A01-9-9-9999"}) {
            Type(d, 3007, room);
            Click(d, 4135);
            EXPECT_EQ(TextOf(d, 3006).toStdString(), "") << room;
            for (int id : {3138, 19128, 4125})
                EXPECT_FALSE(Enabled(d, id)) << room << " " << id;
        }
    });
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，此编号不存在\n　请输入正确的房间编号!"}));
    EXPECT_EQ(Owner(), "O1|是");
}

TEST_F(OwnerVaryDlgTest, RefusedMoveOutChangesNothingAndSaysSo)
{
    RefuseWrites("ownervary");
    RunVary([&](COwnerVaryDlg& d) { Click(d, 3138); });
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[1].text.Find("保存失败！"), 0);
    EXPECT_EQ(Owner(), "O1|是");
    // Both fitment records survive because the refused log entry undoes the rest of the change
    // too.
    EXPECT_EQ(Count("select count(*) from fitmentapply"), "2");
}

}  // namespace c_owner_vary_dlg_test
