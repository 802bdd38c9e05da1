/*
 * Drives the login dialog by control id and checks what it shows, stores and asks of the system.
 * RunLogin opens the dialog inside a scripted modal loop, hands it to the test's driver and
 * returns the recorded modal result. The tests then look at the message boxes, the session, the
 * database rows and the recorded system calls, so nothing really ends or starts a process. The
 * later tests take the office dialog through the same modal script, once against a second process
 * that changes the same data.
 */
#include "DialogFixture.h"

#include "basekit/CPasswordHash.h"
#include "estatecore/core/CEnterDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "testsupport/OtherDesk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace c_enter_dlg_test {

class CEnterDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The filled MRNum keeps the office dialog out of the way; the test that wants it empties
        // the row again. The password is stored as plain text so that a first login has something
        // to migrate, and O2 is there to be refused as stopped.
        Run("update config set va = 'M01' where name = 'MRNum';"
            "update operatorpopedom set password = 'pw' where id = '12';"
            "insert into operatorpopedom (id, pid, name, username, password, popedomid, remark, isstop) values "
            "('O2', '0', 'Stop', '停', 'pw', '', '', '1')");
    }

    // Runs the login in a mode (0 for the first login) with a driver.
    INT_PTR RunLogin(UINT command, std::function<void(CEnterDlg&)> drive)
    {
        CEnterDlg dialog;
        // The mode has to be set before the dialog opens, because it decides which controls are
        // enabled. A first login sends no command at all.
        if (command)
            dialog.SendMessageA(command, nullptr);
        // IDABORT counts as the result when the driver leaves the dialog open. If a click has
        // already ended it, the dialog's own result stands, so IDABORT tells a test that the login
        // was still waiting.
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDABORT;
        });
        // ShowDialog gives 1 however the login ends, so the outcome is read from the seam. Modals
        // are recorded as they finish: an office dialog opened from the login comes first and the
        // login itself is last.
        EXPECT_EQ(dialog.ShowDialog(), 1);
        return seam.modals.back().result;
    }

    bool ProcessEnded() const
    {
        for (const SystemCall& call : system.Calls()) {
            if (call.kind == SystemCall::Kind::EndOwnProcess && call.exitCode == 0)
                return true;
        }
        return false;
    }
};

