#include "launcher/DatabaseOperations.h"
#include "launcher/OperationMessage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace {

struct ShownMessage {
    CString text;
    CString caption;
    OperationMessageKind kind;
};

// A SQLite connection of the test's own, standing for another program at work.
class OtherConnection {
public:
    explicit OtherConnection(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, 30000);
        Execute("PRAGMA journal_mode = WAL");
    }
    ~OtherConnection() { sqlite3_close(m_db); }

    bool Execute(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::string Text(const char* sql)
    {
        std::string value = "<no row>";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        if (sqlite3_step(statement) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
};

// Another process holding a connection open: on each request it reads the
// config value k and sends it back; it ends when its request pipe closes.
class OtherProcess {
public:
    explicit OtherProcess(const QString& path)
    {
        int requests[2];
        int answers[2];
        if (pipe(requests) != 0 || pipe(answers) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(requests[1]);
            close(answers[0]);
            OtherConnection connection(path);
            char request;
            while (read(requests[0], &request, 1) == 1) {
                const std::string value = connection.Text("select va from config where name = 'k'") + "\n";
                if (write(answers[1], value.data(), value.size()) < 0)
                    break;
            }
            _exit(0);
        }
        close(requests[0]);
        close(answers[1]);
        m_requests = requests[1];
        m_answers = answers[0];
    }
    ~OtherProcess() { End(); }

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
    void End()
    {
        if (m_pid <= 0)
            return;
        close(m_requests);
        close(m_answers);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

// A temporary installation made current, a connected server and a message box
// that records what it shows and answers questions with m_answer.
class DatabaseOperationsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(QDir(m_home.path()).mkpath("data"));
        ASSERT_TRUE(QDir(m_home.path()).mkpath("backups"));
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_home.path());
        SetOperationMessageBox([this](const CString& text, const CString& caption, OperationMessageKind kind) {
            m_shown.push_back({text, caption, kind});
            return m_answer;
        });
        ASSERT_TRUE(ConnectServer(m_server, "(local)\\VTDB", "sa", "", true));
    }
    void TearDown() override
    {
        SetOperationMessageBox({});
        QDir::setCurrent(m_previous);
    }

    QString Path(const QString& relative) const { return m_home.filePath(relative); }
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
        WriteFile("schema.txt", QByteArray("create table config (name nvarchar(50), va nvarchar(50))\r\nGO\r\n"
                                           "insert into config (name, va) values ('k', '")
                                    + marker + "')\r\n");
        ASSERT_TRUE(RunScriptFile(m_server, name, "schema.txt"));
    }
    CString LastText() const { return m_shown.empty() ? CString("<nothing shown>") : m_shown.back().text; }

    QTemporaryDir m_home;
    QString m_previous;
    dbadmin::ServerConnection m_server;
    std::vector<ShownMessage> m_shown;
    bool m_answer = true;
};

TEST_F(DatabaseOperationsTest, EachFailureShowsItsMessageAndAnswersFalse)
{
    CreateAccountSet("estate", "v");
    WriteFile("bad.txt", "create table t (x)\r\nGO\r\nthis is no statement\r\n");
    const CString failed = "失败";
    const CString hint = "提示";
    const CString system = "系统消息";
    const CString forbidden = CString("数据库名不能包含“'、") + "\""
                            + "、[、]、(、)、*、?、\\、/、|、%、-”，且不能有空格，请输入正确的数据库名称。";
    const CString cause = "是否被打开\r信息：";
    struct Case {
        const char* what;
        std::function<bool()> operation;
        CString expectedStart;
        CString caption;
        bool exactText;
    };
    dbadmin::ServerConnection other;
    const std::vector<Case> cases = {
        {"unknown server", [&] { return ConnectServer(other, "otherhost", "sa", "pw", false); },
         "数据库连接失败！！！", failed, false},
        {"empty name", [&] { return CreateDatabase(m_server, ""); }, "数据库名不能为空，请输入数据库名称。", hint, true},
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
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_EQ(m_shown[0].caption, c.caption);
        EXPECT_EQ(m_shown[0].kind, OperationMessageKind::Information);
        if (c.exactText)
            EXPECT_EQ(m_shown[0].text, c.expectedStart);
        else
            EXPECT_EQ(m_shown[0].text.Left(c.expectedStart.GetLength()), c.expectedStart) << m_shown[0].text;
    }
    // The failing script ran batch by batch: its first batch stays.
    EXPECT_EQ(OtherConnection(Path("data/estate.db")).Text("select count(*) from t"), "0");
}

