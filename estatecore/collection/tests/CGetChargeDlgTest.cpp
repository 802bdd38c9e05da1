#include "CollectionFixture.h"

#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"

namespace {

enum : int {
    SEARCH_NAME = 3141,
    SEARCH = 3138,
    ROOM_NUM = 3007,
    OWNER_NAME = 3006,
    BUILD_AREA = 3142,
    INNER_AREA = 3144,
    TOTAL = 19173,
    BALANCE = 3155,
    DUE = 3152,
    RECEIVED = 3145,
    TENDERED = 3143,
    CHANGE = 3153,
    COLLECT = 3148,
};

class CGetChargeDlgTest : public CollectionFixture {
protected:
    void Drive(const char* room, const std::function<void(CGetChargeDlg&)>& drive)
    {
        CGetChargeDlg dialog;
        dialog.SetRoomID(room, 0);
        RunModal<CGetChargeDlg>(dialog, drive);
    }
};

TEST_F(CGetChargeDlgTest, LoadsTheRoomItsHolderAndTheCarriedBalance)
{
    Run("insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '12.5', '2009-01-01 10:00:00');"
        "insert into account (id, ownerid, money, cdate) values ('A2', 'O1', '0.1234', '2009-01-02 10:00:00');"
        "insert into account (id, ownerid, money, cdate) values ('A3', '', '99', '2009-01-02 10:00:00')");
    struct Case {
        const char* room;
        const char* owner;
        const char* build;
        const char* balance;
    };
    for (const Case c : {Case{"A01-3-1-0101", "张三", "100", "12.623"}, Case{"A01-3-1-0102", "大华公司", "50", "0"},
                         Case{"A01-3-1-0103", "", "60", "0"}, Case{"NOSUCH", "", "0.00", "0"}}) {
        Drive(c.room, [&](CGetChargeDlg& dialog) {
            EXPECT_EQ(TextOf(dialog, OWNER_NAME), CString(c.owner)) << c.room;
            EXPECT_EQ(TextOf(dialog, BUILD_AREA), CString(c.build)) << c.room;
            for (int id : {BALANCE, DUE, RECEIVED})
                EXPECT_EQ(TextOf(dialog, id), CString(c.balance)) << c.room << " " << id;
            EXPECT_FALSE(Enabled(dialog, COLLECT));
            EXPECT_EQ(TextOf(dialog, COLLECT), CString("收  款"));
        });
    }
}

TEST_F(CGetChargeDlgTest, TabsInTheirOrderAndTheLayoutIsTidy)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& dialog) {
        std::vector<CString> tabs;
        for (int tab = 0; tab < dialog.m_tab.GetItemCount(); ++tab)
            tabs.push_back(dialog.m_tab.GetItemText(tab));
        EXPECT_EQ(tabs, (std::vector<CString>{"水电等费用", "周期性费用", "物业收费", "其他费用", "车位收费"}));
        EXPECT_EQ(dialog.m_tab.GetCurSel(), 0);
        ExpectTidyLayout(dialog, "CGetChargeDlg", true);
    });
}

TEST_F(CGetChargeDlgTest, SearchRefusesAndKeepsTheRoomOrLoadsTheFoundOne)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& dialog) {
        struct Case {
            const char* name;
            const char* message;
            const char* room;  // loaded afterwards
        };
        for (const Case c :
             {Case{"", "请你输入房间名称！", "A01-3-1-0101"},
              Case{"0909", "此房间不存在，请检查后输入", "A01-3-1-0101"}, Case{"0102", "", "A01-3-1-0102"}}) {
            seam.messageBoxes.clear();
            static_cast<CEdit*>(dialog.GetDlgItem(SEARCH_NAME))->SetWindowText(c.name);
            Click(dialog, SEARCH);
            EXPECT_EQ(Shown(), *c.message ? std::vector<CString>{c.message} : std::vector<CString>{}) << c.name;
            EXPECT_EQ(TextOf(dialog, ROOM_NUM), CString(c.room)) << c.name;
        }
    });
}

TEST_F(CGetChargeDlgTest, ChangeIsTenderedLessReceived)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& dialog) {
        dialog.SetDlgItemText(RECEIVED, "87.5");
        Type(dialog, TENDERED, "100");
        EXPECT_EQ(TextOf(dialog, CHANGE), CString("12.5"));
    });
}

TEST_F(CGetChargeDlgTest, TheTileAndTheFactoryOpenTheDesk)
{
    RoomContext room;
    room.roomNum = "A01-3-1-0101";
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, ROOM_NUM), CString("A01-3-1-0101"));
        return IDOK;
    });
    EXPECT_TRUE(OpenInternalDialog("CGetChargeDlg", room));
    EXPECT_TRUE(IsDialogClassName("CGetChargeDlg"));
}

}  // namespace
