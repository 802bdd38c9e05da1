// Backing the account set up and putting it back through the tree's commands:
// the restore needs its own right, refuses a file that is no account set and,
// after a success, starts the program anew through the launcher.
#include "DialogFixture.h"

#include "estatecore/core/DatabaseBackup.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/InstanceMarks.h"
#include "platform/afx/LastError.h"
#include "platform/afx/NamedMutex.h"
#include "viewkit/IMyViewCtrl.h"

#include "testsupport/OtherProgram.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace database_backup_test {

const char* kAdminRole = "40698C7A188B97BC4C32D8DD0B27B9E9";

// The database of the account set on the engine of the test run.
CString Database()
{
    return CString(TestServer().empty() ? "estate" : ServerDatabaseName("estate"));
}

class DatabaseBackupTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        std::filesystem::create_directory(m_folder / "backup");
        tree.reset(CreateViewCtrl("CTreeMyView"));
        ASSERT_NE(tree, nullptr);
        Run("insert into config (id, pid, name, va) values ('M', '0', 'marker', 'before')");
    }

    CString BackupPath() const { return CString((m_folder / "backup" / "estate.bak").string()); }
    static CString Marker() { return Value("select va from config where name = 'marker'"); }

    // Backs up through command 2301 into the backup folder.
    void BackUp()
    {
        seam.AnswerFileDialog(BackupPath());
        EXPECT_TRUE(tree->SendMessageA(2301, nullptr));
    }

    // Restores through command 2302 from the file; the question answered OK.
    void Restore(const CString& file)
    {
        seam.AnswerMessageBox(IDOK);
        seam.AnswerFileDialog(file);
        EXPECT_TRUE(tree->SendMessageA(2302, nullptr));
    }

    bool LauncherStarted() const
    {
        const auto calls = system.Calls();
        return calls.size() == 2 && calls[0].kind == SystemCall::Kind::StartProgram &&
               calls[0].target.toQString().endsWith("EstateLauncher") &&
               calls[1].kind == SystemCall::Kind::EndOwnProcess && calls[1].exitCode == 0;
    }

    std::unique_ptr<IMyViewCtrl> tree;
};

TEST_F(DatabaseBackupTest, RoundTripFromTheTreeRestartsThroughTheLauncher)
{
    LogInAdmin(kAdminRole);
    BackUp();
    ASSERT_EQ(seam.fileDialogs.size(), 1u);
    EXPECT_FALSE(seam.fileDialogs[0].open);
    EXPECT_EQ(seam.fileDialogs[0].fileName, CString("estate"));
    EXPECT_EQ(seam.fileDialogs[0].defaultExt, CString("bak"));
    EXPECT_EQ(Shown(), (std::vector<CString>{"您的数据已经成功备份！！"}));
    ASSERT_TRUE(std::filesystem::exists(BackupPath().toStdString()));

    Run("update config set va = 'after' where name = 'marker'");
    Restore(BackupPath());
    EXPECT_EQ(Shown(), (std::vector<CString>{"您的数据已经成功备份！！", "确认要还原数据库吗？还原后程序将重新启动！",
                                             "您的数据已经成功恢复！！将重新启动该程序"}));
    // The open connection sees the restored content.
    EXPECT_EQ(Marker(), CString("before"));
    EXPECT_TRUE(LauncherStarted());
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetRestoreState(), 1);  // the program ends with it
}

