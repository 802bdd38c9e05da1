/*
 * Covers starting programs, opening documents, ending processes and listing them. Most tests put a
 * CRecordingSystemSeam in place and compare the recorded call, so nothing is really started or
 * ended. Others work on the real system with a small shell script, a sleep process or a
 * StandInOpener in the role of the desktop's opener. InstallationAt sets the folder in which
 * program names are looked up, for the length of a scope.
 */
#include "platform/afx/InstallFolder.h"
#include "platform/afx/Process.h"
#include "platform/afx/RecordingSystemSeam.h"
#include "platform/afx/tests/StandInOpener.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace process_test {

using Kind = SystemCall::Kind;

std::vector<CString> texts(std::initializer_list<const char*> items)
{
    std::vector<CString> result;
    for (const char* item : items)
        result.emplace_back(item);
    return result;
}

// Ties the process-wide folder setting to a scope, so it is reset even when an ASSERT returns
// early.
class InstallationAt {
public:
    explicit InstallationAt(const CString& folder) { SetInstallationFolder(folder); }
    ~InstallationAt() { SetInstallationFolder(""); }
};

// Polls every 20 ms for up to ten seconds. Only content ending in a line break is returned, as the
// writer may have created the file without having finished it; after the deadline the result is
// empty.
QByteArray waitForFile(const QString& path)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.endsWith('\n'))
                return content;
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(ShellExecute, OpenVerbStartsInstalledProgramsAndHandsTheRestToTheDesktop)
{
    const InstallationAt installation("/opt/estate");
    const struct {
        const char* verb;
        const char* file;
        const char* parameters;
        const char* folder;
        Kind kind;
        const char* target;
        std::vector<CString> arguments;
    } cases[] = {
        {"open", "EstateLauncher.exe", "", "", Kind::StartProgram, "/opt/estate/EstateLauncher", {}},
        {"open", "EstateLauncher.exe", "NewAccount", "", Kind::StartProgram, "/opt/estate/EstateLauncher",
         texts({"NewAccount"})},
        {"", "VtFrameWork.EXE", " -a  \"two words\" x", "", Kind::StartProgram, "/opt/estate/VtFrameWork",
         texts({"-a", "two words", "x"})},
        {"OPEN", "/srv/inst//WsRelay.exe", "", "/srv/inst", Kind::StartProgram, "/srv/inst/WsRelay", {}},
        {"open", "tools\\Porter.exe", "-oa", "/srv/inst", Kind::StartProgram, "/srv/inst/tools/Porter", texts({"-oa"})},
        {"open",
         ".\\resources\\Estavo使用说明.doc",
         "",
         "/srv/inst",
         Kind::OpenDocument,
         "/srv/inst/resources/Estavo使用说明.doc",
         {}},
        {"open", "http://example.org/page.exe?a=1", "", "", Kind::OpenDocument, "http://example.org/page.exe?a=1", {}},
        {"open", "www.example.org", "", "", Kind::OpenDocument, "http://www.example.org", {}},
        {"open", "--help", "", "/srv/inst", Kind::OpenDocument, "/srv/inst/--help", {}},
    };
    for (const auto& c : cases) {
        // A new seam for each row, so that exactly one recorded call is expected.
        const CRecordingSystemSeam seam;
        EXPECT_TRUE(ShellExecute(nullptr, c.verb, c.file, c.parameters, c.folder, SW_SHOWNORMAL)) << c.file;
        const std::vector<SystemCall> calls = seam.Calls();
        ASSERT_EQ(calls.size(), 1u) << c.file;
        EXPECT_EQ(calls[0].kind, c.kind) << c.file;
        EXPECT_EQ(calls[0].target, CString(c.target)) << c.file;
        EXPECT_EQ(calls[0].arguments, c.arguments) << c.file;
        // The folder is recorded as passed in; an empty one isn't replaced by the installation
        // folder.
        EXPECT_EQ(calls[0].folder, CString(c.folder)) << c.file;
    }
}

TEST(ShellExecute, RefusesOtherVerbsAndEmptyFiles)
{
    const CRecordingSystemSeam seam;
    EXPECT_FALSE(ShellExecute(nullptr, "print", "report.doc", "", "", SW_SHOW));
    // A name of blanks alone counts as empty.
    EXPECT_FALSE(ShellExecute(nullptr, "open", "  ", "", "", SW_SHOW));
    EXPECT_TRUE(seam.Calls().empty());
}

TEST(ProcessEnd, EveryEndGoesThroughTheSeam)
{
    // Terminating the own process id is treated like ExitProcess: it keeps the exit code and
    // records no process id. Another id is recorded as the process to end.
    const struct {
        const char* name;
        std::function<void()> end;
        Kind kind;
        UINT exitCode;
        DWORD processId;
    } cases[] = {
        {"ExitProcess", [] { ExitProcess(3); }, Kind::EndOwnProcess, 3, 0},
        {"own id", [] { TerminateProcess(GetCurrentProcessId(), 7); }, Kind::EndOwnProcess, 7, 0},
        {"another id", [] { TerminateProcess(4242, 0); }, Kind::EndProcess, 0, 4242},
    };
    for (const auto& c : cases) {
        const CRecordingSystemSeam seam;
        c.end();
        const std::vector<SystemCall> calls = seam.Calls();
        ASSERT_EQ(calls.size(), 1u) << c.name;
        EXPECT_EQ(calls[0].kind, c.kind) << c.name;
        EXPECT_EQ(calls[0].exitCode, c.exitCode) << c.name;
        EXPECT_EQ(calls[0].processId, c.processId) << c.name;
    }
}

