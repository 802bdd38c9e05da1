/*
 * Checks which process KillPro ends for a given image name, first against a fake process table and
 * then against the system's own. The fake replaces the global table for as long as it lives and
 * records the ids it is asked to end. The last test starts two copies of a program and expects
 * exactly one to go.
 */
#include "viewkit/KillPro.h"
#include "viewkit/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace kill_pro_test {

// Installs itself on construction and puts the previous table back on destruction, so nested fakes
// must go in reverse order. Terminate only notes the id, and no process is touched.
class FakeProcessTable : public IProcessTable {
public:
    explicit FakeProcessTable(std::vector<tagProcessEntry> processes) : m_processes(std::move(processes))
    {
        m_previous = SetProcessTable(this);
    }
    ~FakeProcessTable() override { SetProcessTable(m_previous); }

    std::vector<tagProcessEntry> OwnProcesses() override { return m_processes; }
    BOOL Terminate(DWORD id) override
    {
        terminated.push_back(id);
        return TRUE;
    }

    std::vector<DWORD> terminated;

private:
    std::vector<tagProcessEntry> m_processes;
    IProcessTable* m_previous;
};

struct KillCase {
    const char* imageName;
    std::vector<DWORD> terminated;
};

TEST(KillProTest, EndsTheFirstProgramOfThatImageNameOnly)
{
    // The case of the name doesn't matter, but the ".exe" ending is required and a path never
    // matches. Ids 20 and 31 share a name and only 20 is ended; "sync.exe" takes 40, so a shared
    // prefix is not enough. The result is TRUE even when nothing matched.
    const KillCase cases[] = {
        {"SyncUploader.exe", {20}},
        {"SYNCUPLOADER.EXE", {20}},
        {"syncuploader.Exe", {20}},
        {"SyncUploader", {}},
        {"SyncUploader.dll", {}},
        {"C:\\estate\\SyncUploader.exe", {}},
        {"./SyncUploader.exe", {}},
        {".exe", {}},
        {"", {}},
        {"Nobody.exe", {}},
        {"sync.exe", {40}},
    };
    for (const KillCase& c : cases) {
        FakeProcessTable table({{7, "VtFrameWork"}, {20, "SyncUploader"}, {31, "SyncUploader"}, {40, "sync"}});
        EXPECT_EQ(KillPro(c.imageName), TRUE) << c.imageName;
        EXPECT_EQ(table.terminated, c.terminated) << c.imageName;
    }
}

TEST(KillProTest, IsExportedUnderItsPlainName)
{
    // RTLD_NOLOAD gives a handle only if the library is already loaded, and dlclose later drops
    // that extra reference.
    void* self = dlopen("libViewKit.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(dlsym(self, "KillPro"), reinterpret_cast<void*>(&KillPro));
    dlclose(self);
}

TEST(KillProTest, EndsARunningProgramOfTheSameUserFromTheSystemTable)
{
    // The folder is declared before the processes, so it is removed after they are gone. Copying
    // the program gives it a name of its own, which keeps KillPro off unrelated processes.
    QTemporaryDir folder;
    const QString program = folder.filePath("EstateNapper");
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    QProcess first;
    QProcess second;
    first.start(program, {"30"});
    ASSERT_TRUE(first.waitForStarted());
    second.start(program, {"30"});
    ASSERT_TRUE(second.waitForStarted());

    EXPECT_EQ(KillPro("estatenapper.EXE"), TRUE);

    // The pair is ordered by process id, whichever was started first, because the lower id is the
    // one expected to end.
    QProcess& older = first.processId() < second.processId() ? first : second;
    QProcess& younger = first.processId() < second.processId() ? second : first;
    EXPECT_TRUE(older.waitForFinished(5000));
    EXPECT_EQ(younger.state(), QProcess::Running);
    // The survivor would otherwise sleep on for up to 30 seconds.
    younger.kill();
    younger.waitForFinished(5000);
}

}  // namespace kill_pro_test
