#include "platform/afx/SystemSeam.h"

#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// In the forked middle process: a session of its own, then the program in a
// grandchild, so that the middle process can end at once and no one here has
// to reap the program. A failure goes back through the report pipe, which
// closes unwritten when the exec succeeds. Only async-signal-safe calls here.
[[noreturn]] void startFromMiddle(char* const argv[], const QByteArray& workFolder, int report)
{
    setsid();
    const pid_t program = fork();
    if (program > 0)
        _exit(0);
    int failure = errno;
    if (program == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (!workFolder.isEmpty() && chdir(workFolder.constData()) != 0)
            failure = errno;
        else {
            execve(argv[0], argv, environ);
            failure = errno;
        }
    }
    (void)!write(report, &failure, sizeof failure);
    _exit(127);
}

// Reaps the middle process; true when the report pipe closed unwritten.
bool programStarted(pid_t middle, int report)
{
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int failure = 0;
    ssize_t got;
    while ((got = read(report, &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report);
    return got == 0;
}

// A started program runs on its own, as a program started on the desktop would.
bool spawnDetached(const QString& program, const std::vector<CString>& arguments, const QString& folder)
{
    std::vector<QByteArray> texts;
    texts.push_back(QFile::encodeName(program));
    for (const CString& argument : arguments)
        texts.push_back(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const QByteArray workFolder = QFile::encodeName(folder);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        startFromMiddle(argv.data(), workFolder, report[1]);
    }
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return false;
    }
    return programStarted(middle, report[0]);
}

class ActingSeam final : public ISystemSeam {
public:
    void EndOwnProcess(UINT exitCode) override
    {
        std::fflush(nullptr);
        _exit(static_cast<int>(exitCode));
    }

    BOOL EndProcess(DWORD processId) override
    {
        return kill(static_cast<pid_t>(processId), SIGKILL) == 0 ? TRUE : FALSE;
    }

    BOOL StartProgram(const CString& program, const std::vector<CString>& arguments, const CString& folder) override
    {
        return spawnDetached(program.toQString(), arguments, folder.toQString()) ? TRUE : FALSE;
    }

    BOOL OpenDocument(const CString& target, const CString& folder) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return FALSE;
        return spawnDetached(opener, {target}, folder.toQString()) ? TRUE : FALSE;
    }
};

ActingSeam actingSeam;
std::atomic<ISystemSeam*> currentSeam{&actingSeam};

}  // namespace

ISystemSeam& GetSystemSeam()
{
    return *currentSeam.load();
}

ISystemSeam* SetSystemSeam(ISystemSeam* seam)
{
    ISystemSeam* previous = currentSeam.exchange(seam ? seam : &actingSeam);
    return previous == &actingSeam ? nullptr : previous;
}
