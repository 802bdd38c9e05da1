/*
 * Drives the account set wizard through Main and checks what it leaves behind: config.txt, the
 * database files, the hand-off file and the calls that start the shell. RunLauncher installs an
 * answer for modal dialogs, so a test's driver clicks through the wizard while Main waits for the
 * dialog, and the checks after it see the finished state. Messages are recorded by the seam
 * instead of waiting for a user, and tests that compare them in a loop clear them between rounds.
 * Some tests call the configuration functions directly or open the wizard without Main.
 */
#include "LauncherFixture.h"

#include "basekit/CPasswordHash.h"
#include "launcher/ConfigFile.h"
#include "launcher/StartUp.h"
#include "platform/afx/InstallFolder.h"

#include <QDir>

namespace account_set_wizard_test {

// A finished configuration with one account set, the current one. It ends with an empty line,
// which the rewriting keeps, so the expected text of a test that adds to it ends with one line
// break more.
const char kWizardConfig[] = "DataBases = estatecore\r\n\r\n"
                             "DatabaseConnectionestatecore = Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;"
                             "Initial Catalog=estatecore;Data Source=(local)\\VTDB\r\n\r\n"
                             "DatabaseConnection = DatabaseConnectionestatecore\r\n"
                             "Skin = LE4-DEFAULT\r\nApplicationName = Estavo\r\nXmlName = MyView\r\n\r\n";

using Driver = std::function<void(frmConnection&)>;

class AccountSetWizardTest : public LauncherInstallation {
protected:
    // Runs the launcher with the argument text; the driver works the wizard if it opens.
    int RunLauncher(const CString& arguments, const Driver& driver = {})
    {
        // Captured by copy, so the stored answer does not depend on the lifetime of the parameter.
        seam.AnswerModal([driver](CDialog& dialog) -> INT_PTR {
            // The cast does not check the type: a driver may be given only where the modal dialog
            // that opens is the wizard.
            if (driver)
                driver(static_cast<frmConnection&>(dialog));
            // Stands for a user who closes the wizard; a wizard that ended itself in the driver
            // still records IDOK, as WizardFinished expects.
            return IDCANCEL;
        });
        return Main(arguments);
    }

    bool WizardOpened() const { return !seam.modals.empty() && seam.modals[0].templateId == IDD_ACCOUNT_WIZARD; }
    bool WizardFinished() const { return WizardOpened() && seam.modals[0].result == IDOK; }

    // From the start page through the connection page to the database page.
    static void ToDatabasePage(frmConnection& wizard)
    {
        Click(wizard, IDC_CreateOpt);
        Click(wizard, IDC_Command1);
        Click(wizard, IDC_cmdNext);
        // A failed ASSERT leaves only this helper; the calling driver goes on with its next click.
        ASSERT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);
    }

    static void PickExisting(frmConnection& wizard, const CString& name)
    {
        Click(wizard, IDC_Option2);
        // The name must be in the list: FindStringExact returns -1 otherwise, and the index is
        // passed on as it is.
        wizard.m_cmDBNames.PickItem(wizard.m_cmDBNames.FindStringExact(-1, name));
    }
};

