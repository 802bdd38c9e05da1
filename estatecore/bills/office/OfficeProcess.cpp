/*
 * Launches soffice in a process group of its own and later kills that whole group. Start makes the
 * profile folder and pipe name, Ended peeks at the launcher without reaping it, and Stop kills and
 * then reaps. A zero m_pid means nothing is running, so a second Stop returns at once.
 */
#include "estatecore/bills/office/OfficeProcess.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

OfficeProcess::~OfficeProcess()
{
    // The processes go before the profile folder, which they may still be writing to.
    Stop(std::chrono::milliseconds(0));
    std::error_code error;
    if (!m_profile.empty())
        std::filesystem::remove_all(m_profile, error);
}

bool OfficeProcess::Start(const std::string& program, std::string& reason)
{
    static std::atomic<int> serial{0};
    char profile[] = "/tmp/receipt-office-XXXXXX";
    if (!mkdtemp(profile)) {
        reason = "不能建立电子表格程序的临时配置目录。";
        return false;
    }
    m_profile = profile;
    // The cut drops the 14 characters of "receipt-office" but keeps the dash: folder
    // receipt-office-Ab3xYz in process 4321 gives receipt_4321_0_-Ab3xYz on the first start.
    m_pipe = "receipt_" + std::to_string(getpid()) + "_" + std::to_string(serial++) + "_" +
             std::filesystem::path(m_profile).filename().string().substr(14);
    const std::string soffice = program + "/soffice";
    std::vector<std::string> words = {soffice, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                                      "--nolockcheck",
                                      // mkdtemp names the folder with letters and digits: nothing to escape.
                                      "-env:UserInstallation=file://" + m_profile,
                                      "--accept=pipe,name=" + m_pipe + ";urp;StarOffice.ComponentContext"};
    // These pointers lead into words, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The office's own chatter (a missing Java and the like) stays off our console.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t group;
    posix_spawnattr_init(&group);
    posix_spawnattr_setflags(&group, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, which the negative pid in Stop relies on.
    posix_spawnattr_setpgroup(&group, 0);
    const int spawned = posix_spawn(&m_pid, soffice.c_str(), &quiet, &group, argv.data(), environ);
    posix_spawnattr_destroy(&group);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        m_pid = 0;
        reason = "不能启动电子表格程序 LibreOffice。";
        return false;
    }
    return true;
}

bool OfficeProcess::Ended() const
{
    if (m_pid == 0)
        return true;
    // With WNOHANG, waitid also returns 0 while the launcher still runs; only a filled si_pid
    // tells that it ended, hence the zeroed struct.
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid;
}

void OfficeProcess::Stop(std::chrono::milliseconds grace)
{
    if (m_pid == 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!Ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Killing comes before reaping, because a reaped pid could be given to another process.
    kill(-m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = 0;
}
