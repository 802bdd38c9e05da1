/*
 * Runs OfficeProcess against a shell script named soffice and checks that destroying the object
 * ends the whole process tree and removes its profile folder. Launcher writes the script, Start
 * runs it, and the script leaves its arguments and the office's pid as files in the test folder.
 * OfficePid waits for the pid file, after which the tests follow the real processes through /proc.
 */
#include "estatecore/bills/office/OfficeProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace office_process_test {

namespace fs = std::filesystem;

// Whether the process runs: gone or a zombie counts as ended.
bool Running(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The program name stands in parentheses and may itself contain spaces or parentheses, so the
    // last one is searched. In "42 (sleep) S 1" it is at index 9, and the state letter follows at
    // 11.
    const size_t state = line.rfind(')') + 2;
    return state < line.size() && line[state] != 'Z';
}

bool EndsWithin(int pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Running(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !Running(pid);
}

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A program folder whose soffice launcher starts a stand-in office as its own
// child, as the real launcher does, and notes its arguments and the office's pid.
class OfficeProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pid in the name keeps test processes running side by side out of each other's
        // folder.
        m_folder = fs::temp_directory_path() / ("office-process-" + std::to_string(getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void Launcher(const std::string& afterStart)
    {
        std::ofstream script(m_folder / "soffice");
        // The arguments are written before the pid, and the pid file is renamed into place when
        // complete. Once "office" exists, both files can therefore be read in full.
        script << "#!/bin/sh\n"
                  "echo \"$@\" > \"$(dirname \"$0\")/arguments\"\n"
                  "sleep 600 &\n"
                  "echo $! > \"$(dirname \"$0\")/office.tmp\"\n"
                  "mv \"$(dirname \"$0\")/office.tmp\" \"$(dirname \"$0\")/office\"\n"
               << afterStart << "\n";
        // The script must be closed before it is started: that flushes it, and Linux refuses to
        // execute a file that is still open for writing.
        script.close();
        fs::permissions(m_folder / "soffice", fs::perms::owner_all);
    }

    // Polls for up to ten seconds. If the file never appears, stoi throws on the empty text and
    // the test fails.
    int OfficePid()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(m_folder / "office") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::stoi(Slurp(m_folder / "office"));
    }

    fs::path m_folder;
};

TEST_F(OfficeProcessTest, StoppingEndsTheLauncherAndTheOfficeItStarted)
{
    struct Case {
        const char* afterStart;
        bool launcherEnds;
    };
    const Case cases[] = {
        {"wait", false},   // the launcher waits for its office
        {"exit 0", true},  // the launcher leaves its office running
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterStart);
        // A pid file left by the previous case would make OfficePid return the earlier office.
        fs::remove(m_folder / "office");
        Launcher(c.afterStart);
        std::string reason;
        std::string profile;
        int office = 0;
        {
            // Lives in its own block so that its destructor has run before the checks below it.
            OfficeProcess process;
            ASSERT_TRUE(process.Start(m_folder.string(), reason)) << reason;
            office = OfficePid();
            ASSERT_TRUE(Running(office));
            const std::string arguments = Slurp(m_folder / "arguments");
            EXPECT_NE(arguments.find("--headless"), std::string::npos) << arguments;
            EXPECT_NE(arguments.find("--accept=pipe,name=" + process.Pipe() + ";urp;StarOffice.ComponentContext"),
                      std::string::npos)
                << arguments;
            const size_t at = arguments.find("-env:UserInstallation=file://");
            ASSERT_NE(at, std::string::npos) << arguments;
            profile = arguments.substr(at + 29, arguments.find(' ', at) - at - 29);
            EXPECT_TRUE(fs::is_directory(profile)) << profile;
            // A launcher that leaves ends on its own; one that waits is still there after a while.
            const auto deadline =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(c.launcherEnds ? 10000 : 300);
            while (!process.Ended() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(process.Ended(), c.launcherEnds);
        }
        // With "exit 0" the launcher is long gone by now, so this also covers an office whose
        // parent has already ended.
        EXPECT_TRUE(EndsWithin(office, std::chrono::seconds(5)));
        EXPECT_FALSE(fs::exists(profile)) << profile;
    }
}

TEST_F(OfficeProcessTest, AMissingLauncherIsReported)
{
    OfficeProcess process;
    std::string reason;
    EXPECT_FALSE(process.Start(m_folder.string(), reason));
    EXPECT_EQ(reason, "不能启动电子表格程序 LibreOffice。");
    EXPECT_TRUE(process.Ended());
}

}  // namespace office_process_test
