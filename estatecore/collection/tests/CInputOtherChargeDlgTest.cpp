/*
 * Checks the dialog where one-off charges of a room are entered, changed, deleted and collected.
 * One button starts a new charge and then saves it, and it also saves a change begun with the
 * modify button, so the order of clicks matters. The list is a snapshot: before a save, delete or
 * collection the stored charge must still be as listed, and the tests let another desk alter it in
 * between. A refused action writes nothing and queues no room. Receipts are read from the bill
 * dialog that opens after a collection.
 */
#include "CollectionFixture.h"
#include "ReceiptCapture.h"

#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/collection/CInputOtherChargeDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "estatecore/core/InternalOpener.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

#include <algorithm>

namespace c_input_other_charge_dlg_test {

// NEW has two roles: its caption turns from 新增 to 保存 while a charge is being edited, and then a
// click on it saves. MODIFY only begins the edit.
enum : int {
    ROOM = 3007,
    FIND = 4135,
    OWNER = 3006,
    TOTAL = 4023,
    AMOUNT = 19101,
    REMARK = 3015,
    NEW = 3147,
    MODIFY = 3004,
    DELETE = 3139,
    COLLECT = 4085,
    CLOSE = 3003
};

// Expected when a save finds the listed charge changed, collected or deleted. The text names 垃圾费,
// so it fits tests that work on charge X1.
const char* const kChangedMeanwhile = "保存失败！\n其它费用“垃圾费”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                      "本次保存没有生效，请重新查询。";

// Room 0101 owes two hand-entered charges (50 and 20); a share of a common
// meter and a paid charge are not listed here.
class CInputOtherChargeDlgTest : public CollectionFixture {
protected:
    // X1 and X2 are the listed charges. X3 has a pid other than 0 and X4 is already paid, so
    // neither may show up. Of the charge items, I3 is stopped and I4 is of another type, which
    // leaves two names to choose from. U1 and U2 differ in style, so that a collection can be seen
    // to remove the one and keep the other.
    void SetUp() override
    {
        CollectionFixture::SetUp();
        Run("insert into chargeitem (id, name, chargetype, stop) values ('I1', '垃圾费', '其它费用', '0'), "
            "('I2', '维修费', '其它费用', '0'), ('I3', '停用费', '其它费用', '1'), ('I4', '物业管理费', '物业费', '0');"
            "insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) values "
            "('X1', '0', 'A01-3-1-0101', '垃圾费', '50', '2009-01-05', '一月', '未收', '1'), "
            "('X2', '0', 'A01-3-1-0101', '维修费', '20', '2009-02-05', '', '未收', '1'), "
            "('X3', 'AP1', 'A01-3-1-0101', '公共电', '9', '2009-02-05', '', '未收', '1'), "
            "('X4', '0', 'A01-3-1-0101', '垃圾费', '70', '2008-12-05', '', '已收', '1');"
            "insert into usercharge (id, roomid, chargetype, style) values "
            "('U1', 'A01-3-1-0101', '垃圾费', '其它费用'), ('U2', 'A01-3-1-0101', '物业管理费', '物业费')");
    }

    // The room is set before the dialog runs; an empty one opens it with no room chosen, which the
    // tests of the empty state and of the search use.
    void Drive(const char* room, const std::function<void(CInputOtherChargeDlg&)>& drive)
    {
        CInputOtherChargeDlg dialog;
        dialog.SetRoomID(room);
        RunModal<CInputOtherChargeDlg>(dialog, drive);
    }

    // Joins the first four columns of a row, name, amount, date and remark, as in
    // "垃圾费|50|2009-01-05|一月". An empty remark leaves the bar at the end.
    static std::vector<std::string> ListRows(CInputOtherChargeDlg& dialog)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            std::string text;
            for (int column = 0; column < 4; ++column)
                text += (column ? "|" : "") + dialog.m_list.GetItemText(row, column).toStdString();
            rows.push_back(text);
        }
        return rows;
    }

    // Looks for the exact name from the start of the list (-1). The name must be there, as an
    // unknown one gives a negative index.
    static void Pick(CInputOtherChargeDlg& dialog, const CString& name)
    {
        dialog.m_names.PickItem(dialog.m_names.FindStringExact(-1, name));
    }
};

