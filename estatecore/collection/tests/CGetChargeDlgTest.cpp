/*
 * Drives the charge desk dialog from inside its modal run and checks what it shows and what a
 * collection writes. One fixture opens the dialog for a given room; the other first seeds owed
 * months and a carried balance, so that a collection has something to write. Answers for message
 * boxes, menus and nested dialogs are queued on the seam before the click that uses them, and the
 * boxes, menus and dialogs shown are read back from it. Database results are flattened to short
 * strings and compared whole. The last tests bring in a second desk, or a second collection within
 * one second, to show that the charge time tells receipts apart.
 */
#include "CollectionFixture.h"
#include "ReceiptCapture.h"

#include "estatecore/collection/CGetChargeDlg.h"
#include "estatecore/collection/CPropertyFeeDlg.h"
#include "estatecore/collection/FeeRecords.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

namespace c_get_charge_dlg_test {

// These numbers belong to the desk dialog. The bill dialog reuses some of them for its own
// controls, so an id must go with the right dialog.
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
    // The room must be set before the modal run, because the callback already expects the loaded
    // room. Expectations go in the callback, while the controls still exist; the dialog is gone
    // when Drive returns.
    void Drive(const char* room, const std::function<void(CGetChargeDlg&)>& drive)
    {
        CGetChargeDlg dialog;
        dialog.SetRoomID(room, 0);
        RunModal<CGetChargeDlg>(dialog, drive);
    }
};

TEST_F(CGetChargeDlgTest, LoadsTheRoomItsHolderAndTheCarriedBalance)
{
    // O1 has two account rows that add up: 12.5 + 0.1234 = 12.6234, shown with three decimals as
    // 12.623. A3 has an empty owner id and must not turn up as the balance of a room that has no
    // holder.
    Run("insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '12.5', '2009-01-01 10:00:00');"
        "insert into account (id, ownerid, money, cdate) values ('A2', 'O1', '0.1234', '2009-01-02 10:00:00');"
        "insert into account (id, ownerid, money, cdate) values ('A3', '', '99', '2009-01-02 10:00:00')");
    struct Case {
        const char* room;
        const char* owner;
        const char* build;
        const char* balance;
    };
    // The four cases are a person with account rows, a company without any, a room without a
    // holder, and a number that matches no room. The last one also shows its area as 0.00 where
    // the others show the stored figure.
    for (const Case c : {Case{"A01-3-1-0101", "张三", "100", "12.623"}, Case{"A01-3-1-0102", "大华公司", "50", "0"},
                         Case{"A01-3-1-0103", "", "60", "0"}, Case{"NOSUCH", "", "0.00", "0"}}) {
        Drive(c.room, [&](CGetChargeDlg& dialog) {
            EXPECT_EQ(TextOf(dialog, OWNER_NAME), CString(c.owner)) << c.room;
            EXPECT_EQ(TextOf(dialog, BUILD_AREA), CString(c.build)) << c.room;
            // No fee is assigned here, so the amount due is just the carried balance, and the
            // received field is prefilled with the amount due. That is why the three controls
            // agree.
            for (int id : {BALANCE, DUE, RECEIVED})
                EXPECT_EQ(TextOf(dialog, id), CString(c.balance)) << c.room << " " << id;
            // A balance alone does not enable collecting: with 12.623 due but no charge listed,
            // the button stays disabled.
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
        // The whole vector is compared, so a missing, extra or moved tab fails, not just a wrong
        // label.
        EXPECT_EQ(tabs, (std::vector<CString>{"水电等费用", "周期性费用", "物业收费", "其他费用", "车位收费"}));
        EXPECT_EQ(dialog.m_tab.GetCurSel(), 0);
        ExpectTidyLayout(dialog, "CGetChargeDlg", true);
    });
}

TEST_F(CGetChargeDlgTest, SearchRefusesAndKeepsTheRoomOrLoadsTheFoundOne)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& dialog) {
        // An empty message stands for a search that shows no box at all.
        struct Case {
            const char* name;
            const char* message;
            const char* room;  // loaded afterwards
        };
        // The cases share one open dialog and their order matters. The two refused searches must
        // leave A01-3-1-0101 in place before the third replaces it. The search takes the short
        // name, such as 0102, while the room field shows the full number.
        for (const Case c :
             {Case{"", "请你输入房间名称！", "A01-3-1-0101"},
              Case{"0909", "此房间不存在，请检查后输入", "A01-3-1-0101"}, Case{"0102", "", "A01-3-1-0102"}}) {
            // Boxes pile up on the seam, so they are cleared to let Shown() give this case's
            // message alone.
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
        // Received is filled first because the change is worked out from both fields once the
        // tendered amount is typed: 100 - 87.5 = 12.5.
        dialog.SetDlgItemText(RECEIVED, "87.5");
        Type(dialog, TENDERED, "100");
        EXPECT_EQ(TextOf(dialog, CHANGE), CString("12.5"));
    });
}

