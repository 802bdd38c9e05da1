/*
 * Drives the fitment charge form with simulated clicks and typing, then reads the charge,
 * fitmentapply and feebill rows left in the test database. A test seeds rows, queues the answers
 * for the coming message boxes and child dialogs on the shared seam, and then clicks, because a
 * click runs the whole exchange before it returns. Drive builds a new form for its call, so a
 * second call sees what the first one stored. Tests about other desks change the rows after the
 * form has loaded them and expect its save or void to be refused.
 */
#include "estatecore/charges/tests/ChargeFixture.h"

#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/collection/tests/ReceiptCapture.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/services/CFitmentApplyDlg.h"
#include "estatecore/services/CFitmentChargeDlg.h"
#include "estatecore/services/tests/OtherFitmentDesk.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"
#include "testsupport/OtherProgram.h"

#include <set>

namespace c_fitment_charge_dlg_test {

// Item controls: check boxes, radios, unit prices, areas or counts, amounts, fixed amounts.
enum : int { OWNER_BOX = 4119, OWNER_PRICE = 4118, OWNER_AREA = 19028, OWNER_AMOUNT = 19043, OWNER_FIXED = 4108 };
enum : int { COMPANY_BOX = 4124, COMPANY_FIXED_RADIO = 19017, COMPANY_BY_AREA = 19016, COMPANY_FIXED = 4123 };
enum : int { MATERIAL_BOX = 4133, MATERIAL_PRICE = 4134, MATERIAL_COUNT = 19030, MATERIAL_AMOUNT = 19031 };
enum : int { PASS_BOX = 4131, PASS_PRICE = 19034, PASS_COUNT = 19035, PASS_AMOUNT = 19036 };
// RECEIVED is filled with TOTAL until it is typed over; DIFFERENCE is received minus total, so it
// is positive when change is due.
enum : int { TOTAL = 4116, RECEIVED = 4115, DIFFERENCE = 4117 };
// BLANKOUT voids the application with its bills. The form enables it when a collection is stored,
// nothing has been refunded and no change is unsaved.
enum : int { SAVE = 3147, BLANKOUT = 3148, PRINT = 3138, CLOSE = 3003 };

// The application F1 of room 0101 (area 88.6) and its owner.
class CFitmentChargeDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetName("admin");
        CPopedomMng::GetPopedomMng()->SetPopedom("40698C7A188B97BC4C32D8DD0B27B9E9");  // the first role
        CPopedomMng::GetPopedomMng()->SetDigit(2);
        // buildarea and usearea hold different numbers, so the 88.6 shown by the form proves which
        // of them the price is multiplied by.
        Run("update room set buildarea = '88.6', usearea = '70' where id = 'R1';"
            "insert into fitmentapply (id, pid, ownerid) values ('F1', 'R1', 'O1')");
    }

    void Drive(const std::function<void(CFitmentChargeDlg&)>& drive)
    {
        // The ids are set before the dialog runs, so it loads the rows as they stand at that
        // moment. Code in drive runs while the form is open; checks after the call see what it
        // left behind.
        CFitmentChargeDlg dialog;
        dialog.SetInfo("A01-3-1-0101", "O1", "R1", "F1");
        RunModal<CFitmentChargeDlg>(dialog, drive);
    }
    // What the first save below stores: owner deposit by area, construction
    // deposit fixed, three pass cards.
    void SeedFirstCollection()
    {
        // The 25 values fill the charge columns by position, so their order is that of the table.
        // With isup seeded as 1, a later reset to 0 becomes visible. The insert adds a row and
        // replaces none, so tests that seed in a loop empty charge first.
        Run("insert into charge values ('F1', 'R1', '', '12.5', '0', '0', '0', '0', '10', '0', '1107.5', '800', '0', "
            "'0', '0', '30', '0', '1937.5', '88.6', '1', '0', '0', '0', '3', '0');"
            "update fitmentapply set chargedate = '2024-03-01 09:00:00', ownerensure = '1107.5', companyensure = "
            "'800', wastate = '0', material = '0', iocard = '0', iocardensure = '30', wastateensure = '0', [sum] = "
            "'1937.5', fsum = '1937.5', isup = 1 where id = 'F1'");
    }
    static bool Checked(CWnd& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }
    // Every cell text of the bill dialog's list.
    static std::set<std::string> BillCells(CDialog& shown)
    {
        // The cast is valid for the bill dialog only. The cells of all rows go into one set, where
        // position is lost and repeats collapse, so a count of 1 means that a text is present, not
        // that it appears once.
        auto& bill = static_cast<CShowPrintDlg&>(shown);
        std::set<std::string> cells;
        for (int row = 0; row < bill.m_list.GetItemCount(); ++row) {
            for (int column = 0; column < 12; ++column)
                cells.insert(bill.m_list.GetItemText(row, column).toStdString());
        }
        return cells;
    }
};

