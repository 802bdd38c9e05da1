/*
 * Prepares the upload engine's connections and then drives its passes. StartUp has to return TRUE
 * before RunPasses is called, because it creates m_engine and opens the connections the passes
 * work on. Each connection routine logs a failure, tells the console, waits through m_pause and
 * tries again, so none of them returns without a connection. m_settings holds the head office's
 * connection text, while the account set's text is looked up in the shared configuration object
 * each time it is needed. Error and pass counts decide when the loop opens a connection again.
 */
#include "uploader/CUploadService.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/InstallPaths.h"
#include "platform/confstore/AppConfig.h"
#include "platform/rowgate/RowGate.h"
#include "uploader/UploadLog.h"

#include <filesystem>

namespace {

constexpr char kUploadSettingsFile[] = ".\\config\\upconfig.txt";
constexpr long kConnectNumber = 4000;
constexpr long long kPassPause = 120000;
constexpr int kPassesPerRemoteReconnect = 40;
constexpr int kErrorsBeforeReconnect = 20;

const char* const kConnectFailed =
    "数据库连接不上，请查看您的网络是否连通，\r\n并确认您应用程序配置文件中的数据库连接是否正确！\r\n";

// The account set's connection text: DatabaseConnection names the key that holds it.
CString AccountSetConnection()
{
    const CAppConfig& config = CAppConfig::GetAppConfig();
    return config.GetValue(config.GetValue("DatabaseConnection"));
}

const char* const kAccountSet = "the current account set of config/config.txt";
const char* const kHeadOffice = "the head office of config/upconfig.txt";

void TellRetry(const char* what, long long pause)
{
    // Adding 500 rounds to the nearest second: a pause of 10 ms prints as 0 s, one of 60010 ms as
    // 60 s.
    CString line;
    line.Format("cannot connect to %s; next try in %lld s", what, (pause + 500) / 1000);
    TellConsole(line);
}

}  // namespace

CUploadService::CUploadService(UploadPause pause) : m_pause(std::move(pause)) {}

long long CUploadService::BackOffMilliseconds(int failures)
{
    // The steps add up instead of replacing each other: failure 1 waits 10 ms, failures 2 to 5
    // wait 60010 ms, 6 to 10 wait 240010 ms, and from the 11th on it is 840010 ms.
    long long wait = 10;
    if (failures > 10)
        wait += 600000;
    if (failures > 5)
        wait += 180000;
    if (failures > 1)
        wait += 60000;
    return wait;
}

BOOL CUploadService::StartUp()
{
    TellConsole("started in " + CString(std::filesystem::current_path().string()) +
                "; it sends the current account set of config/config.txt to the head office of "
                "config/upconfig.txt every 120 s while the account set's isupdate reads TRUE; log: upload.Log");
    m_pause(1000);
    // The log goes first, so that it keeps the clean-up's entries of this run.
    std::error_code error;
    // The error_code overload keeps a missing log, as on a first run, from ending the start with
    // an exception.
    std::filesystem::remove("upload.Log", error);
    CleanUpdateFolder();
    // The values are copied out before ConnectDatabase opens another file in the same
    // configuration object; the later look-ups of the account set's text need that other file to
    // be opened last.
    m_settings = UploadSettings::Read(kUploadSettingsFile);
    ConnectDatabase();
    // Needs the account set's connection text, so it comes after ConnectDatabase.
    m_ownHeadOffice = !m_settings.ReachedThrough(AccountSetConnection());
    // The engine gets the address of m_remote before that connection is open. Later reconnections
    // reuse the same object, so the pointer stays valid. A null pointer means that the head office
    // is written through the work connection.
    m_engine = std::make_unique<CUploadEngine>(m_settings, m_ownHeadOffice ? &m_remote : nullptr);
    // The comparison is exact, so "true" or an empty answer also ends the service, before the two
    // further connections are opened.
    if (CAdoUtil::ExecuteString("select va from config where name = 'isupdate'") != "TRUE") {
        TellConsole("the account set's isupdate does not read TRUE: nothing to send; the service ends");
        return FALSE;
    }
    ConnectRemoteDatabase(m_settings.connection, m_remote);
    ConnectSecondDatabase(m_work);
    return TRUE;
}

// The updater's folder "vtupdate" beside the installation folder: its plain
// files go, each named in the log; folders, links and anything else stay.
void CUploadService::CleanUpdateFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // An installation folder /srv/app, given without a trailing separator, leads to /srv/vtupdate.
    const fs::path folder =
        (fs::path(GetInstallationFolder().toStdString()).lexically_normal().parent_path() / "vtupdate");
    // If the folder does not exist, the iterator starts at its end and the loop does nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code fileError;
        // is_regular_file follows links, so a link to a plain file would pass without the second
        // test.
        if (!entry.is_regular_file(fileError) || entry.is_symlink(fileError))
            continue;
        // True only when the file was really deleted; a file that cannot be removed is passed over
        // without a log entry.
        if (fs::remove(entry.path(), fileError))
            WriteLog(kUploadLogFile, "删除更新文件" + CString(entry.path().string()) + "\r\n");
    }
}