TEST_F(CGetChargeDlgTest, TheChargeItemMenuOpensTheRoomsAssignmentAndReloads)
{
    Drive("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        EXPECT_EQ(desk.m_tree.GetCount(), 0U);
        // Command 12 is the menu entry the right click will choose. The same number is sent
        // directly further down.
        seam.AnswerPopupMenu(12);
        // The nested dialog stands in for the assignment dialog. It assigns the item and returns
        // IDOK, so the desk can show it only by loading the room again after the dialog closes.
        seam.AnswerModal([&](CDialog&) {
            // Meanwhile the room is given a property-fee item.
            AssignPropertyFee("A01-3-1-0101", "2008-09-01");
            return IDOK;
        });
        // The tree is still empty, so the click lands on no item, and the menu must open even so.
        desk.m_tree.RightClickItem(nullptr);
        ASSERT_EQ(seam.popupMenus.size(), 1U);
        EXPECT_EQ(seam.popupMenus[0].texts, std::vector<CString>{"修改费用"});
        EXPECT_EQ(desk.m_tree.GetItemText(desk.m_tree.GetRootItem()), CString("物业管理费"));
        // The month is listed on the property page, yet the total is 0 here. In CollectTest, which
        // sets the charge state to TRUE, listed months count in the total as soon as the desk
        // opens.
        EXPECT_EQ(TextOf(desk, 19173), CString("0"));
        EXPECT_EQ(static_cast<CPropertyFeeDlg*>(desk.m_tab.GetPage(PROPERTY_TAB))->m_list.GetItemCount(), 1);
    });
    // Dialogs are recorded as they end, so the nested one comes first and the desk second.
    ASSERT_EQ(seam.modals.size(), 2U);
    EXPECT_EQ(seam.modals[0].templateId, 3023U);
    // For an unknown room the right click opens no menu, so the count of one below is still the
    // first desk's. Sending the command directly gets past the menu and shows that the handler
    // itself asks for a room number.
    Drive("NOSUCH", [&](CGetChargeDlg& desk) {
        desk.m_tree.RightClickItem(nullptr);
        desk.SendMessage(WM_COMMAND, 12, 0);
    });
    EXPECT_EQ(seam.popupMenus.size(), 1U);
    EXPECT_EQ(Shown(), std::vector<CString>{"请输入用户的房间号！"});
}

TEST_F(CGetChargeDlgTest, TheTileAndTheFactoryOpenTheDesk)
{
    RoomContext room;
    room.roomNum = "A01-3-1-0101";
    // The answer has to be queued before the open call, since the dialog runs and ends inside it.
    // The check in the callback proves that the room number from the context reached the dialog.
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, ROOM_NUM), CString("A01-3-1-0101"));
        return IDOK;
    });
    EXPECT_TRUE(OpenInternalDialog("CGetChargeDlg", room));
    EXPECT_TRUE(IsDialogClassName("CGetChargeDlg"));
}

