/*
 * Runs the shell's InitInstance in a temporary installation and judges each start by its traces:
 * message boxes in the UI seam, calls in the system seam and whether the hand-off file is left. A
 * test first writes the XML and the hand-off file, then starts the shell, then reads the seams. A
 * refused hand-off shows up as a launcher start, an accepted one goes on to the login step. The
 * return value alone cannot tell these apart, since both can end in FALSE.
 */
#include "shell/tests/ShellFixture.h"

#include "launcher/LaunchToken.h"
#include "platform/afx/NamedMutex.h"
#include "shell/CVtFrameWorkApp.h"
#include "shell/HandOffCheck.h"

#include <QPixmap>
#include <QWidget>

namespace start_up_test {

// fileExists tells a missing file from an empty one; text is not used when it is false.
struct HandOffCase {
    const char* name;
    bool fileExists;
    std::string text;
    bool accepted;
};

class StartUpTest : public ShellInstallation {
protected:
    // Runs the start; the XML names no login, so an accepted hand-off ends at
    // the login step's message instead of starting the launcher.
    BOOL Start()
    {
        CVtFrameWorkApp shell;
        return shell.InitInstance();
    }

    bool LauncherStarted() const
    {
        // Exactly one recorded call may exist, so a launcher start accompanied by any other system
        // call counts as false. Only the end of the path is compared, which leaves the
        // installation folder open.
        const auto calls = m_system->Calls();
        return calls.size() == 1 && calls[0].kind == SystemCall::Kind::StartProgram &&
               calls[0].target.toStdString().ends_with("/EstateLauncher") && calls[0].arguments.empty();
    }
};

TEST_F(StartUpTest, HandOffIsCheckedExactlyAndDeletedEveryTime)
{
    // The cases are derived from the line the shell itself expects, so they follow a change of
    // token. Blanks and line ends after it are tolerated, but nothing before it.
    const std::string line = ExpectedHandOffLine().toStdString();
    const HandOffCase cases[] = {
        {"exact line", true, line, true},
        {"line end after the token", true, line + "\r\n", true},
        {"blanks after the token", true, line + "  \t", true},
        {"leading blank", true, " " + line, false},
        {"other letter case", true, "loginIn = " + std::string(kLaunchToken), false},
        {"token one character short", true, line.substr(0, line.size() - 1), false},
        {"empty file", true, "", false},
        {"no file", false, "", false},
    };
    WriteShellXml("<Menus/>\n");
    for (const HandOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The old seam is destroyed before the new one is made. Assigning make_unique alone would
        // construct the second while the first still existed. Fresh seams also keep one case's
        // boxes and calls out of the next case's counts.
        m_ui.reset();
        m_ui = std::make_unique<UiSeam>();
        m_system.reset();
        m_system = std::make_unique<CRecordingSystemSeam>();
        // The "no file" case writes nothing and so relies on the preceding start having deleted
        // its file.
        if (c.fileExists)
            WriteTextFile(m_folder / kHandOffFile, c.text);

        EXPECT_FALSE(Start());

        EXPECT_FALSE(std::filesystem::exists(m_folder / kHandOffFile));
        EXPECT_EQ(LauncherStarted(), !c.accepted);
        // Must be an ASSERT, because the text of box 0 is read next; a failure ends the whole
        // test, not just this case.
        ASSERT_EQ(m_ui->messageBoxes.size(), c.accepted ? 1U : 0U);
        if (c.accepted) {
            EXPECT_EQ(m_ui->messageBoxes[0].text, CString("请检查网络是否连通!"));
        }
    }
}

TEST_F(StartUpTest, SecondShellSaysSoAndLeavesNoHandOffBehind)
{
    // Held by the test across Start() to play the part of a shell already running.
    HANDLE first = CreateMutex(nullptr, TRUE, "数据库连接");
    ASSERT_NE(first, nullptr);
    // A valid hand-off, so that the refusal can only come from the mutex.
    WriteTextFile(m_folder / kHandOffFile, ExpectedHandOffLine().toStdString() + "\r\n");

    EXPECT_FALSE(Start());

    EXPECT_FALSE(std::filesystem::exists(m_folder / kHandOffFile));
    ASSERT_EQ(m_ui->messageBoxes.size(), 1U);
    EXPECT_EQ(m_ui->messageBoxes[0].text, CString("该程序已经运行!"));
    // Captioned with the program's display title, not its file name.
    EXPECT_EQ(m_ui->messageBoxes[0].caption, CString("物业管理系统"));
    EXPECT_EQ(m_ui->messageBoxes[0].Buttons(), static_cast<UINT>(MB_OK));
    // The second shell does not start the launcher either.
    EXPECT_TRUE(m_system->Calls().empty());
    CloseHandle(first);
}

TEST_F(StartUpTest, LoginThatCannotBeHadEndsWithTheNetworkMessage)
{
    // Each entry breaks the login at a different point: the element is missing or not directly
    // under Root, the library name leaves the folder, or the library or class yields no dialog.
    // All must end in the same message.
    const struct {
        const char* name;
        const char* xml;
    } cases[] = {
        {"no EnterDlg", "<Menus/>\n"},
        {"EnterDlg nested in another element",
         "<Menus><EnterDlg hmodule=\"EstateCore\" ctrlname=\"CEnterDlg\"/></Menus>\n"},
        {"library outside the installation", "<EnterDlg hmodule=\"../EstateCore\" ctrlname=\"CEnterDlg\"/>\n"},
        {"library without dialogs", "<EnterDlg hmodule=\"EstateCoreRes\" ctrlname=\"CEnterDlg\"/>\n"},
        {"class the library does not make", "<EnterDlg hmodule=\"EstateCore\" ctrlname=\"CNoSuchDlg\"/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ui.reset();
        m_ui = std::make_unique<UiSeam>();
        WriteShellXml(c.xml);
        // Written anew for each case, since every start deletes it; without it the shell would
        // start the launcher and never reach the login step.
        WriteTextFile(m_folder / kHandOffFile, ExpectedHandOffLine().toStdString());

        EXPECT_FALSE(Start());

        ASSERT_EQ(m_ui->messageBoxes.size(), 1U);
        EXPECT_EQ(m_ui->messageBoxes[0].text, CString("请检查网络是否连通!"));
    }
}

TEST_F(StartUpTest, LoginNamedByTheXmlFileRunsFirst)
{
    // Replaces the configuration from SetUp, whose Skin is empty; the skin named here needs the
    // skins folder copied below.
    WriteTextFile(m_folder / "config" / "config.txt",
                  "DataBases = estate\r\nDatabaseConnection = DatabaseConnectionestate\r\n"
                  "DatabaseConnectionestate = Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)\r\n"
                  "XmlName = Shell\r\nSkin = LE4-DEFAULT\r\n");
    std::filesystem::copy(std::filesystem::path(ESTATE_HOME) / "skins", m_folder / "skins");
    // The second entry names a class the library does not make, so a shell that took the last
    // EnterDlg would show no login and leave the caption empty.
    WriteShellXml("<EnterDlg hmodule=\"EstateCore\" ctrlname=\"CEnterDlg\"/>\n"
                  "<EnterDlg hmodule=\"EstateCore\" ctrlname=\"CNoSuchDlg\"/>\n");
    WriteTextFile(m_folder / kHandOffFile, ExpectedHandOffLine().toStdString());
    CString caption;
    m_ui->AnswerModal([&caption](CDialog& login) {
        login.GetWindowText(caption);
        login.widget()->grab().save(QString(ESTATE_TEST_BIN) + "/../shell-login.png");
        CWnd* cancel = login.GetDlgItem(3147);
        // Imitates a real click: the control id in the low word, BN_CLICKED in the high word and
        // the button's window as LPARAM. The dialog's own handler thus runs before the answer
        // IDCANCEL is returned.
        login.SendMessage(WM_COMMAND, MAKEWPARAM(3147, BN_CLICKED), reinterpret_cast<LPARAM>(cancel->m_hWnd));
        return IDCANCEL;
    });

    // The result is ignored; what counts is the recorded end of the process, which the seam notes
    // without ending the test program.
    Start();

    EXPECT_EQ(caption, CString("登录系统"));
    const auto calls = m_system->Calls();
    ASSERT_FALSE(calls.empty());
    // Cancelling the first login ends the program.
    EXPECT_EQ(calls[0].kind, SystemCall::Kind::EndOwnProcess);
}

}  // namespace start_up_test