TEST_F(CFitmentChargeDlgTest, ANewApplicationIsPricedAndItsFirstSaveRecordsTheChargeRow)
{
    std::set<std::string> billed;
    Drive([&](CFitmentChargeDlg& dialog) {
        EXPECT_EQ(Text(dialog, OWNER_AREA), CString("88.6"));
        EXPECT_EQ(Text(dialog, OWNER_PRICE) + "|" + Text(dialog, OWNER_AMOUNT) + "|" + Text(dialog, OWNER_FIXED) + "|" +
                      Text(dialog, PASS_COUNT) + "|" + Text(dialog, PASS_AMOUNT) + "|" + Text(dialog, MATERIAL_AMOUNT),
                  CString("0.0|0.0|0.0|0|0.0|0.0"));
        EXPECT_TRUE(Checked(dialog, 19039));
        EXPECT_FALSE(Checked(dialog, OWNER_BOX) || Checked(dialog, PASS_BOX));
        EXPECT_FALSE(Enabled(dialog, SAVE));
        EXPECT_FALSE(Enabled(dialog, BLANKOUT));  // nothing collected yet
        EXPECT_FALSE(Enabled(dialog, OWNER_PRICE));

        Click(dialog, OWNER_BOX);
        EXPECT_TRUE(Enabled(dialog, OWNER_PRICE));
        EXPECT_FALSE(Enabled(dialog, OWNER_FIXED));
        // 12.5 x 88.6 = 1107.5, and the amount is worked out as the price is typed, without a
        // further click.
        Type(dialog, OWNER_PRICE, "12.5");
        EXPECT_EQ(Text(dialog, OWNER_AMOUNT), CString("1107.5"));
        Click(dialog, COMPANY_BOX);
        Click(dialog, COMPANY_FIXED_RADIO);
        EXPECT_FALSE(Enabled(dialog, 4122));
        Type(dialog, COMPANY_FIXED, "800");
        Click(dialog, PASS_BOX);
        Type(dialog, PASS_PRICE, "10");
        // The fraction is dropped, not rounded: 3.7 is charged as 3 cards, 10 x 3 = 30, where
        // rounding would give 40.
        Type(dialog, PASS_COUNT, "3.7");  // counts are whole numbers
        EXPECT_EQ(Text(dialog, PASS_AMOUNT), CString("30"));
        // 1107.5 + 800 + 30 = 1937.5, and the received amount has followed the total because
        // nothing was typed into it yet.
        EXPECT_EQ(Text(dialog, TOTAL) + "|" + Text(dialog, RECEIVED), CString("1937.5|1937.5"));
        Type(dialog, RECEIVED, "2000");
        EXPECT_EQ(Text(dialog, DIFFERENCE) + "|" + Text(dialog, TOTAL), CString("62.5|1937.5"));
        EXPECT_TRUE(Enabled(dialog, SAVE));
        ExpectTidyLayout(dialog, "CFitmentChargeDlg", true);

        // Answers are used in the order they are queued: IDOK confirms the save, IDYES asks for
        // the bill, and the handler then meets the bill dialog. They must be in place before the
        // click, which does not return until all three are done.
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            billed = BillCells(bill);
            return IDCANCEL;
        });
        Click(dialog, SAVE);
        EXPECT_EQ(dialog.GetPrintList(), CString("'','业主保证金','施工保证金','出入证押金'"));
    });
    EXPECT_EQ(seam.messageBoxes[0].text, CString("确认要保存吗？ "));
    EXPECT_EQ(seam.messageBoxes[1].text, CString("保存成功！是否打印单据？"));
    // The bill is the first modal recorded: the form under test, run by RunModal, is not in that
    // list.
    EXPECT_EQ(seam.modals.front().templateId, 19045u);
    for (const char* item : {"业主保证金", "施工保证金", "出入证押金", "1107.5", "800", "30"})
        EXPECT_EQ(billed.count(item), 1u) << item;
    EXPECT_EQ(billed.count("垃圾清运费"), 0u);
    // The 25 columns in their order: a fixed amount has price 0 and count 1.
    EXPECT_EQ(Value("select id || '|' || pid || '|' || name || '|' || ownerprice || '|' || companyprice || '|' || "
                    "transportprice || '|' || materialprice || '|' || iocardprice || '|' || iocardensureprice || '|' "
                    "|| cleanprice || '|' || ownerensure || '|' || companyensure || '|' || wastate || '|' || material "
                    "|| '|' || iocard || '|' || iocardensure || '|' || wastateensure || '|' || summoney || '|' || "
                    "owneram || '|' || comam || '|' || wastam || '|' || matam || '|' || iocam || '|' || iocsuram || "
                    "'|' || wastsuram from charge"),
              "F1|R1||12.5|0|0|0|0|10|0|1107.5|800|0|0|0|30|0|1937.5|88.6|1|0|0|0|3.7|0");
    // [sum] keeps the 1937.5 owed and fsum the 2000 handed over. opid must be the id behind the
    // name given in SetUp, and a length of 19 is a full date and time.
    EXPECT_EQ(Value("select ownerensure || '|' || companyensure || '|' || wastate || '|' || iocardensure || '|' || "
                    "[sum] || '|' || fsum || '|' || isup || '|' || (opid = (select id from operatorpopedom where name "
                    "= 'admin')) || '|' || length(chargedate) from fitmentapply"),
              "1107.5|800|0|30|1937.5|2000|0|1|19");
}

