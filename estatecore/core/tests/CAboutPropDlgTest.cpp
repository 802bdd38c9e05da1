// The help commands: the manual from the installation's resources folder,
// the web pages only as web addresses, the About box for any other command;
// a target that cannot be opened is told in a message box.
#include "DialogFixture.h"

#include "estatecore/core/CAboutPropDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/SystemSeam.h"
#include "platform/afx/tests/StandInOpener.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace c_about_prop_dlg_test {

class CAboutPropDlgTest : public DialogFixture {
protected:
    void TearDown() override
    {
        AfxSetAppName("");
        SetInstallationFolder("");
        DialogFixture::TearDown();
    }

    // Sends the command and shows the dialog; the targets opened meanwhile.
    std::vector<CString> Command(UINT id, bool clickLink = false)
    {
        const size_t before = system.Calls().size();
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CAboutPropDlg"));
        EXPECT_NE(dynamic_cast<CAboutPropDlg*>(made.get()), nullptr);
        EXPECT_TRUE(made->SendMessageA(id, nullptr));
        seam.AnswerModal([&](CDialog& dialog) {
            if (clickLink)
                Click(dialog, 19054);
            return IDOK;
        });
        EXPECT_TRUE(made->ShowDialog());
        std::vector<CString> opened;
        const auto calls = system.Calls();
        for (size_t index = before; index < calls.size(); ++index)
            opened.push_back(calls[index].target);
        return opened;
    }

    void SetLink(const char* link) { CAppConfig::GetAppConfig().SetValue("link", link); }
};

TEST_F(CAboutPropDlgTest, TheManualComesFromTheInstallationAndShowsNoBox)
{
    // The installation is elsewhere than the current folder.
    const std::filesystem::path installation = m_folder / "installation";
    std::filesystem::create_directories(installation / "resources");
    const CString manual = CString((installation / "resources" / "Estavo使用说明.doc").string().c_str());
    std::ofstream(manual.toStdString()) << "manual";
    SetInstallationFolder(CString(installation.string().c_str()));
    EXPECT_EQ(Command(2000), (std::vector<CString>{manual}));
    EXPECT_TRUE(seam.modals.empty());
    EXPECT_TRUE(Command(2001).empty());
    ASSERT_EQ(seam.modals.size(), 1u);
    EXPECT_EQ(seam.modals[0].templateId, 100u);
    EXPECT_TRUE(seam.messageBoxes.empty());
}

TEST_F(CAboutPropDlgTest, ATargetThatCannotBeOpenedIsToldToTheOperator)
{
    SetInstallationFolder("/srv/estate");
    EXPECT_TRUE(Command(2000).empty());
    EXPECT_EQ(Shown(), (std::vector<CString>{"找不到使用说明“/srv/estate/resources/Estavo使用说明.doc”。"}));
    EXPECT_TRUE(seam.modals.empty());

    // No opener takes the request: every command says so.
    system.SetAnswer(FALSE);
    const CString page = "https://estavo.example.com/";
    const std::pair<UINT, CString> commands[] = {{2002, page + "update/"}, {2003, page + "training/"}, {2004, page}};
    for (const auto& [id, address] : commands) {
        seam.messageBoxes.clear();
        EXPECT_EQ(Command(id), (std::vector<CString>{address})) << id;
        EXPECT_EQ(Shown(), (std::vector<CString>{"本机没有桌面的打开程序 xdg-open，无法打开“" + address +
                                                 "”：请安装网页浏览器，或在另一台计算机上打开这个地址。"}))
            << id;
    }
    seam.messageBoxes.clear();
    EXPECT_EQ(Command(2001, true), (std::vector<CString>{page}));
    EXPECT_EQ(Shown(), (std::vector<CString>{"本机没有桌面的打开程序 xdg-open，无法打开“" + page +
                                             "”：请安装网页浏览器，或在另一台计算机上打开这个地址。"}));
}

