/*
 * Exercises the deposit refund form: which of the four deposits it lets the operator pay back,
 * what a refund writes to fitmentapply, and how ending the fitment moves that row to fithistory.
 * SeedApplication resets the tables to one known application, and the loops over another desk's
 * writes call it for each case. The form reads its rows on opening; those tests write afterwards,
 * while it is open, and expect its refund or end to be refused. The deposit arrays run in one
 * order: owner, construction, rubbish, pass card.
 */
#include "estatecore/charges/tests/ChargeFixture.h"

#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/InternalOpener.h"
#include "estatecore/services/CPayBackDlg.h"
#include "estatecore/services/tests/OtherFitmentDesk.h"
#include "platform/afx/win/tests/LayoutCheck.h"
#include "testsupport/OtherProgram.h"

#include <array>
#include <functional>
#include <set>

namespace c_pay_back_dlg_test {

// Paid, refund, remaining and refund time edits of the four deposits.
enum : int { OWNER_PAID = 4018, OWNER_DATE = 4014, OWNER_REFUND = 4004, OWNER_LEFT = 4003, OWNER_TIME = 4022 };
enum : int { COMPANY_REFUND = 4008, COMPANY_LEFT = 4007, COMPANY_TIME = 4020 };
enum : int { WASTE_REFUND = 4006, PASS_REFUND = 4010 };
// SUM is the refund total over the four deposits, earlier refunds included. OVER ends the fitment
// and is enabled once no deposit is left to refund.
enum : int { SUM = 4023, REFUND = 3147, OVER = 3004, PRINT = 3138, CLOSE = 3003 };

// Application F1 of room 0101: owner deposit 1000 unrefunded, construction
// deposit 2000 of which 500 refunded, rubbish deposit never paid, pass card
// deposit 50 unrefunded.
class CPayBackDlgTest : public ChargeFixture {
protected:
    void SetUp() override
    {
        ChargeFixture::SetUp();
        CPopedomMng::GetPopedomMng()->SetName("admin");
        CPopedomMng::GetPopedomMng()->SetDigit(2);
        SeedApplication();
    }
    static void SeedApplication()
    {
        // Clearing first lets a test call this again for its next case. opid starts as OP0 and
        // risup as 1, so a refund by the form shows up as the admin's id and a 0.
        Run("delete from fitmentapply; delete from fithistory; delete from charge;"
            "insert into fitmentapply (id, pid, ownerid, chargedate, ownerensure, companyensure, wastateensure, "
            "iocardensure, companyensurepb, cedate, sumpb, opid, risup) values ('F1', 'R1', 'O1', '2024-03-01 "
            "09:00:00', '1000', '2000', '0', '50', '500', '2024-03-10 10:00:00', '500', 'OP0', 1);"
            "insert into charge (id, pid, ownerprice, companyprice, cleanprice, iocardensureprice, ownerensure, "
            "companyensure, wastateensure, iocardensure, owneram, comam, wastsuram, iocsuram) values ('F1', 'R1', "
            "'1000', '2000', '0', '50', '1000', '2000', '0', '50', '1', '1', '0', '1')");
    }