// Restoring under a desk or a service at work would take their committed
// rows away: while another program has the set open the restore is refused,
// on either engine, and the program goes on with its own connection. The
// refusal names the holder: on this computer by the mark of the program
// holding the set (the desk's own mark is no other program), on a server by
// the name its connection gives; and says what to do.
TEST_F(DatabaseBackupTest, RestoreIsRefusedWhileAnotherProgramHasTheSetOpen)
{
    LogInAdmin(kAdminRole);
    BackUp();
    Run("update config set va = 'after' where name = 'marker'");
    // This program holds the desk's mark, as the main program does.
    HANDLE deskMark = CreateMutex(nullptr, TRUE, kDeskMark);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    const CString refused = "数据库“" + Database() + "”正在使用，无法还原：";
    const CString onServer =
        refused + "服务器上还有程序 " + program_invocation_short_name + " 连接着它。请先关闭它，再重新还原。";
    const struct {
        const char* mark;
        CString shown;
    } cases[] = {
        {"", TestServer().empty() ? refused + "另一个程序或收费台打开着它。请先关闭它（例如在欠费服务的窗口中按 "
                                              "Ctrl-C），再重新还原。"
                                  : onServer},
        {kArrearsServiceMark, TestServer().empty()
                                  ? refused + "本机正在运行欠费服务 DuesWatch。请先关闭它（在欠费服务的"
                                              "窗口中按 Ctrl-C），再重新还原。"
                                  : onServer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        OtherProgram other(kConnectionText.toStdString(), c.mark);
        ASSERT_TRUE(other.Opened());
        seam.messageBoxes.clear();
        Restore(BackupPath());
        EXPECT_EQ(Shown(), (std::vector<CString>{"确认要还原数据库吗？还原后程序将重新启动！", c.shown}));
        EXPECT_EQ(Marker(), CString("after"));
        EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetRestoreState(), 0);
        EXPECT_TRUE(system.Calls().empty());
    }
    CloseHandle(deskMark);

    Restore(BackupPath());
    EXPECT_EQ(Marker(), CString("before"));
    EXPECT_TRUE(LauncherStarted());
}

TEST_F(DatabaseBackupTest, RestoreNeedsItsOwnRightWhereTheSetHoldsIt)
{
    LogInAdmin(kAdminRole);
    BackUp();
    Run("update config set va = 'after' where name = 'marker'");
    // A role with every right but the restore's.
    Run("update popedom set menuid = replace(menuid, '6A1F0C3B9D2E47F58B7C4E1D0A9F3B62,', '') where id = '" +
        CString(kAdminRole) + "'");
    seam.messageBoxes.clear();
    EXPECT_TRUE(tree->SendMessageA(2302, nullptr));
    EXPECT_EQ(Shown(), (std::vector<CString>{"对不起，您的权限不足，不能执行此操作。"}));
    EXPECT_EQ(seam.fileDialogs.size(), 1u);  // the backup's only
    EXPECT_EQ(Marker(), CString("after"));
    EXPECT_TRUE(system.Calls().empty());

    // An account set made before the right existed keeps the default: allowed.
    Run("delete from popedommodule where mngname = '恢复数据库'");
    Restore(BackupPath());
    EXPECT_EQ(Marker(), CString("before"));
    EXPECT_TRUE(LauncherStarted());
}

TEST_F(DatabaseBackupTest, FailedOrCancelledRestoreKeepsTheSetAndTheProgram)
{
    LogInAdmin(kAdminRole);
    const CString notASet = CString((m_folder / "backup" / "notes.bak").string());
    std::ofstream(notASet.toStdString()) << "not a database";
    Restore(notASet);
    EXPECT_EQ(seam.messageBoxes.back().text, CString("您的数据恢复失败！！\n 请检查路径是否存在？"));
    EXPECT_EQ(CPopedomMng::GetPopedomMng()->GetRestoreState(), 0);
    EXPECT_EQ(Marker(), CString("before"));
    EXPECT_EQ(Value("select count(*) from config where name = 'marker'"), CString("1"));

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(RestoreDatabaseFromFile(), IDCANCEL);
    EXPECT_EQ(seam.messageBoxes.size(), 1u);
    EXPECT_EQ(seam.fileDialogs.size(), 1u);  // the first restore's only

    seam.AnswerMessageBox(IDOK);
    seam.AnswerFileDialog("");
    EXPECT_EQ(RestoreDatabaseFromFile(), IDOK);
    EXPECT_EQ(seam.messageBoxes.size(), 2u);
    EXPECT_TRUE(system.Calls().empty());
}

TEST_F(DatabaseBackupTest, BackupIntoAMissingFolderFailsAndExitOffersTheBackup)
{
    LogInAdmin(kAdminRole);
    seam.AnswerFileDialog(CString((m_folder / "nowhere" / "estate.bak").string()));
    tree->SendMessageA(2301, nullptr);
    EXPECT_EQ(Shown(), (std::vector<CString>{"您的数据备份失败！！\n 请检查路径是否存在？"}));

    seam.messageBoxes.clear();
    seam.AnswerMessageBox(IDYES);
    seam.AnswerFileDialog(BackupPath());
    tree->SendMessageA(57665, nullptr);
    EXPECT_EQ(Shown(), (std::vector<CString>{"是否备份数据库？", "您的数据已经成功备份！！"}));
    EXPECT_TRUE(std::filesystem::exists(BackupPath().toStdString()));
}

}  // namespace database_backup_test