// The box leads with why the opener did not take the page, told by its exit
// status, and what to do; below it stand at most the last three lines the
// opener wrote, however many it wrote.
TEST_F(CAboutPropDlgTest, TheBoxSaysWhyByTheOpenersExitStatus)
{
    const CString address = "https://estavo.example.com/";
    const CString noBrowser =
        "本机没有网页浏览器，无法打开“" + address + "”：请安装网页浏览器，或在另一台计算机上打开这个地址。";
    const CString refused = "打开程序拒绝了“" + address + "”：请在另一台计算机上打开这个地址。";
    // Seventeen lines of what the desktop tried, the last three of them the ones shown.
    const QByteArray tried = "for n in $(seq 1 14); do echo \"tried browser $n\" >&2; done; echo >&2; "
                             "echo 'line fifteen' >&2; echo '  line sixteen  ' >&2; ";
    const CString lastThree = "\nline fifteen\nline sixteen\n";
    const struct {
        const char* name;
        QByteArray body;
        CString shown;
    } cases[] = {
        {"knows no program", tried + "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
         noBrowser + lastThree + "xdg-open: no method available for opening '" + address + "'"},
        {"the program failed", tried + "echo 'gio: Operation not supported' >&2; exit 4",
         refused + lastThree + "gio: Operation not supported"},
        {"no such file", "echo \"xdg-open: file '$1' does not exist\" >&2; exit 2",
         refused + "\nxdg-open: file '" + address + "' does not exist"},
        {"says nothing", "exit 1", refused + "\nxdg-open 以退出码 1 结束。"},
    };
    ISystemSeam* recording = SetSystemSeam(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInOpener opener(c.body);
        seam.messageBoxes.clear();
        Command(2004);
        EXPECT_EQ(Shown(), (std::vector<CString>{c.shown}));
        EXPECT_TRUE(seam.modals.empty());
    }
    {
        const StandInOpener none(StandInOpener::kNoOpener);
        seam.messageBoxes.clear();
        Command(2002);
        EXPECT_EQ(Shown(), (std::vector<CString>{"本机没有桌面的打开程序 xdg-open，无法打开“" + address +
                                                 "update/”：请安装网页浏览器，或在另一台计算机上打开这个地址。"}));
    }
    SetSystemSeam(recording);
}

// The manual is a document, not a web page: the box names what opens it.
TEST_F(CAboutPropDlgTest, AManualNoProgramOpensSaysWhatToInstall)
{
    std::filesystem::create_directories(m_folder / "resources");
    std::ofstream((m_folder / "resources" / "Estavo使用说明.doc").string()) << "manual";
    SetInstallationFolder(CString(m_folder.string()));
    const CString manual = CString(m_folder.string()) + "/resources/Estavo使用说明.doc";
    const StandInOpener opener("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
    ISystemSeam* recording = SetSystemSeam(nullptr);
    Command(2000);
    EXPECT_EQ(Shown(), (std::vector<CString>{"本机没有能打开 .doc 文档的程序，无法打开“" + manual +
                                             "”：请安装能打开 .doc 文档的程序，或在另一台计算机上打开这个文件。\n"
                                             "xdg-open: no method available for opening '" +
                                             manual + "'"}));
    SetSystemSeam(recording);
}

TEST_F(CAboutPropDlgTest, OnlyWebAddressesAreOpenedFromTheLink)
{
    const CString builtIn = "https://estavo.example.com/";
    const struct {
        const char* link;
        CString opened;
    } cases[] = {
        {"http://www.example.org/estate", "http://www.example.org/estate"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"", builtIn},
        {"/usr/bin/xterm", builtIn},
        {"file:///etc/passwd", builtIn},
        {"..\\..\\tools\\run.exe", builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        SetLink(c.link);
        EXPECT_EQ(Command(2004), (std::vector<CString>{c.opened}));
        // The About box's link button opens the same page.
        EXPECT_EQ(Command(2001, true), (std::vector<CString>{c.opened}));
    }
    EXPECT_EQ(Command(2002), (std::vector<CString>{builtIn + "update/"}));
    EXPECT_EQ(Command(2003), (std::vector<CString>{builtIn + "training/"}));
}

// The caption and the title line carry the program's display title, which the main program sets.
TEST_F(CAboutPropDlgTest, Layout)
{
    AfxSetAppName("物业管理系统");
    std::unique_ptr<IMyDialog> made(CreateMyDialog("CAboutPropDlg"));
    seam.AnswerModal([&](CDialog& dialog) {
        CString title, line;
        dialog.GetWindowText(title);
        dialog.GetDlgItemText(3178, line);
        EXPECT_EQ(title, CString("物业管理系统"));
        EXPECT_EQ(line, title);
        ExpectTidyLayout(dialog, "CAboutPropDlg", true);
        Click(dialog, 3138);
        return IDCANCEL;
    });
    made->ShowDialog();
    EXPECT_EQ(seam.modals.back().result, IDOK);
}

}  // namespace c_about_prop_dlg_test
