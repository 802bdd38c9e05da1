#include "UploadFixture.h"

#include "testsupport/ServerOwner.h"
#include "uploader/CUploadService.h"
#include "uploader/UploadLog.h"

#include <QFile>
#include <QRegularExpression>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <utility>

namespace upload_service_test {

namespace fs = std::filesystem;

const char* const kFailed =
    "数据库连接不上，请查看您的网络是否连通，\r\n并确认您应用程序配置文件中的数据库连接是否正确！\r\n";

class UploadServiceTest : public UploadFixture {
protected:
    void SetUp() override
    {
        UploadFixture::SetUp();
        Run("update config set va = 'TRUE' where name = 'isupdate'");
    }

    // Records every pause; the hook may change the world at the n-th one.
    CUploadService Service()
    {
        return CUploadService([this](long long milliseconds) {
            m_pauses.push_back(milliseconds);
            if (m_atPause)
                m_atPause(int(m_pauses.size()));
        });
    }

    // The log's messages, each entry's date and time left out.
    static std::vector<std::string> LogEntries()
    {
        QFile file("upload.Log");
        if (!file.open(QIODevice::ReadOnly))
            return {"no log"};
        const QString text = ::FromGbk(CStringA(file.readAll())).toQString();
        static const QRegularExpression entryStart("(?<=\\r\\n)(?=\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)");
        std::vector<std::string> entries;
        for (const QString& entry : text.split(entryStart))
            entries.push_back(entry.mid(19).toStdString());
        return entries;
    }

    // The head office out of reach under its name: on a server its sessions
    // are ended first, as a restart of the server would.
    void SendHeadOfficeAway()
    {
        m_office.Close();
        if (!TestServer().empty())
            Value("select count(pg_terminate_backend(pid)) from pg_stat_activity where datname = '" +
                  ServerDatabaseName("hq") + "'");
        ASSERT_EQ(MoveAccountSet("hq", "away"), "");
    }

    void BringHeadOfficeBack() { ASSERT_EQ(MoveAccountSet("away", "hq"), ""); }

    std::vector<long long> m_pauses;
    std::function<void(int)> m_atPause;
};

TEST_F(UploadServiceTest, TheLogHoldsItsEntriesInTheChineseCodePage)
{
    std::ofstream("upload.Log") << "an entry of an earlier run\r\n";
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    QFile file("upload.Log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray expected[] = {
        ToGbk("服务正在连接数据库……\r\n").toByteArray(), ToGbk("连接数据库成功……\r\n").toByteArray(),
        ToGbk("服务正在连接远程数据库……\r\n").toByteArray(), ToGbk("连接远程数据库成功……\r\n").toByteArray()};
    QByteArray rest = bytes;
    for (const QByteArray& message : expected) {
        ASSERT_GE(rest.size(), 19 + message.size());
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                        .match(QString::fromLatin1(rest.left(19)))
                        .hasMatch());
        EXPECT_EQ(rest.mid(19, message.size()), message);
        rest = rest.mid(19 + message.size());
    }
    EXPECT_TRUE(rest.isEmpty());
    EXPECT_EQ(m_pauses, (std::vector<long long>{1000}));
}

// config.txt names a key that is not there: the service waits longer after
// each failure (10 ms, a minute, four minutes, fourteen minutes) until the
// key appears.
TEST_F(UploadServiceTest, AnAccountSetOutOfReachIsRetriedWithBackOff)
{
    CFileHelper::WriteString(".\\config\\config.txt", CString("DatabaseConnection = DatabaseConnectionnone\r\n"),
                             FALSE);
    m_atPause = [](int pause) {
        if (pause == 13)
            WriteConfig("estate");
    };
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    const std::vector<long long> expected = {1000,   10,     60010,  60010,  60010,  60010, 240010,
                                             240010, 240010, 240010, 240010, 840010, 840010};
    EXPECT_EQ(m_pauses, expected);
    std::vector<std::string> log = LogEntries();
    ASSERT_EQ(log.size(), 16u);
    EXPECT_EQ(log[0], "服务正在连接数据库……\r\n");
    for (size_t k = 1; k <= 12; ++k)
        EXPECT_EQ(log[k], kFailed) << k;
    EXPECT_EQ(log[13], "连接数据库成功……\r\n");
}

