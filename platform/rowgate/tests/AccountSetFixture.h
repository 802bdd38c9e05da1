#pragma once
// A temporary installation folder, made the current folder, with an empty
// account set data/<name>.db that the tests open through connection texts.

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

class AccountSetFixture : public ::testing::Test {
public:
    static constexpr const char* kConnectionText =
        "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Initial Catalog=estate;Data Source=(local)";

protected:

    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        m_folder = fs::temp_directory_path() / ("rowgate-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        fs::current_path(m_folder);
        rowgate::CreateDatabaseFile("data/estate.db");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    // Runs statements that must succeed.
    static void run(const char* sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