// Seeds what the collection tests count on. Room 0101 owes August 2008 (352.5) and September 2008
// (275), together 627.5. With O1's carried 10 the desk asks for 637.5. Room 0103 has no holder and
// owes September alone, 165. In the account table a positive amount is still owed and a negative
// one is paid ahead.
class CollectTest : public CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        AssignPropertyFee("A01-3-1-0101", "2008-08-01");
        AssignPropertyFee("A01-3-1-0103", "2008-09-01");
        Run("insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '10', '2008-01-01 00:00:00')");
        CPopedomMng::GetPopedomMng()->SetChargeState("TRUE");
    }
    // Joins the rows with ';' into one string, so that a single comparison covers both content and
    // number of rows. The inner query must name its one column r. Tests compare with "" to say
    // that there are no rows.
    static std::string Table(const std::string& sql) { return Sql("select group_concat(r, ';') from (" + sql + ")"); }
    // Lists a room's collected months as year-month, charge, discount, name, owner, amount and
    // pid. Name, owner and amount go through ifnull because joining a null would make the whole
    // row null and group_concat would skip it. An empty one leaves a gap, as in "2008-09 275 100
    // O1  0".
    static std::string Paid(const char* room)
    {
        return Table(
            std::string("select chargeyear || '-' || chargemonth || ' ' || charge || ' ' || discount || ' ' || "
                        "ifnull(name, '') || ' ' || ifnull(ownerid, '') || ' ' || ifnull(amount, '') || ' ' || "
                        "pid as r from propertyfee where roomid = '") +
            room + "' order by chargeyear, chargemonth");
    }
    static std::string Accounts() { return Table("select ownerid || ' ' || money as r from account order by ownerid"); }
    // Gives the room, the amount that was due and the amount received, as in "A01-3-1-0101 637.5
    // 600".
    static std::string Statistics()
    {
        return Table("select roomid || ' ' || smoney || ' ' || fmoney as r from [statistics] order by roomid");
    }
};

TEST_F(CollectTest, OneCollectionWritesThePagesStatisticsBalanceAndQueue)
{
    // An empty received leaves the prefilled amount alone, and an empty account means that no
    // account row remains. Due is 627.5 + 10 = 637.5, so 600 leaves 37.5 owed, 637.5 clears the
    // account and 700 leaves -62.5, which is paid ahead.
    struct Case {
        const char* received;
        const char* account;  // the owner's balance afterwards
    };
    for (const Case c : {Case{"", ""}, Case{"600", "O1 37.5"}, Case{"637.5", ""}, Case{"700", "O1 -62.5"}}) {
        // The previous case collected the same months, so the collected rows, the statistics, the
        // balance and the queue are put back. Otherwise nothing would be owed in the second round.
        Run("delete from propertyfee; delete from [statistics]; delete from account;"
            "insert into account (id, ownerid, money, cdate) values ('A1', 'O1', '10', '2008-01-01 00:00:00');"
            "update config set va = '' where name = 'chargeroomid'");
        seam.messageBoxes.clear();
        Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            ASSERT_EQ(TextOf(desk, DUE), CString("637.5"));
            if (*c.received)
                desk.SetDlgItemText(RECEIVED, c.received);
            // Answers are used in the order they are queued, so the confirmation must come before
            // the receipt question.
            seam.AnswerMessageBox(IDOK);      // the confirmation
            seam.AnswerMessageBox(IDCANCEL);  // no receipt
            Click(desk, COLLECT);
            // The pages are empty; the new balance is what is due now.
            const CString balance = *c.account ? CString(c.account).Mid(3) : CString("0");
            EXPECT_EQ(TextOf(desk, TOTAL), CString("0"));
            EXPECT_EQ(TextOf(desk, BALANCE), balance);
            EXPECT_EQ(TextOf(desk, DUE), balance);
            EXPECT_FALSE(Enabled(desk, COLLECT));
        });
        ASSERT_EQ(seam.messageBoxes.size(), 2U) << c.received;
        // The confirmation names the fees alone, 627.5, although 637.5 is asked for; the carried
        // 10 is not part of the property fee.
        EXPECT_EQ(seam.messageBoxes[0].text, CString("确认要收取以下费用吗？\n\n物业费 627.5 元\n"));
        EXPECT_EQ(seam.messageBoxes[0].caption, CString("确认"));
        EXPECT_EQ(seam.messageBoxes[1].text, CString("收取费用成功,是否要打印收据？"));
        EXPECT_EQ(Paid("A01-3-1-0101"), "2008-08 352.5 100 物业管理费 O1 100 0;2008-09 275 100 物业管理费 O1 100 0");
        // The months of one collection share one charge time, and the statistics row carries the
        // same one. The join therefore gives two months times one row, 2. Receipts are found by
        // this time, so a difference between the tables would lose rows.
        EXPECT_EQ(Sql("select count(distinct chargetime) from propertyfee"), "1");
        EXPECT_EQ(Sql("select count(*) from propertyfee p, [statistics] s where p.chargetime = s.chargetime"), "2");
        // The first amount includes the carried balance (637.5), the second is what was received.
        // With the field left alone the two are equal.
        EXPECT_EQ(Statistics(), std::string("A01-3-1-0101 637.5 ") + (*c.received ? c.received : "637.5"));
        EXPECT_EQ(Accounts(), c.account) << c.received;
        // A collection queues the room number with a comma after it, once, although two months
        // were collected.
        EXPECT_EQ(Queue(), "A01-3-1-0101,");
    }
}