TEST_F(DatabaseOperationsTest, CheckDbNameRefusesWhatCouldChangeAFileConnectionTextOrStatement)
{
    for (const char* good : {"estatecore", "物业_2024", "a.b", "A1"})
        EXPECT_TRUE(CheckDbName(good)) << good;
    for (const char* bad : {"a b", "a\"b", "a'b", "a\\b", "a-b", "a*b", "a?b", "a/b", "a(b", "a)b", "a|b", "a%b",
                            "a]b", "a[b", "a;b", "a=b", "a\tb", "a\x7f" "b", "..", "a..b", ""})
        EXPECT_FALSE(CheckDbName(bad)) << bad;
    EXPECT_FALSE(CheckDbName(CString(u'名', 100)));
}

TEST_F(DatabaseOperationsTest, BackupAndRestoreRoundTripWhileAnotherConnectionWrites)
{
    CreateAccountSet("estate", "before");
    OtherConnection other(Path("data/estate.db"));
    ASSERT_TRUE(other.Execute("create table pairs (n integer)"));

    // Each transaction of the writer adds two rows: a consistent copy holds an even count.
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::thread writer([&] {
        OtherConnection connection(Path("data/estate.db"));
        while (!stop) {
            if (connection.Execute("BEGIN IMMEDIATE; insert into pairs values (1); insert into pairs values (2); COMMIT"))
                ++written;
        }
    });
    while (written < 20)
        std::this_thread::yield();

    EXPECT_TRUE(BackupDatabase(m_server, "ESTATE", "backups\\estate.bak"));
    EXPECT_EQ(LastText(), CString("数据库备份完成"));
    ASSERT_TRUE(other.Execute("update config set va = 'after' where name = 'k'"));

    m_shown.clear();
    EXPECT_TRUE(RestoreDatabase(m_server, "backups\\estate.bak", "estate", "", 1, false));
    stop = true;
    writer.join();

    ASSERT_EQ(m_shown.size(), 2u);
    EXPECT_EQ(m_shown[0].kind, OperationMessageKind::Question);
    EXPECT_EQ(m_shown[0].text, CString("数据恢复操作将会覆盖以前的所有数据并且覆盖后无法恢复，您确定要进行恢复操作吗？"));
    EXPECT_EQ(m_shown[0].caption, CString("提示"));
    EXPECT_EQ(m_shown[1].text, CString("还原成功"));
    EXPECT_EQ(m_shown[1].caption, CString("系统消息"));

    // The connection that stayed open sees the restored content.
    EXPECT_EQ(other.Text("select va from config where name = 'k'"), "before");
    EXPECT_EQ(other.Text("PRAGMA integrity_check"), "ok");
    OtherConnection backup(Path("backups/estate.bak"));
    const int copied = std::stoi(backup.Text("select count(*) from pairs"));
    EXPECT_GE(copied, 40);
    EXPECT_EQ(copied % 2, 0);
    EXPECT_EQ(std::stoi(other.Text("select count(*) from pairs")) % 2, 0);
}

TEST_F(DatabaseOperationsTest, AnotherProcessSeesTheRestoredContentAndKeepsTheDatabaseFromBeingDropped)
{
    CreateAccountSet("estate", "before");
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    OtherProcess service(Path("data/estate.db"));
    ASSERT_EQ(service.ReadValue(), "before");
    OtherConnection(Path("data/estate.db")).Execute("update config set va = 'after'");
    ASSERT_EQ(service.ReadValue(), "after");

    ASSERT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "estate", "", 1, true));
    EXPECT_EQ(service.ReadValue(), "before");

    EXPECT_FALSE(DropDatabase(m_server, "estate"));
    service.End();
    EXPECT_TRUE(DropDatabase(m_server, "estate"));
}

