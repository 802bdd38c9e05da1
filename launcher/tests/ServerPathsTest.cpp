// The wizard's manual path and the console on a database server. Run when the
// test run names one (ESTATE_TEST_SERVER); the role estate_password may log in
// only with its password there.
#include "LauncherFixture.h"

#include "basekit/CPasswordHash.h"
#include "launcher/StartUp.h"
#include "launcher/frmBackRestore.h"
#include "launcher/frmLogin.h"
#include "launcher/frmStoreConsole.h"
#include "platform/dbadmin/ServerConnection.h"
#include "testsupport/ServerOwner.h"

#include <sys/stat.h>

#include <optional>

namespace server_paths_test {

// The value of the line "key = value" of the text.
std::string ConfigValue(const std::string& text, const std::string& key)
{
    // The key is looked for anywhere in the text, not just at the start of a line, so it must not
    // also be the tail of a longer key that comes earlier.
    const size_t at = text.find(key + " = ");
    if (at == std::string::npos)
        return "";
    // The 3 is the length of " = ". For the text "a = bc\r\n" and the key "a", at is 0 and start
    // is 4, and the value is "bc". If no line break follows, the length becomes huge and substr
    // stops at the end of the text.
    const size_t start = at + key.size() + 3;
    return text.substr(start, text.find("\r\n", start) - start);
}

// Gives each test the prepared password role and a password file inside the temporary folder.
// Without a server SetUp skips the test, so the tests themselves need not ask for one.
class ServerPathsTest : public LauncherInstallation {
protected:
    void SetUp() override
    {
        LauncherInstallation::SetUp();
        // The skip leaves SetUp here and the test body does not run, but TearDown still does;
        // unsetting a variable that was not set does no harm.
        if (TestServer().empty())
            GTEST_SKIP() << "no database server named in ESTATE_TEST_SERVER";
        m_turn.emplace();
        ASSERT_EQ(MakePasswordRole(), "");
        m_passwordFile = (m_folder / "home.pgpass").string();
        // PostgreSQL clients read this file in place of the one in the home folder, so the user's
        // own passwords are neither used nor changed.
        setenv("PGPASSFILE", m_passwordFile.c_str(), 1);
    }

    void TearDown() override
    {
        // The environment belongs to the whole process, so the setting would otherwise carry over
        // into later tests and name a file of a folder that is gone.
        unsetenv("PGPASSFILE");
        LauncherInstallation::TearDown();
    }

    int RunWizard(const std::function<void(frmConnection&)>& driver)
    {
        // Queued before Main, which shows the wizard and does not return until it is answered. The
        // IDCANCEL stands for a driver that got no further; WizardFinished looks for IDOK, which
        // has to come from the wizard's own completion.
        seam.AnswerModal([driver](CDialog& dialog) -> INT_PTR {
            driver(static_cast<frmConnection&>(dialog));
            return IDCANCEL;
        });
        return Main("NewAccount");
    }

    bool WizardFinished() const { return !seam.modals.empty() && seam.modals[0].result == IDOK; }

    // Through the connection page to the database page of the test's server.
    static void ToDatabasePage(frmConnection& wizard, const char* login, const char* password)
    {
        Click(wizard, IDC_CreateOpt);
        Click(wizard, IDC_Command1);
        wizard.m_ComServer.SetWindowText(CString(TestServer()));
        // Without a login the wizard keeps the way of logging in that it starts with, and the
        // tests then expect integrated security in the connection text.
        if (login) {
            Click(wizard, IDC_CheckLoginWay);
            wizard.m_txtUser.SetWindowText(login);
            Type(wizard, IDC_txtPwd, password);
            ExpectTidyLayout(wizard, "account-wizard-server-login");
        }
        Click(wizard, IDC_cmdNext);
        // A failure here returns from this helper alone; the caller's driver goes on with its next
        // clicks.
        ASSERT_EQ(wizard.CurrentPage(), frmConnection::DatabasePage);
    }

