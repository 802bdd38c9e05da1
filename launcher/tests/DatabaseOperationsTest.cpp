/*
 * Puts the launcher's connect, create, drop, back-up, restore and script operations to work on
 * account sets in a temporary installation, and judges them by their answer, by the message boxes
 * recorded and by what a separate connection reads afterwards. The config row k serves as a
 * marker: a test changes it after a backup and tells from its value whether a restore took place.
 * Connections held open here or in a forked process supply the use by others under which a backup
 * must succeed and a restore or drop must be refused. So a test has to end those connections
 * before it expects a restore or drop to go through.
 */
#include "launcher/DatabaseOperations.h"
#include "platform/afx/InstanceMarks.h"
#include "platform/afx/NamedMutex.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/UiSeam.h"
#include "platform/rowgate/CAdoUtil.h"
#include "testsupport/TemporaryInstallation.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace database_operations_test {

// Icon and buttons are both compared, so a box with the right icon that also offers Cancel does
// not pass.
bool IsInformation(const UiSeam::MessageBoxShown& shown)
{
    return shown.Icon() == MB_ICONINFORMATION && shown.Buttons() == MB_OK;
}

bool IsQuestion(const UiSeam::MessageBoxShown& shown)
{
    return shown.Icon() == MB_ICONQUESTION && shown.Buttons() == MB_OKCANCEL;
}

// The name goes in as it stands, so it must hold no semicolon: what follows one would be read as a
// further key of the connection text.
CString ConnectionText(const CString& name)
{
    return "Provider=SQLOLEDB.1;Initial Catalog=" + name + ";Data Source=(local)";
}

// A connection of another program to an account set, open while it lives.
class OtherConnection {
public:
    explicit OtherConnection(const CString& name) { CAdoUtil::Connect(m_connection, ConnectionText(name)); }
    bool Execute(const CString& sql) { return CAdoUtil::ExecuteNonQuerySql(sql, &m_connection); }
    // Counts come back as text too, so callers compare with "0" or pass the result through
    // std::stoi.
    std::string Text(const CString& sql) { return CAdoUtil::ExecuteString(sql, &m_connection).toStdString(); }

private:
    CAdoConnection m_connection;
};

// Another program at work on an account set, as the arrears and upload
// services are: a process with its own connection that either answers each
// request with the config value k, or keeps adding two rows per batch to the
// table pairs. It holds the single-instance marks given, as the system's
// programs hold their own. It ends when its request pipe closes.
class OtherProcess {
public:
    enum class Role { Reader, Writer };

    // The parent returns without waiting for the child to connect. A test that needs the child at
    // work first calls ReadValue, which blocks until it answers, or waits until the writer's rows
    // appear.
    OtherProcess(const CString& name, Role role, const std::vector<const char*>& marks = {})
    {
        int requests[2];
        int answers[2];
        // Without pipes no child is made: m_pid stays -1, End does nothing and ReadValue answers
        // "<no process>".
        if (pipe(requests) != 0 || pipe(answers) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            // The child must give up its copy of the write end. Otherwise the pipe would still
            // have a writer when the parent closes its side, the child would not see the end, and
            // End would wait forever.
            close(requests[1]);
            close(answers[0]);
            // Taken in the child, so that they belong to another process than the one that
            // restores, and before the first answer, so that a test that has read a value knows
            // the marks are held. Nothing here releases them; they last until the process ends.
            for (const char* mark : marks)
                CreateMutex(nullptr, TRUE, mark);
            // Opened after the fork, because an SQLite connection must not be carried across one.
            OtherConnection connection(name);
            if (role == Role::Writer)
                WriteUntilClosed(connection, requests[0]);
            else
                AnswerUntilClosed(connection, requests[0], answers[1]);
            // _exit runs no destructors and flushes no stdio buffers, so the child neither tears
            // down its copy of the fixture nor prints buffered test output a second time. The
            // local connection is not destroyed either; it ends with the process.
            _exit(0);
        }
        // With the parent's copy of the answering end closed, a read in ReadValue sees the end of
        // the stream if the child dies, instead of blocking.
        close(requests[0]);
        close(answers[1]);
        m_requests = requests[1];
        m_answers = answers[0];
    }
    ~OtherProcess() { End(); }

