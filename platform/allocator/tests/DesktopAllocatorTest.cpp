// The desktop programs run as an operator starts them, each from a temporary
// installation where it stops at its first window or message and waits.
#include "launcher/LaunchToken.h"
#include "testsupport/TemporaryInstallation.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace desktop_allocator_test {

bool RunsThread(qint64 pid, const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string comm;
        std::getline(std::ifstream(task.path() / "comm"), comm);
        if (comm == name)
            return true;
    }
    return false;
}

class DesktopAllocatorTest : public TemporaryInstallation {};

// jemalloc gives back the pages a closed list left only when it is called,
// and a program waiting for its operator calls it seldom; its background
// thread gives them back on its own. The thread runs only when the allocator
// read the option the programs compile in.
TEST_F(DesktopAllocatorTest, EveryDesktopProgramRunsTheAllocatorsBackgroundThread)
{
#ifdef ESTATE_SANITIZE
    GTEST_SKIP() << "the sanitized tree allocates through the sanitizers";
#endif
    namespace fs = std::filesystem;
    for (const char* program : {"VtFrameWork", "EstateLauncher", "StoreConsole"}) {
        SCOPED_TRACE(program);
        // Each in a folder of its own, where it finds none of the others to start.
        const fs::path folder = m_folder / program;
        fs::create_directories(folder / "config");
        fs::create_directories(folder / "run");
        fs::copy_file(fs::path(ESTATE_HOME) / program, folder / program);
        std::ofstream(folder / "config" / "config.txt", std::ios::binary) << "DataBases = estate\r\n";
        // The shell starts only after the launcher's hand-off; without its menu file it then stops at a message.
        std::ofstream(folder / kHandOffFile, std::ios::binary) << kHandOffPrefix << kLaunchToken << "\r\n";

        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(folder.string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_LIBRARY_PATH", ESTATE_HOME);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((folder / "run").string()));
        environment.insert("LC_ALL", "C.UTF-8");
        environment.remove("MALLOC_CONF");
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((folder / program).string()), {});
        ASSERT_TRUE(process.waitForStarted());

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        bool found = false;
        while (!found && process.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
            found = RunsThread(process.processId(), "jemalloc_bg_thd");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            process.waitForFinished(0);
        }
        EXPECT_TRUE(found) << (process.state() == QProcess::Running ? "no such thread" : "the program ended");
        process.kill();
        process.waitForFinished();
    }
}

}  // namespace desktop_allocator_test
