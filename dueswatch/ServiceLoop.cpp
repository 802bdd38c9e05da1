/*
 * Connects to the configured database and then runs passes for the life of the process, pausing
 * five seconds after each cycle. Before every pass ConnectDatabase compares the configured
 * connection text with lastConnection and returns at once if it is unchanged. A new connection
 * clears stateRead, so the state is read again before a pass runs on it. A pass that loses the
 * connection empties lastConnection, which forces the next cycle to connect.
 */
#include "dueswatch/ServiceLoop.h"

#include "dueswatch/CDuesWatch.h"
#include "dueswatch/DuesLog.h"
#include "platform/confstore/AppConfig.h"
#include "platform/rowgate/RowGate.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

CString ConnectionFromConfig(const CString& configPath)
{
    CAppConfig& config = CAppConfig::GetAppConfig();
    config.Open(configPath);
    // Looked up in two steps: the value of DatabaseConnection is itself the name of the entry
    // holding the connection text.
    return config.GetValue(config.GetValue("DatabaseConnection"));
}

void TellPass(DuesPass pass, BOOL connectionLost)
{
    if (connectionLost) {
        TellConsole("the pass stopped: the database could not be reached; connecting anew");
        return;
    }
    switch (pass) {
    case DuesPass::Idle: break;
    case DuesPass::Warnings: TellConsole("pass done: warnings rebuilt"); break;
    case DuesPass::AllRooms: TellConsole("pass done: arrears computed for every room"); break;
    case DuesPass::QueuedRooms: TellConsole("pass done: arrears computed for the rooms the desks queued"); break;
    }
}

}  // namespace

void ServiceTimings::Sleep(long long milliseconds) const
{
    // Counted in microseconds so that short pauses survive the division: 10 ms with a divisor of
    // 1000 is 10 microseconds, not 0.
    std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 1000 / divisor));
}

ServiceTimings TimingsFromEnvironment()
{
    ServiceTimings timings;
    // Anything not read as a positive number leaves the divisor at 1, so Sleep cannot divide by
    // zero.
    if (const char* divisor = std::getenv("DUESWATCH_TIME_DIVISOR"); divisor && std::atoll(divisor) > 0)
        timings.divisor = std::atoll(divisor);
    return timings;
}

CString ConfigPath()
{
    return g_strWorkDir + "/config/config.txt";
}

long long BackOffMilliseconds(int failures)
{
    // The steps add up: 10 ms after the first failure, 60,010 ms after the 2nd to 5th, 240,010 ms
    // after the 6th to 10th and 840,010 ms from the 11th on.
    long long wait = 10;
    if (failures > 10)
        wait += 600000;
    if (failures > 5)
        wait += 180000;
    if (failures > 1)
        wait += 60000;
    return wait;
}

BOOL ConnectDatabase(const CString& configPath, CString& lastConnection, const ServiceTimings& timings)
{
    CString connection = ConnectionFromConfig(configPath);
    // An empty text does not count as unchanged; it goes on to the retry loop, which waits for a
    // usable one.
    if (!connection.IsEmpty() && connection == lastConnection)
        return FALSE;
    WriteLog("服务正在连接数据库……\r\n");
    CAdoUtil::SetMsgModel(0);
    for (int failures = 1;; ++failures) {
        if (!connection.IsEmpty() && CAdoUtil::SetDefaultConnection(connection)) {
            lastConnection = connection;
            WriteLog("连接数据库成功，进入计算模式……\r\n");
            TellConsole("connected to the current account set of config/config.txt");
            return TRUE;
        }
        WriteLog("数据库连接不上，请查看您的网络是否连通，\r\n并确认您应用程序配置文件中的数据库连接是否正确！\r\n");
        CString retry;
        retry.Format("cannot connect to the current account set of config/config.txt; next try in %lld s",
                     (BackOffMilliseconds(failures) + 500) / 1000);
        TellConsole(retry);
        timings.Sleep(BackOffMilliseconds(failures));
        // Read again after each wait, so a corrected configuration takes effect without a restart.
        connection = ConnectionFromConfig(configPath);
    }
}

void RunService(const ServiceTimings& timings)
{
    TellConsole("started in " + g_strWorkDir + "; the first pass follows in 60 s; log: DuesWatch.Log");
    timings.Sleep(60000);
    if (!std::filesystem::exists(ConfigPath().toStdString()))
        TellConsole("waits for config/config.txt");
    while (!std::filesystem::exists(ConfigPath().toStdString()))
        timings.Sleep(10);
    WriteLog("服务已启动……\r\n");
    CDuesWatch watch;
    CString lastConnection;
    BOOL stateRead = FALSE;
    for (;;) {
        if (ConnectDatabase(ConfigPath(), lastConnection, timings))
            stateRead = FALSE;
        // If the state cannot be read, this cycle runs no pass and the next one tries again.
        if (!stateRead)
            stateRead = watch.ReadState();
        if (stateRead) {
            const DuesPass pass = watch.RunPass();
            TellPass(pass, watch.ConnectionLost());
            if (watch.ConnectionLost()) {
                // A pass that could not reach the database drops the connection,
                // so that the next cycle connects anew.
                CAdoUtil::ReleaseConnection();
                lastConnection.Empty();
            }
        }
        timings.Sleep(5000);
    }
}
