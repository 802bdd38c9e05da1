/*
 * Starts the real DuesWatch program in a temporary installation and watches it from outside:
 * through its log, its console files and the account set it works on. Start launches it, WaitFor
 * polls until an expected effect shows, and Stop sends a signal and collects the exit status. The
 * tests follow the service from waiting for its configuration through a lost connection to its
 * end, and check how a restore treats a database it has open. Since the program runs on its own
 * time, expected effects are polled for rather than read once.
 */
#include "testsupport/AccountSetFixture.h"

#include "platform/afx/CString.h"
#include "platform/dbadmin/DbAdminError.h"
#include "platform/dbadmin/ServerConnection.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace service_process_test {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Gbk(const char* text)
{
    // The log is in the Chinese code page, so an expected text is turned into the same bytes
    // before it is searched for.
    return ToGbk(CString(text)).GetString();
}

class ServiceProcess : public TemporaryInstallation {
protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        // Start passes this folder as XDG_RUNTIME_DIR, so it is made before any program runs.
        std::filesystem::create_directories(m_folder / "runtime");
    }

    // A program left running by a failed check is ended with the test.
    void TearDown() override
    {
        // A result of 0 means that the child still runs. One that Stop has already collected gives
        // -1 and is passed over, so no signal goes to its old number.
        for (pid_t pid : m_running)
            if (waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        TemporaryInstallation::TearDown();
    }

    // The program with the installation as its argument, its waits divided by
    // 1000 (the start delay becomes 60 ms), its console in console.txt (the
    // error stream in console.txt.err), and a single-instance lock of its own test.
    pid_t Start(const std::string& console = "console.txt")
    {
        const std::string program = std::string(ESTATE_HOME) + "/DuesWatch";
        const std::string folder = m_folder.string();
        // The program gets these three variables and nothing of the test's own environment. The
        // pointers in envp lead into these strings, so the vector must stay unchanged until
        // posix_spawn has returned.
        std::vector<std::string> environment = {"DUESWATCH_TIME_DIVISOR=1000",
                                                "XDG_RUNTIME_DIR=" + (m_folder / "runtime").string(), "LC_ALL=C.UTF-8"};
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncating gives each start a fresh console file, so text found there comes from the
        // latest program started under that name.
        posix_spawn_file_actions_addopen(&actions, 1, (m_folder / console).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (m_folder / (console + ".err")).c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        m_running.push_back(pid);
        return pid;
    }

    static bool WaitFor(const std::function<bool()>& condition)
    {
        // 1000 tries 10 ms apart allow about ten seconds. The check after the loop catches a
        // condition that came true during the last sleep.
        for (int i = 0; i < 1000; ++i) {
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
    }

    static int Stop(pid_t pid, int signal)
    {
        kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        // Ending by the signal and exiting with 128 plus its number give the same result, so
        // SIGINT yields 130 either way.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<pid_t> m_running;

    std::string Log() const { return ReadFile(m_folder / "DuesWatch.Log"); }
    bool Logged(const char* text) const { return Log().find(Gbk(text)) != std::string::npos; }
    // Whether the service has told its console the line (after the time).
    bool Told(const std::string& line) const
    {
        // The leading blank ends the time and the newline ends the message, so a line that merely
        // begins with the text does not count.
        return ReadFile(m_folder / "console.txt.err").find(" DuesWatch: " + line + "\n") != std::string::npos;
    }

    void WriteConfig(const std::string& accountSet)
    {
        std::filesystem::create_directories(m_folder / "config");
        // DatabaseConnection names the key whose line holds the connection text, here Estate.
        std::ofstream(m_folder / "config" / "config.txt", std::ios::binary)
            << "DatabaseConnection = Estate\r\nEstate = " << ConnectionText(accountSet) << "\r\n";
    }
};

TEST_F(ServiceProcess, WaitsForItsConfigurationConnectsAndComputes)
{
    ASSERT_EQ(CreateAccountSet("estate"), "");
    const pid_t pid = Start();
    ASSERT_TRUE(WaitFor([&] { return Logged("服务正在启动……\r\n"); }));
    EXPECT_TRUE(WaitFor([&] {
        return Told("started in " + m_folder.string() + "; the first pass follows in 60 s; log: DuesWatch.Log");
    }));

    // A second instance ends at once, writing nothing.
    const pid_t second = Start("second.txt");
    int status = -1;
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Without config.txt it keeps waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The 200 ms are well past the shortened start delay of 60 ms, so the missing line is due to
    // the missing configuration and not to the delay. The exact log size shows that waiting itself
    // is not logged.
    EXPECT_FALSE(Logged("服务已启动"));
    EXPECT_EQ(Log().size(), 19 + Gbk("服务正在启动……\r\n").size());
    EXPECT_TRUE(Told("waits for config/config.txt"));

    // A missing account set: the failure is logged per attempt until it exists.
    WriteConfig("later");
    ASSERT_TRUE(WaitFor([&] { return Logged("服务已启动……\r\n"); }));
    ASSERT_TRUE(WaitFor([&] { return Logged("数据库连接不上，请查看您的网络是否连通，\r\n"); }));
    EXPECT_TRUE(WaitFor(
        [&] { return Told("cannot connect to the current account set of config/config.txt; next try in 0 s"); }));
    // Made aside and moved into place whole, so the service never sees it half made.
    ASSERT_EQ(CreateAccountSet("staging"), "");
    ASSERT_EQ(MoveAccountSet("staging", "later"), "");
    ASSERT_TRUE(WaitFor([&] { return Logged("连接数据库成功，进入计算模式……\r\n"); }));
    ASSERT_TRUE(WaitFor([&] { return Logged(": 欠费计算完毕！\r\n"); }));
    EXPECT_TRUE(WaitFor([&] { return Told("connected to the current account set of config/config.txt"); }));
    EXPECT_TRUE(WaitFor([&] { return Told("pass done: arrears computed for every room"); }));
    CAdoConnection later;
    ASSERT_TRUE(CAdoUtil::Connect(later, CString(ConnectionText("later"))));
    // The finishing line in the log does not prove that the date has been stored yet, so the key
    // is polled as well.
    EXPECT_TRUE(WaitFor(
        [&] { return Value("select count(*) from config where name = 'LODate' and va <> ''", &later) == "1"; }));

    // A refused pass drops the connection; the next cycle connects anew and succeeds.
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(
        "create trigger refuse before update on usercharge begin select raise(abort, 'refused'); end; "
        "insert into ownerinfo(id, name) values('o1', 'x'); "
        "insert into room(id, num, buildarea, ownerid) values('r1', 'A-1', '10', 'o1'); "
        "insert into chargeitem(id, name, chargetype, unitprice, dis, stop) values('c', 'f', '物业费', '1', 100, '0'); "
        "insert into usercharge(id, roomid, chargetype, style, bdate) values('u', 'A-1', 'f', '物业费', '2009-01-01'); "
        "update config set va = 'A-1,' where name = 'ChargeRoomID'",
        &later));
    ASSERT_TRUE(WaitFor([&] { return Logged(": 欠费中遇到连接错误终止！\r\n"); }));
    EXPECT_TRUE(WaitFor([&] { return Told("the pass stopped: the database could not be reached; connecting anew"); }));
    const auto connects = [&] {
        const std::string log = Log();
        const std::string text = Gbk("连接数据库成功");
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    };
    // The first connection accounts for one entry and the one after the refused pass for the
    // second. Only then is the trigger dropped, so the recovery is seen before the cause is gone.
    ASSERT_TRUE(WaitFor([&] { return connects() >= 2; }));
    ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql("drop trigger refuse", &later));
    // An empty queue means that a pass has finished the room, so the arrears can be read right
    // after it without polling.
    ASSERT_TRUE(WaitFor([&] { return Value("select va from config where name = 'ChargeRoomID'", &later).empty(); }));
    EXPECT_NE(Value("select count(*) from oweinfo where roomid = 'A-1'", &later), "0");
    EXPECT_TRUE(WaitFor([&] { return Told("pass done: arrears computed for the rooms the desks queued"); }));

    // Every log line is the time, then the message.
    const std::string log = Log();
    EXPECT_EQ(log.substr(4, 1) + log.substr(7, 1) + log.substr(10, 1) + log.substr(13, 1), "-- :");
    const size_t computing = log.find(Gbk(": 开始计算欠费……\r\n"));
    ASSERT_NE(computing, std::string::npos);
    // The text searched for starts with the colon after the time, so the 19 bytes before it are
    // the whole stamp. Its separators sit at 4, 7, 10, 13 and 16.
    const std::string stamp = log.substr(computing - 19, 19);
    EXPECT_EQ(stamp.substr(4, 1) + stamp.substr(7, 1) + stamp.substr(10, 1) + stamp.substr(13, 1) + stamp.substr(16, 1),
              "-- ::");

    EXPECT_EQ(Stop(pid, SIGINT), 128 + SIGINT);
    // The lines that Told looks for go to the error stream, so standard output holds the event
    // text alone. Stop has waited for the program to end, so the file is complete.
    EXPECT_EQ(ReadFile(m_folder / "console.txt"), "Ctrl-C event\n\n");
}

// A restore of the account set while the service has it open is refused
// and names the service, on this computer by its mark and on a server by the
// name its connection gives, with how to end it; once it has ended the
// restore goes through.
TEST_F(ServiceProcess, ARestoreWhileItRunsNamesItAndHowToEndIt)
{
    ASSERT_EQ(CreateAccountSet("estate"), "");
    const bool embedded = TestServer().empty();
    const CString database(embedded ? "estate" : ServerDatabaseName("estate"));
    dbadmin::ServerConnection console;
    console.SetLoginSecure(true);
    console.Connect(embedded ? "(local)" : TestServer(), "", "");
    // The backup is taken before the service starts, while the service does not yet have the
    // database open.
    console.BackupDatabase(database, "estate.bak");
    WriteConfig("estate");
    const pid_t pid = Start();
    ASSERT_TRUE(WaitFor([&] { return Told("connected to the current account set of config/config.txt"); }));

    // If no exception comes, the text stays empty and the comparison below fails, so a restore
    // that goes through is noticed too.
    std::string refusal;
    try {
        console.RestoreDatabase("estate.bak", database);
    } catch (const dbadmin::DbAdminError& error) {
        refusal = error.what();
    }
    EXPECT_EQ(refusal,
              "数据库“" + database.toStdString() + "”正在使用，无法还原：" +
                  (embedded ? "本机正在运行欠费服务 DuesWatch。" : "服务器上还有欠费服务 DuesWatch 连接着它。") +
                  "请先关闭它（在欠费服务的窗口中按 Ctrl-C），再重新还原。");

    // Stop returns only after the process has ended, so the service no longer holds the database
    // when the restore is tried again.
    EXPECT_EQ(Stop(pid, SIGINT), 128 + SIGINT);
    EXPECT_NO_THROW(console.RestoreDatabase("estate.bak", database));
}

struct SignalCase {
    int signal;
    const char* console;
};

TEST_F(ServiceProcess, ConsoleEventsPrintTheirText)
{
    const SignalCase cases[] = {
        {SIGINT, "Ctrl-C event\n\n"}, {SIGTERM, "Ctrl-Logoff event\n\n"}, {SIGHUP, "Ctrl-Close event\n\n"}};
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.signal);
        const pid_t pid = Start();
        // The signal is sent only after the first log line, when the program is known to be up.
        ASSERT_TRUE(WaitFor([&] { return Logged("服务正在启动……\r\n"); }));
        EXPECT_EQ(Stop(pid, c.signal), 128 + c.signal);
        EXPECT_EQ(ReadFile(m_folder / "console.txt"), c.console);
        // Without this the next case would find the old starting line at once and send its signal
        // too early.
        std::filesystem::remove(m_folder / "DuesWatch.Log");
    }
}

}  // namespace service_process_test