TEST_F(AccountSetWizardTest, StartUpHandsOffWithAConfigurationUnlessAskedForANewAccount)
{
    // The pairs mark the limits: empty lines alone count as no configuration, but a line of two
    // spaces already counts as one; the argument must be exactly NewAccount, in this spelling and
    // with nothing after it.
    struct Case {
        const char* config;  // nullptr: no file
        const char* arguments;
        bool wizard;
    } cases[] = {
        {nullptr, "", true},
        {"\r\n\r\n\r\n", "", true},
        {"whatever\r\n", "", false},
        {"\r\n  \r\n", "", false},
        {kWizardConfig, "NewAccount", true},
        {kWizardConfig, "newaccount", false},
        {kWizardConfig, "NewAccount x", false},
        {nullptr, "NewAccount", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(no file)") + " / " + c.arguments);
        // Both files are removed so that an earlier case cannot decide this one: a left-over
        // hand-off file would pass for a new hand-off.
        std::filesystem::remove("config/config.txt");
        std::filesystem::remove(kHandOffFile);
        if (c.config)
            WriteFile("config/config.txt", c.config);
        seam.modals.clear();
        // The list of calls grows across the cases, so each one is measured from its own starting
        // count.
        const size_t callsBefore = system.Calls().size();

        // The result is 0 for a cancelled wizard as well, so the hand-off file and the call count
        // tell the outcomes apart.
        EXPECT_EQ(RunLauncher(c.arguments), 0);
        EXPECT_EQ(WizardOpened(), c.wizard);
        EXPECT_EQ(std::filesystem::exists(kHandOffFile), !c.wizard);
        EXPECT_EQ(system.Calls().size(), callsBefore + (c.wizard ? 0 : 1));
        if (!c.wizard) {
            EXPECT_EQ(FileBytes(kHandOffFile), HandOffLine());
            EXPECT_TRUE(ShellStarted());
        }
        if (c.config) {
            EXPECT_EQ(FileBytes("config/config.txt"), c.config);
        }
    }
    EXPECT_TRUE(seam.messageBoxes.empty());
}

// The message names the shell as this platform does and the folder it was
// looked for in, so that an installation built part-way is recognised.
TEST_F(AccountSetWizardTest, AShellThatDoesNotStartIsNamedWithItsFolder)
{
    WriteFile("config/config.txt", kWizardConfig);
    system.SetAnswer(FALSE);
    SetInstallationFolder(CString(m_folder.string()));
    const std::string folder = m_folder.string();
    const struct {
        bool present;
        std::string message;
    } cases[] = {
        {false, "错误: 无法启动程序“VtFrameWork”：文件夹“" + folder + "”中没有这个程序。"},
        {true, "错误: 无法启动文件夹“" + folder + "”中的程序“VtFrameWork”。"},
    };
    // The order matters: the first case needs the program file missing, and the second creates it.
    // An empty file is enough, as the start fails anyway and the message depends only on whether
    // the file is there.
    for (const auto& c : cases) {
        if (c.present)
            WriteFile("VtFrameWork", "");
        seam.messageBoxes.clear();
        EXPECT_EQ(RunLauncher(""), 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
    SetInstallationFolder("");
}

// The automatic path creates the account set from the scripts, with the first
// operator's password of the setting stored hashed, writes a new config.txt in
// GBK and hands off.
TEST_F(AccountSetWizardTest, AutomaticPathCreatesTheAccountSetAndWritesANewConfiguration)
{
    // No config.txt exists yet, so the wizard opens without an argument. The preset choice on the
    // first page leads to the automatic page; clicking IDC_CreateOpt first would lead to the
    // connection page.
    RunLauncher("", [](frmConnection& wizard) {
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::StartPage);
        EXPECT_EQ(Text(wizard, IDC_TxtAutoDB), CString("estatecore"));
        Click(wizard, IDC_Command1);
        ASSERT_EQ(wizard.CurrentPage(), frmConnection::AutomaticPage);
        Type(wizard, IDC_TxtAutoDB, "物业一");
        Click(wizard, IDC_cmdAutoCreate);
    });

    EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 创建成功"});
    EXPECT_TRUE(WizardFinished());
    const CString connection =
        "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;Initial Catalog=物业一;Data Source=(local)\\VTDB";
    EXPECT_EQ(FileBytes("config/config.txt"),
              Gbk("DataBases = 物业一\r\n\r\nDatabaseConnection物业一 = " + connection +
                  "\r\n\r\nDatabaseConnection = DatabaseConnection物业一\r\nSkin = LE4-DEFAULT\r\n"
                  "ApplicationName = Estavo\r\nXmlName = MyView\r\n\r\n"));
    EXPECT_EQ(FileBytes(kHandOffFile), HandOffLine());
    EXPECT_TRUE(ShellStarted());

    CAdoConnection account;
    ASSERT_TRUE(CAdoUtil::Connect(account, connection));
    const std::string stored = Value("select password from operatorpopedom where name = 'admin'", &account);
    EXPECT_TRUE(CPasswordHash::IsHashed(stored));
    EXPECT_TRUE(CPasswordHash::Verify("admin", stored));
}

// The manual path with a server login adds the account set to the existing
// file: the current account set stays, and no password is written.
TEST_F(AccountSetWizardTest, ManualPathAddsTheAccountSetToTheConfiguration)
{
    WriteFile("config/config.txt", kWizardConfig);
    RunLauncher("NewAccount", [](frmConnection& wizard) {
        Click(wizard, IDC_CreateOpt);
        Click(wizard, IDC_Command1);
        ASSERT_EQ(wizard.CurrentPage(), frmConnection::ConnectionPage);
        EXPECT_EQ(Text(wizard, IDC_ComServer), CString("(local)\\VTDB"));
        EXPECT_EQ(wizard.m_ComServer.FindStringExact(-1, "(local)"), 0);
        // The page starts with Windows authentication, so the login fields stay disabled until
        // IDC_CheckLoginWay is clicked.
        EXPECT_FALSE(wizard.m_txtUser.IsWindowEnabled());
        EXPECT_EQ(Text(wizard, IDC_txtUser), CString("sa"));

        Click(wizard, IDC_CheckLoginWay);
        EXPECT_TRUE(wizard.m_txtPwd.IsWindowEnabled());
        Type(wizard, IDC_txtUser, "office");
        Type(wizard, IDC_txtPwd, "secret");
        Click(wizard, IDC_cmdNext);
        ASSERT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);
        EXPECT_FALSE(wizard.m_cmDBNames.IsWindowEnabled());
        Type(wizard, IDC_txtDBName, "second");
        Click(wizard, IDC_cmdComplete);
    });

    EXPECT_TRUE(WizardFinished());
    // The new list and connection come first, then the old lines in their order without the old
    // list. The empty line after that old list stays, hence the single line break in the middle,
    // and the writer adds one more at the end.
    EXPECT_EQ(FileBytes("config/config.txt"),
              "DataBases = estatecore,second\r\n\r\n"
              "DatabaseConnectionsecond = Provider=SQLOLEDB.1;Persist Security Info=true;User ID=office;"
              "Initial Catalog=second;Data Source=(local)\\VTDB\r\n\r\n"
              "\r\n"
              "DatabaseConnectionestatecore = Provider=SQLOLEDB.1;Persist Security Info=true;User ID=sa;"
              "Initial Catalog=estatecore;Data Source=(local)\\VTDB\r\n\r\n"
              "DatabaseConnection = DatabaseConnectionestatecore\r\n"
              "Skin = LE4-DEFAULT\r\nApplicationName = Estavo\r\nXmlName = MyView\r\n\r\n\r\n");
    EXPECT_EQ(FileBytes("config/config.txt").find("secret"), std::string::npos);
    EXPECT_EQ(FileBytes(kHandOffFile), HandOffLine());
}

TEST_F(AccountSetWizardTest, TheWriterKeepsEveryOtherLineAndListsTheNewAccountSetLast)
{
    using Lines = std::vector<CString>;
    // A file of nothing but lists is treated like no file, so a, b and old vanish and the default
    // lines appear. In the third case the key matches regardless of letter case, the last list a,b
    // gains n, both old list lines go and the rest keeps its order. The fourth has no list, so n
    // starts one, and neither a DatabaseConnection line nor the other defaults are added.
    struct Case {
        std::optional<Lines> old;
        const char* expected;
    } cases[] = {
        {std::nullopt,
         "DataBases = n\r\n\r\nDatabaseConnectionn = C\r\n\r\nDatabaseConnection = DatabaseConnectionn\r\n"
         "Skin = LE4-DEFAULT\r\nApplicationName = Estavo\r\nXmlName = MyView\r\n\r\n"},
        {Lines{"databases = a,b", "DataBases = old"},
         "DataBases = n\r\n\r\nDatabaseConnectionn = C\r\n\r\nDatabaseConnection = DatabaseConnectionn\r\n"
         "Skin = LE4-DEFAULT\r\nApplicationName = Estavo\r\nXmlName = MyView\r\n\r\n"},
        {Lines{"databases = a", "Skin = X", "", "DataBases = a,b", "XmlName = Y"},
         "DataBases = a,b,n\r\n\r\nDatabaseConnectionn = C\r\n\r\nSkin = X\r\n\r\nXmlName = Y\r\n\r\n"},
        {Lines{"Skin = X"}, "DataBases = n\r\n\r\nDatabaseConnectionn = C\r\n\r\nSkin = X\r\n\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigWithAccountSet(c.old, "n", "C"), CString(c.expected));
}

// A configuration an editor saved as UTF-8 with plain line ends: the wizard
// finds its account sets and rewrites the file in GBK with CR LF, names whole.
TEST_F(AccountSetWizardTest, AConfigurationSavedAsUtf8IsReadAndRewrittenAsGbk)
{
    WriteFile("config/config.txt", "DataBases = 物业管理\n\nDatabaseConnection物业管理 = C\n");
    EXPECT_TRUE(IsExistsAccount("物业管理"));
    const auto lines = ReadConfigLines();
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<CString>{"DataBases = 物业管理", "", "DatabaseConnection物业管理 = C"}));
    ASSERT_TRUE(WriteConfigText(ConfigWithAccountSet(lines, "第二", "D")));
    EXPECT_EQ(FileBytes("config/config.txt"), Gbk("DataBases = 物业管理,第二\r\n\r\nDatabaseConnection第二 = D\r\n\r\n"
                                                  "\r\nDatabaseConnection物业管理 = C\r\n\r\n"));
}

TEST_F(AccountSetWizardTest, NewNamesAreCheckedBeforeAnythingIsCreated)
{
    const std::string config = kWizardConfig + Gbk("DataBases = estatecore,物业一\r\n");  // the last list counts
    WriteFile("config/config.txt", config);
    ASSERT_EQ(CreateDatabase("Taken", {}), "");
    const std::string forbidden =
        "提示: 数据库名不能包含“'、\"、[、]、(、)、*、?、\\、/、|、%、-”，且不能有空格，请输入正确的数据库名称。";
    // The name 物业 is part of a name that only the second list holds, so its refusal proves that
    // the last list is read. The entry with Data Source would put a second such key into the
    // connection string made from the name.
    const std::pair<const char*, std::string> cases[] = {
        {"", "提示: 帐套名称不能为空，请输入正确的帐套名！"},
        {"ESTATE", "提示: 此帐套已经存在，请输入其它的帐套名！"},  // part of a listed name
        {"物业", "提示: 此帐套已经存在，请输入其它的帐套名！"},
        {"Taken", "提示: 此帐套已经存在，请输入其它的帐套名！"},  // a database of the server
        {"a b", forbidden},
        {"a-b", forbidden},
        {"a[1]", forbidden},
        {"x;Data Source=y", forbidden},
        {"..", forbidden},
    };
    RunLauncher("NewAccount", [&](frmConnection& wizard) {
        ToDatabasePage(wizard);
        for (const auto& [name, message] : cases) {
            seam.messageBoxes.clear();
            Type(wizard, IDC_txtDBName, name);
            Click(wizard, IDC_cmdComplete);
            EXPECT_EQ(Messages(), std::vector<std::string>{message}) << name;
            EXPECT_EQ(Text(wizard, IDC_labInfo), CString()) << name;
            EXPECT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);
        }
    });
    EXPECT_FALSE(WizardFinished());
    EXPECT_EQ(FileBytes("config/config.txt"), config);
    // Taken.db comes from the setup above; another file here would mean that a refused name had
    // created a database.
    EXPECT_EQ(QDir("data").entryList(QDir::Files), QStringList{"Taken.db"});
    EXPECT_FALSE(std::filesystem::exists(kHandOffFile));
}

