#include "estatecore/core/DialogFactory.h"

#include "platform/afx/InstallFolder.h"
#include "platform/afx/Module.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogFactoryTest, ClassNamesCompareExactlyWithoutNamespace)
{
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {
        {"CEnterDlg", true},
        {"CEstateDlg", true},
        {"CCarDIADLOG", true},
        {"CVegeDIALOG", true},
        {"CWageChargeDlg", true},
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

TEST(DialogFactoryTest, FactoriesAreFoundByNameInTheLibrary)
{
    SetInstallationFolder(ESTATE_HOME);
    HMODULE module = LoadLibrary("EstateCore.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "CreateMyDialog"), nullptr);
    EXPECT_NE(GetProcAddress(module, "CreateViewCtrl"), nullptr);
    SetInstallationFolder("");
}

}  // namespace