    // For a Reader alone: a Writer takes the request byte as its signal to stop. The answer is
    // read byte by byte up to the newline that the child adds, so nothing of a later answer is
    // swallowed. The result is empty if the child ends before it answers.
    std::string ReadValue()
    {
        std::string value;
        char ch;
        if (write(m_requests, "?", 1) != 1)
            return "<no process>";
        while (read(m_answers, &ch, 1) == 1 && ch != '\n')
            value += ch;
        return value;
    }
    // May be called more than once, as the destructor calls it again after a test has done so. It
    // returns when the child is gone, and with it the child's connection and marks.
    void End()
    {
        if (m_pid <= 0)
            return;
        // Closing the request pipe is what ends the child's loop, so it has to come before
        // waitpid; the other way round both processes would wait for each other.
        close(m_requests);
        close(m_answers);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    static void WriteUntilClosed(OtherConnection& connection, int requests)
    {
        // A closed pipe is reported as POLLHUP even though it is not asked for. With a timeout of
        // 0 the poll answers 0 as long as the pipe is open and quiet, so the loop goes on writing
        // without a pause.
        pollfd closed{requests, POLLIN, 0};
        while (poll(&closed, 1, 0) == 0)
            connection.Execute("insert into pairs (n) values (1); insert into pairs (n) values (2)");
    }
    // Runs the query anew for each request, so an answer shows the database as it stands at that
    // moment. The read gives 0 once the parent has closed its end, which ends the loop.
    static void AnswerUntilClosed(OtherConnection& connection, int requests, int answers)
    {
        char request;
        while (read(requests, &request, 1) == 1) {
            const std::string value = connection.Text("select va from config where name = 'k'") + "\n";
            if (write(answers, value.data(), value.size()) < 0)
                return;
        }
    }

    // Above 0 while a child is to be waited for, -1 if none was made, 0 after End.
    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

// A database file that is not an account set, written with the engine alone.
void WriteForeignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // A readable SQLite database without a table config, so a restore has to refuse it for its
    // content and not because it cannot be opened.
    sqlite3_exec(db, "create table other (x); insert into other values (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A temporary installation with a backups folder and a connected server;
// message boxes are recorded in m_shown and answered with OK unless a test
// queues another answer.
class DatabaseOperationsTest : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // the folder and the connection.
        ASSERT_TRUE(QDir::current().mkdir("backups"));
        ASSERT_TRUE(ConnectServer(m_server, "(local)\\VTDB", "sa", "", true));
    }

    QString Path(const QString& relative) const { return QDir::current().filePath(relative); }
    // A failed open is reported as a failure of the test but returns from this helper alone; the
    // caller goes on.
    void WriteFile(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(Path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An account set: a database with the table config.
    void CreateAccountSet(const CString& name, const char* marker)
    {
        ASSERT_TRUE(CreateDatabase(m_server, name));
        // Three batches parted by GO lines. The marker is pasted into a quoted literal, so it must
        // hold no single quote. The file stays in the folder, where a later case runs it against a
        // missing database.
        WriteFile("schema.txt", QByteArray("create table config (name nvarchar(50), va nvarchar(50))\r\nGO\r\n"
                                           "create table pairs (n int)\r\nGO\r\n"
                                           "insert into config (name, va) values ('k', '") +
                                    marker + "')\r\n");
        ASSERT_TRUE(RunScriptFile(m_server, name, "schema.txt"));
    }
    CString LastText() const { return m_shown.empty() ? CString("<nothing shown>") : m_shown.back().text; }

    dbadmin::ServerConnection m_server;
    UiSeam m_seam;
    // Refers to the seam's own list, so clearing it clears the seam's record. It must be declared
    // after m_seam, as members are initialised in the order of their declaration.
    std::vector<UiSeam::MessageBoxShown>& m_shown = m_seam.messageBoxes;
};

TEST_F(DatabaseOperationsTest, EachFailureShowsItsMessageAndAnswersFalse)
{
    CreateAccountSet("estate", "v");
    // The first batch is valid and the second is not, so that a failure part-way can be told from
    // one that undoes everything.
    WriteFile("bad.txt", "create table t (x int)\r\nGO\r\nthis is no statement\r\n");
    const CString failed = "失败";
    const CString hint = "提示";
    const CString system = "系统消息";
    const CString forbidden = CString("数据库名不能包含“'、") + "\"" +
                              "、[、]、(、)、*、?、\\、/、|、%、-”，且不能有空格，请输入正确的数据库名称。";
    const CString cause = "是否被打开\r信息：";
    // With exactText the whole message must equal expectedStart. Otherwise only its opening is
    // compared, since the cause that follows is not pinned down here.
    struct Case {
        const char* what;
        std::function<bool()> operation;
        CString expectedStart;
        CString caption;
        bool exactText;
    };
    // A connection of its own for the case that fails to connect, so that m_server stays usable
    // for the cases after it.
    dbadmin::ServerConnection other;
    // The cases share m_server and the account set estate. Pasted into a connection text, the name
    // "a;Data Source=x" would give "Initial Catalog=a;Data Source=x", a second data source.
    // "ESTATE" must clash with estate, as names are matched regardless of case, and
    // "data\Estate.DB" spells the file of the live account set with another case and separator.
    const std::vector<Case> cases = {
        {"unknown server", [&] { return ConnectServer(other, "otherhost", "sa", "pw", false); }, "数据库连接失败！！！",
         failed, false},
        {"empty name", [&] { return CreateDatabase(m_server, ""); }, "数据库名不能为空，请输入数据库名称。", hint,
         true},
        {"forbidden character", [&] { return CreateDatabase(m_server, "a-b"); }, forbidden, hint, true},
        {"name for another connection text", [&] { return CreateDatabase(m_server, "a;Data Source=x"); }, forbidden,
         hint, true},
        {"existing in other case", [&] { return CreateDatabase(m_server, "ESTATE"); },
         "创建失败，请检查该数据库是否已经存在、角色权限是否足够或SQL SERVER服务" + cause, failed, false},
        {"drop missing", [&] { return DropDatabase(m_server, "missing"); }, "消息：", failed, false},
        {"drop with bad name", [&] { return DropDatabase(m_server, "../estate"); }, "消息：", failed, false},
        {"backup missing", [&] { return BackupDatabase(m_server, "missing", "backups\\m.bak"); },
         "备份失败，请检查源数据库是否存在、角色权限是否足够或SQL SERVER服务" + cause, system, false},
        {"backup into missing folder", [&] { return BackupDatabase(m_server, "estate", "nofolder/e.bak"); },
         "备份失败，请检查源数据库是否存在、角色权限是否足够或SQL SERVER服务" + cause, system, false},
        {"backup over a live account set", [&] { return BackupDatabase(m_server, "estate", "data\\Estate.DB"); },
         "备份失败，请检查源数据库是否存在、角色权限是否足够或SQL SERVER服务" + cause, system, false},
        {"restore missing file", [&] { return RestoreDatabase(m_server, "backups\\none.bak", "estate", "", 1, false); },
         "还原失败，请检查该数据库是否已经存在、角色权限是否足够或SQL SERVER服务" + cause, failed, false},
        {"script file missing", [&] { return RunScriptFile(m_server, "estate", "none.txt"); }, "信息：", failed, false},
        {"script fails", [&] { return RunScriptFile(m_server, "estate", "bad.txt"); }, "信息：", failed, false},
        {"script in missing database", [&] { return RunScriptFile(m_server, "missing", "schema.txt"); }, "信息：",
         failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_shown.clear();
        EXPECT_FALSE(c.operation());
        // One failure shows one box. This is an assertion that stops the test, because the lines
        // below index the first entry.
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_EQ(m_shown[0].caption, c.caption);
        EXPECT_TRUE(IsInformation(m_shown[0]));
        if (c.exactText)
            EXPECT_EQ(m_shown[0].text, c.expectedStart);
        else
            EXPECT_EQ(m_shown[0].text.Left(c.expectedStart.GetLength()), c.expectedStart) << m_shown[0].text;
    }
    // The failing script ran batch by batch: its first batch stays.
    EXPECT_EQ(OtherConnection("estate").Text("select count(*) from t"), "0");
    // Nothing stays connected after a failed script, so the half-made
    // database can be removed at once.
    EXPECT_TRUE(DropDatabase(m_server, "estate")) << LastText();
}

TEST_F(DatabaseOperationsTest, CheckDbNameRefusesWhatCouldChangeAFileConnectionTextOrStatement)
{
    // A single dot, an underscore and Chinese characters are allowed.
    for (const char* good : {"estatecore", "物业_2024", "a.b", "A1"})
        EXPECT_TRUE(CheckDbName(good)) << good;
    // Single dots pass but two in a row do not, since ".." could climb out of a folder. The
    // literal with \x7f is split because a hex escape takes in all hex digits that follow, and the
    // b would become part of it.
    for (const char* bad : {"a b",
                            "a\"b",
                            "a'b",
                            "a\\b",
                            "a-b",
                            "a*b",
                            "a?b",
                            "a/b",
                            "a(b",
                            "a)b",
                            "a|b",
                            "a%b",
                            "a]b",
                            "a[b",
                            "a;b",
                            "a=b",
                            "a\tb",
                            "a\x7f"
                            "b",
                            "..",
                            "a..b",
                            ""})
        EXPECT_FALSE(CheckDbName(bad)) << bad;
    // No character here is forbidden, but 100 of them at 3 bytes each make 300 bytes in UTF-8,
    // above the 255 that common Linux file systems allow for a file name.
    EXPECT_FALSE(CheckDbName(CString(u'名', 100)));
}

TEST_F(DatabaseOperationsTest, ABackupTakenWhileAnotherProgramWritesRestoresItsBatchesWhole)
{
    CreateAccountSet("estate", "before");
    {
        // Stays open during the backup, which has to work while others use the account set.
        OtherConnection open("estate");
        OtherProcess writer("estate", OtherProcess::Role::Writer);
        // The writer starts in its own time, so the test waits for 40 rows, that is 20 batches.
        // The deadline keeps a writer that fails from hanging the test; the check for at least 40
        // copied rows then reports it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::stoi(open.Text("select count(*) from pairs")) < 40 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        EXPECT_TRUE(BackupDatabase(m_server, "ESTATE", "backups\\estate.bak"));
        EXPECT_EQ(LastText(), CString("数据库备份完成"));
        writer.End();
        // Changed after the backup, so that reading 'before' later proves that the restore
        // replaced the data. The block ends here to close this connection, as a restore is refused
        // while one is open.
        ASSERT_TRUE(open.Execute("update config set va = 'after' where name = 'k'"));
    }

    m_shown.clear();
    EXPECT_TRUE(RestoreDatabase(m_server, "backups\\estate.bak", "estate", "", 1, false));
    // The question before overwriting, then the report of success.
    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_TRUE(IsQuestion(m_shown[0]));
    EXPECT_EQ(m_shown[0].text,
              CString("数据恢复操作将会覆盖以前的所有数据并且覆盖后无法恢复，您确定要进行恢复操作吗？"));
    EXPECT_EQ(m_shown[0].caption, CString("提示"));
    EXPECT_EQ(m_shown[1].text, CString("还原成功"));
    EXPECT_EQ(m_shown[1].caption, CString("系统消息"));

    // The writer's batches, each of two rows, were copied whole or not at all.
    OtherConnection restored("estate");
    EXPECT_EQ(restored.Text("select va from config where name = 'k'"), "before");
    EXPECT_EQ(std::stoi(restored.Text("select count(*) from pairs")) % 2, 0);
    // The same backup under a new name, written with a forward slash this time; both separators
    // must lead to the same file.
    ASSERT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "copy", "", 1, false));
    OtherConnection copy("copy");
    const int copied = std::stoi(copy.Text("select count(*) from pairs"));
    EXPECT_GE(copied, 40);
    EXPECT_EQ(copied % 2, 0);
    // Each batch adds one row with 1 and one with 2, so of 84 rows 42 must hold 1. An even total
    // alone could also come from halves of two different batches.
    EXPECT_EQ(copy.Text("select count(*) from pairs where n = 1"), std::to_string(copied / 2));
}

// A restore under a running service would take away what the service and
// the desks committed since the backup: refused, as the delete is, until the
// other program has ended. The refusal names the programs of this computer
// whose marks are held, and says how to close them.
TEST_F(DatabaseOperationsTest, AnotherProcessKeepsTheDatabaseFromBeingRestoredOrDropped)
{
    CreateAccountSet("estate", "before");
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    // The part of the refusal common to all cases; the holder's text of the case follows it
    // directly.
    const CString refused = "还原失败，请检查该数据库是否已经存在、角色权限是否足够或SQL SERVER服务是否被打开\r"
                            "信息：数据库“estate”正在使用，无法还原：";
    // The third case takes the marks in the opposite order to the message, which shows that the
    // message has an order of its own. The last holds no mark, so the refusal can rest on the open
    // connection alone and names no program.
    const struct {
        std::vector<const char*> marks;
        CString holder;
    } cases[] = {
        {{kArrearsServiceMark},
         "本机正在运行欠费服务 DuesWatch。请先关闭它（在欠费服务的窗口中按 Ctrl-C），再重新还原。"},
        {{kDeskMark}, "本机正在运行物业管理系统 VtFrameWork。请先关闭它，再重新还原。"},
        {{kDeskMark, kArrearsServiceMark},
         "本机正在运行欠费服务 DuesWatch、物业管理系统 VtFrameWork。请先关闭它们（例如在欠费服务的窗口中按 "
         "Ctrl-C），再重新还原。"},
        {{}, "另一个程序或收费台打开着它。请先关闭它（例如在欠费服务的窗口中按 Ctrl-C），再重新还原。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder.toStdString());
        OtherProcess service("estate", OtherProcess::Role::Reader, c.marks);
        // Also a point of synchronisation: once this answer is in, the child holds its marks and
        // its connection, and the restore below cannot run ahead of it.
        ASSERT_EQ(service.ReadValue(), "before");
        // The temporary connection closes at the end of the statement, so the service alone keeps
        // the account set open when the restore is tried.
        OtherConnection("estate").Execute("update config set va = 'after'");
        ASSERT_EQ(service.ReadValue(), "after");

        m_shown.clear();
        EXPECT_FALSE(RestoreDatabase(m_server, "backups/estate.bak", "estate", "", 1, true));
        EXPECT_EQ(LastText(), refused + c.holder);
        EXPECT_EQ(m_shown.back().caption, CString("失败"));
        // The service still reads the later value through its old connection: the refused restore
        // changed nothing beneath it.
        EXPECT_EQ(service.ReadValue(), "after");
        EXPECT_FALSE(DropDatabase(m_server, "estate"));
        // Puts back the value that the next round expects at its first reading.
        OtherConnection("estate").Execute("update config set va = 'before'");
    }

    // The last service ended with its round, so the restore that was refused now succeeds. The
    // value is set to 'after' first, so that 'before' can have come from the backup alone.
    OtherConnection("estate").Execute("update config set va = 'after'");
    ASSERT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "estate", "", 1, true));
    EXPECT_EQ(OtherConnection("estate").Text("select va from config"), "before");
    EXPECT_TRUE(DropDatabase(m_server, "estate"));
}

TEST_F(DatabaseOperationsTest, RestoreRefusesAFileThatIsNoAccountSetAndReplacesNothing)
{
    CreateAccountSet("estate", "live");
    WriteFile("backups/text.bak", "just some text, no database");
    WriteForeignDatabase(Path("backups/noconfig.bak"));
    // The first file is no database at all, the second is one without the table config.
    for (const char* file : {"backups\\text.bak", "backups/noconfig.bak"}) {
        SCOPED_TRACE(file);
        m_shown.clear();
        EXPECT_FALSE(RestoreDatabase(m_server, file, "estate", "", 1, false));
        // One box, and it is the refusal: the file is examined before the user is asked about
        // overwriting.
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_TRUE(IsInformation(m_shown[0]));
        EXPECT_EQ(m_shown[0].caption, CString("失败"));
        // Under a new name a refused file must not leave a database behind either, which the last
        // check of the test confirms.
        EXPECT_FALSE(RestoreDatabase(m_server, file, "newset", "", 1, false));
    }
    EXPECT_EQ(OtherConnection("estate").Text("select va from config"), "live");
    EXPECT_FALSE(m_server.HasDatabase("newset"));
}

TEST_F(DatabaseOperationsTest, RestoreAsksOnlyBeforeOverwritingAndCancelKeepsTheDatabase)
{
    CreateAccountSet("estate", "saved");
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    OtherConnection live("estate");
    live.Execute("update config set va = 'changed'");

    // Queued ahead of the restore, because the box is answered while the call runs.
    m_seam.AnswerMessageBox(IDCANCEL);
    m_shown.clear();
    EXPECT_FALSE(RestoreDatabase(m_server, "backups/estate.bak", "ESTATE", "", 1, false));
    // The question alone is shown although live is still connected, so cancelling ends the restore
    // before any complaint about use.
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_TRUE(IsQuestion(m_shown[0]));
    EXPECT_EQ(live.Text("select va from config"), "changed");

    // Under a new name the database is made from the backup, without a question.
    m_shown.clear();
    EXPECT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "copy", "", 1, false));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].text, CString("还原成功"));
    EXPECT_EQ(OtherConnection("copy").Text("select va from config"), "saved");

    // A second backup into the same file replaces the first, and leaves one
    // self-contained file (no journal beside it).
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    // The folder's whole list of files is compared, so a leftover of any name would show.
    EXPECT_EQ(QDir(Path("backups")).entryList(QDir::Files), QStringList{"estate.bak"});
    ASSERT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "copy", "", 1, true));
    EXPECT_EQ(OtherConnection("copy").Text("select va from config"), "changed");
}