// An existing database is adopted only when it is an account set (it has the
// table config) that config.txt does not list yet.
TEST_F(AccountSetWizardTest, AnExistingDatabaseMustBeAnUnlistedAccountSet)
{
    WriteFile("config/config.txt", kWizardConfig);
    ASSERT_EQ(CreateDatabase("plain", {}), "");
    ASSERT_EQ(CreateAccountSet("estatecore"), "");
    ASSERT_EQ(CreateAccountSet("adopted"), "");
    RunLauncher("NewAccount", [&](frmConnection& wizard) {
        ToDatabasePage(wizard);
        EXPECT_EQ(wizard.m_cmDBNames.GetCount(), 3);
        const std::pair<const char*, std::string> refused[] = {
            {"plain", "提示: 此帐套格式不正确，请输入其它帐套"},
            {"estatecore", "提示: 此帐套已经存在，请输入其它的帐套名！"},
        };
        for (const auto& [name, message] : refused) {
            seam.messageBoxes.clear();
            PickExisting(wizard, name);
            Click(wizard, IDC_cmdComplete);
            EXPECT_EQ(Messages(), std::vector<std::string>{message}) << name;
        }
        seam.messageBoxes.clear();
        Click(wizard, IDC_Option2);
        // With nothing selected there is no database to look at, and the answer is that given for
        // one without the table config.
        wizard.m_cmDBNames.SetCurSel(-1);
        Click(wizard, IDC_cmdComplete);
        EXPECT_EQ(Messages(), std::vector<std::string>{"提示: 此帐套格式不正确，请输入其它帐套"});

        seam.messageBoxes.clear();
        PickExisting(wizard, "adopted");
        Click(wizard, IDC_cmdComplete);
        EXPECT_TRUE(seam.messageBoxes.empty());
    });
    EXPECT_TRUE(WizardFinished());
    const std::string config = FileBytes("config/config.txt");
    // Compares up to the first three line breaks in a row, which end the new entry; the manual
    // path test covers the old lines kept after them. The connection uses Windows authentication
    // because the driver never changed the login choice.
    EXPECT_EQ(config.substr(0, config.find("\r\n\r\n\r\n")),
              "DataBases = estatecore,adopted\r\n\r\n"
              "DatabaseConnectionadopted = Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=false;"
              "Initial Catalog=adopted;Data Source=(local)\\VTDB");
    EXPECT_EQ(FileBytes(kHandOffFile), HandOffLine());
}

