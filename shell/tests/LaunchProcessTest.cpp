#include "launcher/LaunchToken.h"
#include "platform/afx/Process.h"
#include "testsupport/TemporaryInstallation.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace {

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

    DWORD m_shell = 0;
};

TEST_F(LaunchProcessTest, LauncherHandsOffToTheShellWhichTakesTheFile)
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

    QProcess launcher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_folder / "run").string()));
    launcher.setProcessEnvironment(environment);
    // The shell inherits these; a pipe closed with the launcher would end it at its first message.
    launcher.setStandardOutputFile(QString::fromStdString((m_folder / "output.log").string()));
    launcher.setStandardErrorFile(QString::fromStdString((m_folder / "output.log").string()));
    launcher.setWorkingDirectory(QString::fromStdString(m_folder.string()));
    launcher.start(QString::fromStdString((home / "EstateLauncher").string()), {});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 0);

    for (int i = 0; i < 200 && !(m_shell = ShellOf(m_folder)); ++i)
        QThread::msleep(50);
    ASSERT_NE(m_shell, 0U) << "no shell runs in " << m_folder;
    for (int i = 0; i < 200 && fs::exists(m_folder / kHandOffFile); ++i)
        QThread::msleep(50);
    EXPECT_FALSE(fs::exists(m_folder / kHandOffFile));
    // The shell waits in its login dialog.
    QThread::msleep(300);
    EXPECT_TRUE(fs::exists("/proc/" + std::to_string(m_shell)));
}

}  // namespace