TEST(ProcessEnd, DefaultSeamStartsInstalledProgramsAndEndsOthers)
{
    QTemporaryDir installation;
    const QString out = installation.filePath(QStringLiteral("probe.out"));
    QFile probe(installation.filePath(QStringLiteral("Probe")));
    ASSERT_TRUE(probe.open(QIODevice::WriteOnly));
    // The script writes its working directory and arguments. The line break that echo adds is what
    // waitForFile looks for.
    probe.write("#!/bin/sh\necho \"$(pwd) $*\" > '" + out.toUtf8() + "'\n");
    // Closing writes the buffered script out, so it is complete before it is run.
    probe.close();
    probe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const InstallationAt at(installation.path());

    // "Probe.exe" finds the file Probe, "/" becomes its working directory, and the quoted "a b"
    // arrives without its quotes.
    EXPECT_TRUE(ShellExecute(nullptr, "open", "Probe.exe", "NewAccount \"a b\"", "/", SW_SHOWNORMAL));
    EXPECT_EQ(waitForFile(out), "/ NewAccount a b\n");
    EXPECT_FALSE(ShellExecute(nullptr, "open", "Missing.exe", "", "", SW_SHOWNORMAL));

    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    EXPECT_TRUE(TerminateProcess(static_cast<DWORD>(other.processId()), 0));
    ASSERT_TRUE(other.waitForFinished(10000));
    // CrashExit shows that a signal ended the process, not the end of its 30 seconds.
    EXPECT_EQ(other.exitStatus(), QProcess::CrashExit);
}

// The desktop's opener is watched for a moment: why it refused the request,
// by its exit status, and what it said are the caller's to show; one that
// stays running took it.
TEST(ShellExecute, TellsWhyTheOpenerRefused)
{
    using Cause = OpenerRefusal::Cause;
    // The body is the shell script that plays the opener. Exit status 3 means no program is known
    // for the target; other failures count as a refusal. What the script wrote to its error output
    // becomes the explanation, and if it wrote nothing, a sentence naming the exit code or signal
    // takes its place. After success the explanation is empty even if something was written.
    const struct {
        const char* name;
        QByteArray body;
        BOOL opened;
        Cause cause;
        const char* said;
    } cases[] = {
        {"knows no program", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3", FALSE,
         Cause::NoProgram, "xdg-open: no method available for opening 'https://example.org/'"},
        {"the program failed", "echo 'gio: Operation not supported' >&2; exit 4", FALSE, Cause::Refused,
         "gio: Operation not supported"},
        {"finds no such file", "exit 2", FALSE, Cause::Refused, "xdg-open 以退出码 2 结束。"},
        {"takes no such argument", "exit 1", FALSE, Cause::Refused, "xdg-open 以退出码 1 结束。"},
        {"ends by a signal", "kill -TERM $$", FALSE, Cause::Refused, "xdg-open 被信号 15 终止。"},
        {"takes it", "echo done >&2", TRUE, Cause::None, ""},
        {"stays with the program it started", "sleep 8", TRUE, Cause::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be in place before ShellExecute looks for an opener.
        const StandInOpener opener(c.body);
        EXPECT_EQ(ShellExecute(nullptr, "open", "https://example.org/", "", "", SW_SHOWNORMAL), c.opened);
        EXPECT_EQ(GetOpenerRefusal().cause, c.cause);
        EXPECT_EQ(GetOpenerRefusal().said, CString(c.said));
    }
    {
        // The braces end this state before the next opener is set up.
        const StandInOpener none(StandInOpener::kNoOpener);
        EXPECT_FALSE(ShellExecute(nullptr, "open", "https://example.org/", "", "", SW_SHOWNORMAL));
        EXPECT_EQ(GetOpenerRefusal().cause, Cause::NoOpener);
        EXPECT_EQ(GetOpenerRefusal().said, CString());
    }
    // The script stores its first argument in a file next to itself, which shows the address the
    // opener really received.
    const StandInOpener opener("echo \"$1\" > \"$(dirname \"$0\")/target\"");
    EXPECT_TRUE(ShellExecute(nullptr, "open", "www.example.org", "", "", SW_SHOWNORMAL));
    EXPECT_EQ(waitForFile(opener.Folder() + "/target"), "http://www.example.org\n");
}

TEST(ProcessList, NamesTheProgramsOfRunningProcesses)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    // Kept now because QProcess reports 0 once the process has finished.
    const auto sleeperId = static_cast<DWORD>(sleeper.processId());

    const std::vector<DWORD> running = EnumProcesses();
    EXPECT_NE(std::find(running.begin(), running.end(), GetCurrentProcessId()), running.end());
    EXPECT_NE(std::find(running.begin(), running.end(), sleeperId), running.end());
    // This is the name of the running test program, so renaming that binary means changing the
    // expected text.
    EXPECT_EQ(GetProcessImageName(GetCurrentProcessId()), CString("Afx_tests"));
    EXPECT_EQ(GetProcessImageName(sleeperId), CString("sleep"));

    sleeper.kill();
    // Waiting also collects the ended child; until then the system keeps an entry for its id.
    ASSERT_TRUE(sleeper.waitForFinished());
    EXPECT_EQ(GetProcessImageName(sleeperId), CString(""));
}

}  // namespace process_test
