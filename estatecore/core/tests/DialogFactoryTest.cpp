/*
 * Exercises the lookup of dialogs and views by class name, both by direct calls and as entry
 * points fetched from the library, and the loading of the module's bitmap files. The folder
 * settings involved belong to the whole process, so a test that changes one sets it back once its
 * calls are done. Where message boxes may appear, a UiSeam has to exist before the call, since it
 * collects their texts for the test to read.
 */
#include "estatecore/core/DialogFactory.h"

#include "estatecore/core/ModuleBitmaps.h"
#include "platform/afx/InstallFolder.h"
#include "platform/afx/Module.h"
#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace dialog_factory_test {

TEST(DialogFactoryTest, ClassNamesCompareExactlyWithoutNamespace)
{
    UiSeam seam;  // the library's pictures may be missing from the current folder
    struct Case {
        const char* name;
        bool known;
    };
    // The refused names differ from a listed one by case, a namespace prefix or a trailing blank,
    // so a lookup that folded case or trimmed its input would fail here.
    const Case cases[] = {
        // a name of each folder's part of the list
        {"CEnterDlg", true},
        {"CEstateDlg", true},
        {"COwnerRegDlg", true},
        {"CChargeSetDlg", true},
        {"CGetChargeDlg", true},
        {"CChargeQueryDlg", true},
        {"CCarDIADLOG", true},
        {"CVegeDIALOG", true},
        {"CWageChargeDlg", true},
        {"CUpdateDlg", true},
        {"centerdlg", false},
        {"CENTERDLG", false},
        {"first::CEstateDlg", false},
        {"CEstateDlg ", false},
        {"CCellPopedomDlg", false},  // opened by the operator dialog, not by name
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDialogClassName(CString(c.name)), c.known) << c.name;
    EXPECT_EQ(CreateMyDialog("first::CEstateDlg"), nullptr);
    EXPECT_EQ(CreateViewCtrl("CNoSuchView"), nullptr);
}

// Each folder keeps its own part of the list and the lookup takes the first
// match, so a name given twice would make the later folder's dialog unreachable.
TEST(DialogFactoryTest, NoClassNameIsListedTwice)
{
    std::set<std::string> seen;
    for (const CString& name : DialogClassNames())
        EXPECT_TRUE(seen.insert(name.toStdString()).second) << name.toStdString() << " is listed twice";
    // An empty list would pass the loop above without checking anything.
    EXPECT_FALSE(seen.empty());
}

TEST(DialogFactoryTest, FactoriesAreFoundByNameInTheLibrary)
{
    SetInstallationFolder(ESTATE_HOME);
    HMODULE module = LoadLibrary("EstateCore.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "CreateMyDialog"), nullptr);
    EXPECT_NE(GetProcAddress(module, "CreateViewCtrl"), nullptr);
    SetInstallationFolder("");
}

TEST(DialogFactoryTest, PicturesOpenInTheirOrderAndReportMissingFiles)
{
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("estatecore-bitmaps-" + std::to_string(::getpid()));
    fs::create_directories(folder / "resources");
    // Only this picture exists in the folder, so the other eight must each be reported.
    fs::copy_file(fs::path(ESTATE_HOME) / "resources" / "park.bmp", folder / "resources" / "park.bmp");
    // The pictures are opened by paths relative to the current folder, as the expected texts show.
    fs::current_path(folder);
    UiSeam seam;
    OpenModuleBitmapFiles();
    fs::current_path(previous);
    fs::remove_all(folder);

    std::vector<CString> shown;
    for (const auto& box : seam.messageBoxes)
        shown.push_back(box.text);
    const std::vector<CString> expected = {
        "未找到[.\\resources\\df.bmp]位图文件!",     "未找到[.\\resources\\sf.bmp]位图文件!",
        "未找到[.\\resources\\wyf.bmp]位图文件!",    "未找到[.\\resources\\build.bmp]位图文件!",
        "未找到[.\\resources\\estate.bmp]位图文件!", "未找到[.\\resources\\cyc.bmp]位图文件!",
        "未找到[.\\resources\\cwf.bmp]位图文件!",    "未找到[.\\resources\\other.bmp]位图文件!",
    };
    EXPECT_EQ(shown, expected);
    // A picture that was not found leaves a bitmap 1 unit wide, so the width tells a loaded one
    // from a missing one.
    EXPECT_GT(GetModuleBitmap(ModuleBitmap::Park).GetDocSize().cx, 1);
    EXPECT_EQ(GetModuleBitmap(ModuleBitmap::Estate).GetDocSize().cx, 1);
}

}  // namespace dialog_factory_test