TEST_F(AccountSetWizardTest, AFailingSeedScriptRemovesTheHalfMadeDatabase)
{
    // The table does not exist, so the script fails at a point where the database has been
    // created; the empty data folder below shows that it was removed again.
    WriteFile("config/insertdata.txt", "INSERT INTO nosuchtable VALUES (1)\r\nGO\r\n");
    RunLauncher("", [](frmConnection& wizard) {
        Click(wizard, IDC_Command1);
        Click(wizard, IDC_cmdAutoCreate);
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::AutomaticPage);
        EXPECT_EQ(Text(wizard, IDC_labAutoInfo), CString());
    });
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].caption, CString("失败"));
    EXPECT_EQ(seam.messageBoxes[0].text.Left(3), CString("信息："));
    EXPECT_FALSE(WizardFinished());
    EXPECT_TRUE(QDir("data").entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(std::filesystem::exists("config/config.txt"));
    EXPECT_FALSE(std::filesystem::exists(kHandOffFile));
    EXPECT_TRUE(system.Calls().empty());
}

// "测　试" connects; "下 一 步" then goes on without connecting again, and a
// later visit of the page connects anew.
TEST_F(AccountSetWizardTest, TheConnectionPageConnectsOnceAndRefusesBadServers)
{
    RunLauncher("", [&](frmConnection& wizard) {
        Click(wizard, IDC_CreateOpt);
        Click(wizard, IDC_Command1);
        // Both entries are refused with a message of their own before a connection is tried; the
        // semicolon and equals sign would add a key to the connection string.
        const std::pair<const char*, std::string> refused[] = {
            {"", "提示: 服务器名不能为空，请输入服务器名称。"},
            {"(local)\\A;Initial Catalog=x", "提示: 服务器名和用户名不能包含“;”或“=”。"},
        };
        for (const auto& [server, message] : refused) {
            seam.messageBoxes.clear();
            wizard.m_ComServer.SetWindowText(server);
            Click(wizard, IDC_cmdNext);
            EXPECT_EQ(Messages(), std::vector<std::string>{message});
            EXPECT_EQ(wizard.CurrentPage(), frmConnection::ConnectionPage);
        }
        seam.messageBoxes.clear();
        wizard.m_ComServer.SetWindowText("elsewhere");
        Click(wizard, IDC_CmdTest);
        ASSERT_EQ(seam.messageBoxes.size(), 1u);
        EXPECT_EQ(seam.messageBoxes[0].caption, CString("失败"));
        EXPECT_EQ(seam.messageBoxes[0].text.Left(10), CString("数据库连接失败！！！"));

        seam.messageBoxes.clear();
        wizard.m_ComServer.SetWindowText("(local)");
        Click(wizard, IDC_CmdTest);
        EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 测试成功！！！"});
        // After the successful test the server is changed to one that cannot be reached; arriving
        // at the database page proves that the next button used the tested connection and did not
        // connect again.
        wizard.m_ComServer.SetWindowText("elsewhere");
        Click(wizard, IDC_cmdNext);
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);

        seam.messageBoxes.clear();
        Click(wizard, IDC_cmdReturn);
        // Back on the connection page the earlier test no longer counts: this click tries
        // elsewhere, fails with one message and stays.
        Click(wizard, IDC_cmdNext);
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::ConnectionPage);
        EXPECT_EQ(seam.messageBoxes.size(), 1u);
    });
}