TEST_F(CollectTest, AfterACollectionTheDeskListsWhatIsStillOwedAndForgetsTheCash)
{
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        auto& months = static_cast<CPropertyFeeDlg*>(desk.m_tab.GetPage(PROPERTY_TAB))->m_list;
        // Row 1 is September with 275, so due drops from 637.5 to 362.5, still with the carried 10
        // in it. Cash of 400 then gives 37.5 change.
        months.SetCheck(1, FALSE);  // September stays owed
        ASSERT_EQ(TextOf(desk, DUE), CString("362.5"));
        Type(desk, TENDERED, "400");
        ASSERT_EQ(TextOf(desk, CHANGE), CString("37.5"));
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(desk, COLLECT);
        // After the collection the list is loaded again, and the month that was left out is back
        // and counted. Due and received both restart at 275, because the 362.5 received in full
        // left no balance.
        ASSERT_EQ(Column(months, 2), std::vector<CString>{"09"});
        EXPECT_EQ(TextOf(desk, TOTAL), CString("275"));
        EXPECT_EQ(TextOf(desk, BALANCE), CString("0"));
        EXPECT_EQ(TextOf(desk, DUE), CString("275"));
        EXPECT_EQ(TextOf(desk, RECEIVED), CString("275"));
        // Tendered and change belong to the customer just served. Left standing, 400 would be set
        // against the new 275.
        EXPECT_EQ(TextOf(desk, TENDERED), CString(""));
        EXPECT_EQ(TextOf(desk, CHANGE), CString("0"));
        EXPECT_TRUE(Enabled(desk, COLLECT));
    });
    EXPECT_EQ(Paid("A01-3-1-0101"), "2008-08 352.5 100 物业管理费 O1 100 0");
}

TEST_F(CollectTest, TheReceiptOfferOpensTheBillDialogOnThisRoomsRows)
{
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        // The first IDOK confirms the collection, the second accepts the receipt, which opens the
        // bill dialog answered below.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerModal([&](CDialog&) {
            // Another room whose number ends the same, collected in the same second.
            const CString time = Value("select chargetime from [statistics]");
            CString sql;
            // The planted row has the same charge time, owner and kind of fee, and its room number
            // contains the whole of A01-3-1-0101. It can be told apart only by comparing the full
            // room number.
            sql.Format("insert into room (id, pid, num, name, ownerid) values ('RX', 'C1', 'XA01-3-1-0101', 'x', 'O1');"
                       "insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, chargetime, "
                       "ownerid, style, amount) values ('PX', '0', '物业管理费', 'XA01-3-1-0101', '2008', '08', '1', "
                       "'%s', 'O1', '物业费', '1')",
                       time);
            Run(sql);
            // The general list query finds the planted row as well, 2 + 1 = 3. This proves that
            // the row is a real rival, so the count of 2 from the desk's own query below means
            // something.
            EXPECT_EQ(Value("select count(*) from (" +
                            GetChargeListSql(time, time, "A01-3-1-0101", "%", "%", "%", "%", "%", 1, 1, 1) + ") as t"),
                      CString("3"));
            sql.Format("select count(*) from (%s) as t", desk.GetSql(time));
            // The room's two months alone.
            EXPECT_EQ(Value(sql), CString("2"));
            return IDCANCEL;
        });
        Click(desk, COLLECT);
    });
    // The bill dialog ended first, then the desk.
    ASSERT_EQ(seam.modals.size(), 2U);
    EXPECT_EQ(seam.modals[0].templateId, 19045U);
}

