/*
 * Drives the decoration application form through its controls and then reads the database to see
 * what was written. Each test prepares rows, opens the form for a room, and answers message boxes
 * and nested dialogs through the seam, which has to be told the answer before the click that needs
 * it. The tests on concurrent work use a second connection as another desk, placed between the
 * moment the form reads and the moment it saves. They cover opening, display, saving, refused
 * saves and the room tile.
 */
#include "estatecore/charges/tests/ChargeFixture.h"

#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/services/CFitmentApplyDlg.h"
#include "platform/afx/CTime.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherDesk.h"

namespace c_fitment_apply_dlg_test {

enum : int { PATH = 4001, OWNER = 3006, COMPANY = 4076, COST = 4077, PAYEE = 4089, CHECKER = 4108, CHECKDATE = 4109 };
enum : int { CHARGE = 4085, SAVE = 3147, CLOSE = 3003, OWNER_ENSURE = 4110, IOCARD = 4116 };

class CFitmentApplyDlgTest : public ChargeFixture {
protected:
    // The operator set here shows up in later expectations: the user name becomes the payee of a
    // new application, and the ID belonging to "admin" is what a save leaves in opid.
    void SetUp() override
    {
        ChargeFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetName("admin");
        CPopedomMng::GetPopedomMng()->SetUserName("管理员");
    }

    // The room is set before the dialog runs, because the form opens the application of that room
    // as it starts. Every call makes a new dialog, so two calls in one test share nothing but the
    // database.
    void Drive(const CString& room, const std::function<void(first::CFitmentApplyDlg&)>& drive)
    {
        first::CFitmentApplyDlg dialog;
        dialog.SetRoomID(room);
        RunModal<first::CFitmentApplyDlg>(dialog, drive);
    }
    static bool Checked(CWnd& dialog, int id) { return dialog.IsDlgButtonChecked(id) == BST_CHECKED; }
};

TEST_F(CFitmentApplyDlgTest, TheFirstOpeningMakesTheApplicationAndLaterOnesFindIt)
{
    CString firstId;
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        firstId = dialog.GetApplyID();
        EXPECT_EQ(Text(dialog, PATH), CString("花园小区 三号楼 1单元 0101房间"));
        EXPECT_EQ(Text(dialog, OWNER), CString("张三"));
        // Nobody typed this: a new application starts with the logged-in user as payee.
        EXPECT_EQ(Text(dialog, PAYEE), CString("管理员"));
        EXPECT_TRUE(Enabled(dialog, CHARGE));
        ExpectTidyLayout(dialog, "CFitmentApplyDlg", true);
        Click(dialog, CLOSE);
    });
    EXPECT_FALSE(firstId.IsEmpty());
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) { EXPECT_EQ(dialog.GetApplyID(), firstId); });
    // One row after two openings shows that the second found the application and inserted nothing.
    EXPECT_EQ(Value("select count(*) from fitmentapply"), "1");
    EXPECT_EQ(Value("select pid || '|' || ownerid || '|' || isblank from fitmentapply"), "R1|O1|0");
}

// Another desk opened the room a moment before and has not yet committed the
// application it made: this desk waits for it and takes that application.
TEST_F(CFitmentApplyDlgTest, TwoDesksOpeningTheRoomAtOnceMakeOneApplication)
{
    OtherDesk desk(ConnectionText("estate"), {"insert into fitmentapply (id, pid, ownerid) values ('F9', 'R1', 'O1')"});
    ASSERT_EQ(desk.Failure(), "");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) { EXPECT_EQ(dialog.GetApplyID(), CString("F9")); });
    EXPECT_EQ(desk.Finish(), "");
    // A second application made by this desk would appear here as another ID after a comma.
    EXPECT_EQ(Value("select group_concat(id) from fitmentapply"), "F9");
}