    void Drive(const std::function<void(first::CPayBackDlg&)>& drive)
    {
        first::CPayBackDlg dialog;
        // The room is all the form is given; it finds the application through it.
        dialog.m_roomId = "R1";
        RunModal<first::CPayBackDlg>(dialog, drive);
    }
    static bool ReadOnly(CWnd& dialog, int id)
    {
        return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)->widget())->isReadOnly();
    }
    // The lines of the refund note the bill dialog lists, as "name|amount".
    static std::set<std::string> NoteLines(CDialog& shown)
    {
        // Each cell is stored by itself, so a name and its amount are looked up as separate
        // entries, and equal cells count once.
        auto& bill = static_cast<CShowPrintDlg&>(shown);
        std::set<std::string> cells;
        for (int row = 0; row < bill.m_list.GetItemCount(); ++row) {
            for (int column = 0; column < 12; ++column)
                cells.insert(bill.m_list.GetItemText(row, column).toStdString());
        }
        return cells;
    }
    static CString Admin() { return Value("select id from operatorpopedom where name = 'admin'"); }

    // Opens the form as a room tile does, the test driving it while it is open.
    void OpenFromTile(const std::function<void(CDialog&)>& drive)
    {
        // The handler is queued first because the call that opens the form does not return until
        // the form is closed.
        seam.AnswerModal([&](CDialog& dialog) {
            drive(dialog);
            return IDOK;
        });
        OpenInternalDialog("first::CPayBackDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0});
    }
    // The deposits of F1 as another desk's form listed them when the test's
    // form opened, paid back there by operator OP9 to these amounts.
    static DepositPayBack PaidBackAtOtherDesk(const std::array<CString, 4>& refunds, const CString& total)
    {
        // The filled lists hold the paid and refunded amounts as read on opening. They match the
        // seed, since a write based on outdated amounts is refused. OP9 differs from the seeded
        // OP0 and from the admin, which tells whose write a row carries.
        DepositPayBack payBack{"F1",  "R1", {"1000", "2000", "0", "50"}, {"", "500", "", ""}, {}, {}, total,
                               "OP9", true};
        for (int i = 0; i < 4; ++i) {
            payBack.amounts[i] = refunds[i];
            // The construction deposit keeps its earlier refund time, a refund of 0 gets no time,
            // and the others get a new one: for 1000, 500, 0, 50 that is new, earlier, empty, new.
            payBack.times[i] = i == 1 ? "2024-03-10 10:00:00" : refunds[i] == "0" ? "" : "2024-05-01 08:00:00";
        }
        return payBack;
    }
    // The applications and ended applications of the room: refunds of the owner and
    // pass card deposits, the rubbish deposit paid, the refund total, the operator.
    static std::string Applications()
    {
        // Both tables go into one text, so a move between them shows as well as a changed amount.
        // Nulls print as nothing: apply|F1|||300|500|OP9 has no owner or pass card refund, a
        // rubbish deposit of 300 and a refund total of 500. Sorting puts apply before history.
        return Value("select group_concat(x, ';') from (select 'apply|' || id || '|' || ifnull(ownerensurepb, '') || "
                     "'|' || ifnull(iocardensurepb, '') || '|' || ifnull(wastateensure, '') || '|' || ifnull(sumpb, "
                     "'') || '|' || opid as x from fitmentapply union all select 'history|' || id || '|' || "
                     "ifnull(ownerensurepb, '') || '|' || ifnull(iocardensurepb, '') || '|' || ifnull(wastateensure, "
                     "'') || '|' || ifnull(sumpb, '') || '|' || opid from fithistory order by 1)")
            .toStdString();
    }
};

TEST_F(CPayBackDlgTest, RefundsTheOpenDepositsOnceAndPrintsTheNote)
{
    std::set<std::string> note;
    Drive([&](first::CPayBackDlg& dialog) {
        EXPECT_EQ(Text(dialog, 4001), CString("花园小区 三号楼 1单元 0101房间"));
        EXPECT_EQ(Text(dialog, 3006), CString("张三"));
        EXPECT_EQ(Text(dialog, OWNER_PAID) + "|" + Text(dialog, OWNER_LEFT) + "|" + Text(dialog, OWNER_DATE),
                  CString("1000|1000|2024-03-01 09:00:00"));
        EXPECT_EQ(Text(dialog, COMPANY_LEFT) + "|" + Text(dialog, COMPANY_TIME), CString("1500|2024-03-10 10:00:00"));
        // A refund edit is open for a deposit that was paid and not yet refunded. The construction
        // deposit is closed in spite of its remaining 1500, because a part refund already counts
        // as its refund.
        EXPECT_FALSE(ReadOnly(dialog, OWNER_REFUND) || ReadOnly(dialog, PASS_REFUND));
        EXPECT_TRUE(ReadOnly(dialog, COMPANY_REFUND) && ReadOnly(dialog, WASTE_REFUND));
        EXPECT_TRUE(Enabled(dialog, REFUND));
        EXPECT_FALSE(Enabled(dialog, OVER));
        EXPECT_EQ(Text(dialog, SUM), CString("500"));

        Type(dialog, OWNER_REFUND, "600");
        Type(dialog, PASS_REFUND, "50");
        // The earlier construction refund counts too: 500 + 600 + 50 = 1150.
        EXPECT_EQ(Text(dialog, SUM), CString("1150"));
        ExpectTidyLayout(dialog, "CPayBackDlg", true);
        seam.AnswerMessageBox(IDOK);
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            note = NoteLines(bill);
            return IDCANCEL;
        });
        Click(dialog, REFUND);
    });
    EXPECT_EQ(seam.messageBoxes[1].text, CString("退款成功！是否打印单据？"));
    EXPECT_EQ(seam.modals.front().templateId, 19045u);
    // The note lists the earlier construction refund beside the two new ones; the rubbish deposit,
    // never paid, gets no line.
    for (const char* line : {"业主保证金", "600", "施工保证金", "500", "装修出入证押金", "50"})
        EXPECT_EQ(note.count(line), 1u) << line;
    EXPECT_EQ(note.count("垃圾清运保证金"), 0u);
    // One time is written for both new refunds, while the construction deposit keeps its own. The
    // unpaid rubbish deposit is stored as a refund of 0 with an empty time, and risup falls from 1
    // to 0.
    EXPECT_EQ(Value("select ownerensurepb || '|' || companyensurepb || '|' || wastateensurepb || '|' || "
                    "iocardensurepb || '|' || cedate || '|' || wedate || '|' || sumpb || '|' || risup || '|' || "
                    "(oedate = ioedate and oedate > '2024-03-10') from fitmentapply"),
              "600|500|0|50|2024-03-10 10:00:00||1150|0|1");
    // The refunding operator is the one the head office reads.
    EXPECT_EQ(Value("select opid || '|' || qopid from fitmentapply"), Admin() + "|" + Admin());
}