TEST_F(CollectTest, ARoomWithoutHolderKeepsNoBalance)
{
    // An account row with an empty owner would match a room with an empty owner id. The test shows
    // that it is neither added to the due amount nor changed by the collection.
    Run("insert into account (id, ownerid, money, cdate) values ('A0', '', '99', '2008-01-01 00:00:00')");
    Desk("A01-3-1-0103", [&](CGetChargeDlg& desk) {
        // Due is the month's 165 without the 99 of the ownerless account row.
        EXPECT_EQ(TextOf(desk, DUE), CString("165"));
        desk.SetDlgItemText(RECEIVED, "100");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(desk, COLLECT);
    });
    // The double space is the empty owner id. The statistics keep both 165 and 100, but the
    // missing 65 goes to no account, so both account rows stay as they were.
    EXPECT_EQ(Paid("A01-3-1-0103"), "2008-09 165 100 物业管理费  60 0");
    EXPECT_EQ(Statistics(), "A01-3-1-0103 165 100");
    EXPECT_EQ(Accounts(), " 99;O1 10");
}

TEST_F(CollectTest, NothingIsWrittenWhenTheOperatorStopsOrTheReceivedAmountIsNoNumber)
{
    // The empty string stands for the operator cancelling the confirmation; "1o0" has a letter in
    // it and is no number.
    for (const char* received : {"", "1o0"}) {
        seam.messageBoxes.clear();
        Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            if (*received) {
                desk.SetDlgItemText(RECEIVED, received);
            } else {
                // An answer is queued only for the case that confirms. With the bad amount the
                // test expects the refusal as the last message.
                seam.AnswerMessageBox(IDCANCEL);
            }
            Click(desk, COLLECT);
            // The months are still listed and counted, so the operator can correct the amount and
            // try again.
            EXPECT_EQ(TextOf(desk, TOTAL), CString("627.5"));
        });
        EXPECT_EQ(Shown().back(),
                  CString(*received ? "请输入正确的数值!" : "确认要收取以下费用吗？\n\n物业费 627.5 元\n"));
        EXPECT_EQ(Paid("A01-3-1-0101"), "");
        EXPECT_EQ(Statistics(), "");
        EXPECT_EQ(Accounts(), "O1 10");
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(CollectTest, AFailedWriteLeavesEveryTableAsItWas)
{
    // A trigger makes the insert fail in one table at a time, so whatever order the writes have,
    // those made before the failing one must be undone too.
    for (const char* table : {"propertyfee", "[statistics]", "account"}) {
        Run(CString("create trigger refuse after insert on ") + table + " begin select raise(abort, 'refused'); end");
        seam.messageBoxes.clear();
        Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
            // Less than the due 637.5 is received on purpose. It leaves 37.5 to be written as the
            // new balance; paid in full, no account row would remain and the trigger on account
            // would have nothing to refuse.
            desk.SetDlgItemText(RECEIVED, "600");
            seam.AnswerMessageBox(IDOK);
            Click(desk, COLLECT);
            // The months stay listed for another try.
            EXPECT_EQ(TextOf(desk, TOTAL), CString("627.5"));
            // The desk must be usable again after the failure, not left disabled as during a
            // running collection.
            EXPECT_TRUE(desk.IsWindowEnabled());
        });
        // The trigger is dropped before the assertions, because the next round creates one with
        // the same name and a failed ASSERT would leave the test early.
        Run("drop trigger refuse");
        ASSERT_EQ(seam.messageBoxes.size(), 2U) << table;
        // Just the start of the message is compared, since the text of the database error may
        // follow it.
        EXPECT_TRUE(seam.messageBoxes[1].text.Find("收取费用失败！") == 0) << table;
        EXPECT_EQ(Paid("A01-3-1-0101"), "") << table;
        EXPECT_EQ(Statistics(), "") << table;
        EXPECT_EQ(Accounts(), "O1 10") << table;
        EXPECT_EQ(Queue(), "") << table;
    }
}