TEST_F(CInputOtherChargeDlgTest, OpensOnTheRoomsUnpaidHandEnteredCharges)
{
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        EXPECT_EQ(ListRows(dialog), (std::vector<std::string>{"垃圾费|50|2009-01-05|一月", "维修费|20|2009-02-05|"}));
        EXPECT_EQ(TextOf(dialog, OWNER), CString("张三"));
        // 50 + 20 = 70. Counting X3 would give 79 and counting X4 would give 140.
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("70"));
        EXPECT_EQ(dialog.m_names.GetCount(), 2);
        EXPECT_EQ(TextOf(dialog, NEW), CString("新　增"));
        EXPECT_EQ(TextOf(dialog, MODIFY), CString("修　改"));
        EXPECT_EQ(TextOf(dialog, COLLECT), CString("收  费"));
        EXPECT_TRUE(Enabled(dialog, COLLECT));
        EXPECT_FALSE(Enabled(dialog, DELETE));
        // The amount can be typed only after a new charge or a change has been started, so nothing
        // is pending when the dialog opens.
        EXPECT_FALSE(Enabled(dialog, AMOUNT));
        ExpectTidyLayout(dialog, "CInputOtherChargeDlg", true);
    });
    // Without a room there is nothing to attach a charge to, so both entering and collecting are
    // closed.
    Drive("", [&](CInputOtherChargeDlg& dialog) {
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(dialog, NEW));
        EXPECT_FALSE(Enabled(dialog, COLLECT));
    });
}

TEST_F(CInputOtherChargeDlgTest, FindRefusesUnknownRoomsAndRoomsWithoutTheRight)
{
    // R9 exists but lies in a cell added just for this test, which the operator has no right to.
    // It tells a refusal for lack of rights from one for an unknown number.
    Run("insert into cell (id, pid, num, name) values ('C2', 'B1', 'A01-3-2', '2单元');"
        "insert into room (id, pid, num, name) values ('R9', 'C2', 'A01-3-2-0101', '0101')");
    Drive("", [&](CInputOtherChargeDlg& dialog) {
        struct Case {
            const char* room;
            const char* message;
            size_t rows;
        };
        // One dialog goes through the three cases. The refused numbers come first and leave the
        // list empty, so the two rows of the last case can come only from its own search.
        for (const Case c :
             {Case{"NOSUCH", "对不起，此编号不存在\n　请输入正确的房间编号!", 0},
              Case{"A01-3-2-0101", "对不起，您的权限不足，不能对此房间执行此操作！", 0}, Case{"A01-3-1-0101", "", 2}}) {
            seam.messageBoxes.clear();
            dialog.SetDlgItemText(ROOM, c.room);
            Click(dialog, FIND);
            EXPECT_EQ(Shown(), *c.message ? std::vector<CString>{c.message} : std::vector<CString>{}) << c.room;
            EXPECT_EQ(ListRows(dialog).size(), c.rows) << c.room;
        }
    });
}

