#include "launcher/LaunchToken.h"
#include "platform/afx/Process.h"
#include "testsupport/TemporaryInstallation.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace launch_process_test {

namespace fs = std::filesystem;

// The shell started by a launcher in this installation: found by its program
// name and its current folder, so no other shell is ever touched.
DWORD ShellOf(const fs::path& folder)
{
    for (DWORD id : EnumProcesses()) {
        std::error_code error;
        const fs::path cwd = fs::read_symlink("/proc/" + std::to_string(id) + "/cwd", error);
        if (!error && cwd == folder && GetProcessImageName(id) == CString("VtFrameWork"))
            return id;
    }
    return 0;
}

class LaunchProcessTest : public TemporaryInstallation {
protected:
    void TearDown() override
    {
        if (m_shell) {
            kill(static_cast<pid_t>(m_shell), SIGKILL);
            for (int i = 0; i < 100 && fs::exists("/proc/" + std::to_string(m_shell)); ++i)
                QThread::msleep(50);
        }
        TemporaryInstallation::TearDown();
    }

    // An installation that hands off at once: it has its configuration.
    void WriteConfiguredInstallation()
    {
        const fs::path home(ESTATE_HOME);
        fs::create_directories(m_folder / "config");
        fs::create_directories(m_folder / "run");
        fs::copy(home / "config" / "MyView.xml", m_folder / "config" / "MyView.xml");
        fs::copy(home / "resources", m_folder / "resources", fs::copy_options::recursive);
        fs::copy(home / "skins", m_folder / "skins", fs::copy_options::recursive);
        std::ofstream(m_folder / "config" / "config.txt", std::ios::binary)
            << "DataBases = estate\r\nDatabaseConnection = DatabaseConnectionestate\r\n"
               "DatabaseConnectionestate = Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)\r\n"
               "Skin = LE4-DEFAULT\r\nXmlName = MyView\r\nApplicationName = estate\r\n";
    }

    // Starts the program with the installation as current folder, off screen.
    void Start(QProcess& process, const QString& program, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_folder / "run").string()));
        process.setProcessEnvironment(environment);
        // The shell inherits these; a pipe closed with the launcher would end it at its first message.
        process.setStandardOutputFile(QString::fromStdString((m_folder / "output.log").string()));
        process.setStandardErrorFile(QString::fromStdString((m_folder / "output.log").string()));
        process.setWorkingDirectory(QString::fromStdString(m_folder.string()));
        process.start(program, arguments);
    }

    // Waits for the shell to start and take the hand-off file.
    void AwaitShellWithItsFile()
    {
        for (int i = 0; i < 200 && !(m_shell = ShellOf(m_folder)); ++i)
            QThread::msleep(50);
        ASSERT_NE(m_shell, 0U) << "no shell runs in " << m_folder;
        for (int i = 0; i < 200 && fs::exists(m_folder / kHandOffFile); ++i)
            QThread::msleep(50);
        EXPECT_FALSE(fs::exists(m_folder / kHandOffFile));
    }

    DWORD m_shell = 0;
};

const QString kLauncher = QStringLiteral(ESTATE_HOME "/EstateLauncher");

TEST_F(LaunchProcessTest, LauncherHandsOffToTheShellWhichTakesTheFile)
{
    WriteConfiguredInstallation();
    QProcess launcher;
    Start(launcher, kLauncher, {});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 0);

    AwaitShellWithItsFile();
    // The shell waits in its login dialog.
    QThread::msleep(300);
    EXPECT_TRUE(fs::exists("/proc/" + std::to_string(m_shell)));
}

// The start command of the tree waits for the shell the launcher handed off to:
// a virtual screen that lives as long as the command then serves the shell too.
TEST_F(LaunchProcessTest, StartCommandReturnsOnlyWhenTheShellHasEnded)
{
    WriteConfiguredInstallation();
    QProcess start;
    Start(start, QStringLiteral(ESTATE_SOURCE_DIR "/scripts/start"), {kLauncher});
    AwaitShellWithItsFile();
    EXPECT_FALSE(start.waitForFinished(1000)) << "the start command ended while the shell runs";

    kill(static_cast<pid_t>(m_shell), SIGTERM);
    ASSERT_TRUE(start.waitForFinished(30000));
    EXPECT_EQ(start.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(start.exitCode(), 0);
}

}  // namespace launch_process_test
