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

namespace {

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
        EXPECT_EQ(Shown(), (std::vector<CString>{"无法打开“" + address + "”：本机没有能打开它的程序。"})) << id;
    }
    seam.messageBoxes.clear();
    EXPECT_EQ(Command(2001, true), (std::vector<CString>{page}));
    EXPECT_EQ(Shown(), (std::vector<CString>{"无法打开“" + page + "”：本机没有能打开它的程序。"}));
}

// An opener is there but refuses the address (no program takes https): what it
// says reaches the operator in a message box, not only the terminal.
TEST_F(CAboutPropDlgTest, TheOpenersRefusalIsShown)
{
    const StandInOpener opener("echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
    ISystemSeam* recording = SetSystemSeam(nullptr);
    const CString page = "https://estavo.example.com/";
    const std::pair<UINT, CString> commands[] = {{2002, page + "update/"}, {2003, page + "training/"}, {2004, page}};
    for (const auto& [id, address] : commands) {
        seam.messageBoxes.clear();
        Command(id);
        EXPECT_EQ(Shown(), (std::vector<CString>{"无法打开“" + address +
                                                 "”：\nxdg-open: no method available for opening '" + address + "'"}))
            << id;
        EXPECT_TRUE(seam.modals.empty());
    }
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

}  // namespace
