/*
 * Drives the store console through its server tree and checks the menus, message boxes, tree nodes
 * and files that result. The seam stands in for the user: answers to popup menus, message boxes,
 * file dialogs and modal dialogs are queued before the action that opens them, because that action
 * runs to its end before it returns. What was shown is then read back from the seam's records.
 * Database nodes appear only after a login, so most tests begin by connecting the local server.
 */
#include "LauncherFixture.h"

#include "launcher/frmBackRestore.h"
#include "launcher/frmCreateDB.h"
#include "launcher/frmLogin.h"
#include "launcher/frmStoreConsole.h"
#include "platform/afx/win/TrayIcon.h"

#include <QTreeWidgetItem>

namespace store_console_test {

// Compared as a whole with the ids of the opened menu, so the order counts as well as the content.
const std::vector<UINT> kServerMenu = {ID_ConnectDB, ID_DisConnect, ID_NewDB, ID_BackUp, ID_Restore, ID_Refurbish};

// Renders the icon at one size and in one pixel format, so that two results can be compared with
// == whichever icon objects they came from.
QImage Picture(const QIcon& icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

class StoreConsoleTest : public LauncherInstallation {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the console and torn down after it, so the window
        // exists only within the life of the installation. An ASSERT that fails here returns at
        // once and the test body is skipped.
        LauncherInstallation::SetUp();
        ASSERT_EQ(CreateAccountSet("estate"), "");
        ASSERT_TRUE(console.Create(IDD_STORE_CONSOLE));
        console.ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        console.DestroyWindow();
        LauncherInstallation::TearDown();
    }

    HTREEITEM Root() const { return console.m_TV.GetRootItem(); }
    // Takes the first child of the root as the local server; the first test checks that it is the
    // only one.
    HTREEITEM Local() const { return console.m_TV.GetChildItem(Root()); }

    std::vector<CString> Children(HTREEITEM node) const
    {
        std::vector<CString> texts;
        for (HTREEITEM child = console.m_TV.GetChildItem(node); child; child = console.m_TV.GetNextSiblingItem(child))
            texts.push_back(console.m_TV.GetItemText(child));
        return texts;
    }

    // Finds a database under the local server by its exact text, and returns nullptr when no such
    // node is there, as before a login. Call it again after an action that may change the list.
    HTREEITEM Database(const CString& name) const
    {
        for (HTREEITEM child = console.m_TV.GetChildItem(Local()); child;
             child = console.m_TV.GetNextSiblingItem(child)) {
            if (console.m_TV.GetItemText(child) == name)
                return child;
        }
        return nullptr;
    }

    // Right-clicks the node and picks the command of the menu that opens (0: none).
    void Command(HTREEITEM node, UINT id)
    {
        // The answer is queued first because the right click opens the menu and needs the choice
        // within the same call.
        seam.AnswerPopupMenu(id);
        console.m_TV.RightClickItem(node);
    }

    // The next modal dialog is run by the driver.
    template <class Dialog>
    void Answer(std::function<void(Dialog&)> driver)
    {
        // The driver is copied into the queued function, but locals it captures by reference must
        // live until the dialog opens. The cast is unchecked, so Dialog has to be the class that
        // opens next. IDCANCEL is returned whatever the driver clicked; the outcome comes from the
        // clicks.
        seam.AnswerModal([driver](CDialog& dialog) -> INT_PTR {
            driver(static_cast<Dialog&>(dialog));
            return IDCANCEL;
        });
    }

    // Logs in with the values the dialog already holds. The success message stays in
    // seam.messageBoxes, which is why tests that count messages clear the list afterwards.
    void ConnectLocal()
    {
        Answer<frmLogin>([](frmLogin& login) { Click(login, IDC_Login_CmdOk); });
        Command(Local(), ID_ConnectDB);
    }

    // Reads the state from the menu object itself, by command id and not by position. Tests open
    // the server menu first and then look at its entries.
    bool Grayed(const CMenu& menu, UINT id) const { return (menu.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

    frmStoreConsole console;
};

TEST_F(StoreConsoleTest, MenusFollowTheConnectionOfTheServer)
{
    EXPECT_EQ(console.m_TV.GetItemText(Root()), CString("Servers"));
    EXPECT_EQ(Children(Root()), std::vector<CString>{"(local)"});
    EXPECT_TRUE(Children(Local()).empty());

    Command(Root(), 0);
    Command(Local(), 0);
    ASSERT_EQ(seam.popupMenus.size(), 2u);
    EXPECT_EQ(seam.popupMenus[0].commandIds, std::vector<UINT>{ID_Refu});
    EXPECT_EQ(seam.popupMenus[1].commandIds, kServerMenu);
    // Before the login only ID_ConnectDB may be usable: for it the right side is false, for the
    // other five it is true. The loop after the connection expects the exact reverse.
    for (UINT id : kServerMenu)
        EXPECT_EQ(Grayed(console.m_MDBMenu, id), id != ID_ConnectDB) << id;

    Answer<frmLogin>([&](frmLogin& login) {
        EXPECT_EQ(login.strServer, CString("(local)"));
        EXPECT_EQ(Text(login, IDC_Login_txtUser), CString("sa"));
        EXPECT_FALSE(login.GetDlgItem(IDC_Login_txtPwd)->IsWindowEnabled());
        Click(login, IDC_Login_CheckLoginWay);
        EXPECT_TRUE(login.GetDlgItem(IDC_Login_txtPwd)->IsWindowEnabled());
        Click(login, IDC_Login_CmdOk);
    });
    Command(Local(), ID_ConnectDB);
    EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 连接成功！"});
    EXPECT_EQ(Children(Local()), std::vector<CString>{"estate"});
    EXPECT_TRUE(console.Entry(1).connected);
    Command(Local(), 0);
    for (UINT id : kServerMenu)
        EXPECT_EQ(Grayed(console.m_MDBMenu, id), id == ID_ConnectDB) << id;

    // A system database offers no deletion.
    Command(Database("estate"), 0);
    EXPECT_EQ(seam.popupMenus.back().commandIds,
              (std::vector<UINT>{ID_CBackUp, ID_CRestore, ID_DeleteDB, ID_CExecScript}));
    // Item data 1 makes the node count as a system database. Setting it by hand lets estate play
    // that part, and its menu shrinks from four entries to three.
    console.m_TV.SetItemData(Database("estate"), 1);
    Command(Database("estate"), 0);
    EXPECT_EQ(seam.popupMenus.back().commandIds, (std::vector<UINT>{ID_CBackUp, ID_CRestore, ID_CExecScript}));

    // The root's refresh keeps a connected server with its databases.
    Command(Root(), ID_Refu);
    EXPECT_EQ(Children(Local()), std::vector<CString>{"estate"});
    EXPECT_TRUE(console.Entry(1).connected);

    Command(Local(), ID_DisConnect);
    EXPECT_TRUE(Children(Local()).empty());
    EXPECT_FALSE(console.Entry(1).connected);
    EXPECT_TRUE(console.Entry(1).connection->Name().IsEmpty());
    // A refresh must not log in by itself: a disconnected server stays disconnected.
    Command(Root(), ID_Refu);
    EXPECT_FALSE(console.Entry(1).connected);

    // Closing the login dialog leaves the server unconnected.
    Answer<frmLogin>([](frmLogin& login) { Click(login, IDC_Login_CmdClose); });
    console.m_TV.DoubleClickItem(Local());
    EXPECT_FALSE(console.Entry(1).connected);
    // Two dialogs in all: the login that connected and the one just closed. The refreshes in
    // between opened none.
    EXPECT_EQ(seam.modals.size(), 2u);
}

TEST_F(StoreConsoleTest, ANewDatabaseAppearsAtOnceAndCanBeDeleted)
{
    ConnectLocal();
    seam.messageBoxes.clear();
    // One dialog gets three tries: no name, a name with a space, then a valid one. The first two
    // must leave it open, or the later clicks would have no dialog to act on. Each try yields one
    // message, in this order.
    Answer<frmCreateDB>([&](frmCreateDB& dialog) {
        Click(dialog, IDC_CreateDB_CmdOk);
        Type(dialog, IDC_CreateDB_txtDBName, "a b");
        Click(dialog, IDC_CreateDB_CmdOk);
        Type(dialog, IDC_CreateDB_txtDBName, "fresh");
        Click(dialog, IDC_CreateDB_CmdOk);
    });
    Command(Local(), ID_NewDB);
    ASSERT_EQ(seam.messageBoxes.size(), 3u);
    EXPECT_EQ(seam.messageBoxes[0].text, CString("数据库名不能为空，请输入您要创建的数据库名。"));
    EXPECT_EQ(seam.messageBoxes[1].text.Left(8), CString("数据库名不能包含"));
    EXPECT_EQ(seam.messageBoxes[2].text, CString("创建成功"));
    EXPECT_EQ(Children(Local()), (std::vector<CString>{"estate", "fresh"}));
    EXPECT_TRUE(std::filesystem::exists("data/fresh.db"));

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDCANCEL);
    Command(Database("fresh"), ID_DeleteDB);
    EXPECT_EQ(Messages(), std::vector<std::string>{"警告: 您确实要删除该数据库吗？删除后将不可恢复！"});
    EXPECT_TRUE(std::filesystem::exists("data/fresh.db"));

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    Command(Database("fresh"), ID_DeleteDB);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("删除成功!"));
    EXPECT_EQ(Children(Local()), std::vector<CString>{"estate"});
    EXPECT_FALSE(std::filesystem::exists("data/fresh.db"));

    // An account set in use by another program is not deleted.
    CAdoConnection inUse;
    ASSERT_TRUE(CAdoUtil::Connect(inUse, ConnectionText("estate")));
    // Running a query makes the second connection really use the database before the deletion is
    // tried.
    Value("select count(*) from config", &inUse);
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    Command(Database("estate"), ID_DeleteDB);
    // The question, answered with OK, and then the error. Both the node and the file must survive
    // the refused deletion.
    ASSERT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_EQ(seam.messageBoxes[1].text.Left(3), CString("消息："));
    EXPECT_EQ(Children(Local()), std::vector<CString>{"estate"});
    EXPECT_TRUE(std::filesystem::exists("data/estate.db"));
}

TEST_F(StoreConsoleTest, BackUpAndRestoreThroughTheDialog)
{
    ConnectLocal();
    const std::string backup = (m_folder / "estate.bak").string();
    seam.messageBoxes.clear();
    Answer<frmBackRestore>([&](frmBackRestore& dialog) {
        EXPECT_EQ(Text(dialog, IDC_BackRestore_ComDBs), CString("estate"));
        EXPECT_EQ(dialog.m_ComDBs.GetCount(), 1);
        Click(dialog, IDC_BackRestore_CmdOk);
        seam.AnswerFileDialog(CString(backup));
        Click(dialog, IDC_BackRestore_CmdSelectPath);
        EXPECT_EQ(seam.fileDialogs.back().fileName, CString("estate.bak"));
        EXPECT_EQ(Text(dialog, IDC_BackRestore_txtFilePath), CString(backup));
        dialog.m_ComDBs.SetWindowText("");
        Click(dialog, IDC_BackRestore_CmdOk);
        dialog.m_ComDBs.SetWindowText("estate");
        Click(dialog, IDC_BackRestore_CmdOk);
    });
    Command(Database("estate"), ID_CBackUp);
    // The three presses of OK give one message each: no path, no database name, then the finished
    // backup.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"提示: 请选择正确的路径。", "提示: 数据库名不能为空，请输入数据库名称。",
                                        "系统消息: 数据库备份完成"}));
    ASSERT_TRUE(std::filesystem::exists(backup));

    // This row is written after the backup, so it tells the two states apart: a count of 1 means
    // the current data is still there, 0 means the backup has replaced it.
    const std::string added = "insert into config (id, pid, name, va) values ('X1', '0', 'added', '1')";
    CAdoConnection other;
    ASSERT_TRUE(CAdoUtil::Connect(other, ConnectionText("estate")));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(CString(added), &other));

    // The server's restore offers the database of the previous command; Cancel at the question restores nothing.
    const auto restore = [&](frmBackRestore& dialog) {
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, CString("数据库还原"));
        EXPECT_EQ(Text(dialog, IDC_BackRestore_Prompt), CString("请输入数据库名和还原路径"));
        EXPECT_EQ(Text(dialog, IDC_BackRestore_ComDBs), CString("estate"));
        Type(dialog, IDC_BackRestore_txtFilePath, CString(backup));
        Click(dialog, IDC_BackRestore_CmdOk);
    };
    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDCANCEL);
    Answer<frmBackRestore>(restore);
    Command(Local(), ID_Restore);
    ASSERT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.messageBoxes[0].Icon(), static_cast<UINT>(MB_ICONQUESTION));
    EXPECT_EQ(Value("select count(*) from config where name = 'added'", &other), "1");
    other.Close();  // a restore is refused while another connection is open

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDOK);
    Answer<frmBackRestore>(restore);
    Command(Local(), ID_Restore);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("还原成功"));
    ASSERT_TRUE(CAdoUtil::Connect(other, ConnectionText("estate")));
    EXPECT_EQ(Value("select count(*) from config where name = 'added'", &other), "0");
}