TEST_F(CInputOtherChargeDlgTest, EntersChangesAndDeletesCharges)
{
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        // A new charge without a name is refused.
        Click(dialog, NEW);
        // The first click has put the button into its saving role; the next ones are attempts to
        // save.
        EXPECT_EQ(TextOf(dialog, NEW), CString("保　存"));
        Type(dialog, AMOUNT, "30");
        Click(dialog, NEW);
        // The refused save keeps the edit open with its 30, so adding a name and a remark is
        // enough for the next click to succeed.
        EXPECT_EQ(Shown(), std::vector<CString>{"费用名称不能为空！"});
        Pick(dialog, "维修费");
        Type(dialog, REMARK, "换锁");
        Click(dialog, NEW);
        EXPECT_EQ(TextOf(dialog, NEW), CString("新　增"));
        // 70 + 30 = 100, and the button is back in its first role.
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("100"));
        EXPECT_EQ(ListRows(dialog).size(), 3u);

        // 50 becomes 80: the total rises by 30.
        dialog.m_list.ClickItem(0);
        Click(dialog, MODIFY);
        dialog.SetDlgItemText(AMOUNT, "80");
        Click(dialog, NEW);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("130"));
    });
    // The new row is stored as unpaid, with pid 0 like the other hand-entered charges, an amount
    // of 1 and the operator's id 12. The changed row X1 gets that id as well.
    EXPECT_EQ(Rows("select name, charge, remark, sign, reopid, amount, pid from oncecharge where remark = '换锁'"),
              std::vector<std::string>{"维修费|30|换锁|未收|12|1|0"});
    EXPECT_EQ(Rows("select charge, reopid from oncecharge where id = 'X1'"), std::vector<std::string>{"80|12"});
    // rfind with position 0 tests for a prefix. The queue has to start with the room; what follows
    // is left open, as several saves were made.
    EXPECT_EQ(Queue().rfind("A01-3-1-0101,", 0), 0u);

    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        // Row 2 is the charge added above. Row 0 is then selected in addition, so one confirmed
        // delete removes two charges and leaves the 20.
        dialog.m_list.ClickItem(2);
        dialog.m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        seam.AnswerMessageBox(IDOK);
        Click(dialog, DELETE);
        EXPECT_EQ(ListRows(dialog), std::vector<std::string>{"维修费|20|2009-02-05|"});
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("20"));
    });
    EXPECT_EQ(Sql("select count(*) from oncecharge where pid = '0' and sign = '未收'"), "1");
}

// A charge another desk collected after this desk listed it keeps what the
// collection wrote: changing or deleting it is refused, and the list is read again.
TEST_F(CInputOtherChargeDlgTest, AChargeCollectedElsewhereSinceTheListingIsNeitherChangedNorDeleted)
{
    // Each case pairs an action with the refusal it must meet. In the first, the charge is already
    // collected when the edit begins; the next test has it altered while an edit is open.
    const struct {
        const char* action;
        const char* refusal;
        std::function<void(CInputOtherChargeDlg&)> act;
    } cases[] = {
        {"修改", kChangedMeanwhile,
         [&](CInputOtherChargeDlg& dialog) {
             Click(dialog, MODIFY);
             dialog.SetDlgItemText(AMOUNT, "80");
             Click(dialog, NEW);
         }},
        {"删除",
         "删除失败！\n其它费用“垃圾费”已经被修改或删除，可能是其他操作员刚刚处理过。\n本次删除没有生效，请重新查询。",
         [&](CInputOtherChargeDlg& dialog) {
             seam.AnswerMessageBox(IDOK);
             Click(dialog, DELETE);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The case before left X1 paid, and a paid charge is not listed, so it is made unpaid
        // again.
        Run("update oncecharge set sign = '未收', chargetime = null where id = 'X1'");
        Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
            // The list keeps the engine's order, which an update may change.
            const int row = dialog.m_list.GetItemText(0, 0) == CString("垃圾费") ? 0 : 1;
            dialog.m_list.ClickItem(row);
            ASSERT_EQ(dialog.m_list.GetItemText(row, 0), CString("垃圾费"));
            ASSERT_TRUE(RunAsOtherProgram(
                "update oncecharge set sign = '已收', chargetime = '2009-03-01 10:00:00' where id = 'X1'"));
            c.act(dialog);
            EXPECT_EQ(Shown().back(), CString(c.refusal));
            // The refusal reads the list again, and the charge collected elsewhere is gone from
            // it.
            EXPECT_EQ(ListRows(dialog), std::vector<std::string>{"维修费|20|2009-02-05|"});
        });
        // The charge is still paid and still 50: neither the 80 nor the delete reached it.
        EXPECT_EQ(Rows("select sign || '|' || charge from oncecharge where id = 'X1'"),
                  std::vector<std::string>{"已收|50"});
    }
}