// Screenshots of the four pages for the eye; the checks catch cut texts and overlaps.
TEST_F(AccountSetWizardTest, EveryPageShowsItsTextsWhole)
{
    frmConnection wizard;
    // Opened modeless and without Main, so no answer for a modal dialog is needed and the test
    // must destroy the window itself.
    ASSERT_TRUE(wizard.Create(IDD_ACCOUNT_WIZARD));
    wizard.ShowWindow(SW_SHOW);
    // Each pair is the button to click and the name of the screenshot. 0 clicks nothing for the
    // first page, and an empty name is a step that is not checked: IDC_cmdAutoTop goes back to the
    // start page so that IDC_CreateOpt can be chosen.
    const std::pair<int, const char*> pages[] = {
        {0, "start"},        {IDC_Command1, "automatic"},  {IDC_cmdAutoTop, ""},
        {IDC_CreateOpt, ""}, {IDC_Command1, "connection"}, {IDC_cmdNext, "database"}};
    for (const auto& [button, name] : pages) {
        if (button)
            Click(wizard, button);
        if (*name)
            ExpectTidyLayout(wizard, std::string("account-wizard-") + name);
    }
    EXPECT_TRUE(seam.messageBoxes.empty());
    wizard.DestroyWindow();
}

TEST_F(AccountSetWizardTest, AConfigurationThatCannotBeWrittenKeepsTheWizardOpen)
{
    ASSERT_EQ(CreateAccountSet("adopted"), "");
    // A folder in the place of config.txt makes writing fail whatever rights the test runs with.
    std::filesystem::create_directories("config/config.txt");
    RunLauncher("", [&](frmConnection& wizard) {
        ToDatabasePage(wizard);
        PickExisting(wizard, "adopted");
        Click(wizard, IDC_cmdComplete);
        EXPECT_EQ(Messages(), std::vector<std::string>{"错误: 无法读写文件“.\\config\\config.txt”。"});
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);
    });
    EXPECT_FALSE(WizardFinished());
    EXPECT_FALSE(std::filesystem::exists(kHandOffFile));
    EXPECT_TRUE(system.Calls().empty());
}

// The wizard stays open when the new account set cannot be listed, and no longer says it is creating it.
TEST_F(AccountSetWizardTest, TheStatusTextEndsWithTheCreation)
{
    // The folder does not count as a configuration, so the wizard opens without an argument, yet
    // writing config.txt fails after the database is made.
    std::filesystem::create_directories("config/config.txt");
    RunLauncher("", [](frmConnection& wizard) {
        Click(wizard, IDC_Command1);
        Click(wizard, IDC_cmdAutoCreate);
        EXPECT_EQ(wizard.CurrentPage(), frmConnection::AutomaticPage);
        EXPECT_EQ(Text(wizard, IDC_labAutoInfo), CString());
    });
    EXPECT_EQ(Messages(), (std::vector<std::string>{"成功: 创建成功", "错误: 无法读写文件“.\\config\\config.txt”。"}));
    EXPECT_FALSE(WizardFinished());
}

}  // namespace account_set_wizard_test