// The room's collections hold this second and the next ones: the charge is
// written under the first second after them and its receipt is of that time.
TEST_F(CFitmentChargeDlgTest, TheChargeTakesASecondTheRoomDoesNotCarry)
{
    // Five held seconds leave time for the form to open and save while the clock still shows a
    // second that is taken.
    const std::vector<CString> seconds = SecondsFromNow(5);
    for (const CString& second : seconds)
        Run("insert into [statistics] (id, pid, smoney, fmoney, chargetime, roomid) values ('" + second +
            "', '0', '1', '1', '" + second + "', 'A01-3-1-0101')");
    std::set<std::string> billed;
    Drive([&](CFitmentChargeDlg& dialog) {
        Click(dialog, PASS_BOX);
        Type(dialog, PASS_PRICE, "10");
        Type(dialog, PASS_COUNT, "3");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            billed = BillCells(bill);
            return IDCANCEL;
        });
        Click(dialog, SAVE);
    });
    const CString written = Value("select chargedate from fitmentapply");
    // Comparing as text works because the times have a fixed width and begin with the year, so a
    // later time sorts higher.
    EXPECT_GT(written, seconds.back());
    EXPECT_EQ(billed.count(written.toStdString()), 1u) << written.toStdString();
    EXPECT_EQ(billed.count("出入证押金"), 1u);
}