// Another desk, a process of its own, changes or deletes a listed charge
// while this desk edits it: the save writes nothing over the other desk's
// charge, queues nothing and reads the list again.
TEST_F(CInputOtherChargeDlgTest, AChargeChangedElsewhereWhileEditedIsNotWrittenOver)
{
    // Each case alters one stored field or deletes the row. The save has to notice a change in
    // name, charge, date and remark alike, even one in a field this desk did not edit. An empty
    // list of rows stands for the deleted charge.
    const struct {
        const char* meddle;
        std::vector<std::string> left;  // X1 as the other desk left it
    } cases[] = {
        {"update oncecharge set charge = '55' where id = 'X1'", {"垃圾费|55|2009-01-05|一月"}},
        {"update oncecharge set remark = '二月' where id = 'X1'", {"垃圾费|50|2009-01-05|二月"}},
        {"update oncecharge set readtime = '2009-01-06' where id = 'X1'", {"垃圾费|50|2009-01-06|一月"}},
        {"update oncecharge set name = '维修费' where id = 'X1'", {"维修费|50|2009-01-05|一月"}},
        {"delete from oncecharge where id = 'X1'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meddle);
        // X1 is deleted and inserted anew because a case may have altered or removed it, and the
        // queue is emptied so that it can be compared with "".
        Run("delete from oncecharge where id = 'X1';"
            "insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) values "
            "('X1', '0', 'A01-3-1-0101', '垃圾费', '50', '2009-01-05', '一月', '未收', '1');"
            "update config set va = '' where name = 'chargeroomid'");
        Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
            const int row = dialog.m_list.GetItemText(0, 0) == CString("垃圾费") ? 0 : 1;
            dialog.m_list.ClickItem(row);
            Click(dialog, MODIFY);
            dialog.SetDlgItemText(AMOUNT, "80");
            // Started after the edit has begun, so the form holds the old values when the other
            // desk writes. Its start is checked before the save is clicked.
            OtherDesk other(ConnectionText("estate"), {c.meddle});
            ASSERT_EQ(other.Failure(), "");
            Click(dialog, NEW);
            EXPECT_EQ(other.Finish(), "");
            // Asserted first because back() on an empty vector is undefined.
            ASSERT_FALSE(Shown().empty());
            EXPECT_EQ(Shown().back(), CString(kChangedMeanwhile));
            // The edit is closed by the refusal, so a second click cannot save the outdated form.
            EXPECT_EQ(TextOf(dialog, NEW), CString("新　增"));
        });
        // The comparison is with what the other desk left, so neither this desk's 80 nor a
        // restored old value would pass.
        EXPECT_EQ(Rows("select name || '|' || charge || '|' || readtime || '|' || remark from oncecharge "
                       "where id = 'X1'"),
                  c.left);
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(CInputOtherChargeDlgTest, APendingChangeIsSavedOrDroppedBeforeLeaving)
{
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        dialog.m_list.ClickItem(1);
        Click(dialog, MODIFY);
        dialog.SetDlgItemText(AMOUNT, "25");
        // The question is raised by clicking another row while an edit is open, so its answer must
        // be queued before that click. Yes saves the 25, and the total becomes 50 + 25 = 75.
        seam.AnswerMessageBox(IDYES);
        dialog.m_list.ClickItem(0);
        EXPECT_EQ(Shown(), std::vector<CString>{"是否保存所作的设置？"});
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("75"));
        // This edit is on row 0, the row just clicked. Answering No on closing drops the 99, which
        // is why X1 still has 50 at the end.
        Click(dialog, MODIFY);
        dialog.SetDlgItemText(AMOUNT, "99");
        seam.AnswerMessageBox(IDNO);
        Click(dialog, CLOSE);
    });
    EXPECT_EQ(Rows("select id, charge from oncecharge where id in ('X1', 'X2') order by id"),
              (std::vector<std::string>{"X1|50", "X2|25"}));
}

