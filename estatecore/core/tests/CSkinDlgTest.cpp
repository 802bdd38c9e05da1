// The skin chooser: the names of config/skins.txt, the chosen skin applied
// and kept in config.txt, names that would leave the skins folder refused.
#include "DialogFixture.h"

#include "estatecore/core/CSkinDlg.h"
#include "estatecore/core/DialogFactory.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/win/tests/LayoutCheck.h"

#include <QApplication>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace c_skin_dlg_test {

class CSkinDlgTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        SetInstallationFolder(ESTATE_HOME);  // Skin.dll and the skins folder
        std::filesystem::create_directory(m_folder / "config");
    }

    // The style sheet belongs to the application object and the installation folder is set outside
    // the fixture, so both outlive the dialog. Left in place, a chosen skin would break the next
    // test that expects an empty style sheet.
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        SetInstallationFolder("");
        DialogFixture::TearDown();
    }

    // The path is relative, so it reaches the folder made in SetUp only while the working
    // directory is m_folder.
    static void WriteSkins(const char* names) { std::ofstream("config/skins.txt") << names; }

    void RunDialog(const std::function<void(CSkinDlg&)>& drive)
    {
        std::unique_ptr<IMyDialog> made(CreateMyDialog("CSkinDlg"));
        auto* dialog = dynamic_cast<CSkinDlg*>(made.get());
        ASSERT_NE(dialog, nullptr);
        // The answer is queued before ShowDialog, which runs it. The seam passes a plain CDialog,
        // so drive gets the pointer cast above to reach m_skins.
        seam.AnswerModal([&](CDialog&) {
            drive(*dialog);
            return IDCANCEL;
        });
        made->ShowDialog();
    }

    // Opens config.txt anew on each call, so the tests see what was written to the file and not
    // what the dialog holds in memory.
    static CString SavedSkin()
    {
        CAppConfig check;
        check.Open("config.txt");
        return check.GetValue("Skin");
    }
};

TEST_F(CSkinDlgTest, ListsTheSkinsAndKeepsTheChosenOne)
{
    WriteSkins("Blue,LE4-DEFAULT,Green");
    RunDialog([&](CSkinDlg& dialog) {
        std::vector<CString> names;
        for (int index = 0; index < dialog.m_skins.GetCount(); ++index) {
            CString name;
            dialog.m_skins.GetText(index, name);
            names.push_back(name);
        }
        EXPECT_EQ(names, (std::vector<CString>{"Blue", "LE4-DEFAULT", "Green"}));
        // Index 2 is Green. 16013 has to save it while the dialog is still open; 3138 then saves
        // the later choice, index 1.
        dialog.m_skins.ClickItem(2);
        Click(dialog, 16013);
        EXPECT_EQ(SavedSkin(), CString("Green"));  // a missing skin file is Skin.dll's affair
        dialog.m_skins.ClickItem(1);
        ExpectTidyLayout(dialog, "CSkinDlg", true);
        Click(dialog, 3138);
    });
    EXPECT_EQ(SavedSkin(), CString("LE4-DEFAULT"));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

TEST_F(CSkinDlgTest, NoSelectionOrAPathForANameChangesNothing)
{
    // The first three names are a path with backslashes, one with a slash and the bare parent
    // folder; the loop tries just these and leaves Blue alone. The click before the loop covers
    // having nothing selected.
    WriteSkins("..\\..\\x,a/b,..,Blue");
    RunDialog([&](CSkinDlg& dialog) {
        Click(dialog, 16013);
        for (int index = 0; index < 3; ++index) {
            dialog.m_skins.ClickItem(index);
            Click(dialog, 16013);
        }
    });
    EXPECT_EQ(SavedSkin(), CString(""));
    EXPECT_TRUE(qApp->styleSheet().isEmpty());

    // A missing list gives an empty dialog.
    std::filesystem::remove("config/skins.txt");
    RunDialog([&](CSkinDlg& dialog) {
        EXPECT_EQ(dialog.m_skins.GetCount(), 0);
        Click(dialog, 3138);
    });
    EXPECT_EQ(SavedSkin(), CString(""));
}

}  // namespace c_skin_dlg_test