TEST_F(CFitmentChargeDlgTest, TheReopenedFormShowsTheStoredItemsAndASecondSaveUpdatesTheOneRow)
{
    SeedFirstCollection();
    Drive([&](CFitmentChargeDlg& dialog) {
        EXPECT_TRUE(Checked(dialog, OWNER_BOX));
        EXPECT_FALSE(Enabled(dialog, OWNER_BOX));  // collected: locked
        EXPECT_FALSE(Enabled(dialog, OWNER_PRICE));
        EXPECT_EQ(Text(dialog, OWNER_PRICE) + "|" + Text(dialog, OWNER_AMOUNT), CString("12.5|1107.5"));
        EXPECT_TRUE(Checked(dialog, COMPANY_FIXED_RADIO));
        EXPECT_FALSE(Checked(dialog, COMPANY_BY_AREA));
        EXPECT_EQ(Text(dialog, COMPANY_FIXED), CString("800"));
        EXPECT_EQ(Text(dialog, PASS_COUNT) + "|" + Text(dialog, PASS_AMOUNT), CString("3|30"));
        EXPECT_TRUE(Enabled(dialog, MATERIAL_BOX));  // an item with nothing stored stays open
        EXPECT_EQ(Text(dialog, TOTAL), CString("1937.5"));
        EXPECT_FALSE(Enabled(dialog, SAVE));
        EXPECT_TRUE(Enabled(dialog, BLANKOUT));

        Click(dialog, MATERIAL_BOX);
        EXPECT_FALSE(Enabled(dialog, BLANKOUT));  // a changed form cannot be voided
        Type(dialog, MATERIAL_PRICE, "20");
        Type(dialog, MATERIAL_COUNT, "2");
        // 20 x 2 = 40 on top of the stored 1937.5 gives 1977.5: the locked items still count
        // towards the total.
        EXPECT_EQ(Text(dialog, MATERIAL_AMOUNT) + "|" + Text(dialog, TOTAL), CString("40|1977.5"));
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, SAVE);
        EXPECT_EQ(dialog.GetPrintList(), CString("'','资料工本费'"));
    });
    EXPECT_EQ(Value("select count(*) from charge"), "1");
    EXPECT_EQ(Value("select ownerensure || '|' || companyensure || '|' || materialprice || '|' || material || '|' || "
                    "matam || '|' || iocsuram || '|' || summoney from charge"),
              "1107.5|800|20|40|2|3|1977.5");
    EXPECT_EQ(Value("select ownerensure || '|' || material || '|' || [sum] || '|' || isup || '|' || (chargedate > "
                    "'2024-03-01 09:00:00') from fitmentapply"),
              "1107.5|40|1977.5|0|1");
}

// 0.3 / 0.1 is just below 3 in binary: the count comes from the charge row, not from that quotient.
TEST_F(CFitmentChargeDlgTest, TheReopenedFormShowsTheSavedCountAndSavesItAgain)
{
    Drive([&](CFitmentChargeDlg& dialog) {
        Click(dialog, MATERIAL_BOX);
        Type(dialog, MATERIAL_PRICE, "0.1");
        Type(dialog, MATERIAL_COUNT, "3");
        // As doubles, 0.1 x 3 is 0.30000000000000004, so the amount has to be rounded before it is
        // shown.
        EXPECT_EQ(Text(dialog, MATERIAL_AMOUNT), CString("0.3"));
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, SAVE);
    });
    // In a new form the count can come only from the database. Cutting the quotient 0.3 / 0.1 down
    // to a whole number would show 2 here.
    Drive([&](CFitmentChargeDlg& dialog) {
        EXPECT_EQ(Text(dialog, MATERIAL_COUNT) + "|" + Text(dialog, MATERIAL_AMOUNT), CString("3|0.3"));
        // A second item gives the form something to save. The material count must come through
        // that save as 3, and the total becomes 0.3 + 10 = 10.3.
        Click(dialog, PASS_BOX);
        Type(dialog, PASS_PRICE, "10");
        Type(dialog, PASS_COUNT, "1");
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDNO);
        Click(dialog, SAVE);
    });
    EXPECT_EQ(Value("select matam || '|' || material || '|' || iocsuram || '|' || summoney from charge"),
              "3|0.3|1|10.3");
}