TEST_F(DatabaseOperationsTest, ScriptFileRunsBatchByBatchInTheSystemCodePageOrUtf8)
{
    ASSERT_TRUE(CreateDatabase(m_server, "estate"));
    const CString office = "管理处";
    // The separator is in lower case with blanks around it, and the last batch ends without a line
    // break or GO; both must be accepted.
    WriteFile("gbk.txt", QByteArray("create table config (name nvarchar(50), va nvarchar(50))\r\n  go  \r\n"
                                    "insert into config (name, va) values ('gbk', '") +
                             ToGbk(office).toByteArray() + "')");
    // The byte order mark at the start tells this script from one in the code page. It relies on
    // the table that gbk.txt creates, so it has to run second.
    WriteFile("utf8.txt", "\xEF\xBB\xBFinsert into config (name, va) values ('utf8', '" + office.toUtf8() + "')\n");
    EXPECT_TRUE(RunScriptFile(m_server, "estate", "gbk.txt"));
    EXPECT_TRUE(RunScriptFile(m_server, "ESTATE", "utf8.txt"));
    // A script that succeeds shows no message box.
    EXPECT_TRUE(m_shown.empty()) << LastText();
    OtherConnection check("estate");
    EXPECT_EQ(check.Text("select va from config where name = 'gbk'"), office.toStdString());
    EXPECT_EQ(check.Text("select va from config where name = 'utf8'"), office.toStdString());
}

