// The program as the office runs it: no arguments, the installation's files
// in its current folder, every pause shortened by the test.
#include "UploadFixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>

#include <chrono>
#include <thread>

namespace sync_uploader_program_test {

// Runs the program as a separate process on the fixture's databases and judges it from outside, by
// its two output streams, its exit and the rows in the head office. What ToldUntil reads is taken
// off the error stream, so a test must check the returned text and cannot read it again.
class SyncUploaderProgramTest : public UploadFixture {
protected:
    void Start(QProcess& process)
    {
        // The environment set here replaces the inherited one, so the divisor is added to a copy
        // of the test's own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SYNCUPLOADER_TIME_DIVISOR", "1000");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(m_folder.string()));
        process.start(QString(ESTATE_HOME) + "/SyncUploader", QStringList());
        ASSERT_TRUE(process.waitForStarted());
    }

    // What the service has told its console's error stream, read until a line
    // (after the time) ends with the text, or for at most 20 s.
    static std::string ToldUntil(QProcess& process, const std::string& text)
    {
        // waitForReadyRead watches the current channel, which is standard output unless changed.
        // The 20 s apply to each wait for new output; when a wait fails, also because the process
        // has ended, the text gathered so far is returned.
        process.setReadChannel(QProcess::StandardError);
        std::string told;
        while (told.find(" SyncUploader: " + text + "\n") == std::string::npos && process.waitForReadyRead(20000))
            told += process.readAllStandardError().toStdString();
        return told;
    }

    bool WaitFor(const std::string& sql, const std::string& value)
    {
        // 300 tries 50 ms apart give the service at least 15 s to deliver the row.
        for (int k = 0; k < 300; ++k) {
            if (Value(sql, &m_office) == value)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(SyncUploaderProgramTest, WithTheSwitchOffItEndsAfterConnecting)
{
    QProcess process;
    Start(process);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput().toStdString(), "Hello from MFC!\n");
    const std::string told = process.readAllStandardError().toStdString();
    for (const std::string& line :
         {"started in " + m_folder.string() +
              "; it sends the current account set of config/config.txt to the head office of config/upconfig.txt "
              "every 120 s while the account set's isupdate reads TRUE; log: upload.Log",
          std::string("connected to the current account set of config/config.txt"),
          std::string("the account set's isupdate does not read TRUE: nothing to send; the service ends")})
        EXPECT_NE(told.find(" SyncUploader: " + line + "\n"), std::string::npos) << told;
    EXPECT_EQ(Value("select count(*) from ZVPA_PM_AREA", &m_office), "0");
}

// Each console event ends the service itself, with code 0, after its line.
TEST_F(SyncUploaderProgramTest, ItUploadsUntilAConsoleEventEndsIt)
{
    Run("update config set va = 'TRUE' where name = 'isupdate'");
    const struct {
        int signal;
        const char* line;
    } events[] = {{SIGINT, "Ctrl-C event\n\n"}, {SIGHUP, "Ctrl-Close event\n\n"}, {SIGTERM, "Ctrl-Logoff event\n\n"}};
    int round = 0;
    for (const auto& event : events) {
        SCOPED_TRACE(event.line);
        // Each round starts a new process and needs a row that no earlier round has sent: e0, e1,
        // e2.
        const std::string id = "e" + std::to_string(round++);
        Run("insert into ESTATE (ID, NAME) values ('" + id + "', '东苑')");
        QProcess process;
        Start(process);
        EXPECT_TRUE(WaitFor("select count(*) from ZVPA_PM_AREA where id = '" + id + "'", "1"));
        // The row can show up before its pass has ended; waiting for this line too puts the signal
        // after a whole pass. Nothing was read from the stream before, so the text also holds the
        // earlier line about the connection.
        const std::string told = ToldUntil(process, "upload pass done");
        EXPECT_NE(told.find(" SyncUploader: connected to the head office of config/upconfig.txt\n"), std::string::npos)
            << told;
        EXPECT_NE(told.find(" SyncUploader: upload pass done\n"), std::string::npos) << told;
        ::kill(pid_t(process.processId()), event.signal);
        ASSERT_TRUE(process.waitForFinished(20000));
        // A process ended by a signal's default action would be reported as CrashExit, so this
        // shows that the service handled the event itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardOutput().toStdString(), std::string("Hello from MFC!\n") + event.line);
    }
}

}  // namespace sync_uploader_program_test