TEST_F(CInputOtherChargeDlgTest, CollectsEveryListedChargeInOneGo)
{
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        // The first answer confirms the collection, the second declines the receipt, so no bill
        // dialog opens here.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, COLLECT);
        EXPECT_EQ(Shown(), (std::vector<CString>{"确认要收费吗？", "收取费用成功,是否要打印收据？"}));
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
        EXPECT_EQ(TextOf(dialog, TOTAL), CString("0"));
        EXPECT_FALSE(Enabled(dialog, COLLECT));
        // The receipt lists the collection's charges of the room.
        const CString time = Value("select chargetime from [statistics]");
        // The sort is added to the query from outside to make the order certain. The charge time
        // is the one stored in the statistics, by which the receipt's rows are found.
        EXPECT_EQ(Rows(dialog.GetSql(time).toStdString() + " order by 费用名称"),
                  (std::vector<std::string>{
                      "A01-3-1-0101|张三|" + time.toStdString() + "||垃圾费|50|系统管理员|次||1|其它费用|否|X1",
                      "A01-3-1-0101|张三|" + time.toStdString() + "||维修费|20|系统管理员|次||1|其它费用|否|X2"}));
    });
    // X4 is paid too, but it was seeded without a charge time, so the condition leaves just the
    // two rows this collection wrote.
    EXPECT_EQ(Rows("select id, sign, charge, opid from oncecharge where chargetime is not null order by id"),
              (std::vector<std::string>{"X1|已收|50|12", "X2|已收|20|12"}));
    EXPECT_EQ(Sql("select sign from oncecharge where id = 'X3'"), "未收");
    EXPECT_EQ(Rows("select smoney, fmoney, roomid from [statistics]"), std::vector<std::string>{"70|70|A01-3-1-0101"});
    // The room's assignment of style 其它费用 goes with the collected charges, while the property fee
    // assignment stays.
    EXPECT_EQ(Rows("select chargetype from usercharge"), std::vector<std::string>{"物业管理费"});
    EXPECT_EQ(Queue(), "A01-3-1-0101,");
}

TEST_F(CInputOtherChargeDlgTest, TheReceiptListsTheCollectedCharges)
{
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        // Starts at -1 so that a bill dialog that did not open, or a dialog of another class,
        // cannot be taken for an empty receipt.
        int lines = -1;
        seam.AnswerModal([&](CDialog& bill) {
            auto* receipt = dynamic_cast<CShowPrintDlg*>(&bill);
            lines = receipt ? receipt->m_list.GetItemCount() : -1;
            return IDCANCEL;
        });
        Click(dialog, COLLECT);
        // Two charge lines, a subtotal, a blank line and the total.
        EXPECT_EQ(lines, 5);
        EXPECT_EQ(dialog.m_list.GetItemCount(), 0);
    });
}

// A desk, a process of its own, collects a one-off charge of the room and
// takes 5467 in the second of this collection: the receipt lists this
// collection's charges and paid amount alone.
TEST_F(CInputOtherChargeDlgTest, TheReceiptListsThisCollectionAlone)
{
    // Five seconds in a row give the click a margin to fall into one that the other desk also
    // uses.
    const std::vector<CString> seconds = SecondsFromNow(5);
    std::vector<std::string> receipt;
    Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
        // The rival rows share room, kind of charge and second with this collection. Their 99 and
        // 5467 match nothing here, so a receipt that took them in would show it.
        OtherDesk other(ConnectionText("estate"),
                        EachSecond(seconds, {"insert into oncecharge (id, pid, roomid, name, charge, sign, chargetime, "
                                             "amount) values ('O{N}', '0', 'A01-3-1-0101', '维修费', '99', '已收', "
                                             "'{T}', '1')",
                                             "insert into [statistics] (ID, pid, smoney, fmoney, chargetime, roomid) "
                                             "values ('S{N}', '0', '99', '5467', '{T}', 'A01-3-1-0101')"}));
        ASSERT_EQ(other.Failure(), "");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerModal([&](CDialog& bill) {
            receipt = ReceiptRows(static_cast<CShowPrintDlg&>(bill));
            return IDCANCEL;
        });
        Click(dialog, COLLECT);
        EXPECT_EQ(other.Finish(), "");
    });
    // The line order is not part of the check. Sorted, there are four rows, since the blank line
    // of the bill is not among them. The subtotal carries the paid amount of this collection, 70.
    std::sort(receipt.begin(), receipt.end());
    EXPECT_EQ(receipt, (std::vector<std::string>{"A01-3-1-0101|垃圾费||50", "A01-3-1-0101|维修费||20", "合计|70",
                                                 "小计|70|实收金额：70元"}));
}

