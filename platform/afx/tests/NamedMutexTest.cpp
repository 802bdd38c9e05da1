/*
 * Checks that a named mutex has one holder across processes and becomes free when that holder
 * closes it, ends or is killed. The test binary starts itself again as the second process: an
 * environment variable switches the copy into a helper that creates the mutex and reports the
 * result on its output. OtherProcess drives that helper, and create makes the attempt from the
 * test's own process.
 */
#include "platform/afx/LastError.h"
#include "platform/afx/NamedMutex.h"
#include "platform/afx/SystemSeam.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace named_mutex_test {

// This test program doubles as the second process: started with
// ESTATE_TEST_MUTEX_NAME set, it creates that mutex, says "held" or
// "exists", and keeps it until its input closes.
void holdMutexIfAsked()
{
    const char* name = std::getenv("ESTATE_TEST_MUTEX_NAME");
    if (!name)
        return;
    CreateMutex(nullptr, TRUE, name);
    // The last error is read straight after CreateMutex, before an output call could change it.
    std::puts(GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "held");
    // Output to a pipe is buffered, and without the flush the parent would wait in vain for the
    // answer.
    std::fflush(stdout);
    char ignored[64];
    while (read(0, ignored, sizeof ignored) > 0) {
    }
    // Leaves at once, so the helper doesn't go on to run the tests itself.
    _exit(0);
}

// Initialising this variable runs the check before main, and thus before GoogleTest starts.
[[maybe_unused]] const bool helperChecked = (holdMutexIfAsked(), true);

class OtherProcess {
public:
    explicit OtherProcess(const QString& mutexName)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set only in the child's environment; the parent's own stays unchanged.
        environment.insert(QStringLiteral("ESTATE_TEST_MUTEX_NAME"), mutexName);
        m_process.setProcessEnvironment(environment);
        m_process.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {});
    }
    // Also ends the helper when a failed ASSERT leaves the test early.
    ~OtherProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    QByteArray Answer()
    {
        // Waits up to ten seconds; without an answer the result is empty and the comparison fails.
        m_process.waitForReadyRead(10000);
        return m_process.readLine().trimmed();
    }
    void End(bool killed)
    {
        // Closing the channel lets the helper's read return 0 so that it exits by itself, whereas
        // kill gives it no chance to clean up.
        if (killed)
            m_process.kill();
        else
            m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// A name no other test run uses.
CString freshName()
{
    return "测试互斥 " + QUuid::createUuid().toString();
}

DWORD create(const CString& name, HANDLE* handle = nullptr)
{
    // A value that neither outcome produces, so a success has to set the code itself to pass.
    SetLastError(ERROR_INVALID_PARAMETER);
    HANDLE made = CreateMutex(nullptr, TRUE, name);
    // Saved before the check and CloseHandle can disturb it.
    const DWORD error = GetLastError();
    EXPECT_NE(made, nullptr);
    // With a handle argument the caller takes over closing; otherwise this was just a probe and is
    // closed at once.
    if (handle)
        *handle = made;
    else
        CloseHandle(made);
    return error;
}

TEST(NamedMutex, OneHolderAcrossProcessesUntilItEnds)
{
    for (const bool killed : {false, true}) {
        const CString name = freshName();
        OtherProcess holder(name.toQString());
        ASSERT_EQ(holder.Answer(), "held");
        EXPECT_EQ(create(name), ERROR_ALREADY_EXISTS);

        holder.End(killed);
        HANDLE mine = nullptr;
        EXPECT_EQ(create(name, &mine), ERROR_SUCCESS) << (killed ? "killed" : "ended");
        EXPECT_EQ(create(name), ERROR_ALREADY_EXISTS) << "a second create in the same process";
        // The probe above has closed its own handle, and the name must still be held through mine.
        EXPECT_EQ(OtherProcess(name.toQString()).Answer(), "exists");

        EXPECT_TRUE(CloseHandle(mine));
        EXPECT_EQ(OtherProcess(name.toQString()).Answer(), "held");
    }
}

TEST(NamedMutex, ProgramsStartedWhileHoldingDoNotInheritIt)
{
    const CString name = freshName();
    HANDLE mine = nullptr;
    ASSERT_EQ(create(name, &mine), ERROR_SUCCESS);
    // The started program outlives the CloseHandle below by about two seconds. Had it inherited
    // the mutex, the name would still count as taken in the next create.
    ASSERT_TRUE(GetSystemSeam().StartProgram("/bin/sh", {"-c", "exec sleep 2 </dev/null >/dev/null 2>&1"}, ""));
    EXPECT_TRUE(CloseHandle(mine));
    EXPECT_EQ(create(name), ERROR_SUCCESS);
    EXPECT_FALSE(CloseHandle(mine)) << "already closed";
}

// Asking whether a name is held takes it from no one and counts only other
// processes: the own holder is no other program.
TEST(NamedMutex, HeldElsewhereCountsOnlyOtherProcesses)
{
    const CString name = freshName();
    EXPECT_FALSE(IsMutexHeldElsewhere(name));
    {
        OtherProcess holder(name.toQString());
        ASSERT_EQ(holder.Answer(), "held");
        EXPECT_TRUE(IsMutexHeldElsewhere(name));
        EXPECT_EQ(create(name), ERROR_ALREADY_EXISTS);
        // The holder must be gone before the next question, and End waits for that.
        holder.End(false);
    }
    EXPECT_FALSE(IsMutexHeldElsewhere(name));
    HANDLE mine = nullptr;
    ASSERT_EQ(create(name, &mine), ERROR_SUCCESS) << "the question left the name free";
    EXPECT_FALSE(IsMutexHeldElsewhere(name));
    // The own process doesn't count as elsewhere, yet for another process the name is taken.
    EXPECT_EQ(OtherProcess(name.toQString()).Answer(), "exists");
    EXPECT_TRUE(CloseHandle(mine));
}

}  // namespace named_mutex_test