TEST_F(CPayBackDlgTest, ARefundAboveTheRemainingAmountIsAskedFor)
{
    // Cancel comes first, since it leaves the seed unchanged for the second round.
    for (int answer : {IDCANCEL, IDOK}) {
        Drive([&](first::CPayBackDlg& dialog) {
            Type(dialog, OWNER_REFUND, "1200");
            // 1200 exceeds the 1000 paid, so a second question follows the usual confirmation. The
            // print question comes only after a refund that went through, hence the third answer
            // for IDOK alone.
            seam.AnswerMessageBox(IDOK);
            seam.AnswerMessageBox(answer);
            if (answer == IDOK)
                seam.AnswerMessageBox(IDNO);
            Click(dialog, REFUND);
            EXPECT_EQ(Shown().back(), answer == IDOK ? CString("退款成功！是否打印单据？")
                                                     : CString("您所退的费用已大于所交费用。\n 确认要退费吗？"));
        });
        EXPECT_EQ(Value("select ifnull(ownerensurepb, '') || '|' || sumpb from fitmentapply"),
                  answer == IDOK ? "1200|1700" : "|500");
    }
}

TEST_F(CPayBackDlgTest, TheEndMovesTheApplicationIntoItsOwnHistoryRow)
{
    // An older ended application of the room, whose history row must stay as it is.
    Run("insert into fithistory (id, pid, ownerid, chargedate, sumpb, opid, isblank) values ('F0', 'R1', 'O9', "
        "'2001-01-01 08:00:00', '70', 'OP0', '0');"
        "update fitmentapply set ownerensurepb = '1000', oedate = '2024-04-01 10:00:00', iocardensure = '0', "
        "sumpb = '1500'");
    // No deposit is open any more: owner and construction have been refunded, rubbish and pass
    // card stand at 0. The end button is therefore enabled in place of the refund button.
    Drive([&](first::CPayBackDlg& dialog) {
        EXPECT_TRUE(ReadOnly(dialog, OWNER_REFUND) && ReadOnly(dialog, PASS_REFUND));
        EXPECT_FALSE(Enabled(dialog, REFUND));
        EXPECT_TRUE(Enabled(dialog, OVER));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, OVER);
    });
    EXPECT_EQ(seam.messageBoxes[0].text, CString("您确认要进行装修结束吗?"));
    EXPECT_EQ(Value("select count(*) from fitmentapply"), "0");
    EXPECT_EQ(Value("select ownerensurepb || '|' || companyensurepb || '|' || sumpb || '|' || risup || '|' || "
                    "(opid = '" +
                    Admin() + "') from fithistory where id = 'F1'"),
              "1000|500|1500|1|1");
    // F0 belongs to the same room, so a history update that went by room and not by application
    // would overwrite its 70 and OP0.
    EXPECT_EQ(Value("select sumpb || '|' || opid from fithistory where id = 'F0'"), "70|OP0");
}

// Another desk ended the fitment after this form opened: the end is refused
// and the history row the other desk wrote keeps its refunds.
TEST_F(CPayBackDlgTest, AFitmentEndedElsewhereSinceTheFormOpenedIsNotEndedAgain)
{
    Run("update fitmentapply set ownerensurepb = '1000', oedate = '2024-04-01 10:00:00', iocardensure = '0', "
        "sumpb = '1500'");
    Drive([&](first::CPayBackDlg& dialog) {
        // The delete stands for the other desk's end: F1 is afterwards found in fithistory with
        // the operator OP0 it had.
        ASSERT_TRUE(RunAsOtherProgram("delete from fitmentapply where id = 'F1'"));
        seam.AnswerMessageBox(IDOK);
        Click(dialog, OVER);
        EXPECT_EQ(Shown().back(), CString("保存失败！\n该装修已经结束或已作废，可能是其他收费台刚刚处理过。"));
    });
    // OP0 and not the admin's id shows that the refused end wrote nothing to the history row.
    EXPECT_EQ(Value("select sumpb || '|' || opid from fithistory where id = 'F1'"), "1500|OP0");
}