TEST_F(CFitmentChargeDlgTest, ReprintOffersTheItemsCollectedWhenTheFormOpened)
{
    Drive([&](CFitmentChargeDlg& dialog) {
        seam.AnswerMessageBox(IDYES);
        Click(dialog, PRINT);
        EXPECT_EQ(Shown().back(), CString("没有收过的费用，打印项为空，不能打印！"));
    });
    SeedFirstCollection();
    std::set<std::string> billed;
    Drive([&](CFitmentChargeDlg& dialog) {
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            billed = BillCells(bill);
            return IDCANCEL;
        });
        Click(dialog, PRINT);
    });
    for (const char* item : {"业主保证金", "施工保证金", "出入证押金", "2024-03-01 09:00:00"})
        EXPECT_EQ(billed.count(item), 1u) << item;
}

TEST_F(CFitmentChargeDlgTest, ARefusedSaveWritesNothingAndKeepsTheFormOpen)
{
    // The trigger makes SQLite abort an update of fitmentapply. charge itself stays writable, so
    // the empty table at the end shows that the two writes succeed or fail together.
    Run("create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end");
    Drive([&](CFitmentChargeDlg& dialog) {
        Click(dialog, OWNER_BOX);
        Type(dialog, OWNER_PRICE, "10");
        // One answer is queued for two boxes: the confirmation takes it, and the failure notice
        // that follows needs none.
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        // Find returns a position, so 0 means that the message begins with this text; the reason
        // after it is left open.
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
    });
    EXPECT_EQ(Value("select count(*) from charge"), "0");
}

TEST_F(CFitmentChargeDlgTest, NoChargeIsSavedForAVoidApplication)
{
    Drive([&](CFitmentChargeDlg& dialog) {
        // The void happens while the form is open. What the form loaded still allows a charge, so
        // the save has to look at the stored isblank.
        Run("update fitmentapply set isblank = '1'");
        Click(dialog, OWNER_BOX);
        Type(dialog, OWNER_PRICE, "10");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
    });
    EXPECT_EQ(Value("select count(*) from charge"), "0");
}

TEST_F(CFitmentChargeDlgTest, VoidingVoidsEveryBillOfTheApplicationWithItsRight)
{
    SeedFirstCollection();
    // A bill belongs to an application through its items, whose entityid is the application id
    // followed by the item name. B0 has another charge time yet is F1's; B9 shares room and time
    // with B1 but is F2's. Matching by room or time would pick the wrong bills.
    Run("insert into feebill (id, roomid, chargetime, state, isup) values ('B1', 'A01-3-1-0101', '2024-03-01 "
        "09:00:00', '1', 1), ('B0', 'A01-3-1-0101', '2024-02-01 09:00:00', '1', 1), ('B9', 'A01-3-1-0101', "
        "'2024-03-01 09:00:00', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金'), ('I2', 'B1', "
        "'F1出入证押金'), ('I0', 'B0', 'F1施工保证金'), ('I9', 'B9', 'F2业主保证金')");
    // Without the bill-voiding right nothing changes.
    Run("update popedom set menuid = replace(menuid, '4BA0065BE2A643D3BEB86937EAC14701', 'none')");
    Drive([&](CFitmentChargeDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, BLANKOUT);
        EXPECT_EQ(Shown().back(), CString("对不起，您的权限不足!"));
    });
    EXPECT_EQ(Value("select isblank from fitmentapply"), "0");
    EXPECT_EQ(Value("select group_concat(state, '') from feebill"), "111");

    Run("update popedom set menuid = replace(menuid, 'none', '4BA0065BE2A643D3BEB86937EAC14701')");
    Drive([&](CFitmentChargeDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, BLANKOUT);
        EXPECT_EQ(Shown().back(), CString("你已成功完成装修作废！"));
    });
    // Voiding flags rows and deletes none: isblank becomes 1, the bills go to state 0, isup drops
    // to 0 in both tables, and the charge row stays.
    EXPECT_EQ(Value("select isblank || '|' || isup from fitmentapply"), "1|0");
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || state || '|' || isup x from feebill order "
                    "by id)"),
              "B0|0|0;B1|0|0;B9|1|1");
    EXPECT_EQ(Value("select count(*) from charge"), "1");
}

