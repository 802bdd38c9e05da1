#pragma once
// A temporary installation folder with an empty data/ folder, made the
// current folder for the length of one test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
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
        fs::current_path(m_folder);
    }

    void TearDown() override
    {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