TEST_F(UploadServiceTest, OnlyTheSwitchTrueStartsTheUploads)
{
    const struct {
        const char* value;
        BOOL starts;
    } cases[] = {{"TRUE", TRUE}, {"true", FALSE}, {"", FALSE}, {"TRUE ", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Run(std::string("update config set va = '") + c.value + "' where name = 'isupdate'");
        CUploadService service = Service();
        EXPECT_EQ(service.StartUp(), c.starts);
        const std::vector<std::string> log = LogEntries();
        EXPECT_EQ(log.size(), c.starts ? 4u : 2u);
    }
}

TEST_F(UploadServiceTest, TheHeadOfficeUserIsLowerCasedAndNamesTheOwner)
{
    const struct {
        const char* written;
        const char* user;
        const char* owner;
    } cases[] = {{"SA", "sa", "dbo"}, {"sa", "sa", "dbo"}, {"Office", "office", "office"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        WriteUploadSettings(c.written);
        const UploadSettings settings = UploadSettings::Read(".\\config\\upconfig.txt");
        EXPECT_EQ(settings.user, CString(c.user));
        EXPECT_EQ(settings.owner, CString(c.owner));
        EXPECT_EQ(settings.password, CString("secret-pw"));
        const CString table = settings.RemoteTable("ZVPA_PM_AREA");
        EXPECT_EQ(table, "OPENDATASOURCE('SQLOLEDB', 'Data Source=(local);UID=" + CString(c.user) + "').[hq].[" +
                             CString(c.owner) + "].[ZVPA_PM_AREA]");
    }
}

// Only an account set and a head office both on the embedded engine share a
// connection; any server, or a connection text that cannot be read, gives
// the head office a connection of its own.
TEST_F(UploadServiceTest, TheHeadOfficeSharesTheWorkConnectionOnlyOnTheEmbeddedEngine)
{
    const struct {
        const char* office;
        const char* headOffice;
        bool shared;
    } cases[] = {
        {"Initial Catalog=estate;Data Source=(local)", "Initial Catalog=hq;Data Source=(local)", true},
        {"Initial Catalog=estate;Data Source=(local)\\OFFICE", "Initial Catalog=hq;Data Source=(LOCAL)", true},
        {"Initial Catalog=estate;Data Source=(local)", "Initial Catalog=hq;Data Source=hq.example,5433", false},
        {"Initial Catalog=estate;Data Source=db1", "Initial Catalog=hq;Data Source=(local)", false},
        {"Initial Catalog=estate;Data Source=db1", "Initial Catalog=hq;Data Source=db1", false},
        {"Initial Catalog=estate;Data Source=(local)", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.office) + " / " + c.headOffice);
        UploadSettings settings;
        settings.connection = c.headOffice;
        EXPECT_EQ(settings.ReachedThrough(c.office), c.shared);
    }
}

// The server ends the head office's session between two passes (as when it
// restarts): the failed pass reopens it, and the next one sends.
TEST_F(UploadServiceTest, AHeadOfficeSessionEndedByTheServerIsReopened)
{
    if (TestServer().empty())
        GTEST_SKIP() << "needs ESTATE_TEST_SERVER";
    Run("insert into ESTATE (ID, NAME) values ('e1', '东苑')");
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    EXPECT_EQ(Value("select count(pg_terminate_backend(pid)) from pg_stat_activity where datname = '" +
                        ServerDatabaseName("hq") + "' and pid <> pg_backend_pid()",
                    &m_office),
              "1");
    service.RunPasses(1);
    EXPECT_GT(service.Engine().GetErrorCount(), 0);
    EXPECT_EQ(Value("select count(*) from estate where isup = 1"), "0");
    const std::vector<std::string> log = LogEntries();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "服务正在连接远程数据库……\r\n");
    EXPECT_EQ(log.back(), "连接远程数据库成功……\r\n");
    service.RunPasses(1);
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1||东苑||S1"}));
    EXPECT_EQ(Value("select count(*) from estate where isup = 1"), "1");
}