void CUploadService::ConnectDatabase()
{
    WriteLog(kUploadLogFile, "服务正在连接数据库……\r\n");
    CAdoUtil::SetMsgModel(0);
    for (int failures = 1;; ++failures) {
        // Opened again before each attempt, so that the connection text is looked up anew and not
        // just once before the loop.
        CAppConfig::GetAppConfig().Open(install::kConfigFile);
        const CString connection = AccountSetConnection();
        // An empty text counts as a failed attempt without a connection being tried.
        if (!connection.IsEmpty() && CAdoUtil::SetDefaultConnection(connection))
            break;
        WriteLog(kUploadLogFile, kConnectFailed);
        TellRetry(kAccountSet, BackOffMilliseconds(failures));
        m_pause(BackOffMilliseconds(failures));
    }
    WriteLog(kUploadLogFile, "连接数据库成功……\r\n");
    TellConsole(CString("connected to ") + kAccountSet);
}

void CUploadService::ConnectRemoteDatabase(const CString& connectionText, CAdoConnection& connection)
{
    WriteLog(kUploadLogFile, "服务正在连接远程数据库……\r\n");
    if (connection.IsOpen())
        connection.Close();
    // The attempt is made in the loop condition, so a first success costs no pause and the first
    // failure is counted as 1.
    for (int failures = 1; !CAdoUtil::Connect(connection, connectionText, kConnectNumber); ++failures) {
        WriteLog(kUploadLogFile, kConnectFailed);
        TellRetry(kHeadOffice, BackOffMilliseconds(failures));
        m_pause(BackOffMilliseconds(failures));
    }
    WriteLog(kUploadLogFile, "连接远程数据库成功……\r\n");
    TellConsole(CString("connected to ") + kHeadOffice);
}

void CUploadService::ConnectSecondDatabase(CAdoConnection& connection)
{
    if (connection.IsOpen())
        connection.Close();
    // The text is looked up again for each attempt, but unlike in ConnectDatabase the
    // configuration file is not opened again.
    for (int failures = 1; !CAdoUtil::Connect(connection, AccountSetConnection(), kConnectNumber); ++failures) {
        // The leading 3 tells this routine's failures from those of the other two in the log.
        WriteLog(kUploadLogFile, CString("3") + kConnectFailed);
        TellRetry(kAccountSet, BackOffMilliseconds(failures));
        m_pause(BackOffMilliseconds(failures));
    }
}

// A head-office connection that no longer answers (its server restarted, say)
// is reopened before the next pass rather than after the fortieth.
void CUploadService::KeepHeadOfficeConnected()
{
    // An answer other than 1 leads to the reconnection; a failed pass with a working connection
    // leaves it open.
    if (CAdoUtil::ExecuteString("select 1", &m_remote) != "1")
        ConnectRemoteDatabase(m_settings.connection, m_remote);
}

void CUploadService::RunPasses(int count)
{
    for (int pass = 0; pass < count; ++pass) {
        // Taken before both engine steps, because the engine's count runs on from pass to pass and
        // only the difference shows whether this pass failed.
        const int errors = m_engine->GetErrorCount();
        m_engine->RunUploadPass(&m_work);
        m_engine->ReplayUpdateInfo(&m_work);
        const bool failed = m_engine->GetErrorCount() > errors;
        TellConsole(failed ? "upload pass done, with failures (see upload.Log)" : "upload pass done");
        if (failed && m_ownHeadOffice)
            KeepHeadOfficeConnected();
        // Tests the running total, not this pass's share: 15 errors before the pass and 6 in it
        // make 21 and reopen the work connection, while a total of exactly 20 does not.
        if (m_engine->GetErrorCount() > kErrorsBeforeReconnect) {
            ConnectSecondDatabase(m_work);
            // Counted anew after the reconnection, so that one bad spell does
            // not reopen the connection after every later pass.
            m_engine->ResetErrorCount();
        }
        m_pause(kPassPause);
        // m_passes is a member, so the count carries over between calls with a count of 1. Forty
        // pauses of 120 s put at least 80 minutes between these reopenings, and each comes after
        // the pause, right before the next pass.
        if (++m_passes == kPassesPerRemoteReconnect) {
            ConnectRemoteDatabase(m_settings.connection, m_remote);
            m_passes = 0;
        }
    }
}
