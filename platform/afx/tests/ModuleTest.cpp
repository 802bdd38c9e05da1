/*
 * Tests loading a library by its Windows-style name and looking up its functions. The fixture
 * provides a temporary installation folder with a known library in it and points the process-wide
 * folder setting there for the length of a test. Results are checked both by the returned handle
 * and by the last error code.
 */
#include "platform/afx/InstallFolder.h"
#include "platform/afx/LastError.h"
#include "platform/afx/Module.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include <dlfcn.h>

namespace module_test {

using CosineFn = double (*)(double);

// An installation folder holding one library, libMathProbe.so (the C maths
// library under another name).
class ModuleFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dl_info info{};
        // dladdr tells which file the running program got cos from. The cast picks the double
        // version among the overloads, since an overloaded name alone has no single address.
        ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<CosineFn>(&::cos)), &info), 0);
        ASSERT_TRUE(
            QFile::link(QFile::decodeName(info.dli_fname), m_folder.filePath(QStringLiteral("libMathProbe.so"))));
        SetInstallationFolder(m_folder.path());
    }
    // Runs while m_folder still exists, so the setting doesn't outlive the directory.
    void TearDown() override { SetInstallationFolder(""); }

    QTemporaryDir m_folder;
};

TEST_F(ModuleFolder, LoadsByNameFromTheInstallationFolderOnly)
{
    const struct {
        const char* name;
        DWORD error;  // ERROR_SUCCESS: loads
    } cases[] = {
        {"MathProbe.dll", ERROR_SUCCESS},
        {"mathprobe.DLL", ERROR_SUCCESS},
        {"MathProbe", ERROR_SUCCESS},
        {"sqlite3.dll", ERROR_MOD_NOT_FOUND},  // on the system's search path, not in ours
        {"Missing.dll", ERROR_MOD_NOT_FOUND},
        {"", ERROR_INVALID_PARAMETER},
        {"../MathProbe.dll", ERROR_INVALID_PARAMETER},
        {"sub/MathProbe.dll", ERROR_INVALID_PARAMETER},
        {"sub\\MathProbe.dll", ERROR_INVALID_PARAMETER},
        {"/usr/lib/MathProbe.dll", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // Reset so that an error left by the previous row can't satisfy this one.
        SetLastError(ERROR_SUCCESS);
        const HMODULE module = LoadLibrary(c.name);
        EXPECT_EQ(module != nullptr, c.error == ERROR_SUCCESS) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
        EXPECT_TRUE(module == nullptr || FreeLibrary(module)) << c.name;
    }
}

TEST_F(ModuleFolder, FindsExportedFunctionsByName)
{
    const HMODULE module = LoadLibrary("MathProbe.dll");
    ASSERT_NE(module, nullptr);
    const auto cosine = reinterpret_cast<CosineFn>(GetProcAddress(module, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    // The failed lookup sets its own error code, read here before another call can replace it.
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

}  // namespace module_test