// A collection that cannot be whole writes nothing and queues nothing: another
// desk, a process of its own, collected, changed or deleted a listed charge
// after the listing, or a write fails.
TEST_F(CInputOtherChargeDlgTest, ACollectionThatCannotBeWholeWritesNothing)
{
    // Names 维修费, the altered charge X2. X1 is untouched in these cases, and it must stay unpaid
    // all the same.
    const char* const changed = "收取费用失败！\n其它费用“维修费”已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                "本次收费没有生效，请重新查询。";
    struct Case {
        const char* meddle;
        const char* message;
        bool otherDesk;  // the meddle is another desk's, made after the listing
    };
    // The first six cases alter or remove X2 from another process; the last makes the statistics
    // insert fail, and the trigger's own text ends up in the message. That trigger is not dropped,
    // so a case placed after it would fail at the same insert.
    const Case cases[] = {
        {"update oncecharge set sign = '已收', chargetime = '2009-03-01 10:00:00' where id = 'X2'", changed, true},
        {"update oncecharge set name = '垃圾费' where id = 'X2'", changed, true},
        {"update oncecharge set charge = '25' where id = 'X2'", changed, true},
        {"update oncecharge set readtime = '2009-02-06' where id = 'X2'", changed, true},
        {"update oncecharge set remark = '二月' where id = 'X2'", changed, true},
        {"delete from oncecharge where id = 'X2'", changed, true},
        {"create trigger refuse before insert on [statistics] begin select raise(abort, 'refused'); end",
         "收取费用失败！\nrefused", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meddle);
        // X2 is put back as it was first seeded, since the previous case changed or deleted it. X1
        // needs no reset because no case may write to it.
        Run("delete from oncecharge where id = 'X2';"
            "insert into oncecharge (id, pid, roomid, name, charge, readtime, remark, sign, amount) values "
            "('X2', '0', 'A01-3-1-0101', '维修费', '20', '2009-02-05', '', '未收', '1')");
        Drive("A01-3-1-0101", [&](CInputOtherChargeDlg& dialog) {
            seam.messageBoxes.clear();
            seam.AnswerMessageBox(IDOK);
            // The other desk starts after the dialog has listed the charges, so the list is out of
            // date when the collection is clicked.
            if (c.otherDesk) {
                OtherDesk other(ConnectionText("estate"), {c.meddle});
                ASSERT_EQ(other.Failure(), "");
                Click(dialog, COLLECT);
                EXPECT_EQ(other.Finish(), "");
            } else {
                // The trigger concerns no listed charge, so it can be created directly, without a
                // second process.
                Run(c.meddle);
                Click(dialog, COLLECT);
            }
            // The confirmation is still asked, and the refusal follows it; the receipt question
            // must not appear.
            EXPECT_EQ(Shown(), (std::vector<CString>{"确认要收费吗？", c.message}));
        });
        // isnull turns a missing charge time into an empty string, so "未收|" says unpaid and
        // without a time.
        EXPECT_EQ(Rows("select sign || '|' || isnull(chargetime, '') from oncecharge where id = 'X1'"),
                  std::vector<std::string>{"未收|"});
        EXPECT_EQ(Sql("select count(*) from [statistics]"), "0");
        // Both assignments are still there, including the one that a complete collection removes.
        EXPECT_EQ(Sql("select count(*) from usercharge"), "2");
        EXPECT_EQ(Queue(), "");
    }
}

TEST_F(CInputOtherChargeDlgTest, TheMenuAndTheTileOpenIt)
{
    RoomContext room;
    room.roomNum = "A01-3-1-0101";
    // Queued before the call because the dialog runs inside it. The check proves that the room of
    // the context arrives in the dialog's room field.
    seam.AnswerModal([&](CDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, ROOM), CString("A01-3-1-0101"));
        return IDOK;
    });
    EXPECT_TRUE(OpenInternalDialog("CInputOtherChargeDlg", room));
    EXPECT_TRUE(IsDialogClassName("CInputOtherChargeDlg"));
}

}  // namespace c_input_other_charge_dlg_test