    // Connects the console to the test's server, the second server of the
    // tree, with the login that gives its password; its node.
    HTREEITEM ConnectConsole(frmStoreConsole& console)
    {
        // The root's first child is the local server and its next sibling the first one from the
        // setting. Without such a sibling the answer is null, which callers check.
        const HTREEITEM root = console.m_TV.GetRootItem();
        const HTREEITEM local = console.m_TV.GetChildItem(root);
        const HTREEITEM node = console.m_TV.GetNextSiblingItem(local);
        if (!node)
            return nullptr;
        // Both answers are queued before the right click, because the click opens the menu and the
        // menu opens the login dialog. The node is returned whether or not the login succeeded;
        // that shows in the messages or in the node's children.
        seam.AnswerModal([&](CDialog& dialog) -> INT_PTR {
            auto& login = static_cast<frmLogin&>(dialog);
            Click(login, IDC_Login_CheckLoginWay);
            Type(login, IDC_Login_txtUser, kPasswordRole);
            Type(login, IDC_Login_txtPwd, kRolePassword);
            Click(login, IDC_Login_CmdOk);
            return IDOK;
        });
        seam.AnswerPopupMenu(ID_ConnectDB);
        console.m_TV.RightClickItem(node);
        return node;
    }

    // The direct children alone, in the order of the tree.
    static std::vector<CString> Children(frmStoreConsole& console, HTREEITEM node)
    {
        std::vector<CString> texts;
        for (HTREEITEM child = console.m_TV.GetChildItem(node); child; child = console.m_TV.GetNextSiblingItem(child))
            texts.push_back(console.m_TV.GetItemText(child));
        return texts;
    }

