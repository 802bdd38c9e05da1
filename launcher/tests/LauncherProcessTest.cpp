// EstateLauncher run as a program, as scripts/run starts it: a copy in a
// temporary installation that lacks the shell, as a build stopped part-way does.

#include "testsupport/TemporaryInstallation.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace launcher_process_test {

class LauncherProcessTest : public TemporaryInstallation {};

// The message box waits on a screen that nobody may watch: the error stream
// says what it waits for, and the program keeps waiting for the answer.
TEST_F(LauncherProcessTest, AMessageBoxSaysOnTheErrorStreamWhatItWaitsFor)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(ESTATE_HOME) / "EstateLauncher", m_folder / "EstateLauncher");
    fs::create_directories(m_folder / "config");
    std::ofstream(m_folder / "config" / "config.txt", std::ios::binary) << "DataBases = estate\r\n";

    QProcess launcher;
    launcher.setWorkingDirectory(QString::fromStdString(m_folder.string()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_LIBRARY_PATH", ESTATE_HOME);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LC_ALL", "C.UTF-8");
    launcher.setProcessEnvironment(environment);
    launcher.setReadChannel(QProcess::StandardError);
    launcher.start(QString::fromStdString((m_folder / "EstateLauncher").string()), {});
    ASSERT_TRUE(launcher.waitForStarted());

    const QString expected = QStringLiteral("EstateLauncher waits for an answer to the message \"错误\": "
                                            "无法启动程序“VtFrameWork”：文件夹“%1”中没有这个程序。\n")
                                 .arg(QString::fromStdString(m_folder.string()));
    QString errors;
    while (!errors.contains(expected) && launcher.waitForReadyRead(60000))
        errors += QString::fromUtf8(launcher.readAllStandardError());
    EXPECT_TRUE(errors.contains(expected)) << errors.toStdString();
    EXPECT_EQ(launcher.state(), QProcess::Running) << "it still waits for the answer";
    launcher.kill();
    launcher.waitForFinished();
}

}  // namespace launcher_process_test