TEST_F(CFitmentApplyDlgTest, ShowsTheApplicationOfTheCurrentOwnerOnly)
{
    // F1 is the valid application of R1's owner, while F0 belongs to R2's new owner, the company
    // K1, but is void.
    Run("insert into fitmentapply (id, pid, ownerid, fitmentcompany, payee) values ('F1', 'R1', 'O1', '老公司', '王五');"
        "insert into fitmentapply (id, pid, ownerid, fitmentcompany, isblank) values ('F0', 'R2', 'K1', '作废', '1');"
        "insert into companyinfo (id, name) values ('K1', '华星公司');"
        "update room set ownerid = 'K1' where id = 'R2'");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        EXPECT_EQ(dialog.GetApplyID(), CString("F1"));
        EXPECT_EQ(Text(dialog, COMPANY), CString("老公司"));
        // A stored payee is shown as it is and not replaced by the logged-in user.
        EXPECT_EQ(Text(dialog, PAYEE), CString("王五"));
    });
    // The void application of the company is not shown; a new one is made.
    Drive("R2", [&](first::CFitmentApplyDlg& dialog) {
        EXPECT_NE(dialog.GetApplyID(), CString("F0"));
        EXPECT_EQ(Text(dialog, OWNER), CString("华星公司"));
        EXPECT_EQ(Text(dialog, COMPANY), CString());
    });
    // F1 stays valid but belongs to O1, so after the change of owner the form must not pick it up
    // for K1.
    Run("update room set ownerid = 'K1' where id = 'R1'");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) { EXPECT_NE(dialog.GetApplyID(), CString("F1")); });
    // The three are F1, the one made for R2 and the one made for R1 under its new owner; the void
    // F0 is not counted.
    EXPECT_EQ(Value("select count(*) from fitmentapply where isblank = '0'"), "3");
}

TEST_F(CFitmentApplyDlgTest, CheckBoxesShowTheCollectedItems)
{
    struct Case {
        const char* ownerEnsure;
        const char* ioCard;
        bool ownerChecked;
        bool ioCardChecked;
    };
    // The boxes follow the value of the amount, not the mere presence of text: "0.5" is checked
    // although it is below one, while "0", "0.00" and an empty text are not.
    const Case cases[] = {{"0.5", "", true, false}, {"0", "12", false, true}, {"", "0.00", false, false}};
    for (const Case& c : cases) {
        // F1 is inserted again in each round, so the row of the round before has to go first.
        Run("delete from fitmentapply");
        CString sql;
        sql.Format(
            "insert into fitmentapply (id, pid, ownerid, ownerensure, iocard) values ('F1', 'R1', 'O1', '%s', '%s')",
            c.ownerEnsure, c.ioCard);
        Run(sql);
        Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
            EXPECT_EQ(Checked(dialog, OWNER_ENSURE), c.ownerChecked) << c.ownerEnsure;
            EXPECT_EQ(Checked(dialog, IOCARD), c.ioCardChecked) << c.ioCard;
        });
    }
}

// Three attempts in one dialog: a cancelled question, a company name with an apostrophe, and a
// plain name. The first two must leave the column empty, so that the final values can come from
// the third alone.
TEST_F(CFitmentApplyDlgTest, SaveWritesTheFormAfterTheQuestion)
{
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        Type(dialog, COMPANY, "装修队");
        Type(dialog, COST, "5000");
        Type(dialog, CHECKER, "李四");
        static_cast<CDateTimeCtrl*>(dialog.GetDlgItem(CHECKDATE))->SetTime(CTime(2024, 3, 5, 0, 0, 0));
        seam.AnswerMessageBox(IDCANCEL);
        Click(dialog, SAVE);
        EXPECT_EQ(Value("select fitmentcompany from fitmentapply"), "");
        Type(dialog, COMPANY, "装修'队");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        // The question was answered with OK, yet the text with the apostrophe is not written.
        EXPECT_EQ(Value("select fitmentcompany from fitmentapply"), "");
        Type(dialog, COMPANY, "装修队");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
    });
    EXPECT_EQ(Shown().back(), CString("保存成功！"));
    // The date comes back as 2024-03-05, with month and day padded to two digits. Payee and
    // operator are checked too, although the test typed neither.
    EXPECT_EQ(Value("select fitmentcompany || '|' || cost || '|' || checkname || '|' || checkdate || '|' || payee || "
                    "'|' || opid from fitmentapply"),
              "装修队|5000|李四|2024-03-05|管理员|" + Value("select id from operatorpopedom where name = 'admin'"));
}