// An application another desk voided after the form opened: the void is
// refused and the bills the other desk left are not touched.
TEST_F(CFitmentChargeDlgTest, AnApplicationVoidedElsewhereSinceTheFormOpenedIsNotVoidedAgain)
{
    SeedFirstCollection();
    Run("insert into feebill (id, roomid, chargetime, state, isup) values ('B1', 'A01-3-1-0101', '2024-03-01 "
        "09:00:00', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金')");
    Drive([&](CFitmentChargeDlg& dialog) {
        // Runs once the form has loaded the application, so the void button is still enabled and
        // only the stored row tells of the other desk's void.
        ASSERT_TRUE(RunAsOtherProgram("update fitmentapply set isblank = '1' where id = 'F1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, BLANKOUT);
        EXPECT_EQ(Shown().back(),
                  CString("装修作废失败！\n该装修单已经作废或装修已经结束，可能是其他收费台刚刚处理过。"));
    });
    EXPECT_EQ(Value("select state || '|' || isup from feebill"), "1|1");
}

// The form opened with the deposits unpaid; before its void another desk
// paid the owner deposit back, or collected the papers fee. The void is
// refused and nothing changes.
TEST_F(CFitmentChargeDlgTest, AVoidAfterAnotherDeskPaidBackOrCollectedIsRefused)
{
    const struct {
        const char* otherDesk;
        const char* said;
    } cases[] = {
        {"update fitmentapply set ownerensurepb = '1107.5', oedate = '2024-04-01 10:00:00', sumpb = '1107.5'",
         "装修作废失败！\n该押金已经退款，可能是其他收费台刚刚处理过。"},
        {"update fitmentapply set material = '40', [sum] = '1977.5'",
         "装修作废失败！\n该装修单的收费金额已经改变，可能是其他收费台刚刚处理过。"},
    };
    Run("insert into feebill (id, roomid, state, isup) values ('B1', 'A01-3-1-0101', '1', 1);"
        "insert into feebillitem (id, pid, entityid) values ('I1', 'B1', 'F1业主保证金')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherDesk);
        // A leftover oedate from the first case would disable the void button, and
        // SeedFirstCollection does not set that column.
        Run("delete from charge; update fitmentapply set oedate = null, material = null");
        SeedFirstCollection();
        Drive([&](CFitmentChargeDlg& dialog) {
            // The button must be enabled before the other desk writes; the refusal then has to
            // come from the void's own look at the stored row.
            ASSERT_TRUE(Enabled(dialog, BLANKOUT));
            OtherDesk other(ConnectionText("estate"), {c.otherDesk});
            ASSERT_EQ(other.Finish(), "");
            seam.AnswerMessageBox(IDOK);
            Click(dialog, BLANKOUT);
            EXPECT_EQ(Shown().back(), CString(c.said));
        });
        // A void would leave 1|0, so 0|1 shows that the refused one did not touch the application.
        EXPECT_EQ(Value("select isblank || '|' || isup from fitmentapply"), "0|1");
        EXPECT_EQ(Value("select state || '|' || isup from feebill"), "1|1");
    }
}

// The charge form as the application form of a room tile opens it: another
// desk collected the papers fee after it opened, before or after an earlier
// collection. The form's save is refused; the other desk's charge stays.
TEST_F(CFitmentChargeDlgTest, AChargeCollectedAtAnotherDeskSinceTheFormOpenedIsNotCollectedAgain)
{
    // Without an earlier collection the other desk's charge creates the row; with one it changes
    // the row F1 already has. The form must notice both.
    for (bool collectedBefore : {false, true}) {
        SCOPED_TRACE(collectedBefore);
        Run("delete from charge");
        if (collectedBefore)
            SeedFirstCollection();
        // The handlers nest as the dialogs do: the application form is answered first, and inside
        // it the handler for the charge form is queued before the click on 4085 that opens it.
        seam.AnswerModal([&](CDialog& apply) {
            seam.AnswerModal([&](CDialog& charge) {
                // The index counts the amounts in the order of the charge columns, with
                // ownerensure at 0, so 3 collects the 40 for material.
                EXPECT_TRUE(WriteAtOtherDesk([] {
                    CString time;
                    return CollectFitmentCharge(CollectedAtOtherDesk(3, "40"), time);
                }));
                Click(charge, MATERIAL_BOX);
                Type(charge, MATERIAL_PRICE, "20");
                Type(charge, MATERIAL_COUNT, "1");
                seam.AnswerMessageBox(IDOK);
                Click(charge, SAVE);
                EXPECT_EQ(Shown().back(), CString("保存失败！\n该装修费已经收取，可能是其他收费台刚刚处理过。"));
                return IDOK;
            });
            Click(apply, 4085);
            return IDOK;
        });
        OpenInternalDialog("first::CFitmentApplyDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0});
        EXPECT_EQ(Value("select count(*) from charge"), CString("1"));
        // Price 0, amount 40 and count 1 are the other desk's flat charge; the form would have
        // written price 20 and amount 20.
        EXPECT_EQ(Value("select materialprice || '|' || material || '|' || matam from charge"), CString("0|40|1"));
        EXPECT_EQ(Value("select material || '|' || opid from fitmentapply"), CString("40|OP9"));
    }
}

TEST_F(CFitmentChargeDlgTest, VoidIsRefusedAfterARefundOrWithNothingCollected)
{
    struct Case {
        const char* setup;
        bool voidable;
    };
    const Case cases[] = {
        {"", true},
        {"update fitmentapply set oedate = '2024-04-01 10:00:00'", false},
        {"update fitmentapply set [sum] = '0'", false},
    };
    for (const Case& c : cases) {
        Run("delete from charge");
        SeedFirstCollection();
        // The first case has no setup and runs on the plain seed, which proves that the seed by
        // itself allows a void.
        if (*c.setup)
            Run(c.setup);
        Drive([&](CFitmentChargeDlg& dialog) { EXPECT_EQ(Enabled(dialog, BLANKOUT), c.voidable) << c.setup; });
    }
}

TEST_F(CFitmentChargeDlgTest, TheApplicationOpensTheFormAndShowsWhatItCollected)
{
    first::CFitmentApplyDlg apply;
    apply.SetRoomID("R1");
    RunModal<first::CFitmentApplyDlg>(apply, [&](first::CFitmentApplyDlg& dialog) {
        ASSERT_TRUE(Enabled(dialog, 4085));
        seam.AnswerModal([&](CDialog& charge) {
            Click(charge, MATERIAL_BOX);
            Type(charge, MATERIAL_PRICE, "20");
            Type(charge, MATERIAL_COUNT, "1");
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(IDNO);
            Click(charge, SAVE);
            return IDOK;
        });
        Click(dialog, 4085);
        EXPECT_EQ(seam.modals.back().templateId, 20001u);
        // The tick appears while the application form stays open, so that form must take in the
        // new charge once the charge form closes.
        EXPECT_TRUE(Checked(dialog, 4113));  // 资料工本费
        // After a void the application is gone and takes no more charges.
        seam.AnswerModal([&](CDialog& charge) {
            seam.AnswerMessageBox(IDOK);
            Click(charge, BLANKOUT);
            return IDOK;
        });
        Click(dialog, 4085);
        EXPECT_FALSE(Checked(dialog, 4110) || Checked(dialog, 4113));
        EXPECT_FALSE(Enabled(dialog, 4085));
    });
}

}  // namespace c_fitment_charge_dlg_test