TEST_F(CEnterDlgTest, RefusalsKeepTheDialogWithTheirFields)
{
    struct Case {
        const char* name;
        const char* password;
        const char* message;
        const char* nameAfter;
        const char* passwordAfter;
    };
    // The account name is matched by case, so "ADMIN" is refused although "admin" exists. "x Or 1"
    // and the two names after it give the same message, and the fields tell the paths apart: the
    // guard leaves both as typed, while the lookup of an unknown name clears both.
    const Case cases[] = {
        {"ADMIN", "pw", "对不起，你输入的帐号不正确，请重新输入。", "", "pw"},
        {"admin", "bad", "对不起，你输入的口令不正确，请重新输入。", "admin", ""},
        {"Stop", "pw", "对不起，该用户已经被停用，请重新输入。", "", ""},
        {"x Or 1", "pw", "对不起，你输入的帐号不存在，请重新输入。", "x Or 1", "pw"},
        {"nobody", "pw", "对不起，你输入的帐号不存在，请重新输入。", "", ""},
        {"x or 1", "pw", "对不起，你输入的帐号不存在，请重新输入。", "", ""},  // passes the guard, then unknown
    };
    for (const Case& c : cases) {
        // The seam keeps adding boxes over the whole test, so without this the count of one would
        // fail from the second case on.
        seam.messageBoxes.clear();
        const INT_PTR result = RunLogin(0, [&](CEnterDlg& dialog) {
            Type(dialog, 1006, c.name);
            Type(dialog, 1007, c.password);
            Click(dialog, IDOK);
            EXPECT_EQ(TextOf(dialog, 1006), CString(c.nameAfter)) << c.name;
            EXPECT_EQ(TextOf(dialog, 1007), CString(c.passwordAfter)) << c.name;
        });
        EXPECT_EQ(result, IDABORT) << c.name;  // still open when the driver returned
        ASSERT_EQ(seam.messageBoxes.size(), 1u) << c.name;
        EXPECT_EQ(seam.messageBoxes[0].text, CString(c.message));
        EXPECT_EQ(seam.messageBoxes[0].caption, CString("提示"));
        EXPECT_EQ(seam.messageBoxes[0].Icon(), static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_FALSE(ProcessEnded());
}

TEST_F(CEnterDlgTest, FirstLoginOpensTheSetFillsTheSessionAndMigratesThePassword)
{
    const INT_PTR result = RunLogin(0, [&](CEnterDlg& dialog) {
        // The name is filled in when the dialog opens, which is why the driver types the password
        // alone.
        EXPECT_EQ(TextOf(dialog, 1006), CString("admin"));
        EXPECT_EQ(TextOf(dialog, 3138), CString("..."));
        EXPECT_EQ(dialog.m_accountSets.GetCurSel(), 0);
        Type(dialog, 1007, "pw");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(seam.messageBoxes.empty());
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetName(), CString("admin"));
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetID(), CString("12"));
    // The row held plain "pw" before the click, so a hash here can come only from the successful
    // login.
    EXPECT_TRUE(CPasswordHash::IsHashed(Value("select password from operatorpopedom where id = '12'")));
}

TEST_F(CEnterDlgTest, EmptyAccountSetListIsRefused)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Open reads it.
    std::ofstream("config.txt") << "DataBases = \n";
    ASSERT_TRUE(CAppConfig::GetAppConfig().Open("config.txt"));
    RunLogin(0, [&](CEnterDlg& dialog) {
        EXPECT_EQ(dialog.m_accountSets.GetCount(), 0);
        Type(dialog, 1007, "pw");
        Click(dialog, IDOK);
    });
    EXPECT_EQ(Shown(), std::vector<CString>{"请选择您要登录的帐套！"});
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetName(), CString(""));
}

TEST_F(CEnterDlgTest, MissingOfficeNumberLeadsToTheOfficeDialog)
{
    Run("update config set va = '' where name = 'MRNum'");
    RunLogin(0, [&](CEnterDlg& dialog) {
        // This answer must be in place before the click on OK below, since the office dialog opens
        // and runs inside that click.
        seam.AnswerModal([&](CDialog& office) {
            EXPECT_EQ(office.GetTemplateId(), 19056u);
            Click(office, 3003);  // refused: the office is not kept yet
            Type(office, 4001, "M01");
            Type(office, 3006, "一处");
            Click(office, 3147);
            return IDABORT;
        });
        Type(dialog, 1006, "nobody");
        Click(dialog, IDOK);
    });
    // The order shows the path: the unknown account is refused first, then the login asks for the
    // office data, and the last box comes from button 3003 inside the office dialog.
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，你输入的帐号不存在，请重新输入。", "请先维护管理处信息!",
                                             "管理处信息还没有维护,\n请先维护管理处信息!"}));
    ASSERT_EQ(seam.modals.size(), 2u);
    EXPECT_EQ(seam.modals[0].result, IDOK);  // the office dialog saved and closed
    EXPECT_EQ(Value("select va from config where name = 'MRNum'"), CString("M01"));
}

TEST_F(CEnterDlgTest, CancelEndsTheProgramExceptWhenChangingOperator)
{
    struct Case {
        UINT command;
        bool endsByButton;
        bool endsByCloseBox;
    };
    // Command 1264 lets both ways out return without ending the program. Command 1266 disables the
    // button, yet its close box still ends the program.
    for (const Case c : {Case{0, true, true}, Case{1264, false, false}, Case{1266, false, true}}) {
        // Each way out gets a recorder of its own, so its calls are counted from none in every
        // round.
        CRecordingSystemSeam button;
        const INT_PTR byButton = RunLogin(c.command, [&](CEnterDlg& dialog) {
            EXPECT_EQ(dialog.m_cancelButton.IsWindowEnabled(), c.command != 1266);
            EXPECT_EQ(dialog.m_accountSets.IsWindowEnabled(), c.command == 0);
            Click(dialog, 3147);
        });
        EXPECT_EQ(button.Calls().size(), c.endsByButton ? 1u : 0u) << c.command;
        // Mode 1070's Cancel returns to work; mode 1071's is disabled.
        EXPECT_EQ(byButton, c.command == 1266 ? IDABORT : IDCANCEL) << c.command;

        CRecordingSystemSeam closeBox;
        RunLogin(c.command, [&](CEnterDlg& dialog) { dialog.widget()->close(); });
        EXPECT_EQ(!closeBox.Calls().empty(), c.endsByCloseBox) << c.command;
    }
}