TEST_F(CollectTest, AMonthAnotherDeskCollectedMeanwhileRefusesTheWholeCollection)
{
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        // Another desk collects September while this one shows it.
        Run("insert into propertyfee (id, roomid, chargeyear, chargemonth, ownerid, style, charge) values "
            "('OTHER', 'A01-3-1-0101', '2008', '09', 'O1', '物业费', '275')");
        seam.AnswerMessageBox(IDOK);
        // August is still free, but it must not be collected alone: the operator confirmed 627.5
        // for both months. The refusal names the month that was taken, and the desk loads the room
        // again.
        Click(desk, COLLECT);
        ASSERT_EQ(Shown().size(), 2U);
        EXPECT_TRUE(Shown()[1].Find("2008年09月的物业费已经收取") == 0) << Shown()[1];
        // Reloaded: only August is still owed.
        EXPECT_EQ(TextOf(desk, TOTAL), CString("352.5"));
    });
    // This is the other desk's row, with gaps where its insert gave no name and no amount. The
    // discount of 100 and the pid of 0 come from the table, as the insert does not set them
    // either.
    EXPECT_EQ(Paid("A01-3-1-0101"), "2008-09 275 100  O1  0");
    EXPECT_EQ(Statistics(), "");
    EXPECT_EQ(Accounts(), "O1 10");
    EXPECT_EQ(Queue(), "");
}

// Another desk collects a month of 2009 of room 0101 and takes 5467 for it,
// once in each of the seconds.
std::vector<std::string> OtherDeskCollections(const std::vector<CString>& seconds)
{
    // {N} is the running number and {T} the second. With five seconds the months run from 2009-01
    // to 2009-05; '0{N}' makes a month only while the number has one digit. The paid amount of
    // 5467 is unlike any figure of this desk, so a mix-up would show on the receipt.
    return EachSecond(seconds, {"insert into propertyfee (id, pid, name, roomid, chargeyear, chargemonth, charge, "
                                "chargetime, ownerid, style, amount) values ('OTHER{N}', '0', '物业管理费', "
                                "'A01-3-1-0101', '2009', '0{N}', '1000', '{T}', 'O1', '物业费', '100')",
                                "insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) values "
                                "('OTHER{N}', '0', '1000', '5467', '{T}', 'A01-3-1-0101')"});
}

