#include "platform/afx/SystemSeam.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include <ctime>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How long the desktop's opener is watched for a refusal before it is left to
// run: it ends when it has tried every program it knows (seconds on a busy
// machine), and may stay while the program it started runs.
constexpr int kOpenerWaitMs = 5000;
constexpr int kWaitStepMs = 20;
constexpr size_t kReportLimit = 4096;
// The opener's exit status when it knows no program for the target ("a
// required tool could not be found"); its other failures are the target's.
constexpr int kOpenerFoundNoProgram = 3;

// What goes back through the report pipe: the program could not be started
// (the errno), or it ended while the middle process watched it (its status).
enum : int { kNotStarted = 1, kEnded = 2 };

struct Outcome {
    bool started = false;
    bool ended = false;
    int status = 0;
};

void sendRecord(int report, int kind, int value)
{
    const int record[2] = {kind, value};
    (void)!write(report, record, sizeof record);
}

// In the middle process: waits up to waitMs for the program to end and reports it.
void watchProgram(pid_t program, int waitMs, int report)
{
    for (int waited = 0; waited < waitMs; waited += kWaitStepMs) {
        int status = 0;
        if (waitpid(program, &status, WNOHANG) == program) {
            sendRecord(report, kEnded, status);
            return;
        }
        const timespec step{0, kWaitStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
}

// In the forked middle process: a session of its own, then the program in a
// grandchild, so that the middle process can end soon and no one here has to
// reap the program. A failure goes back through the report pipe, which closes
// unwritten when the exec succeeds and the program outlives the watch. The
// program's error stream goes to errors when that is open. Only
// async-signal-safe calls here.
[[noreturn]] void startFromMiddle(char* const argv[], const QByteArray& workFolder, int report, int errors, int waitMs)
{
    setsid();
    const pid_t program = fork();
    if (program > 0) {
        watchProgram(program, waitMs, report);
        _exit(0);
    }
    int failure = errno;
    if (program == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (errors >= 0 && dup2(errors, STDERR_FILENO) < 0)
            failure = errno;
        else if (!workFolder.isEmpty() && chdir(workFolder.constData()) != 0)
            failure = errno;
        else {
            execve(argv[0], argv, environ);
            failure = errno;
        }
    }
    sendRecord(report, kNotStarted, failure);
    _exit(127);
}

// Reaps the middle process and reads its first record.
Outcome outcomeOf(pid_t middle, int report)
{
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int record[2] = {0, 0};
    ssize_t got;
    while ((got = read(report, record, sizeof record)) < 0 && errno == EINTR) {
    }
    close(report);
    if (got != static_cast<ssize_t>(sizeof record))
        return {got == 0, false, 0};
    return {record[0] == kEnded, record[0] == kEnded, record[1]};
}

// A started program runs on its own, as a program started on the desktop would;
// it is watched for waitMs first, its error stream going to errors (when open).
Outcome spawnDetached(const QString& program, const std::vector<CString>& arguments, const QString& folder,
                      int errors = -1, int waitMs = 0)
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
        return {};
    const pid_t middle = fork();
    if (middle == 0) {
        close(report[0]);
        startFromMiddle(argv.data(), workFolder, report[1], errors, waitMs);
    }
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return {};
    }
    return outcomeOf(middle, report[0]);
}

// What the program wrote on its error stream (into the file errors), as one text.
CString reportIn(int errors)
{
    QByteArray text(kReportLimit, '\0');
    const ssize_t got = pread(errors, text.data(), text.size(), 0);
    text.truncate(got > 0 ? got : 0);
    return CString(QString::fromLocal8Bit(text).trimmed());
}

// The opener refused the request: what it said, or how it ended when it said nothing.
CString refusalOf(const QString& opener, const Outcome& outcome, int errors)
{
    const CString said = reportIn(errors);
    if (!said.IsEmpty())
        return said;
    const QString name = QFileInfo(opener).fileName();
    if (WIFSIGNALED(outcome.status))
        return CString(QStringLiteral("%1 被信号 %2 终止。").arg(name).arg(WTERMSIG(outcome.status)));
    return CString(QStringLiteral("%1 以退出码 %2 结束。").arg(name).arg(WEXITSTATUS(outcome.status)));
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
        return spawnDetached(program.toQString(), arguments, folder.toQString()).started ? TRUE : FALSE;
    }

    // The opener is the first xdg-open on the search path.
    BOOL OpenDocument(const CString& target, const CString& folder, OpenerRefusal& refusal) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return FALSE;
        const int errors = memfd_create("opener-report", MFD_CLOEXEC);
        const Outcome outcome = spawnDetached(opener, {target}, folder.toQString(), errors, kOpenerWaitMs);
        const bool refused = outcome.ended && !(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0);
        if (refused) {
            refusal.cause = WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == kOpenerFoundNoProgram
                                ? OpenerRefusal::Cause::NoProgram
                                : OpenerRefusal::Cause::Refused;
            refusal.said = refusalOf(opener, outcome, errors);
        }
        if (errors >= 0)
            close(errors);
        return outcome.started && !refused ? TRUE : FALSE;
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