TEST_F(StoreConsoleTest, AScriptRunsInTheChosenDatabase)
{
    ConnectLocal();
    // GO splits the script into two batches. Reading 7 at the end proves that both ran, in order,
    // and in estate.
    WriteFile("script.txt", "CREATE TABLE added (a int)\r\nGO\r\nINSERT INTO added VALUES (7)\r\n");
    seam.messageBoxes.clear();
    seam.AnswerFileDialog("");
    Command(Database("estate"), ID_CExecScript);
    EXPECT_TRUE(seam.messageBoxes.empty());

    seam.AnswerFileDialog(CString((m_folder / "script.txt").string()));
    Command(Database("estate"), ID_CExecScript);
    EXPECT_EQ(Messages(), std::vector<std::string>{"成功: 执行成功。"});
    CAdoConnection account;
    ASSERT_TRUE(CAdoUtil::Connect(account, ConnectionText("estate")));
    EXPECT_EQ(Value("select a from added", &account), "7");
}

// Screenshots of the console and its dialogs for the eye, with the layout checks.
TEST_F(StoreConsoleTest, EveryNodeShowsTheImagesOfItsKind)
{
    ConnectLocal();
    const QImage main = Picture(*AfxLoadIcon(IDI_CONSOLE_MAIN), QIcon::Normal);
    const QImage mainSelected = Picture(*AfxLoadIcon(IDI_CONSOLE_MAINSELECTED), QIcon::Normal);
    ASSERT_FALSE(main.isNull());
    // If the two pictures were alike, the checks below could not tell the normal image from the
    // selected one.
    ASSERT_NE(main, mainSelected);
    // The root differs from the other nodes: it shows the selected picture in both modes.
    EXPECT_EQ(Picture(Root()->icon(0), QIcon::Normal), mainSelected);
    EXPECT_EQ(Picture(Root()->icon(0), QIcon::Selected), mainSelected);
    std::vector<HTREEITEM> nodes = {Local(), Database("estate")};
    Answer<frmCreateDB>([](frmCreateDB& dialog) {
        Type(dialog, IDC_CreateDB_txtDBName, "added");
        Click(dialog, IDC_CreateDB_CmdOk);
    });
    Command(Local(), ID_NewDB);
    // A node created after the login is checked next to those that came with it.
    nodes.push_back(Database("added"));
    for (HTREEITEM node : nodes) {
        ASSERT_NE(node, nullptr);
        SCOPED_TRACE(console.m_TV.GetItemText(node).toStdString());
        EXPECT_EQ(Picture(node->icon(0), QIcon::Normal), main);
        EXPECT_EQ(Picture(node->icon(0), QIcon::Selected), mainSelected);
    }
}

TEST_F(StoreConsoleTest, TheConsoleAndItsDialogsShowTheirTextsWhole)
{
    ConnectLocal();
    ExpectTidyLayout(console, "store-console");
    Answer<frmCreateDB>([](frmCreateDB& dialog) { ExpectTidyLayout(dialog, "store-console-create"); });
    Command(Local(), ID_NewDB);
    Answer<frmBackRestore>([](frmBackRestore& dialog) { ExpectTidyLayout(dialog, "store-console-restore"); });
    Command(Database("estate"), ID_CRestore);
    // Returns the server to the unconnected state, in which a double click opens the login dialog.
    Command(Local(), ID_DisConnect);
    Answer<frmLogin>([](frmLogin& dialog) { ExpectTidyLayout(dialog, "store-console-login"); });
    console.m_TV.DoubleClickItem(Local());
}

}  // namespace store_console_test