// Another desk paid back, collected or ended after this form listed the
// deposits: the refund is refused, nothing is paid out, and the application
// keeps what the other desk wrote.
TEST_F(CPayBackDlgTest, ARefundFromAFormOpenedBeforeAnotherDeskWroteIsRefused)
{
    struct Case {
        const char* otherDesk;
        std::function<Notice()> write;
        const char* reason;
        const char* left;
    };
    const Case cases[] = {
        {"pays back the owner deposit",
         [] {
             return PayBackDeposits(PaidBackAtOtherDesk({"1000", "500", "0", "0"}, "1500"));
         },
         "该押金已经退款，可能是其他收费台刚刚处理过。", "apply|F1|1000|0|0|1500|OP9"},
        {"pays back the pass card deposit",
         [] {
             // 500 + 50 = 550. The form then tries to refund the owner deposit, so a refund of a
             // different deposit is reason enough to refuse.
             return PayBackDeposits(PaidBackAtOtherDesk({"0", "500", "0", "50"}, "550"));
         },
         "该押金已经退款，可能是其他收费台刚刚处理过。", "apply|F1|0|50|0|550|OP9"},
        {"collects the rubbish deposit",
         [] {
             CString time;
             // Index 6 is wastateensure in the order of the charge columns, the rubbish deposit.
             return CollectFitmentCharge(CollectedAtOtherDesk(6, "300"), time);
         },
         "该装修又收取了押金，可能是其他收费台刚刚处理过。", "apply|F1|||300|500|OP9"},
        {"pays back the rest and ends the decoration",
         [] {
             DepositPayBack payBack = PaidBackAtOtherDesk({"1000", "500", "0", "50"}, "1550");
             // A Notice that tests true carries a failure, so the end goes on only after a refund
             // that succeeded.
             if (Notice failure = PayBackDeposits(payBack))
                 return failure;
             // The end works on the amounts as they stand after the refund, so the refunds just
             // made become the listed ones, as on a reopened form. refundsNow is off because
             // nothing more is paid out.
             for (int i = 0; i < 4; ++i)
                 payBack.listedRefunds[i] = payBack.amounts[i];
             payBack.refundsNow = false;
             return EndFitment(payBack);
         },
         "该装修已经结束或已作废，可能是其他收费台刚刚处理过。", "history|F1|1000|50|0|1550|OP9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherDesk);
        SeedApplication();
        OpenFromTile([&](CDialog& dialog) {
            ASSERT_TRUE(WriteAtOtherDesk(c.write));
            Type(dialog, OWNER_REFUND, "600");
            seam.AnswerMessageBox(IDOK);
            Click(dialog, REFUND);
            EXPECT_EQ(Shown().back(), CString("保存失败！\n") + c.reason);
        });
        EXPECT_EQ(Applications(), c.left);
    }
}

// The end button was enabled by deposits all settled when the form opened;
// another desk collected a deposit or ended the decoration since (and the
// room began a new one): nothing is ended.
TEST_F(CPayBackDlgTest, AnEndFromAFormOpenedBeforeAnotherDeskWroteIsRefused)
{
    struct Case {
        const char* otherDesk;
        std::function<Notice()> write;
        const char* reason;
        const char* left;
    };
    const Case cases[] = {
        {"collects the rubbish deposit",
         [] {
             CString time;
             return CollectFitmentCharge(CollectedAtOtherDesk(6, "300"), time);
         },
         "该装修又收取了押金，可能是其他收费台刚刚处理过。", "apply|F1|1000||300|1500|OP9"},
        {"ends the decoration, and a new one begins",
         [] {
             DepositPayBack payBack = PaidBackAtOtherDesk({"1000", "500", "0", "0"}, "1500");
             // The setup of this test has the pass card deposit at 0 and the owner refund at 1000,
             // so the listed amounts are brought in line with it before the end.
             payBack.listedPaid[3] = "0";
             payBack.listedRefunds[0] = "1000";
             payBack.refundsNow = false;
             if (Notice failure = EndFitment(payBack))
                 return failure;
             // F2 is in the same room, and the form was opened by room: an end that looked up the
             // application by room alone would end the new one.
             if (!CAdoUtil::ExecuteNonQuerySql("insert into fitmentapply (id, pid, ownerid, opid) values ('F2', "
                                               "'R1', 'O1', 'OP9')"))
                 return WriteFailed("");
             return Notice{};
         },
         "该装修已经结束或已作废，可能是其他收费台刚刚处理过。", "apply|F2|||||OP9;history|F1|1000|0|0|1500|OP9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherDesk);
        SeedApplication();
        // Settles the seeded application, with 1000 + 500 = 1500 refunded. The pass card deposit
        // is set to 0 in both tables so that they agree.
        Run("update fitmentapply set ownerensurepb = '1000', oedate = '2024-04-01 10:00:00', iocardensure = '0', "
            "sumpb = '1500';"
            "update charge set iocardensure = '0'");
        OpenFromTile([&](CDialog& dialog) {
            ASSERT_TRUE(Enabled(dialog, OVER));
            ASSERT_TRUE(WriteAtOtherDesk(c.write));
            seam.AnswerMessageBox(IDOK);
            Click(dialog, OVER);
            EXPECT_EQ(Shown().back(), CString("保存失败！\n") + c.reason);
        });
        EXPECT_EQ(Applications(), c.left);
    }
}

TEST_F(CPayBackDlgTest, ARoomWithoutApplicationRefundsNothing)
{
    Run("delete from fitmentapply");
    Drive([&](first::CPayBackDlg& dialog) {
        for (int id : {4004, 4008, 4006, 4010})
            EXPECT_TRUE(ReadOnly(dialog, id)) << id;
        EXPECT_FALSE(Enabled(dialog, REFUND));
        EXPECT_FALSE(Enabled(dialog, OVER));
    });
}

TEST_F(CPayBackDlgTest, ARefusedRefundOrEndChangesNothing)
{
    Run("create trigger refuse before update on fitmentapply begin select raise(abort, 'refused'); end");
    Drive([&](first::CPayBackDlg& dialog) {
        Type(dialog, OWNER_REFUND, "600");
        seam.AnswerMessageBox(IDOK);
        Click(dialog, REFUND);
        EXPECT_EQ(seam.messageBoxes.back().caption, CString("失败"));
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
    });
    EXPECT_EQ(Value("select ifnull(ownerensurepb, '') || '|' || sumpb from fitmentapply"), "|500");

    // The first trigger has to go before the batch's own update of fitmentapply, which it would
    // abort. The new one blocks the history update that is part of the end.
    Run("drop trigger refuse;"
        "create trigger refuse before update on fithistory begin select raise(abort, 'refused'); end;"
        "update fitmentapply set iocardensurepb = '50', ownerensurepb = '1000'");
    Drive([&](first::CPayBackDlg& dialog) {
        seam.AnswerMessageBox(IDOK);
        Click(dialog, OVER);
        EXPECT_EQ(Shown().back().Find("保存失败！"), 0);
    });
    // The text 10 is 1 application followed by 0 history rows, not ten: a failed end leaves
    // nothing half moved.
    EXPECT_EQ(Value("select count(*) from fitmentapply") + Value("select count(*) from fithistory"), "10");
}

TEST_F(CPayBackDlgTest, AReprintListsTheRefundsMadeSoFar)
{
    std::set<std::string> note;
    Drive([&](first::CPayBackDlg& dialog) {
        // Nothing is refunded here, so the note holds the seeded construction refund with its own
        // time and leaves out the owner deposit, whose refund is null.
        seam.AnswerMessageBox(IDYES);
        seam.AnswerModal([&](CDialog& bill) {
            note = NoteLines(bill);
            return IDCANCEL;
        });
        Click(dialog, PRINT);
    });
    for (const char* line : {"施工保证金", "500", "2024-03-10 10:00:00"})
        EXPECT_EQ(note.count(line), 1u) << line;
    EXPECT_EQ(note.count("业主保证金"), 0u);
}

TEST_F(CPayBackDlgTest, TheRoomTileAndHubOpenIt)
{
    EXPECT_TRUE(OpenInternalDialog("first::CPayBackDlg", RoomContext{"R1", "A01-3-1-0101", 0, 0}));
    // The recorded template identifies the dialog, so this shows that the class name opened the
    // refund form.
    EXPECT_EQ(seam.modals.back().templateId, 4115u);
}

}  // namespace c_pay_back_dlg_test