TEST_F(CFitmentApplyDlgTest, ARefusedSaveIsReportedAndChangesNothing)
{
    // The trigger aborts updates but not reads, so the form opens F1 normally and fails at the
    // save.
    Run("insert into fitmentapply (id, pid, ownerid, fitmentcompany) values ('F1', 'R1', 'O1', '老公司');"
        "create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        Type(dialog, COMPANY, "装修队");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        // Find must answer 0, meaning that the message begins with this headline; the reason after
        // it comes from the database and is not compared.
        EXPECT_TRUE(Shown().back().Find("保存失败！") == 0);
    });
    EXPECT_EQ(Value("select fitmentcompany from fitmentapply"), "老公司");
}

// Another desk voided the application after the form opened and opened the
// owner's next one: the save is refused, the next application keeps what it
// has, and the form stays open.
TEST_F(CFitmentApplyDlgTest, ASaveAfterAnotherDeskVoidedTheApplicationIsRefused)
{
    Run("insert into fitmentapply (id, pid, ownerid, fitmentcompany) values ('F1', 'R1', 'O1', '老公司')");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        // Created inside the drive, after the form has read F1. Finish comes before the save, so
        // the void and F2 are in place when the form writes.
        OtherDesk other(ConnectionText("estate"), {"update fitmentapply set isblank = '1' where id = 'F1'",
                                                   "insert into fitmentapply (id, pid, ownerid) values ('F2', 'R1', "
                                                   "'O1')"});
        ASSERT_EQ(other.Finish(), "");
        Type(dialog, COMPANY, "装修队");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        // F1 no longer passes the isblank condition, so the save reports it as void or ended
        // rather than as changed.
        EXPECT_EQ(Shown().back(), CString("保存失败！\n该装修申请已经作废或装修已经结束，可能是其他操作员刚刚处理过。"
                                          "\n本次保存没有生效，请关闭后重新打开。"));
        EXPECT_TRUE(dialog.IsWindowVisible());
    });
    // Without ifnull a NULL company would make the whole joined text NULL, and group_concat would
    // leave that application out of the result.
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || isblank || '|' || ifnull(fitmentcompany, "
                    "'') x from fitmentapply order by id)"),
              "F1|1|老公司;F2|0|");
}

// The form's charge form voided the application; another desk then opened
// the owner's next one before this form's save: the save is refused and
// does not land on the next application.
TEST_F(CFitmentApplyDlgTest, AfterAVoidInTheChargeFormTheSaveDoesNotLandOnTheNextApplication)
{
    CPopedomMng::GetPopedomMng()->SetPopedom("40698C7A188B97BC4C32D8DD0B27B9E9");  // the first role
    Run("insert into fitmentapply (id, pid, ownerid, [sum]) values ('F1', 'R1', 'O1', '800')");
    Drive("R1", [&](first::CFitmentApplyDlg& dialog) {
        // The handler stands in for the operator in the charge form, which opens when CHARGE is
        // clicked; it has to be in place before that click.
        seam.AnswerModal([&](CDialog& charge) {
            seam.AnswerMessageBox(IDOK);
            Click(charge, 3148);
            // F2 is added after the void and before the charge form returns, so the application
            // form behind it still holds F1 when it saves.
            OtherDesk other(ConnectionText("estate"),
                            {"insert into fitmentapply (id, pid, ownerid) values ('F2', 'R1', 'O1')"});
            EXPECT_EQ(other.Finish(), "");
            return IDOK;
        });
        Click(dialog, CHARGE);
        EXPECT_EQ(Shown().back(), CString("你已成功完成装修作废！"));
        Type(dialog, COMPANY, "装修队");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, SAVE);
        EXPECT_EQ(Shown().back().Find("保存失败！\n该装修申请已经作废或装修已经结束"), 0);
    });
    // F1 is void and has no company, and F2 is untouched: a save that looked for the room's valid
    // application instead of the ID it opened would have written to F2.
    EXPECT_EQ(Value("select group_concat(x, ';') from (select id || '|' || isblank || '|' || ifnull(fitmentcompany, "
                    "'') x from fitmentapply order by id)"),
              "F1|1|;F2|0|");
}

TEST_F(CFitmentApplyDlgTest, TheRoomTileOpensTheApplication)
{
    // Goes through the table of internal dialogs by name, so it also covers the entry in
    // ServicesInternalDialogs and not just the dialog class.
    EXPECT_TRUE(OpenInternalDialog("first::CFitmentApplyDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0}));
    EXPECT_EQ(seam.modals.back().templateId, 4013u);
}

}  // namespace c_fitment_apply_dlg_test
