/*
 * Drives the dialog for buying metered water through its controls and checks both what it shows
 * and what it leaves in the database. Each drive opens a new dialog, so what a second one shows
 * was read back from the tables. Message boxes and the receipt are answered through the seam, and
 * those answers must be queued before the click that brings the boxes up. Two tests let another
 * program write between this desk's query and its save, or in the same seconds.
 */
#include "ReceiptCapture.h"
#include "RefundFixture.h"

#include "basekit/CStringHelper.h"
#include "estatecore/collection/CBuyCardInPutDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

namespace c_buy_card_in_put_dlg_test {

// Control ids of the dialog; SAVE_CHANGES stores a new purchase, UPDATE changes one already stored
// today.
enum : int { ESTATE = 3157, ROOMNAME = 3142, QUERY = 3148, SAVE = 3147, SAVE_CHANGES = 3174, UPDATE = 19200 };

// Room 0101 (owner 张三) and 0102 (company) of cell C1 have water meters of 冷水 at 2.5.
class CBuyCardInPutDlgTest : public RefundFixture {
protected:
    void SetUp() override
    {
        RefundFixture::SetUp();
        // The operator needs the right 'E' on cell C1: without this row the query is refused, as
        // RefusesWhatCannotBeBought shows.
        Run("insert into usermeter (id, roomid, chargename) values ('U1', 'A01-3-1-0101', '冷水'), "
            "('U2', 'A01-3-1-0102', '冷水');"
            "insert into cellpopedom (id, pid, opid, cellid, operat) values ('CP1', '0', '12', 'C1', 'E')");
    }
    void Drive(const std::function<void(CBuyCardInPutDlg&)>& drive)
    {
        CBuyCardInPutDlg dialog;
        RunModal<CBuyCardInPutDlg>(dialog, drive);
    }
    static void Query(CBuyCardInPutDlg& dialog, const char* roomName)
    {
        Pick(dialog, ESTATE, "花园小区");
        Type(dialog, ROOMNAME, roomName);
        Click(dialog, QUERY);
    }
    // Types into a cell of the purchase row as the operator does.
    static void Enter(CBuyCardInPutDlg& dialog, int column, const char* text)
    {
        // The click opens the editor on the cell, and EndEdit(TRUE) takes the text over, which
        // makes the dialog work out the other of quantity and amount.
        dialog.m_list.ClickItem(0, column);
        dialog.m_editor.TypeText(text);
        dialog.m_editor.EndEdit(TRUE);
    }
};

// One purchase goes through its whole life: bought, shown again, then updated together with its
// bill.
TEST_F(CBuyCardInPutDlgTest, SavesAPurchaseThenUpdatesOnlyItsOwnBillLine)
{
    Drive([&](CBuyCardInPutDlg& dialog) {
        Query(dialog, "0101");
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 2), CString("张三"));
        EXPECT_FALSE(Enabled(dialog, UPDATE));
        // Column 5 is the quantity and column 6 the amount: 10 at 2.5 gives 25.
        Enter(dialog, 5, "10");
        EXPECT_EQ(dialog.m_list.GetItemText(0, 6), CString("25"));
        EXPECT_TRUE(Enabled(dialog, SAVE_CHANGES));
        ExpectTidyLayout(dialog, "CBuyCardInPutDlg", true);
        // Two boxes follow the save: the first is confirmed, the second, the question about the
        // receipt, is declined.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, SAVE_CHANGES);
        EXPECT_EQ(Shown().back(), CString("你的记录已经成功保存,是否要打印收据？"));
        // Queried again: today's purchase is shown and may be updated.
        ASSERT_EQ(dialog.m_list.GetItemCount(), 1);
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5), CString("10"));
        // The buttons have changed places: with a stored purchase in the row, it can be updated
        // but not saved as new.
        EXPECT_TRUE(Enabled(dialog, UPDATE));
        EXPECT_FALSE(Enabled(dialog, SAVE_CHANGES));
    });
    EXPECT_EQ(
        Count("select roomid || '|' || type || '|' || name || '|' || charge || '|' || reading || '|' || ownerid || "
              "'|' || isrefundment from buycharge"),
        "A01-3-1-0101|水表|冷水|25|10|O1|未退");

    // The purchase's bill holds a second line of another charge collected at the same time.
    const std::string time = Count("select chargetime from buycharge");
    // L1 points to the purchase by its entityid and L2 to another charge, so an update that went
    // by the bill alone would change both.
    Run("insert into feebill (id, roomid, name, chargetime, billnum) values ('F1', 'A01-3-1-0101', '张三', '" + time +
        "', '000001');"
        "insert into feebillitem (id, pid, name, amount, charge, entityid) values "
        "('L1', 'F1', '冷水', '10', '25', (select id from buycharge)), ('L2', 'F1', '物业管理费', '80', '120', 'P1')");
    Drive([&](CBuyCardInPutDlg& dialog) {
        Query(dialog, "0101");
        // The other direction: an amount of 50 at 2.5 gives a quantity of 20.
        Enter(dialog, 6, "50");
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5), CString("20"));
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, UPDATE);
    });
    // A count of 1 shows that the stored row was changed and no second purchase added.
    EXPECT_EQ(Count("select count(*) || '|' || max(charge) || '|' || max(reading) from buycharge"), "1|50|20");
    EXPECT_EQ(
        Count("select group_concat(id || ':' || amount || ':' || charge) from (select * from feebillitem order by "
              "id)"),
        "L1:20:50,L2:80:120");
    // The bill must still carry the purchase's charge time after the update, whichever time that
    // is.
    EXPECT_EQ(Count("select chargetime = (select chargetime from buycharge) from feebill"), "1");
}