TEST_F(CEnterDlgTest, LockedSessionSwallowsEscape)
{
    const INT_PTR result = RunLogin(1266, [&](CEnterDlg& dialog) {
        // The key goes to the name field, as it would for an operator typing there, so the dialog
        // must catch it on its way from a child control.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.m_nameEdit.widget(), &escape);
    });
    EXPECT_EQ(result, IDABORT);
    EXPECT_TRUE(system.Calls().empty());

    // The same key in a first login does cancel and end the program, which shows that the quiet
    // result above comes from the mode and not from a key that was lost.
    const INT_PTR unlocked = RunLogin(0, [&](CEnterDlg& dialog) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog.m_nameEdit.widget(), &escape);
    });
    EXPECT_EQ(unlocked, IDCANCEL);
    EXPECT_TRUE(ProcessEnded());
}

TEST_F(CEnterDlgTest, NewAccountSetStartsTheLauncherAndEndsTheProgram)
{
    RunLogin(0, [&](CEnterDlg& dialog) { Click(dialog, 3138); });
    const std::vector<SystemCall> calls = system.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, SystemCall::Kind::StartProgram);
    EXPECT_TRUE(calls[0].target.toQString().endsWith("EstateLauncher"));
    EXPECT_EQ(calls[0].arguments, std::vector<CString>{"NewAccount"});
    EXPECT_EQ(calls[1].kind, SystemCall::Kind::EndOwnProcess);
}

// Another desk, a process of its own, changes the office's telephone while
// this desk's office form is open; this desk's save is refused, keeping
// nothing, and the other desk's telephone stays.
TEST_F(CEnterDlgTest, AnOfficeChangedMeanwhileRefusesTheSave)
{
    std::unique_ptr<IMyDialog> office(CreateMyDialog("CMngRegionDlg"));
    ASSERT_NE(office, nullptr);
    seam.AnswerModal([&](CDialog& dialog) {
        Type(dialog, 3006, "一处");
        // The other desk writes after the form has opened, so the form's picture of the office is
        // out of date when its save is clicked.
        OtherDesk other(ConnectionText("estate"), {"update config set va = '555' where name = 'MRTel'"});
        EXPECT_EQ(other.Failure(), "");
        Click(dialog, 3147);
        EXPECT_EQ(other.Finish(), "");
        return IDABORT;
    });
    office->ShowDialog();
    EXPECT_EQ(Shown(), std::vector<CString>{"保存失败！\n管理处信息已经被修改或删除，可能是其他操作员刚刚处理过。\n"
                                            "本次保存没有生效，请重新查询。"});
    // Joining both values checks them at once: "555" is the other desk's telephone followed by an
    // office name that is still empty. A partly kept save would add "一处".
    EXPECT_EQ(Value("select va from config where name = 'MRTel'") +
                  Value("select va from config where name = 'MRName'"),
              CString("555"));
}

TEST_F(CEnterDlgTest, FactoryMakesTheLoginDialogs)
{
    std::unique_ptr<IMyDialog> login(CreateMyDialog("CEnterDlg"));
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->SendMessageA(1264, nullptr));
    EXPECT_EQ(dynamic_cast<CEnterDlg*>(login.get())->GetMode(), 1070);
    std::unique_ptr<IMyDialog> office(CreateMyDialog("CMngRegionDlg"));
    EXPECT_NE(office, nullptr);
    // The factory matches class names by case and returns null for a name it does not know.
    EXPECT_EQ(CreateMyDialog("centerdlg"), nullptr);
}

}  // namespace c_enter_dlg_test
