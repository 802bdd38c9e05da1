#pragma once
// A temporary installation folder with an empty account set data/estate.db,
// opened as the default connection through its connection text.

#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlDriver.h"
#include "testsupport/TemporaryInstallation.h"

class AccountSetFixture : public TemporaryInstallation {
public:
    static constexpr const char* kConnectionText =
        "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Initial Catalog=estate;Data Source=(local)";

protected:
    void SetUp() override
    {
        TemporaryInstallation::SetUp();
        rowgate::CreateDatabaseFile("data/estate.db");
        ASSERT_TRUE(CAdoUtil::SetDefaultConnection(kConnectionText));
    }

    void TearDown() override
    {
        CAdoUtil::ReleaseConnection();
        TemporaryInstallation::TearDown();
    }

    // Runs statements that must succeed.
    static void run(const char* sql) { ASSERT_TRUE(CAdoUtil::ExecuteNonQuerySql(sql)) << sql; }
};