// A purchase another desk updated after this desk listed it is not written
// over: the update is refused and the other desk's amounts stand.
TEST_F(CBuyCardInPutDlgTest, APurchaseUpdatedElsewhereSinceTheListingIsNotWrittenOver)
{
    // The purchase is dated today because the dialog offers today's purchase for update.
    const std::string today = CStringHelper::TimeToString(CTime::GetCurrentTime(), 0).toStdString();
    Run("insert into buycharge (id, roomid, type, name, charge, reading, chargetime, reopid) values ('B1', "
        "'A01-3-1-0101', '水表', '冷水', '25', '10', '" +
        today + " 00:00:01', '12')");
    Drive([&](CBuyCardInPutDlg& dialog) {
        Query(dialog, "0101");
        ASSERT_TRUE(Enabled(dialog, UPDATE));
        Enter(dialog, 6, "50");
        // The rival write comes after the listing and the typing but before the click. It changes
        // the charge time as well as the amounts, from second 1 to second 2.
        ASSERT_TRUE(RunAsOtherProgram("update buycharge set charge = '75', reading = '30', chargetime = '" + today +
                                      " 00:00:02' where id = 'B1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, UPDATE);
        EXPECT_EQ(Shown().back(), CString("房间A01-3-1-0101的购买记录已被其他收费台修改或作废。\n"
                                          "本次更新没有保存，请重新查询。"));
    });
    // The other desk's 75 and 30 stand; this desk's 50 would have given 20.
    EXPECT_EQ(Count("select charge || '|' || reading from buycharge"), "75|30");
}

// Another desk, a process of its own, sells the room water and collects its
// fees in the second of this purchase: the purchase's receipt lists it alone,
// without the paid amount of that collection.
TEST_F(CBuyCardInPutDlgTest, TheReceiptListsThisPurchaseAlone)
{
    // The second in which the save will fall is not known beforehand, so the other desk writes
    // into each of several.
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> receipt;
    Drive([&](CBuyCardInPutDlg& dialog) {
        Query(dialog, "0101");
        Enter(dialog, 5, "10");
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into buycharge (id, roomid, type, name, charge, reading, "
                                             "chargetime, reopid) values ('O{N}', 'A01-3-1-0101', '水表', '冷水', "
                                             "'5', '2', '{T}', '12')",
                                             "insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) "
                                             "values ('S{N}', '0', '90', '5467', '{T}', 'A01-3-1-0101')"}));
        // If the other desk had not started, the receipt would be right for lack of rival rows and
        // the test would prove nothing.
        ASSERT_EQ(other.Failure(), "");
        // Both boxes are answered with OK here, so the receipt opens as a modal dialog. Its rows
        // must be read inside the handler, while it is still open.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerModal([&](CDialog& bill) {
            receipt = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, SAVE_CHANGES);
        EXPECT_EQ(other.Finish(), "");
    });
    // Neither the other desk's 5 for a quantity of 2 nor its paid amount of 90 appears; subtotal
    // and total are this purchase's 25.
    EXPECT_EQ(receipt, (std::vector<std::string>{"A01-3-1-0101|冷水|10|25", "小计|25|", "合计|25"}));
}