TEST_F(DatabaseOperationsTest, RestoreRefusesAFileThatIsNoAccountSetAndReplacesNothing)
{
    CreateAccountSet("estate", "live");
    WriteFile("backups/text.bak", "just some text, no database");
    OtherConnection("backups/noconfig.bak").Execute("create table other (x); insert into other values (1)");
    for (const char* file : {"backups\\text.bak", "backups/noconfig.bak"}) {
        SCOPED_TRACE(file);
        m_shown.clear();
        EXPECT_FALSE(RestoreDatabase(m_server, file, "estate", "", 1, false));
        ASSERT_EQ(m_shown.size(), 1u);
        EXPECT_EQ(m_shown[0].kind, OperationMessageKind::Information);
        EXPECT_EQ(m_shown[0].caption, CString("失败"));
        EXPECT_FALSE(RestoreDatabase(m_server, file, "newset", "", 1, false));
    }
    EXPECT_EQ(OtherConnection(Path("data/estate.db")).Text("select va from config"), "live");
    EXPECT_FALSE(m_server.HasDatabase("newset"));
}

TEST_F(DatabaseOperationsTest, RestoreAsksOnlyBeforeOverwritingAndCancelKeepsTheDatabase)
{
    CreateAccountSet("estate", "saved");
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    OtherConnection live(Path("data/estate.db"));
    live.Execute("update config set va = 'changed'");

    m_answer = false;
    m_shown.clear();
    EXPECT_FALSE(RestoreDatabase(m_server, "backups/estate.bak", "ESTATE", "", 1, false));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].kind, OperationMessageKind::Question);
    EXPECT_EQ(live.Text("select va from config"), "changed");

    // Under a new name the database is made from the backup, without a question.
    m_shown.clear();
    EXPECT_TRUE(RestoreDatabase(m_server, "backups/estate.bak", "copy", "", 1, false));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0].text, CString("还原成功"));
    EXPECT_EQ(OtherConnection(Path("data/copy.db")).Text("select va from config"), "saved");

    // A second backup into the same file replaces the first, and leaves one
    // self-contained file (no journal beside it).
    ASSERT_TRUE(BackupDatabase(m_server, "estate", "backups/estate.bak"));
    EXPECT_EQ(QDir(Path("backups")).entryList(QDir::Files), QStringList{"estate.bak"});
    EXPECT_EQ(OtherConnection(Path("backups/estate.bak")).Text("select va from config"), "changed");
}

TEST_F(DatabaseOperationsTest, ScriptFileRunsBatchByBatchInTheSystemCodePageOrUtf8)
{
    ASSERT_TRUE(CreateDatabase(m_server, "estate"));
    const CString office = "管理处";
    WriteFile("gbk.txt", QByteArray("create table config (name nvarchar(50), va nvarchar(50))\r\n  go  \r\n"
                                    "insert into config (name, va) values ('gbk', '")
                             + ToGbk(office).toByteArray() + "')");
    WriteFile("utf8.txt", "\xEF\xBB\xBFinsert into config (name, va) values ('utf8', '" + office.toUtf8() + "')\n");
    EXPECT_TRUE(RunScriptFile(m_server, "estate", "gbk.txt"));
    EXPECT_TRUE(RunScriptFile(m_server, "ESTATE", "utf8.txt"));
    EXPECT_TRUE(m_shown.empty()) << LastText();
    OtherConnection check(Path("data/estate.db"));
    EXPECT_EQ(check.Text("select va from config where name = 'gbk'"), office.toStdString());
    EXPECT_EQ(check.Text("select va from config where name = 'utf8'"), office.toStdString());
}

TEST_F(DatabaseOperationsTest, DropIsRefusedWhileTheAccountSetIsInUse)
{
    CreateAccountSet("estate", "v");
    {
        OtherConnection inUse(Path("data/estate.db"));
        EXPECT_FALSE(DropDatabase(m_server, "estate"));
        EXPECT_EQ(LastText().Left(3), CString("消息："));
    }
    m_shown.clear();
    EXPECT_TRUE(DropDatabase(m_server, "Estate"));
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(m_server.HasDatabase("estate"));
}

} // namespace