TEST_F(DatabaseOperationsTest, TheInstallationsSchemaScriptsMakeAnAccountSetThatBacksUpAndRestores)
{
    // Uses the scripts of the installation itself in place of the small schema above.
    const CString config = CString(ESTATE_HOME) + "/config/";
    ASSERT_TRUE(CreateDatabase(m_server, "estatecore"));
    ASSERT_TRUE(RunScriptFile(m_server, "estatecore", config + "CreateDB.txt")) << LastText();
    ASSERT_TRUE(RunScriptFile(m_server, "estatecore", config + "insertdata.txt")) << LastText();
    // Keeps the comparison at the end from passing on two empty tables.
    EXPECT_NE(OtherConnection("estatecore").Text("select count(*) from config"), "0");

    ASSERT_TRUE(BackupDatabase(m_server, "estatecore", "backups/estatecore.bak"));
    EXPECT_TRUE(RestoreDatabase(m_server, "backups/estatecore.bak", "second", "", 1, false));
    EXPECT_EQ(OtherConnection("second").Text("select count(*) from config"),
              OtherConnection("estatecore").Text("select count(*) from config"));
}

TEST_F(DatabaseOperationsTest, DropIsRefusedWhileTheAccountSetIsInUse)
{
    CreateAccountSet("estate", "v");
    {
        // A connection within the same process counts as use too.
        OtherConnection inUse("estate");
        EXPECT_FALSE(DropDatabase(m_server, "estate"));
        EXPECT_EQ(LastText().Left(3), CString("消息："));
    }
    m_shown.clear();
    // The connection closed with the block above, so the drop goes through, in another case of the
    // name and without a message.
    EXPECT_TRUE(DropDatabase(m_server, "Estate"));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(m_server.HasDatabase("estate"));
}

}  // namespace database_operations_test