// Three refusals in turn, each judged by the last message shown, and at the end no purchase may
// have been stored.
TEST_F(CBuyCardInPutDlgTest, RefusesWhatCannotBeBought)
{
    Drive([&](CBuyCardInPutDlg& dialog) {
        // An amount at a unit price of 0 gives no quantity.
        Run("update waterchargeitem set unitprice = '0' where id = 'W1'");
        Query(dialog, "0101");
        Enter(dialog, 6, "25");
        EXPECT_EQ(Shown().back(), CString("请输入正确的读数！"));
        // Joining the two cells checks both at once: the amount typed is cleared along with the
        // missing quantity.
        EXPECT_EQ(dialog.m_list.GetItemText(0, 5) + dialog.m_list.GetItemText(0, 6), CString());
        seam.AnswerMessageBox(IDNO);
        // A room without holder is not listed; a cell without the edit right is refused.
        Run("insert into room (id, pid, num, name) values ('R5', 'C1', 'A01-3-1-0103', '0103');"
            "insert into usermeter (id, roomid, chargename) values ('U3', 'A01-3-1-0103', '冷水')");
        Query(dialog, "0103");
        EXPECT_EQ(Shown().back(), CString("您所选择的条件没有任何记录！"));
        // This comes last, since without the right no room of the cell can be queried; 0101 was
        // listed a moment ago and is now refused.
        Run("delete from cellpopedom");
        Query(dialog, "0101");
        EXPECT_EQ(Shown().back(), CString("对不起，您的权限不足，不能执行此操作！"));
    });
    EXPECT_EQ(Count("select count(*) from buycharge"), "0");
}

TEST_F(CBuyCardInPutDlgTest, ARoomNameMustFitOneRoomOfTheCell)
{
    // The new room's name really contains brackets, "[0]103", which tells a literal bracket from a
    // pattern's character set.
    Run("insert into room (id, pid, num, name, ownerid) values ('R5', 'C1', 'A01-3-1-0103', '[0]103', 'O1');"
        "insert into usermeter (id, roomid, chargename) values ('U3', 'A01-3-1-0103', '冷水')");
    Drive([&](CBuyCardInPutDlg& dialog) {
        // "010_" fits both 0101 and 0102, and "%" fits every name; an ambiguous name must leave
        // the list empty rather than pick a room.
        for (const char* name : {"010_", "%"}) {
            SCOPED_TRACE(name);
            Query(dialog, name);
            EXPECT_EQ(Shown().back(), CString("该房间名称对应多个房间，请输入准确的房间名称！"));
            EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        }
        // A pattern that fits one room keeps its wildcards; a bracket is itself.
        const std::pair<const char*, const char*> fits[] = {{"%2", "A01-3-1-0102"}, {"[0]10_", "A01-3-1-0103"}};
        for (const auto& [name, room] : fits) {
            Query(dialog, name);
            ASSERT_EQ(dialog.m_list.GetItemCount(), 1) << name;
            EXPECT_EQ(dialog.m_list.GetItemText(0, 1), CString(room)) << name;
        }
    });
}

TEST_F(CBuyCardInPutDlgTest, TheFactoryMakesIt)
{
    // The factory returns the general dialog interface, so the cast is what proves that the name
    // leads to this class.
    std::unique_ptr<IMyDialog> dialog(CreateMyDialog("CBuyCardInPutDlg"));
    EXPECT_NE(dynamic_cast<CBuyCardInPutDlg*>(dialog.get()), nullptr);
}

}  // namespace c_buy_card_in_put_dlg_test