    // Empty when the test is skipped. Otherwise held from SetUp until the fixture is destroyed,
    // which is after TearDown.
    std::optional<RestoreLeftoverTurn> m_turn;
    std::string m_passwordFile;
};

// The password goes into the user's password file, which RowGate reads when
// the connection text of config.txt names only the login.
TEST_F(ServerPathsTest, TheManualPathCreatesAnAccountSetOnTheServerAndKeepsThePasswordOutOfConfig)
{
    const rowgate::ServerAddress address = rowgate::ParseServerAddress(TestServer());
    const std::string entry = address.host + ":" + address.port + ":*:" + kPasswordRole + ":";
    // The file starts with an entry of someone else and an outdated one for the same server and
    // login, to show that the first is kept and the second replaced. The fields are host, port,
    // database, user and password, and the star matches any database.
    WriteFile(m_passwordFile, "elsewhere:*:*:someone:kept\n" + entry + "old\n");
    const std::string name = ServerDatabaseName("wizard");
    RunWizard([&](frmConnection& wizard) {
        ToDatabasePage(wizard, kPasswordRole, kRolePassword);
        Type(wizard, IDC_txtDBName, CString(name));
        ExpectTidyLayout(wizard, "account-wizard-server");
        Click(wizard, IDC_cmdComplete);
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 创建成功"});
    ASSERT_TRUE(WizardFinished());

    const std::string config = FileBytes("config/config.txt");
    const std::string text = ConfigValue(config, "DatabaseConnection" + name);
    // The login is named but no password, which is what makes the password file necessary.
    EXPECT_EQ(text, "Provider=SQLOLEDB.1;Persist Security Info=true;User ID=" + std::string(kPasswordRole) +
                        ";Initial Catalog=" + name + ";Data Source=" + TestServer());
    EXPECT_EQ(config.find("pw:with"), std::string::npos);
    // Arguments of a started program can be read by other users of the computer in the list of
    // processes, so the password must not appear there either.
    for (const SystemCall& call : system.Calls()) {
        for (const CString& argument : call.arguments)
            EXPECT_EQ(argument.Find("pw:with"), -1);
    }

    struct stat status {};
    ASSERT_EQ(::stat(m_passwordFile.c_str(), &status), 0);
    // PostgreSQL's client library ignores a password file that group or others may access, so
    // these permissions are needed for the login to work at all.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A colon or backslash inside a field is escaped with a backslash, while a semicolon stays as
    // it is. The new entry comes first, as the first line that matches is the one used.
    EXPECT_EQ(FileBytes(m_passwordFile), entry + "pw\\:with;semi\\\\slash\nelsewhere:*:*:someone:kept\n");

    CAdoConnection account;
    // Connects with just the text from config.txt, so the password has to come from the file that
    // PGPASSFILE names.
    ASSERT_TRUE(CAdoUtil::Connect(account, CString(text))) << CAdoUtil::GetLastError(&account).toStdString();
    EXPECT_TRUE(
        CPasswordHash::Verify("admin", Value("select password from operatorpopedom where name = 'admin'", &account)));
    account.Close();
    // The counterpart to the connection above: the same text without the file must fail, or that
    // success would prove nothing about the file.
    unsetenv("PGPASSFILE");
    EXPECT_FALSE(CAdoUtil::Connect(account, CString(text))) << "the password comes from the file alone";
}

TEST_F(ServerPathsTest, TheManualPathAdoptsOnlyAnAccountSetOfTheServer)
{
    dbadmin::ServerConnection server;
    // With integrated security the login and password are left empty.
    server.SetLoginSecure(true);
    server.Connect(CString(TestServer()), "", "");
    const CString plain(ServerDatabaseName("notaset"));
    const CString adopted(ServerDatabaseName("adoptme"));
    server.CreateDatabase(plain);
    server.CreateDatabase(adopted);
    // One database gets the schema and the other stays empty, so the two differ in the very thing
    // the wizard has to check.
    server.ExecuteImmediate(adopted, CString(ReadScript("CreateDB.txt")));
    RunWizard([&](frmConnection& wizard) {
        ToDatabasePage(wizard, nullptr, nullptr);
        EXPECT_GE(wizard.m_cmDBNames.FindStringExact(-1, plain), 0);
        Click(wizard, IDC_Option2);
        wizard.m_cmDBNames.PickItem(wizard.m_cmDBNames.FindStringExact(-1, plain));
        Click(wizard, IDC_cmdComplete);
        // Read while the wizard is still open: the refusal shows one message and leaves the page
        // usable, so the second choice goes on in the same dialog.
        EXPECT_EQ(Messages(), std::vector<std::string>{"提示: 此帐套格式不正确，请输入其它帐套"});
        EXPECT_EQ(AsServerOwner("SELECT count(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace",
                                plain.toStdString()),
                  "0")
            << "the check leaves a database that is no account set as it was";
        wizard.m_cmDBNames.PickItem(wizard.m_cmDBNames.FindStringExact(-1, adopted));
        Click(wizard, IDC_cmdComplete);
    });
    ASSERT_TRUE(WizardFinished());
    EXPECT_EQ(ConfigValue(FileBytes("config/config.txt"), "DatabaseConnection" + adopted.toStdString()),
              "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=false;Initial Catalog=" +
                  adopted.toStdString() + ";Data Source=" + TestServer());
    // No password was entered, so no password file may appear.
    EXPECT_FALSE(std::filesystem::exists(m_passwordFile));
    server.DropDatabase(plain);
    server.DropDatabase(adopted);
}

// The console lists the servers of the setting, connects with a login and
// backs up and restores a database there.
TEST_F(ServerPathsTest, TheConsoleReachesTheServersOfTheSetting)
{
    // The list names the local server again and ends with a semicolon. The tree must still hold
    // just the local server and the test's server, which the check for a further sibling confirms.
    WriteFile("config/config.txt", "Servers = " + TestServer() + "; (local)\\X ;\r\n");
    dbadmin::ServerConnection owner;
    // Logs in with the same role as the console does later, so that the console works on databases
    // that its own role created.
    owner.Connect(CString(TestServer()), kPasswordRole, kRolePassword);
    const CString name(ServerDatabaseName("console"));
    owner.CreateDatabase(name);
    owner.ExecuteImmediate(name, CString(ReadScript("CreateDB.txt")));
    owner.ExecuteImmediate(name, CString(ReadScript("insertdata.txt")));

    frmStoreConsole console;
    ASSERT_TRUE(console.Create(IDD_STORE_CONSOLE));
    console.ShowWindow(SW_SHOW);
    const HTREEITEM node = ConnectConsole(console);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(console.m_TV.GetItemText(node), CString(TestServer()));
    EXPECT_EQ(console.m_TV.GetNextSiblingItem(node), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 连接成功！"});
    HTREEITEM database = nullptr;
    // Looked up by name, since the server may hold other databases as well.
    for (HTREEITEM child = console.m_TV.GetChildItem(node); child; child = console.m_TV.GetNextSiblingItem(child)) {
        if (console.m_TV.GetItemText(child) == name)
            database = child;
    }
    ASSERT_NE(database, nullptr);

    const std::string backup = (m_folder / "console.bak").string();
    // Drops the message of the connection, so that the check after the backup sees the backup's
    // message alone.
    seam.messageBoxes.clear();
    seam.AnswerModal([&](CDialog& dialog) -> INT_PTR {
        auto& backRestore = static_cast<frmBackRestore&>(dialog);
        // The dialog opens with the database that was right-clicked already chosen.
        EXPECT_EQ(Text(backRestore, IDC_BackRestore_ComDBs), name);
        Type(backRestore, IDC_BackRestore_txtFilePath, CString(backup));
        ExpectTidyLayout(backRestore, "store-console-server-backup");
        Click(backRestore, IDC_BackRestore_CmdOk);
        return IDOK;
    });
    seam.AnswerPopupMenu(ID_CBackUp);
    console.m_TV.RightClickItem(database);
    EXPECT_EQ(Messages(), std::vector<std::string>{"系统消息: 数据库备份完成"});

    // The backup holds '2' for this row. From here on '4' means that the data is untouched and '2'
    // that it was restored.
    owner.ExecuteImmediate(name, "UPDATE config SET va = '4' WHERE name = 'DIGIT'");
    const auto restore = [&](CDialog& dialog) -> INT_PTR {
        auto& backRestore = static_cast<frmBackRestore&>(dialog);
        Type(backRestore, IDC_BackRestore_txtFilePath, CString(backup));
        Click(backRestore, IDC_BackRestore_CmdOk);
        return IDOK;
    };
    CAdoConnection other;
    // An open connection to the database, which is what the first restore must stumble over.
    ASSERT_TRUE(CAdoUtil::Connect(other, owner.ConnectionText(name)));
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    seam.AnswerModal(restore);
    seam.AnswerPopupMenu(ID_CRestore);
    console.m_TV.RightClickItem(database);
    // The first box is the question before overwriting, answered with OK, and the second the
    // refusal.
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[1].caption, CString("失败"));
    EXPECT_NE(seam.messageBoxes[1].text.Find("正在使用，无法还原"), -1);
    // Read through the connection that was open all along, so the refused restore has neither cut
    // it off nor changed the data.
    EXPECT_EQ(Value("select va from config where name = 'DIGIT'", &other), "4");
    other.Close();

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    // The same steps as before; the closed connection is the one difference, and now the restore
    // succeeds.
    seam.AnswerModal(restore);
    seam.AnswerPopupMenu(ID_CRestore);
    console.m_TV.RightClickItem(database);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("还原成功"));
    ASSERT_TRUE(CAdoUtil::Connect(other, owner.ConnectionText(name)));
    EXPECT_EQ(Value("select va from config where name = 'DIGIT'", &other), "2");
    // PostgreSQL refuses to drop a database while others are connected to it, so this connection
    // has to go before the drop.
    other.Close();
    console.DestroyWindow();
    owner.DropDatabase(name);
}

// What restores cut short left on the server: the database a dump was read
// into, and the account set moved aside with its name free. The console puts
// both right when it connects and lists the account set alone.
TEST_F(ServerPathsTest, TheConsoleClearsWhatRestoresCutShortLeftAndListsTheAccountSetsAlone)
{
    WriteFile("config/config.txt", "Servers = " + TestServer() + "\r\n");
    dbadmin::ServerConnection owner;
    owner.Connect(CString(TestServer()), kPasswordRole, kRolePassword);
    const std::string name = ServerDatabaseName("cutshort");
    owner.CreateDatabase(CString(name));
    owner.ExecuteImmediate(CString(name), CString(ReadScript("CreateDB.txt")));
    // Of a running process, so that no other test takes them for databases of its own to drop.
    const std::string pid = std::to_string(getpid());
    // With the process number 4321 the two names end in "_replaced_4321" and "_restore_4321".
    const std::string aside = name + "_replaced_" + pid;
    const std::string reading = name + "_restore_" + pid;
    // After the renaming no database bears the account set's own name, as after a restore that
    // stopped between moving the old one aside and putting the new one in place.
    rowgate::RenameServerDatabase(TestServerLogin(), name, aside);
    rowgate::CreateServerDatabase({rowgate::ParseServerAddress(TestServer()), kPasswordRole, kRolePassword, false},
                                  reading);

    frmStoreConsole console;
    ASSERT_TRUE(console.Create(IDD_STORE_CONSOLE));
    const HTREEITEM node = ConnectConsole(console);
    ASSERT_NE(node, nullptr);
    const std::vector<CString> listed = Children(console, node);
    // The name can be in the list only if the console has given it back to the database moved
    // aside, as nothing else here creates it again.
    EXPECT_NE(std::find(listed.begin(), listed.end(), CString(name)), listed.end());
    for (const CString& database : listed)
        EXPECT_TRUE(database.Find("_replaced_") < 0 && database.Find("_restore_") < 0) << database.toStdString();
    // Asks the server itself, because the leftovers could also be missing from the tree by merely
    // being hidden there.
    const std::vector<std::string> held = rowgate::ServerDatabases(TestServerLogin());
    EXPECT_EQ(std::find(held.begin(), held.end(), aside), held.end());
    EXPECT_EQ(std::find(held.begin(), held.end(), reading), held.end());
    console.DestroyWindow();
    owner.DropDatabase(CString(name));
}

}  // namespace server_paths_test
