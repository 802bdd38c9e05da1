#pragma once
// A temporary installation folder with an empty data/ folder, made the
// current folder for the length of one test, and a runtime folder of its own
// for the single-instance marks of the test and the programs it starts, so
// that programs running elsewhere on the machine hold none of them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

class TemporaryInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        m_folder = fs::temp_directory_path() / ("estate-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        fs::create_directory(m_folder / "runtime");
        fs::permissions(m_folder / "runtime", fs::perms::owner_all);
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        m_previousRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
        setenv("XDG_RUNTIME_DIR", (m_folder / "runtime").c_str(), 1);
        fs::current_path(m_folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        if (m_previousRuntime)
            setenv("XDG_RUNTIME_DIR", m_previousRuntime->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
    std::optional<std::string> m_previousRuntime;
};