// The desk's click falls in a second in which the other desk, a process of
// its own, collects the same room. This desk's collection takes a later
// second: its receipt lists its own months, total and paid amount, its bill
// takes its own paid amount, and printing it marks only its own rows printed.
TEST_F(CollectTest, TwoDesksCollectingTheRoomInOneSecondEachHaveTheirOwnReceipt)
{
    // Several seconds in a row are taken, so that the click meets one of them even if it comes a
    // little late.
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> receipt;
    std::set<CString> times;
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        // The other desk is started inside the callback, when this desk has already loaded its
        // months, and its start is checked before the click.
        OtherDesk other(ConnectionText("estate"), OtherDeskCollections(seconds));
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);  // the confirmation
        seam.AnswerMessageBox(IDOK);  // the receipt
        seam.AnswerModal([&](CDialog& dialog) {
            auto& bill = static_cast<CShowPrintDlg&>(dialog);
            receipt = ReceiptRows(bill);
            times = ReceiptTimes(bill);
            seam.AnswerPrintDialog(TRUE);
            // In the bill dialog 3138 is the control that prints; the desk's SEARCH merely has the
            // same number. The print dialog's answer must be queued before this click.
            Click(bill, 3138);
            return IDOK;
        });
        Click(desk, COLLECT);
        // Waits for the other desk to be done and gives its error text, empty on success. The rows
        // it wrote are counted after this.
        EXPECT_EQ(other.Finish(), "");
        // Each of the other desk's collections is a receipt of its own too.
        for (const CString& second : seconds) {
            CString sql;
            sql.Format("select count(*) from (%s) as t", desk.GetSql(second));
            EXPECT_EQ(Value(sql), CString("1")) << second;
        }
    });
    // The lines add up to 352.5 + 275 = 627.5, while the paid amount is 637.5 because the carried
    // 10 was settled too. Neither 1000 nor 5467 of the other desk may appear.
    EXPECT_EQ(receipt,
              (std::vector<std::string>{"A01-3-1-0101|物业管理费|2008-08|352.5", "A01-3-1-0101|物业管理费|2008-09|275",
                                        "小计|627.5|实收金额：637.5元", "合计|627.5"}));
    // The single time is required first, as the next check takes the first element of the set.
    // That time must be none of the other desk's seconds.
    ASSERT_EQ(times.size(), 1U);
    EXPECT_TRUE(std::find(seconds.begin(), seconds.end(), *times.begin()) == seconds.end()) << *times.begin();
    EXPECT_EQ(Table("select smoney || ' ' || fmoney as r from feebill"), "627.5 637.5");
    // Printing marked the two months of this receipt and left the other desk's five unmarked,
    // though they belong to the same room.
    EXPECT_EQ(Table("select chargeyear || '-' || chargemonth || ' ' || isp as r from propertyfee order by chargeyear, "
                    "chargemonth"),
              "2008-08 是;2008-09 是;2009-01 否;2009-02 否;2009-03 否;2009-04 否;2009-05 否");
}

// One desk collects the room twice within one second: the second collection
// takes the next second, and each receipt lists its own month and paid amount.
TEST_F(CollectTest, TwoCollectionsOfTheRoomInOneSecondEachHaveTheirOwnReceipt)
{
    std::vector<std::vector<std::string>> receipts;
    std::vector<std::set<CString>> times;
    Desk("A01-3-1-0101", [&](CGetChargeDlg& desk) {
        // September is left for the second collection. The first asks for 352.5 + 10 = 362.5 and
        // receives 400, so 37.5 is paid ahead.
        static_cast<CPropertyFeeDlg*>(desk.m_tab.GetPage(PROPERTY_TAB))->m_list.SetCheck(1, FALSE);
        desk.SetDlgItemText(RECEIVED, "400");
        // Both collections run at the start of one second.
        const std::time_t started = std::time(nullptr);
        // Waits for the clock to move to a new second, so nearly a whole second is left for both
        // collections. Started late in a second, the two could get different times without the
        // rule under test.
        while (std::time(nullptr) == started)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The second round sets nothing by hand: the reload has listed September again and
        // prefilled received with 275 - 37.5 = 237.5.
        for (int collection = 0; collection < 2; ++collection) {
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDOK);
            seam.AnswerModal([&](CDialog& dialog) {
                receipts.push_back(ReceiptRows(static_cast<CShowPrintDlg&>(dialog)));
                times.push_back(ReceiptTimes(static_cast<CShowPrintDlg&>(dialog)));
                return IDCANCEL;
            });
            Click(desk, COLLECT);
        }
    });
    // The first collection left 37.5 paid ahead.
    EXPECT_EQ(receipts, (std::vector<std::vector<std::string>>{
                            {"A01-3-1-0101|物业管理费|2008-08|352.5", "小计|352.5|实收金额：400元", "合计|352.5"},
                            {"A01-3-1-0101|物业管理费|2008-09|275", "小计|275|实收金额：237.5元", "合计|275"}}));
    ASSERT_EQ(times.size(), 2U);
    // Both sets must hold exactly one time before their first elements are compared. Two times in
    // one set would mean that a receipt had picked up rows of the other collection.
    ASSERT_EQ(times[0].size(), 1U);
    ASSERT_EQ(times[1].size(), 1U);
    EXPECT_NE(*times[0].begin(), *times[1].begin());
}

}  // namespace c_get_charge_dlg_test
