#pragma once
// A temporary installation folder, made the current folder, with a fresh
// account set data/estate.db made by the installation's schema scripts and
// opened as the default connection. The session starts logged out.

#include "estatecore/core/CPopedomMng.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline const char* kConnectionText = "Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)";

inline std::string ReadInstalledScript(const std::string& name)
{
    std::ifstream in(std::string(ESTATE_HOME) + "/config/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AccountSetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        m_folder = fs::temp_directory_path() / ("estatecore-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        fs::current_path(m_folder);
        rowgate::CreateDatabaseFile("data/estate.db");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
        for (const char* script : {"CreateDB.txt", "insertdata.txt"}) {
            CString error;
            ASSERT_TRUE(RunScript(CString(ReadInstalledScript(script)), nullptr, &error)) << script << ": " << error;
        }
        CPopedomMng::m_popedomMng = CPopedomMng();
    }

    void TearDown() override
    {
        CPopedomMng::m_popedomMng = CPopedomMng();
        CAdoUtil::ReleaseConnection();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    static void Run(const CString& sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }
    static CString Value(const CString& sql) { return CAdoUtil::ExecuteString(sql); }

    // Logs the seeded operator "admin" (id "12") in with the given role.
    static void LogInAdmin(const CString& role)
    {
        CPopedomMng::GetPopedomMng()->SetInfo("admin", "", "系统管理员", role, nullptr);
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