// The head office on the server under a login that needs a password: the
// settings name the login only, and the service connects once the user's
// password file holds the password, which reaches neither its log nor the
// statements' error output.
TEST_F(UploadServiceTest, AServerHeadOfficeLoginTakesItsPasswordFromThePasswordFile)
{
    if (TestServer().empty())
        GTEST_SKIP() << "needs ESTATE_TEST_SERVER";
    // The private server's one login that needs its password.
    const std::string role = kPasswordRole;
    const std::string password = kRolePassword;
    const std::string database = ServerDatabaseName("hq");
    ASSERT_EQ(MakePasswordRole(), "");
    ASSERT_EQ(AsServerOwner("GRANT ALL ON ALL TABLES IN SCHEMA public TO " + role, database), "");
    const fs::path passwordFile = m_folder / "login.pgpass";
    std::ofstream(passwordFile) << "";
    fs::permissions(passwordFile, fs::perms::owner_read | fs::perms::owner_write);
    setenv("PGPASSFILE", passwordFile.c_str(), 1);
    CFileHelper::WriteString(".\\config\\upconfig.txt",
                             CString("provider = SQLOLEDB\r\nSERVER = " + TestServer() + "\r\nUID = " + role +
                                     "\r\ndatabase = hq\r\ndatabaseconn = "
                                     "Provider=SQLOLEDB.1;Initial Catalog=" +
                                     database + ";Data Source=" + TestServer() + ";User ID=" + role + "\r\n"),
                             FALSE);
    Run("insert into ESTATE (ID, NAME) values ('e1', '东苑')");
    const rowgate::ServerAddress address = rowgate::ParseServerAddress(TestServer());
    m_atPause = [&](int pause) {
        if (pause > 4)
            throw std::runtime_error("the head office never took the login");
        if (pause == 2) {
            // libpq's own form: a backslash or a colon in the password is escaped.
            std::string escaped;
            for (char c : password)
                escaped += (c == '\\' || c == ':') ? std::string("\\") + c : std::string(1, c);
            std::ofstream(passwordFile) << address.host << ":" << (address.port.empty() ? "*" : address.port)
                                        << ":*:" << role << ":" << escaped << "\n";
        }
    };
    testing::internal::CaptureStderr();
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    service.RunPasses(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    unsetenv("PGPASSFILE");
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1||东苑||S1"}));
    const std::vector<std::string> log = LogEntries();
    EXPECT_EQ(std::count(log.begin(), log.end(), kFailed), 1);
    std::string text;
    for (const std::string& entry : log)
        text += entry;
    EXPECT_EQ(text.find("with;semi"), std::string::npos);
    EXPECT_EQ(errors.find("with;semi"), std::string::npos);
}

// The head office is away at start: the service waits for it, and the rows
// of the office reach it once it is back.
TEST_F(UploadServiceTest, AHeadOfficeAwayAtStartIsWaitedFor)
{
    Run("insert into ESTATE (ID, NAME) values ('e1', '东苑')");
    SendHeadOfficeAway();
    m_atPause = [this](int pause) {
        if (pause == 3)
            BringHeadOfficeBack();
    };
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    const std::vector<std::string> log = LogEntries();
    const std::vector<std::string> expected = {
        "服务正在连接数据库……\r\n", "连接数据库成功……\r\n", "服务正在连接远程数据库……\r\n", kFailed, kFailed,
        "连接远程数据库成功……\r\n"};
    EXPECT_EQ(log, expected);
    service.RunPasses(1);
    ASSERT_TRUE(CAdoUtil::Connect(m_office, CString(ConnectionText("hq"))));
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1||东苑||S1"}));
    EXPECT_EQ(m_pauses.back(), 120000);
}

// The head office goes away during a pass and is back at the next pause
// (the pass's own, or the wait for a head-office connection that a server
// ended): nothing is flagged sent until a pass reaches it.
TEST_F(UploadServiceTest, PassesThatCannotReachTheHeadOfficeSendOnceItIsBack)
{
    Run("insert into ESTATE (ID, NAME) values ('e1', '东苑')");
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    SendHeadOfficeAway();
    bool back = false;
    m_atPause = [this, &back](int) {
        if (!std::exchange(back, true))
            BringHeadOfficeBack();
    };
    service.RunPasses(1);
    EXPECT_GT(service.Engine().GetErrorCount(), 0);
    EXPECT_EQ(Value("select count(*) from estate where isup = 1"), "0");
    service.RunPasses(1);
    ASSERT_TRUE(CAdoUtil::Connect(m_office, CString(ConnectionText("hq"))));
    EXPECT_EQ(Office("ZVPA_PM_AREA"), (std::vector<std::string>{"e1||东苑||S1"}));
    EXPECT_EQ(Value("select count(*) from estate where isup = 1"), "1");
}

// More than 20 counted failures reopen the work connection and start the
// count anew; fewer leave it alone.
TEST_F(UploadServiceTest, ManyFailuresReopenTheWorkConnectionOnce)
{
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    for (int k = 0; k < 21; ++k)
        Run("insert into updateinfo (id, state, tb, fn, va, ids) values ('q" + std::to_string(k) +
            "', 'update', 'nosuchtable', 'x', 'y', 'a')");
    service.RunPasses(1);
    EXPECT_EQ(service.Engine().GetErrorCount(), 0);
    EXPECT_TRUE(service.WorkConnection().IsOpen());
    Run("delete from updateinfo where id <> 'q0'");
    service.RunPasses(2);
    EXPECT_EQ(service.Engine().GetErrorCount(), 2);
}

TEST_F(UploadServiceTest, EveryFortiethPassReconnectsTheHeadOffice)
{
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    const auto reconnections = [] {
        const std::vector<std::string> log = LogEntries();
        return std::count(log.begin(), log.end(), "服务正在连接远程数据库……\r\n");
    };
    service.RunPasses(39);
    EXPECT_EQ(reconnections(), 1);
    service.RunPasses(1);
    EXPECT_EQ(reconnections(), 2);
    EXPECT_EQ(LogEntries().back(), "连接远程数据库成功……\r\n");
    service.RunPasses(40);
    EXPECT_EQ(reconnections(), 3);
}

// Only the plain files directly in the updater's folder beside the
// installation folder go, each named in the log.
TEST_F(UploadServiceTest, TheUpdatersFolderLosesItsPlainFilesOnly)
{
    const fs::path folder = m_folder / "vtupdate";
    fs::create_directories(folder / "keep");
    fs::create_directories(m_folder / "install");
    std::ofstream(folder / "a.exe") << "a";
    std::ofstream(folder / "b.txt") << "b";
    std::ofstream(folder / "keep" / "c.txt") << "c";
    std::ofstream(m_folder / "elsewhere.txt") << "d";
    fs::create_symlink(m_folder / "elsewhere.txt", folder / "link.txt");
    CUploadService service = Service();
    ASSERT_TRUE(service.StartUp());
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        left.push_back(entry.path().lexically_relative(folder).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keep", "keep/c.txt", "link.txt"}));
    EXPECT_TRUE(fs::exists(m_folder / "elsewhere.txt"));
    std::vector<std::string> log = LogEntries();
    ASSERT_GE(log.size(), 2u);
    std::sort(log.begin(), log.begin() + 2);
    EXPECT_EQ(log[0], "删除更新文件" + (folder / "a.exe").string() + "\r\n");
    EXPECT_EQ(log[1], "删除更新文件" + (folder / "b.txt").string() + "\r\n");
}

}  // namespace upload_service_test
