#pragma once
// A temporary installation folder, made the current folder, holding a fresh
// account set built by the schema script and opened as the default connection.

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/ScriptRunner.h"
#include "platform/rowgate/SqlDriver.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

class AccountSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_previous = fs::current_path();
        m_folder = fs::temp_directory_path() /
                   ("viewkit-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        fs::current_path(m_folder);
        rowgate::CreateDatabaseFile("data/estate.db");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection("Provider=SQLOLEDB.1;Initial Catalog=estate;Data Source=(local)"));
        QFile script(ESTATE_SOURCE_DIR "/schema/CreateDB.txt");
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        CString error;
        ASSERT_TRUE(RunScript(CString(QString::fromUtf8(script.readAll())), nullptr, &error)) << error;
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_folder);
    }

    static void Run(const char* sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};
